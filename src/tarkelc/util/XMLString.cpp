/*
 * Implements string helpers for null-terminated XMLCh text, with char counterparts for many of
 * them: copying, comparing, searching, number conversion, white space handling, token replacement
 * and hashing. The public methods are mostly thin wrappers that settle null or boundary cases and
 * then pass the work to file-local helpers, the C library or UnicodeCaseMap. Methods that write
 * into a caller's buffer need it to be large enough already, while those that return new text
 * allocate it from a MemoryManager and leave the caller to free it. The only state is a pair of
 * static pointers, set by initString and cleared by termString. The transcode methods go through
 * one of them, so they can run only between those two calls.
 */
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/RefArrayVectorOf.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/UnicodeCaseMap.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLUri.hpp>

#include <cctype>
#include <climits>
#include <cstring>
#include <strings.h>

namespace tarkelc_3_1 {

// Set by initString and deleted by termString. It is null outside that span, and the transcode
// methods dereference it without a check.
XMLLCPTranscoder* XMLString::gTranscoder = nullptr;
MemoryManager* XMLString::fgMemoryManager = nullptr;

namespace {

// Shared terminator-only string that stands in for a null XMLCh pointer, so loops can dereference
// it without a separate null branch.
const XMLCh kEmptyXMLCh[] = {0};

// Accepts exactly the four characters XML defines as white space: space, tab, line feed and
// carriage return. Others, such as the no-break space or form feed, count as ordinary text in
// every XMLCh routine built on this.
inline bool isXMLSpace(XMLCh ch)
{
    return ch == 0x20 || ch == 0x09 || ch == 0x0A || ch == 0x0D;
}

inline const char* orEmpty(const char* s) { return s ? s : ""; }
inline const XMLCh* orEmpty(const XMLCh* s) { return s ? s : kEmptyXMLCh; }

// Length of s, but no more than limit.
inline XMLSize_t boundedLen(const XMLCh* s, XMLSize_t limit)
{
    XMLSize_t n = 0;
    // The limit is tested before s[n] is read, so a buffer of exactly limit units needs no
    // terminator.
    while (n < limit && s[n])
        ++n;
    return n;
}

// Clamps instead of casting, because a length above INT_MAX could turn negative and flip the sign
// of a comparison result. The clamped value can also be negated without overflow.
inline int asInt(XMLSize_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

// Shared body of the subString forms.
template <class Ch>
void copyRange(Ch* target, const Ch* src, XMLSize_t start, XMLSize_t end, XMLSize_t srcLen,
               MemoryManager* manager)
{
    // The target must have room for end - start units plus the terminator. That size is not passed
    // in, so only a null target can be detected here.
    if (!target)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::TargetBufferCannotHaveZeroMax,
                           manager);
    // Testing end < start first keeps the unsigned subtraction below from wrapping. An end equal
    // to srcLen is valid, so for "hello" the range 2 to 5 gives "llo" and the range 5 to 5 gives
    // an empty string.
    if (end < start || end > srcLen)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::StartIndexIsPastTheEnd,
                           manager);
    // An empty range skips the copy, since src may then be null. memmove lets target and source
    // overlap, as when a string is cut down within its own buffer.
    if (end > start)
        std::memmove(target, src + start, (end - start) * sizeof(Ch));
    target[end - start] = 0;
}

// Shared body of binToText and sizeToText: the magnitude and sign of the value.
template <class Ch>
void formatNumber(XMLUInt64 magnitude, bool negative, Ch* toFill, XMLSize_t maxChars,
                  unsigned int radix, MemoryManager* manager)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // maxChars does not count the terminator, so the caller's buffer must hold maxChars + 1 units.
    if (!maxChars)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::TargetBufferCannotHaveZeroMax,
                           manager);
    // Zero needs its own branch because the digit loop below would produce no digits for it. It
    // returns before the radix check, so a zero value is accepted with any radix.
    if (!magnitude) {
        toFill[0] = Ch('0');
        toFill[1] = 0;
        return;
    }
    if (radix != 2 && radix != 8 && radix != 10 && radix != 16)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnsupportedRadixExpected2810, manager);

    // Base 2 is the longest case, and a 64-bit magnitude has at most 64 binary digits, so this
    // array cannot overflow.
    Ch digits[64];
    XMLSize_t count = 0;
    // Division yields the lowest digit first. For 254 in radix 16 the array receives 'E' and then
    // 'F', and the final loop reads it backwards to write "FE".
    while (magnitude) {
        digits[count++] = Ch(kDigits[magnitude % radix]);
        magnitude /= radix;
    }
    // The sign counts against the limit so that the text and its terminator
    // always fit the maxChars + 1 units of the caller's buffer.
    if (count + (negative ? 1 : 0) > maxChars)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::TargetBufferIsTooSmall, manager);
    // Nothing is written to toFill until the length check has passed, so a buffer that is too
    // small keeps its old content when the exception is thrown.
    Ch* out = toFill;
    if (negative)
        *out++ = Ch('-');
    while (count)
        *out++ = digits[--count];
    *out = 0;
}

// Subtracts in unsigned arithmetic because the most negative long long has no positive counterpart
// and negating it directly would overflow. For -5 the wrapped result is 5.
inline XMLUInt64 magnitudeOf(long long v)
{
    return v < 0 ? XMLUInt64(0) - static_cast<XMLUInt64>(v) : static_cast<XMLUInt64>(v);
}

// Bounds of s without leading and trailing XML white space.
inline void trimBounds(const XMLCh* s, const XMLCh*& first, const XMLCh*& last)
{
    // s must not be null. For "  ab " first ends up at 'a' and last just past 'b', so last - first
    // is the trimmed length 2.
    first = s;
    while (isXMLSpace(*first))
        ++first;
    last = first + XMLString::stringLen(first);
    // The last > first test covers text that is blank throughout: first already stands on the
    // terminator, so both bounds meet there and the range is empty.
    while (last > first && isXMLSpace(last[-1]))
        --last;
}

// Decimal digits from p up to end, accumulated into value (saturating at
// limit, overflow set past it). Returns the first unconsumed position.
inline const XMLCh* scanDecimal(const XMLCh* p, const XMLCh* end, XMLUInt64 limit,
                                XMLUInt64& value, bool& overflow)
{
    value = 0;
    overflow = false;
    // Digits are still consumed after an overflow, so the returned position shows whether the text
    // was numeric to its end. Callers can thus tell a bad character from a number that is too
    // large.
    for (; p < end && *p >= u'0' && *p <= u'9'; ++p) {
        const XMLUInt64 digit = static_cast<XMLUInt64>(*p - u'0');
        // Tests before multiplying, so value never exceeds limit; limit must be at least 9 or the
        // subtraction could wrap. With limit 4294967295 and value 429496729, a digit 5 gives a
        // bound of 429496729 and is accepted, while a digit 6 gives 429496728 and sets overflow.
        if (overflow || value > (limit - digit) / 10) {
            overflow = true;
            value = limit;
        } else {
            value = value * 10 + digit;
        }
    }
    return p;
}

} // namespace

// ---------------------------------------------------------------------------
// Length, copy and concatenation
// ---------------------------------------------------------------------------
XMLSize_t XMLString::stringLen(const char* src)
{
    return src ? std::strlen(src) : 0;
}

// The target needs stringLen(src) + 1 units and must not overlap src, because the copy uses
// memcpy. A null src leaves target as an empty string.
void XMLString::copyString(XMLCh* target, const XMLCh* src)
{
    if (!src) {
        *target = 0;
        return;
    }
    const XMLSize_t len = stringLen(src);
    std::memcpy(target, src, (len + 1) * sizeof(XMLCh));
}

void XMLString::copyString(char* target, const char* src)
{
    std::strcpy(target, orEmpty(src));
}

bool XMLString::copyNString(XMLCh* target, const XMLCh* src, XMLSize_t maxChars)
{
    // Looks one unit beyond maxChars to tell an exact fit from a longer source without measuring
    // all of it. With maxChars 3, "abc" gives 3 and is copied whole, while "abcd" gives 4 and is
    // cut to "abc" with a false result.
    const XMLSize_t len = src ? boundedLen(src, maxChars + 1) : 0;
    if (len > maxChars) {
        std::memcpy(target, src, maxChars * sizeof(XMLCh));
        target[maxChars] = 0;
        return false;
    }
    // A null src arrives here with length 0, so the copy is skipped and only the terminator is
    // written.
    if (len)
        std::memcpy(target, src, len * sizeof(XMLCh));
    target[len] = 0;
    return true;
}

// The target must already be terminated and have room for both texts plus one terminator. Its end
// is searched again on each call, so building long text by repeated calls costs more as the text
// grows.
void XMLString::catString(XMLCh* target, const XMLCh* src)
{
    copyString(target + stringLen(target), src);
}

void XMLString::catString(char* target, const char* src)
{
    std::strcat(target, orEmpty(src));
}

// Returns null for null, not an empty string. Otherwise the caller owns the copy and has to give
// it back to the same manager, for instance through release.
XMLCh* XMLString::replicate(const XMLCh* toRep, MemoryManager* manager)
{
    if (!toRep)
        return nullptr;
    const XMLSize_t bytes = (stringLen(toRep) + 1) * sizeof(XMLCh);
    XMLCh* ret = static_cast<XMLCh*>(manager->allocate(bytes));
    std::memcpy(ret, toRep, bytes);
    return ret;
}

char* XMLString::replicate(const char* toRep, MemoryManager* manager)
{
    if (!toRep)
        return nullptr;
    const XMLSize_t bytes = std::strlen(toRep) + 1;
    char* ret = static_cast<char*>(manager->allocate(bytes));
    std::memcpy(ret, toRep, bytes);
    return ret;
}

// Drops the first count units in place, so cutting 2 from "hello" leaves "llo".
void XMLString::cut(XMLCh* toCutFrom, XMLSize_t count)
{
    if (!toCutFrom || !count)
        return;
    const XMLSize_t len = stringLen(toCutFrom);
    if (count >= len) {
        *toCutFrom = 0;
        return;
    }
    // The + 1 carries the terminator along with the remaining text. Source and destination overlap
    // here, which rules out memcpy.
    std::memmove(toCutFrom, toCutFrom + count, (len - count + 1) * sizeof(XMLCh));
}

// Moves exactly count units and adds no terminator. The two regions may overlap.
void XMLString::moveChars(XMLCh* targetStr, const XMLCh* srcStr, XMLSize_t count)
{
    std::memmove(targetStr, srcStr, count * sizeof(XMLCh));
}

void XMLString::subString(XMLCh* targetStr, const XMLCh* srcStr, XMLSize_t startIndex,
                          XMLSize_t endIndex, MemoryManager* manager)
{
    copyRange(targetStr, srcStr, startIndex, endIndex, stringLen(srcStr), manager);
}

// For callers that already know the source length, which saves a scan. The given length is trusted
// as the upper bound for endIndex, except that a null source counts as length 0 and then allows
// only the range 0 to 0.
void XMLString::subString(XMLCh* targetStr, const XMLCh* srcStr, XMLSize_t startIndex,
                          XMLSize_t endIndex, XMLSize_t srcStrLength, MemoryManager* manager)
{
    copyRange(targetStr, srcStr, startIndex, endIndex, srcStr ? srcStrLength : 0, manager);
}

void XMLString::subString(char* targetStr, const char* srcStr, XMLSize_t startIndex,
                          XMLSize_t endIndex, MemoryManager* manager)
{
    copyRange(targetStr, srcStr, startIndex, endIndex, stringLen(srcStr), manager);
}

// The manager must be the one the buffer was allocated from. The caller's pointer is cleared as
// well, so it does not keep pointing at freed memory.
void XMLString::release(XMLCh** buf, MemoryManager* manager)
{
    manager->deallocate(*buf);
    *buf = nullptr;
}

void XMLString::release(char** buf, MemoryManager* manager)
{
    manager->deallocate(*buf);
    *buf = nullptr;
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------
int XMLString::compareString(const XMLCh* str1, const XMLCh* str2)
{
    // A null string sorts before any text that has characters and equals an empty one, because the
    // result is the negated length of the other string.
    if (!str1)
        return -asInt(stringLen(str2));
    if (!str2)
        return asInt(stringLen(str1));
    for (;;) {
        // XMLCh is unsigned, so the difference fits an int and gives plain code unit order. If one
        // string ends first, its terminator supplies the smaller value: "ab" against "abc" yields
        // 0 - 'c', which is negative.
        const int diff = static_cast<int>(*str1) - static_cast<int>(*str2);
        if (diff)
            return diff;
        if (!*str1)
            return 0;
        ++str1;
        ++str2;
    }
}

int XMLString::compareString(const char* str1, const char* str2)
{
    return std::strcmp(orEmpty(str1), orEmpty(str2));
}

int XMLString::compareNString(const XMLCh* str1, const XMLCh* str2, XMLSize_t maxChars)
{
    if (!maxChars)
        return 0;
    // Measures with boundedLen because the other text may be a counted region with no terminator
    // inside maxChars.
    if (!str1)
        return str2 ? -asInt(boundedLen(str2, maxChars)) : 0;
    if (!str2)
        return asInt(boundedLen(str1, maxChars));
    for (XMLSize_t i = 0; i < maxChars; ++i) {
        const int diff = static_cast<int>(str1[i]) - static_cast<int>(str2[i]);
        if (diff)
            return diff;
        // Both units are equal at this point, so one zero means both strings ended. Stopping here
        // keeps the loop from reading past the terminators when maxChars is larger than the text.
        if (!str1[i])
            return 0;
    }
    return 0;
}

int XMLString::compareNString(const char* str1, const char* str2, XMLSize_t count)
{
    if (!count)
        return 0;
    return std::strncmp(orEmpty(str1), orEmpty(str2), count);
}

int XMLString::compareIString(const XMLCh* str1, const XMLCh* str2)
{
    if (!str1)
        return -asInt(stringLen(str2));
    if (!str2)
        return asInt(stringLen(str1));
    // Nulls are settled above, so the Unicode comparison always receives two real strings.
    return UnicodeCaseMap::compareIString(str1, str2);
}

int XMLString::compareIString(const char* str1, const char* str2)
{
    // The C library folds case by the current locale here, unlike the XMLCh overload, which uses
    // UnicodeCaseMap.
    return ::strcasecmp(orEmpty(str1), orEmpty(str2));
}

int XMLString::compareNIString(const XMLCh* str1, const XMLCh* str2, XMLSize_t maxChars)
{
    if (!maxChars)
        return 0;
    if (!str1)
        return str2 ? -asInt(boundedLen(str2, maxChars)) : 0;
    if (!str2)
        return asInt(boundedLen(str1, maxChars));
    return UnicodeCaseMap::compareNIString(str1, str2, maxChars);
}

int XMLString::compareNIString(const char* str1, const char* str2, XMLSize_t count)
{
    if (!count)
        return 0;
    return ::strncasecmp(orEmpty(str1), orEmpty(str2), count);
}

// Folds only A to Z and compares other units as they are, so the result depends on neither locale
// nor Unicode tables.
int XMLString::compareIStringASCII(const XMLCh* str1, const XMLCh* str2)
{
    if (!str1)
        return -asInt(stringLen(str2));
    if (!str2)
        return asInt(stringLen(str1));
    for (;;) {
        XMLCh c1 = *str1++;
        XMLCh c2 = *str2++;
        // Folding to lower case also decides the order of characters that lie between the two
        // letter ranges. '_' against 'A' becomes 95 - 97 and sorts first, although its raw code is
        // greater than that of 'A'.
        if (c1 >= u'A' && c1 <= u'Z')
            c1 = static_cast<XMLCh>(c1 + (u'a' - u'A'));
        if (c2 >= u'A' && c2 <= u'Z')
            c2 = static_cast<XMLCh>(c2 + (u'a' - u'A'));
        const int diff = static_cast<int>(c1) - static_cast<int>(c2);
        if (diff)
            return diff;
        if (!c1)
            return 0;
    }
}

bool XMLString::equals(const char* str1, const char* str2)
{
    if (str1 == str2)
        return true;
    // Null and empty count as equal, so a null matches "" but not "a". Two nulls have already
    // returned true through the pointer test.
    if (!str1 || !str2)
        return (!str1 || !*str1) && (!str2 || !*str2);
    return std::strcmp(str1, str2) == 0;
}

bool XMLString::equalsN(const XMLCh* str1, const XMLCh* str2, XMLSize_t n)
{
    if (str1 == str2 || !n)
        return true;
    str1 = orEmpty(str1);
    str2 = orEmpty(str2);
    for (XMLSize_t i = 0; i < n; ++i) {
        if (str1[i] != str2[i])
            return false;
        // Both strings ended together before n units, which counts as equal. Going on would read
        // beyond the terminators.
        if (!str1[i])
            return true;
    }
    return true;
}

bool XMLString::equalsN(const char* str1, const char* str2, XMLSize_t n)
{
    if (str1 == str2 || !n)
        return true;
    return std::strncmp(orEmpty(str1), orEmpty(str2), n) == 0;
}

// An empty prefix gives a count of 0, which compares as equal, so every string starts with it. A
// null toTest fails against a prefix that has characters.
bool XMLString::startsWith(const XMLCh* toTest, const XMLCh* prefix)
{
    return compareNString(toTest, prefix, stringLen(prefix)) == 0;
}

bool XMLString::startsWith(const char* toTest, const char* prefix)
{
    return compareNString(toTest, prefix, stringLen(prefix)) == 0;
}

bool XMLString::startsWithI(const XMLCh* toTest, const XMLCh* prefix)
{
    return compareNIString(toTest, prefix, stringLen(prefix)) == 0;
}

bool XMLString::startsWithI(const char* toTest, const char* prefix)
{
    return compareNIString(toTest, prefix, stringLen(prefix)) == 0;
}

bool XMLString::endsWith(const XMLCh* toTest, const XMLCh* suffix)
{
    const XMLSize_t testLen = stringLen(toTest);
    const XMLSize_t suffixLen = stringLen(suffix);
    // This must come before the pointer arithmetic below, which would otherwise point in front of
    // toTest. For "file.xml" and ".xml" the comparison starts at offset 8 - 4 = 4.
    if (suffixLen > testLen)
        return false;
    return compareNString(toTest + testLen - suffixLen, suffix, suffixLen) == 0;
}

namespace {

// Both offsets non-negative and each region inside its string.
bool validateRegion(const XMLCh* str1, int offset1, const XMLCh* str2, int offset2,
                    XMLSize_t charCount)
{
    // Negative offsets must be refused before the casts below, which would turn them into huge
    // unsigned values.
    if (offset1 < 0 || offset2 < 0)
        return false;
    const XMLSize_t len1 = XMLString::stringLen(str1);
    const XMLSize_t len2 = XMLString::stringLen(str2);
    const XMLSize_t off1 = static_cast<XMLSize_t>(offset1);
    const XMLSize_t off2 = static_cast<XMLSize_t>(offset2);
    // The offset is checked first so that len - off cannot wrap, and comparing charCount with the
    // remainder avoids an overflow in off + charCount. With length 5 and offset 3, a count of 2
    // passes and 3 fails.
    return off1 <= len1 && charCount <= len1 - off1 && off2 <= len2 &&
           charCount <= len2 - off2;
}

} // namespace

// A region that runs past the end of either string is a mismatch, not an error. A count of 0
// matches whenever both offsets are within range.
bool XMLString::regionMatches(const XMLCh* str1, int offset1, const XMLCh* str2, int offset2,
                              XMLSize_t charCount)
{
    if (!validateRegion(str1, offset1, str2, offset2, charCount))
        return false;
    return compareNString(orEmpty(str1) + offset1, orEmpty(str2) + offset2, charCount) == 0;
}

bool XMLString::regionIMatches(const XMLCh* str1, int offset1, const XMLCh* str2, int offset2,
                               XMLSize_t charCount)
{
    if (!validateRegion(str1, offset1, str2, offset2, charCount))
        return false;
    return compareNIString(orEmpty(str1) + offset1, orEmpty(str2) + offset2, charCount) == 0;
}

// ---------------------------------------------------------------------------
// Search
// ---------------------------------------------------------------------------
namespace {

// First index of ch at or after from in the len units of s, or -1.
template <class Ch>
int forwardFind(const Ch* s, XMLSize_t len, Ch ch, XMLSize_t from)
{
    for (XMLSize_t i = from; i < len; ++i) {
        if (s[i] == ch)
            return static_cast<int>(i);
    }
    return -1;
}

// Last index of ch at or before from, or -1.
template <class Ch>
int backwardFind(const Ch* s, Ch ch, XMLSize_t from)
{
    // i runs one above the index being tested, because an unsigned index could never drop below 0
    // to end the loop. The unit at from itself is examined, so from must be readable.
    for (XMLSize_t i = from + 1; i > 0; --i) {
        if (s[i - 1] == ch)
            return static_cast<int>(i - 1);
    }
    return -1;
}

inline void checkStartIndex(XMLSize_t fromIndex, XMLSize_t len, MemoryManager* manager)
{
    // An index equal to the length is refused too. An empty string therefore throws for every
    // start index, including 0, where the overloads without a start index return -1.
    if (fromIndex >= len)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::StartIndexIsPastTheEnd,
                           manager);
}

} // namespace

int XMLString::indexOf(const XMLCh* toSearch, XMLCh ch)
{
    return forwardFind(toSearch, stringLen(toSearch), ch, 0);
}

int XMLString::indexOf(const char* toSearch, char ch)
{
    return forwardFind(toSearch, stringLen(toSearch), ch, 0);
}

int XMLString::indexOf(const XMLCh* toSearch, XMLCh ch, XMLSize_t fromIndex,
                       MemoryManager* manager)
{
    const XMLSize_t len = stringLen(toSearch);
    checkStartIndex(fromIndex, len, manager);
    return forwardFind(toSearch, len, ch, fromIndex);
}

int XMLString::indexOf(const char* toSearch, char ch, XMLSize_t fromIndex,
                       MemoryManager* manager)
{
    const XMLSize_t len = stringLen(toSearch);
    checkStartIndex(fromIndex, len, manager);
    return forwardFind(toSearch, len, ch, fromIndex);
}

int XMLString::lastIndexOf(const XMLCh* toSearch, XMLCh ch)
{
    const XMLSize_t len = stringLen(toSearch);
    // The length test keeps len - 1 from wrapping to a huge index when the string is empty.
    return len ? backwardFind(toSearch, ch, len - 1) : -1;
}

int XMLString::lastIndexOf(const char* toSearch, char ch)
{
    const XMLSize_t len = stringLen(toSearch);
    return len ? backwardFind(toSearch, ch, len - 1) : -1;
}

int XMLString::lastIndexOf(XMLCh ch, const XMLCh* toSearch, XMLSize_t toSearchLen)
{
    return toSearch ? backwardFind(toSearch, ch, toSearchLen) : -1;
}

// Searches backwards from fromIndex towards the start, so later occurrences are ignored. In
// "a.b.c", looking for '.' from index 2 gives 1.
int XMLString::lastIndexOf(const XMLCh* toSearch, XMLCh ch, XMLSize_t fromIndex,
                           MemoryManager* manager)
{
    checkStartIndex(fromIndex, stringLen(toSearch), manager);
    return backwardFind(toSearch, ch, fromIndex);
}

int XMLString::lastIndexOf(const char* toSearch, char ch, XMLSize_t fromIndex,
                           MemoryManager* manager)
{
    checkStartIndex(fromIndex, stringLen(toSearch), manager);
    return backwardFind(toSearch, ch, fromIndex);
}

// Returns a pointer into toSearch at the earliest unit that also occurs in searchList; the order
// of searchList does not matter. The result is null when there is no such unit.
const XMLCh* XMLString::findAny(const XMLCh* toSearch, const XMLCh* searchList)
{
    if (!toSearch || !searchList)
        return nullptr;
    for (const XMLCh* p = toSearch; *p; ++p) {
        for (const XMLCh* q = searchList; *q; ++q) {
            if (*p == *q)
                return p;
        }
    }
    return nullptr;
}

XMLCh* XMLString::findAny(XMLCh* toSearch, const XMLCh* searchList)
{
    // The static_cast selects the const overload, without which this method would call itself
    // forever. Removing const from the result is legitimate because it points into the caller's
    // own writable string.
    return const_cast<XMLCh*>(findAny(static_cast<const XMLCh*>(toSearch), searchList));
}

// Returns the index of the first occurrence of the whole pattern, trying each start in turn.
// Searching "aab" for "ab" fails at 0 on the second unit and succeeds at 1. An empty pattern gives
// -1, not 0.
int XMLString::patternMatch(const XMLCh* toSearch, const XMLCh* pattern)
{
    if (!toSearch || !*toSearch || !pattern || !*pattern)
        return -1;
    for (const XMLCh* start = toSearch; *start; ++start) {
        const XMLCh* t = start;
        const XMLCh* p = pattern;
        while (*p && *t == *p) {
            ++t;
            ++p;
        }
        if (!*p)
            return static_cast<int>(start - toSearch);
        // The text ran out before the pattern did, so every later start would have even less text
        // left and cannot match.
        if (!*t)
            break;
    }
    return -1;
}

// Looks for toFind as a complete entry of a list separated by the space character. Tabs and line
// breaks do not separate entries here.
bool XMLString::isInList(const XMLCh* toFind, const XMLCh* enumList)
{
    if (!toFind || !*toFind || !enumList)
        return false;
    const XMLSize_t findLen = stringLen(toFind);
    const XMLCh* p = enumList;
    for (;;) {
        // equalsN alone would accept a mere prefix, so the unit after it must end the entry.
        // Finding "ab" in "abc ab" rejects the first entry because 'c' follows, then accepts the
        // second. The extra read stays inside the list, since findLen non-zero units have just
        // matched.
        if (equalsN(p, toFind, findLen) && (p[findLen] == u' ' || p[findLen] == 0))
            return true;
        while (*p && *p != u' ')
            ++p;
        if (!*p)
            return false;
        ++p;
    }
}

// ---------------------------------------------------------------------------
// Numbers and text
// ---------------------------------------------------------------------------
void XMLString::binToText(unsigned int toFormat, XMLCh* toFill, XMLSize_t maxChars,
                          unsigned int radix, MemoryManager* manager)
{
    formatNumber(toFormat, false, toFill, maxChars, radix, manager);
}

void XMLString::binToText(unsigned int toFormat, char* toFill, XMLSize_t maxChars,
                          unsigned int radix, MemoryManager* manager)
{
    formatNumber(toFormat, false, toFill, maxChars, radix, manager);
}

void XMLString::binToText(unsigned long toFormat, XMLCh* toFill, XMLSize_t maxChars,
                          unsigned int radix, MemoryManager* manager)
{
    formatNumber(toFormat, false, toFill, maxChars, radix, manager);
}

void XMLString::binToText(unsigned long toFormat, char* toFill, XMLSize_t maxChars,
                          unsigned int radix, MemoryManager* manager)
{
    formatNumber(toFormat, false, toFill, maxChars, radix, manager);
}

// Signed values are written as a sign and a magnitude in every radix, so -255 in radix 16 becomes
// "-FF", not a two's complement pattern. The sign uses up one of the maxChars units.
void XMLString::binToText(int toFormat, XMLCh* toFill, XMLSize_t maxChars, unsigned int radix,
                          MemoryManager* manager)
{
    formatNumber(magnitudeOf(toFormat), toFormat < 0, toFill, maxChars, radix, manager);
}

void XMLString::binToText(int toFormat, char* toFill, XMLSize_t maxChars, unsigned int radix,
                          MemoryManager* manager)
{
    formatNumber(magnitudeOf(toFormat), toFormat < 0, toFill, maxChars, radix, manager);
}

void XMLString::binToText(long toFormat, XMLCh* toFill, XMLSize_t maxChars, unsigned int radix,
                          MemoryManager* manager)
{
    formatNumber(magnitudeOf(toFormat), toFormat < 0, toFill, maxChars, radix, manager);
}

void XMLString::binToText(long toFormat, char* toFill, XMLSize_t maxChars, unsigned int radix,
                          MemoryManager* manager)
{
    formatNumber(magnitudeOf(toFormat), toFormat < 0, toFill, maxChars, radix, manager);
}

void XMLString::sizeToText(XMLSize_t toFormat, XMLCh* toFill, XMLSize_t maxChars,
                           unsigned int radix, MemoryManager* manager)
{
    formatNumber(toFormat, false, toFill, maxChars, radix, manager);
}

void XMLString::sizeToText(XMLSize_t toFormat, char* toFill, XMLSize_t maxChars,
                           unsigned int radix, MemoryManager* manager)
{
    formatNumber(toFormat, false, toFill, maxChars, radix, manager);
}

// Reports failure through the result and does not throw. toFill can still change on failure: "12x"
// leaves 12 there, and a value that is too large leaves UINT_MAX.
bool XMLString::textToBin(const XMLCh* toConvert, unsigned int& toFill, MemoryManager*)
{
    toFill = 0;
    if (!toConvert || !*toConvert)
        return false;
    const XMLCh* first;
    const XMLCh* last;
    trimBounds(toConvert, first, last);
    if (first == last)
        return false;
    // Rejects a minus sign anywhere before scanning starts, so "12-3" leaves toFill at 0 and not
    // at the partial value 12.
    for (const XMLCh* p = first; p < last; ++p) {
        if (*p == u'-')
            return false;
    }
    const XMLCh* p = first;
    if (*p == u'+')
        ++p;
    XMLUInt64 value;
    bool overflow;
    const XMLCh* stop = scanDecimal(p, last, UINT_MAX, value, overflow);
    toFill = static_cast<unsigned int>(value);
    // All three conditions are needed: at least one digit, which refuses a lone "+", nothing left
    // before the trimmed end, and a value that fits.
    return stop != p && stop == last && !overflow;
}

// Accepts an optional sign and decimal digits between optional white space, and throws
// NumberFormatException for anything else. Null, empty and blank text share one error code.
int XMLString::parseInt(const XMLCh* toConvert, MemoryManager* manager)
{
    if (!toConvert || !*toConvert)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::NULLPointerEncountered, manager);
    const XMLCh* first;
    const XMLCh* last;
    trimBounds(toConvert, first, last);
    if (first == last)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::NULLPointerEncountered, manager);

    const XMLCh* p = first;
    const bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+')
        ++p;
    // The negative range reaches one further than the positive, so "-2147483648" is accepted while
    // "2147483648" overflows.
    const XMLUInt64 limit = negative ? XMLUInt64(INT_MAX) + 1 : XMLUInt64(INT_MAX);
    XMLUInt64 value;
    bool overflow;
    const XMLCh* stop = scanDecimal(p, last, limit, value, overflow);
    // Checked before overflow, so a number that is both too long and followed by stray text is
    // reported as an invalid character.
    if (stop == p || stop != last)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                           manager);
    if (overflow)
        ThrowXMLwithMemMgr(NumberFormatException,
                           XMLExcepts::StringRepresentationOverflowsOutputBinaryResult, manager);
    // Widening to long long before negating is what makes INT_MIN work, because its magnitude
    // 2147483648 does not fit an int.
    return negative ? static_cast<int>(-static_cast<long long>(value)) : static_cast<int>(value);
}

// ---------------------------------------------------------------------------
// Local code page
// ---------------------------------------------------------------------------
char* XMLString::transcode(const XMLCh* toTranscode, MemoryManager* manager)
{
    // Uses the installed transcoder, so initString must have supplied one first. The same holds
    // for the other three overloads.
    return gTranscoder->transcode(toTranscode, manager);
}

XMLCh* XMLString::transcode(const char* toTranscode, MemoryManager* manager)
{
    return gTranscoder->transcode(toTranscode, manager);
}

bool XMLString::transcode(const XMLCh* toTranscode, char* toFill, XMLSize_t maxChars,
                          MemoryManager* manager)
{
    return gTranscoder->transcode(toTranscode, toFill, maxChars, manager);
}

bool XMLString::transcode(const char* toTranscode, XMLCh* toFill, XMLSize_t maxChars,
                          MemoryManager* manager)
{
    return gTranscoder->transcode(toTranscode, toFill, maxChars, manager);
}

// ---------------------------------------------------------------------------
// Case
// ---------------------------------------------------------------------------
void XMLString::upperCase(XMLCh* toUpperCase)
{
    UnicodeCaseMap::upperCase(toUpperCase);
}

void XMLString::lowerCase(XMLCh* toLowerCase)
{
    UnicodeCaseMap::lowerCase(toLowerCase);
}

// Changes only a to z, in place and without changing the length. Accented and other non-ASCII
// letters stay as they are, unlike in upperCase.
void XMLString::upperCaseASCII(XMLCh* toUpperCase)
{
    if (!toUpperCase)
        return;
    for (XMLCh* p = toUpperCase; *p; ++p) {
        if (*p >= u'a' && *p <= u'z')
            *p = static_cast<XMLCh>(*p - (u'a' - u'A'));
    }
}

void XMLString::lowerCaseASCII(XMLCh* toLowerCase)
{
    if (!toLowerCase)
        return;
    for (XMLCh* p = toLowerCase; *p; ++p) {
        if (*p >= u'A' && *p <= u'Z')
            *p = static_cast<XMLCh>(*p + (u'a' - u'A'));
    }
}

// ---------------------------------------------------------------------------
// White space
// ---------------------------------------------------------------------------
void XMLString::trim(XMLCh* toTrim)
{
    if (!toTrim)
        return;
    const XMLCh* first;
    const XMLCh* last;
    trimBounds(toTrim, first, last);
    // The length is taken before anything moves, because first and last point into the very buffer
    // that is about to be rewritten.
    const XMLSize_t len = static_cast<XMLSize_t>(last - first);
    if (first != toTrim)
        std::memmove(toTrim, first, len * sizeof(XMLCh));
    toTrim[len] = 0;
}

void XMLString::trim(char* toTrim)
{
    if (!toTrim)
        return;
    char* first = toTrim;
    // The cast is required, since isspace is undefined for negative values and char may be signed.
    // isspace follows the locale and also accepts vertical tab and form feed, so this overload can
    // strip more than the XMLCh one.
    while (*first && std::isspace(static_cast<unsigned char>(*first)))
        ++first;
    char* last = first + std::strlen(first);
    while (last > first && std::isspace(static_cast<unsigned char>(last[-1])))
        --last;
    const XMLSize_t len = static_cast<XMLSize_t>(last - first);
    if (first != toTrim)
        std::memmove(toTrim, first, len);
    toTrim[len] = 0;
}

// True when the text contains no tab, line feed or carriage return, which is the state replaceWS
// produces. Null counts as replaced.
bool XMLString::isWSReplaced(const XMLCh* toCheck)
{
    if (!toCheck)
        return true;
    for (const XMLCh* p = toCheck; *p; ++p) {
        if (*p == 0x09 || *p == 0x0A || *p == 0x0D)
            return false;
    }
    return true;
}

// Tests for the state collapseWS produces: no white space other than the space character, none at
// either end and no two in a row.
bool XMLString::isWSCollapsed(const XMLCh* toCheck)
{
    if (!toCheck || !*toCheck)
        return true;
    if (*toCheck == u' ')
        return false;
    bool prevSpace = false;
    for (const XMLCh* p = toCheck; *p; ++p) {
        if (*p == 0x09 || *p == 0x0A || *p == 0x0D)
            return false;
        const bool space = *p == u' ';
        if (space && prevSpace)
            return false;
        prevSpace = space;
    }
    // A space left in prevSpace here was the last character, and a trailing space means the text
    // is not collapsed.
    return !prevSpace;
}

void XMLString::replaceWS(XMLCh* toConvert, MemoryManager*)
{
    if (!toConvert)
        return;
    for (XMLCh* p = toConvert; *p; ++p) {
        if (*p == 0x09 || *p == 0x0A || *p == 0x0D)
            *p = u' ';
    }
}

void XMLString::collapseWS(XMLCh* toConvert, MemoryManager*)
{
    if (!toConvert)
        return;
    // One pass: drop leading white space, turn every inner run into one
    // space, and drop the trailing run.
    const XMLCh* in = toConvert;
    // Writing in place works because out never overtakes in: a single space is written only after
    // at least one white space unit has been read.
    XMLCh* out = toConvert;
    bool pending = false;
    while (isXMLSpace(*in))
        ++in;
    for (; *in; ++in) {
        if (isXMLSpace(*in)) {
            // The space is only remembered here and written once more text follows, so a trailing
            // run leaves nothing behind. " a \t b " becomes "a b".
            pending = true;
            continue;
        }
        if (pending) {
            *out++ = u' ';
            pending = false;
        }
        *out++ = *in;
    }
    *out = 0;
}

void XMLString::removeWS(XMLCh* toConvert, MemoryManager*)
{
    if (!toConvert)
        return;
    // out advances only for units that are kept, so it never passes in and the text can be
    // compacted within its own buffer.
    XMLCh* out = toConvert;
    for (const XMLCh* in = toConvert; *in; ++in) {
        if (!isXMLSpace(*in))
            *out++ = *in;
    }
    *out = 0;
}

void XMLString::removeChar(const XMLCh* const srcString, const XMLCh& toRemove, XMLBuffer& dst)
{
    if (!srcString)
        return;
    // The buffer is cleared only after the null check, so a null source leaves the previous
    // content of dst untouched.
    dst.reset();
    for (const XMLCh* p = srcString; *p; ++p) {
        if (*p != toRemove)
            dst.append(*p);
    }
}

// Splits at runs of XML white space and returns a new vector of copied tokens that the caller must
// delete. Null, empty or blank input gives an empty vector, not null.
BaseRefVectorOf<XMLCh>* XMLString::tokenizeString(const XMLCh* const tokenizeSrc,
                                                   MemoryManager* const manager)
{
    RefArrayVectorOf<XMLCh>* tokens = new (manager) RefArrayVectorOf<XMLCh>(16, true, manager);
    // Holds the vector while it is being filled, so an exception from a later allocation destroys
    // it. The release at the end hands it to the caller.
    Janitor<RefArrayVectorOf<XMLCh>> janTokens(tokens);
    const XMLCh* p = orEmpty(tokenizeSrc);
    for (;;) {
        // Skipping the whole run before each token means that leading, trailing and repeated white
        // space never produces empty tokens.
        while (isXMLSpace(*p))
            ++p;
        if (!*p)
            break;
        const XMLCh* start = p;
        while (*p && !isXMLSpace(*p))
            ++p;
        const XMLSize_t len = static_cast<XMLSize_t>(p - start);
        XMLCh* token = static_cast<XMLCh*>(manager->allocate((len + 1) * sizeof(XMLCh)));
        std::memcpy(token, start, len * sizeof(XMLCh));
        token[len] = 0;
        // Until addElement succeeds the vector does not hold the token, so it has to be freed here
        // before the exception goes on.
        try {
            tokens->addElement(token);
        } catch (...) {
            manager->deallocate(token);
            throw;
        }
    }
    return janTokens.release();
}

// ---------------------------------------------------------------------------
// Names, URIs and encodings
// ---------------------------------------------------------------------------
XMLCh* XMLString::makeUName(const XMLCh* pszURI, const XMLCh* pszName)
{
    MemoryManager* manager = XMLPlatformUtils::fgMemoryManager;
    if (!pszURI || !*pszURI)
        return replicate(orEmpty(pszName), manager);
    const XMLSize_t uriLen = stringLen(pszURI);
    const XMLSize_t nameLen = stringLen(pszName);
    // The 3 extra units are the two braces and the terminator.
    XMLCh* ret = static_cast<XMLCh*>(manager->allocate((uriLen + nameLen + 3) * sizeof(XMLCh)));
    XMLCh* p = ret;
    *p++ = u'{';
    std::memcpy(p, pszURI, uriLen * sizeof(XMLCh));
    p += uriLen;
    *p++ = u'}';
    if (nameLen)
        std::memcpy(p, pszName, nameLen * sizeof(XMLCh));
    p[nameLen] = 0;
    return ret;
}

// Turns a local file path into a file URI and copies other text unchanged. The target must not
// overlap str and needs up to 9 units more than its length: 7 for the scheme, 1 for the added
// slash and 1 for the terminator. Null or empty input leaves target unwritten.
void XMLString::fixURI(const XMLCh* str, XMLCh* target)
{
    if (!str || !*str)
        return;
    static const XMLCh kFileScheme[] = u"file://";
    const int colon = indexOf(str, u':');
    if (colon == -1 && str[0] == u'/') {
        copyString(target, kFileScheme);
        catString(target, str);
        return;
    }
    if (colon == 1 && isAlpha(str[0])) {
        copyString(target, kFileScheme);
        XMLCh* out = target + stringLen(target);
        *out++ = u'/';
        for (const XMLCh* in = str; *in; ++in) {
            const XMLCh ch = *in;
            // Backslash, and the yen and won signs that stand for it in some
            // Far-East code pages.
            *out++ = (ch == u'\\' || ch == 0x00A5 || ch == 0x20A9) ? u'/' : ch;
        }
        *out = 0;
        return;
    }
    copyString(target, str);
}

// Follows the encoding name rule of XML: a letter first, then letters, digits, '.', '_' or '-'.
// "UTF-8" passes and "8859-1" does not. An empty name fails on its first unit.
bool XMLString::isValidEncName(const XMLCh* name)
{
    if (!name || !isAlpha(*name))
        return false;
    for (const XMLCh* p = name + 1; *p; ++p) {
        if (!isAlphaNum(*p) && *p != u'.' && *p != u'_' && *p != u'-')
            return false;
    }
    return true;
}

bool XMLString::isValidNOTATION(const XMLCh* const name, MemoryManager* const manager)
{
    const XMLSize_t len = stringLen(name);
    const int colon = lastIndexOf(name, u':');
    // A colon at either end would leave the URI or the local name empty. len - 1 cannot wrap here,
    // because a colon was found and so len is at least 1.
    if (colon == 0 || (colon > 0 && static_cast<XMLSize_t>(colon) == len - 1))
        return false;
    const XMLSize_t localStart = colon < 0 ? 0 : static_cast<XMLSize_t>(colon) + 1;
    if (!XMLChar1_0::isValidNCName(orEmpty(name) + localStart, len - localStart))
        return false;
    if (colon < 0)
        return true;

    // The URI part needs its own terminated copy, since in name it is followed by the colon and
    // the local name.
    const XMLSize_t uriLen = static_cast<XMLSize_t>(colon);
    XMLCh* uriText = static_cast<XMLCh*>(manager->allocate((uriLen + 1) * sizeof(XMLCh)));
    ArrayJanitor<XMLCh> janUri(uriText, manager);
    std::memcpy(uriText, name, uriLen * sizeof(XMLCh));
    uriText[uriLen] = 0;
    // The object is built only to see whether its constructor accepts the text. A malformed URI
    // becomes a false result, while other exceptions, such as running out of memory, pass through
    // to the caller.
    try {
        XMLUri uri(uriText, manager);
    } catch (const MalformedURLException&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Hashing
// ---------------------------------------------------------------------------
XMLSize_t XMLString::hash(const char* toHash, XMLSize_t hashModulus)
{
    if (!toHash)
        return 0;
    // 32-bit unsigned arithmetic, so overflow wraps in a defined way. For "ab" the steps are 97,
    // then 97 * 38 + 98 = 3784, and a modulus of 109 reduces that to 78.
    XMLUInt32 h = 0;
    for (const char* p = toHash; *p; ++p) {
        // Bytes count as signed values, so 0x80-0xFF add a negative amount.
        const XMLInt32 byte = static_cast<signed char>(*p);
        // Adding h >> 24 feeds the top byte back into the low end, since the multiplication pushes
        // high bits out of the 32-bit value.
        h = h * 38 + (h >> 24) + static_cast<XMLUInt32>(byte);
    }
    // A modulus of 0 asks for the full hash and also avoids a division by zero. Otherwise the
    // result lies between 0 and hashModulus - 1.
    return hashModulus ? h % hashModulus : h;
}

// Expands {0} to {3} in errText with text1 to text4, in place, and returns the new length. errText
// must not be null and needs maxChars + 1 units; longer results are cut. "No {0}!" with "file"
// gives "No file!", or "No fi" when maxChars is 5.
XMLSize_t XMLString::replaceTokens(XMLCh* errText, XMLSize_t maxChars, const XMLCh* text1,
                                   const XMLCh* text2, const XMLCh* text3, const XMLCh* text4,
                                   MemoryManager* manager)
{
    static const XMLCh kNull[] = u"{null}";
    // Reads from a copy because a replacement longer than its token would overwrite text in
    // errText that has not been read yet.
    XMLCh* orgText = replicate(errText, manager);
    ArrayJanitor<XMLCh> janText(orgText, manager);

    const XMLCh* src = orgText;
    XMLSize_t out = 0;
    while (*src && out < maxChars) {
        // The tests run left to right, so src[2] is read only after src[1] is known to be a digit
        // and not the terminator. Anything else in braces, such as {4}, is copied literally.
        if (src[0] == u'{' && src[1] >= u'0' && src[1] <= u'3' && src[2] == u'}') {
            const XMLCh* rep = nullptr;
            switch (src[1]) {
            case u'0': rep = text1; break;
            case u'1': rep = text2; break;
            case u'2': rep = text3; break;
            default: rep = text4; break;
            }
            if (!rep)
                rep = kNull;
            // Inserted text goes straight to the output and is not scanned again, so a "{1}"
            // inside text1 stays as it is.
            while (*rep && out < maxChars)
                errText[out++] = *rep++;
            src += 3;
        } else {
            errText[out++] = *src++;
        }
    }
    errText[out] = 0;
    return out;
}

// Takes over the transcoder, which termString later deletes. A transcoder installed earlier is
// only overwritten here, so termString should run before a second call.
void XMLString::initString(XMLLCPTranscoder* defToUse, MemoryManager* manager)
{
    gTranscoder = defToUse;
    fgMemoryManager = manager;
}

void XMLString::termString()
{
    // Deleting null has no effect, so a repeated call does no harm. The memory manager is only
    // forgotten, not deleted, because it is not owned here.
    delete gTranscoder;
    gTranscoder = nullptr;
    fgMemoryManager = nullptr;
}

} // namespace tarkelc_3_1
