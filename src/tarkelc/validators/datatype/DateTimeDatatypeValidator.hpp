// dateTime.
#ifndef TARKELC_DATETIMEDATATYPEVALIDATOR_HPP
#define TARKELC_DATETIMEDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/DateTimeValidator.hpp>

namespace tarkelc_3_1 {

// Completes DateTimeValidator for one type. The DateTime tag set by its constructors also selects
// the dateTime branch in the inherited getCanonicalRepresentation.
class TARKELC_EXPORT DateTimeDatatypeValidator : public DateTimeValidator {
public:
    explicit DateTimeDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DateTimeDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DateTimeDatatypeValidator() override;

    // Derives from the object it is called on: that object becomes the base of the new validator.
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    using DateTimeValidator::parse;
    // The using declaration keeps the inherited two-argument parse visible next to this override.
    void parse(XMLDateTime* const value) override;
};

} // namespace tarkelc_3_1

#endif
