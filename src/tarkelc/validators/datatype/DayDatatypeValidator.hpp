// gDay.
#ifndef TARKELC_DAYDATATYPEVALIDATOR_HPP
#define TARKELC_DAYDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/DateTimeValidator.hpp>

namespace tarkelc_3_1 {

// Completes DateTimeValidator for one type. With the Day tag, the inherited
// getCanonicalRepresentation returns a copy of the text as it stands.
class TARKELC_EXPORT DayDatatypeValidator : public DateTimeValidator {
public:
    explicit DayDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DayDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DayDatatypeValidator() override;

    // Makes a restriction of this very object, which the new validator keeps as its base.
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    using DateTimeValidator::parse;
    // The using declaration is needed because this override would otherwise hide the inherited
    // two-argument parse.
    void parse(XMLDateTime* const value) override;
};

} // namespace tarkelc_3_1

#endif
