/*
 * Binds the shared date and time checks of DateTimeValidator to one type, by handing the DateTime
 * tag to the base constructor and sending parsing to XMLDateTime::parseDateTime.
 */
#include <tarkelc/validators/datatype/DateTimeDatatypeValidator.hpp>

namespace tarkelc_3_1 {

DateTimeDatatypeValidator::DateTimeDatatypeValidator(MemoryManager* const manager)
    : DateTimeValidator(nullptr, nullptr, 0, DateTime, manager)
{
}

DateTimeDatatypeValidator::DateTimeDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : DateTimeValidator(baseValidator, facets, finalSet, DateTime, manager)
{
    // Left to this constructor because the parse override is not yet reachable through virtual
    // calls while the DateTimeValidator part is under construction; there parse is still pure
    // virtual.
    init(enums, manager);
}

DateTimeDatatypeValidator::~DateTimeDatatypeValidator() = default;

DatatypeValidator* DateTimeDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) DateTimeDatatypeValidator(this, facets, enums, finalSet, manager);
}

void DateTimeDatatypeValidator::parse(XMLDateTime* const value)
{
    value->parseDateTime();
}

} // namespace tarkelc_3_1
