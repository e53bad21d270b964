// string and its restrictions; adds the whiteSpace facet.
#ifndef TARKELC_STRINGDATATYPEVALIDATOR_HPP
#define TARKELC_STRINGDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/AbstractStringValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT StringDatatypeValidator : public AbstractStringValidator {
public:
    explicit StringDatatypeValidator(MemoryManager* const manager =
                                         XMLPlatformUtils::fgMemoryManager);
    StringDatatypeValidator(DatatypeValidator* const baseValidator,
                            RefHashTableOf<KVStringPair>* const facets,
                            RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                            MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~StringDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

protected:
    // For the subclasses: the kind, without running init.
    StringDatatypeValidator(DatatypeValidator* const baseValidator,
                            RefHashTableOf<KVStringPair>* const facets, const int finalSet,
                            const ValidatorType type, MemoryManager* const manager);

    void assignAdditionalFacet(const XMLCh* const key, const XMLCh* const value,
                               MemoryManager* const manager) override;
    void inheritAdditionalFacet() override;
    void checkAdditionalFacetConstraints(MemoryManager* const manager) const override;
    void checkAdditionalFacet(const XMLCh* const content,
                              MemoryManager* const manager) const override;
    void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) override;
};

} // namespace tarkelc_3_1

#endif
