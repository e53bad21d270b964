// An arbitrary-precision decimal: sign, significant digits and scale, parsed
// from its lexical form and ordered without any conversion to binary.
#ifndef TARKELC_XMLBIGDECIMAL_HPP
#define TARKELC_XMLBIGDECIMAL_HPP

#include <tarkelc/util/XMLNumber.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLBigDecimal : public XMLNumber {
public:
    XMLBigDecimal(const XMLCh* const strValue,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLBigDecimal() override;

    static int compareValues(const XMLBigDecimal* const lValue, const XMLBigDecimal* const rValue,
                             MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // Parses `toParse` into its digits (no sign, no point, no leading zeros of
    // the integer part, no trailing zeros of the fraction), sign, totalDigits
    // and scale. `retBuffer` must hold the length of `toParse` plus one.
    // Raises NumberFormatException for a text that is not a decimal.
    static void parseDecimal(const XMLCh* const toParse, XMLCh* const retBuffer, int& sign,
                             int& totalDigits, int& fractDigits, MemoryManager* const manager);
    // Only checks the text.
    static void parseDecimal(const XMLCh* const toParse, MemoryManager* const manager);
    // Checks the text and counts its significant digits.
    static void parseDecimal(const XMLCh* const toParse, int& totalDigits, int& fractDigits,
                             MemoryManager* const manager);

    // The canonical text of a decimal, or null when `value` is not one.
    static XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                             MemoryManager* const memMgr =
                                                 XMLPlatformUtils::fgMemoryManager);

    // Compares magnitudes given as digit strings with their integer-part
    // lengths: -1, 0 or 1.
    static int compareMagnitudes(const XMLCh* lDigits, XMLSize_t lLen, int lIntLen,
                                 const XMLCh* rDigits, XMLSize_t rLen, int rIntLen);

    const XMLCh* getRawData() const override { return fRawData; }
    const XMLCh* getFormattedString() const override { return fRawData; }
    int getSign() const override { return fSign; }

    int getTotalDigit() const { return fTotalDigits; }
    int getScale() const { return fScale; }
    XMLSize_t getRawDataLen() const { return fRawDataLen; }
    const XMLCh* getValue() const { return fIntVal; }
    XMLSize_t getValueLen() const { return fIntValLen; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // Replaces the value by the one of `strValue`.
    void setDecimalValue(const XMLCh* const strValue);

private:
    XMLBigDecimal(const XMLBigDecimal&) = delete;
    XMLBigDecimal& operator=(const XMLBigDecimal&) = delete;
    void cleanUp();

    int fSign;
    int fTotalDigits;
    int fScale;
    XMLSize_t fRawDataLen;
    XMLCh* fRawData;
    XMLCh* fIntVal;
    XMLSize_t fIntValLen;
    MemoryManager* fMemoryManager;
    // Short values keep their text and digits here instead of on the heap.
    XMLCh fInline[64];
};

} // namespace tarkelc_3_1

#endif
