// date.
#ifndef TARKELC_DATEDATATYPEVALIDATOR_HPP
#define TARKELC_DATEDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/DateTimeValidator.hpp>

namespace tarkelc_3_1 {

// Fills in what DateTimeValidator leaves open for a concrete type: how a text is parsed, and how a
// further restricted type is created.
class TARKELC_EXPORT DateDatatypeValidator : public DateTimeValidator {
public:
    explicit DateDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DateDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DateDatatypeValidator() override;

    // The new validator is allocated from `manager` and gets this object as its base.
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    using DateTimeValidator::parse;
    // Declaring this overload alone would hide the inherited two-argument parse, hence the using
    // declaration.
    void parse(XMLDateTime* const value) override;
};

} // namespace tarkelc_3_1

#endif
