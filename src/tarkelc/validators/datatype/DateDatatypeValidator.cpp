/*
 * Binds the shared date and time checks of DateTimeValidator to one type, by handing the Date tag
 * to the base constructor and sending parsing to XMLDateTime::parseDate.
 */
#include <tarkelc/validators/datatype/DateDatatypeValidator.hpp>

namespace tarkelc_3_1 {

DateDatatypeValidator::DateDatatypeValidator(MemoryManager* const manager)
    : DateTimeValidator(nullptr, nullptr, 0, Date, manager)
{
}

DateDatatypeValidator::DateDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : DateTimeValidator(baseValidator, facets, finalSet, Date, manager)
{
    // Runs in this body and not in the base constructor, because virtual calls made while the base
    // part is being built could not reach the parse override of this class.
    init(enums, manager);
}

DateDatatypeValidator::~DateDatatypeValidator() = default;

DatatypeValidator* DateDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) DateDatatypeValidator(this, facets, enums, finalSet, manager);
}

void DateDatatypeValidator::parse(XMLDateTime* const value)
{
    value->parseDate();
}

} // namespace tarkelc_3_1
