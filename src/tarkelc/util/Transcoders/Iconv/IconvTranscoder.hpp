// A multi-byte encoding (or one with shift states) served by iconv. A
// double-byte encoding decodes through the tables its IconvCodePage learnt
// from iconv; other blocks go through iconv whole; the byte size of each decoded character comes from
// the lengths its IconvCodePage learnt, checked against what iconv consumed,
// and is worked out one character at a time where that check fails or the
// encoding has shift states. Each transcoder owns its iconv descriptors, so
// no conversion state passes from one document to another.
#ifndef TARKELC_ICONVTRANSCODER_HPP
#define TARKELC_ICONVTRANSCODER_HPP

#include <tarkelc/util/TransService.hpp>

namespace tarkelc_3_1 {

class IconvCodePage;

class TARKELC_EXPORT IconvTranscoder : public XMLTranscoder {
public:
    // Null when iconv cannot open the descriptors. The page must outlive the
    // transcoder (the service keeps it).
    static IconvTranscoder* create(const XMLCh* const encodingName, const IconvCodePage& page,
                                   const XMLSize_t blockSize, MemoryManager* const manager);
    ~IconvTranscoder() override;

    // Characters before an invalid sequence are delivered first; a call that
    // starts at one throws code 79 with its bytes in hexadecimal.
    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;
    XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                          XMLByte* const toFill, const XMLSize_t maxBytes, XMLSize_t& charsEaten,
                          const UnRepOpts options) override;
    bool canTranscodeTo(const unsigned int toCheck) override;

    // Throws code 79 naming the bytes (at most 8) in hexadecimal.
    [[noreturn]] static void throwInvalidBytes(const XMLByte* const bytes, XMLSize_t count,
                                               const XMLCh* const encodingName,
                                               MemoryManager* const manager);

private:
    IconvTranscoder(const XMLCh* const encodingName, const IconvCodePage& page,
                    const XMLSize_t blockSize, void* toWide, void* fromWide,
                    MemoryManager* const manager);

    XMLSize_t decodeDoubleByte(const XMLByte* const srcData, const XMLSize_t srcCount,
                               XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                               unsigned char* const charSizes);
    XMLSize_t decodeByChar(const XMLByte* const srcData, const XMLSize_t srcCount,
                           XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                           unsigned char* const charSizes);
    bool fillSizes(const XMLByte* const srcData, const XMLSize_t used, const XMLCh* const units,
                   const XMLSize_t count, unsigned char* const charSizes) const;
    [[noreturn]] void invalidAt(const XMLByte* const at, const XMLSize_t avail, XMLSize_t count);

    const IconvCodePage& fPage;
    void* fToWide;
    void* fFromWide;
    // For canTranscodeTo, apart from the encoding state of fFromWide.
    void* fCheck;
    // Answers of canTranscodeTo for the BMP: 0 not asked, 1 no, 2 yes.
    unsigned char* fCanCache;
};

} // namespace tarkelc_3_1

#endif
