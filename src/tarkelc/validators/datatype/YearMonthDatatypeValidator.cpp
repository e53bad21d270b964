/*
 * Fits the shared date-time validator to a year with a month: the constructors pass the YearMonth
 * type code, and parseYearMonth reads the values.
 */
#include <tarkelc/validators/datatype/YearMonthDatatypeValidator.hpp>

namespace tarkelc_3_1 {

YearMonthDatatypeValidator::YearMonthDatatypeValidator(MemoryManager* const manager)
    : DateTimeValidator(nullptr, nullptr, 0, YearMonth, manager)
{
}

YearMonthDatatypeValidator::YearMonthDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : DateTimeValidator(baseValidator, facets, finalSet, YearMonth, manager)
{
    // Called once the base class is complete, so that virtual calls made from init reach this
    // class's parse instead of the base's.
    init(enums, manager);
}

YearMonthDatatypeValidator::~YearMonthDatatypeValidator() = default;

DatatypeValidator* YearMonthDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    // The new validator keeps this one as its base and takes the facets and enumeration given.
    return new (manager) YearMonthDatatypeValidator(this, facets, enums, finalSet, manager);
}

void YearMonthDatatypeValidator::parse(XMLDateTime* const value)
{
    value->parseYearMonth();
}

} // namespace tarkelc_3_1
