// Bytes already in memory. The buffer id serves as the system id. An adopted
// buffer is freed with the global array delete, so it must come from new[].
#ifndef TARKELC_MEMBUFINPUTSOURCE_HPP
#define TARKELC_MEMBUFINPUTSOURCE_HPP

#include <tarkelc/framework/InputSource.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT MemBufInputSource : public InputSource {
public:
    MemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount,
                      const XMLCh* const bufId, const bool adoptBuffer = false,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    MemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount,
                      const char* const bufId, const bool adoptBuffer = false,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~MemBufInputSource() override;

    // Streams copy the bytes (the default) or read them in place.
    BinInputStream* makeStream() const override;
    void setCopyBufToStream(const bool newState) { fCopyBufToStream = newState; }
    // Points the source at new bytes; an adopted old buffer is freed.
    void resetMemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount);

private:
    void checkBytes() const;
    MemBufInputSource(const MemBufInputSource&) = delete;
    MemBufInputSource& operator=(const MemBufInputSource&) = delete;

    bool fAdopted;
    XMLSize_t fByteCount;
    bool fCopyBufToStream;
    const XMLByte* fSrcBytes;
};

} // namespace tarkelc_3_1

#endif
