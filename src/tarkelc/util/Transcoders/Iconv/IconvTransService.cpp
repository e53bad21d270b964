/*
 * Answers the transcoding service's questions about the local code page and forwards its case
 * operations to UnicodeCaseMap. For a local transcoder, the environment's codeset name is read
 * first, and that name decides between an iconv-backed transcoder and the built-in UTF-8 one.
 * Requests for transcoders by encoding name are turned down with a result code and null. No method
 * here changes the object's state.
 */
#include <tarkelc/util/Transcoders/Iconv/IconvTransService.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvLCPTranscoder.hpp>
#include <tarkelc/util/Transcoders/UTF8LCPTranscoder.hpp>
#include <tarkelc/util/UnicodeCaseMap.hpp>

#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace tarkelc_3_1 {

namespace {
const XMLCh kServiceId[] = u"Iconv";
} // namespace

IconvTransService::IconvTransService(MemoryManager* const manager) : fMemoryManager(manager)
{
}

IconvTransService::~IconvTransService()
{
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

XMLTranscoder* IconvTransService::makeNewXMLTranscoder(const XMLCh* const, Codes& resValue,
                                                       const XMLSize_t, MemoryManager* const)
{
    // Only the intrinsic encodings are served for now.
    resValue = UnsupportedEncoding;
    return nullptr;
}

} // namespace tarkelc_3_1
