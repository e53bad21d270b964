// The names and aliases of the IANA character-set registry, as the registry
// writes them; consulted when strict IANA encoding checking is on.
#ifndef TARKELC_ENCODINGVALIDATOR_HPP
#define TARKELC_ENCODINGVALIDATOR_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

class TARKELC_EXPORT EncodingValidator : public XMemory {
public:
    ~EncodingValidator();

    // Exact, case-sensitive lookup.
    bool isValidEncoding(const XMLCh* const theEncoding) const;

    static EncodingValidator* instance();

private:
    friend class XMLInitializer;

    EncodingValidator();
    EncodingValidator(const EncodingValidator&) = delete;
    EncodingValidator& operator=(const EncodingValidator&) = delete;

    static const XMLSize_t kModulus = 109;
    // Bucket heads and chain links, as indexes into the name list (plus one;
    // 0 ends a chain).
    XMLUInt16 fBuckets[kModulus];
    XMLUInt16* fNext;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
