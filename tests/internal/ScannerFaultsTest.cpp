// Faults met by using the scanner as an application would: where a decoding
// error is reported, what a progressive parse does after an error, and what
// a request for validation says while nothing validates.
#include "internal/ScannerTestSupport.hpp"

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLPScanToken.hpp>

#include <algorithm>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

class ScannerFaultsTest : public ScannerTest {};

TEST_F(ScannerFaultsTest, DecodingErrorIsReportedAtTheBadByteInHex)
{
    // The bad byte far past the first decoded block (and a block boundary),
    // and inside the first one.
    std::string longDoc = "<r>\n";
    for (int i = 0; i < 30000; ++i)
        longDoc += "<e/>\n";
    const std::size_t lines = 30000 + 2;
    longDoc += "ab\xFF</r>";
    struct Case {
        std::string doc;
        XMLFileLoc line;
        XMLFileLoc column;
    };
    const Case cases[] = {
        { longDoc, lines, 3 },
        { "<r>\n<e/>\n  x\xFF</r>", 3, 4 },
        { "<r>\n<e a='\xC3\xA9\xE2\x28\xA1'/></r>", 2, 8 },
        // Just after a declaration, while the scanner looks ahead for a
        // DOCTYPE or a comment: still the bad byte, not the look-ahead.
        { "<?xml version='1.0' encoding='UTF-8'?>\n<r>\xFF</r>", 2, 4 },
        { "<?xml version='1.0' encoding='UTF-8'?><r>ab\xFF</r>", 1, 44 },
        { "<?xml version='1.0'?>\n\xFF<r/>", 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc.substr(c.doc.size() - 12));
        parse(c.doc);
        ASSERT_EQ(1u, rec.errors.size());
        const RecordedError& e = rec.errors[0];
        EXPECT_EQ(c.line, e.line);
        EXPECT_EQ(c.column, e.column);
        // The byte is named in hexadecimal, never as a raw character.
        EXPECT_TRUE(e.text.find("0xFF") != std::string::npos
                    || e.text.find("0x28") != std::string::npos)
            << e.text;
        for (unsigned char ch : e.text)
            EXPECT_LT(ch, 0x80u) << e.text;
    }
}

TEST_F(ScannerFaultsTest, TextAfterADeclarationHoldingAGtIsInTheDeclaredEncoding)
{
    // The first line ends at the first '>', inside the declaration: what
    // comes after the declaration is decoded as it names (ISO-8859-1), not
    // in the encoding the first bytes suggested, however many bytes the
    // source hands over at once.
    // Neither a '?>' inside a quoted value nor one inside a broken name
    // ends the declaration.
    for (const char* doc : {"<?xml version='1.0' x='>' encoding='iso-8859-1'?><r a='\xC3\xA9'/>",
                            "<?xml version='1.0' x='>' y='>>' encoding='iso-8859-1'?><r>\xC3\xA9</r>",
                            "<?xml version='1.0' encoding='x?>' encoding='iso-8859-1'?><r a='\xC3\xA9'/>",
                            "<?xml version='1.0' a?>='>' encoding='iso-8859-1'?><r>\xC3\xA9</r>"}) {
        SCOPED_TRACE(doc);
        scanner->setExitOnFirstFatal(false);
        parse(doc);
        EXPECT_FALSE(rec.errors.empty());
        std::string all;
        for (const std::string& e : rec.events)
            all += e + "\n";
        EXPECT_NE(std::string::npos, all.find("\\u00C3\\u00A9")) << all;
        EXPECT_EQ(std::string::npos, all.find("\\u00E9")) << all;
    }
}

TEST_F(ScannerFaultsTest, ColumnsAfterABrokenDeclarationCountTheDeclaredEncoding)
{
    // The first line ends at a '?>' inside the quoted value; the text after
    // the declaration is ISO-2022-JP, where an escape sequence takes no
    // column: line 2 reads "<r>" U+65E5 U+672C "</s>", and the end tag
    // that does not match is reported at its name, the eighth character.
    scanner->setExitOnFirstFatal(false);
    parse("<?xml version='1.0' encoding='x?>' encoding='iso-2022-jp'?>\n"
          "<r>\x1B$BF|K\\\x1B(B</s>");
    ASSERT_FALSE(rec.errors.empty());
    const RecordedError& last = rec.errors.back();
    EXPECT_EQ(2u, last.line) << last.text;
    EXPECT_EQ(8u, last.column) << last.text;
}

TEST_F(ScannerFaultsTest, ADeclarationAwayFromTheStartNamesNoEncoding)
{
    // Reported, and the text after it stays in the encoding the entity
    // began in, however far the reader had decoded when the declaration
    // was met (the text here is past the first decoded block).
    scanner->setExitOnFirstFatal(false);
    parse("<?xml version='1.0'?><?xml version='1.0' encoding='iso-8859-1'?>" + std::string(20000, ' ')
          + "<r>\xC3\xA9</r>");
    const std::vector<unsigned int> codes = rec.codes();
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(),
                                     unsigned(XMLErrs::XMLOrTEXTDeclarationMustStart_254)));
    std::string all;
    for (const std::string& e : rec.events)
        all += e + "\n";
    EXPECT_NE(std::string::npos, all.find("\\u00E9")) << all.substr(all.size() - 200);
    EXPECT_EQ(std::string::npos, all.find("\\u00C3")) << all.substr(all.size() - 200);
}

TEST_F(ScannerFaultsTest, ProgressiveScanAfterItsEndAddsNothing)
{
    // Ended by an error (with and without exit on the first fatal error),
    // by a decoding error, by the end of input with an element open, and
    // by the end of a whole document. It reports what a full parse reports.
    const struct {
        std::string doc;
        bool exitOnFirstFatal;
    } cases[] = {
        { "<a><b></a>", true },    { "<a><b></a>", false }, { "<a>xxxxxxxxxxxxxxxx\xC3\x28</a>", true },
        { "<a>", true },           { "<a/>", true },
        // Going on after fatal errors to the end of input: the root still
        // open, or none at all.
        { "<a><b>t", false },      { "<!--x-->", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        scanner->setExitOnFirstFatal(c.exitOnFirstFatal);
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(c.doc.data()), c.doc.size(),
                              "p.xml");
        XMLPScanToken token;
        ASSERT_TRUE(scanner->scanFirst(src, token));
        int calls = 0;
        while (scanner->scanNext(token))
            ASSERT_LT(++calls, 20);
        const std::vector<unsigned int> errors = rec.codes();
        const std::vector<std::string> events = rec.events;
        for (int again = 0; again < 3; ++again)
            EXPECT_FALSE(scanner->scanNext(token));
        EXPECT_EQ(errors, rec.codes());
        EXPECT_EQ(events, rec.events);
        // What a full parse of the same document gives, endDocument included.
        parse(c.doc);
        EXPECT_EQ(rec.codes(), errors);
        EXPECT_EQ(rec.events, events);
    }
}

TEST_F(ScannerFaultsTest, ValidationAskedForWarnsOncePerParse)
{
    const std::string withDoctype = "<!DOCTYPE r [<!ELEMENT r ANY>]><r/>";
    const struct {
        XMLScanner::ValSchemes scheme;
        std::string doc;
        std::size_t warnings;
    } cases[] = {
        { XMLScanner::ValAlways, withDoctype, 1 },
        { XMLScanner::ValAuto, withDoctype, 1 },
        { XMLScanner::ValNever, withDoctype, 0 },
        { XMLScanner::ValAlways, "<r/>", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scheme << " " << c.doc);
        scanner->setValidationScheme(c.scheme);
        // Twice: once per parse, not once per scanner.
        for (int parse = 0; parse < 2; ++parse) {
            this->parse(c.doc);
            ASSERT_EQ(c.warnings, rec.errors.size());
            for (const RecordedError& e : rec.errors) {
                EXPECT_EQ(XMLErrorReporter::ErrWarning, e.type);
                EXPECT_NE(std::string::npos, e.text.find("scanner does not validate"));
            }
            EXPECT_EQ("<r/>", rec.events[1]);
        }
    }
}

} // namespace

namespace {

// After the UTF-8 byte order mark a declaration may name UTF-8 only: the
// rest decoded in another encoding would be other text.
TEST_F(ScannerFaultsTest, ByteOrderMarkOfUTF8AndAnotherDeclaredEncodingIsFatal)
{
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::string doc;
        bool fatal;
    } cases[] = {
        { bom + "<?xml version='1.0' encoding='UTF-8'?><r>\xC3\xA9</r>", false },
        { bom + "<?xml version='1.0' encoding='utf8'?><r/>", false },
        { bom + "<?xml version='1.0'?><r/>", false },
        { bom + "<?xml version='1.0' encoding='iso-8859-1'?><r>\xC3\xA9</r>", true },
        { bom + "<?xml version='1.0' encoding='US-ASCII'?><r/>", true },
        { "<?xml version='1.0' encoding='iso-8859-1'?><r>\xE9</r>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        parse(c.doc);
        if (!c.fatal) {
            EXPECT_TRUE(rec.errors.empty());
            continue;
        }
        ASSERT_FALSE(rec.errors.empty());
        EXPECT_NE(rec.errors[0].text.find("invalid XML encoding declaration"), std::string::npos)
            << rec.errors[0].text;
    }
}

} // namespace
