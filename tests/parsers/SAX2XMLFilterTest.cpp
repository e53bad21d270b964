/*
 * Puts a filter between a SAX 2 reader and the handlers and checks what passes each way. Building
 * a filter on a parent installs it as that parent's handlers, so events run from the reader
 * through the filter's own overridable methods to the handlers set on the filter, while feature
 * calls go back to the parent. Results are read from a recorder or from the handler getters. Each
 * reader is declared before the filter that points at it, and so outlives it.
 */
#include <tarkelc/parsers/SAX2XMLFilterImpl.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include "SAXRecorder.hpp"
#include "support/PlatformTest.hpp"

using namespace tarkelc;
using tarkelc_tests::parseText;
using tarkelc_tests::SAXRecorder;
using Events = std::vector<std::string>;

namespace {

class SAX2XMLFilterTest : public tarkelc_tests::PlatformTest {};

// Upper-cases the local names of elements on their way through.
class Shouter : public SAX2XMLFilterImpl {
public:
    using SAX2XMLFilterImpl::SAX2XMLFilterImpl;
    void startElement(const XMLCh* const uri, const XMLCh* const local, const XMLCh* const qname,
                      const Attributes& attrs) override
    {
        // A copy is needed because the incoming name is const. It lives only until this method
        // returns, so a handler that wants the name later must copy it.
        std::u16string loud(local);
        for (char16_t& c : loud)
            c = (c >= u'a' && c <= u'z') ? c - 32 : c;
        // The base call is what hands the event on; without it the element start would be lost.
        // Only the local name changes, and endElement is not overridden, so the test expects
        // {urn:p}B|p:b at the start but {urn:p}b|p:b at the end.
        SAX2XMLFilterImpl::startElement(uri, loud.c_str(), qname, attrs);
    }
};

TEST_F(SAX2XMLFilterTest, EventsPassToTheFilterHandlers)
{
    SAX2XMLReaderImpl reader;
    Shouter filter(&reader);
    SAXRecorder rec;
    filter.setContentHandler(&rec);
    filter.setErrorHandler(&rec);
    EXPECT_EQ(static_cast<ContentHandler*>(&filter), reader.getContentHandler());
    EXPECT_EQ(static_cast<ErrorHandler*>(&filter), reader.getErrorHandler());

    parseText(filter, "<a xmlns:p='urn:p'><p:b>t<?pi d?></p:b></a>");
    EXPECT_EQ(Events({"doc", "map p=urn:p", "<{}A|a>", "<{urn:p}B|p:b>", "chars:t", "pi:pi|d",
                      "</{urn:p}b|p:b>", "</{}a|a>", "unmap p", "/doc"}),
              rec.events);

    parseText(filter, "<a><b></a>");
    ASSERT_EQ(1u, rec.errors.size());
    EXPECT_EQ(0u, rec.errors[0].find("fatal: "));
}

TEST_F(SAX2XMLFilterTest, ReaderOperationsGoToTheParent)
{
    SAX2XMLFilterImpl orphan;
    EXPECT_FALSE(orphan.getFeature(XMLUni::fgSAX2CoreNameSpaces));
    EXPECT_EQ(nullptr, orphan.getProperty(XMLUni::fgTarkelScannerName));
    EXPECT_EQ(0u, orphan.getErrorCount());

    SAX2XMLReaderImpl first, second;
    SAX2XMLFilterImpl filter(&first);
    filter.setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
    EXPECT_FALSE(first.getFeature(XMLUni::fgSAX2CoreNameSpaces));
    EXPECT_FALSE(filter.getFeature(XMLUni::fgSAX2CoreNameSpaces));

    // A new parent takes the filter as its handlers; the old one is let go.
    filter.setParent(&second);
    EXPECT_EQ(nullptr, first.getContentHandler());
    EXPECT_EQ(nullptr, first.getErrorHandler());
    EXPECT_EQ(nullptr, first.getDTDHandler());
    EXPECT_EQ(nullptr, first.getEntityResolver());
    EXPECT_EQ(static_cast<ContentHandler*>(&filter), second.getContentHandler());
    EXPECT_EQ(static_cast<EntityResolver*>(&filter), second.getEntityResolver());
    // The feature was switched off on the first reader only, so true here shows that the filter
    // keeps no copy of it and asks its present parent.
    EXPECT_TRUE(filter.getFeature(XMLUni::fgSAX2CoreNameSpaces));

    // The filter does not take lexical, declaration or advanced handlers.
    SAXRecorder rec;
    filter.setLexicalHandler(&rec);
    EXPECT_EQ(nullptr, filter.getLexicalHandler());
    EXPECT_EQ(nullptr, second.getLexicalHandler());
    EXPECT_FALSE(filter.removeAdvDocHandler(nullptr));
}

} // namespace
