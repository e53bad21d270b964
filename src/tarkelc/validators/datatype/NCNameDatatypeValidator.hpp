// NCName: an XML name without colon.
#ifndef TARKELC_NCNAMEDATATYPEVALIDATOR_HPP
#define TARKELC_NCNAMEDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/StringDatatypeValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT NCNameDatatypeValidator : public StringDatatypeValidator {
public:
    explicit NCNameDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    NCNameDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~NCNameDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;
    // 0 for equal texts, -1 otherwise.
    int compare(const XMLCh* const value1, const XMLCh* const value2,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;

protected:
    void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) override;
};

} // namespace tarkelc_3_1

#endif
