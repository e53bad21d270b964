// Small helpers of the regular-expression engine: surrogates, line ends,
// word characters and the removal of extended-mode comments.
#ifndef TARKELC_REGXUTIL_HPP
#define TARKELC_REGXUTIL_HPP

#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT RegxUtil {
public:
    static XMLInt32 composeFromSurrogate(XMLCh high, XMLCh low)
    {
        return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
    }
    static void decomposeToSurrogates(XMLInt32 ch, XMLCh& high, XMLCh& low)
    {
        ch -= 0x10000;
        high = (XMLCh)((ch >> 10) + 0xD800);
        low = (XMLCh)((ch & 0x3FF) + 0xDC00);
    }
    // A new two-unit string (owned by the caller).
    static XMLCh* decomposeToSurrogates(XMLInt32 ch, MemoryManager* manager);
    static bool isHighSurrogate(XMLCh ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
    static bool isLowSurrogate(XMLCh ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }
    static bool isEOLChar(XMLCh ch)
    {
        return ch == 0x0A || ch == 0x0D || ch == 0x2028 || ch == 0x2029;
    }
    static bool isWordChar(XMLCh ch)
    {
        return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || ch == u'_' ||
               (ch >= u'a' && ch <= u'z');
    }
    // Writes ch as one or two code units; returns how many.
    static XMLSize_t encode(XMLInt32 ch, XMLCh* out)
    {
        if (ch > 0xFFFF) {
            decomposeToSurrogates(ch, out[0], out[1]);
            return 2;
        }
        out[0] = (XMLCh)ch;
        return 1;
    }
    static XMLCh* stripExtendedComment(const XMLCh* expression, MemoryManager* manager);
};

} // namespace tarkelc_3_1

#endif
