// Base of the value classes of the ordered simple types (decimals, floating
// point numbers, dates and durations): what the facet validators keep as bounds
// and enumeration values.
#ifndef TARKELC_XMLNUMBER_HPP
#define TARKELC_XMLNUMBER_HPP

#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLNumber : public XMemory {
public:
    enum NumberType { Float, Double, BigDecimal, DateTime, UnKnown };

    virtual ~XMLNumber();

    // The text the value was made from, unchanged.
    virtual const XMLCh* getRawData() const = 0;
    virtual const XMLCh* getFormattedString() const = 0;
    virtual int getSign() const = 0;

protected:
    // The units of a number text of 8 to 16 units, one bit for each unit
    // (unit 0 the lowest) in the set of its class.
    struct UnitClasses {
        unsigned digits; // '0' to '9'
        unsigned points; // '.'
        unsigned signs;  // '+' and '-'
        unsigned marks;  // 'e' and 'E'
        unsigned all;    // every unit
    };
    // The classes of the `len` units (8 to 16) at `text`, found at once,
    // with no branch on where each falls; the marks only when asked for
    // (none otherwise).
    template <bool WithMarks>
    TARKELC_ALWAYS_INLINE static UnitClasses classifyUnits(const XMLCh* const text,
                                                           const XMLSize_t len)
    {
        UnitClasses out;
        out.all = (1u << len) - 1;
#if TARKELC_SSE2
        using namespace HotPath;
        // Units 0-7, then units len-8 to len-1, as bytes (units above 0xFF
        // become bytes in no class).
        const Block v = narrowPair(load(text), load(text + len - 8));
        const auto mask = [&](const Block hits) {
            const unsigned m = laneMask(hits);
            return (m & 0xFFu) | ((m >> 8) << (len - 8));
        };
        // '0'-'9', moved up by 0x50, are the ten lowest signed bytes: one
        // comparison in place of ten.
        out.digits =
            mask(_mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x50)), _mm_set1_epi8(-128 + 10)));
        out.points = mask(equalBytes(v, bytes('.')));
        out.signs = mask(either(equalBytes(v, bytes('+')), equalBytes(v, bytes('-'))));
        out.marks =
            WithMarks ? mask(either(equalBytes(v, bytes('e')), equalBytes(v, bytes('E')))) : 0;
#else
        out.digits = out.points = out.signs = out.marks = 0;
        for (XMLSize_t i = 0; i < len; ++i) {
            const XMLCh ch = text[i];
            out.digits |= unsigned(ch >= u'0' && ch <= u'9') << i;
            out.points |= unsigned(ch == u'.') << i;
            out.signs |= unsigned(ch == u'+' || ch == u'-') << i;
            out.marks |= unsigned(WithMarks && (ch == u'e' || ch == u'E')) << i;
        }
#endif
        return out;
    }

    XMLNumber() = default;
    XMLNumber(const XMLNumber&) = default;
    XMLNumber& operator=(const XMLNumber&) = default;
};

} // namespace tarkelc_3_1

#endif
