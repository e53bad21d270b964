/*
 * Copies XMLCh units to and from bytes unchanged, in the machine's own byte order and with no
 * check for unpaired surrogates. Byte counts are divided by sizeof(XMLCh) to get whole units and
 * multiplied again when bytes are reported. A surrogate pair may be split between two calls.
 */
#include <tarkelc/util/XMLChTranscoder.hpp>

#include <algorithm>
#include <cstring>

namespace tarkelc_3_1 {

XMLChTranscoder::XMLChTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                 MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager)
{
}

XMLChTranscoder::~XMLChTranscoder()
{
}

XMLSize_t XMLChTranscoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                         XMLCh* const toFill, const XMLSize_t maxChars,
                                         XMLSize_t& bytesEaten, unsigned char* const charSizes)
{
    // The division drops an odd last byte: 5 bytes give 2 units and bytesEaten = 4, leaving one
    // byte for the caller to present again.
    const XMLSize_t n = std::min(srcCount / sizeof(XMLCh), maxChars);
    std::memcpy(toFill, srcData, n * sizeof(XMLCh));
    if (charSizes) {
        // Every character took two bytes.
        const int kUnitBytes = sizeof(XMLCh);
        std::memset(charSizes, kUnitBytes, n);
    }
    bytesEaten = n * sizeof(XMLCh);
    return n;
}

XMLSize_t XMLChTranscoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                       XMLByte* const toFill, const XMLSize_t maxBytes,
                                       XMLSize_t& charsEaten, const UnRepOpts)
{
    const XMLSize_t n = std::min(srcCount, maxBytes / sizeof(XMLCh));
    std::memcpy(toFill, srcData, n * sizeof(XMLCh));
    charsEaten = n;
    return n * sizeof(XMLCh);
}

bool XMLChTranscoder::canTranscodeTo(const unsigned int)
{
    return true;
}

} // namespace tarkelc_3_1
