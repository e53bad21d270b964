// US-ASCII transcoder: bytes 00-7F only.
#ifndef TARKELC_XMLASCIITRANSCODER_HPP
#define TARKELC_XMLASCIITRANSCODER_HPP

#include <tarkelc/util/TransService.hpp>

namespace tarkelc_3_1 {

// Adds no fields to the base class, so the point where a decode stopped is reported only through
// bytesEaten.
class TARKELC_EXPORT XMLASCIITranscoder : public XMLTranscoder {
public:
    XMLASCIITranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLASCIITranscoder() override;

    // May return fewer characters than both counts allow, when a bad byte follows a run of more
    // than 32 good ones. It does not return 0 while input and room remain, since that case throws.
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
