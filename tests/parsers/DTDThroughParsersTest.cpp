// What reading the DTD gives the applications of the two parsers: the SAX 2
// declaration, lexical and DTD handler events, and a DOM with its document
// type, entity reference nodes, defaulted attributes and IDs.
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMDocumentType.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/DOMNode.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/DeclHandler.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

class DTDThroughParsersTest : public PlatformTest {};

// The two p elements complement each other: the first has an ID and leaves kind to its default,
// the second writes kind='b' and has no ID. Of the entities, who is referenced, while ext and pic
// are just declared, so neither ext.xml nor p.gif has to exist.
const char kDoc[] =
    "<!DOCTYPE r [\n"
    "<!ELEMENT r (p*)><!ELEMENT p (#PCDATA)>\n"
    "<!ATTLIST p id ID #IMPLIED kind (a|b) 'a'>\n"
    "<!ENTITY who 'world'>\n"
    "<!ENTITY ext SYSTEM 'ext.xml'>\n"
    "<!NOTATION gif PUBLIC '-//gif'>\n"
    "<!ENTITY pic SYSTEM 'p.gif' NDATA gif>\n"
    "]>\n"
    "<r><p id='x'>hello &who;</p><p kind='b'/></r>";

// One object takes all the handler roles, so a single log keeps the order of events across them.
// Text is gathered apart from the log, because a parser may deliver it in any number of pieces.
class Events : public DefaultHandler {
public:
    void startDTD(const XMLCh* const name, const XMLCh* const, const XMLCh* const) override
    {
        log.push_back("startDTD " + ascii(name));
    }
    void endDTD() override { log.push_back("endDTD"); }
    void startEntity(const XMLCh* const name) override { log.push_back("startEntity " + ascii(name)); }
    void endEntity(const XMLCh* const name) override { log.push_back("endEntity " + ascii(name)); }
    void elementDecl(const XMLCh* const name, const XMLCh* const model) override
    {
        log.push_back("elementDecl " + ascii(name) + " " + ascii(model));
    }
    // A null mode is logged as the word null, while an empty value adds nothing after its space;
    // that is why the expected line for id ends in a blank.
    void attributeDecl(const XMLCh* const e, const XMLCh* const a, const XMLCh* const type,
                       const XMLCh* const mode, const XMLCh* const value) override
    {
        log.push_back("attributeDecl " + ascii(e) + " " + ascii(a) + " " + ascii(type) + " "
                      + ascii(mode) + " " + ascii(value));
    }
    void internalEntityDecl(const XMLCh* const name, const XMLCh* const value) override
    {
        log.push_back("internalEntityDecl " + ascii(name) + " " + ascii(value));
    }
    void externalEntityDecl(const XMLCh* const name, const XMLCh* const, const XMLCh* const sys) override
    {
        log.push_back("externalEntityDecl " + ascii(name) + " " + ascii(sys));
    }
    void notationDecl(const XMLCh* const name, const XMLCh* const pub, const XMLCh* const) override
    {
        log.push_back("notationDecl " + ascii(name) + " " + ascii(pub));
    }
    void unparsedEntityDecl(const XMLCh* const name, const XMLCh* const, const XMLCh* const sys,
                            const XMLCh* const notation) override
    {
        log.push_back("unparsedEntityDecl " + ascii(name) + " " + ascii(sys) + " " + ascii(notation));
    }
    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        // The characters come with a length and need not end in a null, so they are copied into a
        // terminated string before ascii() reads them.
        text += ascii(std::u16string(chars, length).c_str());
    }
    // A fatal error becomes an extra log entry, which makes the comparison with the expected list
    // fail.
    void fatalError(const SAXParseException&) override { log.push_back("fatal"); }
    std::vector<std::string> log;
    std::string text;
};

} // namespace

TEST_F(DTDThroughParsersTest, SAX2HandlersSeeTheDeclarations)
{
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    Events events;
    // The handlers must be in place before parse(), as the events come during that call. The
    // lexical handler brings the DTD and entity boundaries, the declaration handler the elements,
    // attributes and ordinary entities, and the DTD handler the notations and unparsed entities.
    reader->setContentHandler(&events);
    reader->setErrorHandler(&events);
    reader->setLexicalHandler(&events);
    reader->setDeclarationHandler(&events);
    reader->setDTDHandler(&events);
    // The terminating null of the literal is left out; it is not part of the document.
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(kDoc), sizeof(kDoc) - 1, "mem");
    reader->parse(src);
    const std::vector<std::string> expected = {
        "startDTD r",
        "elementDecl r (p)*",
        "elementDecl p (#PCDATA)",
        "attributeDecl p id ID #IMPLIED ",
        "attributeDecl p kind (a|b) null a", // no keyword: a null mode
        "internalEntityDecl who world",
        "externalEntityDecl ext ext.xml",
        "notationDecl gif -//gif",
        "unparsedEntityDecl pic p.gif gif",
        "endDTD",
        "startEntity who",
        "endEntity who",
    };
    // The whole log is compared, so a missing, additional or misplaced event fails, such as a
    // startEntity for the unreferenced ext.
    EXPECT_EQ(events.log, expected);
    EXPECT_EQ(events.text, "hello world");
}

TEST_F(DTDThroughParsersTest, DOMHasTheDocumentTypeEntityReferencesDefaultsAndIDs)
{
    TarkelDOMParser parser;
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(kDoc), sizeof(kDoc) - 1, "mem");
    parser.parse(src);
    // A parse with errors stops the test here, before a partial tree is examined.
    ASSERT_EQ(0u, parser.getErrorCount());
    DOMDocument* doc = parser.getDocument();
    ASSERT_NE(nullptr, doc);

    const DOMDocumentType* type = doc->getDoctype();
    ASSERT_NE(nullptr, type);
    EXPECT_EQ("r", ascii(type->getName()));
    // Parsed and unparsed entities share this map; notations have their own.
    EXPECT_NE(nullptr, type->getEntities()->getNamedItem(u"who"));
    EXPECT_NE(nullptr, type->getEntities()->getNamedItem(u"pic"));
    EXPECT_NE(nullptr, type->getNotations()->getNamedItem(u"gif"));
    EXPECT_NE(std::string::npos, ascii(type->getInternalSubset()).find("<!ENTITY who"));

    // The first p: its text and an entity reference node holding 'world'.
    DOMElement* first = static_cast<DOMElement*>(doc->getDocumentElement()->getFirstChild());
    // The cast relies on kDoc having no white space between <r> and <p>, which could otherwise put
    // a text node first. The same holds for the next sibling below.
    ASSERT_NE(nullptr, first);
    // The first p holds the text "hello " and then the reference, so the last child is the
    // reference node.
    const DOMNode* ref = first->getLastChild();
    ASSERT_NE(nullptr, ref);
    EXPECT_EQ(DOMNode::ENTITY_REFERENCE_NODE, ref->getNodeType());
    EXPECT_EQ("world", ascii(ref->getTextContent()));

    // The defaulted kind, not specified, and the written one.
    const DOMAttr* kind = first->getAttributeNode(u"kind");
    ASSERT_NE(nullptr, kind);
    EXPECT_EQ("a", ascii(kind->getValue()));
    EXPECT_FALSE(kind->getSpecified());
    const DOMElement* second = static_cast<const DOMElement*>(first->getNextSibling());
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(second->getAttributeNode(u"kind")->getSpecified());

    // The ID attribute finds its element.
    EXPECT_EQ(first, doc->getElementById(u"x"));

    // A removed attribute that the DTD defaults comes back as the default,
    // not specified; one it does not default stays removed.
    DOMElement* written = const_cast<DOMElement*>(second);
    // The second p suits this check because its written value differs from the default: going from
    // b to a shows that the attribute was replaced, not kept.
    written->removeAttribute(u"kind");
    const DOMAttr* back = written->getAttributeNode(u"kind");
    ASSERT_NE(nullptr, back);
    EXPECT_EQ("a", ascii(back->getValue()));
    EXPECT_FALSE(back->getSpecified());
    // id is #IMPLIED and has no default to return to. The removal comes after the getElementById
    // check, which needs the attribute in place.
    first->removeAttribute(u"id");
    EXPECT_FALSE(first->hasAttribute(u"id"));
}
