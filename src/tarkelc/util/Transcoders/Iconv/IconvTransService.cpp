#include <tarkelc/util/Transcoders/Iconv/IconvTransService.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvCodePage.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvLCPTranscoder.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvTableTranscoder.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvTranscoder.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/Mutexes.hpp>
#include <tarkelc/util/Transcoders/UTF8LCPTranscoder.hpp>
#include <tarkelc/util/UnicodeCaseMap.hpp>

#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace tarkelc_3_1 {

namespace {
const XMLCh kServiceId[] = u"Iconv";

// Longest encoding name looked at; no iconv name comes near it.
const XMLSize_t kMaxNameLen = 1024;

// The characters of the names handed to iconv. iconv itself ignores some
// others (blanks, parentheses) and reads suffixes after '/' as conversion
// options; both are refused, so that each encoding is known under a bounded
// set of names and never converts with options the document chose.
bool isNameChar(XMLCh c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' ||
           c == u'.' || c == u':';
}
} // namespace

IconvTransService::IconvTransService(MemoryManager* const manager)
    : fMemoryManager(manager), fCodePages(nullptr), fCodePagesMutex(nullptr)
{
    fCodePages = new (manager) RefHashTableOf<IconvCodePage, StringHasher>(109, true, manager);
    try {
        fCodePagesMutex = new (manager) XMLMutex(manager);
    } catch (...) {
        delete fCodePages;
        throw;
    }
}

IconvTransService::~IconvTransService()
{
    delete fCodePagesMutex;
    delete fCodePages;
}

// Case operations use the library's own Unicode simple case tables, the
// same on every platform and independent of the process locale.
int IconvTransService::compareIString(const XMLCh* const comp1, const XMLCh* const comp2)
{
    return UnicodeCaseMap::compareIString(comp1, comp2);
}

int IconvTransService::compareNIString(const XMLCh* const comp1, const XMLCh* const comp2,
                                       const XMLSize_t maxChars)
{
    return UnicodeCaseMap::compareNIString(comp1, comp2, maxChars);
}

const XMLCh* IconvTransService::getId() const
{
    return kServiceId;
}

bool IconvTransService::supportsSrcOfs() const
{
    return true;
}

void IconvTransService::upperCase(XMLCh* const toUpperCase)
{
    UnicodeCaseMap::upperCase(toUpperCase);
}

void IconvTransService::lowerCase(XMLCh* const toLowerCase)
{
    UnicodeCaseMap::lowerCase(toLowerCase);
}

// The buffer must hold maxChars + 1 bytes, because the terminator is written at toFill[maxChars].
// A longer name is cut off.
void IconvTransService::localCodeset(char* const toFill, const XMLSize_t maxChars)
{
    const char* codeset = "UTF-8";
    // newlocale reads the environment (LC_ALL, LC_CTYPE, LANG) the way
    // setlocale(LC_CTYPE, "") would, without touching the process locale.
    locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (loc) {
        const char* name = nl_langinfo_l(CODESET, loc);
        // An empty name or the C locale's ASCII name keeps the UTF-8 default.
        if (name && *name && std::strcmp(name, "ANSI_X3.4-1968") != 0)
            codeset = name;
    }
    // The name may point into data owned by loc, so it is copied before freelocale.
    std::strncpy(toFill, codeset, maxChars);
    toFill[maxChars] = 0;
    if (loc)
        freelocale(loc);
}

XMLLCPTranscoder* IconvTransService::makeNewLCPTranscoder(MemoryManager* manager)
{
    char codeset[64];
    localCodeset(codeset, sizeof(codeset) - 1);
    // Both spellings are compared without regard to case, so "utf8" also skips iconv.
    if (strcasecmp(codeset, "UTF-8") != 0 && strcasecmp(codeset, "UTF8") != 0) {
        // A codeset iconv cannot convert gives null here and falls through to UTF-8, so the caller
        // still gets a transcoder.
        if (XMLLCPTranscoder* lcp = IconvLCPTranscoder::create(codeset, manager))
            return lcp;
    }
    return new (manager) UTF8LCPTranscoder();
}

IconvCodePage* IconvTransService::codePageFor(const XMLCh* const upperName, const char* const iconvName)
{
    XMLMutexLock lock(fCodePagesMutex);
    if (IconvCodePage* page = fCodePages->get(upperName))
        return page;
    IconvCodePage* page = IconvCodePage::probe(upperName, iconvName, fMemoryManager);
    if (page) {
        Janitor<IconvCodePage> janPage(page);
        fCodePages->put(page->getKey(), page);
        janPage.release();
    }
    return page;
}

XMLTranscoder* IconvTransService::makeNewXMLTranscoder(const XMLCh* const encodingName, Codes& resValue,
                                                       const XMLSize_t blockSize,
                                                       MemoryManager* const manager)
{
    resValue = UnsupportedEncoding;
    XMLCh upName[kMaxNameLen + 1];
    char narrow[kMaxNameLen + 1];
    XMLSize_t len = 0;
    for (; encodingName[len]; ++len) {
        if (len == kMaxNameLen)
            return nullptr;
        XMLCh c = encodingName[len];
        if (c >= u'a' && c <= u'z')
            c = static_cast<XMLCh>(c - u'a' + u'A');
        if (!isNameChar(c))
            return nullptr;
        upName[len] = c;
        narrow[len] = static_cast<char>(c);
    }
    if (!len)
        return nullptr;
    upName[len] = 0;
    narrow[len] = 0;

    const IconvCodePage* page = codePageFor(upName, narrow);
    if (!page)
        return nullptr;
    XMLTranscoder* result = nullptr;
    if (page->isSingleByte())
        result = new (manager) IconvTableTranscoder(encodingName, *page, blockSize, manager);
    else
        result = IconvTranscoder::create(encodingName, *page, blockSize, manager);
    resValue = result ? Ok : InternalFailure;
    return result;
}

} // namespace tarkelc_3_1
