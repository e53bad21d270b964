// gMonthDay.
#ifndef TARKELC_MONTHDAYDATATYPEVALIDATOR_HPP
#define TARKELC_MONTHDAYDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/DateTimeValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT MonthDayDatatypeValidator : public DateTimeValidator {
public:
    explicit MonthDayDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    MonthDayDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~MonthDayDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    using DateTimeValidator::parse;
    void parse(XMLDateTime* const value) override;
};

} // namespace tarkelc_3_1

#endif
