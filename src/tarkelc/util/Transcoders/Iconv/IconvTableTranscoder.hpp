// A single-byte code page served by iconv, decoded and encoded through the
// table transcoder with the tables its IconvCodePage learnt from iconv.
#ifndef TARKELC_ICONVTABLETRANSCODER_HPP
#define TARKELC_ICONVTABLETRANSCODER_HPP

#include <tarkelc/util/XML256TableTranscoder.hpp>

namespace tarkelc_3_1 {

class IconvCodePage;

class TARKELC_EXPORT IconvTableTranscoder : public XML256TableTranscoder {
public:
    // The page must outlive the transcoder (the service keeps it).
    IconvTableTranscoder(const XMLCh* const encodingName, const IconvCodePage& page,
                         const XMLSize_t blockSize, MemoryManager* const manager);
    ~IconvTableTranscoder() override;

    // Stops before a byte the code page leaves undefined, and reports it
    // (code 79) when it is the first of the call.
    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;

private:
    bool fHasUndefined;
};

} // namespace tarkelc_3_1

#endif
