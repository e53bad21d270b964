/*
 * Converts between ISO-8859-1 bytes and XMLCh units by value, without a table. Decoding widens
 * each byte and has no failure case; encoding throws or substitutes for units of 0x100 and above,
 * as options asks. Both directions process the smaller of the two counts, so a caller with more
 * input must call again with the rest.
 */
#include <tarkelc/util/XML88591Transcoder.hpp>
#include <tarkelc/util/TranscoderRuns.hpp>

#include <algorithm>
#include <cstring>

namespace tarkelc_3_1 {

XML88591Transcoder::XML88591Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                       MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager)
{
}

XML88591Transcoder::~XML88591Transcoder()
{
}

XMLSize_t XML88591Transcoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                            XMLCh* const toFill, const XMLSize_t maxChars,
                                            XMLSize_t& bytesEaten, unsigned char* const charSizes)
{
    const XMLSize_t n = std::min(srcCount, maxChars);
    for (XMLSize_t i = 0; i < n; ++i)
        toFill[i] = srcData[i];
    if (charSizes)
        std::memset(charSizes, 1, n);
    bytesEaten = n;
    return n;
}

XMLSize_t XML88591Transcoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                          XMLByte* const toFill, const XMLSize_t maxBytes,
                                          XMLSize_t& charsEaten, const UnRepOpts options)
{
    const XMLSize_t n = std::min(srcCount, maxBytes);
    // The lambda settles what happens to a unit with no byte, such as U+20AC: under UnRep_Throw it
    // throws before charsEaten is assigned, otherwise 0x1A takes its place.
    TranscoderRuns::narrowBelowOrReplace(srcData, toFill, n, 0x100, [&](XMLCh bad) -> XMLByte {
        if (options == UnRep_Throw)
            throwUnrepresentable(bad);
        return 0x1A;
    });
    charsEaten = n;
    return n;
}

bool XML88591Transcoder::canTranscodeTo(const unsigned int toCheck)
{
    return toCheck < 0x100;
}

} // namespace tarkelc_3_1
