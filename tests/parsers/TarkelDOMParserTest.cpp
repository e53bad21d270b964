// The DOM-building parser: the tree it builds from the scanner's callbacks,
// its settings, errors, the documents it keeps and hands over, progressive
// parsing, and the DTD callbacks that build the document type.
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMComment.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMDocumentType.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMEntity.hpp>
#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/DOMNodeList.hpp>
#include <tarkelc/dom/DOMNotation.hpp>
#include <tarkelc/dom/DOMProcessingInstruction.hpp>
#include <tarkelc/dom/DOMText.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLPScanToken.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/util/IOException.hpp>
#include <tarkelc/util/SecurityManager.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/validators/DTD/DTDAttDef.hpp>
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/DTD/DTDEntityDecl.hpp>
#include <tarkelc/framework/XMLNotationDecl.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tarkelc;

namespace {

// Feeds small documents from memory to a TarkelDOMParser and checks the tree, the error reports
// and the lifetime of the documents. The fixture makes one parser per test, and its parse helper
// returns a document that the parser still owns. Several tests send the same text down two routes
// through the parser, such as the plain class and a subclass, and compare trees and reports
// written out as text. A second fixture calls the scanner's callbacks by hand, in document order,
// to build document types and entity references. Null strings are written as <null> here, so a
// missing name and an empty one compare as different.
std::u16string str(const XMLCh* s)
{
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// Each test starts with a new parser at its default settings. TearDown drops it before the base
// fixture is destroyed, so nothing of the parser is left by then.
class DOMParserTest : public tarkelc_tests::PlatformTest {
protected:
    void SetUp() override { parser = std::make_unique<TarkelDOMParser>(); }
    void TearDown() override { parser.reset(); }

    // The input source ends with this call, but the returned document stays with the parser: later
    // parses keep it, while resetDocumentPool or the end of the parser frees it unless it was
    // adopted. If the parse throws, nothing is returned, and a test that wants the partial tree
    // asks the parser for its document.
    DOMDocument* parse(const std::string& text, const char* id = "test.xml")
    {
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(text.data()), text.size(), id);
        parser->parse(src);
        return parser->getDocument();
    }

    std::unique_ptr<TarkelDOMParser> parser;
};

// Returns from each report instead of throwing, so a parse with this handler comes back to the
// caller even after a fatal error. Without a handler the same error would leave parse as a
// SAXParseException.
class CountingErrors : public ErrorHandler {
public:
    void warning(const SAXParseException&) override { ++warnings; }
    void error(const SAXParseException&) override { ++errors; }
    void fatalError(const SAXParseException& e) override
    {
        ++fatals;
        lastLine = e.getLineNumber();
        // Called from inside the running parse, after the counters are updated. Tests use it to
        // look at the half-built tree or to try calls that the parser must refuse at that moment.
        if (onFatal)
            onFatal();
    }
    void resetErrors() override {}

    int warnings = 0, errors = 0, fatals = 0;
    XMLFileLoc lastLine = 0;
    std::function<void()> onFatal;
};

TEST_F(DOMParserTest, BuildsTheTreeOfADocument)
{
    parser->setDoNamespaces(true);
    DOMDocument* doc = parse("<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n"
                             "<?top data?><!--before-->"
                             "<p:root xmlns:p='urn:p' xmlns='urn:d' a='1' p:b='2'>"
                             "one&amp;two&#x41;<kid/><![CDATA[<raw>]]><?pi x?><!--in--></p:root>");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(str(doc->getXmlVersion()), u"1.0");
    EXPECT_EQ(str(doc->getXmlEncoding()), u"UTF-8");
    EXPECT_TRUE(doc->getXmlStandalone());
    EXPECT_EQ(str(doc->getInputEncoding()), u"UTF-8");
    EXPECT_NE(str(doc->getDocumentURI()).find(u"test.xml"), std::u16string::npos);
    EXPECT_TRUE(doc->getStrictErrorChecking());

    // Document-level PI and comment come before the root.
    DOMNode* first = doc->getFirstChild();
    ASSERT_EQ(first->getNodeType(), DOMNode::PROCESSING_INSTRUCTION_NODE);
    EXPECT_EQ(str(static_cast<DOMProcessingInstruction*>(first)->getData()), u"data");
    ASSERT_EQ(first->getNextSibling()->getNodeType(), DOMNode::COMMENT_NODE);

    DOMElement* root = doc->getDocumentElement();
    EXPECT_EQ(str(root->getNamespaceURI()), u"urn:p");
    EXPECT_EQ(str(root->getPrefix()), u"p");
    EXPECT_EQ(str(root->getLocalName()), u"root");
    EXPECT_EQ(str(root->getTagName()), u"p:root");
    // The two namespace declarations count as attributes: xmlns:p, xmlns, a and p:b make four.
    EXPECT_EQ(root->getAttributes()->getLength(), 4u);
    EXPECT_EQ(str(root->getAttributeNS(u"urn:p", u"b")), u"2");
    // An attribute without a prefix has no namespace, even though xmlns='urn:d' is in force on its
    // element; kid below, an element without a prefix, does take urn:d.
    EXPECT_EQ(str(root->getAttributeNS(nullptr, u"a")), u"1");
    // Namespace declarations are found under the namespace reserved for xmlns, here with the local
    // name xmlns because the declaration has no prefix.
    const DOMAttr* def = root->getAttributeNodeNS(XMLUni::fgXMLNSURIName, u"xmlns");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(str(def->getValue()), u"urn:d");
    EXPECT_TRUE(def->getSpecified());

    // Text, a predefined entity and a character reference merge into one node.
    DOMNode* text = root->getFirstChild();
    ASSERT_EQ(text->getNodeType(), DOMNode::TEXT_NODE);
    // Four pieces reach the parser: one, the ampersand, two, and the character 0x41, which is A.
    // The node ends at the kid element.
    EXPECT_EQ(str(text->getNodeValue()), u"one&twoA");
    DOMNode* kid = text->getNextSibling();
    EXPECT_EQ(str(kid->getNamespaceURI()), u"urn:d");
    EXPECT_EQ(kid->getPrefix(), nullptr);
    DOMNode* cdata = kid->getNextSibling();
    ASSERT_EQ(cdata->getNodeType(), DOMNode::CDATA_SECTION_NODE);
    EXPECT_EQ(str(cdata->getNodeValue()), u"<raw>");
    EXPECT_EQ(cdata->getNextSibling()->getNodeType(), DOMNode::PROCESSING_INSTRUCTION_NODE);
    EXPECT_EQ(cdata->getNextSibling()->getNextSibling()->getNodeType(), DOMNode::COMMENT_NODE);
    EXPECT_EQ(parser->getErrorCount(), 0u);
}

TEST_F(DOMParserTest, NamespacesOffGivesPlainNodes)
{
    // Namespace processing is off unless a test turns it on. The colon is then an ordinary part of
    // a name, so attributes are looked up as p:a and xmlns:p, and the local name and URI are null
    // rather than empty.
    DOMDocument* doc = parse("<p:root xmlns:p='urn:p' p:a='1'><x/></p:root>");
    DOMElement* root = doc->getDocumentElement();
    EXPECT_EQ(str(root->getTagName()), u"p:root");
    EXPECT_EQ(root->getLocalName(), nullptr);
    EXPECT_EQ(root->getNamespaceURI(), nullptr);
    EXPECT_EQ(str(root->getAttribute(u"p:a")), u"1");
    EXPECT_EQ(str(root->getAttribute(u"xmlns:p")), u"urn:p");
}

// A parsed attribute's value is its one text child, whichever way it is reached.
TEST_F(DOMParserTest, ParsedAttributeValuesAreTheirTextChildren)
{
    parser->setDoNamespaces(true);
    DOMDocument* doc = parse("<r a='x&amp;y' e='' b='x&amp;y' c='other'/>");
    DOMElement* r = doc->getDocumentElement();
    DOMAttr* a = r->getAttributeNode(u"a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->hasChildNodes());
    EXPECT_EQ(a->getChildNodes()->getLength(), 1u);
    DOMNode* text = a->getFirstChild();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getNodeType(), DOMNode::TEXT_NODE);
    EXPECT_EQ(str(text->getNodeValue()), u"x&y");
    EXPECT_EQ(a->getLastChild(), text);
    EXPECT_EQ(text->getParentNode(), a);
    EXPECT_EQ(str(a->getValue()), u"x&y");

    // An empty value is one empty text child.
    DOMAttr* e = r->getAttributeNode(u"e");
    // An empty value still has a child, a text node with no characters. That differs from b
    // further down, whose child is removed: its value reads as empty too, but it has no children
    // at all.
    ASSERT_NE(e->getFirstChild(), nullptr);
    EXPECT_EQ(str(e->getFirstChild()->getNodeValue()), u"");
    EXPECT_EQ(e->getFirstChild()->getNextSibling(), nullptr);

    // Equality and clones, before and after the children were looked at.
    DOMAttr* b = r->getAttributeNode(u"b");
    DOMAttr* c = r->getAttributeNode(u"c");
    EXPECT_FALSE(b->isEqualNode(c));
    // Built through DOM calls with an appended text node, so the comparison sets a value stored by
    // the parser against one made of child nodes.
    DOMNode* b2 = doc->createAttributeNS(nullptr, u"b");
    b2->appendChild(doc->createTextNode(u"x&y"));
    EXPECT_TRUE(b->isEqualNode(b2));
    // The values are the same, x&y, so it is the name alone that makes these two unequal.
    EXPECT_FALSE(a->isEqualNode(b));
    // Even a shallow clone of an attribute carries its value. Changing the copy must leave the
    // parsed attribute as it was, which the check of c after setValue shows.
    DOMAttr* copy = static_cast<DOMAttr*>(c->cloneNode(false));
    EXPECT_TRUE(copy->isEqualNode(c));
    copy->setValue(u"changed");
    EXPECT_EQ(str(c->getValue()), u"other");
    ASSERT_NE(copy->getFirstChild(), nullptr);
    EXPECT_EQ(str(copy->getFirstChild()->getNodeValue()), u"changed");
    DOMNode* c2 = c->cloneNode(true);
    EXPECT_EQ(str(c2->getFirstChild()->getNodeValue()), u"other");
    EXPECT_NE(c2->getFirstChild(), c->getFirstChild());

    // Editing the children edits the value.
    c->appendChild(doc->createTextNode(u"!"));
    EXPECT_EQ(str(c->getValue()), u"other!");
    EXPECT_EQ(str(r->getAttribute(u"c")), u"other!");
    b->removeChild(b->getFirstChild());
    EXPECT_EQ(str(b->getValue()), u"");
    EXPECT_FALSE(b->hasChildNodes());
}

TEST_F(DOMParserTest, NamesOfManyNamespacesStayApartAndEqualNamesAreShared)
{
    // Thousands of namespaces, each on an element and an attribute, with the
    // same prefix and names: every node keeps its own URI.
    parser->setDoNamespaces(true);
    // The prefix x is bound to a new URI on each element while q keeps the one from the root. A
    // name kept by its qualified text alone would hand x:e of one element to the next with the
    // wrong URI.
    const int kCount = 3000;
    std::string text = "<r xmlns:q='urn:fixed'>";
    for (int i = 0; i < kCount; ++i) {
        const std::string n = std::to_string(i);
        text += "<x:e xmlns:x='urn:n" + n + "' x:a='" + n + "' q:b='" + n + "'/>";
    }
    text += "</r>";
    DOMDocument* doc = parse(text);
    int checked = 0;
    const XMLCh* firstLocal = nullptr;
    const XMLCh* firstFixed = nullptr;
    for (DOMElement* e = doc->getDocumentElement()->getFirstElementChild(); e;
         e = e->getNextElementSibling(), ++checked) {
        const std::string n = std::to_string(checked);
        // Widens the digits one character at a time, which is correct because they are ASCII.
        const std::u16string uri = u"urn:n" + std::u16string(n.begin(), n.end());
        EXPECT_EQ(str(e->getNamespaceURI()), uri);
        EXPECT_EQ(str(e->getAttributeNS(uri.c_str(), u"a")), std::u16string(n.begin(), n.end()));
        EXPECT_EQ(str(e->getPrefix()), u"x");
        EXPECT_EQ(str(e->getTagName()), u"x:e");
        DOMAttr* a = e->getAttributeNodeNS(e->getNamespaceURI(), u"a");
        ASSERT_NE(a, nullptr) << checked;
        EXPECT_EQ(str(a->getNamespaceURI()), uri);
        EXPECT_EQ(str(a->getName()), u"x:a");
        DOMAttr* b = e->getAttributeNodeNS(u"urn:fixed", u"b");
        ASSERT_NE(b, nullptr) << checked;
        EXPECT_EQ(str(b->getValue()), str(a->getValue()));
        // Names are kept once per document.
        if (!firstLocal) {
            firstLocal = e->getLocalName();
            firstFixed = b->getNamespaceURI();
        }
        // Compares pointers, not text: within one document, equal names must be the same stored
        // string. The local name e is checked this way, and so is urn:fixed, which comes from the
        // attributes.
        EXPECT_EQ(e->getLocalName(), firstLocal);
        EXPECT_EQ(b->getNamespaceURI(), firstFixed);
    }
    // The loop above ends quietly at the first missing sibling, so the count shows that all the
    // elements were visited.
    EXPECT_EQ(checked, kCount);
}

TEST_F(DOMParserTest, ParsedNodesSharingNamesChangeAlone)
{
    // Nodes of one name share what the parser made for it; renaming,
    // re-prefixing, editing or removing one leaves the others as parsed.
    parser->setDoNamespaces(true);
    DOMDocument* doc = parse("<r xmlns:p='urn:p' xmlns:o='urn:o'>"
                             "<p:e p:a='1' b='2'/><p:e p:a='3' b='4'/><p:e p:a='5' b='6'/></r>");
    DOMElement* e1 = doc->getDocumentElement()->getFirstElementChild();
    DOMElement* e2 = e1->getNextElementSibling();
    DOMElement* e3 = e2->getNextElementSibling();
    ASSERT_NE(e3, nullptr);

    // The prefix o2 is declared nowhere, and setPrefix takes it all the same: it changes the name
    // of this node and leaves namespace and local name alone.
    e1->setPrefix(u"o2");
    EXPECT_EQ(str(e1->getTagName()), u"o2:e");
    EXPECT_EQ(str(e2->getTagName()), u"p:e");
    EXPECT_EQ(str(e2->getPrefix()), u"p");

    DOMAttr* a1 = e1->getAttributeNodeNS(u"urn:p", u"a");
    a1->setPrefix(u"z");
    EXPECT_EQ(str(a1->getName()), u"z:a");
    EXPECT_EQ(str(e2->getAttributeNodeNS(u"urn:p", u"a")->getName()), u"p:a");
    a1->setValue(u"changed");
    EXPECT_EQ(str(e2->getAttributeNS(u"urn:p", u"a")), u"3");

    // The renamed attribute must stay on e2 and be found under its new name as the same node, no
    // longer under the old one. Its value 3 comes along, and the attribute of the same name on e3
    // keeps p:a.
    DOMNode* renamed = doc->renameNode(e2->getAttributeNodeNS(u"urn:p", u"a"), u"urn:o", u"o:c");
    EXPECT_EQ(str(renamed->getNamespaceURI()), u"urn:o");
    EXPECT_EQ(str(static_cast<DOMAttr*>(renamed)->getValue()), u"3");
    EXPECT_EQ(e2->getAttributeNodeNS(u"urn:p", u"a"), nullptr);
    EXPECT_EQ(e2->getAttributeNodeNS(u"urn:o", u"c"), renamed);
    EXPECT_EQ(str(e3->getAttributeNodeNS(u"urn:p", u"a")->getName()), u"p:a");

    DOMNode* renamedElem = doc->renameNode(e3, u"urn:o", u"o:f");
    EXPECT_EQ(str(renamedElem->getNodeName()), u"o:f");
    EXPECT_EQ(str(e2->getLocalName()), u"e");
    EXPECT_EQ(str(e2->getNamespaceURI()), u"urn:p");

    e3->removeAttribute(u"b");
    EXPECT_FALSE(e3->hasAttribute(u"b"));
    EXPECT_EQ(str(e2->getAttribute(u"b")), u"4");
    e2->setAttribute(u"b", u"new");
    EXPECT_EQ(str(e2->getAttribute(u"b")), u"new");
    // Setting b again replaced its value instead of adding an attribute, so the element still has
    // two: o:c and b.
    EXPECT_EQ(e2->getAttributes()->getLength(), 2u);

    // Nodes made by the document share their names the same way.
    DOMElement* made1 = doc->createElementNS(u"urn:p", u"p:e");
    DOMElement* made2 = doc->createElementNS(u"urn:p", u"p:e");
    made1->setPrefix(u"q");
    EXPECT_EQ(str(made1->getTagName()), u"q:e");
    EXPECT_EQ(str(made2->getTagName()), u"p:e");
    EXPECT_EQ(str(made2->getPrefix()), u"p");
    DOMAttr* attr1 = doc->createAttributeNS(u"urn:p", u"p:a");
    DOMAttr* attr2 = doc->createAttributeNS(u"urn:p", u"p:a");
    doc->renameNode(attr1, u"urn:o", u"o:b");
    EXPECT_EQ(str(attr1->getName()), u"o:b");
    EXPECT_EQ(str(attr2->getName()), u"p:a");
    EXPECT_EQ(str(attr2->getNamespaceURI()), u"urn:p");
}

TEST_F(DOMParserTest, AttributesOfRepeatedTagsAreSortedByName)
{
    // Tags of one element with the same names in the same or another order,
    // another count, many names, a name in another namespace: each map lists
    // its own attributes sorted by qualified name and finds them by name.
    struct Case {
        const char* tag;
        // Order by code units of the whole qualified name, not by number: attr10 comes before
        // attr2, and attr3 before attrib because digits precede letters. A prefixed name sorts by
        // its prefix, so p:a follows c.
        std::vector<std::u16string> sorted;
    };
    // The order of the rows matters, as all of them go into one document as siblings named e. A
    // tag thus follows others with the same names in the same order, in another order, or with
    // fewer or more names, and the first set returns at the end.
    const Case cases[] = {
        {"<e b='1' a='2' c='3'/>", {u"a", u"b", u"c"}},
        {"<e b='4' a='5' c='6'/>", {u"a", u"b", u"c"}},
        {"<e c='7' b='8' a='9'/>", {u"a", u"b", u"c"}},
        {"<e b='1' a='2'/>", {u"a", u"b"}},
        {"<e b='1' a='2' c='3'/>", {u"a", u"b", u"c"}},
        {"<e b='1' p:a='2' c='3'/>", {u"b", u"c", u"p:a"}},
        {"<e zz='1' y='2' xx='3' w='4' vv='5' u='6' tt='7' s='8' rr='9' q='0' pp='1' o='2'/>",
         {u"o", u"pp", u"q", u"rr", u"s", u"tt", u"u", u"vv", u"w", u"xx", u"y", u"zz"}},
        {"<e attr2='1' attr10='2' attr1='3' attrib='4' at='5' attr='6' attr3='7' attr11='8' "
         "attr20='9'/>",
         {u"at", u"attr", u"attr1", u"attr10", u"attr11", u"attr2", u"attr20", u"attr3",
          u"attrib"}},
        {"<e b='4' a='5' c='6'/>", {u"a", u"b", u"c"}},
    };
    for (const bool namespaces : {true, false}) {
        parser->setDoNamespaces(namespaces);
        std::string text = "<r xmlns:p='urn:p'>";
        for (const Case& c : cases)
            text += c.tag;
        text += "</r>";
        DOMDocument* doc = parse(text);
        DOMElement* e = doc->getDocumentElement()->getFirstElementChild();
        for (const Case& c : cases) {
            ASSERT_NE(e, nullptr);
            DOMNamedNodeMap* attrs = e->getAttributes();
            ASSERT_EQ(attrs->getLength(), c.sorted.size()) << c.tag;
            for (XMLSize_t i = 0; i < c.sorted.size(); ++i) {
                DOMNode* a = attrs->item(i);
                EXPECT_EQ(str(a->getNodeName()), c.sorted[i]) << c.tag;
                EXPECT_EQ(attrs->getNamedItem(c.sorted[i].c_str()), a) << c.tag;
                // An attribute that names a neighbour as its owner would show that the map of an
                // earlier tag was reused without being made over for this element.
                EXPECT_EQ(static_cast<DOMAttr*>(a)->getOwnerElement(), e) << c.tag;
            }
            e = e->getNextElementSibling();
        }
        EXPECT_EQ(e, nullptr);
        // Changing one map leaves the next tag of the same names as parsed.
        DOMElement* first = doc->getDocumentElement()->getFirstElementChild();
        first->removeAttribute(u"a");
        first->setAttribute(u"aa", u"x");
        // The first map held a, b and c; without a and with aa added it starts with aa. The second
        // tag had the same names, and its a must still read 5.
        EXPECT_EQ(str(first->getAttributes()->item(0)->getNodeName()), u"aa");
        EXPECT_EQ(str(first->getNextElementSibling()->getAttribute(u"a")), u"5");
    }
}

TEST_F(DOMParserTest, ManyAttributesInVaryingSubsetsAreSortedByName)
{
    // Tags of one element with many attributes: subsets of a set of names in
    // shifting orders, names first met late that sort before or among the
    // known ones, more distinct names over the element's life than a tag
    // may hold, and a tag of more than 64 attributes.
    std::vector<std::string> pool;
    for (const char* n : {"zeta", "n", "id", "name", "kind", "state", "owner", "group",
                          "created", "updated", "size", "weight", "color", "shape", "label",
                          "note", "path", "ref", "score", "rank", "code", "flags", "lang",
                          "unit", "min", "max", "p:a", "p:zz"})
        pool.push_back(n);
    std::vector<std::vector<std::string>> tags;
    // A fixed start value and a simple generator give the same tags on every run, so a failure can
    // be repeated. Unsigned arithmetic wraps without undefined behaviour.
    unsigned seed = 7;
    for (int t = 0; t < 40; ++t) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            // Keeps about two names in three. The index then turns the pool by t places, so tag 0
            // begins looking at zeta, tag 1 at n, and so on. Within one tag i + t runs once round
            // the pool, so no name comes twice, which would be a fatal error.
            if ((seed >> 16) % 3 != 0)
                names.push_back(pool[(i + t) % pool.size()]);
        }
        // Two names that no earlier tag had: aaa sorts before all the others, and mid falls
        // between max and min. They go in after the third name, so this tag must have drawn at
        // least three.
        if (t == 20)
            names.insert(names.begin() + 3, {"aaa", "mid"});
        tags.push_back(names);
    }
    std::vector<std::string> wide;
    // Written from w69 down to w0, the reverse of counting order, and sorted as text, where w10
    // comes before w2.
    for (int i = 0; i < 70; ++i)
        wide.push_back("w" + std::to_string(69 - i));
    tags.push_back(wide);
    // Four tags of 21 attributes: 20 fresh names each, v0 to v79 over all of them, and id, which
    // earlier tags may have used already.
    for (int t = 0; t < 4; ++t) {
        std::vector<std::string> names;
        for (int i = 0; i < 20; ++i)
            names.push_back("v" + std::to_string(t * 20 + i));
        names.push_back("id");
        tags.push_back(names);
    }
    // Brings back an early set of names after the wide tag and the many new ones, to show that
    // what came between did not disturb its order.
    tags.push_back(tags[1]);

    for (const bool namespaces : {true, false}) {
        parser->setDoNamespaces(namespaces);
        std::string text = "<r xmlns:p='urn:p'>";
        for (const auto& names : tags) {
            text += "<e";
            // The value is the name with its position in the tag, so id in third place gets id2. A
            // value that landed on another name, or on the same name in another tag, is then
            // likely to show.
            for (std::size_t i = 0; i < names.size(); ++i)
                text += " " + names[i] + "='" + names[i] + std::to_string(i) + "'";
            text += "/>";
        }
        text += "</r>";
        DOMDocument* doc = parse(text);
        DOMElement* e = doc->getDocumentElement()->getFirstElementChild();
        for (const auto& names : tags) {
            ASSERT_NE(e, nullptr);
            std::vector<std::u16string> sorted;
            for (const std::string& n : names)
                sorted.emplace_back(n.begin(), n.end());
            std::sort(sorted.begin(), sorted.end());
            DOMNamedNodeMap* attrs = e->getAttributes();
            ASSERT_EQ(attrs->getLength(), names.size());
            for (XMLSize_t i = 0; i < sorted.size(); ++i) {
                DOMNode* a = attrs->item(i);
                EXPECT_EQ(str(a->getNodeName()), sorted[i]);
                EXPECT_EQ(attrs->getNamedItem(sorted[i].c_str()), a);
                EXPECT_EQ(static_cast<DOMAttr*>(a)->getOwnerElement(), e);
            }
            // Walks the names in document order this time. The loop above checked the sorted map;
            // this one checks that each name still leads to the value written next to it.
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string value = names[i] + std::to_string(i);
                const std::u16string name(names[i].begin(), names[i].end());
                EXPECT_EQ(str(e->getAttribute(name.c_str())), std::u16string(value.begin(), value.end()));
            }
            e = e->getNextElementSibling();
        }
        EXPECT_EQ(e, nullptr);
    }
}

// A derived parser whose factories make the element and attribute nodes.
class CountingFactoriesParser : public TarkelDOMParser {
public:
    int elements = 0;
    int attrs = 0;

protected:
    // The four overrides count the call and leave the work to the base class, so the tree is the
    // one the plain parser would build and just the route to it differs.
    DOMElement* createElementNS(const XMLCh* uri, const XMLCh* prefix, const XMLCh* local,
                                const XMLCh* qname) override
    {
        ++elements;
        return TarkelDOMParser::createElementNS(uri, prefix, local, qname);
    }
    DOMElement* createElement(const XMLCh* name) override
    {
        ++elements;
        return TarkelDOMParser::createElement(name);
    }
    DOMAttrImpl* createAttrNS(const XMLCh* uri, const XMLCh* prefix, const XMLCh* local,
                              const XMLCh* qname) override
    {
        ++attrs;
        return TarkelDOMParser::createAttrNS(uri, prefix, local, qname);
    }
    DOMAttrImpl* createAttr(const XMLCh* name) override
    {
        ++attrs;
        return TarkelDOMParser::createAttr(name);
    }
};

TEST_F(DOMParserTest, DerivedFactoriesMakeTheNodes)
{
    for (const bool namespaces : {true, false}) {
        CountingFactoriesParser counting;
        counting.setDoNamespaces(namespaces);
        const std::string text = "<r a='1'><e b='2' c='3'/><e b='4' c='5'/></r>";
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "f.xml");
        counting.parse(src);
        // One r and two e elements, with 1 + 2 + 2 = 5 attributes. Nodes built by a shortcut
        // around the virtual factories would leave these counts short, and a derived parser would
        // no longer control the nodes of its tree.
        EXPECT_EQ(counting.elements, 3);
        EXPECT_EQ(counting.attrs, 5);
        DOMElement* e = counting.getDocument()->getDocumentElement()->getLastElementChild();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(str(e->getAttribute(u"c")), u"5");
        EXPECT_EQ(str(e->getAttributes()->item(0)->getNodeName()), u"b");
    }
}

// Elements with their names, namespaces and attributes (in map order).
void describeElements(const DOMElement* e, std::u16string& out)
{
    // Takes an element and its later siblings, writing the children of each before going on to the
    // next. Text and other nodes are left out, so two trees compare equal here when their elements
    // and attributes agree.
    for (; e; e = e->getNextElementSibling()) {
        out += u"<" + str(e->getNodeName()) + u" " + str(e->getLocalName()) + u" " +
               str(e->getPrefix()) + u" " + str(e->getNamespaceURI());
        const DOMNamedNodeMap* attrs = e->getAttributes();
        for (XMLSize_t i = 0; i < attrs->getLength(); ++i) {
            const DOMAttr* a = static_cast<const DOMAttr*>(attrs->item(i));
            // Each attribute shows its name parts, its value and its flags: s when it was given in
            // the document, id when it is an ID, and stray when its owner is not the element whose
            // map holds it. Comparing the text of two trees thus checks these links as well.
            out += u" [" + str(a->getName()) + u" " + str(a->getLocalName()) + u" " +
                   str(a->getPrefix()) + u" " + str(a->getNamespaceURI()) + u" =" +
                   str(a->getValue()) + (a->getSpecified() ? u" s" : u"") +
                   (a->isId() ? u" id" : u"") + (a->getOwnerElement() == e ? u"]" : u" stray]");
        }
        out += u">\n";
        describeElements(e->getFirstElementChild(), out);
    }
}

TEST_F(DOMParserTest, UsualTagsMatchTheGeneralCode)
{
    // Tags of this parser without a document type are built apart from the
    // rest: with a document type, and with derived factories, the same
    // elements come out the general way.
    std::string text =
        "<r xmlns:p='urn:p' xmlns:q='urn:q'><e/><e a='1'/><e a='2' b='3'/><e b='4' a='5'/>"
        "<e b='4' a='5'/><e a='6'/><e p:a='7' a='8'/><e p:a='9' a='1' xmlns:p='urn:o'/>"
        "<e p:a='1' q:a='2'/><e q:a='3' p:a='4'/><e xmlns:p='urn:q' p:b='5' q:c='6'/>"
        "<g xmlns='urn:d' c='1'><g c='2'><g/>t</g><p:g p:c='3'/></g>"
        "<h a1='1' a2='2' a3='3' a4='4' a5='5' a6='6' a7='7' a8='8'/>"
        "<h a8='1' a7='2' a6='3' a5='4' a4='5' a3='6' a2='7' a1='8' a0='9'/>"
        "<h a1='1' a2='2'/><h a8='1' a7='2' a6='3' a5='4' a4='5' a3='6' a2='7' a1='8'/>"
        "<h a8='1' a7='2'/><e b='4' a='5'/><e b='6'/><e b='7' a='8'/><e a='" +
        std::string(5000, 'v') + "'/><e xmlns='' a=''/></r>";
    for (const bool namespaces : {true, false}) {
        SCOPED_TRACE(namespaces);
        std::u16string trees[3];
        for (int which = 0; which < 3; ++which) {
            // Run 0 is the plain parser, run 1 the same class with a document type in front, and
            // run 2 the subclass with its own factories. Run 0 serves as the reference for the
            // other two.
            std::unique_ptr<TarkelDOMParser> p(which == 2 ? new CountingFactoriesParser
                                                          : new TarkelDOMParser);
            p->setDoNamespaces(namespaces);
            const std::string doc = (which == 1 ? "<!DOCTYPE r>" : "") + text;
            MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(),
                                  "u.xml");
            p->parse(src);
            ASSERT_EQ(p->getErrorCount(), 0u);
            // Starts at the root element, so the document type added in run 1 does not appear in
            // the text and cannot make the trees differ.
            describeElements(p->getDocument()->getDocumentElement(), trees[which]);
        }
        EXPECT_EQ(trees[0], trees[1]);
        EXPECT_EQ(trees[0], trees[2]);
        // The name in the place of another namespace takes its own.
        if (namespaces) {
            // Comes from the tag that binds p to urn:o after an earlier tag used p:a under urn:p.
            // Comparing the three trees would miss a mistake they all share, so this one expected
            // result is spelled out.
            EXPECT_NE(trees[0].find(u"[p:a a p urn:o =9 s]"), std::u16string::npos);
        }
    }
}

TEST_F(DOMParserTest, RepeatedParsesTakeFreshNames)
{
    // Each document has its own names, also when an earlier one is released
    // or the pool is reset between parses.
    parser->setDoNamespaces(true);
    const std::string text = "<p:r xmlns:p='urn:p' p:a='1'><p:c p:a='2'/></p:r>";
    for (int round = 0; round < 3; ++round) {
        DOMDocument* doc = parse(text);
        DOMElement* r = doc->getDocumentElement();
        EXPECT_EQ(str(r->getNamespaceURI()), u"urn:p");
        EXPECT_EQ(str(r->getFirstElementChild()->getAttributeNS(u"urn:p", u"a")), u"2");
        if (round == 0) {
            // Round 0 takes the document away from the parser, so releasing it is up to the test.
            // Rounds 1 and 2 leave it with the parser and let the pool free it. Round 1 therefore
            // parses after a release and round 2 after a reset, and in both the names kept for the
            // earlier document are gone.
            parser->adoptDocument()->release();
        } else {
            parser->resetDocumentPool();
        }
    }
}

TEST_F(DOMParserTest, TextInManyPiecesIsOneExactNode)
{
    // Text broken by references into many pieces, short and long (over the
    // size the document heap shares blocks for), makes one node per run.
    std::u16string expected;
    std::string text = "<r>";
    for (int i = 0; i < 400; ++i) {
        // Each turn adds ten letters, an ampersand and one Chinese character, 12 code units in
        // all, so the single node must hold 4800 after 400 turns.
        text += "abcdefghij&amp;&#x4E2D;";
        expected += u"abcdefghij&\u4E2D";
    }
    text += "<e/>tail&lt;<![CDATA[c]]>" + std::string(300, 'x') + "&gt;</r>";
    DOMDocument* doc = parse(text);
    DOMNode* first = doc->getDocumentElement()->getFirstChild();
    ASSERT_EQ(first->getNodeType(), DOMNode::TEXT_NODE);
    EXPECT_EQ(str(first->getNodeValue()), expected);
    EXPECT_EQ(static_cast<DOMText*>(first)->getLength(), expected.size());
    // Two steps on from the long text: past e, to the short run before the CDATA section. The next
    // two steps pass that section and reach the run of 300 letters and the closing angle bracket.
    DOMNode* tail = first->getNextSibling()->getNextSibling();
    EXPECT_EQ(str(tail->getNodeValue()), u"tail<");
    DOMNode* last = tail->getNextSibling()->getNextSibling();
    EXPECT_EQ(str(last->getNodeValue()), std::u16string(300, u'x') + u">");
    EXPECT_EQ(last->getNextSibling(), nullptr);
    // The parsed text edits like any other.
    static_cast<DOMText*>(last)->appendData(u"!");
    // 300 letters, the bracket from the reference and the appended mark make 302.
    EXPECT_EQ(static_cast<DOMText*>(last)->getLength(), 302u);

    // Text cut by a fatal error holds what came before it.
    std::string broken = "<r>" + std::string(200, 'y') + "&amp;z<a></b></r>";
    EXPECT_THROW(parse(broken), SAXParseException);
    // The document stays with the parser after the exception. The text before the start tag of a
    // was complete by then, and it must hold the 200 letters, the ampersand and the z.
    DOMNode* partial = parser->getDocument()->getDocumentElement()->getFirstChild();
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(str(partial->getNodeValue()), std::u16string(200, u'y') + u"&z");

    // An error handler sees the text of the run it interrupts.
    CountingErrors handler;
    std::u16string seen;
    handler.onFatal = [&] {
        DOMNode* t = parser->getDocument()->getDocumentElement()->getFirstChild();
        // Runs during the parse, at the reference to a character XML does not allow. The letters,
        // the ampersand and the v may still be waiting to be stored, so they must be written to
        // the node before the handler is called.
        seen = t ? str(t->getNodeValue()) : u"";
    };
    parser->setErrorHandler(&handler);
    parse("<r>" + std::string(150, 'w') + "&amp;v&#1;</r>");
    EXPECT_EQ(handler.fatals, 1);
    EXPECT_EQ(seen, std::u16string(150, u'w') + u"&v");
}

// The tree as text: one line per node, its type, name and value.
void describeTree(const DOMNode* node, std::u16string& out)
{
    // Covers the given node, its later siblings and everything below them, and a null start writes
    // nothing. The slash line closes each node, so nesting can be told apart: an r element holding
    // the text a gives 1r=, 3#text=a and then two slash lines.
    for (; node; node = node->getNextSibling()) {
        // The node type becomes one character counted up from 0. Types above 9 give the characters
        // after the digit 9, which still tell them apart.
        out += static_cast<char16_t>(u'0' + node->getNodeType());
        out += str(node->getNodeName());
        out += u'=';
        if (node->getNodeValue())
            out += node->getNodeValue();
        out += u'\n';
        describeTree(node->getFirstChild(), out);
        out += u"/\n";
    }
}

// Every report with its place, and the tree as it stands at each report.
class RecordingErrors : public ErrorHandler {
public:
    // Keeps a reference, so the parser must live at least as long as reports can arrive.
    explicit RecordingErrors(AbstractDOMParser& parser) : fParser(parser) {}
    void warning(const SAXParseException& e) override { record(u"w", e); }
    void error(const SAXParseException& e) override { record(u"e", e); }
    void fatalError(const SAXParseException& e) override { record(u"f", e); }
    void resetErrors() override {}

    std::u16string log;

private:
    // Writes a letter for the kind, then line, column and message, followed by the whole tree as
    // it stands. Two logs match just when the reports come in the same order, at the same places,
    // and find the same nodes already built. It returns normally, so whether the parse goes on is
    // left to the scanner.
    void record(const char16_t* kind, const SAXParseException& e)
    {
        log += kind;
        for (const unsigned long n : {static_cast<unsigned long>(e.getLineNumber()),
                                      static_cast<unsigned long>(e.getColumnNumber())}) {
            log += u' ';
            for (const char c : std::to_string(n))
                log += static_cast<char16_t>(c);
        }
        log += u' ' + str(e.getMessage()) + u'\n';
        if (DOMDocument* doc = fParser.getDocument())
            describeTree(doc->getFirstChild(), log);
    }

    AbstractDOMParser& fParser;
};

// A subclass: its text comes chunk by chunk through the general code.
class ChunkedTextParser : public TarkelDOMParser {};

TEST_F(DOMParserTest, TextTakenInOnePassMatchesTheGeneralCode)
{
    // Text with references is taken in one pass for this parser; a subclass
    // takes it through the general code. Trees, reports, their places and
    // the tree each report sees are the same.
    std::string longText = "<r>";
    // The leading spaces run from none to six, so the references fall at shifting places in the
    // reader's buffer. Every 100th turn adds a two-byte character, one outside the 16-bit range
    // and an element that ends the text run; every 250th adds a CDATA section.
    for (int i = 0; i < 1500; ++i)
        longText += std::string(i % 7, ' ') + "text &amp; more&#x4E2D; q&quot;\n\t" +
                    (i % 100 == 0 ? "\xC3\xA9&#x1F600;<e/>" : "") + (i % 250 == 0 ? "<![CDATA[c]]>" : "");
    // Plain cases first, then text that goes wrong after some references: a bare ]]>, forbidden
    // characters, an unknown entity, malformed references, and an input that ends inside one. The
    // literal with \x01 is split in two because the c after it would otherwise be read as another
    // hex digit.
    const std::vector<std::string> docs = {
        "<r>\n\tab &amp; c&#x1F600;d \xC3\xA9\r\nx&lt;y]z&gt;</r>",
        "<r>a&amp;b&apos;&quot;&#65;&#x42;<e>&gt;</e>&lt;<![CDATA[x]]>&amp;</r>",
        "<r>aa&amp;bb]]>cc&amp;dd</r>",
        "<r>x &amp;y&#1;z&lt;</r>",
        "<r>a&amp;b&undefined;c&amp;</r>",
        "<r>a&amp;b\x01" "c</r>",
        "<r>a&amp;b&#xD800;c</r>",
        "<r>&#x4e2d;&#X41;&#xFFFE;&#x110000;&#0;&#;&#x;&#65&am;&ampx;&lt&quot&apos;</r>",
        "<r>a&#x1F600;&#99999999999;b&#1114111;&#1114112;</r>",
        "<r>a&amp;b&am",
        "<r>\n  a&amp;b\n  <x></y></r>",
        longText + "&bogus;end</r>",
        longText + "</r>",
    };
    // Character references of each form give their characters.
    DOMDocument* refs = parse("<r>&#x4e2d;&#x4E2D;&#20013;&#x10FFFF;&#65;&#x0041;&#x7a;&#x00a9;</r>");
    // The first three references are one character, as 0x4E2D is 20013 in decimal, and upper or
    // lower case digits make no difference. 0x10FFFF is the highest code point and takes two code
    // units. 65 and 0x0041 are both A, so leading zeros do not count.
    EXPECT_EQ(str(refs->getDocumentElement()->getTextContent()),
              u"\u4E2D\u4E2D\u4E2D\U0010FFFFAAz\u00A9");

    SecurityManager limits;
    // Runs each text with and without a security manager, since setting one changes the route that
    // references take. Both parsers get the same limits object or none.
    for (const bool limited : {false, true}) {
        for (const std::string& text : docs) {
            SCOPED_TRACE(text.substr(0, 60));
            std::u16string trees[2];
            std::u16string logs[2];
            for (int which = 0; which < 2; ++which) {
                std::unique_ptr<TarkelDOMParser> p(which ? new ChunkedTextParser
                                                         : new TarkelDOMParser);
                RecordingErrors errors(*p);
                p->setErrorHandler(&errors);
                // Counted references are not taken in the one pass.
                p->setSecurityManager(limited ? &limits : nullptr);
                MemBufInputSource src(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                      "t.xml");
                p->parse(src);
                describeTree(p->getDocument()->getFirstChild(), trees[which]);
                logs[which] = errors.log;
            }
            // Long texts: the place they differ, not all of them.
            for (const auto* pair : {trees, logs}) {
                const std::u16string& a = pair[0];
                const std::u16string& b = pair[1];
                // Only the shared length is searched, so mismatch does not read past the shorter
                // text. When one text is the beginning of the other, the search stops at that
                // length.
                const std::size_t common = std::min(a.size(), b.size());
                const std::size_t at = static_cast<std::size_t>(
                    std::mismatch(a.begin(), a.begin() + common, b.begin()).first - a.begin());
                // Shows 40 characters before the difference and 40 from it on: a difference at 100
                // prints 60 to 139. For equal texts the last 40 characters are compared, which
                // passes, and the size check confirms the rest.
                const std::size_t from = at < 40 ? 0 : at - 40;
                EXPECT_EQ(a.substr(from, 80), b.substr(from, 80));
                EXPECT_EQ(a.size(), b.size());
            }
        }
    }
}

TEST_F(DOMParserTest, CDATASectionsInTheBufferMatchTheGeneralCode)
{
    // A section that starts with ']' goes through the general code from its
    // first character; with 'x' there instead, the rest is taken in one
    // piece. Reports after and inside the sections come at the same places,
    // and the sections differ in that character only.
    const std::vector<std::string> bodies = {
        "\nab<&>\n\tcd\xC3\xA9",
        "\n\n<![CDATA[ nested ]",
        "\nab\x01" "cd",
        "\nab\r\ncd\n",
        "\n" + std::string(3000, 'z') + "\n&<",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(0, 40));
        std::u16string logs[2];
        std::u16string values[2];
        for (int which = 0; which < 2; ++which) {
            // Run 0 starts the section with x and run 1 with a closing bracket. Both are one
            // character wide, so every later line and column number must agree. The unknown entity
            // and the wrong end tag after the section provide reports whose places can be
            // compared.
            const std::string text = std::string("<r>\n<![CDATA[") + (which ? "]" : "x") + body +
                                     "]]>&bogus;\n<x></y></r>";
            // Lives for one round only, so each round sets its own handler before it parses; the
            // parser would otherwise still point at the one from the round before.
            RecordingErrors errors(*parser);
            parser->setErrorHandler(&errors);
            DOMDocument* doc = parse(text);
            logs[which] = errors.log;
            // A fatal error inside the section leaves it out.
            const DOMNode* section = doc->getDocumentElement()->getFirstChild()->getNextSibling();
            // The section follows the line feed text at the start of r. When a forbidden character
            // stops the parse inside it, this node is absent or of another type, and the value
            // stays empty for both runs. The first character is cut off because that is the one
            // that differs.
            if (section && section->getNodeType() == DOMNode::CDATA_SECTION_NODE)
                values[which] = str(section->getNodeValue()).substr(1);
        }
        // Two empty logs would be equal and prove nothing.
        EXPECT_FALSE(logs[0].empty());
        // The trees in the logs hold the differing character.
        for (std::u16string& log : logs)
            std::replace(log.begin(), log.end(), u']', u'x');
        // All closing brackets in both logs were turned into x, so the character put there on
        // purpose no longer counts while every other difference does.
        EXPECT_EQ(logs[0], logs[1]);
        EXPECT_EQ(values[0], values[1]);
    }
}

TEST_F(DOMParserTest, ReleasedParsedNodesGiveTheirStorageBack)
{
    // Parsed nodes keep their parts in few pieces of the heap; released,
    // each part is reused on its own without touching what stays.
    parser->setDoNamespaces(true);
    DOMDocument* doc = parse("<r><a x='1' y='2'>text one</a>middle<b z='3'>text two</b></r>");
    DOMElement* r = doc->getDocumentElement();
    DOMElement* a = r->getFirstElementChild();
    DOMElement* b = a->getNextElementSibling();
    // Fetched while a is still in the tree, as a cannot lead to its sibling once it is taken out
    // and released.
    DOMNode* middle = a->getNextSibling();
    // removeChild only unlinks the node and hands it back; release then returns its storage to the
    // document, after which a may not be used. The attributes x and y and the text below it go
    // with it.
    r->removeChild(a)->release();
    r->removeChild(middle)->release();
    for (int i = 0; i < 4; ++i) {
        DOMElement* e = doc->createElementNS(nullptr, u"n");
        e->setAttribute(u"k", u"v");
        DOMText* t = doc->createTextNode(u"fresh");
        // The text outgrows the five characters it was made with, so its storage has to be
        // replaced or extended while b and its parts lie nearby in the same heap.
        t->appendData(u" and longer than it was");
        e->appendChild(t);
        r->appendChild(e);
    }
    EXPECT_EQ(str(b->getFirstChild()->getNodeValue()), u"text two");
    EXPECT_EQ(str(b->getAttribute(u"z")), u"3");
    // b is the one element left from the parse, and the loop added four. The next loop starts
    // after b and so sees just the new ones.
    EXPECT_EQ(r->getChildElementCount(), 5u);
    for (DOMElement* e = b->getNextElementSibling(); e; e = e->getNextElementSibling()) {
        EXPECT_EQ(str(e->getFirstChild()->getNodeValue()), u"fresh and longer than it was");
        EXPECT_EQ(str(e->getAttribute(u"k")), u"v");
    }
}

TEST_F(DOMParserTest, AttributeValuesOfEveryLengthOutliveTheirNodes)
{
    // Values short enough to share the node's piece of the heap and values
    // that go apart; clones keep the value when the parsed node is released
    // and its storage reused.
    const std::vector<std::size_t> lengths = {0, 1, 7, 8, 60, 83, 84, 85, 86, 87, 88, 89,
                                              90, 91, 92, 100, 119, 120, 121, 127, 128, 129,
                                              200, 300};
    // Letters in turn, starting at the i-th: index 0 begins with a, index 1 with b. The 24 lengths
    // are fewer than the letters, so each non-empty value begins differently, and one read from
    // another node's storage is noticed at its first character.
    auto valueOf = [](std::size_t i, std::size_t length) {
        std::u16string v;
        for (std::size_t k = 0; k < length; ++k)
            v += static_cast<char16_t>(u'a' + (i + k) % 26);
        return v;
    };
    for (const bool namespaces : {true, false}) {
        parser->setDoNamespaces(namespaces);
        std::string text = "<r xmlns:p='urn:p'>";
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            const std::u16string v = valueOf(i, lengths[i]);
            text += "<e p:a='" + std::string(v.begin(), v.end()) + "' b='" +
                    std::to_string(i) + "'/>";
        }
        text += "</r>";
        DOMDocument* doc = parse(text);
        const XMLCh* uri = namespaces ? u"urn:p" : nullptr;
        // With namespaces off the prefix is part of the name, so the attribute has to be looked up
        // as p:a and without a URI.
        const XMLCh* local = namespaces ? u"a" : u"p:a";
        std::vector<DOMAttr*> clones;
        std::size_t i = 0;
        for (DOMElement* e = doc->getDocumentElement()->getFirstElementChild(); e;
             e = e->getNextElementSibling(), ++i) {
            ASSERT_LT(i, lengths.size());
            DOMAttr* a = namespaces ? e->getAttributeNodeNS(uri, local) : e->getAttributeNode(local);
            ASSERT_NE(a, nullptr) << i;
            EXPECT_EQ(str(a->getValue()), valueOf(i, lengths[i])) << i;
            const std::string index = std::to_string(i);
            EXPECT_EQ(str(e->getAttribute(u"b")), std::u16string(index.begin(), index.end()));
            // The clone must be made before the next line, which takes the attribute off its
            // element and releases it. From then on the clone is the one holder of the value, and
            // it has to own its characters instead of pointing into the parsed node.
            clones.push_back(static_cast<DOMAttr*>(a->cloneNode(true)));
            e->removeAttributeNode(a)->release();
        }
        EXPECT_EQ(i, lengths.size());
        // New attributes take the released storage.
        for (DOMElement* e = doc->getDocumentElement()->getFirstElementChild(); e;
             e = e->getNextElementSibling()) {
            // A new attribute of 40 characters on each element overwrites storage given back
            // above. A clone that still shared characters with a released node would now read
            // these digits, which the loop below would catch.
            if (namespaces)
                e->setAttributeNS(u"urn:q", u"q:n", u"0123456789012345678901234567890123456789");
            else
                e->setAttribute(u"n", u"0123456789012345678901234567890123456789");
        }
        for (std::size_t k = 0; k < clones.size(); ++k)
            EXPECT_EQ(str(clones[k]->getValue()), valueOf(k, lengths[k])) << k;
    }
}

TEST_F(DOMParserTest, CommentNodesCanBeLeftOut)
{
    parser->setCreateCommentNodes(false);
    EXPECT_FALSE(parser->getCreateCommentNodes());
    DOMDocument* doc = parse("<!--a--><r>x<!--b-->y</r>");
    // Comments outside the root are dropped too, so the root is the first child of the document.
    EXPECT_EQ(doc->getFirstChild(), doc->getDocumentElement());
    DOMNode* only = doc->getDocumentElement()->getFirstChild();
    // The text on both sides of the dropped comment is one node.
    EXPECT_EQ(str(only->getNodeValue()), u"xy");
    EXPECT_EQ(only->getNextSibling(), nullptr);
}

TEST_F(DOMParserTest, FatalErrorWithoutHandlerIsThrown)
{
    // A fatal error is thrown out of parse when there is nobody to report it to, and that happens
    // without any setting by the test.
    EXPECT_THROW(parse("<r><unclosed></r>"), SAXParseException);
    // The in-progress mark was cleared: the parser works again.
    DOMDocument* doc = parse("<ok/>");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(str(doc->getDocumentElement()->getTagName()), u"ok");
}

TEST_F(DOMParserTest, ErrorHandlerReceivesErrorsAndReentryIsRefused)
{
    CountingErrors handler;
    parser->setErrorHandler(&handler);
    bool parseRefused = false;
    bool securityRefused = false;
    // Both calls are made while the outer parse is running and must be refused. The exceptions are
    // caught here, since one leaving the handler would pass through the outer parse and end it.
    handler.onFatal = [&] {
        try {
            parse("<x/>");
        } catch (const IOException& e) {
            // Other input errors are IOException as well, so the code is compared to be sure that
            // the running parse was the reason.
            parseRefused = e.getCode() == XMLExcepts::ParsingInProgress;
        }
        try {
            parser->setSecurityManager(nullptr);
        } catch (const IOException&) {
            securityRefused = true;
        }
    };
    parse("<r>\n<a></b></r>");
    EXPECT_EQ(handler.fatals, 1);
    // The end tag of b that does not match a stands on the second line. One fatal error is
    // expected because the parser stops at the first by default.
    EXPECT_EQ(handler.lastLine, 2u);
    EXPECT_TRUE(parseRefused);
    EXPECT_TRUE(securityRefused);
    EXPECT_GE(parser->getErrorCount(), 1u);
    // The refused inner parse must not clear or leave behind the mark of the outer one; once the
    // outer parse is over, the mark is off.
    EXPECT_FALSE(parser->getParseInProgress());

    // A null handler: fatal errors are thrown again.
    parser->setErrorHandler(nullptr);
    EXPECT_THROW(parse("<r></s>"), SAXParseException);
}

TEST_F(DOMParserTest, AdoptedDocumentsOutliveTheParser)
{
    tarkelc_tests::CountingMemoryManager mm;
    DOMDocument* adopted = nullptr;
    {
        TarkelDOMParser p(nullptr, &mm);
        const std::string a = "<first/>";
        MemBufInputSource srcA(reinterpret_cast<const XMLByte*>(a.data()), a.size(), "a");
        p.parse(srcA);
        // From here the document belongs to the test. The next parse starts a new one and sets the
        // adopted mark back, and the end of the parser must leave the adopted document readable.
        adopted = p.adoptDocument();
        EXPECT_TRUE(p.isDocumentAdopted());
        const std::string b = "<second/>";
        MemBufInputSource srcB(reinterpret_cast<const XMLByte*>(b.data()), b.size(), "b");
        p.parse(srcB);
        EXPECT_FALSE(p.isDocumentAdopted());
        EXPECT_NE(p.getDocument(), adopted);
    }
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(str(adopted->getDocumentElement()->getTagName()), u"first");
    adopted->release();
    // The counting manager is declared outside the block and so outlives both parser and document.
    // Zero means that the parser gave back all it took and that release freed the rest; the
    // sources are not counted, as they were not made with this manager.
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

TEST_F(DOMParserTest, DocumentPoolKeepsEarlierDocumentsUntilReset)
{
    tarkelc_tests::CountingMemoryManager mm;
    TarkelDOMParser p(nullptr, &mm);
    const std::string text = "<r>some text to take memory</r>";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "a");
    p.parse(src);
    DOMDocument* firstDoc = p.getDocument();
    // Measured with one finished document alive. Two more parses of the same source must raise it,
    // because earlier documents are kept. After the reset it must fall below this mark, which
    // shows that the first document went too, so firstDoc must not be used from then on.
    const std::size_t afterOne = mm.liveBytes();
    p.parse(src);
    p.parse(src);
    // The earlier documents are still alive and usable.
    EXPECT_EQ(str(firstDoc->getDocumentElement()->getTagName()), u"r");
    EXPECT_GT(mm.liveBytes(), afterOne);
    p.resetDocumentPool();
    EXPECT_EQ(p.getDocument(), nullptr);
    EXPECT_LT(mm.liveBytes(), afterOne);
}

TEST_F(DOMParserTest, ProgressiveParseBuildsTheTreeStepByStep)
{
    const std::string text = "<r><a/><b/><c/></r>";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "p");
    XMLPScanToken token;
    // parseFirst prepares the parse and fills the token that each parseNext needs. parseNext
    // returns false once the document is done, which ends the loop.
    ASSERT_TRUE(parser->parseFirst(src, token));
    int steps = 0;
    XMLSize_t lastCount = 0;
    bool grew = true;
    while (parser->parseNext(token)) {
        ++steps;
        // A step before the root's start tag may find no document or no root yet, and counts as
        // zero children.
        DOMElement* root = parser->getDocument() ? parser->getDocument()->getDocumentElement() : nullptr;
        const XMLSize_t count = root ? root->getChildElementCount() : 0;
        grew = grew && count >= lastCount;
        lastCount = count;
    }
    EXPECT_GE(steps, 3);
    EXPECT_TRUE(grew);
    // Taken in the last step that still returned true, so all three children were in the tree
    // before the parse reported its end.
    EXPECT_EQ(lastCount, 3u);
    // Gives up the progressive parse and its document, so nothing taken from the tree may be used
    // after it.
    parser->parseReset(token);
    EXPECT_EQ(parser->getDocument(), nullptr);
    // After the reset the parser takes a whole parse again.
    DOMDocument* doc = parse("<x/>");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(str(doc->getDocumentElement()->getTagName()), u"x");
}

TEST_F(DOMParserTest, ChildrenChangedBetweenProgressiveStepsStayLinked)
{
    // Between steps the application removes and adds children of the
    // element being built; what the parser appends afterwards links after
    // the real last child, in both directions.
    std::string text = "<r>";
    for (int i = 0; i < 12; ++i)
        text += "<e" + std::to_string(i) + "><k/>t<k/></e" + std::to_string(i) + ">t" +
                std::to_string(i);
    text += "</r>";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "p");
    XMLPScanToken token;
    ASSERT_TRUE(parser->parseFirst(src, token));
    int step = 0;
    int added = 0;
    while (parser->parseNext(token)) {
        DOMDocument* doc = parser->getDocument();
        // The node the parser is working at may be a text; its parent is then the element that is
        // being filled. Steps outside any element are skipped and do not move the cycle of changes
        // on.
        DOMNode* parent = parser->getCurrentNode();
        if (parent && parent->getNodeType() != DOMNode::ELEMENT_NODE)
            parent = parent->getParentNode();
        if (!doc || !parent || parent->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        // The cycle is: remove the last child, append one, remove the first, leave the tree alone.
        // Removing the last child matters most, because a parser that remembered that node as the
        // place to append to would link new nodes to released storage.
        switch (step++ % 4) {
        case 0:
            if (DOMNode* last = parent->getLastChild())
                parent->removeChild(last)->release();
            break;
        case 1:
            parent->appendChild(doc->createElement(u"added"));
            ++added;
            break;
        case 2:
            if (DOMNode* first = parent->getFirstChild())
                parent->removeChild(first)->release();
            break;
        default: break;
        }
    }
    // Requires at least four appended elements, to make sure that the cycle really ran several
    // times.
    EXPECT_GT(added, 3);
    DOMDocument* doc = parser->getDocument();
    ASSERT_NE(doc, nullptr);
    // Every element's children, forwards and backwards, are the same list.
    int elements = 0;
    // Visits every element in document order without recursion, going by the links between nodes.
    // A broken link would cut the walk short, and the count at the end would show it.
    for (DOMNode* n = doc->getDocumentElement(); n;) {
        ++elements;
        std::vector<DOMNode*> forward;
        for (DOMNode* k = n->getFirstChild(); k; k = k->getNextSibling()) {
            EXPECT_EQ(k->getParentNode(), n);
            forward.push_back(k);
        }
        // Follows the links from the last child back and inserts each node in front, so both lists
        // are in document order and must be equal. A node linked in one direction only would
        // appear in just one of them.
        std::vector<DOMNode*> backward;
        for (DOMNode* k = n->getLastChild(); k; k = k->getPreviousSibling())
            backward.insert(backward.begin(), k);
        EXPECT_EQ(forward, backward) << elements;
        EXPECT_EQ(n->getChildNodes()->getLength(), forward.size());
        // Next element in document order.
        DOMNode* next = n->getFirstChild();
        while (next && next->getNodeType() != DOMNode::ELEMENT_NODE)
            next = next->getNextSibling();
        // With no element below n, climbs until an ancestor has an element after it. Reaching the
        // document ends the climb with next still null, and that ends the outer loop.
        for (DOMNode* up = n; !next && up && up != doc; up = up->getParentNode()) {
            next = up->getNextSibling();
            while (next && next->getNodeType() != DOMNode::ELEMENT_NODE)
                next = next->getNextSibling();
        }
        n = next;
    }
    EXPECT_GT(elements, 12);
}

TEST_F(DOMParserTest, SettingsReachTheScanner)
{
    struct Flag {
        // A setter and its getter as member pointers, so one loop can try them all on the
        // fixture's parser.
        void (TarkelDOMParser::*set)(bool);
        bool (TarkelDOMParser::*get)() const;
    } flags[] = {
        {&TarkelDOMParser::setDoNamespaces, &TarkelDOMParser::getDoNamespaces},
        {&TarkelDOMParser::setExitOnFirstFatalError, &TarkelDOMParser::getExitOnFirstFatalError},
        {&TarkelDOMParser::setValidationConstraintFatal, &TarkelDOMParser::getValidationConstraintFatal},
        {&TarkelDOMParser::setDoSchema, &TarkelDOMParser::getDoSchema},
        {&TarkelDOMParser::setValidationSchemaFullChecking, &TarkelDOMParser::getValidationSchemaFullChecking},
        {&TarkelDOMParser::setIdentityConstraintChecking, &TarkelDOMParser::getIdentityConstraintChecking},
        {&TarkelDOMParser::setLoadExternalDTD, &TarkelDOMParser::getLoadExternalDTD},
        {&TarkelDOMParser::setLoadSchema, &TarkelDOMParser::getLoadSchema},
        {&TarkelDOMParser::setCalculateSrcOfs, &TarkelDOMParser::getCalculateSrcOfs},
        {&TarkelDOMParser::setStandardUriConformant, &TarkelDOMParser::getStandardUriConformant},
        {&TarkelDOMParser::setGenerateSyntheticAnnotations, &TarkelDOMParser::getGenerateSyntheticAnnotations},
        {&TarkelDOMParser::setValidateAnnotations, &TarkelDOMParser::getValidateAnnotations},
        {&TarkelDOMParser::setIgnoreAnnotations, &TarkelDOMParser::getIgnoreAnnotations},
        {&TarkelDOMParser::setDisableDefaultEntityResolution, &TarkelDOMParser::getDisableDefaultEntityResolution},
        {&TarkelDOMParser::setSkipDTDValidation, &TarkelDOMParser::getSkipDTDValidation},
        {&TarkelDOMParser::setHandleMultipleImports, &TarkelDOMParser::getHandleMultipleImports},
        {&TarkelDOMParser::setIgnoreCachedDTD, &TarkelDOMParser::getIgnoreCachedDTD},
        {&TarkelDOMParser::setCreateEntityReferenceNodes, &TarkelDOMParser::getCreateEntityReferenceNodes},
        {&TarkelDOMParser::setIncludeIgnorableWhitespace, &TarkelDOMParser::getIncludeIgnorableWhitespace},
        {&TarkelDOMParser::setCreateSchemaInfo, &TarkelDOMParser::getCreateSchemaInfo},
        {&TarkelDOMParser::setDoXInclude, &TarkelDOMParser::getDoXInclude},
    };
    for (const Flag& f : flags) {
        // Flips the value it finds, so the call changes something whatever the default is. The old
        // value is put back at the end, so each flag is tried with the others at their starting
        // values.
        const bool before = (parser.get()->*f.get)();
        (parser.get()->*f.set)(!before);
        EXPECT_EQ((parser.get()->*f.get)(), !before);
        (parser.get()->*f.set)(before);
        EXPECT_EQ((parser.get()->*f.get)(), before);
    }
    parser->setValidationScheme(AbstractDOMParser::ValAuto);
    EXPECT_EQ(parser->getValidationScheme(), AbstractDOMParser::ValAuto);
    // Read from the scanner directly, to show that the parser passes the scheme on and translates
    // its own constant into the scanner's.
    EXPECT_EQ(parser->getScanner()->getValidationScheme(), XMLScanner::ValAuto);
    parser->setExternalSchemaLocation("urn:x x.xsd");
    EXPECT_EQ(str(parser->getExternalSchemaLocation()), u"urn:x x.xsd");
    parser->setExternalNoNamespaceSchemaLocation(u"n.xsd");
    EXPECT_EQ(str(parser->getScanner()->getExternalNoNamespaceSchemaLocation()), u"n.xsd");
    parser->setLowWaterMark(77);
    EXPECT_EQ(parser->getLowWaterMark(), 77u);

    // Caching grammars from the parse uses cached grammars too; turning the
    // use off is ignored while caching.
    parser->cacheGrammarFromParse(true);
    EXPECT_TRUE(parser->isUsingCachedGrammarInParse());
    parser->useCachedGrammarInParse(false);
    EXPECT_TRUE(parser->isUsingCachedGrammarInParse());
    // The order counts: caching has to go off first, because turning off the use of cached
    // grammars has no effect while caching is on, as the lines above show.
    parser->cacheGrammarFromParse(false);
    parser->useCachedGrammarInParse(false);
    EXPECT_FALSE(parser->isUsingCachedGrammarInParse());

    // A new scanner by name keeps the settings; an unknown name keeps the scanner.
    parser->setDoNamespaces(true);
    XMLScanner* before = parser->getScanner();
    // An unknown name is neither an error nor a change: the parser goes on with the scanner it
    // has.
    parser->useScanner(u"NoSuchScanner");
    EXPECT_EQ(parser->getScanner(), before);
    parser->useScanner(u"WFXMLScanner");
    EXPECT_TRUE(parser->getDoNamespaces());
    EXPECT_EQ(parser->getLowWaterMark(), 77u);
    // Goes beyond asking for the setting: the new scanner has to resolve the prefix in a real
    // parse.
    DOMDocument* doc = parse("<p:r xmlns:p='urn:p'/>");
    EXPECT_EQ(str(doc->getDocumentElement()->getNamespaceURI()), u"urn:p");
}

// The DTD callbacks, driven directly with declarations such as the DTD
// scanner reports them.
class DOMParserDTDTest : public DOMParserTest {
protected:
    void SetUp() override
    {
        DOMParserTest::SetUp();
        // A parse gives the parser a document; its DTD is then built by hand.
        parse("<a/>");
        doc = parser->getDocument();
    }
    DOMDocument* doc = nullptr;
};

TEST_F(DOMParserDTDTest, InternalSubsetIsRebuiltFromTheCallbacks)
{
    // The calls must come in the order of a document: start it, declare the type, open the
    // internal subset, report the declarations, then close the subset and the document. The text
    // of the subset is collected from them as they arrive.
    parser->resetDocument();
    parser->startDocument();
    DTDElementDecl a(u"a", 0, DTDElementDecl::Any);
    // Handed to the element declaration by addAttDef and not deleted here; the test goes on using
    // both definitions while that declaration lives.
    DTDAttDef* b = new DTDAttDef(u"b", u"x", XMLAttDef::CData, XMLAttDef::Default);
    a.addAttDef(b);
    DTDAttDef* e = new DTDAttDef(u"e", nullptr, XMLAttDef::Enumeration, XMLAttDef::Required);
    // The choices are given with a space between them and come out as (one|two) in the rebuilt
    // subset.
    e->setEnumeration(u"one two");
    a.addAttDef(e);
    parser->doctypeDecl(a, nullptr, u"a.dtd", true, true);
    parser->startIntSubset();
    parser->elementDecl(a, false);
    parser->startAttList(a);
    // The DTD scanner reports the white space between definitions itself.
    parser->doctypeWhitespace(u" ", 1);
    parser->attDef(a, *b, false);
    parser->doctypeWhitespace(u" ", 1);
    parser->attDef(a, *e, false);
    parser->endAttList(a);
    parser->doctypeWhitespace(u"\n", 1);
    parser->doctypeComment(u" note ");
    parser->doctypePI(u"t", u"d");
    // The value contains an ampersand, a double quote and a percent sign. In the rebuilt
    // declaration they become character references with the codes 38, 34 and 37, so the quoted
    // text can be parsed again and gives the same value.
    DTDEntityDecl general(u"g", u"v&amp;\"%");
    parser->entityDecl(general, false, false);
    DTDEntityDecl pe(u"pe", false);
    pe.setSystemId(u"pe.ent");
    pe.setPublicId(u"-//P//EN");
    parser->entityDecl(pe, true, false);
    XMLNotationDecl n(u"n", nullptr, u"n.exe");
    parser->notationDecl(n, false);
    parser->endIntSubset();
    parser->endDocument();

    DOMDocument* built = parser->getDocument();
    DOMDocumentType* dt = built->getDoctype();
    ASSERT_NE(dt, nullptr);
    EXPECT_EQ(str(dt->getName()), u"a");
    EXPECT_EQ(str(dt->getSystemId()), u"a.dtd");
    // The single spaces around the attribute definitions come from the whitespace callbacks above,
    // not from the definitions. The element and attribute list declarations stand side by side
    // because no white space was reported between them.
    EXPECT_EQ(str(dt->getInternalSubset()),
              u"<!ELEMENT a ANY><!ATTLIST a b CDATA \"x\" e (one|two) #REQUIRED>\n<!-- note --><?t d?>"
                  u"<!ENTITY g \"v&#38;amp;&#34;&#37;\"><!ENTITY % pe PUBLIC \"-//P//EN\" \"pe.ent\">"
                  u"<!NOTATION n SYSTEM \"n.exe\">");
    ASSERT_NE(dt->getEntities()->getNamedItem(u"g"), nullptr);
    // Parameter entities share the map with general ones and are found by their plain name,
    // without the percent sign.
    const DOMEntity* peNode = static_cast<const DOMEntity*>(dt->getEntities()->getNamedItem(u"pe"));
    ASSERT_NE(peNode, nullptr);
    EXPECT_EQ(str(peNode->getSystemId()), u"pe.ent");
    const DOMNotation* nNode = static_cast<const DOMNotation*>(dt->getNotations()->getNamedItem(u"n"));
    ASSERT_NE(nNode, nullptr);
    EXPECT_EQ(str(nNode->getSystemId()), u"n.exe");

    // Elements the document makes later take b's default; removing it brings it back.
    DOMElement* made = built->createElement(u"a");
    EXPECT_EQ(str(made->getAttribute(u"b")), u"x");
    made->setAttribute(u"b", u"changed");
    made->removeAttribute(u"b");
    const DOMAttr* back = made->getAttributeNode(u"b");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(str(back->getValue()), u"x");
    // An attribute that comes from the default in the DTD is marked as not specified, unlike one
    // set by a call.
    EXPECT_FALSE(back->getSpecified());
    // This element was never put into the tree, so the test gives it back itself.
    made->release();
}

TEST_F(DOMParserDTDTest, EntityReferencesAreReadOnlyAndFeedTheirEntity)
{
    parser->resetDocument();
    parser->startDocument();
    DTDElementDecl root(u"r", 0, DTDElementDecl::Mixed_Simple);
    parser->doctypeDecl(root, nullptr, nullptr, true);
    DTDEntityDecl ent(u"e", u"<i>x</i>");
    parser->entityDecl(ent, false, false);
    // One empty list serves all the startElement calls, which pass an attribute count of 0.
    RefVectorOf<XMLAttr> noAttrs(1);
    // The last argument marks the root element, as does the last one of endElement, so the inner
    // element passes false in both places.
    parser->startElement(root, 0, nullptr, noAttrs, 0, false, true);
    parser->docCharacters(u"a", 1, false);
    // Everything up to endEntityReference is the expansion of the entity and goes below a
    // reference node, between the texts a and b.
    parser->startEntityReference(ent);
    DTDElementDecl inner(u"i", 0, DTDElementDecl::Mixed_Simple);
    parser->startElement(inner, 0, nullptr, noAttrs, 0, false, false);
    parser->docCharacters(u"x", 1, false);
    parser->endElement(inner, 0, false);
    parser->endEntityReference(ent);
    parser->docCharacters(u"b", 1, false);
    parser->endElement(root, 0, true);
    parser->endDocument();

    DOMDocument* built = parser->getDocument();
    DOMNode* r = built->getDocumentElement();
    ASSERT_NE(r, nullptr);
    DOMNode* ref = r->getFirstChild()->getNextSibling();
    ASSERT_EQ(ref->getNodeType(), DOMNode::ENTITY_REFERENCE_NODE);
    EXPECT_EQ(str(ref->getNextSibling()->getNodeValue()), u"b");
    ASSERT_NE(ref->getFirstChild(), nullptr);
    // Written as try and catch because the code has to be checked too: the change must be refused
    // for being in a read-only part, not for another reason.
    try {
        ref->getFirstChild()->appendChild(built->createTextNode(u"no"));
        ADD_FAILURE() << "the expansion is writable";
    } catch (const DOMException& e) {
        EXPECT_EQ(e.code, DOMException::NO_MODIFICATION_ALLOWED_ERR);
    }
    const DOMNode* entity = built->getDoctype()->getEntities()->getNamedItem(u"e");
    ASSERT_NE(entity, nullptr);
    ASSERT_NE(entity->getFirstChild(), nullptr);
    // The entity in the document type starts without children and gets its content from the first
    // reference, so the i element appears there as well as under the reference node.
    EXPECT_EQ(str(entity->getFirstChild()->getNodeName()), u"i");

    // Without entity-reference nodes the expansion lies in the parent.
    parser->setCreateEntityReferenceNodes(false);
    parser->resetDocument();
    parser->startDocument();
    parser->startElement(root, 0, nullptr, noAttrs, 0, false, true);
    parser->docCharacters(u"a", 1, false);
    parser->startEntityReference(ent);
    parser->docCharacters(u"x", 1, false);
    parser->endEntityReference(ent);
    parser->docCharacters(u"b", 1, false);
    parser->endElement(root, 0, true);
    parser->endDocument();
    DOMNode* flat = parser->getDocument()->getDocumentElement()->getFirstChild();
    // With no reference node between them, the three pieces are neighbours and merge into one text
    // node.
    EXPECT_EQ(str(flat->getNodeValue()), u"axb");
    EXPECT_EQ(flat->getNextSibling(), nullptr);
}

TEST_F(DOMParserDTDTest, IgnorableWhitespaceIsKeptOrDropped)
{
    DTDElementDecl root(u"r", 0, DTDElementDecl::Children);
    RefVectorOf<XMLAttr> noAttrs(1);
    for (bool keep : {true, false}) {
        parser->setIncludeIgnorableWhitespace(keep);
        parser->resetDocument();
        parser->startDocument();
        parser->ignorableWhitespace(u"\n", 1, false);  // outside the root: never kept
        parser->startElement(root, 0, nullptr, noAttrs, 0, false, true);
        // Two reports in a row make one node, two spaces and a line feed, and it carries the mark
        // for ignorable white space.
        parser->ignorableWhitespace(u"  ", 2, false);
        parser->ignorableWhitespace(u"\n", 1, false);
        parser->endElement(root, 0, true);
        parser->endDocument();
        DOMDocument* built = parser->getDocument();
        // Holds for both settings: white space before the root leaves no node in the document.
        EXPECT_EQ(built->getFirstChild(), built->getDocumentElement());
        DOMNode* ws = built->getDocumentElement()->getFirstChild();
        if (!keep) {
            EXPECT_EQ(ws, nullptr);
            continue;
        }
        ASSERT_NE(ws, nullptr);
        EXPECT_EQ(str(ws->getNodeValue()), u"  \n");
        EXPECT_TRUE(static_cast<DOMText*>(ws)->isIgnorableWhitespace());
    }
}

} // namespace

TEST_F(DOMParserTest, RepeatedAttributesAfterAnErrorTakeTheFirstPlace)
{
    // A parse going on after errors gets attributes of a repeated name: the
    // later one takes the place of the first (with namespaces, an equal
    // local name and URI is a repeat), and later names sort against it.
    struct Case {
        bool namespaces;
        const char* tag;
        // The expected map in its order, written as name=value with a space after each, the form
        // the loop below builds.
        const char* attrs;
    };
    // In the second row p:x and q:x both mean x in urn:p, so the later one wins and is listed as
    // q:x=3. With namespaces off, as in the fourth row, the two names differ and both stay, while
    // the plain repeat of a still ends as 10.
    const Case cases[] = {
        {true, "<e b='1' a='2' b='3'/>", "a=2 b=3 "},
        {true, "<e p:x='1' b='2' q:x='3' a='4'/>", "a=4 b=2 q:x=3 "},
        {true,
         "<e z='1' a='2' b='3' c='4' d='5' f='6' g='7' h='8' i='9' a='10' p:x='11' q:x='12' "
         "p:y='13'/>",
         "a=10 b=3 c=4 d=5 f=6 g=7 h=8 i=9 p:y=13 q:x=12 z=1 "},
        {false,
         "<e z='1' a='2' b='3' c='4' d='5' f='6' g='7' h='8' i='9' a='10' p:x='11' q:x='12'/>",
         "a=10 b=3 c=4 d=5 f=6 g=7 h=8 i=9 p:x=11 q:x=12 z=1 "},
            // The repeat comes in a later tag of the element, among known names.
        {true,
         "<e a='1' b='2' c='3' d='4' f='5' g='6' h='7' i='8' p:x='9'/>"
         "<e j='1' a='2' b='3' c='4' d='5' f='6' g='7' h='8' i='9' a='10'/>",
         "a=10 b=3 c=4 d=5 f=6 g=7 h=8 i=9 j=1 "},
        {true,
         "<e a='1' b='2' c='3' d='4' f='5' g='6' h='7' i='8' p:x='9'/>"
         "<e q:x='1' a='2' b='3' c='4' d='5' f='6' g='7' h='8' p:x='9'/>",
         "a=2 b=3 c=4 d=5 f=6 g=7 h=8 p:x=9 "},
        // Names of an earlier tag in new namespaces: apart, or one expanded name.
        {true,
         "<e xmlns:a='urn:1' xmlns:b='urn:2' b:y='1' a:x='2'/>"
         "<e xmlns:a='urn:3' xmlns:b='urn:4' b:y='3' a:x='4'/>",
         "a:x=4 b:y=3 xmlns:a=urn:3 xmlns:b=urn:4 "},
        {true,
         "<e xmlns:a='urn:1' xmlns:b='urn:2' b:x='1' a:x='2'/>"
         "<e xmlns:a='urn:3' xmlns:b='urn:3' b:x='3' a:x='4'/>",
         "a:x=4 xmlns:a=urn:3 xmlns:b=urn:3 "},
        {true, "<e xmlns:a='urn:3' xmlns:b='urn:3' b:x='3' a:x='4'/>",
         "a:x=4 xmlns:a=urn:3 xmlns:b=urn:3 "},
    };
    // Needed for every row: a repeated attribute is a fatal error, and by default the parse would
    // stop there before the element is built.
    parser->setExitOnFirstFatalError(false);
    CountingErrors errors;
    parser->setErrorHandler(&errors);
    for (const Case& c : cases) {
        parser->setDoNamespaces(c.namespaces);
        DOMDocument* doc = parse(std::string("<r xmlns:p='urn:p' xmlns:q='urn:p'>") + c.tag + "</r>");
        // Only the last tag of a row is checked. A tag before it is there to make its names known
        // to the parser, so that the last one meets them in another order or under other
        // namespaces.
        DOMNamedNodeMap* attrs = doc->getDocumentElement()->getLastElementChild()->getAttributes();
        std::u16string listed;
        for (XMLSize_t i = 0; i < attrs->getLength(); ++i)
            listed += str(attrs->item(i)->getNodeName()) + u"=" + str(attrs->item(i)->getNodeValue()) + u" ";
        const std::string expected = c.attrs;
        EXPECT_EQ(listed, std::u16string(expected.begin(), expected.end())) << c.tag;
    }
    // Shows that repeats were reported as errors and not just merged in silence.
    EXPECT_GT(errors.fatals, 0);
}
