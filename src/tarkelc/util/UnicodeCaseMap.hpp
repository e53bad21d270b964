// Unicode simple case folding and simple upper/lower-case mapping of BMP
// code units. Used by XMLString's case-insensitive operations and by the
// transcoding service. Each mapping is a two-stage table of deltas (index by
// the top nine bits, then a block of 128), so a character costs two loads.
// Code units outside the BMP (surrogates) map to themselves.
#ifndef TARKELC_UNICODECASEMAP_HPP
#define TARKELC_UNICODECASEMAP_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class UnicodeCaseMap {
public:
    static XMLCh foldCase(XMLCh ch) { return map(fgFoldIndex, fgFoldDelta, ch); }
    static XMLCh toUpper(XMLCh ch) { return map(fgUpperIndex, fgUpperDelta, ch); }
    static XMLCh toLower(XMLCh ch) { return map(fgLowerIndex, fgLowerDelta, ch); }

    // Case-insensitive comparison of the folded code units: the difference of
    // the first differing pair, 0 when equal. Null counts as empty.
    static int compareIString(const XMLCh* str1, const XMLCh* str2);
    // The same over at most maxChars code units.
    static int compareNIString(const XMLCh* str1, const XMLCh* str2, XMLSize_t maxChars);

    // In place; null is ignored.
    static void upperCase(XMLCh* toUpperCase);
    static void lowerCase(XMLCh* toLowerCase);

    static const XMLSize_t kBlockSize = 128;
    static const XMLSize_t kIndexSize = 0x10000 / kBlockSize;

private:
    UnicodeCaseMap() = delete;

    static XMLCh map(const XMLByte* index, const XMLUInt16 (*delta)[kBlockSize], XMLCh ch)
    {
        return static_cast<XMLCh>(ch + delta[index[ch / kBlockSize]][ch % kBlockSize]);
    }

    static const XMLByte fgFoldIndex[kIndexSize];
    static const XMLUInt16 fgFoldDelta[][kBlockSize];
    static const XMLByte fgUpperIndex[kIndexSize];
    static const XMLUInt16 fgUpperDelta[][kBlockSize];
    static const XMLByte fgLowerIndex[kIndexSize];
    static const XMLUInt16 fgLowerDelta[][kBlockSize];
};

} // namespace tarkelc_3_1

#endif
