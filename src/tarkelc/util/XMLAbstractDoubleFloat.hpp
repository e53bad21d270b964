// Common part of the float and double values: the lexical checks, the special
// values INF, -INF and NaN, the order and the canonical text. The subclasses
// convert the text with the rounding of their own width.
#ifndef TARKELC_XMLABSTRACTDOUBLEFLOAT_HPP
#define TARKELC_XMLABSTRACTDOUBLEFLOAT_HPP

#include <tarkelc/util/XMLNumber.hpp>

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

    // Writes the shortest text that reads back as `value` in the canonical
    // form d.dddEn.
    static XMLCh* formatValue(double value, bool asFloat, MemoryManager* const manager);
    // Whether an out-of-range text is too small (true) or too large.
    static bool isTiny(const char* text, XMLSize_t len);

    double fValue;
    LiteralType fType;
    bool fDataConverted;
    bool fDataOverflowed;
    int fSign;
    XMLCh* fRawData;
    mutable XMLCh* fFormattedString;
    MemoryManager* fMemoryManager;
    bool fIsFloat;

private:
    XMLAbstractDoubleFloat(const XMLAbstractDoubleFloat&) = delete;
    XMLAbstractDoubleFloat& operator=(const XMLAbstractDoubleFloat&) = delete;
};

} // namespace tarkelc_3_1

#endif
