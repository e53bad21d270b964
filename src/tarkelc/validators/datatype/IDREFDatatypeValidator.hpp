// IDREF: an NCName, recorded as used in the validation context.
#ifndef TARKELC_IDREFDATATYPEVALIDATOR_HPP
#define TARKELC_IDREFDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/StringDatatypeValidator.hpp>

namespace tarkelc_3_1 {

// Stateless apart from what the base holds; references collect in the ValidationContext passed to
// each check.
class TARKELC_EXPORT IDREFDatatypeValidator : public StringDatatypeValidator {
public:
    explicit IDREFDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    IDREFDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~IDREFDatatypeValidator() override;

    // The new validator gets this object as its base.
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;
    // A null context limits this to the string checks. With one, and asBase false, a successful
    // check adds a reference.
    void checkContent(const XMLCh* const content, ValidationContext* const context, bool asBase,
                      MemoryManager* const manager) override;

protected:
    // Throws InvalidDatatypeValueException unless content is a non-empty NCName.
    void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) override;
};

} // namespace tarkelc_3_1

#endif
