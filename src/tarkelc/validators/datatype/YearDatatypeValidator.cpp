/*
 * Fits the shared date-time validator to years: both constructors hand down the Year type code,
 * and parseYear reads the values.
 */
#include <tarkelc/validators/datatype/YearDatatypeValidator.hpp>

namespace tarkelc_3_1 {

YearDatatypeValidator::YearDatatypeValidator(MemoryManager* const manager)
    : DateTimeValidator(nullptr, nullptr, 0, Year, manager)
{
}

YearDatatypeValidator::YearDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : DateTimeValidator(baseValidator, facets, finalSet, Year, manager)
{
    // Left to this body, where virtual calls land on this class's parse; inside the base
    // constructor they would not.
    init(enums, manager);
}

YearDatatypeValidator::~YearDatatypeValidator() = default;

DatatypeValidator* YearDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    // Makes a restriction whose base is this validator, allocated through the given manager.
    return new (manager) YearDatatypeValidator(this, facets, enums, finalSet, manager);
}

void YearDatatypeValidator::parse(XMLDateTime* const value)
{
    value->parseYear();
}

} // namespace tarkelc_3_1
