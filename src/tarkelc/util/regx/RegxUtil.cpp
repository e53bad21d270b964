/*
 * Builds new zero-terminated strings from the given manager: a character as its surrogate pair,
 * and an expression without its extended-mode blanks and comments.
 */
#include <tarkelc/util/regx/RegxUtil.hpp>

#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

XMLCh* RegxUtil::decomposeToSurrogates(XMLInt32 ch, MemoryManager* manager)
{
    // ch must be above 0xFFFF; 0x1F600 becomes 0xD83D, 0xDE00, 0.
    XMLCh* pair = (XMLCh*)manager->allocate(3 * sizeof(XMLCh));
    decomposeToSurrogates(ch, pair[0], pair[1]);
    pair[2] = 0;
    return pair;
}

XMLCh* RegxUtil::stripExtendedComment(const XMLCh* expression, MemoryManager* manager)
{
    const XMLSize_t len = expression ? XMLString::stringLen(expression) : 0;
    // No step writes more units than it reads, so len + 1 suffice; a null expression gives an
    // empty string.
    XMLCh* out = (XMLCh*)manager->allocate((len + 1) * sizeof(XMLCh));
    auto isSpace = [](XMLCh c) {
        return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20;
    };
    XMLSize_t o = 0;
    for (XMLSize_t i = 0; i < len; ++i) {
        const XMLCh c = expression[i];
        if (isSpace(c))
            continue;
        if (c == u'#') {
            while (i < len && expression[i] != 0x0A && expression[i] != 0x0D)
                ++i;
            continue;
        }
        if (c == u'\\' && i + 1 < len) {
            // An escaped blank or # stays, without its backslash; other escapes are copied whole,
            // so the second backslash of a pair cannot escape what follows.
            const XMLCh next = expression[i + 1];
            if (isSpace(next) || next == u'#') {
                out[o++] = next;
            } else {
                out[o++] = c;
                out[o++] = next;
            }
            ++i;
            continue;
        }
        out[o++] = c;
    }
    out[o] = 0;
    return out;
}

} // namespace tarkelc_3_1
