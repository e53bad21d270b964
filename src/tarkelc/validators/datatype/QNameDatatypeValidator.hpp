// QName: a qualified name whose prefix must be bound where it is used; its
// enumeration holds each QName text followed by its namespace URI.
#ifndef TARKELC_QNAMEDATATYPEVALIDATOR_HPP
#define TARKELC_QNAMEDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/AbstractStringValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT QNameDatatypeValidator : public AbstractStringValidator {
public:
    explicit QNameDatatypeValidator(MemoryManager* const manager =
                                        XMLPlatformUtils::fgMemoryManager);
    QNameDatatypeValidator(DatatypeValidator* const baseValidator,
                           RefHashTableOf<KVStringPair>* const facets,
                           RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~QNameDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    void checkContent(const XMLCh* const content, ValidationContext* const context, bool asBase,
                      MemoryManager* const manager) override;

protected:
    void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) override;
    void inspectFacetBase(MemoryManager* const manager) override;
};

} // namespace tarkelc_3_1

#endif
