/*
 * Validates, compares and normalises double texts by way of XMLDouble and the routines it shares
 * in XMLAbstractDoubleFloat. Content first passes the pattern and base checks; after that it is
 * either checked as text alone or turned into a value, depending on whether there is a bound or an
 * enumeration to compare it with. Facet values become XMLDouble objects through parseValue, which
 * compareValues depends on.
 */
#include <tarkelc/validators/datatype/DoubleDatatypeValidator.hpp>
#include <tarkelc/util/XMLDouble.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

DoubleDatatypeValidator::DoubleDatatypeValidator(MemoryManager* const manager)
    : AbstractNumericValidator(nullptr, nullptr, 0, Double, manager)
{
    // The order is partial because NaN is neither less nor greater than the other values.
    setOrdered(ORDERED_PARTIAL);
    setNumeric(true);
    setBounded(true);
    setFinite(true);
}

DoubleDatatypeValidator::DoubleDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : AbstractNumericValidator(baseValidator, facets, finalSet, Double, manager)
{
    // Repeated from the other constructor, as neither calls the other. The init call follows in
    // this body so that virtual calls can reach parseValue and compareValues of this class.
    setOrdered(ORDERED_PARTIAL);
    setNumeric(true);
    setBounded(true);
    setFinite(true);
    init(enums, manager);
}

DoubleDatatypeValidator::~DoubleDatatypeValidator() = default;

DatatypeValidator* DoubleDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    // Passing `this` makes the current type the base of the restriction.
    return new (manager) DoubleDatatypeValidator(this, facets, enums, finalSet, manager);
}

int DoubleDatatypeValidator::compareValues(const XMLNumber* const lValue, const XMLNumber* const rValue) const
{
    // The casts hold only for numbers made as XMLDouble, the type parseValue returns.
    return XMLAbstractDoubleFloat::compareValues(static_cast<const XMLDouble*>(lValue),
                                                 static_cast<const XMLDouble*>(rValue),
                                                 fMemoryManager);
}

XMLNumber* DoubleDatatypeValidator::parseValue(const XMLCh* const text, MemoryManager* const manager)
{
    return new (manager) XMLDouble(text, manager);
}

void DoubleDatatypeValidator::checkContent(const XMLCh* const content, ValidationContext* const context,
                         bool asBase, MemoryManager* const manager)
{
    checkPatternAndBase(content, context, manager);
    // For a call with `asBase` set, neither the form of the text nor the bounds are checked here.
    if (asBase)
        return;
    if (!(getFacetsDefined() & (FACET_ENUMERATION | FACET_MAXINCLUSIVE | FACET_MAXEXCLUSIVE |
                                FACET_MININCLUSIVE | FACET_MINEXCLUSIVE))) {
        // Every lexical value has a value: with nothing to compare it with,
        // the text is all there is to check.
        XMLAbstractDoubleFloat::checkLexical(content, manager);
        return;
    }
    checkValueOf<XMLDouble>(content, manager);
}

// Ignores facets and catches nothing, so a failure to parse either text goes to the caller.
int DoubleDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                   MemoryManager* const manager)
{
    XMLDouble lValue(value1, manager);
    XMLDouble rValue(value2, manager);
    return XMLAbstractDoubleFloat::compareValues(&lValue, &rValue, manager);
}

const XMLCh* DoubleDatatypeValidator::getCanonicalRepresentation(const XMLCh* const rawData,
                                               MemoryManager* const memMgr,
                                               bool toValidate) const
{
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    // Validation happens on request only; without it the text goes straight to the conversion.
    if (toValidate && !isValidQuietly(rawData, toUse))
        return nullptr;
    return XMLAbstractDoubleFloat::getCanonicalRepresentation(rawData, toUse);
}

} // namespace tarkelc_3_1
