// Faults met by using the scanner as an application would: where a decoding
// error is reported, what a progressive parse does after an error, and what
// a request for validation says while nothing validates.
#include "internal/ScannerTestSupport.hpp"

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLPScanToken.hpp>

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

} // namespace
