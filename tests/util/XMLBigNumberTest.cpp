/*
 * Checks how XMLBigDecimal and XMLBigInteger turn text into digits, sign and canonical form, and
 * how they order values far beyond the range of built-in integers. The tests walk tables of
 * literal inputs with hand-written results, and a trace naming the input identifies a failing row
 * while the remaining rows still run. Bad text is expected to show in two ways: the decimal
 * constructor throws a coded exception, while the canonical functions return null.
 */
#include "support/DatatypeTestSupport.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/XMLBigDecimal.hpp>
#include <tarkelc/util/XMLBigInteger.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tarkelc;
using tarkelc_tests::codeOf;
using tarkelc_tests::narrow;
using tarkelc_tests::owned;

namespace {

class XMLBigNumberTest : public tarkelc_tests::PlatformTest {};

} // namespace

TEST_F(XMLBigNumberTest, DecimalDigitsScaleAndCanonicalForm)
{
    // totalDigits is the least t with value = i / 10^n, |i| < 10^t, n <= t.
    struct Case {
        const char16_t* text;
        // Digits without sign or point. Leading zeros of the whole part and trailing zeros of the
        // fraction are dropped, but zeros right after the point stay: 0.05 gives 05, while +12.340
        // gives 1234. Zero leaves no digits at all.
        const char16_t* digits;
        // Zero has sign 0 even when written as -0, so a minus in the text does not imply -1 here.
        int sign;
        // For 0.05, i is 5 and n is 2, so the rule n <= t makes this 2 although one digit would
        // hold i. The longest row has 30 whole and 21 fraction digits, hence 51.
        int totalDigits;
        int scale;
        const char16_t* canonical;
    } cases[] = {
        {u"0.50", u"5", 1, 1, 1, u"0.5"},
        {u".5", u"5", 1, 1, 1, u"0.5"},
        {u"100", u"100", 1, 3, 0, u"100.0"},
        {u"001", u"1", 1, 1, 0, u"1.0"},
        {u"-.5", u"5", -1, 1, 1, u"-0.5"},
        {u"7", u"7", 1, 1, 0, u"7.0"},
        {u"+12.340", u"1234", 1, 4, 2, u"12.34"},
        {u"0.05", u"05", 1, 2, 2, u"0.05"},
        {u"-0", u"", 0, 0, 0, u"0.0"},
        {u"0.000", u"", 0, 0, 0, u"0.0"},
        {u"1.", u"1", 1, 1, 0, u"1.0"},
        {u"  42.0  ", u"42", 1, 2, 0, u"42.0"},
        {u"123456789012345678901234567890.000000000000000000001",
         u"123456789012345678901234567890000000000000000000001", 1, 51, 21,
         u"123456789012345678901234567890.000000000000000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        XMLBigDecimal value(c.text);
        // Wrapped in a string so that the characters are compared, not two pointers.
        EXPECT_EQ(std::u16string(value.getValue()), c.digits);
        EXPECT_EQ(value.getSign(), c.sign);
        EXPECT_EQ(value.getTotalDigit(), c.totalDigits);
        EXPECT_EQ(value.getScale(), c.scale);
        EXPECT_EQ(owned(XMLBigDecimal::getCanonicalRepresentation(c.text),
                        XMLPlatformUtils::fgMemoryManager),
                  c.canonical);
    }
}

TEST_F(XMLBigNumberTest, DecimalLexicalErrors)
{
    struct Case {
        const char16_t* text;
        // Empty text, blank text and a second point have codes of their own; a sign or point with
        // no digit counts as an invalid character.
        XMLExcepts::Codes code;
    } cases[] = {
        {u"", XMLExcepts::EmptyStringEncountered},
        {u"   ", XMLExcepts::StringContainsOnlyWhitespaces},
        {u"1.2.3", XMLExcepts::MoreThanOneDecimalPointEncountered},
        {u"12a", XMLExcepts::InvalidCharacterEncountered},
        {u"-", XMLExcepts::InvalidCharacterEncountered},
        {u"+", XMLExcepts::InvalidCharacterEncountered},
        {u".", XMLExcepts::InvalidCharacterEncountered},
        {u"-.", XMLExcepts::InvalidCharacterEncountered},
        {u"1e5", XMLExcepts::InvalidCharacterEncountered},
        {u"--1", XMLExcepts::InvalidCharacterEncountered},
        {u"1 2", XMLExcepts::InvalidCharacterEncountered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        // The value is built inside the lambda because the constructor itself is what throws.
        EXPECT_EQ(codeOf([&] { XMLBigDecimal value(c.text); }), c.code);
        EXPECT_EQ(XMLBigDecimal::getCanonicalRepresentation(c.text), nullptr);
    }
    EXPECT_EQ(codeOf([] { XMLBigDecimal::compareValues(nullptr, nullptr); }),
              XMLExcepts::NULLPointerEncountered);
}

TEST_F(XMLBigNumberTest, DecimalOrder)
{
    struct Case {
        const char16_t* left;
        const char16_t* right;
        int result;
    } cases[] = {
        {u"1.50", u"1.5", 0},
        {u"-0", u"0", 0},
        {u"0.05", u"0.5", -1},
        {u"1.2", u"1.25", -1},
        {u"10", u"9.999", 1},
        {u"-10", u"-9.999", -1},
        {u"-1", u"0", -1},
        {u"0", u"0.0000001", -1},
        {u"99999999999999999999999999999", u"100000000000000000000000000000", -1},
        {u"-99999999999999999999999999999", u"-100000000000000000000000000000", 1},
        {u"18446744073709551616", u"18446744073709551615", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.left) + " vs " + narrow(c.right));
        XMLBigDecimal l(c.left), r(c.right);
        EXPECT_EQ(XMLBigDecimal::compareValues(&l, &r), c.result);
        // Swapping the operands must flip the sign of the result, and 0 stays 0, so each row tests
        // both directions.
        EXPECT_EQ(XMLBigDecimal::compareValues(&r, &l), -c.result);
    }
}

TEST_F(XMLBigNumberTest, TenMegabyteDecimalIsParsedExactly)
{
    // Ten million digits, the last one different: compared without overflow.
    std::u16string big(10 * 1000 * 1000, u'9');
    // One digit longer than big, so the order follows from the length; almost has the same length
    // as big and differs only in its last digit, which forces a comparison of the whole run.
    std::u16string bigger = u"1" + std::u16string(big.size(), u'0');
    std::u16string almost = big;
    almost.back() = u'8';
    XMLBigDecimal a(big.c_str()), b(bigger.c_str()), c(almost.c_str());
    EXPECT_EQ(a.getTotalDigit(), 10 * 1000 * 1000);
    EXPECT_EQ(XMLBigDecimal::compareValues(&a, &b), -1);
    EXPECT_EQ(XMLBigDecimal::compareValues(&c, &a), -1);
    EXPECT_EQ(XMLBigDecimal::compareValues(&a, &a), 0);
}

TEST_F(XMLBigNumberTest, IntegerCanonicalFormAndOrder)
{
    struct Case {
        const char16_t* text;
        const char16_t* canonical; // null when not an integer
    } cases[] = {
        {u"+007", u"7"},   {u"-0", u"0"},      {u"000", u"0"},   {u"-0012", u"-12"},
        {u" 5 ", u"5"},    {u"1.0", nullptr},  {u"+", nullptr},  {u"", nullptr},
        {u"1e3", nullptr}, {u"--1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        XMLCh* canonical = XMLBigInteger::getCanonicalRepresentation(c.text);
        // Null is the expected answer for text such as 1.0, which is no integer in lexical form
        // even though its value is whole. The row ends here so that owned is not handed a null.
        if (!c.canonical) {
            EXPECT_EQ(canonical, nullptr);
            continue;
        }
        EXPECT_EQ(owned(canonical, XMLPlatformUtils::fgMemoryManager), c.canonical);
    }
    XMLBigInteger minusTwelve(u"-12"), three(u"3"), zero(u"-000");
    EXPECT_EQ(XMLBigInteger::compareValues(&minusTwelve, &three), -1);
    EXPECT_EQ(XMLBigInteger::compareValues(&three, &zero), 1);
    EXPECT_EQ(zero.getSign(), 0);
    // This overload takes digits and sign apart. Plain string order would put 123 before 99, so
    // the length has to decide; with both signs negative the result turns round.
    EXPECT_EQ(XMLBigInteger::compareValues(u"123", 1, u"99", 1), 1);
    EXPECT_EQ(XMLBigInteger::compareValues(u"123", -1, u"99", -1), -1);
}
