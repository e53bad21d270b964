// duration.
#ifndef TARKELC_DURATIONDATATYPEVALIDATOR_HPP
#define TARKELC_DURATIONDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/DateTimeValidator.hpp>

namespace tarkelc_3_1 {

// Adds no state to DateTimeValidator; only parsing and ordering differ.
class TARKELC_EXPORT DurationDatatypeValidator : public DateTimeValidator {
public:
    explicit DurationDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Builds a restriction: facets and finalSet go to the base constructor, enums to init.
    DurationDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DurationDatatypeValidator() override;

    // Allocates from manager and passes this object as the base validator of the result.
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    using DateTimeValidator::parse;
    // The using declaration above keeps the other parse overloads of the base visible; this
    // override alone would hide them.
    void parse(XMLDateTime* const value) override;
    // Durations are ordered by adding them to four reference instants.
    int compareDates(const XMLDateTime* const lValue, const XMLDateTime* const rValue,
                     bool strict) const override;
};

} // namespace tarkelc_3_1

#endif
