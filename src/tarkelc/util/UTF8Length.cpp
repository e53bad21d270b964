#include <tarkelc/util/UTF8Length.hpp>

#include <tarkelc/util/HotPath.hpp>

namespace tarkelc_3_1 {

namespace {

inline bool isHigh(const XMLCh u)
{
    return (u & 0xFC00) == 0xD800;
}

inline bool isLow(const XMLCh u)
{
    return (u & 0xFC00) == 0xDC00;
}

} // namespace

XMLSize_t UTF8Length::of(const XMLCh* const text, const XMLSize_t length)
{
    if (!text)
        return 0;
    // Every unit counts 1, plus 1 from 0x80 and 1 more from 0x800; a high
    // surrogate followed by a low one then counts 3 + 3 where the pair takes
    // 4, so each pair takes 2 off.
    XMLSize_t total = length;
    XMLSize_t i = 0;
    // Set when the unit before i is a high surrogate.
    unsigned int highBefore = 0;
#if TARKELC_SSE2
    const HotPath::Block from80 = HotPath::units(0xFF80);
    const HotPath::Block from800 = HotPath::units(0xF800);
    const HotPath::Block surrogateBits = HotPath::units(0xFC00);
    const HotPath::Block high = HotPath::units(0xD800);
    const HotPath::Block low = HotPath::units(0xDC00);
    for (; i + 16 <= length; i += 16) {
        const HotPath::Block a = HotPath::load(text + i);
        const HotPath::Block b = HotPath::load(text + i + 8);
        const unsigned int wide = HotPath::unitsWith(a, b, from80);
        if (TARKELC_LIKELY(!wide)) {
            highBefore = 0;
            continue;
        }
        total += static_cast<XMLSize_t>(__builtin_popcount(wide)) +
                 static_cast<XMLSize_t>(__builtin_popcount(HotPath::unitsWith(a, b, from800)));
        const unsigned int highs = HotPath::unitsMatching(a, b, surrogateBits, high);
        const unsigned int lows = HotPath::unitsMatching(a, b, surrogateBits, low);
        const unsigned int pairs = ((highs << 1) | highBefore) & lows;
        total -= 2 * static_cast<XMLSize_t>(__builtin_popcount(pairs));
        highBefore = (highs >> 15) & 1u;
    }
#endif
    for (; i < length; ++i) {
        const XMLCh u = text[i];
        total += (u >= 0x80) + (u >= 0x800);
        if (highBefore && isLow(u))
            total -= 2;
        highBefore = isHigh(u);
    }
    return total;
}

XMLSize_t UTF8Length::of(const XMLCh* const text)
{
    return text ? of(text, HotPath::stringLength(text)) : 0;
}

} // namespace tarkelc_3_1
