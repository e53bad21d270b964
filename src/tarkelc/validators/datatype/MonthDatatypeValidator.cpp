#include <tarkelc/validators/datatype/MonthDatatypeValidator.hpp>

namespace tarkelc_3_1 {

MonthDatatypeValidator::MonthDatatypeValidator(MemoryManager* const manager)
    : DateTimeValidator(nullptr, nullptr, 0, Month, manager)
{
}

MonthDatatypeValidator::MonthDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : DateTimeValidator(baseValidator, facets, finalSet, Month, manager)
{
    init(enums, manager);
}

MonthDatatypeValidator::~MonthDatatypeValidator() = default;

DatatypeValidator* MonthDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) MonthDatatypeValidator(this, facets, enums, finalSet, manager);
}

void MonthDatatypeValidator::parse(XMLDateTime* const value)
{
    value->parseMonth();
}

} // namespace tarkelc_3_1
