// The string tests of the two character classes. The flag tables themselves
// are in XMLCharTables.cpp, written by tools/gen/gen_xmlchar.py.
#include <tarkelc/util/XMLChar.hpp>

namespace tarkelc_3_1 {

bool XMLChar1_0::enableNEL = false;

namespace {

// PubidChar: LF, CR, space, a-z, A-Z, 0-9 and -'()+,./:=?;!*#@$_% as bits of
// the 128 ASCII code points.
constexpr XMLUInt64 pubidBits(int lo, int hi)
{
    XMLUInt64 bits = 0;
    for (int c = lo; c < hi; ++c) {
        const bool in = (c >= 'a' && c <= 'z') || (c >= '?' && c <= 'Z') ||
                        (c >= '\'' && c <= ';') || (c >= '#' && c <= '%') || c == 0x0A ||
                        c == 0x0D || c == ' ' || c == '!' || c == '=' || c == '_';
        if (in)
            bits |= XMLUInt64(1) << (c - lo);
    }
    return bits;
}
constexpr XMLUInt64 kPubidLow = pubidBits(0, 64);
constexpr XMLUInt64 kPubidHigh = pubidBits(64, 128);

// Every code unit has the flag; false for an empty range.
inline bool allHave(const XMLByte* table, const XMLCh* s, XMLSize_t n, XMLByte mask)
{
    if (!n)
        return false;
    for (const XMLCh* end = s + n; s < end; ++s) {
        if (!(table[*s] & mask))
            return false;
    }
    return true;
}

inline bool anyHas(const XMLByte* table, const XMLCh* s, XMLSize_t n, XMLByte mask)
{
    for (const XMLCh* end = s + n; s < end; ++s) {
        if (table[*s] & mask)
            return true;
    }
    return false;
}

// A name: first character with firstMask, the rest with restMask. When
// pairs is set, a high surrogate D800-DB7F followed by a low surrogate is a
// name character of either kind (XML 1.1); anything else outside the table
// flags makes the name invalid.
inline bool isName(const XMLByte* table, const XMLCh* s, XMLSize_t n, XMLByte firstMask,
                   XMLByte restMask, bool pairs)
{
    if (!n)
        return false;
    const XMLCh* end = s + n;
    XMLByte mask = firstMask;
    while (s < end) {
        const XMLCh ch = *s++;
        if (!(table[ch] & mask)) {
            if (!pairs || ch < 0xD800 || ch > 0xDB7F || s == end || *s < 0xDC00 || *s > 0xDFFF)
                return false;
            ++s;
        }
        mask = restMask;
    }
    return true;
}

// An NCName: a first-name character other than ':', then NCName characters.
inline bool isNCName(const XMLByte* table, const XMLCh* s, XMLSize_t n, bool pairs)
{
    return n && s[0] != u':' && isName(table, s, n, gFirstNameCharMask, gNCNameCharMask, pairs);
}

// Split at the first ':'; the NCName flags exclude ':', so a second colon
// fails the local part.
inline bool isQName(const XMLByte* table, const XMLCh* s, XMLSize_t n, bool pairs)
{
    XMLSize_t colon = 0;
    while (colon < n && s[colon] != u':')
        ++colon;
    if (colon == n)
        return isNCName(table, s, n, pairs);
    if (colon == 0 || colon == n - 1)
        return false;
    return isNCName(table, s, colon, pairs) &&
           isNCName(table, s + colon + 1, n - colon - 1, pairs);
}

} // namespace

// ---------------------------------------------------------------------------
// XML 1.0
// ---------------------------------------------------------------------------
bool XMLChar1_0::isAllSpaces(const XMLCh* toCheck, XMLSize_t count)
{
    return allHave(fgCharCharsTable1_0, toCheck, count, gWhitespaceCharMask);
}

bool XMLChar1_0::containsWhiteSpace(const XMLCh* toCheck, XMLSize_t count)
{
    return anyHas(fgCharCharsTable1_0, toCheck, count, gWhitespaceCharMask);
}

bool XMLChar1_0::isValidNmtoken(const XMLCh* toCheck, XMLSize_t count)
{
    return allHave(fgCharCharsTable1_0, toCheck, count, gNameCharMask);
}

bool XMLChar1_0::isValidName(const XMLCh* toCheck, XMLSize_t count)
{
    return isName(fgCharCharsTable1_0, toCheck, count, gFirstNameCharMask, gNameCharMask, false);
}

bool XMLChar1_0::isValidName(const XMLCh* toCheck)
{
    if (!toCheck || !(fgCharCharsTable1_0[*toCheck] & gFirstNameCharMask))
        return false;
    for (const XMLCh* p = toCheck + 1; *p; ++p) {
        if (!(fgCharCharsTable1_0[*p] & gNameCharMask))
            return false;
    }
    return true;
}

bool XMLChar1_0::isValidNCName(const XMLCh* toCheck, XMLSize_t count)
{
    return isNCName(fgCharCharsTable1_0, toCheck, count, false);
}

bool XMLChar1_0::isValidQName(const XMLCh* toCheck, XMLSize_t count)
{
    return isQName(fgCharCharsTable1_0, toCheck, count, false);
}

bool XMLChar1_0::isPublicIdChar(XMLCh toCheck, XMLCh toCheck2)
{
    if (toCheck2 || toCheck >= 0x80)
        return false;
    return toCheck < 64 ? (kPubidLow >> toCheck) & 1 : (kPubidHigh >> (toCheck - 64)) & 1;
}

void XMLChar1_0::enableNELWS()
{
    if (enableNEL)
        return;
    enableNEL = true;
    fgCharCharsTable1_0[0x85] = fgCharCharsTable1_0[0x0A];
    fgCharCharsTable1_0[0x2028] = fgCharCharsTable1_0[0x0A];
}

// ---------------------------------------------------------------------------
// XML 1.1
// ---------------------------------------------------------------------------
bool XMLChar1_1::isAllSpaces(const XMLCh* toCheck, XMLSize_t count)
{
    return allHave(fgCharCharsTable1_1, toCheck, count, gWhitespaceCharMask);
}

bool XMLChar1_1::containsWhiteSpace(const XMLCh* toCheck, XMLSize_t count)
{
    return anyHas(fgCharCharsTable1_1, toCheck, count, gWhitespaceCharMask);
}

bool XMLChar1_1::isValidNmtoken(const XMLCh* toCheck, XMLSize_t count)
{
    return isName(fgCharCharsTable1_1, toCheck, count, gNameCharMask, gNameCharMask, true);
}

bool XMLChar1_1::isValidName(const XMLCh* toCheck, XMLSize_t count)
{
    return isName(fgCharCharsTable1_1, toCheck, count, gFirstNameCharMask, gNameCharMask, true);
}

bool XMLChar1_1::isValidName(const XMLCh* toCheck)
{
    XMLSize_t len = 0;
    if (toCheck) {
        while (toCheck[len])
            ++len;
    }
    return isValidName(toCheck, len);
}

bool XMLChar1_1::isValidNCName(const XMLCh* toCheck, XMLSize_t count)
{
    return isNCName(fgCharCharsTable1_1, toCheck, count, true);
}

bool XMLChar1_1::isValidQName(const XMLCh* toCheck, XMLSize_t count)
{
    return isQName(fgCharCharsTable1_1, toCheck, count, true);
}

} // namespace tarkelc_3_1
