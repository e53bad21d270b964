/*
 * Compares and converts null-terminated strings one code unit at a time through the class's case
 * tables. Both comparisons share one loop, and the conversions overwrite each unit in place, so a
 * string's length never changes.
 */
#include <tarkelc/util/UnicodeCaseMap.hpp>

namespace tarkelc_3_1 {

int UnicodeCaseMap::compareIString(const XMLCh* str1, const XMLCh* str2)
{
    // The largest XMLSize_t serves as no limit, so only a difference or the terminator ends the
    // loop.
    return compareNIString(str1, str2, ~XMLSize_t(0));
}

int UnicodeCaseMap::compareNIString(const XMLCh* str1, const XMLCh* str2, XMLSize_t maxChars)
{
    static const XMLCh kEmpty[] = {0};
    const XMLCh* p1 = str1 ? str1 : kEmpty;
    const XMLCh* p2 = str2 ? str2 : kEmpty;
    for (XMLSize_t i = 0; i < maxChars; ++i) {
        const XMLCh c1 = p1[i];
        const XMLCh c2 = p2[i];
        // Identical units need no table lookup. Otherwise the folded values decide: 'a' against
        // 'B' gives 97 - 98 = -1.
        if (c1 != c2) {
            const int diff = static_cast<int>(foldCase(c1)) - static_cast<int>(foldCase(c2));
            if (diff)
                return diff;
        }
        // Both strings end here together; a shorter one has already returned a difference.
        if (!c1)
            return 0;
    }
    return 0;
}

void UnicodeCaseMap::upperCase(XMLCh* toUpperCase)
{
    if (!toUpperCase)
        return;
    for (XMLCh* p = toUpperCase; *p; ++p)
        *p = toUpper(*p);
}

void UnicodeCaseMap::lowerCase(XMLCh* toLowerCase)
{
    if (!toLowerCase)
        return;
    for (XMLCh* p = toLowerCase; *p; ++p)
        *p = toLower(*p);
}

} // namespace tarkelc_3_1
