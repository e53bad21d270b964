/*
 * Validates decimal texts against bounds, an enumeration and two digit limits, and produces their
 * canonical form. While a derived type is set up, its digit facets are read from text, checked
 * against each other and against the base, and taken over from the base where absent. A bit in the
 * defined-facets mask tells whether a limit counts, so the limit fields mean nothing without their
 * bit. When content is checked, checkContent settles the cheap cases itself and passes the rest to
 * checkValueFacets, which builds a number only if there is something to compare it with.
 */
#include <tarkelc/validators/datatype/DecimalDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeFacetException.hpp>
#include <tarkelc/util/XMLBigDecimal.hpp>
#include <tarkelc/util/XMLBigInteger.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/datatype/DatatypeValidatorFactory.hpp>

namespace tarkelc_3_1 {

namespace {

// Formats a count for an error message. The limit of 30 characters leaves room for the terminator
// in the 32-element buffers the callers pass.
void sizeText(XMLSize_t value, XMLCh* out, MemoryManager* const manager)
{
    XMLString::binToText(static_cast<unsigned long>(value), out, 30, 10, manager);
}

} // namespace

DecimalDatatypeValidator::DecimalDatatypeValidator(MemoryManager* const manager)
    : AbstractNumericValidator(nullptr, nullptr, 0, Decimal, manager), fTotalDigits(0),
      fFractionDigits(0)
{
    setOrdered(ORDERED_TOTAL);
    setNumeric(true);
}

DecimalDatatypeValidator::DecimalDatatypeValidator(DatatypeValidator* const baseValidator,
                                                   RefHashTableOf<KVStringPair>* const facets,
                                                   RefArrayVectorOf<XMLCh>* const enums,
                                                   const int finalSet,
                                                   MemoryManager* const manager)
    : AbstractNumericValidator(baseValidator, facets, finalSet, Decimal, manager),
      fTotalDigits(0), fFractionDigits(0)
{
    setOrdered(ORDERED_TOTAL);
    setNumeric(true);
    // Comes last, when the limit fields are zeroed and the object is already a
    // DecimalDatatypeValidator, so virtual calls from here on reach the facet overrides below.
    init(enums, manager);
}

DecimalDatatypeValidator::~DecimalDatatypeValidator() = default;

DatatypeValidator* DecimalDatatypeValidator::newInstance(
    RefHashTableOf<KVStringPair>* const facets, RefArrayVectorOf<XMLCh>* const enums,
    const int finalSet, MemoryManager* const manager)
{
    return new (manager) DecimalDatatypeValidator(this, facets, enums, finalSet, manager);
}

// Handles the two facets this class adds; another key is an error. Each facet bit is set only
// after its value has been accepted.
void DecimalDatatypeValidator::assignAdditionalFacet(const XMLCh* const key,
                                                     const XMLCh* const value,
                                                     MemoryManager* const manager)
{
    if (XMLString::equals(key, fgTotalDigits)) {
        fTotalDigits = parseFacetSize(value, XMLExcepts::InvalidTotalDigitsValue,
                                      XMLExcepts::TotalDigitsValueMustBeAPositive, manager);
        // Zero passes as a size but not as totalDigits. For fractionDigits zero is allowed and
        // means that no fraction digits may appear.
        if (fTotalDigits == 0)
            ThrowXMLwithMemMgr1(InvalidDatatypeFacetException,
                                XMLExcepts::TotalDigitsValueMustBeAPositive, value, manager);
        setFacetsDefined(FACET_TOTALDIGITS);
    } else if (XMLString::equals(key, fgFractionDigits)) {
        fFractionDigits = parseFacetSize(value, XMLExcepts::InvalidFractionDigitsValue,
                                         XMLExcepts::FractionDigitsValueMustBeANon, manager);
        setFacetsDefined(FACET_FRACTIONDIGITS);
    } else {
        ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, XMLExcepts::InvalidFacetTag, key,
                            manager);
    }
}

void DecimalDatatypeValidator::checkAdditionalFacetConstraints(MemoryManager* const manager) const
{
    const int defined = getFacetsDefined();
    // Equal limits are fine: totalDigits 3 with fractionDigits 3 passes, while 3 with 5 throws.
    // With only one of the two defined there is nothing to compare.
    if ((defined & FACET_TOTALDIGITS) && (defined & FACET_FRACTIONDIGITS) &&
        fTotalDigits < fFractionDigits) {
        XMLCh t1[32], t2[32];
        sizeText(fTotalDigits, t1, manager);
        sizeText(fFractionDigits, t2, manager);
        ThrowXMLwithMemMgr2(InvalidDatatypeFacetException,
                            XMLExcepts::TotalDigitsValueMustBeGreaterThan, t1, t2, manager);
    }
}

// A restriction may only narrow its base, so each limit defined here is held against the limits
// the base defines. Having no base means no constraint.
void DecimalDatatypeValidator::checkAdditionalFacetConstraintsBase(
    MemoryManager* const manager) const
{
    const DecimalDatatypeValidator* base =
        static_cast<const DecimalDatatypeValidator*>(fBaseValidator);
    if (!base)
        return;
    const int thisFacets = getFacetsDefined();
    const int baseFacets = base->getFacetsDefined();
    const int baseFixed = base->getFixed();
    XMLCh t1[32], t2[32];
    auto fail = [&](XMLExcepts::Codes code, XMLSize_t a, XMLSize_t b) {
        sizeText(a, t1, manager);
        sizeText(b, t2, manager);
        ThrowXMLwithMemMgr2(InvalidDatatypeFacetException, code, t1, t2, manager);
    };
    if ((thisFacets & FACET_TOTALDIGITS) && (baseFacets & FACET_TOTALDIGITS)) {
        // A fixed facet must be repeated exactly. With a base totalDigits of 5, a value of 4
        // throws if the base fixed it and passes if not; 6 throws in both cases.
        if ((baseFixed & FACET_TOTALDIGITS) && fTotalDigits != base->fTotalDigits)
            fail(XMLExcepts::TotalDigitsValueMustBeEqualTo, fTotalDigits, base->fTotalDigits);
        if (fTotalDigits > base->fTotalDigits)
            fail(XMLExcepts::TotalDigitsValueMustBeLessThan, fTotalDigits, base->fTotalDigits);
    }
    if (thisFacets & FACET_FRACTIONDIGITS) {
        if ((baseFacets & FACET_FRACTIONDIGITS) && fFractionDigits > base->fFractionDigits)
            fail(XMLExcepts::FractionDigitsValueMustBeLessThan_195, fFractionDigits,
                 base->fFractionDigits);
        // Also applies when the base has no fractionDigits: under a base totalDigits of 4, a
        // fractionDigits of 5 could never be used up.
        if ((baseFacets & FACET_TOTALDIGITS) && fFractionDigits > base->fTotalDigits)
            fail(XMLExcepts::FractionDigitsValueMustBeLessThan, fFractionDigits,
                 base->fTotalDigits);
        // Larger values have already thrown above, so this catches the smaller ones: a base fixed
        // at 2 refuses 1.
        if ((baseFacets & FACET_FRACTIONDIGITS) && (baseFixed & FACET_FRACTIONDIGITS) &&
            fFractionDigits != base->fFractionDigits)
            fail(XMLExcepts::FractionDigitsValueMustBeEqualTo, fFractionDigits,
                 base->fFractionDigits);
    }
}

// Copies down the limits that this type does not define itself. checkValueFacets reads only the
// fields and bits of its own object, so a limit left in the base would not be applied there.
void DecimalDatatypeValidator::inheritAdditionalFacet()
{
    const DecimalDatatypeValidator* base =
        static_cast<const DecimalDatatypeValidator*>(fBaseValidator);
    if (!base)
        return;
    const int baseFacets = base->getFacetsDefined();
    if ((baseFacets & FACET_TOTALDIGITS) && !(getFacetsDefined() & FACET_TOTALDIGITS)) {
        fTotalDigits = base->fTotalDigits;
        // The bit has to go with the number, as the number is ignored without it.
        setFacetsDefined(FACET_TOTALDIGITS);
    }
    if ((baseFacets & FACET_FRACTIONDIGITS) && !(getFacetsDefined() & FACET_FRACTIONDIGITS)) {
        fFractionDigits = base->fFractionDigits;
        setFacetsDefined(FACET_FRACTIONDIGITS);
    }
}

// The casts rely on parseValue and checkValueFacets creating XMLBigDecimal objects. No manager is
// passed in, so the validator's own one is used.
int DecimalDatatypeValidator::compareValues(const XMLNumber* const lValue,
                                            const XMLNumber* const rValue) const
{
    return XMLBigDecimal::compareValues(static_cast<const XMLBigDecimal*>(lValue),
                                        static_cast<const XMLBigDecimal*>(rValue),
                                        fMemoryManager);
}

XMLNumber* DecimalDatatypeValidator::parseValue(const XMLCh* const text, MemoryManager* const manager)
{
    return new (manager) XMLBigDecimal(text, manager);
}

void DecimalDatatypeValidator::checkContent(const XMLCh* const content,
                                            ValidationContext* const context, bool asBase,
                                            MemoryManager* const manager)
{
    checkPatternAndBase(content, context, manager);
    // A call made with `asBase` set ends before the bounds and digit limits, which is why a
    // derived type needs its own copy of them.
    if (asBase)
        return;
    // The common cases stay here, with a small frame; the facets that need
    // the value or its digits are checked out of line.
    const int defined = getFacetsDefined();
    const int valueFacets = FACET_ENUMERATION | FACET_MAXINCLUSIVE | FACET_MAXEXCLUSIVE |
                            FACET_MININCLUSIVE | FACET_MINEXCLUSIVE;
    // With no facet that depends on the number, parsing is done only to reject malformed text, and
    // no value object is built.
    if (!(defined & (valueFacets | FACET_TOTALDIGITS | FACET_FRACTIONDIGITS))) {
        XMLBigDecimal::parseDecimal(content, manager);
        return;
    }
    // Only fractionDigits can still be defined once this test passes its first half. An integer
    // has a scale of 0, which no unsigned limit can be below.
    if (!(defined & (valueFacets | FACET_TOTALDIGITS)) && hasIntegerPattern()) {
        // The pattern let only digits with a sign through: a valid number
        // with no fraction digits, and no facet needs more of it.
        return;
    }
    checkValueFacets(content, manager);
}

void DecimalDatatypeValidator::checkValueFacets(const XMLCh* const content,
                                                MemoryManager* const manager) const
{
    const int defined = getFacetsDefined();
    int totalDigits = 0;
    int fractDigits = 0;
    if (defined & (FACET_ENUMERATION | FACET_MAXINCLUSIVE | FACET_MAXEXCLUSIVE |
                   FACET_MININCLUSIVE | FACET_MINEXCLUSIVE)) {
        // One value serves both purposes: it is compared with the facets, and the digit counts are
        // then read from it.
        XMLBigDecimal value(content, manager);
        checkEnumerationAndBounds(&value, content, manager);
        totalDigits = value.getTotalDigit();
        fractDigits = value.getScale();
    } else {
        // Nothing to compare with: the counts are all that is needed.
        XMLBigDecimal::parseDecimal(content, totalDigits, fractDigits, manager);
    }

    XMLCh t1[32], t2[32];
    // The limits are unsigned, so the counts are converted before they are compared.
    const XMLSize_t scale = static_cast<XMLSize_t>(fractDigits);
    const XMLSize_t total = static_cast<XMLSize_t>(totalDigits);
    if ((defined & FACET_FRACTIONDIGITS) && scale > fFractionDigits) {
        sizeText(scale, t1, manager);
        sizeText(fFractionDigits, t2, manager);
        ThrowXMLwithMemMgr3(InvalidDatatypeFacetException,
                            XMLExcepts::ValueHasFractionDigitsWhichExceeds, content, t1, t2,
                            manager);
    }
    // The scale is tested as well because it can exceed the total count: with a totalDigits of 2,
    // a scale of 3 is refused even if the total is lower.
    if ((defined & FACET_TOTALDIGITS) && (total > fTotalDigits || scale > fTotalDigits)) {
        sizeText(total, t1, manager);
        sizeText(fTotalDigits, t2, manager);
        ThrowXMLwithMemMgr3(InvalidDatatypeFacetException,
                            XMLExcepts::ValueHasTotalDigitsWhichExceeds, content, t1, t2,
                            manager);
    }
}

// Facets play no part here. There is no catch, so an exception raised for either text reaches the
// caller.
int DecimalDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                                      MemoryManager* const manager)
{
    XMLBigDecimal lValue(value1, manager);
    XMLBigDecimal rValue(value2, manager);
    return XMLBigDecimal::compareValues(&lValue, &rValue, manager);
}

const XMLCh* DecimalDatatypeValidator::getCanonicalRepresentation(const XMLCh* const rawData,
                                                                  MemoryManager* const memMgr,
                                                                  bool toValidate) const
{
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    if (toValidate && !isValidQuietly(rawData, toUse))
        return nullptr;
    // The group depends on the type: the three integer groups share the big integer form, and a
    // type outside the four groups gets a copy of its text.
    switch (DatatypeValidatorFactory::getCanRepGroup(this)) {
    case XMLCanRepGroup::Decimal:
        return XMLBigDecimal::getCanonicalRepresentation(rawData, toUse);
    case XMLCanRepGroup::Decimal_Derived_signed:
    case XMLCanRepGroup::Decimal_Derived_unsigned:
    case XMLCanRepGroup::Decimal_Derived_npi:
        return XMLBigInteger::getCanonicalRepresentation(rawData, toUse);
    default:
        return XMLString::replicate(rawData, toUse);
    }
}

} // namespace tarkelc_3_1
