/*
 * Gives the validation in DateTimeValidator its duration-specific steps. parse has an XMLDateTime
 * read its text as a duration, and compareDates orders two such values. Restricted types come from
 * newInstance, which passes the current validator on as the base of the new one.
 */
#include <tarkelc/validators/datatype/DurationDatatypeValidator.hpp>

namespace tarkelc_3_1 {

DurationDatatypeValidator::DurationDatatypeValidator(MemoryManager* const manager)
    : DateTimeValidator(nullptr, nullptr, 0, Duration, manager)
{
}

DurationDatatypeValidator::DurationDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : DateTimeValidator(baseValidator, facets, finalSet, Duration, manager)
{
    // Has to wait for this constructor body: virtual calls made while the base is being
    // constructed would not reach the parse and compareDates of this class.
    init(enums, manager);
}

DurationDatatypeValidator::~DurationDatatypeValidator() = default;

DatatypeValidator* DurationDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) DurationDatatypeValidator(this, facets, enums, finalSet, manager);
}

void DurationDatatypeValidator::parse(XMLDateTime* const value)
{
    value->parseDuration();
}

int DurationDatatypeValidator::compareDates(const XMLDateTime* const lValue, const XMLDateTime* const rValue,
                        bool strict) const
{
    return XMLDateTime::compare(lValue, rValue, strict);
}

} // namespace tarkelc_3_1
