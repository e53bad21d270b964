// ISO-8859-1 transcoder: every byte is the code point of the same value.
#ifndef TARKELC_XML88591TRANSCODER_HPP
#define TARKELC_XML88591TRANSCODER_HPP

#include <tarkelc/util/TransService.hpp>

namespace tarkelc_3_1 {

// Adds no fields to the base class, so nothing about a block is kept here between calls.
class TARKELC_EXPORT XML88591Transcoder : public XMLTranscoder {
public:
    XML88591Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XML88591Transcoder() override;

    // Returns the units written, which equals bytesEaten. charSizes may be null; otherwise it gets
    // a 1 for each unit.
    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;
    // Returns the bytes written, equal to charsEaten, since a replaced unit also takes one byte.
    XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                          XMLByte* const toFill, const XMLSize_t maxBytes, XMLSize_t& charsEaten,
                          const UnRepOpts options) override;
    bool canTranscodeTo(const unsigned int toCheck) override;
};

} // namespace tarkelc_3_1

#endif
