// ID: an NCName, recorded as declared in the validation context.
#ifndef TARKELC_IDDATATYPEVALIDATOR_HPP
#define TARKELC_IDDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/StringDatatypeValidator.hpp>

namespace tarkelc_3_1 {

// Keeps no record of IDs itself; they go to the ValidationContext given with each check, so one
// validator can serve several contexts.
class TARKELC_EXPORT IDDatatypeValidator : public StringDatatypeValidator {
public:
    explicit IDDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    IDDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~IDDatatypeValidator() override;

    // The new validator gets this object as its base.
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;
    // Changes context when it succeeds with asBase false, so checking the same value twice calls
    // addId twice.
    void checkContent(const XMLCh* const content, ValidationContext* const context, bool asBase,
                      MemoryManager* const manager) override;

protected:
    // Throws InvalidDatatypeValueException unless content is a non-empty NCName.
    void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) override;
};

} // namespace tarkelc_3_1

#endif
