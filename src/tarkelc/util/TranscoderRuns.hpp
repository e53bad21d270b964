// Internal: copies of byte/code-unit runs shared by the transcoders, 16 at a
// time with SSE2 (part of every x86-64) and one at a time elsewhere.
#ifndef TARKELC_TRANSCODERRUNS_HPP
#define TARKELC_TRANSCODERRUNS_HPP

#include <tarkelc/util/TarkelDefs.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarkelc_3_1 {
namespace TranscoderRuns {

// Widens the leading bytes below 0x80 of src[0..n) into dst and returns how
// many there were. dst (and sizes, which get 1 per unit) may be written up
// to n entries, beyond the returned count.
template <bool WithSizes>
inline __attribute__((always_inline)) XMLSize_t
widenAsciiPrefix(const XMLByte* src, XMLCh* dst, unsigned char* sizes, XMLSize_t n)
{
    XMLSize_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(v, zero));
        if (WithSizes)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sizes + i), _mm_set1_epi8(1));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (mask)
            return i + static_cast<unsigned>(__builtin_ctz(mask));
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
inline __attribute__((always_inline)) XMLSize_t
narrowPrefixBelow(const XMLCh* src, XMLByte* dst, XMLSize_t n, const XMLCh limit)
{
    XMLSize_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // A unit is in range when its bits above the limit are all clear.
    const __m128i high = _mm_set1_epi16(static_cast<short>(~(limit - 1)));
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
        // In-range units are at most 0xFF, so the saturating pack keeps them.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(a, b));
        const __m128i okA = _mm_cmpeq_epi16(_mm_and_si128(a, high), zero);
        const __m128i okB = _mm_cmpeq_epi16(_mm_and_si128(b, high), zero);
        const unsigned mask =
            ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(okA, okB))) & 0xFFFF;
        if (mask)
            return i + static_cast<unsigned>(__builtin_ctz(mask));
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
