#include <tarkelc/util/XMLBigDecimal.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <climits>
#include <cstring>

namespace tarkelc_3_1 {

namespace {

inline bool isDigit(XMLCh ch) { return ch >= u'0' && ch <= u'9'; }


// Checks a decimal text. With `wantDigits`, the significant digits are
// written to `out` (when it is not null) and counted in the references.
void scanDecimal(const XMLCh* const toParse, XMLCh* const out, XMLSize_t& outLen, int& sign,
                 int& totalDigits, int& scale, const bool wantDigits,
                 MemoryManager* const manager)
{
    outLen = 0;
    sign = 0;
    totalDigits = 0;
    scale = 0;
    if (!toParse || !*toParse)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::EmptyStringEncountered, manager);

    const XMLCh* cur = toParse;
    while (*cur && XMLChar1_0::isWhitespace(*cur))
        ++cur;
    if (!*cur)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::StringContainsOnlyWhitespaces,
                           manager);

    // The sign, without a branch on it: half the texts have one.
    const XMLCh first = *cur;
    const int theSign = first == u'-' ? -1 : 1;
    cur += (first == u'-') | (first == u'+');

    // The run of digits and points, in one loop: '.' to '9' is one range,
    // so that the point, wherever it falls, costs no branch of its own ('/'
    // inside the range never comes in a number). A second point is an
    // error of its own.
    const XMLCh* const numberStart = cur;
    XMLSize_t at = 0;
    XMLSize_t points = 0;
    for (;; ++at) {
        const XMLSize_t ch = numberStart[at];
        if (ch - u'.' > 11u || ch == u'/')
            break;
        points += ch == u'.';
    }
    if (points > 1)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::MoreThanOneDecimalPointEncountered,
                           manager);
    cur = numberStart + at;

    // Only white space may follow.
    const XMLCh* rest = cur;
    while (*rest && XMLChar1_0::isWhitespace(*rest))
        ++rest;
    // A sign or a point alone is not a number.
    if (*rest || at == points)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                           manager);
    if (!wantDigits)
        return;

    // Leading zeros of the integer part and trailing zeros of the fraction
    // carry nothing.
    const XMLCh* intEnd = numberStart;
    while (intEnd < cur && *intEnd != u'.')
        ++intEnd;
    const XMLCh* intStart = numberStart;
    while (intStart < intEnd && *intStart == u'0')
        ++intStart;
    const XMLCh* const fracStart = points ? intEnd + 1 : intEnd;
    const XMLCh* fracEnd = cur;
    while (fracEnd > fracStart && fracEnd[-1] == u'0')
        --fracEnd;

    const XMLSize_t intDigits = static_cast<XMLSize_t>(intEnd - intStart);
    const XMLSize_t fracDigits = static_cast<XMLSize_t>(fracEnd - fracStart);
    if (intDigits + fracDigits > static_cast<XMLSize_t>(INT_MAX))
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                           manager);
    if (intDigits == 0 && fracDigits == 0) {
        if (out)
            out[0] = 0;
        return;
    }
    if (out) {
        std::memcpy(out, intStart, intDigits * sizeof(XMLCh));
        std::memcpy(out + intDigits, fracStart, fracDigits * sizeof(XMLCh));
        out[intDigits + fracDigits] = 0;
    }
    outLen = intDigits + fracDigits;
    sign = theSign;
    totalDigits = static_cast<int>(intDigits + fracDigits);
    scale = static_cast<int>(fracDigits);
}

} // namespace

XMLBigDecimal::XMLBigDecimal(const XMLCh* const strValue, MemoryManager* const manager)
    : fSign(0), fTotalDigits(0), fScale(0), fRawDataLen(0), fRawData(nullptr), fIntVal(nullptr),
      fIntValLen(0), fMemoryManager(manager)
{
    if (!strValue || !*strValue)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::EmptyStringEncountered, manager);
    setDecimalValue(strValue);
}

XMLBigDecimal::~XMLBigDecimal() { cleanUp(); }

void XMLBigDecimal::cleanUp()
{
    if (fRawData && fRawData != fInline)
        fMemoryManager->deallocate(fRawData);
    fRawData = nullptr;
    fIntVal = nullptr;
}

void XMLBigDecimal::setDecimalValue(const XMLCh* const strValue)
{
    const XMLSize_t len = XMLString::stringLen(strValue);
    const XMLSize_t need = 2 * len + 2;
    // The inline block is free again only once the old value is gone.
    XMLCh* block = need <= sizeof(fInline) / sizeof(XMLCh) && fRawData != fInline
                       ? fInline
                       : static_cast<XMLCh*>(fMemoryManager->allocate(need * sizeof(XMLCh)));
    std::memcpy(block, strValue, (len + 1) * sizeof(XMLCh));
    XMLCh* digits = block + len + 1;
    int sign, total, scale;
    XMLSize_t digitLen;
    try {
        scanDecimal(strValue, digits, digitLen, sign, total, scale, true, fMemoryManager);
    } catch (...) {
        if (block != fInline)
            fMemoryManager->deallocate(block);
        throw;
    }
    cleanUp();
    fRawData = block;
    fRawDataLen = len;
    fIntVal = digits;
    fIntValLen = digitLen;
    fSign = sign;
    fTotalDigits = total;
    fScale = scale;
}

void XMLBigDecimal::parseDecimal(const XMLCh* const toParse, XMLCh* const retBuffer, int& sign,
                                 int& totalDigits, int& fractDigits, MemoryManager* const manager)
{
    XMLSize_t len;
    scanDecimal(toParse, retBuffer, len, sign, totalDigits, fractDigits, true, manager);
}

void XMLBigDecimal::parseDecimal(const XMLCh* const toParse, MemoryManager* const manager)
{
#if TARKELC_SSE2
    // Texts of 8 to 16 units are judged at once first: digits with at most
    // one point and a leading sign, at least one digit. Anything else (white
    // space, errors) is left to the scan, which gives the error.
    if (toParse) {
        const XMLSize_t units = HotPath::stringLength(toParse);
        if (units >= 8 && units <= 16) {
            const UnitClasses c = classifyUnits<false>(toParse, units);
            if (((c.digits | c.points | (c.signs & 1u)) == c.all) &
                ((c.points & (c.points - 1)) == 0) & (c.digits != 0))
                return;
        }
    }
#endif
    XMLSize_t len;
    int sign, total, scale;
    scanDecimal(toParse, nullptr, len, sign, total, scale, false, manager);
}

void XMLBigDecimal::parseDecimal(const XMLCh* const toParse, int& totalDigits, int& fractDigits,
                                 MemoryManager* const manager)
{
    XMLSize_t len;
    int sign;
    scanDecimal(toParse, nullptr, len, sign, totalDigits, fractDigits, true, manager);
}

int XMLBigDecimal::compareMagnitudes(const XMLCh* lDigits, XMLSize_t lLen, int lIntLen,
                                     const XMLCh* rDigits, XMLSize_t rLen, int rIntLen)
{
    if (lIntLen != rIntLen)
        return lIntLen > rIntLen ? 1 : -1;
    const XMLSize_t common = lLen < rLen ? lLen : rLen;
    for (XMLSize_t i = 0; i < common; ++i) {
        if (lDigits[i] != rDigits[i])
            return lDigits[i] > rDigits[i] ? 1 : -1;
    }
    if (lLen == rLen)
        return 0;
    return lLen > rLen ? 1 : -1;
}

int XMLBigDecimal::compareValues(const XMLBigDecimal* const lValue,
                                 const XMLBigDecimal* const rValue, MemoryManager* const manager)
{
    if (!lValue || !rValue)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::NULLPointerEncountered, manager);
    if (lValue->fSign != rValue->fSign)
        return lValue->fSign > rValue->fSign ? 1 : -1;
    if (lValue->fSign == 0)
        return 0;
    const int magnitude = compareMagnitudes(
        lValue->fIntVal, lValue->fIntValLen, lValue->fTotalDigits - lValue->fScale,
        rValue->fIntVal, rValue->fIntValLen, rValue->fTotalDigits - rValue->fScale);
    return magnitude * lValue->fSign;
}

XMLCh* XMLBigDecimal::getCanonicalRepresentation(const XMLCh* const rawData,
                                                 MemoryManager* const memMgr)
{
    if (!rawData)
        return nullptr;
    const XMLSize_t len = XMLString::stringLen(rawData);
    XMLCh* digits = static_cast<XMLCh*>(memMgr->allocate((len + 1) * sizeof(XMLCh)));
    ArrayJanitor<XMLCh> janDigits(digits, memMgr);
    int sign, total, scale;
    XMLSize_t digitLen;
    try {
        scanDecimal(rawData, digits, digitLen, sign, total, scale, true, memMgr);
    } catch (const NumberFormatException&) {
        return nullptr;
    }

    // Sign, integer digits (or 0), point, fraction digits (or 0), terminator.
    XMLCh* result = static_cast<XMLCh*>(memMgr->allocate((digitLen + 5) * sizeof(XMLCh)));
    XMLCh* out = result;
    if (sign == 0) {
        *out++ = u'0';
        *out++ = u'.';
        *out++ = u'0';
        *out = 0;
        return result;
    }
    if (sign < 0)
        *out++ = u'-';
    const XMLSize_t intLen = static_cast<XMLSize_t>(total - scale);
    if (intLen == 0) {
        *out++ = u'0';
    } else {
        std::memcpy(out, digits, intLen * sizeof(XMLCh));
        out += intLen;
    }
    *out++ = u'.';
    if (scale == 0) {
        *out++ = u'0';
    } else {
        std::memcpy(out, digits + intLen, static_cast<XMLSize_t>(scale) * sizeof(XMLCh));
        out += scale;
    }
    *out = 0;
    return result;
}

} // namespace tarkelc_3_1
