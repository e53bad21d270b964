// Operations on zero-terminated XMLCh strings (and narrow twins), plus the
// local code-page conversions of the library's own narrow texts.
//
// Functions returning a new string allocate it from the manager they are
// given; the caller releases it with XMLString::release. Functions writing
// into a caller's buffer never allocate it; a maximum length counts code
// units without the terminator. Null input counts as empty unless an
// operation says otherwise. Character tests here are ASCII only.
#ifndef TARKELC_XMLSTRING_HPP
#define TARKELC_XMLSTRING_HPP

#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class XMLLCPTranscoder;
class XMLBuffer;
template <class TElem>
class BaseRefVectorOf;

class TARKELC_EXPORT XMLString {
public:
    // -----------------------------------------------------------------------
    // Length, copy and concatenation
    // -----------------------------------------------------------------------
    static XMLSize_t stringLen(const XMLCh* src)
    {
        if (!src)
            return 0;
        const XMLCh* p = src;
        while (*p)
            ++p;
        return static_cast<XMLSize_t>(p - src);
    }
    static XMLSize_t stringLen(const char* src);
    static void copyString(XMLCh* target, const XMLCh* src);
    static void copyString(char* target, const char* src);
    // Copies at most maxChars code units and terminates; false if src was cut.
    static bool copyNString(XMLCh* target, const XMLCh* src, XMLSize_t maxChars);
    static void catString(XMLCh* target, const XMLCh* src);
    static void catString(char* target, const char* src);
    static XMLCh* replicate(const XMLCh* toRep,
                            MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static char* replicate(const char* toRep,
                           MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // Removes the first count code units in place.
    static void cut(XMLCh* toCutFrom, XMLSize_t count);
    // Copies count code units; adds no terminator.
    static void moveChars(XMLCh* targetStr, const XMLCh* srcStr, XMLSize_t count);
    // Copies [startIndex, endIndex) of the source into targetStr and terminates.
    // Throws IllegalArgumentException for a null target and
    // ArrayIndexOutOfBoundsException for a reversed or overlong range.
    static void subString(XMLCh* targetStr, const XMLCh* srcStr, XMLSize_t startIndex,
                          XMLSize_t endIndex,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void subString(XMLCh* targetStr, const XMLCh* srcStr, XMLSize_t startIndex,
                          XMLSize_t endIndex, XMLSize_t srcStrLength,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void subString(char* targetStr, const char* srcStr, XMLSize_t startIndex,
                          XMLSize_t endIndex,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void release(XMLCh** buf, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void release(char** buf, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);

    // -----------------------------------------------------------------------
    // Comparison: negative, zero or positive. For the XMLCh forms, null
    // against a string gives minus its length, a string against null its
    // length.
    // -----------------------------------------------------------------------
    static int compareString(const XMLCh* str1, const XMLCh* str2);
    static int compareString(const char* str1, const char* str2);
    static int compareNString(const XMLCh* str1, const XMLCh* str2, XMLSize_t maxChars);
    static int compareNString(const char* str1, const char* str2, XMLSize_t count);
    // Unicode simple case folding (UnicodeCaseMap).
    static int compareIString(const XMLCh* str1, const XMLCh* str2);
    static int compareIString(const char* str1, const char* str2);
    static int compareNIString(const XMLCh* str1, const XMLCh* str2, XMLSize_t maxChars);
    static int compareNIString(const char* str1, const char* str2, XMLSize_t count);
    // Folds only 'A'-'Z'.
    static int compareIStringASCII(const XMLCh* str1, const XMLCh* str2);
    static bool equals(const XMLCh* str1, const XMLCh* str2)
    {
        if (str1 == str2)
            return true;
        if (!str1 || !str2)
            return (!str1 || !*str1) && (!str2 || !*str2);
        while (*str1) {
            if (*str1++ != *str2++)
                return false;
        }
        return *str2 == 0;
    }
    static bool equals(const char* str1, const char* str2);
    static bool equalsN(const XMLCh* str1, const XMLCh* str2, XMLSize_t n);
    static bool equalsN(const char* str1, const char* str2, XMLSize_t n);
    static bool startsWith(const XMLCh* toTest, const XMLCh* prefix);
    static bool startsWith(const char* toTest, const char* prefix);
    static bool startsWithI(const XMLCh* toTest, const XMLCh* prefix);
    static bool startsWithI(const char* toTest, const char* prefix);
    static bool endsWith(const XMLCh* toTest, const XMLCh* suffix);
    // False unless both regions lie inside their strings.
    static bool regionMatches(const XMLCh* str1, int offset1, const XMLCh* str2, int offset2,
                              XMLSize_t charCount);
    static bool regionIMatches(const XMLCh* str1, int offset1, const XMLCh* str2, int offset2,
                               XMLSize_t charCount);

    // -----------------------------------------------------------------------
    // Search: indexes, -1 when absent. The forms with a start index throw
    // ArrayIndexOutOfBoundsException when it is not below the length.
    // -----------------------------------------------------------------------
    static int indexOf(const XMLCh* toSearch, XMLCh ch);
    static int indexOf(const char* toSearch, char ch);
    static int indexOf(const XMLCh* toSearch, XMLCh ch, XMLSize_t fromIndex,
                       MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static int indexOf(const char* toSearch, char ch, XMLSize_t fromIndex,
                       MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static int lastIndexOf(const XMLCh* toSearch, XMLCh ch);
    static int lastIndexOf(const char* toSearch, char ch);
    // Scans from index toSearchLen (the terminator's position) down to 0.
    static int lastIndexOf(XMLCh ch, const XMLCh* toSearch, XMLSize_t toSearchLen);
    static int lastIndexOf(const XMLCh* toSearch, XMLCh ch, XMLSize_t fromIndex,
                           MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static int lastIndexOf(const char* toSearch, char ch, XMLSize_t fromIndex,
                           MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // First code unit of toSearch that is in searchList, or null.
    static const XMLCh* findAny(const XMLCh* toSearch, const XMLCh* searchList);
    static XMLCh* findAny(XMLCh* toSearch, const XMLCh* searchList);
    // Index of the first occurrence of pattern in toSearch.
    static int patternMatch(const XMLCh* toSearch, const XMLCh* pattern);
    // True when toFind is one of the single-space separated tokens of enumList.
    static bool isInList(const XMLCh* toFind, const XMLCh* enumList);

    // -----------------------------------------------------------------------
    // Numbers and text. binToText writes the digits in radix 2, 8, 10 or 16
    // (upper-case hex); maxChars counts digits and the sign of a negative
    // value.
    // -----------------------------------------------------------------------
    static void binToText(unsigned int toFormat, XMLCh* toFill, XMLSize_t maxChars,
                          unsigned int radix,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(unsigned int toFormat, char* toFill, XMLSize_t maxChars,
                          unsigned int radix,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(unsigned long toFormat, XMLCh* toFill, XMLSize_t maxChars,
                          unsigned int radix,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(unsigned long toFormat, char* toFill, XMLSize_t maxChars,
                          unsigned int radix,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(int toFormat, XMLCh* toFill, XMLSize_t maxChars, unsigned int radix,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(int toFormat, char* toFill, XMLSize_t maxChars, unsigned int radix,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(long toFormat, XMLCh* toFill, XMLSize_t maxChars, unsigned int radix,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(long toFormat, char* toFill, XMLSize_t maxChars, unsigned int radix,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void sizeToText(XMLSize_t toFormat, XMLCh* toFill, XMLSize_t maxChars,
                           unsigned int radix,
                           MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void sizeToText(XMLSize_t toFormat, char* toFill, XMLSize_t maxChars,
                           unsigned int radix,
                           MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // Unsigned decimal surrounded by optional XML white space; false for
    // anything else, including a '-' and values beyond 32 bits.
    static bool textToBin(const XMLCh* toConvert, unsigned int& toFill,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // Signed decimal surrounded by optional XML white space; throws
    // NumberFormatException otherwise.
    static int parseInt(const XMLCh* toConvert,
                        MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);

    // -----------------------------------------------------------------------
    // Local code page
    // -----------------------------------------------------------------------
    static char* transcode(const XMLCh* toTranscode,
                           MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static XMLCh* transcode(const char* toTranscode,
                            MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static bool transcode(const XMLCh* toTranscode, char* toFill, XMLSize_t maxChars,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static bool transcode(const char* toTranscode, XMLCh* toFill, XMLSize_t maxChars,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);

    // -----------------------------------------------------------------------
    // Case, in place; null is ignored.
    // -----------------------------------------------------------------------
    static void upperCase(XMLCh* toUpperCase);
    static void lowerCase(XMLCh* toLowerCase);
    static void upperCaseASCII(XMLCh* toUpperCase);
    static void lowerCaseASCII(XMLCh* toLowerCase);

    // -----------------------------------------------------------------------
    // White space: space, tab, line feed and carriage return.
    // -----------------------------------------------------------------------
    static void trim(XMLCh* toTrim);
    static void trim(char* toTrim);
    static bool isWSReplaced(const XMLCh* toCheck);
    static bool isWSCollapsed(const XMLCh* toCheck);
    static void replaceWS(XMLCh* toConvert,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void collapseWS(XMLCh* toConvert,
                           MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void removeWS(XMLCh* toConvert,
                         MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // dst becomes src without every ch; a null src leaves dst untouched.
    static void removeChar(const XMLCh* const srcString, const XMLCh& toRemove, XMLBuffer& dst);
    // A new owning vector of the white-space separated tokens of the text.
    static BaseRefVectorOf<XMLCh>* tokenizeString(
        const XMLCh* const tokenizeSrc,
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // -----------------------------------------------------------------------
    // Names, URIs and encodings
    // -----------------------------------------------------------------------
    // "{uri}name", or a copy of name for an empty uri; from the process manager.
    static XMLCh* makeUName(const XMLCh* pszURI, const XMLCh* pszName);
    // A local path as a file URI; target must hold stringLen(str) + 8 code units.
    static void fixURI(const XMLCh* str, XMLCh* target);
    static bool isValidEncName(const XMLCh* name);
    // A NOTATION value: an XML 1.0 NCName, optionally preceded by a URI and
    // a colon (split at the last colon).
    static bool isValidNOTATION(const XMLCh* const name,
                                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static bool isAlpha(XMLCh theChar)
    {
        return (theChar >= u'a' && theChar <= u'z') || (theChar >= u'A' && theChar <= u'Z');
    }
    static bool isDigit(XMLCh theChar) { return theChar >= u'0' && theChar <= u'9'; }
    static bool isAlphaNum(XMLCh theChar) { return isAlpha(theChar) || isDigit(theChar); }
    static bool isHex(XMLCh theChar)
    {
        return isDigit(theChar) || (theChar >= u'a' && theChar <= u'f') ||
               (theChar >= u'A' && theChar <= u'F');
    }

    // -----------------------------------------------------------------------
    // Hashing used by every hash table and pool. A modulus of 0 gives the
    // unreduced hash.
    // -----------------------------------------------------------------------
    static XMLSize_t hash(const XMLCh* toHash, XMLSize_t hashModulus)
    {
        if (!toHash)
            return 0;
        XMLUInt32 h = 0;
        for (const XMLCh* p = toHash; *p; ++p)
            h = h * 38 + (h >> 24) + static_cast<XMLUInt32>(*p);
        return hashModulus ? h % hashModulus : h;
    }
    static XMLSize_t hash(const char* toHash, XMLSize_t hashModulus);
    // The hash of the first n code units (fewer if the string ends first).
    static XMLSize_t hashN(const XMLCh* toHash, XMLSize_t n, XMLSize_t hashModulus)
    {
        if (!toHash)
            return 0;
        XMLUInt32 h = 0;
        for (XMLSize_t i = 0; i < n && toHash[i]; ++i)
            h = h * 38 + (h >> 24) + static_cast<XMLUInt32>(toHash[i]);
        return hashModulus ? h % hashModulus : h;
    }

    // Fills {0}..{3} in place; returns the number of code units written.
    static XMLSize_t replaceTokens(XMLCh* errText, XMLSize_t maxChars, const XMLCh* text1,
                                   const XMLCh* text2, const XMLCh* text3, const XMLCh* text4,
                                   MemoryManager* manager);

    // Called by XMLPlatformUtils::Initialize and Terminate.
    static void initString(XMLLCPTranscoder* defToUse, MemoryManager* manager);
    static void termString();

private:
    XMLString() = delete;

    static XMLLCPTranscoder* gTranscoder;
    static MemoryManager* fgMemoryManager;
};

} // namespace tarkelc_3_1

#endif
