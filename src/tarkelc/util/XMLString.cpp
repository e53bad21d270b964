#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/TransService.hpp>

#include <cstring>

namespace tarkelc_3_1 {

XMLLCPTranscoder* XMLString::gTranscoder = nullptr;
MemoryManager* XMLString::fgMemoryManager = nullptr;

XMLSize_t XMLString::stringLen(const char* src)
{
    return src ? std::strlen(src) : 0;
}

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
    std::strcpy(target, src);
}

bool XMLString::copyNString(XMLCh* target, const XMLCh* src, XMLSize_t maxChars)
{
    const XMLSize_t len = stringLen(src);
    if (len > maxChars) {
        std::memcpy(target, src, maxChars * sizeof(XMLCh));
        target[maxChars] = 0;
        return false;
    }
    std::memcpy(target, src, len * sizeof(XMLCh));
    target[len] = 0;
    return true;
}

void XMLString::catString(XMLCh* target, const XMLCh* src)
{
    copyString(target + stringLen(target), src);
}

void XMLString::catString(char* target, const char* src)
{
    std::strcat(target, src);
}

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

void XMLString::moveChars(XMLCh* targetStr, const XMLCh* srcStr, XMLSize_t count)
{
    std::memmove(targetStr, srcStr, count * sizeof(XMLCh));
}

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

int XMLString::compareString(const XMLCh* str1, const XMLCh* str2)
{
    if (!str1)
        return -static_cast<int>(stringLen(str2));
    if (!str2)
        return static_cast<int>(stringLen(str1));
    for (;;) {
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
    return std::strcmp(str1, str2);
}

bool XMLString::equals(const char* str1, const char* str2)
{
    if (str1 == str2)
        return true;
    if (!str1 || !str2)
        return (!str1 || !*str1) && (!str2 || !*str2);
    return std::strcmp(str1, str2) == 0;
}

char* XMLString::transcode(const XMLCh* toTranscode, MemoryManager* manager)
{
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

XMLSize_t XMLString::hash(const XMLCh* toHash, XMLSize_t hashModulus)
{
    if (!toHash || !*toHash)
        return 0;
    XMLUInt32 h = 0;
    for (const XMLCh* p = toHash; *p; ++p)
        h = h * 38 + (h >> 24) + static_cast<XMLUInt32>(*p);
    return h % hashModulus;
}

XMLSize_t XMLString::replaceTokens(XMLCh* errText, XMLSize_t maxChars, const XMLCh* text1,
                                   const XMLCh* text2, const XMLCh* text3, const XMLCh* text4,
                                   MemoryManager* manager)
{
    static const XMLCh kNull[] = u"{null}";
    XMLCh* orgText = replicate(errText, manager);
    ArrayJanitor<XMLCh> janText(orgText, manager);

    const XMLCh* src = orgText;
    XMLSize_t out = 0;
    while (*src && out < maxChars) {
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

void XMLString::initString(XMLLCPTranscoder* defToUse, MemoryManager* manager)
{
    gTranscoder = defToUse;
    fgMemoryManager = manager;
}

void XMLString::termString()
{
    delete gTranscoder;
    gTranscoder = nullptr;
    fgMemoryManager = nullptr;
}

} // namespace tarkelc_3_1
