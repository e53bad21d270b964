// The shortcuts of validate (a lexical check when no facet needs the value,
// the integer pattern standing for the digit scan, the one-pass white-space
// check, the boolean literals read at once, the skipped walk up a base chain
// without patterns) held against the full computation on random texts: the
// same verdict and the same error code every time.
#include "support/DatatypeTestSupport.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/XMLBigDecimal.hpp>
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
    // Random texts of up to 12 units from `alphabet`, the same every run.
    template <class Check>
    void forRandomTexts(const std::u16string& alphabet, Check check)
    {
        std::mt19937 rng(20);
        for (int n = 0; n < 20000; ++n) {
            std::u16string text;
            for (int i = 0, len = static_cast<int>(rng() % 13); i < len; ++i)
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
    forRandomTexts(u"0123456789.eE+- INFa", [&](const XMLCh* text) {
        const int asDouble = codeOf([&] { XMLDouble value(text, mm); });
        EXPECT_EQ(validate(u"double", text), asDouble);
        EXPECT_EQ(validate(u"urn:t,d", text), asDouble);
        const int asFloat = codeOf([&] { XMLFloat value(text, mm); });
        EXPECT_EQ(validate(u"float", text), asFloat);
        EXPECT_EQ(validate(u"urn:t,f", text), asFloat);
    });
    int accepted = 0;
    forRandomTexts(u"0000123456789..+-  \tx", [&](const XMLCh* text) {
        const int asDecimal = codeOf([&] { XMLBigDecimal value(text, mm); });
        EXPECT_EQ(validate(u"decimal", text), asDecimal);
        EXPECT_EQ(validate(u"integer", text), validate(u"urn:t,i", text));
        accepted += validate(u"integer", text) == kValid;
    });
    EXPECT_GT(accepted, 100) << "the texts hardly reach the integer path";
}

TEST_F(DatatypeFastPathTest, WhiteSpaceAndBooleanAgreeWithTheirDefinitions)
{
    forRandomTexts(u"ab  \t\n\r", [&](const XMLCh* text) {
        EXPECT_EQ(validate(u"normalizedString", text) == kValid, XMLString::isWSReplaced(text));
        EXPECT_EQ(validate(u"token", text) == kValid, XMLString::isWSCollapsed(text));
    });
    forRandomTexts(u"truefals01 \u0174", [&](const XMLCh* text) {
        const bool literal = XMLString::equals(text, u"true") || XMLString::equals(text, u"false") ||
                             XMLString::equals(text, u"1") || XMLString::equals(text, u"0");
        EXPECT_EQ(validate(u"boolean", text) == kValid, literal);
    });
    for (const char16_t* longer : {u"truee", u"falsee", u"10", u"00", u"tru", u"fals"})
        EXPECT_EQ(validate(u"boolean", longer), XMLExcepts::ValueIsInvalid) << narrow(longer);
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
