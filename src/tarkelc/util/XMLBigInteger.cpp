/*
 * Turns integer text of any length into a sign and a string of decimal digits, and orders or
 * prints integers in that form without binary arithmetic. Parsing sets the form the rest relies
 * on: no leading zeros, and zero is sign 0 with an empty digit string. The constructor stores that
 * result, comparison reads it directly, and the canonical text is built by parsing into a
 * temporary object and printing it.
 */
#include <tarkelc/util/XMLBigInteger.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstring>

namespace tarkelc_3_1 {

void XMLBigInteger::parseBigInteger(const XMLCh* const toConvert, XMLCh* const retBuffer,
                                    int& signValue, MemoryManager* const manager)
{
    signValue = 0;
    // Written before the text is read, so the buffer must not be the input itself.
    retBuffer[0] = 0;
    if (!toConvert || !*toConvert)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::EmptyStringEncountered, manager);

    const XMLCh* cur = toConvert;
    while (*cur && XMLChar1_0::isWhitespace(*cur))
        ++cur;
    if (!*cur)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::StringContainsOnlyWhitespaces,
                           manager);
    const XMLCh* end = cur + XMLString::stringLen(cur);
    // Trimming the end here means a space still met in the digit loop lies inside the number, as
    // in "1 2", and is rejected.
    while (end > cur && XMLChar1_0::isWhitespace(end[-1]))
        --end;

    int sign = 1;
    if (*cur == u'-') {
        sign = -1;
        ++cur;
    } else if (*cur == u'+') {
        ++cur;
    }
    if (cur == end)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                           manager);
    // May consume every digit: "-000" leaves nothing to copy, so the sign becomes 0 and equals
    // that of "0". For " -007 " the result is "7" with sign -1.
    while (cur < end && *cur == u'0')
        ++cur;

    XMLSize_t len = 0;
    for (; cur < end; ++cur) {
        if (*cur < u'0' || *cur > u'9')
            ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                               manager);
        retBuffer[len++] = *cur;
    }
    retBuffer[len] = 0;
    signValue = len ? sign : 0;
}

XMLBigInteger::XMLBigInteger(const XMLCh* const strValue, MemoryManager* const manager)
    : fSign(0), fMagnitude(nullptr), fMemoryManager(manager)
{
    if (!strValue || !*strValue)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::EmptyStringEncountered, manager);
    const XMLSize_t len = XMLString::stringLen(strValue);
    XMLCh* digits = static_cast<XMLCh*>(manager->allocate((len + 1) * sizeof(XMLCh)));
    // Frees the digits if parsing throws, since the destructor does not run for an object whose
    // constructor failed.
    ArrayJanitor<XMLCh> janDigits(digits, manager);
    parseBigInteger(strValue, digits, fSign, manager);
    fMagnitude = janDigits.release();
}

XMLBigInteger::XMLBigInteger(const XMLBigInteger& toCopy)
    : XMemory(toCopy), fSign(toCopy.fSign),
      fMagnitude(XMLString::replicate(toCopy.fMagnitude, toCopy.fMemoryManager)),
      fMemoryManager(toCopy.fMemoryManager)
{
}

XMLBigInteger::~XMLBigInteger() { fMemoryManager->deallocate(fMagnitude); }

int XMLBigInteger::compareValues(const XMLBigInteger* const lValue,
                                 const XMLBigInteger* const rValue, MemoryManager* const manager)
{
    if (!lValue || !rValue)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::NULLPointerEncountered, manager);
    return compareValues(lValue->fMagnitude, lValue->fSign, rValue->fMagnitude, rValue->fSign,
                         manager);
}

int XMLBigInteger::compareValues(const XMLCh* const lString, const int& lSign,
                                 const XMLCh* const rString, const int& rSign,
                                 MemoryManager* const manager)
{
    if (!lString || !rString)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::NULLPointerEncountered, manager);
    if (lSign != rSign)
        return lSign > rSign ? 1 : -1;
    if (lSign == 0)
        return 0;
    const XMLSize_t lLen = XMLString::stringLen(lString);
    const XMLSize_t rLen = XMLString::stringLen(rString);
    int magnitude;
    // Without leading zeros the longer string is the larger magnitude; at equal length, character
    // order is numeric order. For -9 and -10 the lengths 1 and 2 give -1, and multiplying by the
    // sign -1 gives 1, so -9 is greater.
    if (lLen != rLen) {
        magnitude = lLen > rLen ? 1 : -1;
    } else {
        const int c = XMLString::compareString(lString, rString);
        magnitude = c > 0 ? 1 : (c < 0 ? -1 : 0);
    }
    return magnitude * lSign;
}

XMLCh* XMLBigInteger::toString() const
{
    const XMLSize_t len = XMLString::stringLen(fMagnitude);
    // Room for a sign and the terminator; zero has no stored digits, so its "0" fits too.
    XMLCh* result = static_cast<XMLCh*>(fMemoryManager->allocate((len + 2) * sizeof(XMLCh)));
    XMLCh* out = result;
    if (fSign == 0) {
        *out++ = u'0';
    } else {
        if (fSign < 0)
            *out++ = u'-';
        std::memcpy(out, fMagnitude, len * sizeof(XMLCh));
        out += len;
    }
    *out = 0;
    return result;
}

XMLCh* XMLBigInteger::getCanonicalRepresentation(const XMLCh* const rawData,
                                                 MemoryManager* const memMgr, bool)
{
    // Null or empty text also ends as null, because the constructor raises the same exception for
    // it. Other exceptions pass through. The result comes from memMgr and outlives the temporary
    // value.
    try {
        XMLBigInteger value(rawData, memMgr);
        return value.toString();
    } catch (const NumberFormatException&) {
        return nullptr;
    }
}

} // namespace tarkelc_3_1
