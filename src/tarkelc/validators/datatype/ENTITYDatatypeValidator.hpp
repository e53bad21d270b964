// ENTITY: an NCName naming an unparsed entity of the document.
#ifndef TARKELC_ENTITYDATATYPEVALIDATOR_HPP
#define TARKELC_ENTITYDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/StringDatatypeValidator.hpp>

namespace tarkelc_3_1 {

// Keeps no state of its own. The entity lookup depends on the ValidationContext passed in with
// each check.
class TARKELC_EXPORT ENTITYDatatypeValidator : public StringDatatypeValidator {
public:
    explicit ENTITYDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Builds a restriction of baseValidator; enums are handed to init once the base part is
    // constructed.
    ENTITYDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~ENTITYDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;
    // 0 for equal texts, -1 otherwise.
    int compare(const XMLCh* const value1, const XMLCh* const value2,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    // With asBase true, or with a null context, only the string checks run and the entity lookup
    // is left out.
    void checkContent(const XMLCh* const content, ValidationContext* const context, bool asBase,
                      MemoryManager* const manager) override;

protected:
    // Throws InvalidDatatypeValueException unless content is a non-empty NCName.
    void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) override;
};

} // namespace tarkelc_3_1

#endif
