// gMonth.
#ifndef TARKELC_MONTHDATATYPEVALIDATOR_HPP
#define TARKELC_MONTHDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/DateTimeValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT MonthDatatypeValidator : public DateTimeValidator {
public:
    explicit MonthDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    MonthDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~MonthDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    using DateTimeValidator::parse;
    void parse(XMLDateTime* const value) override;
};

} // namespace tarkelc_3_1

#endif
