/*
 * Binds the shared date and time checks of DateTimeValidator to one type, by handing the Day tag
 * to the base constructor and sending parsing to XMLDateTime::parseDay.
 */
#include <tarkelc/validators/datatype/DayDatatypeValidator.hpp>

namespace tarkelc_3_1 {

DayDatatypeValidator::DayDatatypeValidator(MemoryManager* const manager)
    : DateTimeValidator(nullptr, nullptr, 0, Day, manager)
{
}

DayDatatypeValidator::DayDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : DateTimeValidator(baseValidator, facets, finalSet, Day, manager)
{
    // Has to wait for this constructor body: during the base constructor, a virtual call to parse
    // would not arrive at the override in this class.
    init(enums, manager);
}

DayDatatypeValidator::~DayDatatypeValidator() = default;

DatatypeValidator* DayDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) DayDatatypeValidator(this, facets, enums, finalSet, manager);
}

void DayDatatypeValidator::parse(XMLDateTime* const value)
{
    value->parseDay();
}

} // namespace tarkelc_3_1
