// hexBinary: pairs of hexadecimal digits; lengths count octets.
#ifndef TARKELC_HEXBINARYDATATYPEVALIDATOR_HPP
#define TARKELC_HEXBINARYDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/AbstractStringValidator.hpp>

namespace tarkelc_3_1 {

// Adds no fields. The string base works with lengths through getLength, which this class answers
// in octets, so a length facet of 2 goes with four digits.
class TARKELC_EXPORT HexBinaryDatatypeValidator : public AbstractStringValidator {
public:
    explicit HexBinaryDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Builds a restriction of baseValidator; enums go to init after the base part exists.
    HexBinaryDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~HexBinaryDatatypeValidator() override;

    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;
    // Equal when the texts encode the same octets.
    int compare(const XMLCh* const value1, const XMLCh* const value2,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    // The text with upper-case digits.
    const XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                            MemoryManager* const memMgr = nullptr,
                                            bool toValidate = false) const override;

protected:
    // Throws InvalidDatatypeValueException for text that HexBin cannot measure.
    void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) override;
    // Does not throw for malformed text but gives 0, so a result of 0 alone does not tell empty
    // from malformed; checkValueSpace does.
    XMLSize_t getLength(const XMLCh* const content, MemoryManager* const manager) const override;
};

} // namespace tarkelc_3_1

#endif
