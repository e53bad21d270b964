// What applications see where entities end, now that the content loop and
// the DTD subset loops take most ends without an exception: the events
// around each end, the errors of ends inside markup with their positions,
// and the white space of an internal subset around parameter entity ends.
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"

#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMDocumentType.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

class EntityEndEventsTest : public PlatformTest {};

// One line of text per parse: elements, text, entity starts and ends,
// errors with their line and column.
class Log : public DefaultHandler {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                      const Attributes&) override
    {
        out += "<" + ascii(qname) + ">";
    }
    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname) override
    {
        out += "</" + ascii(qname) + ">";
    }
    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        out += "'" + ascii(std::u16string(chars, length).c_str()) + "'";
    }
    void startEntity(const XMLCh* const name) override { out += "[" + ascii(name); }
    void endEntity(const XMLCh* const name) override { out += ascii(name) + "]"; }
    void error(const SAXParseException& e) override { report("error", e); }
    void fatalError(const SAXParseException& e) override { report("fatal", e); }
    std::string out;

private:
    void report(const char* kind, const SAXParseException& e)
    {
        out += " {" + std::string(kind) + " " + std::to_string(e.getLineNumber()) + ":"
               + std::to_string(e.getColumnNumber()) + "} ";
    }
};

std::string saxLog(const std::string& doc)
{
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    Log log;
    reader->setContentHandler(&log);
    reader->setErrorHandler(&log);
    reader->setLexicalHandler(&log);
    reader->setFeature(XMLUni::fgTarkelContinueAfterFatalError, true);
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");
    reader->parse(src);
    return log.out;
}

} // namespace

TEST_F(EntityEndEventsTest, ContentEventsAroundEntityEnds)
{
    const std::string dtd = "<!DOCTYPE d [<!ENTITY a 'x&b;'><!ENTITY b 'y'><!ENTITY e '<i>t</i>'>"
                            "<!ENTITY z ''><!ENTITY open '<i'><!ENTITY close '</i>'>]>\n";
    const struct {
        const char* what;
        const char* body;
        const char* expected;
    } cases[] = {
        { "a reference last in its entity", "<d>&a;z&a;</d>", "<d>[a'x'[b'y'b]a]'z'[a'x'[b'y'b]a]</d>" },
        { "markup inside", "<d>&e;&e;</d>", "<d>[e<i>'t'</i>e][e<i>'t'</i>e]</d>" },
        { "an empty entity between texts", "<d>p&z;q</d>", "<d>'p'[zz]'q'</d>" },
        { "ends at the start of an element's content", "<d><i>&b;</i>&b;</d>",
          "<d><i>[b'y'b]</i>[b'y'b]</d>" },
        // Ends inside markup: the error, and the tag read on in the text
        // that follows.
        { "a start tag ending with its entity", "<d>&open;>t</i></d>", "<d>[open<i> {fatal 2:11} 't'</i></d>" },
        { "an end tag out of an entity", "<d><i>t&close;</d>", "<d><i>'t'[close {fatal 2:15} </i>close]</d>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(saxLog(dtd + c.body), c.expected) << c.what;
}

TEST_F(EntityEndEventsTest, InternalSubsetKeepsItsSpacesAroundParameterEntityEnds)
{
    // The subset as the DOM parser rebuilds it: declarations as they were
    // read (entity values escaped), each entity's text in place of its
    // reference, and every run of spaces, the ones cut by an entity's end
    // included.
    const struct {
        const char* what;
        const char* subset;
        const char* rebuilt;
    } cases[] = {
        { "spaces after each reference", "<!ENTITY % p ' <!ENTITY e \"v\">  '> %p;  %p;\n",
          "<!ENTITY % p \" &#60;!ENTITY e &#34;v&#34;>  \">   <!ENTITY e \"v\">       <!ENTITY e \"v\">   \n" },
        { "a reference right before the end", "<!ENTITY % p '<!ENTITY e \"v\">'>%p;",
          "<!ENTITY % p \"&#60;!ENTITY e &#34;v&#34;>\"> <!ENTITY e \"v\"> " },
        { "nested references", "<!ENTITY % q ' <!ENTITY e \"v\"> '><!ENTITY % p ' &#37;q; &#37;q; '> %p; ",
          "<!ENTITY % q \" &#60;!ENTITY e &#34;v&#34;> \"><!ENTITY % p \" &#37;q; &#37;q; \">     "
          "<!ENTITY e \"v\">     <!ENTITY e \"v\">     " },
    };
    for (const auto& c : cases) {
        const std::string doc = std::string("<!DOCTYPE d [") + c.subset + "]><d>&e;</d>";
        TarkelDOMParser parser;
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");
        parser.parse(src);
        EXPECT_EQ(0u, parser.getErrorCount()) << c.what;
        DOMDocument* parsed = parser.getDocument();
        ASSERT_NE(nullptr, parsed) << c.what;
        ASSERT_NE(nullptr, parsed->getDoctype()) << c.what;
        EXPECT_EQ(c.rebuilt, ascii(parsed->getDoctype()->getInternalSubset())) << c.what;
    }
}
