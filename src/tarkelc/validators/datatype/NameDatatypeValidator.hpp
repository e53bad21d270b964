// Name: an XML Name.
#ifndef TARKELC_NAMEDATATYPEVALIDATOR_HPP
#define TARKELC_NAMEDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/StringDatatypeValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT NameDatatypeValidator : public StringDatatypeValidator {
public:
    explicit NameDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    NameDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~NameDatatypeValidator() override;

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
