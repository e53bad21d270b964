// base64Binary: Base64 text; lengths count octets, white space is ignored when enumeration values are matched.
#ifndef TARKELC_BASE64BINARYDATATYPEVALIDATOR_HPP
#define TARKELC_BASE64BINARYDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/AbstractStringValidator.hpp>

namespace tarkelc_3_1 {

// The two normalize overrides have to strip text in the same way; if only one side lost its white
// space, equal values would no longer match.
class TARKELC_EXPORT Base64BinaryDatatypeValidator : public AbstractStringValidator {
public:
    explicit Base64BinaryDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    Base64BinaryDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~Base64BinaryDatatypeValidator() override;

    // The result refers to this validator as its base, so this one must live at least as long.
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;
    // Equal when the texts encode the same octets.
    int compare(const XMLCh* const value1, const XMLCh* const value2,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    // The text without white space.
    const XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                            MemoryManager* const memMgr = nullptr,
                                            bool toValidate = false) const override;

protected:
    // Raises InvalidDatatypeValueException for text that does not decode; null or empty content is
    // accepted.
    void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) override;
    // "AQID" has four characters but length 3, and "AQ==" has length 1. Text that does not decode
    // yields 0 rather than an error.
    XMLSize_t getLength(const XMLCh* const content, MemoryManager* const manager) const override;
    void normalizeEnumeration(MemoryManager* const manager) override;
    // Edits `content` in place, so the caller must pass a writable buffer of its own.
    void normalizeContent(XMLCh* const content, MemoryManager* const manager) const override;
};

} // namespace tarkelc_3_1

#endif
