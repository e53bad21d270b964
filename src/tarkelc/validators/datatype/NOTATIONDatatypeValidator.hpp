// NOTATION: a QName naming a notation; the length facets never apply.
#ifndef TARKELC_NOTATIONDATATYPEVALIDATOR_HPP
#define TARKELC_NOTATIONDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/AbstractStringValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT NOTATIONDatatypeValidator : public AbstractStringValidator {
public:
    explicit NOTATIONDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    NOTATIONDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~NOTATIONDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;
    void checkContent(const XMLCh* const content, ValidationContext* const context, bool asBase,
                      MemoryManager* const manager) override;

protected:
    void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) override;
};

} // namespace tarkelc_3_1

#endif
