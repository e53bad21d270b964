// UTF-16 in either byte order; surrogates pass through unchecked.
#ifndef TARKELC_XMLUTF16TRANSCODER_HPP
#define TARKELC_XMLUTF16TRANSCODER_HPP

#include <tarkelc/util/TransService.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLUTF16Transcoder : public XMLTranscoder {
public:
    // swapped: the bytes are in the opposite order of the host's.
    XMLUTF16Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize, const bool swapped,
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLUTF16Transcoder() override;

    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;
    XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                          XMLByte* const toFill, const XMLSize_t maxBytes, XMLSize_t& charsEaten,
                          const UnRepOpts options) override;
    bool canTranscodeTo(const unsigned int toCheck) override;

    bool isSwapped() const { return fSwapped; }

private:
    bool fSwapped;
};

} // namespace tarkelc_3_1

#endif
