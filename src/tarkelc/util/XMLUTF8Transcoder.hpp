// UTF-8 transcoder. Decoding rejects overlong forms, encoded surrogates, values
// above U+10FFFF and the old 5- and 6-byte forms; runs of ASCII go 16 bytes at a time.
#ifndef TARKELC_XMLUTF8TRANSCODER_HPP
#define TARKELC_XMLUTF8TRANSCODER_HPP

#include <tarkelc/util/TransService.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLUTF8Transcoder : public XMLTranscoder {
public:
    XMLUTF8Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLUTF8Transcoder() override;

    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;
    XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                          XMLByte* const toFill, const XMLSize_t maxBytes, XMLSize_t& charsEaten,
                          const UnRepOpts options) override;
    bool canTranscodeTo(const unsigned int toCheck) override;
};

} // namespace tarkelc_3_1

#endif
