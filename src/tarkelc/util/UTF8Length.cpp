#include <tarkelc/util/UTF8Length.hpp>

#include <tarkelc/util/HotPath.hpp>

namespace tarkelc_3_1 {

namespace {

// Every unit counts 1, plus 1 from 0x80 and 1 more from 0x800; a high
// surrogate followed by a low one then counts 3 + 3 where the pair takes 4,
// so each pair takes 2 off. highBefore is 1 when the unit before is a high
// surrogate.
TARKELC_ALWAYS_INLINE XMLSize_t unitExtra(const XMLCh u, unsigned int& highBefore)
{
    if (TARKELC_LIKELY(u < 0x80)) {
        highBefore = 0;
        return 0;
    }
    XMLSize_t extra = 1 + (u >= 0x800);
    if (highBefore && (u & 0xFC00) == 0xDC00)
        extra -= 2;
    highBefore = (u & 0xFC00) == 0xD800;
    return extra;
}

// Unit by unit, pairs exact: text holding surrogates, and targets without
// blocks.
XMLSize_t countExact(const XMLCh* const text, const XMLSize_t length)
{
    XMLSize_t total = length;
    unsigned int highBefore = 0;
    for (XMLSize_t at = 0; at < length; ++at)
        total += unitExtra(text[at], highBefore);
    return total;
}

#if TARKELC_SSE2
// The extra bytes of text without surrogates: each lane adds -1 for a unit
// below 0x80 and -1 for one below 0x800 to a running block, so the extra
// bytes are 2 per unit plus the (negative) sum of the lanes. The lanes of
// the blocks that overlap the ones before are masked out. No branch
// depends on the text but the one that sends surrogates to countExact.
class BlockCounter {
public:
    BlockCounter()
        : fSums(_mm_setzero_si128()), fSurrogates(_mm_setzero_si128()), fBelow80(HotPath::units(0xFF80)),
          fBelow800(HotPath::units(0xF800)), fSurrogate(HotPath::units(0xD800))
    {
    }
    // Eight units; keep is all ones in the lanes that count.
    TARKELC_ALWAYS_INLINE void add(const HotPath::Block v, const HotPath::Block keep)
    {
        const HotPath::Block zero = _mm_setzero_si128();
        const HotPath::Block high = _mm_and_si128(v, fBelow800);
        const HotPath::Block small =
            _mm_add_epi16(_mm_cmpeq_epi16(_mm_and_si128(v, fBelow80), zero), _mm_cmpeq_epi16(high, zero));
        fSums = _mm_add_epi16(fSums, _mm_and_si128(small, keep));
        fSurrogates = _mm_or_si128(fSurrogates, _mm_and_si128(_mm_cmpeq_epi16(high, fSurrogate), keep));
    }
    void add(const HotPath::Block v) { add(v, _mm_cmpeq_epi16(v, v)); }
    bool sawSurrogate() const { return HotPath::laneMask(fSurrogates) != 0; }
    // The sum of the lanes (each at least -2 per block added since the last
    // take, so 16,000 blocks fit the 16 bits of a lane), and a fresh start.
    XMLSize_t takeExtra(const XMLSize_t units)
    {
        const HotPath::Block pairs = _mm_madd_epi16(fSums, _mm_set1_epi16(1));
        const HotPath::Block halves = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, 0x4E));
        const HotPath::Block sum = _mm_add_epi32(halves, _mm_shuffle_epi32(halves, 0xB1));
        fSums = _mm_setzero_si128();
        return 2 * units + static_cast<XMLSize_t>(static_cast<XMLSSize_t>(_mm_cvtsi128_si32(sum)));
    }

private:
    HotPath::Block fSums;
    HotPath::Block fSurrogates;
    const HotPath::Block fBelow80;
    const HotPath::Block fBelow800;
    const HotPath::Block fSurrogate;
};

// All ones in the lanes from first on.
TARKELC_ALWAYS_INLINE HotPath::Block lanesFrom(const unsigned int first)
{
    return _mm_cmpgt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7),
                           _mm_set1_epi16(static_cast<short>(first) - 1));
}

// Four units, in the low half of a block.
TARKELC_ALWAYS_INLINE HotPath::Block loadFour(const XMLCh* const at)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
}
#endif

} // namespace

XMLSize_t UTF8Length::of(const XMLCh* const text, const XMLSize_t length)
{
    if (!text)
        return 0;
#if TARKELC_SSE2
    // Text of four units or more is counted in blocks of eight; the last
    // (or the only) block overlaps the one before it and counts only its new
    // lanes, so no loop runs for a ragged end.
    if (length >= 8) {
        // Most runs of up to sixteen units are ASCII: two loads settle them.
        if (length <= 16) {
            const HotPath::Block both = _mm_or_si128(HotPath::load(text), HotPath::load(text + length - 8));
            if (HotPath::laneMask(_mm_cmpeq_epi16(_mm_and_si128(both, HotPath::units(0xFF80)),
                                                  _mm_setzero_si128()))
                == 0xFFFF)
                return length;
        }
        BlockCounter counter;
        XMLSize_t extra = 0;
        // Units added since the last take of the sums.
        XMLSize_t pending = 0;
        XMLSize_t at = 0;
        for (; at + 8 <= length; at += 8) {
            counter.add(HotPath::load(text + at));
            pending += 8;
            if (TARKELC_UNLIKELY(pending == 8 * 16000)) {
                extra += counter.takeExtra(pending);
                pending = 0;
            }
        }
        if (at < length) {
            counter.add(HotPath::load(text + length - 8),
                        lanesFrom(static_cast<unsigned int>(8 - (length - at))));
            pending += length - at;
        }
        if (TARKELC_UNLIKELY(counter.sawSurrogate()))
            return countExact(text, length);
        return length + extra + counter.takeExtra(pending);
    }
    if (length >= 4) {
        // Units 0-3 and the last four, whose lanes before the fifth unit
        // repeat the first ones; mostly ASCII.
        XMLUInt64 head;
        XMLUInt64 tail;
        __builtin_memcpy(&head, text, sizeof(head));
        __builtin_memcpy(&tail, text + length - 4, sizeof(tail));
        if (!((head | tail) & 0xFF80FF80FF80FF80ull))
            return length;
        BlockCounter counter;
        counter.add(_mm_unpacklo_epi64(loadFour(text), loadFour(text + length - 4)),
                    _mm_or_si128(lanesFrom(12 - static_cast<unsigned int>(length)),
                                 _mm_setr_epi16(-1, -1, -1, -1, 0, 0, 0, 0)));
        if (TARKELC_UNLIKELY(counter.sawSurrogate()))
            return countExact(text, length);
        return length + counter.takeExtra(length);
    }
#endif
    return countExact(text, length);
}

XMLSize_t UTF8Length::of(const XMLCh* const text)
{
    if (!text)
        return 0;
    // Most attribute values are short and ASCII: they are counted while
    // their end is found (no block may be read past it). From the first
    // other unit, the rest is measured and then counted in blocks.
    XMLSize_t at = 0;
    XMLCh u;
    while ((u = text[at]) != 0 && u < 0x80)
        ++at;
    if (!u)
        return at;
    return at + of(text + at, HotPath::stringLength(text + at));
}

} // namespace tarkelc_3_1
