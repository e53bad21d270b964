// Progressive parses (parseFirst / parseNext / parseReset) that end at an
// error: the events and errors are those of parse(), the parse ends there
// in good order, and the token stays the caller's to end with parseReset.
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLPScanToken.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include "parsers/SAXRecorder.hpp"
#include "support/PlatformTest.hpp"

using namespace tarkelc;
using tarkelc_tests::SAXRecorder;

namespace {

struct Outcome {
    std::vector<std::string> events;
    std::vector<std::string> errors;
};

class ProgressiveParseTest : public tarkelc_tests::PlatformTest {
protected:
    void configure(const XMLCh* scanner, bool continueAfterFatal, bool validityFatal)
    {
        reader.setProperty(XMLUni::fgTarkelScannerName, const_cast<XMLCh*>(scanner));
        reader.setFeature(XMLUni::fgSAX2CoreValidation, true);
        reader.setFeature(XMLUni::fgTarkelContinueAfterFatalError, continueAfterFatal);
        reader.setFeature(XMLUni::fgTarkelValidationErrorAsFatal, validityFatal);
    }

    Outcome whole(const std::string& doc)
    {
        SAXRecorder rec;
        attach(rec);
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "p.xml");
        reader.parse(src);
        return { rec.events, rec.errors };
    }

    // The document step by step; firstGave is what parseFirst returned.
    Outcome stepwise(const std::string& doc, bool& firstGave)
    {
        SAXRecorder rec;
        attach(rec);
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "p.xml");
        XMLPScanToken token;
        firstGave = reader.parseFirst(src, token);
        std::size_t steps = 0;
        if (firstGave) {
            while (reader.parseNext(token))
                EXPECT_LT(++steps, 1000u) << doc;
        }
        // The ended parse: another step reports nothing more, and the token
        // ends it, after which it is stale.
        const std::size_t errorsAtEnd = rec.errors.size();
        EXPECT_FALSE(reader.parseNext(token)) << doc;
        EXPECT_EQ(errorsAtEnd, rec.errors.size()) << doc;
        EXPECT_NO_THROW(reader.parseReset(token)) << doc;
        EXPECT_THROW(reader.parseNext(token), RuntimeException) << doc;
        return { rec.events, rec.errors };
    }

    void attach(SAXRecorder& rec)
    {
        reader.setContentHandler(&rec);
        reader.setErrorHandler(&rec);
    }

    SAX2XMLReaderImpl reader;
};

const XMLCh* const kScanners[] = { u"WFXMLScanner", u"IGXMLScanner", u"DGXMLScanner" };

// A fatal error in the prolog ends the parse in parseFirst, which says so;
// the token it filled is still the one parseReset takes.
TEST_F(ProgressiveParseTest, AFatalErrorInThePrologEndsTheParseInParseFirst)
{
    struct Case {
        const char* doc;
        bool validityFatal;
        const char* error;
    };
    const Case cases[] = {
        { "<!--a--->\r\n<doc/>", false, "'--' sequence" },
        { "<!--only a comment-->", false, "cannot be empty" },
        { "<?xml version='1.0'?><?xml version='1.0'?><doc/>", false, "line 1, column 1" },
        // A validity error in the DTD, made fatal (not for the
        // well-formedness scanner, which skips the DOCTYPE).
        { "<!DOCTYPE doc [<!ELEMENT doc ANY><!ELEMENT doc ANY>]><doc/>", true,
          "has already been declared" },
    };
    for (const XMLCh* scanner : kScanners) {
        for (const Case& c : cases) {
            const bool skipsTheDTD = c.validityFatal && scanner == kScanners[0];
            configure(scanner, false, c.validityFatal);
            const Outcome all = whole(c.doc);
            bool firstGave = true;
            const Outcome steps = stepwise(c.doc, firstGave);
            SCOPED_TRACE(std::string(c.doc) + " / " + tarkelc_tests::utf8(scanner));
            EXPECT_EQ(all.events, steps.events);
            EXPECT_EQ(all.errors, steps.errors);
            if (skipsTheDTD) {
                EXPECT_TRUE(firstGave);
                continue;
            }
            EXPECT_FALSE(firstGave);
            ASSERT_EQ(1u, steps.errors.size());
            EXPECT_NE(std::string::npos, steps.errors[0].find(c.error)) << steps.errors[0];
            EXPECT_EQ(std::vector<std::string>{ "doc" }, steps.events);
        }
    }
}

// Going on after fatal errors, a progressive parse that reaches the end of
// input ends the document as parse() does: the open elements are
// reported, the ID references checked and endDocument sent.
TEST_F(ProgressiveParseTest, AtTheEndOfInputAfterFatalErrorsTheDocumentEndsAsInAWholeParse)
{
    const std::string dtd =
        "<!DOCTYPE doc [<!ELEMENT doc ANY><!ELEMENT a EMPTY><!ATTLIST doc r IDREF #IMPLIED>]>";
    const std::string cases[] = {
        // An element open at the end, with a reference to no ID.
        dtd + "<doc r='nowhere'><a/>",
        // Text pending at the end, after a fatal error in content.
        dtd + "<doc r='nowhere'><a/><a></doc>text",
        // No root element: the internal subset never closes.
        "<!DOCTYPE doc [\r\n<doc></doc>\r\n",
        // A fatal error in the prolog, then the end of input in the root.
        "<!--a--->\r\n<doc r='x'>",
    };
    for (const XMLCh* scanner : kScanners) {
        for (const std::string& doc : cases) {
            configure(scanner, true, false);
            const Outcome all = whole(doc);
            bool firstGave = false;
            const Outcome steps = stepwise(doc, firstGave);
            SCOPED_TRACE(doc + " / " + tarkelc_tests::utf8(scanner));
            EXPECT_TRUE(firstGave);
            EXPECT_EQ(all.events, steps.events);
            EXPECT_EQ(all.errors, steps.errors);
            ASSERT_FALSE(steps.events.empty());
            EXPECT_EQ("/doc", steps.events.back());
            const bool readsTheDTD = scanner != kScanners[0];
            bool idrefReported = false;
            for (const std::string& error : steps.errors)
                idrefReported |= error.find("'nowhere' is referenced") != std::string::npos;
            EXPECT_EQ(readsTheDTD && doc.find("nowhere") != std::string::npos, idrefReported);
        }
    }
}

} // namespace
