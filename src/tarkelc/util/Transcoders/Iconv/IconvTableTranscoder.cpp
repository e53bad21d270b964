/*
 * Decodes a single-byte code page by letting the base class map the whole block through its table,
 * then cutting the result at the first undefined-byte mark.
 */
#include <tarkelc/util/Transcoders/Iconv/IconvTableTranscoder.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvCodePage.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvTranscoder.hpp>

namespace tarkelc_3_1 {

IconvTableTranscoder::IconvTableTranscoder(const XMLCh* const encodingName,
                                           const IconvCodePage& page, const XMLSize_t blockSize,
                                           MemoryManager* const manager)
    : XML256TableTranscoder(encodingName, blockSize, page.fromTable(), page.toTable(),
                            page.toTableSize(), manager)
    , fHasUndefined(page.hasUndefinedBytes())
{
}

IconvTableTranscoder::~IconvTableTranscoder()
{
}

XMLSize_t IconvTableTranscoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                              XMLCh* const toFill, const XMLSize_t maxChars,
                                              XMLSize_t& bytesEaten, unsigned char* const charSizes)
{
    const XMLSize_t n =
        XML256TableTranscoder::transcodeFrom(srcData, srcCount, toFill, maxChars, bytesEaten, charSizes);
    // With every byte defined, the mark cannot appear, so the scan is skipped.
    if (!fHasUndefined)
        return n;
    // One byte gives one unit, so i indexes source and output alike. If 0x81 is undefined, bytes
    // 41 81 42 return 1 unit; a call starting at 81 then throws.
    for (XMLSize_t i = 0; i < n; ++i) {
        if (toFill[i] != IconvCodePage::kUndefined)
            continue;
        // The characters before it are delivered first, so that the error
        // is reported where the byte stands.
        if (!i)
            IconvTranscoder::throwInvalidBytes(srcData, 1, getEncodingName(), getMemoryManager());
        // Replaces the base class's count, which also covered the bytes from the undefined one on.
        bytesEaten = i;
        return i;
    }
    return n;
}

} // namespace tarkelc_3_1
