// Internal: the one kit of the hot paths. Inlining and branch hints, and the
// block classifiers of the reader, the start-tag scanner, the transcoders
// and the formatter: eight UTF-16 code units (or sixteen bytes) tested at
// once with SSE2, which every x86-64 has. Code outside this header uses the
// blocks only through the functions here, and has a loop one unit at a time
// for targets without them (TARKELC_SSE2 is 0 there).
#ifndef TARKELC_HOTPATH_HPP
#define TARKELC_HOTPATH_HPP

#include <tarkelc/util/TarkelDefs.hpp>

#if defined(__GNUC__) || defined(__clang__)
#  define TARKELC_ALWAYS_INLINE inline __attribute__((always_inline))
#  define TARKELC_NOINLINE __attribute__((noinline))
#  define TARKELC_LIKELY(x) __builtin_expect(!!(x), 1)
#  define TARKELC_UNLIKELY(x) __builtin_expect(!!(x), 0)
#else
#  define TARKELC_ALWAYS_INLINE inline
#  define TARKELC_NOINLINE
#  define TARKELC_LIKELY(x) (x)
#  define TARKELC_UNLIKELY(x) (x)
#endif

#if defined(__SSE2__)
#  include <emmintrin.h>
#  define TARKELC_SSE2 1
#else
#  define TARKELC_SSE2 0
#endif

namespace tarkelc_3_1 {
namespace HotPath {

// Bit scans of masks that are not 0.
TARKELC_ALWAYS_INLINE unsigned int lowestBit(const unsigned int mask)
{
    return static_cast<unsigned int>(__builtin_ctz(mask));
}
TARKELC_ALWAYS_INLINE unsigned int highestBit(const unsigned int mask)
{
    return 31u - static_cast<unsigned int>(__builtin_clz(mask));
}
TARKELC_ALWAYS_INLINE unsigned int lowestBit64(const XMLUInt64 mask)
{
    return static_cast<unsigned int>(__builtin_ctzll(mask));
}

// The length of a terminated string. It reads no unit after the
// terminator, so it never leaves the string's own object (a block read
// would, and sanitizers rightly report it).
TARKELC_ALWAYS_INLINE XMLSize_t stringLength(const XMLCh* const text)
{
    const XMLCh* at = text;
    while (true) {
        if (!at[0])
            return static_cast<XMLSize_t>(at - text);
        if (!at[1])
            return static_cast<XMLSize_t>(at + 1 - text);
        if (!at[2])
            return static_cast<XMLSize_t>(at + 2 - text);
        if (!at[3])
            return static_cast<XMLSize_t>(at + 3 - text);
        at += 4;
    }
}

#if TARKELC_SSE2
typedef __m128i Block;

// Eight units (sixteen bytes) from anywhere; the caller keeps them inside
// its buffer.
TARKELC_ALWAYS_INLINE Block load(const void* const at)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}
TARKELC_ALWAYS_INLINE void store(void* const at, const Block v)
{
    _mm_storeu_si128(static_cast<__m128i*>(at), v);
}
TARKELC_ALWAYS_INLINE Block units(const XMLCh ch)
{
    return _mm_set1_epi16(static_cast<short>(ch));
}
// All ones in the lanes that equal ch.
TARKELC_ALWAYS_INLINE Block equal(const Block v, const Block ch)
{
    return _mm_cmpeq_epi16(v, ch);
}
TARKELC_ALWAYS_INLINE Block either(const Block a, const Block b)
{
    return _mm_or_si128(a, b);
}
// The lanes of a that b lacks.
TARKELC_ALWAYS_INLINE Block andNot(const Block a, const Block b)
{
    return _mm_andnot_si128(b, a);
}
// All ones in the lanes that hold printable ASCII, 0x20 to 0x7E: moved by
// 0x7FE0 that range is the lowest of the signed values.
TARKELC_ALWAYS_INLINE Block printableASCII(const Block v)
{
    return _mm_cmplt_epi16(_mm_add_epi16(v, _mm_set1_epi16(0x7FE0)),
                           _mm_set1_epi16(static_cast<short>(0x7FE0 + 0x7F - 0x10000)));
}
// Two bits per lane (low lane first), set where the lane is all ones.
TARKELC_ALWAYS_INLINE unsigned int laneMask(const Block v)
{
    return static_cast<unsigned int>(_mm_movemask_epi8(v));
}
// The count of the first lanes that are all ones, from laneMask bits; 8
// when all are.
TARKELC_ALWAYS_INLINE unsigned int leadingLanes(const unsigned int mask)
{
    return mask == 0xFFFF ? 8u : lowestBit(~mask) / 2;
}
// The eight units, narrowed to bytes, stored at out (eight bytes).
TARKELC_ALWAYS_INLINE void storeNarrow(XMLByte* const out, const Block v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
}

// The one "plain text" test of the hot paths: laneMask bits of the lanes
// that hold printable ASCII and none of the characters special marks
// (all ones in their lanes: an either() of equal()s). Such runs need no
// look at the character tables.
TARKELC_ALWAYS_INLINE unsigned int printableExcept(const Block v, const Block special)
{
    return laneMask(andNot(printableASCII(v), special));
}

// Sixteen units as bytes: units above 0xFF become 0xFF (saturated; 0 for
// those above 0x7FFF read as signed), never a printable ASCII byte.
TARKELC_ALWAYS_INLINE Block narrowPair(const Block low, const Block high)
{
    return _mm_packus_epi16(low, high);
}
TARKELC_ALWAYS_INLINE Block bytes(const char ch)
{
    return _mm_set1_epi8(ch);
}
TARKELC_ALWAYS_INLINE Block equalBytes(const Block v, const Block ch)
{
    return _mm_cmpeq_epi8(v, ch);
}
// printableExcept on sixteen bytes: one bit per byte.
TARKELC_ALWAYS_INLINE unsigned int printableBytesExcept(const Block v, const Block special)
{
    // 0x20-0x7E, moved up by 0x60, are the signed bytes below -33.
    const Block printable = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x60)), _mm_set1_epi8(-33));
    return laneMask(andNot(printable, special));
}
// Bytes to units: the first eight and the last eight bytes, widened.
TARKELC_ALWAYS_INLINE Block widenLow(const Block v)
{
    return _mm_unpacklo_epi8(v, _mm_setzero_si128());
}
TARKELC_ALWAYS_INLINE Block widenHigh(const Block v)
{
    return _mm_unpackhi_epi8(v, _mm_setzero_si128());
}
// One bit per byte whose top bit is set (not ASCII).
TARKELC_ALWAYS_INLINE unsigned int highBytes(const Block v)
{
    return laneMask(v);
}
// All ones in the lanes of the units from 0xA0 on that are plain text in
// every character table: 0xA0-0xD7FF but LSEP (0x2028, a line end where NEL
// and LSEP are), and 0xE000-0xFFFD. Not surrogates, not 0x80-0x9F
// (restricted in XML 1.1, NEL among them).
TARKELC_ALWAYS_INLINE Block plainWide(const Block v)
{
    // Moved by 0x8000, the unsigned order of the units is the signed one.
    const Block x = _mm_xor_si128(v, _mm_set1_epi16(static_cast<short>(0x8000)));
    const Block bmp = _mm_and_si128(_mm_cmpgt_epi16(x, _mm_set1_epi16(static_cast<short>(0x009F ^ 0x8000))),
                                    _mm_cmplt_epi16(x, _mm_set1_epi16(static_cast<short>(0xD800 ^ 0x8000))));
    const Block upper = _mm_and_si128(_mm_cmpgt_epi16(x, _mm_set1_epi16(static_cast<short>(0xDFFF ^ 0x8000))),
                                      _mm_cmplt_epi16(x, _mm_set1_epi16(static_cast<short>(0xFFFE ^ 0x8000))));
    return _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(0x2028)), _mm_or_si128(bmp, upper));
}
// plainWide of sixteen units: one bit per unit.
TARKELC_ALWAYS_INLINE unsigned int plainWideUnits(const Block low, const Block high)
{
    return laneMask(_mm_packs_epi16(plainWide(low), plainWide(high)));
}
// One bit per unit of low and high (sixteen units) that has a bit of
// above set.
TARKELC_ALWAYS_INLINE unsigned int unitsWith(const Block low, const Block high, const Block above)
{
    const Block zero = _mm_setzero_si128();
    const Block okLow = _mm_cmpeq_epi16(_mm_and_si128(low, above), zero);
    const Block okHigh = _mm_cmpeq_epi16(_mm_and_si128(high, above), zero);
    return ~laneMask(_mm_packs_epi16(okLow, okHigh)) & 0xFFFF;
}
// One bit per unit of low and high (sixteen units) whose bits under mask
// equal value.
TARKELC_ALWAYS_INLINE unsigned int unitsMatching(const Block low, const Block high, const Block mask,
                                                 const Block value)
{
    const Block hitLow = _mm_cmpeq_epi16(_mm_and_si128(low, mask), value);
    const Block hitHigh = _mm_cmpeq_epi16(_mm_and_si128(high, mask), value);
    return laneMask(_mm_packs_epi16(hitLow, hitHigh));
}
// UTF-8 length counting in blocks. The extra bytes of text without surrogates: each lane adds -1 for a unit
// below 0x80 and -1 for one below 0x800 to a running block, so the extra
// bytes are 2 per unit plus the (negative) sum of the lanes. The lanes of
// the blocks that overlap the ones before are masked out. No branch
// depends on the text but the one that sends surrogates to countExact.
class UTF8ExtraCounter {
public:
    UTF8ExtraCounter()
        : fSums(_mm_setzero_si128()), fSurrogates(_mm_setzero_si128()), fBelow80(units(0xFF80)),
          fBelow800(units(0xF800)), fSurrogate(units(0xD800))
    {
    }
    // Eight units; keep is all ones in the lanes that count.
    TARKELC_ALWAYS_INLINE void add(const Block v, const Block keep)
    {
        const Block zero = _mm_setzero_si128();
        const Block high = _mm_and_si128(v, fBelow800);
        const Block small =
            _mm_add_epi16(_mm_cmpeq_epi16(_mm_and_si128(v, fBelow80), zero), _mm_cmpeq_epi16(high, zero));
        fSums = _mm_add_epi16(fSums, _mm_and_si128(small, keep));
        fSurrogates = _mm_or_si128(fSurrogates, _mm_and_si128(_mm_cmpeq_epi16(high, fSurrogate), keep));
    }
    void add(const Block v) { add(v, _mm_cmpeq_epi16(v, v)); }
    bool sawSurrogate() const { return laneMask(fSurrogates) != 0; }
    // The sum of the lanes (each at least -2 per block added since the last
    // take, so 16,000 blocks fit the 16 bits of a lane), and a fresh start.
    XMLSize_t takeExtra(const XMLSize_t units)
    {
        const Block pairs = _mm_madd_epi16(fSums, _mm_set1_epi16(1));
        const Block halves = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, 0x4E));
        const Block sum = _mm_add_epi32(halves, _mm_shuffle_epi32(halves, 0xB1));
        fSums = _mm_setzero_si128();
        return 2 * units + static_cast<XMLSize_t>(static_cast<XMLSSize_t>(_mm_cvtsi128_si32(sum)));
    }

private:
    Block fSums;
    Block fSurrogates;
    const Block fBelow80;
    const Block fBelow800;
    const Block fSurrogate;
};

// All ones in the lanes from first on.
TARKELC_ALWAYS_INLINE Block lanesFrom(const unsigned int first)
{
    return _mm_cmpgt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7),
                           _mm_set1_epi16(static_cast<short>(first) - 1));
}

// Four units from first in the low half, four from second in the high
// half.
TARKELC_ALWAYS_INLINE Block loadFourAndFour(const XMLCh* const first, const XMLCh* const second)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
}
// All ones in the four low lanes.
TARKELC_ALWAYS_INLINE Block lowLanes()
{
    return _mm_setr_epi16(-1, -1, -1, -1, 0, 0, 0, 0);
}
// Whether all eight units are below 0x80.
TARKELC_ALWAYS_INLINE bool allASCII(const Block v)
{
    return laneMask(_mm_cmpeq_epi16(_mm_and_si128(v, units(0xFF80)), _mm_setzero_si128())) == 0xFFFF;
}
#endif

} // namespace HotPath
} // namespace tarkelc_3_1

#endif
