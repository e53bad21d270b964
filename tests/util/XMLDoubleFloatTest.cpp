#include "support/DatatypeTestSupport.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/XMLDouble.hpp>
#include <tarkelc/util/XMLFloat.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace tarkelc;
using tarkelc_tests::codeOf;
using tarkelc_tests::narrow;
using tarkelc_tests::owned;

namespace {

class XMLDoubleFloatTest : public tarkelc_tests::PlatformTest {};

std::u16string canonicalDouble(const char16_t* text)
{
    return owned(XMLAbstractDoubleFloat::getCanonicalRepresentation(text),
                 XMLPlatformUtils::fgMemoryManager);
}

std::u16string canonicalFloat(const char16_t* text)
{
    return owned(XMLFloat::getCanonicalRepresentation(text), XMLPlatformUtils::fgMemoryManager);
}

} // namespace

TEST_F(XMLDoubleFloatTest, ValuesSpecialsAndCanonicalForms)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char16_t* text;
        double value;
        XMLAbstractDoubleFloat::LiteralType type;
        const char16_t* canonical;
    } cases[] = {
        {u"123.45", 123.45, XMLAbstractDoubleFloat::Normal, u"1.2345E2"},
        {u"100", 100, XMLAbstractDoubleFloat::Normal, u"1.0E2"},
        {u"0.001", 0.001, XMLAbstractDoubleFloat::Normal, u"1.0E-3"},
        {u"-1E4", -1e4, XMLAbstractDoubleFloat::Normal, u"-1.0E4"},
        {u"+.5e+1", 5, XMLAbstractDoubleFloat::Normal, u"5.0E0"},
        {u"-0", 0, XMLAbstractDoubleFloat::Normal, u"0.0E0"},
        {u"0.000e7", 0, XMLAbstractDoubleFloat::Normal, u"0.0E0"},
        // Two texts of one value have one canonical form.
        {u"1.00000000000000000001", 1, XMLAbstractDoubleFloat::Normal, u"1.0E0"},
        {u"0.1", 0.1, XMLAbstractDoubleFloat::Normal, u"1.0E-1"},
        {u"INF", inf, XMLAbstractDoubleFloat::PosINF, u"INF"},
        {u"-INF", -inf, XMLAbstractDoubleFloat::NegINF, u"-INF"},
        {u"1e400", inf, XMLAbstractDoubleFloat::PosINF, u"INF"},
        {u"-1e400", -inf, XMLAbstractDoubleFloat::NegINF, u"-INF"},
        {u"1e-400", 0, XMLAbstractDoubleFloat::Normal, u"0.0E0"},
        {u"4.9e-324", 4.9e-324, XMLAbstractDoubleFloat::Normal, u"5.0E-324"},
        {u"1.7976931348623157e308", 1.7976931348623157e308, XMLAbstractDoubleFloat::Normal,
         u"1.7976931348623157E308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        XMLDouble value(c.text);
        EXPECT_EQ(value.getType(), c.type);
        EXPECT_EQ(value.getValue(), c.value);
        EXPECT_EQ(canonicalDouble(c.text), c.canonical);
        // The canonical form reads back as the same value.
        XMLDouble again(c.canonical);
        EXPECT_EQ(XMLAbstractDoubleFloat::compareValues(&value, &again), 0);
    }
    XMLDouble nan(u"NaN");
    EXPECT_TRUE(std::isnan(nan.getValue()));
    EXPECT_EQ(canonicalDouble(u"NaN"), u"NaN");
    XMLDouble overflow(u"1e400");
    EXPECT_TRUE(overflow.isDataConverted());
    EXPECT_TRUE(overflow.isDataOverflowed());
}

TEST_F(XMLDoubleFloatTest, FloatRoundsOnceToTheNearestFloat)
{
    // Halfway between 1 and the next float, plus a little: the nearest float
    // is the next one; going through double first rounds to the midpoint and
    // then to 1 (ties to even).
    XMLFloat up(u"1.0000000596046447753906250000001");
    EXPECT_EQ(static_cast<float>(up.getValue()), std::nextafter(1.0f, 2.0f));
    XMLFloat tenth(u"0.1");
    EXPECT_EQ(tenth.getValue(), static_cast<double>(0.1f));
    EXPECT_EQ(canonicalFloat(u"0.1"), u"1.0E-1");
    EXPECT_EQ(canonicalFloat(u"3.4028235e38"), u"3.4028235E38");
    XMLFloat big(u"3.5e38");
    EXPECT_EQ(big.getType(), XMLAbstractDoubleFloat::PosINF);
    EXPECT_TRUE(big.isDataOverflowed());
    XMLFloat tiny(u"1e-50");
    EXPECT_EQ(tiny.getValue(), 0);
    EXPECT_TRUE(tiny.isDataConverted());
    // A value a double holds but a float does not.
    XMLDouble asDouble(u"1e300");
    EXPECT_EQ(asDouble.getType(), XMLAbstractDoubleFloat::Normal);
}

TEST_F(XMLDoubleFloatTest, LexicalErrors)
{
    const char16_t* invalid[] = {u"1e", u"e5", u"1.2.3", u"+-1", u"--1", u"1e+", u".", u"-",
                                 u"inf", u"+INF", u"nan", u"0x10", u"1,5", u"1 e5", u"1e5.0"};
    for (const char16_t* text : invalid) {
        SCOPED_TRACE(narrow(text));
        EXPECT_EQ(codeOf([&] { XMLDouble value(text); }), XMLExcepts::InvalidCharacterEncountered);
        EXPECT_EQ(XMLAbstractDoubleFloat::getCanonicalRepresentation(text), nullptr);
    }
    EXPECT_EQ(codeOf([] { XMLDouble value(u""); }), XMLExcepts::EmptyStringEncountered);
    EXPECT_EQ(codeOf([] { XMLDouble value(u"  "); }), XMLExcepts::EmptyStringEncountered);
}

TEST_F(XMLDoubleFloatTest, OrderWithSpecialValues)
{
    struct Case {
        const char16_t* left;
        const char16_t* right;
        int result;
    } cases[] = {
        {u"INF", u"1e308", 1},   {u"-INF", u"-1e308", -1}, {u"INF", u"-INF", 1},
        {u"NaN", u"NaN", 0},     {u"NaN", u"1", 2},        {u"1", u"NaN", 2},
        {u"NaN", u"INF", 2},     {u"-0", u"0", 0},         {u"1.0", u"1", 0},
        {u"1e400", u"INF", 0},   {u"0.1", u"0.10000000000000001", 0},
        {u"2", u"10", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.left) + " vs " + narrow(c.right));
        XMLDouble l(c.left), r(c.right);
        EXPECT_EQ(XMLAbstractDoubleFloat::compareValues(&l, &r), c.result);
    }
}
