// gYearMonth.
#ifndef TARKELC_YEARMONTHDATATYPEVALIDATOR_HPP
#define TARKELC_YEARMONTHDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/DateTimeValidator.hpp>

namespace tarkelc_3_1 {

// Adds no data of its own; it differs from the base class in its type code, its parse and the kind
// of object newInstance creates.
class TARKELC_EXPORT YearMonthDatatypeValidator : public DateTimeValidator {
public:
    // Root form: no base, no facets and a final set of 0.
    explicit YearMonthDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    YearMonthDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~YearMonthDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    using DateTimeValidator::parse;
    // Overrides one overload of parse. Without the using-declaration above, the base's others
    // could not be called by name on this class.
    void parse(XMLDateTime* const value) override;
};

} // namespace tarkelc_3_1

#endif
