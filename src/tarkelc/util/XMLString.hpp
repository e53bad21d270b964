// Operations on zero-terminated XMLCh strings (and narrow twins), plus the
// local code-page conversions of the library's own narrow texts.
#ifndef TARKELC_XMLSTRING_HPP
#define TARKELC_XMLSTRING_HPP

#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class XMLLCPTranscoder;

class TARKELC_EXPORT XMLString {
public:
    // Length, copy and concatenation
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
    static bool copyNString(XMLCh* target, const XMLCh* src, XMLSize_t maxChars);
    static void catString(XMLCh* target, const XMLCh* src);
    static void catString(char* target, const char* src);
    static XMLCh* replicate(const XMLCh* toRep,
                            MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static char* replicate(const char* toRep,
                           MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void moveChars(XMLCh* targetStr, const XMLCh* srcStr, XMLSize_t count);
    static void release(XMLCh** buf, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static void release(char** buf, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);

    // Comparison
    static int compareString(const XMLCh* str1, const XMLCh* str2);
    static int compareString(const char* str1, const char* str2);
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

    // Local code page
    static char* transcode(const XMLCh* toTranscode,
                           MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static XMLCh* transcode(const char* toTranscode,
                            MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static bool transcode(const XMLCh* toTranscode, char* toFill, XMLSize_t maxChars,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static bool transcode(const char* toTranscode, XMLCh* toFill, XMLSize_t maxChars,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);

    // Hashing used by every hash table and pool.
    static XMLSize_t hash(const XMLCh* toHash, XMLSize_t hashModulus);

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
