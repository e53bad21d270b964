// Lists: white-space separated items of an item type (or a restriction of
// another list); the length facets count items.
#ifndef TARKELC_LISTDATATYPEVALIDATOR_HPP
#define TARKELC_LISTDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/AbstractStringValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT ListDatatypeValidator : public AbstractStringValidator {
public:
    explicit ListDatatypeValidator(MemoryManager* const manager =
                                       XMLPlatformUtils::fgMemoryManager);
    ListDatatypeValidator(DatatypeValidator* const baseValidator,
                          RefHashTableOf<KVStringPair>* const facets,
                          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~ListDatatypeValidator() override;

    bool isAtomic() const override { return false; }

    void validate(const XMLCh* const content, ValidationContext* const context = nullptr,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    // Fewer items first; then the first item that differs decides.
    int compare(const XMLCh* const value1, const XMLCh* const value2,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    // The items' canonical forms separated by single spaces.
    const XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                            MemoryManager* const memMgr = nullptr,
                                            bool toValidate = false) const override;
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    void checkContent(const XMLCh* const content, ValidationContext* const context, bool asBase,
                      MemoryManager* const manager) override;

    // The first validator down the base chain that is not a list.
    DatatypeValidator* getItemTypeDTV() const;
    // The list text under validation (only during a call).
    const XMLCh* getContent() const { return fContent; }

protected:
    void checkTokens(BaseRefVectorOf<XMLCh>* tokens, const XMLCh* const content,
                     ValidationContext* const context, bool asBase,
                     MemoryManager* const manager);
    XMLSize_t getLength(const XMLCh* const content, MemoryManager* const manager) const override;
    void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) override;
    void inspectFacetBase(MemoryManager* const manager) override;
    void inheritFacet() override;

private:
    bool baseIsList() const;

    const XMLCh* fContent;
};

} // namespace tarkelc_3_1

#endif
