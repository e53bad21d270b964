// Internal: copies of byte/code-unit runs shared by the transcoders, 16 at a
// time with the blocks of HotPath and one at a time elsewhere.
#ifndef TARKELC_TRANSCODERRUNS_HPP
#define TARKELC_TRANSCODERRUNS_HPP

#include <tarkelc/util/HotPath.hpp>

namespace tarkelc_3_1 {
namespace TranscoderRuns {

// Widens the leading bytes below 0x80 of src[0..n) into dst and returns how
// many there were. dst (and sizes, which get 1 per unit) may be written up
// to n entries, beyond the returned count.
template <bool WithSizes>
TARKELC_ALWAYS_INLINE XMLSize_t widenAsciiPrefix(const XMLByte* src, XMLCh* dst,
                                                 unsigned char* sizes, XMLSize_t n)
{
    XMLSize_t i = 0;
#if TARKELC_SSE2
    for (; i + 16 <= n; i += 16) {
        const HotPath::Block v = HotPath::load(src + i);
        HotPath::store(dst + i, HotPath::widenLow(v));
        HotPath::store(dst + i + 8, HotPath::widenHigh(v));
        if (WithSizes)
            HotPath::store(sizes + i, HotPath::bytes(1));
        const unsigned mask = HotPath::highBytes(v);
        if (mask)
            return i + HotPath::lowestBit(mask);
    }
#endif
    for (; i < n && src[i] < 0x80; ++i) {
        dst[i] = src[i];
        if (WithSizes)
            sizes[i] = 1;
    }
    return i;
}

// Narrows the leading units of src[0..n) below limit (0x80 or 0x100) into dst
// and returns how many there were. dst may be written up to n bytes.
TARKELC_ALWAYS_INLINE XMLSize_t narrowPrefixBelow(const XMLCh* src, XMLByte* dst, XMLSize_t n,
                                                  const XMLCh limit)
{
    XMLSize_t i = 0;
#if TARKELC_SSE2
    // A unit is in range when its bits above the limit are all clear.
    const HotPath::Block above = HotPath::units(static_cast<XMLCh>(~(limit - 1)));
    for (; i + 16 <= n; i += 16) {
        const HotPath::Block a = HotPath::load(src + i);
        const HotPath::Block b = HotPath::load(src + i + 8);
        // In-range units are at most 0xFF, so the saturating pack keeps them.
        HotPath::store(dst + i, HotPath::narrowPair(a, b));
        const unsigned mask = HotPath::unitsWith(a, b, above);
        if (mask)
            return i + HotPath::lowestBit(mask);
    }
#endif
    for (; i < n && src[i] < limit; ++i)
        dst[i] = static_cast<XMLByte>(src[i]);
    return i;
}

// Encodes src[0..n) into dst (n bytes of room) for an encoding that holds
// exactly the units below limit. Each other unit is passed to onBad, which
// either throws or returns the replacement byte.
template <class OnBad>
inline void narrowBelowOrReplace(const XMLCh* src, XMLByte* dst, XMLSize_t n, const XMLCh limit,
                                 OnBad onBad)
{
    XMLSize_t i = 0;
    while (i < n) {
        i += narrowPrefixBelow(src + i, dst + i, n - i, limit);
        if (i == n)
            break;
        dst[i] = onBad(src[i]);
        ++i;
    }
}

} // namespace TranscoderRuns
} // namespace tarkelc_3_1

#endif
