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

#if TARKELC_SSE2
// The extra bytes of the units of (a, b) in lanes (one bit per unit), or of
// the eight in a when lanes is 0xFF. A low surrogate pairs with a high one in
// the lane before it, or in the unit before the block when highBefore is 1;
// highBefore becomes the high-surrogate bit of lane last.
TARKELC_ALWAYS_INLINE XMLSize_t blockExtra(const HotPath::Block a, const HotPath::Block b,
                                           const unsigned int lanes, const unsigned int last,
                                           unsigned int& highBefore)
{
    const unsigned int wide = HotPath::unitsWith(a, b, HotPath::units(0xFF80)) & lanes;
    if (TARKELC_LIKELY(!wide)) {
        highBefore = 0;
        return 0;
    }
    const unsigned int from800 = HotPath::unitsWith(a, b, HotPath::units(0xF800)) & lanes;
    const HotPath::Block surrogateBits = HotPath::units(0xFC00);
    const unsigned int highs = HotPath::unitsMatching(a, b, surrogateBits, HotPath::units(0xD800));
    const unsigned int lows = HotPath::unitsMatching(a, b, surrogateBits, HotPath::units(0xDC00)) & lanes;
    const unsigned int pairs = ((highs << 1) | highBefore) & lows;
    highBefore = (highs >> last) & 1u;
    return static_cast<XMLSize_t>(__builtin_popcount(wide)) +
           static_cast<XMLSize_t>(__builtin_popcount(from800)) -
           2 * static_cast<XMLSize_t>(__builtin_popcount(pairs));
}
#endif

// The length of text[at..length) added to total, highBefore as left by text[at - 1].
XMLSize_t countFrom(const XMLCh* const text, XMLSize_t at, const XMLSize_t length, XMLSize_t total,
                    unsigned int highBefore)
{
    total += length - at;
    // Short runs (most text between tags) are usually all ASCII: one compare
    // per unit settles them.
    if (length - at < 16) {
        while (at < length && text[at] < 0x80)
            ++at;
        if (at == length)
            return total;
    }
#if TARKELC_SSE2
    for (; at + 16 <= length; at += 16)
        total += blockExtra(HotPath::load(text + at), HotPath::load(text + at + 8), 0xFFFF, 15,
                            highBefore);
    if (at < length && length >= 16) {
        // The rest is the end of the last sixteen units: counting only their
        // new lanes saves the loops of a ragged end and their mispredictions.
        // The unit before the first new lane is in the block.
        const unsigned int rest = static_cast<unsigned int>(length - at);
        unsigned int inBlock = 0;
        return total + blockExtra(HotPath::load(text + length - 16), HotPath::load(text + length - 8),
                                  (0xFFFFu << (16 - rest)) & 0xFFFFu, 15, inBlock);
    }
    if (at + 8 <= length) {
        const HotPath::Block a = HotPath::load(text + at);
        total += blockExtra(a, a, 0xFF, 7, highBefore);
        at += 8;
    }
#endif
    for (; at < length; ++at)
        total += unitExtra(text[at], highBefore);
    return total;
}

} // namespace

XMLSize_t UTF8Length::of(const XMLCh* const text, const XMLSize_t length)
{
    return text ? countFrom(text, 0, length, 0, 0) : 0;
}

XMLSize_t UTF8Length::of(const XMLCh* const text)
{
    if (!text)
        return 0;
    // Most attribute values are short and ASCII: they are counted while
    // their end is found. From the first other unit, the rest is measured
    // and then counted in blocks.
    XMLSize_t at = 0;
    XMLCh u;
    while ((u = text[at]) != 0 && u < 0x80)
        ++at;
    if (!u)
        return at;
    return countFrom(text, at, at + HotPath::stringLength(text + at), at, 0);
}

} // namespace tarkelc_3_1
