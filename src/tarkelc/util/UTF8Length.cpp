#include <tarkelc/util/UTF8Length.hpp>

#include <tarkelc/util/HotPath.hpp>

#include <cstring>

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
            if (HotPath::allASCII(HotPath::either(HotPath::load(text), HotPath::load(text + length - 8))))
                return length;
        }
        HotPath::UTF8ExtraCounter counter;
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
                        HotPath::lanesFrom(static_cast<unsigned int>(8 - (length - at))));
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
        std::memcpy(&head, text, sizeof(head));
        std::memcpy(&tail, text + length - 4, sizeof(tail));
        if (!((head | tail) & 0xFF80FF80FF80FF80ull))
            return length;
        HotPath::UTF8ExtraCounter counter;
        counter.add(HotPath::loadFourAndFour(text, text + length - 4),
                    HotPath::either(HotPath::lanesFrom(12 - static_cast<unsigned int>(length)),
                                    HotPath::lowLanes()));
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
