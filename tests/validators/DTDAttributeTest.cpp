// What the DTD does to start tags through the default SAX 2 reader:
// defaulted attributes, values normalised by their declared type, and,
// with validation on, the checks on elements and attributes. Also what
// character references put into values and entity texts: a referenced tab
// or line end is not white space to normalise, XML 1.1's restricted
// characters are allowed where only a reference can have put them, and NEL
// or LSEP are not white space at all.
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/sax/Attributes.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

class DTDAttributeTest : public PlatformTest {};

using Lines = std::vector<std::string>;

// Printable ASCII as it is, every other character as #HEX.
std::string shown(const XMLCh* s, XMLSize_t len)
{
    // Builds the text one 16-bit unit at a time. There is no separator after the hex digits, and a
    // literal '#' is copied as it is, so v, U+0001, U+0085, U+2028 comes out as "v#1#85#2028". The
    // expected strings in the tests below are written in this form.
    std::string out;
    for (XMLSize_t i = 0; i < len; ++i) {
        if (s[i] >= 0x20 && s[i] < 0x7F) {
            out += static_cast<char>(s[i]);
        } else {
            // The longest result is '#', four hex digits and the terminating null, six bytes in
            // all, so the eight bytes leave room to spare.
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%X", static_cast<unsigned>(s[i]));
            out += hex;
        }
    }
    return out;
}

std::string shown(const XMLCh* s)
{
    // A null pointer counts as length 0. The other overload then never enters its loop, so null
    // and an empty string both give "".
    XMLSize_t len = 0;
    while (s && s[len])
        ++len;
    return shown(s, len);
}

// Each element as "name a=v b=v*" ("{uri}name" in a namespace); the
// text of the document; and each error or fatal error as its message.
class Recorder : public DefaultHandler {
public:
    void startElement(const XMLCh* const uri, const XMLCh* const, const XMLCh* const qname,
                      const Attributes& attrs) override
    {
        // A null uri and an empty one are treated alike, as no namespace. The conditional covers
        // the whole right-hand side, so the braces appear only together with a uri: "{urn:u}f"
        // against plain "f".
        std::string line = uri && *uri ? "{" + shown(uri) + "}" + shown(qname) : shown(qname);
        // Attributes keep the order in which the reader lists them, and the tests rely on it:
        // written attributes come first, then the defaulted ones in the order of their
        // declarations, as in "d c=1 a=x b=y g=E!".
        for (XMLSize_t i = 0; i < attrs.getLength(); ++i)
            line += " " + shown(attrs.getQName(i)) + "=" + shown(attrs.getValue(i));
        elements.push_back(line);
    }
    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        // Appending makes the result independent of how many calls the reader splits the text
        // into. Elements and text are stored apart, so their order relative to each other is not
        // recorded.
        text += shown(chars, length);
    }
    // The message goes through shown(), so an unusual character quoted in it appears as #HEX as
    // well. Warnings have no override here and leave no entry in errors.
    void error(const SAXParseException& e) override { errors.push_back(shown(e.getMessage())); }
    void fatalError(const SAXParseException& e) override
    {
        // The prefix is what lets an expected list tell a fatal error from a validity error with
        // the same message.
        errors.push_back("fatal: " + shown(e.getMessage()));
    }
    Lines elements;
    Lines errors;
    std::string text;
};

// Holds copies of what a Recorder collected, because the Recorder is local to parse() and is gone
// when the caller compares the results.
struct Seen {
    Lines elements;
    Lines errors;
    std::string text;
};

// Runs one document through a fresh reader, so no declarations, IDs or features carry over from
// one case to the next. Errors come back as data in the result, in the order they were reported.
Seen parse(const std::string& doc, bool validate)
{
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    // Set before the parse starts. With false the DTD is still read and its defaults are still
    // applied, which the first test depends on.
    reader->setFeature(XMLUni::fgSAX2CoreValidation, validate);
    Recorder rec;
    reader->setContentHandler(&rec);
    reader->setErrorHandler(&rec);
    // The source is given the string's own bytes with their length. The string belongs to the
    // caller and outlives the call, so the bytes stay valid for the whole parse.
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");
    reader->parse(src);
    return { rec.elements, rec.errors, rec.text };
}

} // namespace

TEST_F(DTDAttributeTest, DefaultsAndNormalization)
{
    // Covers the kinds of default side by side: a and g have plain defaults, b is fixed, c and t
    // are implied and appear only when a tag writes them. The reference in g's default is
    // expanded, so the value arrives as "E!".
    const std::string decls =
        "<!DOCTYPE r [<!ENTITY e 'E'><!ATTLIST d a CDATA 'x' b CDATA #FIXED 'y' c CDATA #IMPLIED"
        " t NMTOKENS #IMPLIED g CDATA '&e;!'>]>";
    const struct {
        const char* what;
        const char* body;
        Lines elements;
    } cases[] = {
        { "defaults added after the written ones", "<r><d c='1'/></r>",
          { "r", "d c=1 a=x b=y g=E!" } },
        { "a written value wins", "<r><d a='z'/></r>", { "r", "d a=z b=y g=E!" } },
        // The records of one element's tags are reused: each tag gets its
        // own defaults, whatever the tag before wrote.
        { "tags of one element in turn", "<r><d/><d a='1' b='y' g='2'/><d g='3'/><d/></r>",
          { "r", "d a=x b=y g=E!", "d a=1 b=y g=2", "d g=3 a=x b=y", "d a=x b=y g=E!" } },
        { "tokenised values collapse, CDATA keeps its spaces",
          "<r><d t='  p   q ' c=' p  q '/></r>", { "r", "d t=p q c= p  q  a=x b=y g=E!" } },
        { "undeclared element, no defaults", "<r><u a='1'/></r>", { "r", "u a=1" } },
    };
    for (const auto& c : cases) {
        // The same internal subset goes in front of each body. Validation is off, which shows that
        // defaults and normalisation come from the declarations alone. It also keeps the
        // undeclared elements r and u from being reported.
        const Seen rec = parse(decls + c.body, false);
        EXPECT_EQ(rec.elements, c.elements) << c.what;
        EXPECT_EQ(rec.errors, Lines{}) << c.what;
    }
}

TEST_F(DTDAttributeTest, ValidationOfElementsAndAttributes)
{
    // The whole message is compared, including the names and values put into it. An EMPTY element
    // with a comment and then a reference expects the same message twice, one for each. In the
    // last row 'zz a yy' is read before the ID 'a' exists, so unresolved references can be
    // reported only once the later elements are known; zz comes before yy because that is the
    // order in the document, not the alphabet.
    const struct {
        const char* what;
        const char* doc;
        Lines errors;
    } cases[] = {
        { "valid", "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r a (x|y) 'x'>]><r a='y'/>", {} },
        { "required attribute missing",
          "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r a CDATA #REQUIRED>]><r/>",
          { "missing required attribute 'a'" } },
        { "value outside the enumeration",
          "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r a (x|y) #IMPLIED>]><r a='z'/>",
          { "value 'z' for attribute 'a' does not match its type's defined enumeration or notation list" } },
        { "undeclared attribute and element", "<!DOCTYPE r [<!ELEMENT r ANY>]><r q='1'><u/></r>",
          { "attribute 'q' is not declared for element 'r'", "no declaration found for element 'u'" } },
        { "ID given twice",
          "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT d EMPTY><!ATTLIST d i ID #IMPLIED>]>"
          "<r><d i='a'/><d i='a'/></r>",
          { "ID value 'a' has already been used" } },
        { "fixed value changed",
          "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r a CDATA #FIXED 'x'>]><r a='y'/>",
          { "attribute 'a' has value 'y' that does not match its #FIXED value 'x'" } },
        { "root not the DOCTYPE's", "<!DOCTYPE x [<!ELEMENT r ANY>]><r/>",
          { "root element differs from that declared in DOCTYPE" } },
        { "no DOCTYPE at all", "<r/>", { "no declaration found for element 'r'" } },
        { "content that fits", "<!DOCTYPE r [<!ELEMENT r (a,b?)><!ELEMENT a EMPTY><!ELEMENT b EMPTY>]>"
          "<r>\n <a/> <b></b>\n</r>", {} },
        { "child the model does not allow",
          "<!DOCTYPE r [<!ELEMENT r (a)><!ELEMENT a EMPTY><!ELEMENT b EMPTY>]><r><b/></r>",
          { "element 'b' is not allowed for content model '(a)'" } },
        { "children run out",
          "<!DOCTYPE r [<!ELEMENT r (a,a)><!ELEMENT a EMPTY>]><r><a/></r>",
          { "missing elements in content model '(a,a)'" } },
        { "empty content", "<!DOCTYPE r [<!ELEMENT r (a)><!ELEMENT a EMPTY>]><r/>",
          { "empty content is not valid for content model '(a)'" } },
        { "text in element content", "<!DOCTYPE r [<!ELEMENT r (a*)><!ELEMENT a EMPTY>]><r>x<a/></r>",
          { "no character data is allowed by content model" } },
        { "anything in an EMPTY element",
          "<!DOCTYPE r [<!ELEMENT r EMPTY><!ENTITY e ''>]><r><!--c-->&e;</r>",
          { "element 'r' declared EMPTY and cannot have content, not even entity references, "
            "comments, PIs, or whitespaces",
            "element 'r' declared EMPTY and cannot have content, not even entity references, "
            "comments, PIs, or whitespaces" } },
        { "mixed content names", "<!DOCTYPE r [<!ELEMENT r (#PCDATA|a)*><!ELEMENT a EMPTY><!ELEMENT b EMPTY>]>"
          "<r>t<a/>u<b/></r>", { "element 'b' is not allowed for content model '(#PCDATA|a)*'" } },
        { "references never declared, in document order",
          "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT d EMPTY><!ATTLIST d i ID #IMPLIED"
          " f IDREFS #IMPLIED>]><r><d f='zz a yy'/><d i='a'/></r>",
          { "ID attribute 'zz' is referenced but was never declared",
            "ID attribute 'yy' is referenced but was never declared" } },
    };
    for (const auto& c : cases) {
        const Seen rec = parse(c.doc, true);
        EXPECT_EQ(rec.errors, c.errors) << c.what;
        // Without validation none of these is reported.
        EXPECT_EQ(parse(c.doc, false).errors, Lines{}) << c.what;
    }
}

TEST_F(DTDAttributeTest, CharactersFromReferences)
{
    const std::string v11 = "<?xml version='1.1'?>";
    // A default such as ' p&#32;&#32;q&#9;' shows the rule for tokens: referenced spaces collapse
    // and are trimmed, a referenced tab stays, giving "p q#9". An entity declared as '&#13;'
    // differs, because its reference is resolved at the declaration. Its text then holds a real
    // carriage return, which becomes a space in a value: 'a&cr;b' gives "a b". In '&#38;#32;' the
    // first reference yields '&', so the entity's text is "&#32;" and is still a reference when
    // used in content.
    const std::string docs[] = {
        "<!DOCTYPE d [<!ATTLIST d a NMTOKEN 'x&#10;' b NMTOKENS ' p&#32;&#32;q&#9;' c CDATA"
        " 'x&#9;y z'>]><d/>",
        "<!DOCTYPE d [<!ENTITY cr '&#13;'><!ATTLIST d a CDATA 'a&cr;b' b NMTOKENS 'p&cr;&cr;q'>]><d/>",
        v11 + "<!DOCTYPE d [<!ENTITY c '&#x1;&#x85;&#x2028;'><!ATTLIST d a CDATA 'v&c;' b CDATA"
              " '&#x7F;'>]><d/>",
        v11 + "<!DOCTYPE d [<!ENTITY c '&#x1;&#x85;&#x2028;&#13;'>]><d a='v&c;w'>&c;</d>",
        v11 + "<!DOCTYPE d [<!ELEMENT d ANY><!ATTLIST d a NMTOKENS #IMPLIED>"
              "<!ENTITY n 'x&#x85;y'>]><d a='&n;'/>",
        "<!DOCTYPE r [<!ELEMENT r (r*)><!ENTITY sp '&#38;#32;'>]><r><r/>&#32;<r/></r>",
        "<!DOCTYPE r [<!ELEMENT r (r*)><!ENTITY sp '&#38;#32;'>]><r><r/>&sp;<r/></r>",
        "<!DOCTYPE r [<!ELEMENT r (r*)><!ENTITY sp ' '>]><r>\n<r/>&sp;<r/></r>",
        "<!DOCTYPE f [<!ATTLIST f xmlns:a CDATA #IMPLIED xmlns:b NMTOKEN #IMPLIED>]>"
        "<f xmlns:a='urn:u' xmlns:b=' urn:u '><g a:x='1' b:x='2'/></f>",
        "<!DOCTYPE f [<!ATTLIST f xmlns NMTOKEN #IMPLIED>]><f xmlns='&#32;urn:u &#32;'><g/></f>",
    };
    const struct {
        const char* what;
        // Bound to an element of docs without copying it, so docs has to be declared first and
        // outlive the table. Rows pick their document by index, so inserting one into docs shifts
        // the rows after it.
        const std::string& doc;
        bool validate;
        Lines elements;
        // In the row with the NEL the message quotes '#85y' while the value is "x#85y": the quoted
        // part starts at the character that is not allowed. In the row with two equal namespace
        // names the error is fatal before g is reported, so "f" is the sole element.
        Lines errors;
        // White space between the children of r stays out of this text, although the documents
        // contain some: where the model allows elements alone, the reader does not pass it to
        // characters().
        std::string text;
    } cases[] = {
        { "defaults: a referenced tab or line feed stays, also in tokenised values", docs[0], false,
          { "d a=x#A b=p q#9 c=x#9y z" }, {}, "" },
        { "defaults: a carriage return from an entity's text is white space", docs[1], false,
          { "d a=a b b=p q" }, {}, "" },
        { "defaults, XML 1.1: controls, NEL and LSEP from references in an entity's text", docs[2],
          false, { "d a=v#1#85#2028 b=#7F" }, {}, "" },
        { "XML 1.1: the same in an attribute value and in content; only the CR is white space",
          docs[3], false, { "d a=v#1#85#2028 w" }, {}, "#1#85#2028#D" },
        { "a NEL from an entity's text is not a separator of tokens", docs[4], true, { "d a=x#85y" },
          { "value '#85y' for attribute 'a' is invalid Name or NMTOKEN value" }, "" },
        { "element content: white space from a character reference", docs[5], true,
          { "r", "r", "r" }, { "content model of element 'r' does not allow escaped whitespaces" }, "" },
        { "element content: the same through an entity", docs[6], true, { "r", "r", "r" },
          { "content model of element 'r' does not allow escaped whitespaces" }, "" },
        { "element content: white space as written, also from an entity", docs[7], true,
          { "r", "r", "r" }, {}, "" },
        { "namespace names equal once the declared type normalises them", docs[8], false, { "f" },
          { "fatal: attribute 'x' is already specified for element 'g'" }, "" },
        { "the default namespace names the normalised value", docs[9], false,
          { "{urn:u}f", "{urn:u}g" }, {}, "" },
    };
    for (const auto& c : cases) {
        // Elements, errors and text are compared separately, so one wrong part does not hide the
        // state of the others.
        const Seen seen = parse(c.doc, c.validate);
        EXPECT_EQ(c.elements, seen.elements) << c.what;
        EXPECT_EQ(c.errors, seen.errors) << c.what;
        EXPECT_EQ(c.text, seen.text) << c.what;
    }
}
