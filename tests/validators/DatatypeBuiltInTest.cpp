/*
 * Checks the built-in schema datatypes through tables of cases: how they are registered, which
 * texts they accept, how they write and order values, and which properties they report. Each test
 * fetches validators by name with builtIn and compares them by pointer, which works because a name
 * leads to the same shared object wherever it is looked up. Errors are compared as codes: codeOf
 * runs a call and gives the code of the exception it ended with, or kValid. The tests derive no
 * types of their own and do not depend on each other's order.
 */
#include "support/DatatypeTestSupport.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/validators/datatype/DatatypeValidatorFactory.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tarkelc;
using tarkelc_tests::builtIn;
using tarkelc_tests::codeOf;
using tarkelc_tests::narrow;
using tarkelc_tests::owned;

namespace {

class DatatypeBuiltInTest : public tarkelc_tests::PlatformTest {};

// What codeOf yields when the call throws nothing. It has to stay different from the XMLExcepts
// codes used in the tables, or an error could pass for success.
constexpr int kValid = -1;

} // namespace

// Follows the derivation tree link by link: a row names just the direct base, so a type hung under
// the wrong parent fails even if its values would still be judged correctly. For the list types
// the base is the item type, as with NMTOKENS and NMTOKEN.
TEST_F(DatatypeBuiltInTest, EveryBuiltInTypeIsRegisteredWithItsKind)
{
    struct Case {
        const char16_t* name;
        DatatypeValidator::ValidatorType kind;
        const char16_t* base; // null for the primitives
    } cases[] = {
        {u"string", DatatypeValidator::String, nullptr},
        {u"boolean", DatatypeValidator::Boolean, nullptr},
        {u"decimal", DatatypeValidator::Decimal, nullptr},
        {u"float", DatatypeValidator::Float, nullptr},
        {u"double", DatatypeValidator::Double, nullptr},
        {u"duration", DatatypeValidator::Duration, nullptr},
        {u"dateTime", DatatypeValidator::DateTime, nullptr},
        {u"time", DatatypeValidator::Time, nullptr},
        {u"date", DatatypeValidator::Date, nullptr},
        {u"gYearMonth", DatatypeValidator::YearMonth, nullptr},
        {u"gYear", DatatypeValidator::Year, nullptr},
        {u"gMonthDay", DatatypeValidator::MonthDay, nullptr},
        {u"gDay", DatatypeValidator::Day, nullptr},
        {u"gMonth", DatatypeValidator::Month, nullptr},
        {u"hexBinary", DatatypeValidator::HexBinary, nullptr},
        {u"base64Binary", DatatypeValidator::Base64Binary, nullptr},
        {u"anyURI", DatatypeValidator::AnyURI, nullptr},
        {u"QName", DatatypeValidator::QName, nullptr},
        {u"NOTATION", DatatypeValidator::NOTATION, nullptr},
        {u"anySimpleType", DatatypeValidator::AnySimpleType, nullptr},
        {u"normalizedString", DatatypeValidator::String, u"string"},
        {u"token", DatatypeValidator::String, u"normalizedString"},
        {u"language", DatatypeValidator::String, u"token"},
        {u"NMTOKEN", DatatypeValidator::String, u"token"},
        {u"NMTOKENS", DatatypeValidator::List, u"NMTOKEN"},
        {u"Name", DatatypeValidator::Name, u"token"},
        {u"NCName", DatatypeValidator::NCName, u"Name"},
        {u"ID", DatatypeValidator::ID, u"NCName"},
        {u"IDREF", DatatypeValidator::IDREF, u"NCName"},
        {u"IDREFS", DatatypeValidator::List, u"IDREF"},
        {u"ENTITY", DatatypeValidator::ENTITY, u"NCName"},
        {u"ENTITIES", DatatypeValidator::List, u"ENTITY"},
        {u"integer", DatatypeValidator::Decimal, u"decimal"},
        {u"nonPositiveInteger", DatatypeValidator::Decimal, u"integer"},
        {u"negativeInteger", DatatypeValidator::Decimal, u"nonPositiveInteger"},
        {u"long", DatatypeValidator::Decimal, u"integer"},
        {u"int", DatatypeValidator::Decimal, u"long"},
        {u"short", DatatypeValidator::Decimal, u"int"},
        {u"byte", DatatypeValidator::Decimal, u"short"},
        {u"nonNegativeInteger", DatatypeValidator::Decimal, u"integer"},
        {u"unsignedLong", DatatypeValidator::Decimal, u"nonNegativeInteger"},
        {u"unsignedInt", DatatypeValidator::Decimal, u"unsignedLong"},
        {u"unsignedShort", DatatypeValidator::Decimal, u"unsignedInt"},
        {u"unsignedByte", DatatypeValidator::Decimal, u"unsignedShort"},
        {u"positiveInteger", DatatypeValidator::Decimal, u"nonNegativeInteger"},
    };
    for (const Case& c : cases) {
        // Adds the type name to a failure message, since the assertions below have the same line
        // number for all rows.
        SCOPED_TRACE(narrow(c.name));
        DatatypeValidator* dv = builtIn(c.name);
        // An ASSERT, because the lines below dereference dv; it leaves the whole test, not just
        // this row.
        ASSERT_NE(dv, nullptr);
        EXPECT_EQ(dv->getType(), c.kind);
        EXPECT_EQ(std::u16string(dv->getTypeLocalName()), c.name);
        EXPECT_EQ(std::u16string(dv->getTypeUri()), u"http://www.w3.org/2001/XMLSchema");
        // Compares pointers, not names: the base must be the very object that the registry returns
        // for that name.
        if (c.base)
            EXPECT_EQ(dv->getBaseValidator(), builtIn(c.base));
        else
            EXPECT_EQ(dv->getBaseValidator(), nullptr);
    }
    // A second factory must hand out the same built-in objects instead of making its own. A name
    // that is no simple type, such as anyType, and a null name both give null without an
    // exception.
    DatatypeValidatorFactory factory;
    EXPECT_EQ(factory.getDatatypeValidator(u"int"), builtIn(u"int"));
    EXPECT_EQ(factory.getDatatypeValidator(u"anyType"), nullptr);
    EXPECT_EQ(factory.getDatatypeValidator(nullptr), nullptr);
}

// Judges each value in two ways that must agree: by validate and by asking for the canonical form.
// Many rows sit on a limit: 127 is a byte and 128 is not, and 18446744073709551615 is the last
// unsignedLong. Numbers are compared as digits of any length, so the integer with 30 digits
// passes. The text is not normalized first: token refuses "a  b" with two spaces, while the list
// type NMTOKENS splits it into items and writes single spaces.
TEST_F(DatatypeBuiltInTest, ValuesVerdictsAndCanonicalForms)
{
    struct Case {
        const char16_t* type;
        const char16_t* value;
        // Names the exact error, not just failure, so it also fixes which check speaks first. For
        // example "1.0" as an integer fails the pattern, although its value is whole.
        int code;                   // kValid or the XMLExcepts code
        // Shows what the type regards as the same value: decimal writes 7 as "7.0" but integer
        // writes +007 as "7"; 12:00 at -05:00 becomes 17:00Z; 1e400 is too large for a double and
        // becomes INF. Stays null for invalid values.
        const char16_t* canonical;  // for valid values
    } cases[] = {
        {u"string", u" any\ttext ", kValid, u" any\ttext "},
        {u"normalizedString", u"a b", kValid, u"a b"},
        {u"normalizedString", u"a\tb", XMLExcepts::ValueIsNotWhitespaceReplaced, nullptr},
        {u"token", u"a b", kValid, u"a b"},
        {u"token", u"a  b", XMLExcepts::ValueIsNotWhitespaceCollapsed, nullptr},
        {u"token", u" a", XMLExcepts::ValueIsNotWhitespaceCollapsed, nullptr},
        {u"language", u"en-US", kValid, u"en-US"},
        {u"language", u"abcdefghi", XMLExcepts::ValueDoesNotMatchRegularExpression, nullptr},
        {u"language", u"en-", XMLExcepts::ValueDoesNotMatchRegularExpression, nullptr},
        {u"NMTOKEN", u"-1.a:b", kValid, u"-1.a:b"},
        {u"NMTOKEN", u"a b", XMLExcepts::ValueDoesNotMatchRegularExpression, nullptr},
        {u"NMTOKENS", u"a  b c", kValid, u"a b c"},
        {u"NMTOKENS", u"", XMLExcepts::ValueHasLengthWhichIsLess, nullptr},
        {u"Name", u"a:b", kValid, u"a:b"},
        {u"Name", u"1a", XMLExcepts::ValueIsInvalid, nullptr},
        {u"NCName", u"a:b", XMLExcepts::ValueIsInvalidNCName, nullptr},
        {u"NCName", u"_x.y-z", kValid, u"_x.y-z"},
        {u"ID", u"id1", kValid, u"id1"},
        {u"IDREFS", u"a b", kValid, u"a b"},
        {u"QName", u"p:local", kValid, u"p:local"},
        {u"QName", u"p:", XMLExcepts::ValueIsInvalidQName, nullptr},
        {u"NOTATION", u"a:1b", XMLExcepts::NOTATIONMustBeValidQName, nullptr},
        {u"NOTATION", u"urn:x:gif", kValid, u"urn:x:gif"},
        {u"anyURI", u"", kValid, u""},
        {u"anyURI", u"http://example.com/a b/\u00E9", kValid, u"http://example.com/a b/\u00E9"},
        {u"anyURI", u"http://[bad", XMLExcepts::ValueIsInvalidAnyURI, nullptr},
        {u"hexBinary", u"0a1f", kValid, u"0A1F"},
        {u"hexBinary", u"0a1", XMLExcepts::ValueIsInvalidHexEncodedBinary, nullptr},
        {u"base64Binary", u"QUJD", kValid, u"QUJD"},
        {u"base64Binary", u"QUJ", XMLExcepts::ValueIsInvalidBase64EncodedBinary, nullptr},
        {u"boolean", u"0", kValid, u"false"},
        {u"boolean", u"1", kValid, u"true"},
        {u"boolean", u"TRUE", XMLExcepts::ValueIsInvalid, nullptr},
        {u"anySimpleType", u"whatever \t", kValid, u"whatever \t"},
        {u"decimal", u"-.5", kValid, u"-0.5"},
        {u"decimal", u"7", kValid, u"7.0"},
        {u"decimal", u"1.2.3", XMLExcepts::MoreThanOneDecimalPointEncountered, nullptr},
        {u"integer", u"+007", kValid, u"7"},
        {u"integer", u"1.0", XMLExcepts::ValueDoesNotMatchRegularExpression, nullptr},
        {u"integer", u"123456789012345678901234567890", kValid, u"123456789012345678901234567890"},
        {u"nonPositiveInteger", u"-0", kValid, u"0"},
        {u"nonPositiveInteger", u"1", XMLExcepts::ValueMustBeLessThanOr, nullptr},
        {u"negativeInteger", u"0", XMLExcepts::ValueMustBeLessThanOr, nullptr},
        {u"long", u"9223372036854775807", kValid, u"9223372036854775807"},
        {u"long", u"9223372036854775808", XMLExcepts::ValueMustBeLessThanOr, nullptr},
        {u"long", u"-9223372036854775809", XMLExcepts::ValueMustBeGreaterThanOr, nullptr},
        {u"int", u"-2147483648", kValid, u"-2147483648"},
        {u"int", u"2147483648", XMLExcepts::ValueMustBeLessThanOr, nullptr},
        {u"short", u"-32769", XMLExcepts::ValueMustBeGreaterThanOr, nullptr},
        {u"byte", u"127", kValid, u"127"},
        {u"byte", u"128", XMLExcepts::ValueMustBeLessThanOr, nullptr},
        {u"nonNegativeInteger", u"-1", XMLExcepts::ValueMustBeGreaterThanOr, nullptr},
        {u"unsignedLong", u"18446744073709551615", kValid, u"18446744073709551615"},
        {u"unsignedLong", u"18446744073709551616", XMLExcepts::ValueMustBeLessThanOr, nullptr},
        {u"unsignedInt", u"4294967296", XMLExcepts::ValueMustBeLessThanOr, nullptr},
        {u"unsignedShort", u"65535", kValid, u"65535"},
        {u"unsignedByte", u"256", XMLExcepts::ValueMustBeLessThanOr, nullptr},
        {u"positiveInteger", u"0", XMLExcepts::ValueMustBeGreaterThanOr, nullptr},
        {u"positiveInteger", u"000001", kValid, u"1"},
        {u"double", u"1e400", kValid, u"INF"},
        {u"double", u"100", kValid, u"1.0E2"},
        {u"double", u"1e", XMLExcepts::InvalidCharacterEncountered, nullptr},
        {u"float", u"NaN", kValid, u"NaN"},
        {u"float", u"0.1", kValid, u"1.0E-1"},
        {u"dateTime", u"2002-10-10T12:00:00-05:00", kValid, u"2002-10-10T17:00:00Z"},
        {u"dateTime", u"2002-10-10T12:00:60", XMLExcepts::SecondsValueMustBeBetween0, nullptr},
        {u"time", u"24:00:00", kValid, u"00:00:00"},
        {u"date", u"2001-02-29", XMLExcepts::DayValueMustBeBetween1, nullptr},
        {u"date", u"2000-02-29", kValid, u"2000-02-29"},
        {u"gMonth", u"--05--", kValid, u"--05--"},
        {u"gYear", u"0000", XMLExcepts::IllegalYearValue, nullptr},
        {u"gYear", u"02000", XMLExcepts::InvalidLeadingZeroInGYearValue, nullptr},
        {u"duration", u"P", XMLExcepts::DurationValueMustHaveAtLeast, nullptr},
        {u"duration", u"-P1D", kValid, u"-P1D"},
    };
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.type) + " '" + narrow(c.value) + "'");
        DatatypeValidator* dv = builtIn(c.type);
        ASSERT_NE(dv, nullptr);
        EXPECT_EQ(codeOf([&] { dv->validate(c.value, nullptr, mm); }), c.code);
        // Called outside codeOf on purpose of the check below: with true as the last argument an
        // invalid value must give null, and an exception here would fail the test.
        const XMLCh* canonical = dv->getCanonicalRepresentation(c.value, mm, true);
        if (c.code == kValid) {
            // Turns the returned buffer into a std::u16string and passes the manager it was
            // allocated from, so the text stays usable for the two checks below.
            const std::u16string canon = owned(canonical, mm);
            EXPECT_EQ(canon, c.canonical);
            // The canonical form is valid again and denotes the same value.
            EXPECT_EQ(codeOf([&] { dv->validate(canon.c_str(), nullptr, mm); }), kValid);
            // The value and its canonical form may differ as text but must be equal to the type:
            // "24:00:00" and "00:00:00" are the same time, "0" and "false" the same boolean.
            EXPECT_EQ(dv->compare(c.value, canon.c_str(), mm), 0);
        } else {
            // The null result is the sign of invalid input here, so there is no buffer to free.
            EXPECT_EQ(canonical, nullptr);
        }
    }
}

// Compares by value where the type has one, so 1.50 equals 1.5 and P1Y equals P12M, and by text
// for names and strings. Lists of different length are ordered by their number of items: "a b"
// comes before "a b c".
TEST_F(DatatypeBuiltInTest, Comparisons)
{
    struct Case {
        const char16_t* type;
        const char16_t* left;
        const char16_t* right;
        // The sign is not always an order. Booleans give 1 for merely unequal, and also for
        // "maybe" against itself, as neither text is a boolean. NaN gives 2. A dateTime without a
        // zone against one with a zone, and P1M against P30D, cannot be decided and give -1.
        int result;
    } cases[] = {
        {u"boolean", u"1", u"true", 0},
        {u"boolean", u"0", u"true", 1},
        {u"boolean", u"maybe", u"maybe", 1},
        {u"decimal", u"1.50", u"1.5", 0},
        {u"int", u"-5", u"3", -1},
        {u"double", u"NaN", u"1", 2},
        {u"double", u"INF", u"1e308", 1},
        {u"dateTime", u"2002-10-10T12:00:00-05:00", u"2002-10-10T17:00:00Z", 0},
        {u"dateTime", u"2002-10-10T12:00:00", u"2002-10-10T12:00:00Z", -1},
        {u"duration", u"P1Y", u"P12M", 0},
        {u"duration", u"P1M", u"P30D", -1},
        {u"Name", u"a", u"b", -1},
        {u"Name", u"a", u"a", 0},
        {u"string", u"b", u"a", 1},
        {u"NMTOKENS", u"a b", u"a b c", -1},
        {u"NMTOKENS", u"a  b", u"a b", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.type) + ": " + narrow(c.left) + " vs " + narrow(c.right));
        const int r = builtIn(c.type)->compare(c.left, c.right, XMLPlatformUtils::fgMemoryManager);
        // Reduces the result to its sign, because a text comparison may return any magnitude. A
        // raw 2 is kept, since it marks the undecided NaN case; a row with strings must therefore
        // not produce exactly 2 by chance.
        EXPECT_EQ(r < 0 ? -1 : (r > 0 && r != 2 ? 1 : r), c.result);
    }
}

// Checks what the types say about themselves, as opposed to their values: the group that picks the
// canonical form, and the properties such as order and bounds.
TEST_F(DatatypeBuiltInTest, CanonicalGroupsAndProperties)
{
    EXPECT_EQ(DatatypeValidatorFactory::getCanRepGroup(builtIn(u"decimal")),
              XMLCanRepGroup::Decimal);
    EXPECT_EQ(DatatypeValidatorFactory::getCanRepGroup(builtIn(u"byte")),
              XMLCanRepGroup::Decimal_Derived_signed);
    EXPECT_EQ(DatatypeValidatorFactory::getCanRepGroup(builtIn(u"unsignedByte")),
              XMLCanRepGroup::Decimal_Derived_unsigned);
    // nonPositiveInteger has a group of its own, apart from the signed and unsigned types derived
    // from decimal.
    EXPECT_EQ(DatatypeValidatorFactory::getCanRepGroup(builtIn(u"nonPositiveInteger")),
              XMLCanRepGroup::Decimal_Derived_npi);
    EXPECT_EQ(DatatypeValidatorFactory::getCanRepGroup(builtIn(u"string")), XMLCanRepGroup::String);
    // A null validator falls back to the String group instead of failing.
    EXPECT_EQ(DatatypeValidatorFactory::getCanRepGroup(nullptr), XMLCanRepGroup::String);
    // A built-in type is its own built-in base: the search stops at int and does not climb on to
    // decimal.
    EXPECT_EQ(DatatypeValidatorFactory::getBuiltInBaseValidator(builtIn(u"int")), builtIn(u"int"));

    EXPECT_EQ(builtIn(u"decimal")->getOrdered(), DatatypeValidator::ORDERED_TOTAL);
    EXPECT_EQ(builtIn(u"int")->getOrdered(), DatatypeValidator::ORDERED_TOTAL);
    // int has both a lower and an upper limit, integer has neither, although both are totally
    // ordered.
    EXPECT_TRUE(builtIn(u"int")->getBounded());
    EXPECT_FALSE(builtIn(u"integer")->getBounded());
    EXPECT_TRUE(builtIn(u"int")->getNumeric());
    // Partial, because a value without a time zone cannot always be placed before or after one
    // that has a zone.
    EXPECT_EQ(builtIn(u"dateTime")->getOrdered(), DatatypeValidator::ORDERED_PARTIAL);
    EXPECT_EQ(builtIn(u"NMTOKENS")->getOrdered(), DatatypeValidator::ORDERED_FALSE);
    EXPECT_FALSE(builtIn(u"NMTOKENS")->isAtomic());
    EXPECT_TRUE(builtIn(u"boolean")->getFinite());
    EXPECT_EQ(builtIn(u"string")->getWSFacet(), DatatypeValidator::PRESERVE);
    EXPECT_EQ(builtIn(u"token")->getWSFacet(), DatatypeValidator::COLLAPSE);
    // The question is asked of the expected type about the actual one, so it holds downwards only:
    // ID reaches string through NCName, Name, token and normalizedString, but a string need not be
    // an ID.
    EXPECT_TRUE(builtIn(u"string")->isSubstitutableBy(builtIn(u"ID")));
    EXPECT_FALSE(builtIn(u"ID")->isSubstitutableBy(builtIn(u"string")));
    EXPECT_TRUE(builtIn(u"anySimpleType")->isSubstitutableBy(builtIn(u"int")));
}
