/*
 * Validates floats by parsing text into XMLFloat and leaving the ordering to
 * XMLAbstractDoubleFloat. checkContent runs the pattern and base checks first, then either a
 * text-only check or a check of the parsed value, depending on which facets are defined.
 * parseValue and compareValues work as a pair: one makes the XMLFloat objects that the other
 * expects.
 */
#include <tarkelc/validators/datatype/FloatDatatypeValidator.hpp>
#include <tarkelc/util/XMLFloat.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

FloatDatatypeValidator::FloatDatatypeValidator(MemoryManager* const manager)
    : AbstractNumericValidator(nullptr, nullptr, 0, Float, manager)
{
    // Partial, because NaN has no order against the other values.
    setOrdered(ORDERED_PARTIAL);
    setNumeric(true);
    setBounded(true);
    setFinite(true);
}

FloatDatatypeValidator::FloatDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : AbstractNumericValidator(baseValidator, facets, finalSet, Float, manager)
{
    setOrdered(ORDERED_PARTIAL);
    setNumeric(true);
    setBounded(true);
    setFinite(true);
    // Comes after the setters and in this body, not in the base constructor, where virtual calls
    // would not yet reach the parseValue and compareValues of this class.
    init(enums, manager);
}

FloatDatatypeValidator::~FloatDatatypeValidator() = default;

DatatypeValidator* FloatDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) FloatDatatypeValidator(this, facets, enums, finalSet, manager);
}

int FloatDatatypeValidator::compareValues(const XMLNumber* const lValue, const XMLNumber* const rValue) const
{
    // The casts are unchecked, so both arguments must really be XMLFloat objects, as parseValue
    // creates them.
    return XMLAbstractDoubleFloat::compareValues(static_cast<const XMLFloat*>(lValue),
                                                 static_cast<const XMLFloat*>(rValue),
                                                 fMemoryManager);
}

XMLNumber* FloatDatatypeValidator::parseValue(const XMLCh* const text, MemoryManager* const manager)
{
    return new (manager) XMLFloat(text, manager);
}

void FloatDatatypeValidator::checkContent(const XMLCh* const content, ValidationContext* const context,
                         bool asBase, MemoryManager* const manager)
{
    checkPatternAndBase(content, context, manager);
    // A check run for a derived type ends here; bounds and enumeration are left to the call with
    // asBase false.
    if (asBase)
        return;
    // A type restricted by a pattern alone takes this branch and builds no XMLFloat, while one
    // with a maxInclusive facet goes on to checkValueOf.
    if (!(getFacetsDefined() & (FACET_ENUMERATION | FACET_MAXINCLUSIVE | FACET_MAXEXCLUSIVE |
                                FACET_MININCLUSIVE | FACET_MINEXCLUSIVE))) {
        // Every lexical value has a value: with nothing to compare it with,
        // the text is all there is to check.
        XMLAbstractDoubleFloat::checkLexical(content, manager);
        return;
    }
    checkValueOf<XMLFloat>(content, manager);
}

int FloatDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                   MemoryManager* const manager)
{
    // Parsing both sides makes "1.0" and "1" compare as 0 although the texts differ.
    XMLFloat lValue(value1, manager);
    XMLFloat rValue(value2, manager);
    return XMLAbstractDoubleFloat::compareValues(&lValue, &rValue, manager);
}

const XMLCh* FloatDatatypeValidator::getCanonicalRepresentation(const XMLCh* const rawData,
                                               MemoryManager* const memMgr,
                                               bool toValidate) const
{
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    if (toValidate && !isValidQuietly(rawData, toUse))
        return nullptr;
    return XMLFloat::getCanonicalRepresentation(rawData, toUse);
}

} // namespace tarkelc_3_1
