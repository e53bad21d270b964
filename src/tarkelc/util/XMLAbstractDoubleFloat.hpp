// Common part of the float and double values: the lexical checks, the special
// values INF, -INF and NaN, the order and the canonical text. The subclasses
// convert the text with the rounding of their own width.
#ifndef TARKELC_XMLABSTRACTDOUBLEFLOAT_HPP
#define TARKELC_XMLABSTRACTDOUBLEFLOAT_HPP

#include <tarkelc/util/XMLNumber.hpp>

#include <charconv>
#include <limits>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLAbstractDoubleFloat : public XMLNumber {
public:
    enum LiteralType { NegINF = 0, PosINF = 1, NaN = 2, SpecialTypeNum = 3, Normal = 4 };

    ~XMLAbstractDoubleFloat() override;

    // -1, 0 or 1; 2 when the two are not comparable (NaN against a number).
    static int compareValues(const XMLAbstractDoubleFloat* const lValue,
                             const XMLAbstractDoubleFloat* const rValue,
                             MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // The canonical text of a double, or null when the text is not one.
    static XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                             MemoryManager* const memMgr =
                                                 XMLPlatformUtils::fgMemoryManager);

    // Raises NumberFormatException, as the constructors do, when `text` is
    // not a float or double; converts nothing (every such text has a value).
    static void checkLexical(const XMLCh* const text, MemoryManager* const manager);

    const XMLCh* getRawData() const override { return fRawData; }
    // The canonical text of the value (built on first use).
    const XMLCh* getFormattedString() const override;
    int getSign() const override { return fSign; }

    double getValue() const { return fValue; }
    LiteralType getType() const { return fType; }
    bool isDataConverted() const { return fDataConverted; }
    bool isDataOverflowed() const { return fDataOverflowed; }
    bool isSpecialValue() const { return fType < SpecialTypeNum; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    explicit XMLAbstractDoubleFloat(MemoryManager* const manager);

    // Checks and converts `strValue`; the subclass constructors call it.
    void init(const XMLCh* const strValue);

    // Converts the checked ASCII text `text` (`len` characters, no white
    // space, not a special value) with the subclass's width, setting fValue,
    // fDataConverted and fDataOverflowed. `nearZero` tells whether an out of
    // range text is too small rather than too large.
    virtual void checkBoundary(const char* text, XMLSize_t len) = 0;

    // The conversion of checkBoundary in the width of T: the nearest T, or
    // zero or an infinity (marked as converted) out of T's range.
    template <class T>
    void convertTo(const char* text, XMLSize_t len);

    // Writes the shortest text that reads back as `value` in the canonical
    // form d.dddEn.
    static XMLCh* formatValue(double value, bool asFloat, MemoryManager* const manager);
    // Whether an out-of-range text is too small (true) or too large.
    static bool isTiny(const char* text, XMLSize_t len);
    [[noreturn]] void throwInvalidCharacter() const;
    // The text without its surrounding white space, `len` units; raises
    // NumberFormatException when nothing is left.
    static const XMLCh* trimmed(const XMLCh* const text, XMLSize_t& len,
                                MemoryManager* const manager);
    // The special value `start` is, or Normal.
    static LiteralType specialOf(const XMLCh* const start, const XMLSize_t len);
    // Where the mantissa and optional exponent at `start` end, or null when
    // there is none. Unless `narrow` is null (room for the whole text),
    // writes the number there as the conversion takes it, `n` characters
    // and a terminator.
    static const XMLCh* scanNumber(const XMLCh* const start, char* const narrow, XMLSize_t& n);

    double fValue;
    LiteralType fType;
    bool fDataConverted;
    bool fDataOverflowed;
    int fSign;
    XMLCh* fRawData;
    mutable XMLCh* fFormattedString;
    MemoryManager* fMemoryManager;
    bool fIsFloat;
    // Short texts are kept here instead of on the heap.
    XMLCh fInline[32];

private:
    XMLAbstractDoubleFloat(const XMLAbstractDoubleFloat&) = delete;
    XMLAbstractDoubleFloat& operator=(const XMLAbstractDoubleFloat&) = delete;
};

template <class T>
void XMLAbstractDoubleFloat::convertTo(const char* text, XMLSize_t len)
{
    T value = 0;
    const std::from_chars_result r = std::from_chars(text, text + len, value);
    if (r.ptr != text + len || r.ec == std::errc::invalid_argument)
        throwInvalidCharacter();
    const bool negative = text[0] == '-';
    if (r.ec == std::errc::result_out_of_range) {
        fDataConverted = true;
        if (isTiny(text, len)) {
            value = negative ? -T(0) : T(0);
        } else {
            fDataOverflowed = true;
            fType = negative ? NegINF : PosINF;
            value = negative ? -std::numeric_limits<T>::infinity()
                             : std::numeric_limits<T>::infinity();
        }
    }
    fValue = value;
}

} // namespace tarkelc_3_1

#endif
