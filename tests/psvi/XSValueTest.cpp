#include "support/DatatypeTestSupport.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/psvi/XSValue.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace tarkelc;
using tarkelc_tests::narrow;
using tarkelc_tests::owned;

namespace {

class XSValueTest : public tarkelc_tests::PlatformTest {};

struct Deleter {
    void operator()(XSValue* v) const { delete v; }
};
typedef std::unique_ptr<XSValue, Deleter> ValuePtr;

ValuePtr actual(const char16_t* text, XSValue::DataType dt, XSValue::Status& status)
{
    return ValuePtr(XSValue::getActualValue(text, dt, status));
}

} // namespace

TEST_F(XSValueTest, TypeNamesAndGroups)
{
    EXPECT_EQ(XSValue::getDataType(u"gYear"), 10);
    EXPECT_EQ(XSValue::getDataType(u"integer"), 31);
    EXPECT_EQ(XSValue::getDataType(u"positiveInteger"), 43);
    EXPECT_EQ(XSValue::getDataType(u"anyType"), 44);
    EXPECT_EQ(XSValue::getDataType(nullptr), 44);
    EXPECT_EQ(XSValue::inGroup[XSValue::dt_duration], XSValue::dg_datetimes);
    EXPECT_EQ(XSValue::inGroup[XSValue::dt_unsignedByte], XSValue::dg_numerics);
    EXPECT_EQ(XSValue::inGroup[XSValue::dt_ENTITIES], XSValue::dg_strings);
    EXPECT_TRUE(XSValue::numericSign[XSValue::dt_byte]);
    EXPECT_FALSE(XSValue::numericSign[XSValue::dt_nonNegativeInteger]);
}

TEST_F(XSValueTest, Validate)
{
    struct Case {
        const char16_t* text;
        XSValue::DataType dt;
        bool valid;
        XSValue::Status status;
    } cases[] = {
        {u"", XSValue::dt_string, true, XSValue::StatusOk},
        {u"  ", XSValue::dt_token, true, XSValue::StatusOk},
        {u"", XSValue::dt_boolean, false, XSValue::StatusNoContent},
        {u"", XSValue::dt_int, false, XSValue::StatusNoContent},
        {u"a  b", XSValue::dt_token, false, XSValue::StatusInvalidLexical},
        {u" a", XSValue::dt_token, false, XSValue::StatusInvalidLexical},
        {u"en-US", XSValue::dt_language, true, XSValue::StatusOk},
        {u"en_US", XSValue::dt_language, false, XSValue::StatusInvalidLexical},
        {u"a\tb", XSValue::dt_normalizedString, false, XSValue::StatusInvalidLexical},
        {u"a\x01", XSValue::dt_string, false, XSValue::StatusInvalidLexical},
        {u" true ", XSValue::dt_boolean, true, XSValue::StatusOk},
        {u"yes", XSValue::dt_boolean, false, XSValue::StatusInvalidLexical},
        {u"a b  c", XSValue::dt_NMTOKENS, false, XSValue::StatusInvalidLexical},
        {u"a b c", XSValue::dt_NMTOKENS, true, XSValue::StatusOk},
        {u"a\tb\nc", XSValue::dt_IDREFS, true, XSValue::StatusOk},
        {u"a:b", XSValue::dt_NCName, false, XSValue::StatusInvalidLexical},
        {u"p:q", XSValue::dt_QName, true, XSValue::StatusOk},
        {u"0a1", XSValue::dt_hexBinary, false, XSValue::StatusInvalidLexical},
        {u"1.5e3", XSValue::dt_double, true, XSValue::StatusOk},
        {u"1.5.3", XSValue::dt_decimal, false, XSValue::StatusInvalidLexical},
        {u"99999999999999999999", XSValue::dt_integer, true, XSValue::StatusOk},
        {u"9223372036854775808", XSValue::dt_long, false, XSValue::StatusInvalidLexical},
        {u"3000000000", XSValue::dt_long, true, XSValue::StatusOk},
        {u"18446744073709551615", XSValue::dt_unsignedLong, true, XSValue::StatusOk},
        {u"-1", XSValue::dt_nonNegativeInteger, false, XSValue::StatusInvalidLexical},
        {u"0", XSValue::dt_negativeInteger, false, XSValue::StatusInvalidLexical},
        {u"2147483648", XSValue::dt_int, false, XSValue::StatusInvalidLexical},
        {u"40000", XSValue::dt_short, false, XSValue::StatusInvalidLexical},
        {u"-0", XSValue::dt_unsignedInt, true, XSValue::StatusOk},
        {u"-1", XSValue::dt_unsignedInt, false, XSValue::StatusInvalidLexical},
        {u"12x", XSValue::dt_int, false, XSValue::StatusInvalidLexical},
        {u"2002-10-10T12:00:00+25:00", XSValue::dt_dateTime, false,
         XSValue::StatusInvalidTimeZone},
        {u"2002-10-10T12:00:00Zx", XSValue::dt_dateTime, false, XSValue::StatusInvalidTimeZone},
        {u"2002-13-10T12:00:00", XSValue::dt_dateTime, false, XSValue::StatusInvalidLexical},
        {u"--05--", XSValue::dt_gMonth, true, XSValue::StatusOk},
        {u"P1Y2M", XSValue::dt_duration, true, XSValue::StatusOk},
        {u"x", static_cast<XSValue::DataType>(44), false, XSValue::StatusUnknownType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text) + " as " + std::to_string(c.dt));
        XSValue::Status status = XSValue::StatusNoContent;
        EXPECT_EQ(XSValue::validate(c.text, c.dt, status), c.valid);
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(XSValueTest, CanonicalRepresentations)
{
    struct Case {
        const char16_t* text;
        XSValue::DataType dt;
        const char16_t* canonical; // null: none
        XSValue::Status status;
    } cases[] = {
        {u"1", XSValue::dt_boolean, u"true", XSValue::StatusOk},
        {u" 0 ", XSValue::dt_boolean, u"false", XSValue::StatusOk},
        {u"0a1f", XSValue::dt_hexBinary, u"0A1F", XSValue::StatusOk},
        {u"QU JD", XSValue::dt_base64Binary, u"QUJD", XSValue::StatusOk},
        {u"2001", XSValue::dt_gYear, nullptr, XSValue::StatusNoCanonicalRep},
        {u"x", XSValue::dt_gYear, nullptr, XSValue::StatusInvalidLexical},
        {u"-.5", XSValue::dt_decimal, u"-0.5", XSValue::StatusOk},
        {u"+007", XSValue::dt_integer, u"7", XSValue::StatusOk},
        {u"123.45", XSValue::dt_double, u"1.2345E2", XSValue::StatusOk},
        {u"-INF", XSValue::dt_float, u"-INF", XSValue::StatusOk},
        {u"2002-10-10T12:00:00-05:00", XSValue::dt_dateTime, u"2002-10-10T17:00:00Z",
         XSValue::StatusOk},
        {u"24:00:00", XSValue::dt_time, u"00:00:00", XSValue::StatusOk},
        {u"2002-10-10-12:00", XSValue::dt_date, u"2002-10-11+12:00", XSValue::StatusOk},
        {u"abc", XSValue::dt_string, nullptr, XSValue::StatusNoCanonicalRep},
        {u"a:b", XSValue::dt_NCName, nullptr, XSValue::StatusInvalidLexical},
        {u"", XSValue::dt_string, nullptr, XSValue::StatusNoContent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text) + " as " + std::to_string(c.dt));
        XSValue::Status status = XSValue::StatusNoContent;
        XMLCh* canonical = XSValue::getCanonicalRepresentation(c.text, c.dt, status);
        EXPECT_EQ(status, c.status);
        if (c.canonical)
            EXPECT_EQ(owned(canonical, XMLPlatformUtils::fgMemoryManager), c.canonical);
        else
            EXPECT_EQ(canonical, nullptr);
    }
}

TEST_F(XSValueTest, ActualValues)
{
    XSValue::Status status;
    ValuePtr v = actual(u" 42 ", XSValue::dt_int, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fData.f_int, 42);

    EXPECT_FALSE(actual(u"40000", XSValue::dt_short, status));
    EXPECT_EQ(status, XSValue::StatusInvalidLexical);
    EXPECT_FALSE(actual(u"3000000000", XSValue::dt_long, status));
    EXPECT_EQ(status, XSValue::StatusIntegerOutOfRange);
    EXPECT_FALSE(actual(u"-1", XSValue::dt_unsignedInt, status));
    EXPECT_EQ(status, XSValue::StatusInvalidLexical);
    v = actual(u"255", XSValue::dt_unsignedByte, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fData.f_uchar, 255);
    v = actual(u"-128", XSValue::dt_byte, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fData.f_char, -128);

    v = actual(u"13:20:00", XSValue::dt_time, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fData.f_datetime.f_year, 0);
    EXPECT_EQ(v->fData.f_datetime.f_month, 0);
    EXPECT_EQ(v->fData.f_datetime.f_day, 0);
    EXPECT_EQ(v->fData.f_datetime.f_hour, 13);
    EXPECT_EQ(v->fData.f_datetime.f_min, 20);
    v = actual(u"2002-10-10", XSValue::dt_date, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fData.f_datetime.f_year, 2002);
    EXPECT_EQ(v->fData.f_datetime.f_day, 10);
    EXPECT_FALSE(actual(u"2002-10-10T12:00:00+25:00", XSValue::dt_dateTime, status));
    EXPECT_EQ(status, XSValue::StatusInvalidTimeZone);

    v = actual(u"1.5", XSValue::dt_decimal, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fData.f_decimal.f_dvalue, 1.5);
    EXPECT_FALSE(actual(u"1e", XSValue::dt_decimal, status));
    EXPECT_EQ(status, XSValue::StatusInvalidLexical);
    v = actual(u"1e400", XSValue::dt_double, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fData.f_doubleType.f_dblEnum, XSValue::DoubleFloatType_PosINF);
    v = actual(u"1e-60", XSValue::dt_float, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fData.f_floatType.f_fltEnum, XSValue::DoubleFloatType_Zero);
    v = actual(u"0.25", XSValue::dt_float, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fData.f_floatType.f_float, 0.25f);
    EXPECT_EQ(v->fData.f_floatType.f_fltEnum, XSValue::DoubleFloatType_Normal);

    v = actual(u"0a1f", XSValue::dt_hexBinary, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fData.f_byteVal[0], 0x0A);
    EXPECT_EQ(v->fData.f_byteVal[1], 0x1F);
    EXPECT_EQ(v->fData.f_byteVal[2], 0);
    v = actual(u"QUJD", XSValue::dt_base64Binary, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(std::memcmp(v->fData.f_byteVal, "ABC", 4), 0);
    v = actual(u"0", XSValue::dt_boolean, status);
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->fData.f_bool);

    EXPECT_FALSE(actual(u"abc", XSValue::dt_string, status));
    EXPECT_EQ(status, XSValue::StatusNoActualValue);
    EXPECT_FALSE(actual(u"", XSValue::dt_int, status));
    EXPECT_EQ(status, XSValue::StatusNoContent);
}
