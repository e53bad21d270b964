/*
 * Fits the shared date-time validator to times by passing the Time type code to its constructors
 * and reading values with parseTime.
 */
#include <tarkelc/validators/datatype/TimeDatatypeValidator.hpp>

namespace tarkelc_3_1 {

TimeDatatypeValidator::TimeDatatypeValidator(MemoryManager* const manager)
    : DateTimeValidator(nullptr, nullptr, 0, Time, manager)
{
}

TimeDatatypeValidator::TimeDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : DateTimeValidator(baseValidator, facets, finalSet, Time, manager)
{
    // Runs in this body because virtual calls made during the base constructor would not reach
    // this class's parse; by now they do.
    init(enums, manager);
}

TimeDatatypeValidator::~TimeDatatypeValidator() = default;

DatatypeValidator* TimeDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    // The current validator becomes the base of the new one.
    return new (manager) TimeDatatypeValidator(this, facets, enums, finalSet, manager);
}

void TimeDatatypeValidator::parse(XMLDateTime* const value)
{
    value->parseTime();
}

} // namespace tarkelc_3_1
