/*
 * Moves UTF-16 text between bytes and XMLCh units, exchanging the two bytes of each unit when the
 * order is opposite to the host's. A unit is two bytes in both directions, so one minimum of input
 * and room settles all the counts, and no text is carried over between calls.
 */
#include <tarkelc/util/XMLUTF16Transcoder.hpp>

#include <algorithm>
#include <cstring>

namespace tarkelc_3_1 {

namespace {
inline XMLCh swapped(XMLCh c)
{
    // The shift works on a promoted int, and the cast drops what lies above 16 bits: 0x3C00 gives
    // 0x3C003C, then 0x003C.
    return static_cast<XMLCh>((c >> 8) | (c << 8));
}
} // namespace

XMLUTF16Transcoder::XMLUTF16Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                       const bool swapped, MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager), fSwapped(swapped)
{
}

XMLUTF16Transcoder::~XMLUTF16Transcoder()
{
}

XMLSize_t XMLUTF16Transcoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                            XMLCh* const toFill, const XMLSize_t maxChars,
                                            XMLSize_t& bytesEaten, unsigned char* const charSizes)
{
    // An odd final byte stays for the next call.
    const XMLSize_t n = std::min(srcCount / 2, maxChars);
    // Copying bytes avoids any demand on the alignment of srcData.
    std::memcpy(toFill, srcData, n * sizeof(XMLCh));
    if (fSwapped) {
        for (XMLSize_t i = 0; i < n; ++i)
            toFill[i] = swapped(toFill[i]);
    }
    if (charSizes)
        std::memset(charSizes, 2, n);
    bytesEaten = n * 2;
    return n;
}

XMLSize_t XMLUTF16Transcoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                          XMLByte* const toFill, const XMLSize_t maxBytes,
                                          XMLSize_t& charsEaten, const UnRepOpts)
{
    // An odd last byte of room stays unused.
    const XMLSize_t n = std::min(srcCount, maxBytes / 2);
    if (fSwapped) {
        for (XMLSize_t i = 0; i < n; ++i) {
            const XMLCh c = swapped(srcData[i]);
            std::memcpy(toFill + i * 2, &c, sizeof(c));
        }
    } else {
        std::memcpy(toFill, srcData, n * sizeof(XMLCh));
    }
    charsEaten = n;
    return n * 2;
}

bool XMLUTF16Transcoder::canTranscodeTo(const unsigned int)
{
    return true;
}

} // namespace tarkelc_3_1
