/*
 * Turns decimal floating-point text into a double, treating INF, -INF and NaN as types of their
 * own, and compares and formats the results. init keeps a copy of the text, trims it, settles the
 * special values, and hands a number narrowed to char to checkBoundary; the sign is then read off
 * fValue. checkLexical accepts or rejects a text without storing anything, and since both paths
 * rest on scanNumber, a change to the grammar must also reach its block test. Bad text raises
 * NumberFormatException.
 */
#include <tarkelc/util/XMLAbstractDoubleFloat.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace tarkelc_3_1 {

namespace {

const XMLCh gNegINF[] = u"-INF";
const XMLCh gPosINF[] = u"INF";
const XMLCh gNaN[] = u"NaN";

// The length test comes first because text need not be terminated at len: "INF " trimmed to three
// units still matches, and memcmp stays inside both runs.
bool sameText(const XMLCh* text, XMLSize_t len, const XMLCh* literal)
{
    const XMLSize_t litLen = XMLString::stringLen(literal);
    return len == litLen && std::memcmp(text, literal, len * sizeof(XMLCh)) == 0;
}

// The one scan of scanNumber; Write says whether `narrow` is filled (the
// check alone stores nothing).
template <bool Write>
const XMLCh* scanMantissaAndExponent(const XMLCh* const start, char* const narrow, XMLSize_t& n)
{
    // The mantissa is a decimal (digits with at most one point, at least one
    // digit), the exponent an optionally signed integer. The conversion
    // takes no leading '+'. The loops end at the first character that does
    // not belong; the signs are taken without branches, as they come at
    // random.
    const XMLCh* p = start;
    // Stored before a minus is known to be there. Without one n stays 0 and the first digit or
    // point overwrites it: "+12" becomes "12" with n = 2, "-.5" stays "-.5" with n = 3.
    if (Write)
        narrow[0] = '-';
    n = *p == u'-';
    p += (*p == u'+') | (*p == u'-');
    XMLSize_t digits = 0;
    XMLSize_t points = 0;
    // '.' to '9' is one range, so that the point costs no branch of its
    // own ('/' inside it never comes in a number).
    for (;; ++p) {
        const XMLSize_t ch = *p;
        // The subtraction is unsigned, so a unit below '.', the terminator included, wraps to a
        // huge value and one comparison covers both ends; '9' - '.' is 11.
        if (ch - u'.' > 11u || ch == u'/')
            break;
        const XMLSize_t isPoint = ch == u'.';
        digits += isPoint ^ 1;
        points += isPoint;
        if (Write)
            narrow[n] = static_cast<char>(ch);
        ++n;
    }
    // A second point does not end the loop but is counted and refused here: "1.2.3" fails, while
    // "5." and ".5" pass.
    if (digits == 0 || points > 1)
        return nullptr;
    // Setting bit 0x20 maps 'E' to 'e', so either case is taken and narrow gets the lower-case
    // form.
    if ((*p | 0x20) == u'e') {
        if (Write)
            narrow[n] = 'e';
        ++n;
        ++p;
        const XMLCh sign = *p;
        // Stored even when it is no sign; n then does not move, and the first exponent digit
        // overwrites it.
        if (Write)
            narrow[n] = static_cast<char>(sign);
        const XMLSize_t isSign = (sign == u'+') | (sign == u'-');
        n += isSign;
        p += isSign;
        const XMLCh* const exponent = p;
        for (; static_cast<XMLSize_t>(*p) - u'0' < 10u; ++p) {
            if (Write)
                narrow[n] = static_cast<char>(*p);
            ++n;
        }
        // A mark without digits after it, as in "1e" or "1e+", makes the whole text malformed.
        if (p == exponent)
            return nullptr;
    }
    if (Write)
        narrow[n] = 0;
    return p;
}

} // namespace

XMLAbstractDoubleFloat::XMLAbstractDoubleFloat(MemoryManager* const manager)
    : fValue(0), fType(Normal), fDataConverted(false), fDataOverflowed(false), fSign(0),
      fRawData(nullptr), fFormattedString(nullptr), fMemoryManager(manager), fIsFloat(false)
{
}

XMLAbstractDoubleFloat::~XMLAbstractDoubleFloat()
{
    // The raw text may sit in the member array fInline, which never came from the manager and must
    // not be handed to it.
    if (fRawData != fInline)
        fMemoryManager->deallocate(fRawData);
    if (fFormattedString)
        fMemoryManager->deallocate(fFormattedString);
}

// Returns a pointer into text, not a copy, and sets len to the length without surrounding white
// space: "  1.5 " gives the address of '1' and 3. The run is not terminated at len. Text of white
// space alone throws.
const XMLCh* XMLAbstractDoubleFloat::trimmed(const XMLCh* const text, XMLSize_t& len,
                                             MemoryManager* const manager)
{
    const XMLCh* start = text;
    while (*start && XMLChar1_0::isWhitespace(*start))
        ++start;
    const XMLCh* end = start + XMLString::stringLen(start);
    while (end > start && XMLChar1_0::isWhitespace(end[-1]))
        --end;
    if (start == end)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::EmptyStringEncountered, manager);
    len = static_cast<XMLSize_t>(end - start);
    return start;
}

// Matching is exact and case-sensitive, so "+INF" and "inf" come back as Normal and are then
// refused by the number scan. Reading start[1] is fine for a lone "-", as the terminator or white
// space follows.
XMLAbstractDoubleFloat::LiteralType XMLAbstractDoubleFloat::specialOf(const XMLCh* const start,
                                                                      const XMLSize_t len)
{
    // The special values start with a letter or with "-I".
    if (start[0] == u'I' || start[0] == u'N' || (start[0] == u'-' && start[1] == u'I')) {
        if (sameText(start, len, gNegINF))
            return NegINF;
        if (sameText(start, len, gPosINF))
            return PosINF;
        if (sameText(start, len, gNaN))
            return NaN;
    }
    return Normal;
}

// Returns where the number ends, or null when it is malformed. A non-null result says nothing
// about what follows, so callers must check that themselves. A given narrow needs room for the
// number's length plus a terminator.
const XMLCh* XMLAbstractDoubleFloat::scanNumber(const XMLCh* const start, char* const narrow,
                                               XMLSize_t& n)
{
    return narrow ? scanMantissaAndExponent<true>(start, narrow, n)
                  : scanMantissaAndExponent<false>(start, narrow, n);
}

void XMLAbstractDoubleFloat::checkLexical(const XMLCh* const text, MemoryManager* const manager)
{
    if (!text || !*text)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::EmptyStringEncountered, manager);
#if TARKELC_SSE2
    {
        // Texts of 8 to 16 units are judged at once first, with no branch
        // on where the point, the signs and the exponent fall: at most one
        // mark, the mantissa before it with at most one point and at least
        // one digit, the exponent after it with at least one digit, signs
        // only first and right after the mark. Anything else (white space,
        // errors) is left to the scan, which gives the error.
        const XMLSize_t len = HotPath::stringLength(text);
        if (len >= 8 && len <= 16) {
            const UnitClasses c = classifyUnits<true>(text, len);
            // Isolates the lowest mark bit; mark - 1 then covers the units before it. With bit i
            // for unit i, "-12.5E+3" has its mark at 0x20, mantissa 0x1F and exponent 0xC0, and
            // its signs 0x41 are just the two allowed places.
            const unsigned mark = c.marks & (0u - c.marks);
            const unsigned mantissa = c.marks ? mark - 1 : c.all;
            const unsigned exponent = c.all & ~mantissa & ~mark;
            if (((c.digits | c.points | c.signs | c.marks) == c.all) & (c.marks == mark) &
                ((c.signs & ~(1u | (mark << 1))) == 0) &
                ((c.points & ~mantissa) == 0) & ((c.points & (c.points - 1)) == 0) &
                ((c.digits & mantissa) != 0) & ((mark == 0) | ((c.digits & exponent) != 0)))
                return;
        }
    }
#endif
    // The constructors' checks without the length: white space around the
    // number or special value, and nothing else.
    const XMLCh* start = text;
    while (*start && XMLChar1_0::isWhitespace(*start))
        ++start;
    if (!*start)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::EmptyStringEncountered, manager);
    const XMLCh* end = nullptr;
    if (start[0] == u'I' || start[0] == u'N' || (start[0] == u'-' && start[1] == u'I')) {
        for (const XMLCh* special : {gNegINF, gPosINF, gNaN}) {
            const XMLSize_t len = XMLString::stringLen(special);
            // Only a prefix is compared, so "INFx" matches too; the check for leftover text at the
            // end refuses it.
            if (XMLString::equalsN(start, special, len))
                end = start + len;
        }
    }
    XMLSize_t n;
    if (!end)
        end = scanNumber(start, nullptr, n);
    // A null end means the scan failed and must not be read through; it shares the error for
    // trailing characters.
    if (end) {
        while (*end && XMLChar1_0::isWhitespace(*end))
            ++end;
    }
    if (!end || *end)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                           manager);
}

void XMLAbstractDoubleFloat::init(const XMLCh* const strValue)
{
    if (!strValue || !*strValue)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::EmptyStringEncountered,
                           fMemoryManager);
    // Copied while its length is found; long texts go to the heap.
    XMLSize_t copied = 0;
    const XMLSize_t room = sizeof(fInline) / sizeof(XMLCh);
    // The terminator is copied as well, so stopping short of room means the whole text fitted.
    // Reaching room leaves fInline unterminated, and the heap copy is used instead.
    while (copied < room && (fInline[copied] = strValue[copied]) != 0)
        ++copied;
    fRawData = copied < room ? fInline : XMLString::replicate(strValue, fMemoryManager);

    XMLSize_t len;
    const XMLCh* const start = trimmed(strValue, len, fMemoryManager);
    fType = specialOf(start, len);
    switch (fType) {
    case NegINF:
        fSign = -1;
        fValue = -std::numeric_limits<double>::infinity();
        return;
    case PosINF:
        fSign = 1;
        fValue = std::numeric_limits<double>::infinity();
        return;
    case NaN:
        fSign = 1;
        fValue = std::numeric_limits<double>::quiet_NaN();
        return;
    default:
        break;
    }

    char stackBuf[128];
    // The narrowed text is never longer than len, as a leading '+' is dropped, so len + 1 chars
    // hold it with its terminator.
    char* narrow = len < sizeof(stackBuf)
                       ? stackBuf
                       : static_cast<char*>(fMemoryManager->allocate(len + 1));
    // Frees a heap buffer on every way out, including the exceptions thrown below.
    struct Release {
        char* buf;
        char* stack;
        MemoryManager* mm;
        ~Release()
        {
            if (buf != stack)
                mm->deallocate(buf);
        }
    } release{narrow, stackBuf, fMemoryManager};

    XMLSize_t n;
    // One comparison catches both failures: null for a malformed number, and an early stop for
    // trailing text, as in "1.5x".
    if (scanNumber(start, narrow, n) != start + len)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                           fMemoryManager);
    checkBoundary(narrow, n);

    // The sign follows the stored value, not the text, so "-0" gets 0.
    if (fValue == 0)
        fSign = 0;
    else
        fSign = fValue < 0 ? -1 : 1;
}

void XMLAbstractDoubleFloat::throwInvalidCharacter() const
{
    ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                       fMemoryManager);
}

// Tells whether the magnitude is below one without converting it, by writing it as 0.d... times a
// power of ten. "0.0012e2" has position -2 and exponent 2, sum 0, so true; "12.5e-1" has 2 - 1 =
// 1, so false.
bool XMLAbstractDoubleFloat::isTiny(const char* text, XMLSize_t len)
{
    // Decimal position of the first significant digit, plus the exponent.
    XMLSize_t i = 0;
    if (text[i] == '-')
        ++i;
    long long position = 0;
    bool significant = false;
    bool point = false;
    for (; i < len && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            point = true;
        } else if (!significant) {
            if (text[i] != '0') {
                significant = true;
                if (!point)
                    position = 1;
            } else if (point) {
                --position;
            }
        } else if (!point) {
            ++position;
        }
    }
    long long exponent = 0;
    bool negative = false;
    if (i < len) {
        ++i;
        if (text[i] == '-' || text[i] == '+')
            negative = text[i++] == '-';
        for (; i < len; ++i) {
            // Growth stops once the value reaches 1000000000, so an exponent of any length stays
            // within long long.
            if (exponent < 1000000000LL)
                exponent = exponent * 10 + (text[i] - '0');
        }
    }
    return position + (negative ? -exponent : exponent) <= 0;
}

// Gives a mantissa with a point, 'E', and an exponent without plus or leading zeros: 1500 becomes
// "1.5E3" and 100 "1.0E2". The caller owns the result and frees it through manager.
XMLCh* XMLAbstractDoubleFloat::formatValue(double value, bool asFloat, MemoryManager* const manager)
{
    char buf[64];
    char* last;
    // Negative zero compares equal to 0 as well, so both zeros come out as "0.0E0".
    if (value == 0) {
        std::strcpy(buf, "0e+00");
        last = buf + 5;
    } else if (asFloat) {
        // Narrowing to float first yields the shortest digits that identify the float; as a
        // double, 0.1f would print as 0.10000000149011612.
        last = std::to_chars(buf, buf + sizeof(buf), static_cast<float>(value),
                             std::chars_format::scientific).ptr;
    } else {
        last = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific).ptr;
    }
    *last = 0;

    XMLCh* result = static_cast<XMLCh*>(manager->allocate(72 * sizeof(XMLCh)));
    XMLCh* out = result;
    const char* p = buf;
    bool point = false;
    for (; *p && *p != 'e'; ++p) {
        point = point || *p == '.';
        *out++ = static_cast<XMLCh>(*p);
    }
    if (!point) {
        *out++ = u'.';
        *out++ = u'0';
    }
    *out++ = u'E';
    if (*p == 'e')
        ++p;
    if (*p == '-')
        *out++ = u'-';
    if (*p == '-' || *p == '+')
        ++p;
    // Keeps the last digit even if it is zero, so "00" leaves "0" rather than nothing.
    while (*p == '0' && p[1])
        ++p;
    for (; *p; ++p)
        *out++ = static_cast<XMLCh>(*p);
    *out = 0;
    return result;
}

// The string is built on the first call and kept; the destructor frees it, so callers must not.
const XMLCh* XMLAbstractDoubleFloat::getFormattedString() const
{
    if (!fFormattedString) {
        switch (fType) {
        case NegINF:
            fFormattedString = XMLString::replicate(gNegINF, fMemoryManager);
            break;
        case PosINF:
            fFormattedString = XMLString::replicate(gPosINF, fMemoryManager);
            break;
        case NaN:
            fFormattedString = XMLString::replicate(gNaN, fMemoryManager);
            break;
        default:
            fFormattedString = formatValue(fValue, fIsFloat, fMemoryManager);
            break;
        }
    }
    return fFormattedString;
}

// Returns -1, 0 or 1 for the order and 2 when there is none, which happens when just one side is
// NaN. Two NaNs count as equal, unlike in IEEE comparison. A null argument throws.
int XMLAbstractDoubleFloat::compareValues(const XMLAbstractDoubleFloat* const lValue,
                                          const XMLAbstractDoubleFloat* const rValue,
                                          MemoryManager* const manager)
{
    if (!lValue || !rValue)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::NULLPointerEncountered, manager);
    const bool lSpecial = lValue->isSpecialValue();
    const bool rSpecial = rValue->isSpecialValue();
    if (!lSpecial && !rSpecial) {
        if (lValue->fValue == rValue->fValue)
            return 0;
        return lValue->fValue > rValue->fValue ? 1 : -1;
    }
    if (lSpecial && rSpecial) {
        if (lValue->fType == rValue->fType)
            return 0;
        if (lValue->fType == NaN || rValue->fType == NaN)
            return 2;
        // The types differ and neither is NaN, so one is INF and the other -INF.
        return lValue->fType == PosINF ? 1 : -1;
    }
    // Exactly one is special.
    const XMLAbstractDoubleFloat* special = lSpecial ? lValue : rValue;
    if (special->fType == NaN)
        return 2;
    // An infinity lies beyond every finite value; the result is negated when it stands on the
    // right, so 3 against INF gives -1.
    const int specialSide = special->fType == PosINF ? 1 : -1;
    return lSpecial ? specialSide : -specialSide;
}

} // namespace tarkelc_3_1
