#include <tarkelc/validators/datatype/MonthDayDatatypeValidator.hpp>

namespace tarkelc_3_1 {

MonthDayDatatypeValidator::MonthDayDatatypeValidator(MemoryManager* const manager)
    : DateTimeValidator(nullptr, nullptr, 0, MonthDay, manager)
{
}

MonthDayDatatypeValidator::MonthDayDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : DateTimeValidator(baseValidator, facets, finalSet, MonthDay, manager)
{
    init(enums, manager);
}

MonthDayDatatypeValidator::~MonthDayDatatypeValidator() = default;

DatatypeValidator* MonthDayDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) MonthDayDatatypeValidator(this, facets, enums, finalSet, manager);
}

void MonthDayDatatypeValidator::parse(XMLDateTime* const value)
{
    value->parseMonthDay();
}

} // namespace tarkelc_3_1
