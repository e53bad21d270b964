// gYear.
#ifndef TARKELC_YEARDATATYPEVALIDATOR_HPP
#define TARKELC_YEARDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/DateTimeValidator.hpp>

namespace tarkelc_3_1 {

// Built either as a root without base or facets, or as a restriction, normally by calling
// newInstance on the validator to be narrowed.
class TARKELC_EXPORT YearDatatypeValidator : public DateTimeValidator {
public:
    explicit YearDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // The enumeration does not go to the base constructor with the facets; init receives it
    // afterwards.
    YearDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~YearDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    using DateTimeValidator::parse;
    // The using-declaration above is needed because this override alone would hide the base's
    // other parse overloads.
    void parse(XMLDateTime* const value) override;
};

} // namespace tarkelc_3_1

#endif
