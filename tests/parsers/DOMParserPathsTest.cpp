// The DOM parser's fast paths (name memos, attribute tables, element and
// map in one piece, values beside their nodes, sorted placement by memo or
// rank) build exactly the tree of its general path, node factories and
// attributes placed one at a time, on documents that drive each of them.
#include "support/DOMTreeDiff.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>

#include <string>
#include <vector>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

// The reference side of the comparisons below. The switch is thrown in the constructor, so it is
// in force before the first parse and a test gets the general path just by declaring this type.
class GeneralPathParser : public TarkelDOMParser {
public:
    GeneralPathParser() { setGeneralPathOnly(true); }
};

// A parser of a derived type: its node factories are called (with the
// pooled names as hints) instead of the parser making the nodes itself.
class DerivedParser : public TarkelDOMParser {};

// The parser keeps the finished tree, which callers fetch with getDocument(); the input source is
// a local and is gone by then. The namespace setting goes in before parse() because it governs how
// names are read.
void parseInto(TarkelDOMParser& parser, const std::string& doc, bool namespaces)
{
    parser.setDoNamespaces(namespaces);
    // The size is in bytes, not characters, which matters for the document with names outside
    // ASCII.
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "paths");
    parser.parse(src);
}

// Zero or negative times gives an empty string; repeat("long text ", 300) gives 3000 characters.
std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Tags of one element with n attributes, names in the order given.
std::string tagWith(const std::string& element, const std::vector<int>& attrs)
{
    // Each number names the attribute and marks its value, so a value placed under the wrong name
    // shows: {2, 1} on e gives <e a2='v2' a1='v1'/>. Numbers in one list must differ, since XML
    // forbids repeating an attribute in a tag.
    std::string tag = "<" + element;
    for (int a : attrs)
        tag += " a" + std::to_string(a) + "='v" + std::to_string(a) + "'";
    return tag + "/>";
}

// The name goes into the failure trace, so it should say what the document exercises.
struct PathCase {
    const char* name;
    std::string doc;
};

std::vector<PathCase> pathCases()
{
    std::vector<PathCase> cases;
    // The order of the tags is part of the case: e returns with the same names reordered, with
    // more, then with fewer, so anything remembered from one tag is met by a later one that does
    // not quite fit. The f tag repeats the attributes of an earlier e under another element name.
    cases.push_back({"repeated tags, one to eight attributes in varying order",
                     "<r>" + tagWith("e", {1}) + tagWith("e", {2, 1}) + tagWith("e", {1, 2})
                         + tagWith("e", {3, 1, 2}) + tagWith("e", {1, 2, 3})
                         + tagWith("e", {8, 7, 6, 5, 4, 3, 2, 1}) + tagWith("e", {1, 2, 3, 4, 5, 6, 7, 8})
                         + tagWith("e", {1, 2}) + tagWith("f", {2, 1}) + tagWith("e", {3, 2, 1})
                         + tagWith("e", {3, 2}) + tagWith("e", {3, 2, 1, 4}) + "</r>"});
    // many is 0 to 69, manyReversed is 69 to 0, and subset drops the multiples of 3, leaving 46
    // numbers (1, 2, 4, 5 up to 68).
    std::vector<int> many, manyReversed, subset;
    for (int i = 0; i < 70; ++i) {
        many.push_back(i);
        manyReversed.push_back(69 - i);
        if (i % 3)
            subset.push_back(i);
    }
    // The first two tags hold the same twelve names, a0 to a11, in opposite orders. Ascending
    // numbers are not sorted names either: as a string, a10 comes before a2.
    cases.push_back({"tags of more attributes than the memo and than a batch",
                     "<r>" + tagWith("e", std::vector<int>(many.begin(), many.begin() + 12))
                         + tagWith("e", std::vector<int>(manyReversed.end() - 12, manyReversed.end()))
                         + tagWith("e", subset) + tagWith("e", many) + tagWith("e", manyReversed)
                         + tagWith("e", std::vector<int>(many.begin(), many.begin() + 9)) + "</r>"});
    // p:a is in urn:1 on the first and third e but in urn:2 on the second and fourth, so the
    // qualified name alone cannot decide the namespace. The last e leaves urn:d through xmlns=''.
    cases.push_back({"one qualified name in changing namespaces",
                     "<r xmlns:p='urn:1' xmlns='urn:d'><e p:a='1' b='2'/>"
                     "<e xmlns:p='urn:2' p:a='1' b='2'/><e p:a='3' b='4'/>"
                     "<e xmlns:p='urn:2' b='2' p:a='1'/><p:e p:b='1'/><e xmlns='' a='1'/></r>"});
    // The xml prefix is used without a declaration, and xmlns2 is a prefix that merely starts like
    // xmlns. The second x:e must be back in urn:x, as the binding to urn:x2 ended with the e
    // before it.
    cases.push_back({"namespace declarations, reserved prefixes and unprefixed names",
                     "<r xmlns='urn:d' xmlns:x='urn:x' xml:lang='en' xmlns:xmlns2='urn:y'>"
                     "<x:e x:a='1' a='2' xml:space='preserve'/><e xmlns='urn:e' xmlns:x='urn:x2' x:a='3'/>"
                     "<x:e/><e2 xmlns=''/></r>"});
    // p:e and q:e share namespace and local name but not their node names; reusing a name found by
    // namespace and local name alone would give q:e the wrong prefix.
    cases.push_back({"one declaration under different prefixes",
                     "<r xmlns:p='urn:u' xmlns:q='urn:u'><p:e/><q:e/><p:e a='1'/><q:e a='1'/></r>"});
    cases.push_back({"text in chunks, references, CDATA, comments and PIs",
                     "<r>a&amp;b&#x41;&lt;c<![CDATA[<d>]]>e<!--c--><?pi x?>f&#10;g"
                         + repeat("long text ", 300) + "&amp;" + repeat("x", 3000) + "<e>" + repeat("y", 200)
                         + "</e></r>"});
    // The second attribute uses its prefix before the same tag declares it, so prefixes can be
    // resolved only once the whole tag is read. The last value is a four-byte UTF-8 character,
    // which takes two UTF-16 units in the tree.
    cases.push_back({"names outside ASCII",
                     "<r \xC3\xA9='1' \xE4\xB8\xAD:x='2' xmlns:\xE4\xB8\xAD='urn:z'><\xE4\xB8\xAD:e \xE4\xB8\xAD:a='\xF0\x9F\x98\x80'/></r>"});
    // The ID attribute stands alone, last and first in its tag; the final e has ten attributes and
    // no ID.
    cases.push_back({"ID attributes of a document type",
                     "<!DOCTYPE r [<!ATTLIST e id ID #IMPLIED n CDATA #IMPLIED>]>"
                     "<r><e id='a'/><e n='1' id='b'/><e id='c' n='2'/>"
                         + tagWith("e", std::vector<int>(many.begin(), many.begin() + 10)) + "</r>"});
    // The first e gains both d and f, the second keeps its own d='x' and gains f, and the last
    // grows from 70 attributes to 72.
    cases.push_back({"a document type with defaults",
                     "<!DOCTYPE r [<!ATTLIST e d CDATA 'dv' f CDATA #FIXED 'fv'>]>"
                     "<r><e a='1'/><e d='x'/><e/>" + tagWith("e", many) + "</r>"});
    // On the bare e both p:a and the declaration of its prefix come from defaults, so the
    // defaulted xmlns:p has to count before p:a is resolved. The third e writes both itself, which
    // puts p:a in urn:q.
    cases.push_back({"defaults of prefixed names and namespace declarations",
                     "<!DOCTYPE r [<!ATTLIST e xml:lang CDATA 'en' xmlns:p CDATA 'urn:p' p:a CDATA 'x'"
                     " b CDATA 'y'><!ATTLIST g b CDATA 'y' c CDATA 'z'>]>"
                     "<r><e/><e b='1'/><e xmlns:p='urn:q' p:a='2'/><g/><g c='1' b='2'/><g b='3'/></r>"});
    // 3000 different element names and as many attribute names, with b common to all the tags.
    std::string names = "<r>";
    for (int i = 0; i < 3000; ++i)
        names += "<n" + std::to_string(i) + " a" + std::to_string(i) + "='1' b='2'/>";
    cases.push_back({"more names than the caches keep", names + "</r>"});
    return cases;
}

class DOMParserPathsTest : public PlatformTest {};

TEST_F(DOMParserPathsTest, FastPathsBuildTheTreeOfTheGeneralPath)
{
    for (const PathCase& c : pathCases()) {
        for (const bool namespaces : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (namespaces ? ", namespaces" : ", no namespaces"));
            // New parsers for each round, so a tree depends on its own document and a failing case
            // can be repeated alone.
            TarkelDOMParser fast;
            GeneralPathParser general;
            parseInto(fast, c.doc, namespaces);
            parseInto(general, c.doc, namespaces);
            ASSERT_NE(fast.getDocument(), nullptr);
            ASSERT_NE(general.getDocument(), nullptr);
            // Without a root on the fast side, agreement could mean no more than two empty
            // documents.
            ASSERT_NE(fast.getDocument()->getDocumentElement(), nullptr);
            // An empty string means no difference; otherwise the text lands in the failure
            // message.
            EXPECT_EQ(treeDifference(fast.getDocument(), general.getDocument()), "");
        }
    }
}

// The other ways of the one start-tag routine: a derived parser's
// factories, and type information on the attributes, which the usual tag
// leaves to the table's way.
TEST_F(DOMParserPathsTest, FactoriesAndTypeInformationBuildTheTreeOfTheGeneralPath)
{
    for (const PathCase& c : pathCases()) {
        for (const bool namespaces : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (namespaces ? ", namespaces" : ", no namespaces"));
            DerivedParser derived;
            TarkelDOMParser typed;
            typed.setCreateSchemaInfo(true);
            GeneralPathParser general;
            // Type information is switched on for both sides of the typed comparison, so that the
            // path taken is what differs between them.
            GeneralPathParser typedGeneral;
            typedGeneral.setCreateSchemaInfo(true);
            parseInto(derived, c.doc, namespaces);
            parseInto(typed, c.doc, namespaces);
            parseInto(general, c.doc, namespaces);
            parseInto(typedGeneral, c.doc, namespaces);
            ASSERT_NE(derived.getDocument(), nullptr);
            ASSERT_NE(derived.getDocument()->getDocumentElement(), nullptr);
            ASSERT_NE(typed.getDocument(), nullptr);
            EXPECT_EQ(treeDifference(derived.getDocument(), general.getDocument()), "");
            EXPECT_EQ(treeDifference(typed.getDocument(), typedGeneral.getDocument()), "");
        }
    }
}

// The comparison itself tells trees apart by names and their order in the
// map, so that agreement above means something.
TEST_F(DOMParserPathsTest, TheComparisonSeesAttributeOrder)
{
    TarkelDOMParser one;
    TarkelDOMParser other;
    parseInto(one, "<r b='1' a='2'/>", true);
    parseInto(other, "<r a='2' c='1'/>", true);
    // The trees differ in one attribute name, b against c; both hold a='2'.
    EXPECT_NE(treeDifference(one.getDocument(), other.getDocument()), "");
    // b is written first but a is item 0: the map goes by name, not by the order in the tag.
    EXPECT_EQ(std::u16string(one.getDocument()->getDocumentElement()->getAttributes()->item(0)->getNodeName()),
              u"a");
}

} // namespace
