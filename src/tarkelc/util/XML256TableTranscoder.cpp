/*
 * Converts between single-byte text and XMLCh units with two tables that the derived class
 * supplies. Decoding indexes the from-table directly by the byte, while encoding does a binary
 * search of the to-table, a lookup that canTranscodeTo shares. One unit maps to one byte, so both
 * directions handle the smaller of the input and output counts and report that number as consumed
 * and as produced.
 */
#include <tarkelc/util/XML256TableTranscoder.hpp>

#include <algorithm>
#include <cstring>

namespace tarkelc_3_1 {

XML256TableTranscoder::XML256TableTranscoder(const XMLCh* const encodingName,
                                             const XMLSize_t blockSize, const XMLCh* const fromTable,
                                             const XMLTransService::TransRec* const toTable,
                                             const XMLSize_t toTableSize, MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager)
    , fFromTable(fromTable)
    , fToTable(toTable)
    , fToSize(toTableSize)
{
}

XML256TableTranscoder::~XML256TableTranscoder()
{
}

XMLSize_t XML256TableTranscoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                               XMLCh* const toFill, const XMLSize_t maxChars,
                                               XMLSize_t& bytesEaten, unsigned char* const charSizes)
{
    const XMLSize_t n = std::min(srcCount, maxChars);
    for (XMLSize_t i = 0; i < n; ++i)
        toFill[i] = fFromTable[srcData[i]];
    if (charSizes)
        std::memset(charSizes, 1, n);
    bytesEaten = n;
    return n;
}

XMLSize_t XML256TableTranscoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                             XMLByte* const toFill, const XMLSize_t maxBytes,
                                             XMLSize_t& charsEaten, const UnRepOpts options)
{
    const XMLSize_t n = std::min(srcCount, maxBytes);
    for (XMLSize_t i = 0; i < n; ++i) {
        XMLByte b = xlatOneTo(srcData[i]);
        if (!b) {
            // A throw comes before charsEaten is assigned, although earlier bytes are already in
            // toFill.
            if (options == UnRep_Throw)
                throwUnrepresentable(srcData[i]);
            b = 0x3F;
        }
        toFill[i] = b;
    }
    charsEaten = n;
    return n;
}

bool XML256TableTranscoder::canTranscodeTo(const unsigned int toCheck)
{
    // The range test must come before the cast: 0x10041 would otherwise shrink to 0x0041 and be
    // looked up as that character.
    return toCheck <= 0xFFFF && xlatOneTo(static_cast<XMLCh>(toCheck)) != 0;
}

XMLByte XML256TableTranscoder::xlatOneTo(const XMLCh toXlat) const
{
    // Binary search over the to-table, sorted by intCh.
    XMLSize_t lo = 0;
    // The candidates are [lo, hi). With intCh values 20, 41, 61 and E9, a search for 50 tries 61,
    // then 41, and ends at lo = hi = 2 with no match.
    XMLSize_t hi = fToSize;
    while (lo < hi) {
        const XMLSize_t mid = lo + (hi - lo) / 2;
        const XMLCh c = fToTable[mid].intCh;
        if (c == toXlat)
            return fToTable[mid].extCh;
        if (c < toXlat)
            lo = mid + 1;
        else
            hi = mid;
    }
    return 0;
}

} // namespace tarkelc_3_1
