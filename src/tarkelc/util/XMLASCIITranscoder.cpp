/*
 * Converts between 7-bit ASCII bytes and XMLCh units. Decoding copies the leading run of bytes
 * below 0x80 and stops at the first other byte, so it can return fewer characters than fit.
 * Encoding handles its whole count and throws or substitutes for units of 0x80 and above. The
 * caller must resume after bytesEaten, because decoding relies on the next call to report a bad
 * byte that follows a long run.
 */
#include <tarkelc/util/XMLASCIITranscoder.hpp>
#include <tarkelc/util/TranscoderRuns.hpp>

#include <algorithm>

namespace tarkelc_3_1 {

XMLASCIITranscoder::XMLASCIITranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                       MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager)
{
}

XMLASCIITranscoder::~XMLASCIITranscoder()
{
}

XMLSize_t XMLASCIITranscoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                            XMLCh* const toFill, const XMLSize_t maxChars,
                                            XMLSize_t& bytesEaten, unsigned char* const charSizes)
{
    const XMLSize_t n = std::min(srcCount, maxChars);
    const XMLSize_t done = charSizes
                               ? TranscoderRuns::widenAsciiPrefix<true>(srcData, toFill, charSizes, n)
                               : TranscoderRuns::widenAsciiPrefix<false>(srcData, toFill, nullptr, n);
    // At a byte of 0x80 or more: deliver a long run first, so that the error
    // is reported on the next call close to the bad byte.
    if (done < n && done <= 32)
        throwUnrepresentable(srcData[done]);
    // With a bad byte at index 40, this call returns 40 characters; the next one starts on that
    // byte, gets done = 0 and throws. At index 32 or lower the throw comes at once and bytesEaten
    // is not assigned.
    bytesEaten = done;
    return done;
}

XMLSize_t XMLASCIITranscoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                          XMLByte* const toFill, const XMLSize_t maxBytes,
                                          XMLSize_t& charsEaten, const UnRepOpts options)
{
    const XMLSize_t n = std::min(srcCount, maxBytes);
    TranscoderRuns::narrowBelowOrReplace(srcData, toFill, n, 0x80, [&](XMLCh bad) -> XMLByte {
        if (options == UnRep_Throw)
            throwUnrepresentable(bad);
        return 0x1A;
    });
    charsEaten = n;
    return n;
}

bool XMLASCIITranscoder::canTranscodeTo(const unsigned int toCheck)
{
    return toCheck < 0x80;
}

} // namespace tarkelc_3_1
