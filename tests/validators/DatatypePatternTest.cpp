/*
 * Checks how pattern facets decide whether a value is accepted: along a chain of derived types, in
 * lists, and in built-in types that match without the expression engine. Types are registered by
 * name in the fixture's factory and looked up again by name when a value is checked, so a base has
 * to be defined before the types built on it. Definitions and checks both come back as a code,
 * which lets a table of values be compared with the expected outcomes.
 */
#include "support/DatatypeTestSupport.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/regx/RegularExpression.hpp>
#include <tarkelc/validators/datatype/DatatypeValidatorFactory.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tarkelc;
using tarkelc_tests::builtIn;
using tarkelc_tests::codeOf;
using tarkelc_tests::facetTable;
using tarkelc_tests::narrow;

namespace {

// The result expected from codeOf when a definition or a value is accepted; a refusal gives some
// other code, such as one from XMLExcepts.
constexpr int kValid = -1;

class DatatypePatternTest : public tarkelc_tests::PlatformTest {
protected:
    // The base is looked up in the same factory, so it must be built in or derived earlier in the
    // test. With list set, the new type is a list whose items are of the base type.
    int derive(const char16_t* name, const char16_t* base, tarkelc_tests::FacetList facets,
               bool list = false)
    {
        return codeOf([&] {
            factory.createDatatypeValidator(name, factory.getDatatypeValidator(base),
                                            facetTable(facets), nullptr, list, 0, true);
        });
    }
    // The lookup result is used without a null check, so the type must already be defined.
    int check(const char16_t* type, const char16_t* value)
    {
        return codeOf([&] { factory.getDatatypeValidator(type)->validate(value); });
    }
    // Googletest builds a new fixture for each test, so types defined in one test are not there in
    // the next.
    DatatypeValidatorFactory factory;
};

} // namespace

TEST_F(DatatypePatternTest, PatternsOfEveryTypeOnTheChainApply)
{
    ASSERT_EQ(derive(u"urn:t,code", u"string", {{u"pattern", u"[A-Z]{2}\\d{3}"}}), kValid);
    // A value needs both patterns: XY123 passes, AB123 fails this one, and Xabc matches X.* but
    // fails the base's.
    ASSERT_EQ(derive(u"urn:t,codeX", u"urn:t,code", {{u"pattern", u"X.*"}}), kValid);
    ASSERT_EQ(derive(u"urn:t,even", u"int", {{u"pattern", u"\\d*[02468]"}}), kValid);
    // The item pattern holds for each item, so AB123 cd456 fails on its second item.
    ASSERT_EQ(derive(u"urn:t,codes", u"urn:t,code", {}, true), kValid);
    // A pattern on the list itself sees the whole text: AB123 is a good list of one item but has
    // no second part.
    ASSERT_EQ(derive(u"urn:t,pairs", u"urn:t,codes", {{u"pattern", u"\\S+ \\S+"}}), kValid);
    ASSERT_EQ(derive(u"urn:t,ymd", u"date", {{u"pattern", u"\\d{4}-\\d\\d-\\d\\d"}}), kValid);
    ASSERT_EQ(derive(u"urn:t,yes", u"boolean", {{u"pattern", u"true|1"}}), kValid);
    struct Case {
        const char16_t* type;
        const char16_t* value;
        int code;
    } cases[] = {
        {u"urn:t,code", u"AB123", kValid},
        {u"urn:t,code", u"ab123", XMLExcepts::ValueDoesNotMatchRegularExpression},
        {u"urn:t,code", u"AB1234", XMLExcepts::ValueDoesNotMatchRegularExpression},
        {u"urn:t,codeX", u"XY123", kValid},
        {u"urn:t,codeX", u"AB123", XMLExcepts::ValueDoesNotMatchRegularExpression},
        {u"urn:t,codeX", u"Xabc", XMLExcepts::ValueDoesNotMatchRegularExpression},
        {u"urn:t,even", u"42", kValid},
        {u"urn:t,even", u"43", XMLExcepts::ValueDoesNotMatchRegularExpression},
        {u"urn:t,even", u"4.0", XMLExcepts::ValueDoesNotMatchRegularExpression},
        {u"urn:t,codes", u"AB123 CD456", kValid},
        {u"urn:t,codes", u"AB123 cd456", XMLExcepts::ValueDoesNotMatchRegularExpression},
        {u"urn:t,pairs", u"AB123 CD456", kValid},
        {u"urn:t,pairs", u"AB123", XMLExcepts::ValueDoesNotMatchRegularExpression},
        {u"urn:t,ymd", u"2002-10-10", kValid},
        {u"urn:t,ymd", u"2002-10-10Z", XMLExcepts::ValueDoesNotMatchRegularExpression},
        {u"urn:t,yes", u"1", kValid},
        {u"urn:t,yes", u"false", XMLExcepts::ValueDoesNotMatchRegularExpression},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.type) + " '" + narrow(c.value) + "'");
        EXPECT_EQ(check(c.type, c.value), c.code);
    }
    // Reading the pattern back gives the facet text as it was written.
    EXPECT_EQ(std::u16string(factory.getDatatypeValidator(u"urn:t,code")->getPattern()),
              u"[A-Z]{2}\\d{3}");
}

TEST_F(DatatypePatternTest, BadPatternsFailTheDefinition)
{
    EXPECT_NE(derive(u"urn:t,a", u"string", {{u"pattern", u"[a-"}}), kValid);
    EXPECT_NE(derive(u"urn:t,b", u"string", {{u"pattern", u"(a"}}), kValid);
    // A definition that failed must leave nothing registered under its name.
    EXPECT_EQ(factory.getDatatypeValidator(u"urn:t,a"), nullptr);
}

TEST_F(DatatypePatternTest, HandMatchedBuiltInPatternsAgreeWithTheEngine)
{
    // NMTOKEN, language and integer match their patterns by hand; the
    // expression engine must give the same verdict on every text.
    const char16_t* texts[] = {
        u"", u"a", u"abc-DEF", u"en-US", u"abcdefgh", u"abcdefghi", u"en-", u"-en", u"en--US",
        u"en-12345678", u"en-123456789", u"e1", u"+1", u"-0012", u"+", u"-", u"1.0", u"12a",
        u"1 2", u" 1", u"\u00E9t\u00E9", u"a:b", u"a.b_c", u"\u0660\u0661", u"\uFF10", u"x\u0301",
        u"1e5", u"--", u"a b", u"\u00B7a", u"\u3000",
    };
    // The texts straddle the limits, such as eight and nine letters for language, and include
    // digits outside ASCII.
    for (const char16_t* type : {u"NMTOKEN", u"language", u"integer"}) {
        DatatypeValidator* dv = builtIn(type);
        ASSERT_NE(dv->getRegex(), nullptr);
        for (const char16_t* text : texts) {
            SCOPED_TRACE(narrow(type) + " '" + narrow(text) + "'");
            EXPECT_EQ(dv->matchesPattern(text, XMLPlatformUtils::fgMemoryManager),
                      dv->getRegex()->matches(text));
        }
    }
}
