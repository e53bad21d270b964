// The shortcuts of validate (a lexical check when no facet needs the value,
// the integer pattern standing for the digit scan, four-digit years read in
// place and date texts parsed where they lie, the one-pass white-space
// check, the boolean literals read at once, the skipped walk up a base chain
// without patterns) held against the full computation on random texts: the
// same verdict and the same error code every time.
#include "support/DatatypeTestSupport.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/XMLBigDecimal.hpp>
#include <tarkelc/util/XMLDateTime.hpp>
#include <tarkelc/util/XMLDouble.hpp>
#include <tarkelc/util/XMLFloat.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/datatype/DatatypeValidatorFactory.hpp>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

constexpr int kValid = -1;

class DatatypeFastPathTest : public PlatformTest {
protected:
    // Random texts of up to `longest` units from `alphabet`, the same every
    // run.
    template <class Check>
    void forRandomTexts(const std::u16string& alphabet, Check check, unsigned longest = 12)
    {
        std::mt19937 rng(20);
        for (int n = 0; n < 20000; ++n) {
            std::u16string text;
            for (unsigned i = 0, len = rng() % (longest + 1); i < len; ++i)
                text += alphabet[rng() % alphabet.size()];
            SCOPED_TRACE(narrow(text));
            check(text.c_str());
        }
    }

    int validate(const char16_t* type, const XMLCh* text)
    {
        DatatypeValidator* dv = factory.getDatatypeValidator(type);
        EXPECT_NE(dv, nullptr) << narrow(type);
        return codeOf([&] { dv->validate(text); });
    }

    DatatypeValidatorFactory factory;
};

TEST_F(DatatypeFastPathTest, NumbersWithoutFacetsAgreeWithTheirValues)
{
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    // A restriction whose bound makes validate build the value, and one
    // whose digit count makes it count the digits of an integer.
    ASSERT_EQ(codeOf([&] {
                  factory.createDatatypeValidator(u"urn:t,d", builtIn(u"double"),
                                                  facetTable({{u"maxInclusive", u"INF"}}), nullptr,
                                                  false, 0, true);
                  factory.createDatatypeValidator(u"urn:t,f", builtIn(u"float"),
                                                  facetTable({{u"maxInclusive", u"INF"}}), nullptr,
                                                  false, 0, true);
                  factory.createDatatypeValidator(u"urn:t,i", builtIn(u"integer"),
                                                  facetTable({{u"totalDigits", u"99"}}), nullptr,
                                                  false, 0, true);
              }),
              kValid);
    // Up to 20 units: texts of 8 to 16 are judged in blocks first. The
    // second alphabet makes most texts numbers or nearly.
    int numbers = 0;
    for (const char16_t* alphabet : {u"0123456789.eE+- INFa", u"0123456789012.e-"}) {
        forRandomTexts(
            alphabet,
            [&](const XMLCh* text) {
                const int asDouble = codeOf([&] { XMLDouble value(text, mm); });
                EXPECT_EQ(validate(u"double", text), asDouble);
                EXPECT_EQ(validate(u"urn:t,d", text), asDouble);
                const int asFloat = codeOf([&] { XMLFloat value(text, mm); });
                EXPECT_EQ(validate(u"float", text), asFloat);
                EXPECT_EQ(validate(u"urn:t,f", text), asFloat);
                numbers += asDouble == kValid && XMLString::stringLen(text) >= 8;
            },
            20);
    }
    EXPECT_GT(numbers, 1000) << "the texts hardly reach the block check";
    int accepted = 0;
    forRandomTexts(u"0000123456789..+-  \tx", [&](const XMLCh* text) {
        const int asDecimal = codeOf([&] { XMLBigDecimal value(text, mm); });
        EXPECT_EQ(validate(u"decimal", text), asDecimal);
        EXPECT_EQ(validate(u"integer", text), validate(u"urn:t,i", text));
        accepted += validate(u"integer", text) == kValid;
    });
    EXPECT_GT(accepted, 100) << "the texts hardly reach the integer path";
    // Decimals of 8 to 16 units are judged in blocks first: mostly numbers
    // or nearly, a sign or a second point anywhere.
    int blockDecimals = 0;
    forRandomTexts(
        u"01234567890123456789.+- ",
        [&](const XMLCh* text) {
            const int asDecimal = codeOf([&] { XMLBigDecimal value(text, mm); });
            EXPECT_EQ(validate(u"decimal", text), asDecimal);
            blockDecimals += asDecimal == kValid && XMLString::stringLen(text) >= 8;
        },
        20);
    EXPECT_GT(blockDecimals, 1000) << "the texts hardly reach the block check";
}

TEST_F(DatatypeFastPathTest, WhiteSpaceAndBooleanAgreeWithTheirDefinitions)
{
    // Long enough for texts of one, two and three blocks of eight units;
    // without the control characters, the spaces alone decide.
    int collapsed = 0;
    for (const char16_t* alphabet : {u"abcd    \t\n\r", u"abcde "}) {
        forRandomTexts(
            alphabet,
            [&](const XMLCh* text) {
                EXPECT_EQ(validate(u"normalizedString", text) == kValid,
                          XMLString::isWSReplaced(text));
                EXPECT_EQ(validate(u"token", text) == kValid, XMLString::isWSCollapsed(text));
                collapsed += validate(u"token", text) == kValid;
            },
            24);
    }
    EXPECT_GT(collapsed, 1000) << "the texts hardly reach the accepted side";
    forRandomTexts(u"truefals01 \u0174", [&](const XMLCh* text) {
        const bool literal = XMLString::equals(text, u"true") ||
                             XMLString::equals(text, u"false") || XMLString::equals(text, u"1") ||
                             XMLString::equals(text, u"0");
        EXPECT_EQ(validate(u"boolean", text) == kValid, literal);
    });
    for (const char16_t* longer : {u"truee", u"falsee", u"10", u"00", u"tru", u"fals"})
        EXPECT_EQ(validate(u"boolean", longer), XMLExcepts::ValueIsInvalid) << narrow(longer);
}

// Dates and times with random fields, some characters then replaced.
std::u16string dateLike(std::mt19937& rng)
{
    auto two = [&](unsigned below) {
        const unsigned v = rng() % below;
        return std::u16string(1, char16_t(u'0' + v / 10)) + char16_t(u'0' + v % 10);
    };
    std::u16string text;
    for (int i = 0; i < 4; ++i)
        text += char16_t(u'0' + rng() % 10);
    text += u"-" + two(14) + u"-" + two(33);
    if (rng() % 2) {
        text += u"T" + two(26) + u":" + two(61) + u":" + two(62);
        if (rng() % 2)
            text += u"." + two(100);
    }
    static const char16_t* const zones[] = {u"", u"Z", u"+14:00", u"-05:30", u"+15:00"};
    text += zones[rng() % 5];
    const std::u16string noise = u"0123456789-:TZ.+ ";
    for (unsigned n = rng() % 3; n > 0; --n)
        text[rng() % text.size()] = noise[rng() % noise.size()];
    return text;
}

TEST_F(DatatypeFastPathTest, DatesReadInPlaceAgreeWithTheGeneralScan)
{
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    std::mt19937 rng(22);
    int accepted = 0;
    for (int n = 0; n < 20000; ++n) {
        const std::u16string text = dateLike(rng);
        SCOPED_TRACE(narrow(text));
        for (const char16_t* type : {u"dateTime", u"date"}) {
            const bool isDate = type[4] == 0;
            // A signed year takes the scan, so the two must agree (but where
            // the sign makes a date long enough to be complete).
            const int code = validate(type, text.c_str());
            const std::u16string negative = u"-" + text;
            if (text[0] != u'-' && code != XMLExcepts::IncompleteDateValue) {
                EXPECT_EQ(validate(type, negative.c_str()), code) << narrow(type);
            }
            XMLDateTime positiveYear(text.c_str(), mm);
            XMLDateTime negativeYear(negative.c_str(), mm);
            auto parse = [&](XMLDateTime& value) {
                return codeOf([&] { isDate ? value.parseDate() : value.parseDateTime(); });
            };
            // Without a zone or 24:00 nothing moves across a year.
            if (text[0] != u'-' && parse(positiveYear) == kValid && parse(negativeYear) == kValid &&
                !positiveYear.hasTimeZone() && text.find(u"T24") == std::u16string::npos) {
                EXPECT_EQ(positiveYear.getField(XMLDateTime::CentYear),
                          -negativeYear.getField(XMLDateTime::CentYear));
                EXPECT_EQ(positiveYear.getField(XMLDateTime::Day),
                          negativeYear.getField(XMLDateTime::Day));
            }
            accepted += code == kValid;
            // The text parsed in place and a copy of it give the same value.
            XMLDateTime inPlace(text.c_str(), XMLDateTime::BorrowText, mm);
            XMLDateTime copied(text.c_str(), mm);
            const int codeInPlace =
                codeOf([&] { isDate ? inPlace.parseDate() : inPlace.parseDateTime(); });
            ASSERT_EQ(codeOf([&] { isDate ? copied.parseDate() : copied.parseDateTime(); }),
                      codeInPlace);
            // A value only checked gives the same verdict.
            XMLDateTime checked(text.c_str(), XMLDateTime::CheckText, mm);
            EXPECT_EQ(codeOf([&] { isDate ? checked.parseDate() : checked.parseDateTime(); }),
                      codeInPlace);
            if (codeInPlace != kValid)
                continue;
            EXPECT_EQ(XMLDateTime::compare(&inPlace, &copied), XMLDateTime::EQUAL);
            for (int field = XMLDateTime::CentYear; field < XMLDateTime::TOTAL_SIZE; ++field)
                EXPECT_EQ(inPlace.getField(XMLDateTime::valueIndex(field)),
                          copied.getField(XMLDateTime::valueIndex(field)));
        }
    }
    EXPECT_GT(accepted, 2000) << "the texts hardly reach the accepted side";
}

TEST_F(DatatypeFastPathTest, PatternsUpTheBaseChainStillApply)
{
    // token <- a pattern <- no facet of its own: the middle's pattern holds
    // for the last type, while a chain with no pattern skips the walk.
    ASSERT_EQ(codeOf([&] {
                  DatatypeValidator* middle = factory.createDatatypeValidator(
                      u"urn:t,ab", builtIn(u"token"), facetTable({{u"pattern", u"a+b"}}), nullptr,
                      false, 0, true);
                  factory.createDatatypeValidator(u"urn:t,last", middle,
                                                  facetTable({{u"maxLength", u"3"}}), nullptr,
                                                  false, 0, true);
              }),
              kValid);
    EXPECT_EQ(validate(u"urn:t,last", u"aab"), kValid);
    EXPECT_EQ(validate(u"urn:t,last", u"abb"), XMLExcepts::ValueDoesNotMatchRegularExpression);
    EXPECT_EQ(validate(u"urn:t,last", u"aaab"), XMLExcepts::ValueHasLengthWhichExceedsMaxLength);
    // long and byte reach integer's pattern through their bases.
    EXPECT_EQ(validate(u"long", u"1.0"), XMLExcepts::ValueDoesNotMatchRegularExpression);
    EXPECT_EQ(validate(u"byte", u" 1"), XMLExcepts::ValueDoesNotMatchRegularExpression);
    EXPECT_EQ(validate(u"byte", u"128"), XMLExcepts::ValueMustBeLessThanOr);
}

} // namespace
