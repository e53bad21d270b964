/*
 * Derives user types through a DatatypeValidatorFactory and checks both halves of the result:
 * which definitions are refused, and which values the accepted types take. The tests share a
 * fixture whose derive registers a type under a name and whose check looks it up again, so a type
 * must be derived before it can serve as a base or judge a value. Restrictions, lists and unions
 * each have their tests, and the last test follows IDs, entities and QName prefixes into a
 * validation context. Outcomes are compared as error codes, with kValid for no exception.
 */
#include "support/DatatypeTestSupport.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/validators/datatype/DatatypeValidatorFactory.hpp>
#include <tarkelc/validators/datatype/ListDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/UnionDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/ValidationContextImpl.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tarkelc;
using tarkelc_tests::builtIn;
using tarkelc_tests::codeOf;
using tarkelc_tests::enumeration;
using tarkelc_tests::facetTable;
using tarkelc_tests::narrow;
using tarkelc_tests::owned;

namespace {

// Stands for a call that threw nothing, so it must differ from the XMLExcepts codes.
constexpr int kValid = -1;

// GoogleTest builds a new fixture for each test, and with it a new factory, so names such as
// urn:t,bad can be used again in another test.
class DatatypeDerivationTest : public tarkelc_tests::PlatformTest {
protected:
    typedef tarkelc_tests::FacetList Facets;

    // The facet error of deriving from `base`, or kValid (the type is kept).
    int derive(const char16_t* name, const char16_t* base, const Facets& facets,
               RefArrayVectorOf<XMLCh>* enums = nullptr, bool list = false)
    {
        // The returned pointer is dropped because the factory keeps the type under its name. The
        // base must already be registered: for an unknown one the lookup gives null, the factory
        // then returns null without throwing, and that would read as kValid. The facet table and
        // the enumeration are handed over, so a call needs freshly made ones.
        return codeOf([&] {
            factory.createDatatypeValidator(name, factory.getDatatypeValidator(base),
                                            facetTable(facets), enums, list, 0, true);
        });
    }

    // The type is looked up by name, which works for built-in types as well as derived ones.
    // Without a context the value is judged by its text and facets alone.
    int check(const char16_t* type, const char16_t* value, ValidationContext* context = nullptr)
    {
        DatatypeValidator* dv = factory.getDatatypeValidator(type);
        EXPECT_NE(dv, nullptr);
        return codeOf([&] { dv->validate(value, context); });
    }

    // Holds the derived types; pointers obtained from it are used only while it still has them
    // registered.
    DatatypeValidatorFactory factory;
};

} // namespace

// Most rows are wrong in themselves, such as a minLength of 5 with a maxLength of 4; others
// contradict a built-in base, such as a maxInclusive of 128 on byte. Bounds that cannot be ordered
// are refused like reversed ones: NaN against 1, a dateTime without a zone against the same time
// in Z, and P1M against P30D. A minInclusive of 5 with a maxExclusive of 5 fails because no value
// is left between them.
TEST_F(DatatypeDerivationTest, FacetDefinitionErrors)
{
    struct Case {
        const char16_t* base;
        Facets facets;
        int code;
    } cases[] = {
        {u"string", {{u"length", u"3"}, {u"maxLength", u"4"}},
         XMLExcepts::BothLengthAndMaxLengthCannotBe},
        {u"string", {{u"length", u"3"}, {u"minLength", u"1"}},
         XMLExcepts::BothLengthAndMinLengthCannotBe},
        {u"string", {{u"minLength", u"5"}, {u"maxLength", u"4"}},
         XMLExcepts::MaxLengthValueMustBeGreaterThan},
        {u"string", {{u"length", u"x"}}, XMLExcepts::InvalidLengthValue},
        {u"string", {{u"minLength", u"-1"}}, XMLExcepts::MinLengthValueMustBeANon},
        {u"string", {{u"maxLength", u"1.5"}}, XMLExcepts::InvalidMaxLengthValue},
        {u"string", {{u"colour", u"red"}}, XMLExcepts::InvalidFacetTag},
        {u"string", {{u"whiteSpace", u"squash"}}, XMLExcepts::WhiteSpaceValueMustBeOneOf},
        {u"token", {{u"whiteSpace", u"preserve"}}, XMLExcepts::WhiteSpaceValueIsPreserveOrReplace},
        {u"normalizedString", {{u"whiteSpace", u"preserve"}},
         XMLExcepts::WhiteSpaceValueIsPreserveWhileBase},
        {u"NMTOKENS", {{u"minLength", u"0"}}, XMLExcepts::MinLengthValueMustBeGreaterThan},
        {u"string", {{u"fixed", u"x"}}, XMLExcepts::InternalErrorWhileProcessingFixedFacet},
        // The whiteSpace of a type that is not a string is dropped silently.
        {u"integer", {{u"whiteSpace", u"collapse"}}, kValid},
        {u"decimal", {{u"totalDigits", u"0"}}, XMLExcepts::TotalDigitsValueMustBeAPositive},
        {u"decimal", {{u"totalDigits", u"x"}}, XMLExcepts::InvalidTotalDigitsValue},
        {u"decimal", {{u"fractionDigits", u"-1"}}, XMLExcepts::FractionDigitsValueMustBeANon},
        {u"decimal", {{u"totalDigits", u"2"}, {u"fractionDigits", u"3"}},
         XMLExcepts::TotalDigitsValueMustBeGreaterThan},
        {u"integer", {{u"fractionDigits", u"1"}},
         XMLExcepts::FractionDigitsValueMustBeLessThan_195},
        {u"decimal", {{u"length", u"1"}}, XMLExcepts::InvalidFacetTag},
        {u"decimal", {{u"maxInclusive", u"abc"}}, XMLExcepts::InvalidMaxInclusiveValue},
        {u"decimal", {{u"minExclusive", u"1.1.1"}}, XMLExcepts::InvalidMinExclusiveValue},
        {u"decimal", {{u"maxInclusive", u"1"}, {u"maxExclusive", u"2"}},
         XMLExcepts::BothMaxInclusiveAndMaxExclusiveCannotBe},
        {u"decimal", {{u"minInclusive", u"1"}, {u"minExclusive", u"0"}},
         XMLExcepts::BothMinInclusiveAndMinExclusiveCannotBe},
        {u"decimal", {{u"minInclusive", u"5"}, {u"maxInclusive", u"4"}},
         XMLExcepts::MaxInclusiveValueMustBeGreaterThan_171},
        {u"decimal", {{u"minInclusive", u"5"}, {u"maxExclusive", u"5"}},
         XMLExcepts::MaxExclusiveValueMustBeGreaterThan_169},
        {u"byte", {{u"maxInclusive", u"128"}}, XMLExcepts::MaxInclusiveValueMustBeLessThan_174},
        {u"byte", {{u"minInclusive", u"-129"}}, XMLExcepts::MinInclusiveValueMustBeGreaterThan},
        {u"positiveInteger", {{u"maxExclusive", u"1"}},
         XMLExcepts::MaxExclusiveValueMustBeGreaterThan_179},
        {u"int", {{u"maxInclusive", u"1.5"}}, XMLExcepts::MaxInclusiveValueMustBeFromThe},
        {u"double", {{u"minInclusive", u"NaN"}, {u"maxInclusive", u"1"}},
         XMLExcepts::MaxInclusiveValueMustBeGreaterThan_171},
        {u"dateTime", {{u"minInclusive", u"2002-10-10T12:00:00"},
                       {u"maxInclusive", u"2002-10-10T12:00:00Z"}},
         XMLExcepts::MaxInclusiveValueMustBeGreaterThan_171},
        {u"duration", {{u"minExclusive", u"P1M"}, {u"maxExclusive", u"P30D"}},
         XMLExcepts::MaxExclusiveValueMustBeGreaterThan},
        {u"boolean", {{u"length", u"1"}}, XMLExcepts::InvalidFacetTag},
        // A length far beyond any text is a valid facet; nothing has it.
        {u"string", {{u"length", u"9223372036854775808"}}, kValid},
        {u"string", {{u"maxLength", u"99999999999999999999999999"}}, kValid},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Gives each row its own name, so that no row meets a type kept from an earlier one. The
        // last character simply counts up from 'a': the first row is ta, the 26th tz, and the 27th
        // t{, which does no harm to a lookup key.
        const std::u16string name = u"urn:t,t" + std::u16string(1, char16_t(u'a' + n++));
        SCOPED_TRACE(narrow(name) + " from " + narrow(c.base));
        EXPECT_EQ(derive(name.c_str(), c.base, c.facets), c.code);
    }
}

// A derived type may narrow its base but not widen it. The named types made with ASSERT_EQ serve
// as bases for the checks after them, so a failure there ends the test.
TEST_F(DatatypeDerivationTest, FacetsAgainstTheBase)
{
    ASSERT_EQ(derive(u"urn:t,max10", u"decimal", {{u"maxInclusive", u"10"}}), kValid);
    // Excluding 11 would still let in 10.5, which the base with its inclusive maximum of 10
    // refuses.
    EXPECT_EQ(derive(u"urn:t,a", u"urn:t,max10", {{u"maxExclusive", u"11"}}),
              XMLExcepts::MaxExclusiveValueMustBeLessThan_178);
    // Changing from inclusive to exclusive at the same number is allowed, as it merely takes away
    // the 10.
    EXPECT_EQ(derive(u"urn:t,b", u"urn:t,max10", {{u"maxExclusive", u"10"}}), kValid);
    // A minimum of 11 lies above the inherited maximum of 10 and would leave no values.
    EXPECT_EQ(derive(u"urn:t,c", u"urn:t,max10", {{u"minInclusive", u"11"}}),
              XMLExcepts::MinInclusiveValueMustBeLessThan_186);

    // The fixed facet freezes the maximum at 10: even 9, which would narrow the type, is refused
    // as not equal to it.
    ASSERT_EQ(derive(u"urn:t,fixedMax", u"decimal", {{u"maxInclusive", u"10"}, {u"fixed", u"32"}}),
              kValid);
    EXPECT_EQ(derive(u"urn:t,d", u"urn:t,fixedMax", {{u"maxInclusive", u"9"}}),
              XMLExcepts::MaxInclusiveValueMustBeEqualTo);

    // The base allows 2 to 5 characters. A new limit must stay within that range, and so must an
    // exact length, so both 6 and 1 fail.
    ASSERT_EQ(derive(u"urn:t,len", u"string", {{u"minLength", u"2"}, {u"maxLength", u"5"}}),
              kValid);
    EXPECT_EQ(derive(u"urn:t,e", u"urn:t,len", {{u"maxLength", u"6"}}),
              XMLExcepts::MaxLengthValueMustBeLessThan);
    EXPECT_EQ(derive(u"urn:t,f", u"urn:t,len", {{u"minLength", u"1"}}),
              XMLExcepts::MinLengthValueMustBeGreaterThan);
    EXPECT_EQ(derive(u"urn:t,g", u"urn:t,len", {{u"length", u"6"}}),
              XMLExcepts::LengthValueMustBeLessThan);
    EXPECT_EQ(derive(u"urn:t,h", u"urn:t,len", {{u"length", u"1"}}),
              XMLExcepts::LengthValueMustBeGreaterThan);
    // An exact length can be repeated but not changed.
    ASSERT_EQ(derive(u"urn:t,len3", u"string", {{u"length", u"3"}}), kValid);
    EXPECT_EQ(derive(u"urn:t,i", u"urn:t,len3", {{u"length", u"4"}}),
              XMLExcepts::LengthValueMustBeEqualTo);

    // Digit limits may shrink but not grow: 6 digits in total exceed the 5 of the base, and 3
    // fraction digits exceed its 2.
    ASSERT_EQ(derive(u"urn:t,digits", u"decimal", {{u"totalDigits", u"5"}, {u"fractionDigits", u"2"}}),
              kValid);
    EXPECT_EQ(derive(u"urn:t,j", u"urn:t,digits", {{u"totalDigits", u"6"}}),
              XMLExcepts::TotalDigitsValueMustBeLessThan);
    EXPECT_EQ(derive(u"urn:t,k", u"urn:t,digits", {{u"fractionDigits", u"3"}}),
              XMLExcepts::FractionDigitsValueMustBeLessThan_195);

    // Enumeration values must be values of the base.
    EXPECT_EQ(derive(u"urn:t,l", u"int", {}, enumeration({u"1", u"x"})),
              XMLExcepts::EnumerationValueMustBeFromThe);
    // The type's own error comes through here, unlike for int above, where a bad enumeration value
    // is reported as not being from the base.
    EXPECT_EQ(derive(u"urn:t,m", u"NCName", {}, enumeration({u"a", u"b:c"})),
              XMLExcepts::ValueIsInvalidNCName);
    // "true" is a valid boolean, so it is the enumeration facet itself that boolean refuses.
    EXPECT_EQ(derive(u"urn:t,n", u"boolean", {}, enumeration({u"true"})),
              XMLExcepts::InvalidFacetTag);
    // anySimpleType cannot be restricted at all, whichever facet is given.
    EXPECT_EQ(codeOf([&] {
                  factory.createDatatypeValidator(u"urn:t,o", builtIn(u"anySimpleType"),
                                                  facetTable({{u"length", u"1"}}), nullptr, false,
                                                  0, true);
              }),
              XMLExcepts::OperationIsNotAllowed);
    // A missing base is not an error to the factory: it returns null and registers nothing to look
    // up.
    EXPECT_EQ(factory.createDatatypeValidator(u"urn:t,p", nullptr, facetTable({{u"length", u"1"}}),
                                              enumeration({u"a"}), false, 0, true),
              nullptr);
}

TEST_F(DatatypeDerivationTest, ValuesAgainstDerivedFacets)
{
    // With 4 digits in total and 2 after the point, 123.4 passes and 123.45 fails with its five
    // digits. Trailing zeros do not count, so 12.3400000 passes. 12.345 breaks both limits and is
    // reported for its fraction, so the row also fixes the order of the checks.
    ASSERT_EQ(derive(u"urn:t,price", u"decimal",
                     {{u"totalDigits", u"4"}, {u"fractionDigits", u"2"}, {u"minExclusive", u"0"}}),
              kValid);
    // "ab" fails both facets, and the expected error shows that length is checked before the
    // enumeration.
    ASSERT_EQ(derive(u"urn:t,code", u"string", {{u"length", u"3"}}, enumeration({u"abc", u"xyz"})),
              kValid);
    // Enumeration values are compared as numbers: "+2" lets in "2", and "003" lets in "03".
    ASSERT_EQ(derive(u"urn:t,few", u"int", {}, enumeration({u"1", u"+2", u"003"})), kValid);
    ASSERT_EQ(derive(u"urn:t,short3", u"token", {{u"maxLength", u"3"}}), kValid);
    // The range is half open: 2001-01-01Z is already outside, while the other end would belong to
    // it.
    ASSERT_EQ(derive(u"urn:t,day", u"date",
                     {{u"minInclusive", u"2000-01-01Z"}, {u"maxExclusive", u"2001-01-01Z"}}),
              kValid);
    // NaN has no order against either bound, and is refused with the error of the maximum.
    ASSERT_EQ(derive(u"urn:t,unit", u"double", {{u"minInclusive", u"0"}, {u"maxInclusive", u"1"}}),
              kValid);
    // Length counts bytes, not hex digits: "0a1f" is 2 bytes and fits, "0a" is 1 byte and does
    // not.
    ASSERT_EQ(derive(u"urn:t,bin", u"hexBinary", {{u"length", u"2"}}), kValid);
    // The space inside the enumeration value does not matter when values are compared, so "QUJD"
    // matches it.
    ASSERT_EQ(derive(u"urn:t,b64", u"base64Binary", {}, enumeration({u"QU JD"})), kValid);
    struct Case {
        const char16_t* type;
        const char16_t* value;
        int code;
    } cases[] = {
        {u"urn:t,price", u"12.34", kValid},
        {u"urn:t,price", u"12.345", XMLExcepts::ValueHasFractionDigitsWhichExceeds},
        {u"urn:t,price", u"123.45", XMLExcepts::ValueHasTotalDigitsWhichExceeds},
        {u"urn:t,price", u"123.4", kValid},
        {u"urn:t,price", u"12.3400000", kValid},
        {u"urn:t,price", u"0", XMLExcepts::ValueMustBeGreaterThanOr_222},
        {u"urn:t,code", u"xyz", kValid},
        {u"urn:t,code", u"abd", XMLExcepts::ValueNotInEnumeration},
        {u"urn:t,code", u"ab", XMLExcepts::ValueHasLengthWhichIsNot},
        {u"urn:t,few", u"2", kValid},
        {u"urn:t,few", u"03", kValid},
        {u"urn:t,few", u"4", XMLExcepts::ValueNotInEnumeration},
        {u"urn:t,short3", u"abcd", XMLExcepts::ValueHasLengthWhichExceedsMaxLength},
        {u"urn:t,day", u"2000-06-15Z", kValid},
        {u"urn:t,day", u"2001-01-01Z", XMLExcepts::ValueMustBeLessThanMaxExclusive},
        // Without a time zone the value may lie on either side of the bound.
        {u"urn:t,day", u"2000-01-01", XMLExcepts::ValueMustBeGreaterThanOr},
        {u"urn:t,unit", u"0.5", kValid},
        {u"urn:t,unit", u"NaN", XMLExcepts::ValueMustBeLessThanOr},
        {u"urn:t,unit", u"INF", XMLExcepts::ValueMustBeLessThanOr},
        {u"urn:t,bin", u"0a1f", kValid},
        {u"urn:t,bin", u"0a", XMLExcepts::ValueHasLengthWhichIsNot},
        {u"urn:t,b64", u"QUJD", kValid},
        {u"urn:t,b64", u"QUJE", XMLExcepts::ValueNotInEnumeration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.type) + " '" + narrow(c.value) + "'");
        EXPECT_EQ(check(c.type, c.value), c.code);
    }
    DatatypeValidator* price = factory.getDatatypeValidator(u"urn:t,price");
    // The factory name is split at the comma: the part before it is the URI, the part after it the
    // local name.
    EXPECT_EQ(std::u16string(price->getTypeUri()), u"urn:t");
    EXPECT_EQ(std::u16string(price->getTypeLocalName()), u"price");
    // At most four digits leave a finite number of values, even though the type sets no upper
    // bound.
    EXPECT_TRUE(price->getFinite());
    EXPECT_EQ(owned(price->getCanonicalRepresentation(u"012.50"), XMLPlatformUtils::fgMemoryManager),
              u"12.5");
    // few descends from int, so its canonical form has no decimal point, whereas price writes a
    // fraction.
    EXPECT_EQ(owned(factory.getDatatypeValidator(u"urn:t,few")
                        ->getCanonicalRepresentation(u"+02", nullptr, true),
                    XMLPlatformUtils::fgMemoryManager),
              u"2");
    // Comes last because it empties the registry: the names derived above are unknown afterwards,
    // and the price pointer must not be used any more.
    factory.resetRegistry();
    EXPECT_EQ(factory.getDatatypeValidator(u"urn:t,price"), nullptr);
}

// The last argument of derive decides what is made: true gives a list whose items are of the base
// type, false restricts the base itself.
TEST_F(DatatypeDerivationTest, ListsOfItems)
{
    // The enumeration holds whole lists, compared item by item as decimals: "1.0  2" matches "1 2"
    // and "3.00" matches "3", but "1 2 3" matches neither.
    ASSERT_EQ(derive(u"urn:t,decs", u"decimal", {}, enumeration({u"1 2", u"3"}), true), kValid);
    // On a list, length counts items, so " 5 6 " has length 2 despite its outer spaces. A bad item
    // such as 6.5 fails with the error of the item type.
    ASSERT_EQ(derive(u"urn:t,two", u"integer", {{u"length", u"2"}}, nullptr, true), kValid);
    // The base is already a list, so this restricts it instead of making a list of lists. The
    // inherited length still holds: "3" is refused for its length before the enumeration is
    // consulted.
    ASSERT_EQ(derive(u"urn:t,twoShort", u"urn:t,two", {}, enumeration({u"1 2", u"3 4"})), kValid);
    EXPECT_EQ(derive(u"urn:t,bad", u"int", {}, enumeration({u"1 x"}), true),
              XMLExcepts::EnumerationValueMustBeFromThe);
    struct Case {
        const char16_t* type;
        const char16_t* value;
        int code;
    } cases[] = {
        {u"urn:t,decs", u"1.0  2", kValid},
        {u"urn:t,decs", u"3.00", kValid},
        {u"urn:t,decs", u"1 2 3", XMLExcepts::ValueNotInEnumeration},
        {u"urn:t,decs", u"1 x", XMLExcepts::InvalidCharacterEncountered},
        {u"urn:t,two", u" 5 6 ", kValid},
        {u"urn:t,two", u"5", XMLExcepts::ValueHasLengthWhichIsNot},
        {u"urn:t,two", u"5 6.5", XMLExcepts::ValueDoesNotMatchRegularExpression},
        {u"urn:t,twoShort", u"3 4", kValid},
        {u"urn:t,twoShort", u"5 6", XMLExcepts::ValueNotInEnumeration},
        {u"urn:t,twoShort", u"3", XMLExcepts::ValueHasLengthWhichIsNot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.type) + " '" + narrow(c.value) + "'");
        EXPECT_EQ(check(c.type, c.value), c.code);
    }
    DatatypeValidator* decs = factory.getDatatypeValidator(u"urn:t,decs");
    EXPECT_EQ(decs->compare(u"1.0 2", u"1 2.00"), 0);
    // More items make the greater list, whatever the items are; with equal counts, as in the next
    // check, the first item that differs decides.
    EXPECT_EQ(decs->compare(u"1 2 3", u"1 2"), 1);
    EXPECT_EQ(decs->compare(u"1 2", u"1 3"), -1);
    // Items are put into canonical form one by one and joined by single spaces. -0 loses its sign
    // and becomes 0.0.
    EXPECT_EQ(owned(decs->getCanonicalRepresentation(u"  1.50   -0 "),
                    XMLPlatformUtils::fgMemoryManager),
              u"1.5 0.0");
    // twoShort has no item type of its own; the answer has to come from the list it restricts.
    EXPECT_EQ(static_cast<ListDatatypeValidator*>(factory.getDatatypeValidator(u"urn:t,twoShort"))
                  ->getItemTypeDTV(),
              builtIn(u"integer"));
    // Calls the constructor directly, since it must refuse a missing item type by itself.
    EXPECT_EQ(codeOf([] { ListDatatypeValidator list(nullptr, nullptr, nullptr, 0); }),
              XMLExcepts::ListItemTypeIsEmpty);
}

// Builds a million items, 3,000,000 characters in all. No time limit is asserted, so a check that
// rescans the text for each item would show up as a very slow test, not as a failure.
TEST_F(DatatypeDerivationTest, HugeListIsCheckedInOnePass)
{
    std::u16string items;
    for (int i = 0; i < 1000000; ++i)
        items += u"a1 ";
    EXPECT_EQ(check(u"NMTOKENS", items.c_str()), kValid);
    // One less than the number of items, so the count has to be exact; the space after the last
    // item must not add an empty one.
    ASSERT_EQ(derive(u"urn:t,max", u"NMTOKENS", {{u"maxLength", u"999999"}}), kValid);
    EXPECT_EQ(check(u"urn:t,max", items.c_str()), XMLExcepts::ValueHasLengthWhichExceedsMaxLength);
}

TEST_F(DatatypeDerivationTest, UnionsTryTheirMembersInOrder)
{
    // Made with false, so that the vector does not own its elements: the members are the shared
    // built-in types and must outlive it. The vector itself passes to the factory.
    auto* members = new RefVectorOf<DatatypeValidator>(2, false);
    members->addElement(builtIn(u"int"));
    members->addElement(builtIn(u"string"));
    DatatypeValidator* intOrString = factory.createDatatypeValidator(u"urn:t,u", members, 0, true);
    ASSERT_NE(intOrString, nullptr);
    // A union takes on a property only as far as its members allow: int is numeric, string is not.
    EXPECT_FALSE(intOrString->getNumeric());
    EXPECT_EQ(intOrString->getOrdered(), DatatypeValidator::ORDERED_PARTIAL);

    // The context is how the caller learns which member accepted the value.
    ValidationContextImpl context;
    intOrString->validate(u"abc", &context);
    EXPECT_EQ(context.getValidatingMemberType(), builtIn(u"string"));
    // "12" is also a valid string, so this shows that the earlier member wins.
    intOrString->validate(u"12", &context);
    EXPECT_EQ(context.getValidatingMemberType(), builtIn(u"int"));
    // The accepting member writes the canonical form: as an int "+012" becomes "12", while string
    // would have left it unchanged.
    EXPECT_EQ(owned(intOrString->getCanonicalRepresentation(u"+012"),
                    XMLPlatformUtils::fgMemoryManager),
              u"12");

    // A restriction with enumeration "1" accepts "01" through the int member.
    ASSERT_EQ(derive(u"urn:t,one", u"urn:t,u", {}, enumeration({u"1"})), kValid);
    EXPECT_EQ(check(u"urn:t,one", u"01"), kValid);
    // "2" is accepted by both members, so it is the enumeration that refuses it.
    EXPECT_EQ(check(u"urn:t,one", u"2"), XMLExcepts::ValueNotInEnumeration);
    // length is not a facet of unions, even though the string member would know it.
    EXPECT_EQ(derive(u"urn:t,bad", u"urn:t,u", {{u"length", u"1"}}), XMLExcepts::InvalidFacetTag);

    auto* numbers = new RefVectorOf<DatatypeValidator>(2, false);
    numbers->addElement(builtIn(u"byte"));
    numbers->addElement(builtIn(u"date"));
    DatatypeValidator* byteOrDate = factory.createDatatypeValidator(u"urn:t,bd", numbers, 0, true);
    // When no member accepts the value, the union reports its own error and not that of the last
    // member tried.
    EXPECT_EQ(codeOf([&] { byteOrDate->validate(u"abc"); }),
              XMLExcepts::ValueDoesNotMatchAnyMember);
    // Both texts are bytes and equal as numbers. In the next check no member accepts both texts,
    // so the -1 there means unequal, not less.
    EXPECT_EQ(byteOrDate->compare(u"1", u"01"), 0);
    EXPECT_EQ(byteOrDate->compare(u"1", u"2000-01-01"), -1);
    // A member type may stand in for the union; string is not a member of this one.
    EXPECT_TRUE(byteOrDate->isSubstitutableBy(builtIn(u"byte")));
    EXPECT_FALSE(byteOrDate->isSubstitutableBy(builtIn(u"string")));
    // This constructor restricts an existing union, so a base of another kind is refused.
    EXPECT_EQ(codeOf([&] {
                  UnionDatatypeValidator bad(builtIn(u"int"), nullptr, nullptr, 0,
                                             XMLPlatformUtils::fgMemoryManager);
              }),
              XMLExcepts::RestrictionUnionBaseIsInsteadOf);
    // A null member list gives null instead of an exception, just like a null base.
    EXPECT_EQ(factory.createDatatypeValidator(u"urn:t,none", nullptr, 0, true), nullptr);
}

// The steps share one context and build on each other, so their order matters: a1 must be declared
// before it is repeated, and the table filled before it is cleared.
TEST_F(DatatypeDerivationTest, IdsAndEntitiesReachTheContext)
{
    ValidationContextImpl context;
    DatatypeValidator* id = builtIn(u"ID");
    DatatypeValidator* idrefs = builtIn(u"IDREFS");
    id->validate(u"a1", &context);
    // The same ID a second time in one context is an error, although the text is valid.
    EXPECT_EQ(codeOf([&] { id->validate(u"a1", &context); }), XMLExcepts::IDValueIsNotUnique);
    // A reference to an ID that has not been declared does not fail here, since the declaration
    // may still follow; it is recorded as used, and the flags tell the two cases apart.
    idrefs->validate(u"a1 b2", &context);
    RefHashTableOf<XMLRefInfo, SeededStringHasher>* refs = context.getIdRefList();
    ASSERT_NE(refs->get(u"b2"), nullptr);
    EXPECT_TRUE(refs->get(u"a1")->getDeclared());
    EXPECT_TRUE(refs->get(u"a1")->getUsed());
    EXPECT_FALSE(refs->get(u"b2")->getDeclared());
    EXPECT_TRUE(refs->get(u"b2")->getUsed());
    // Empties the table but keeps it: refs is read again right after.
    context.clearIdRefList();
    EXPECT_EQ(refs->get(u"a1"), nullptr);
    // Switches off the uniqueness check, so the second z passes. An exception from either call
    // would fail the test, as neither is wrapped in codeOf.
    context.toCheckIdRefList(false);
    id->validate(u"z", &context);
    id->validate(u"z", &context);

    // No entity declared: every ENTITY value fails.
    EXPECT_EQ(codeOf([&] { builtIn(u"ENTITY")->validate(u"pic", &context); }),
              XMLExcepts::ValueIsInvalidENTITY);
    // Without a context, nothing is recorded and nothing fails.
    EXPECT_EQ(codeOf([&] { builtIn(u"ENTITIES")->validate(u"pic pic"); }), kValid);

    // QName prefixes must be bound where the value is used.
    EXPECT_EQ(codeOf([&] { builtIn(u"QName")->validate(u"xml:lang", &context); }), kValid);
    // xml is bound without any declaration, but xmlns is not accepted as the prefix of a value.
    EXPECT_EQ(codeOf([&] { builtIn(u"QName")->validate(u"xmlns:a", &context); }),
              XMLExcepts::UndefinedPrefixInQNameValue);
    EXPECT_EQ(codeOf([&] { builtIn(u"QName")->validate(u"p:a", &context); }),
              XMLExcepts::UndefinedPrefixInQNameValue);
}
