// The entity amplification bound's factor and allowance are parser settings:
// the SAX 2 properties and the DOM parser's setters reach the scanner, are
// read back, survive a change of scanner, and decide whether a document that
// expands a lot parses.
#include "support/ExpandingDocument.hpp"
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/internal/EntityExpansionGuard.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/HandlerBase.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

// Feeds one document that expands a lot through a SAX 2 reader or a DOM parser and judges the
// outcome by the first fatal error reported. parseSAX and parseDOM build a new parser for each
// call, so no setting carries over between checks, and both return an empty string when nothing
// fatal was reported. The first test follows the values from setter to scanner without parsing;
// the second fixes the values and looks only at the result of a parse.
class AmplificationSettingsTest : public PlatformTest {};

// Later messages are dropped because the string is filled only while empty. The override returns
// normally, so the message is read after parse() comes back, not from an exception.
class FirstFatal : public HandlerBase {
public:
    void fatalError(const SAXParseException& e) override
    {
        if (first.empty())
            first = ascii(e.getMessage());
    }
    std::string first;
};

const char kLimitText[] = "more than the amplification limit allows";

// A null argument leaves that property unset, so parseSAX(nullptr, nullptr) runs with the reader's
// own defaults.
std::string parseSAX(XMLUInt64* factor, XMLUInt64* allowance)
{
    SAX2XMLReaderImpl reader;
    FirstFatal errors;
    reader.setErrorHandler(&errors);
    if (factor)
        reader.setProperty(XMLUni::fgTarkelEntityAmplificationFactor, factor);
    if (allowance)
        reader.setProperty(XMLUni::fgTarkelEntityAmplificationAllowance, allowance);
    const std::string doc = expandingDocument();
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");
    reader.parse(src);
    return errors.first;
}

// Unlike parseSAX, both numbers are always set, so 0 here is a real value and not a request for
// the default.
std::string parseDOM(XMLUInt64 factor, XMLUInt64 allowance, bool limitOn = true,
                     bool untrusted = false)
{
    TarkelDOMParser parser;
    FirstFatal errors;
    parser.setErrorHandler(&errors);
    parser.setEntityAmplificationLimit(limitOn);
    parser.setUntrustedInput(untrusted);
    parser.setEntityAmplificationFactor(factor);
    parser.setEntityAmplificationAllowance(allowance);
    const std::string doc = expandingDocument();
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");
    parser.parse(src);
    return errors.first;
}

} // namespace

TEST_F(AmplificationSettingsTest, PropertiesAndSettersReachTheScanner)
{
    SAX2XMLReaderImpl reader;
    EXPECT_EQ(EntityExpansionGuard::kDefaultFactor,
              *static_cast<XMLUInt64*>(reader.getProperty(XMLUni::fgTarkelEntityAmplificationFactor)));
    EXPECT_EQ(EntityExpansionGuard::kDefaultAllowance,
              *static_cast<XMLUInt64*>(reader.getProperty(XMLUni::fgTarkelEntityAmplificationAllowance)));
    // The two values differ, so a mix-up between factor and allowance on the way to the scanner
    // would show.
    XMLUInt64 factor = 7;
    XMLUInt64 allowance = 12345;
    reader.setProperty(XMLUni::fgTarkelEntityAmplificationFactor, &factor);
    reader.setProperty(XMLUni::fgTarkelEntityAmplificationAllowance, &allowance);
    // A null value changes nothing.
    reader.setProperty(XMLUni::fgTarkelEntityAmplificationFactor, nullptr);
    EXPECT_EQ(7u, reader.getScanner()->getEntityAmplificationFactor());
    EXPECT_EQ(12345u, reader.getScanner()->getEntityAmplificationAllowance());
    EXPECT_EQ(7u, *static_cast<XMLUInt64*>(reader.getProperty(XMLUni::fgTarkelEntityAmplificationFactor)));
    EXPECT_EQ(12345u,
              *static_cast<XMLUInt64*>(reader.getProperty(XMLUni::fgTarkelEntityAmplificationAllowance)));
    // Kept when the scanner is replaced.
    reader.setProperty(XMLUni::fgTarkelScannerName, const_cast<XMLCh*>(XMLUni::fgDGXMLScanner));
    // getScanner() is called again here because the property above replaces the scanner; a pointer
    // kept from before would refer to the old one.
    EXPECT_EQ(7u, reader.getScanner()->getEntityAmplificationFactor());
    EXPECT_EQ(12345u, reader.getScanner()->getEntityAmplificationAllowance());

    TarkelDOMParser parser;
    parser.setEntityAmplificationFactor(3);
    parser.setEntityAmplificationAllowance(99);
    EXPECT_EQ(3u, parser.getScanner()->getEntityAmplificationFactor());
    EXPECT_EQ(99u, parser.getScanner()->getEntityAmplificationAllowance());
    EXPECT_EQ(3u, parser.getEntityAmplificationFactor());
    EXPECT_EQ(99u, parser.getEntityAmplificationAllowance());
    // A string setting follows the same path; u16 wraps both sides so that the text is compared,
    // not the pointers.
    parser.setAllowedRoots(u"/a\n/b");
    EXPECT_EQ(u16(u"/a\n/b"), u16(parser.getScanner()->getAllowedRoots()));
}

TEST_F(AmplificationSettingsTest, TheLimitsDecideWhetherTheDocumentParses)
{
    // The defaults: the 8 MiB allowance covers it.
    EXPECT_EQ("", parseSAX(nullptr, nullptr));
    XMLUInt64 factor = 10;
    XMLUInt64 allowance = 1000;
    // Expansion of 125 times is over the factor of 10, and 1000 is too small to cover it. A
    // document that parsed would return an empty string, where find gives npos, so the check also
    // fails if no error came.
    EXPECT_NE(std::string::npos, parseSAX(&factor, &allowance).find(kLimitText));
    EXPECT_NE(std::string::npos, parseDOM(10, 1000).find(kLimitText));
    // A small allowance with a factor above the document's 125 is enough.
    factor = 200;
    // Only the factor changed, and allowance still holds 1000, so it is the factor that lets the
    // document through: 125 is below 200.
    EXPECT_EQ("", parseSAX(&factor, &allowance));
    EXPECT_EQ("", parseDOM(200, 1000));
    // Without allowance nor factor nothing expands.
    EXPECT_NE(std::string::npos, parseDOM(0, 0).find(kLimitText));
    // The feature turns the bound off, except for untrusted input.
    EXPECT_EQ("", parseDOM(0, 0, false));
    // Same zeros and same disabled feature as the line before; only the untrusted flag differs,
    // and it brings the bound back.
    EXPECT_NE(std::string::npos, parseDOM(0, 0, false, true).find(kLimitText));
}
