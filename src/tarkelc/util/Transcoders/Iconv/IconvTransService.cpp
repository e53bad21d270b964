#include <tarkelc/util/Transcoders/Iconv/IconvTransService.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvLCPTranscoder.hpp>
#include <tarkelc/util/Transcoders/UTF8LCPTranscoder.hpp>

#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#include <wctype.h>

namespace tarkelc_3_1 {

namespace {
const XMLCh kServiceId[] = u"Iconv";

inline bool isSurrogate(XMLUInt32 c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// A mapping result stands only when it stays one BMP code unit.
inline XMLCh keepIfBMP(XMLCh original, wint_t mapped)
{
    if (mapped > 0xFFFF || isSurrogate(static_cast<XMLUInt32>(mapped)))
        return original;
    return static_cast<XMLCh>(mapped);
}
} // namespace

IconvTransService::IconvTransService(MemoryManager* const manager)
    : fCaseLocale(nullptr), fMemoryManager(manager)
{
    locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!loc) {
        // Any UTF-8 locale of the environment serves as well.
        loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
        if (loc && std::strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") != 0) {
            freelocale(loc);
            loc = static_cast<locale_t>(nullptr);
        }
    }
    fCaseLocale = loc;
}

IconvTransService::~IconvTransService()
{
    if (fCaseLocale)
        freelocale(static_cast<locale_t>(fCaseLocale));
}

XMLCh IconvTransService::toUpper(XMLCh c) const
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<XMLCh>(c - 0x20) : c;
    if (!fCaseLocale || isSurrogate(c))
        return c;
    return keepIfBMP(c, towupper_l(c, static_cast<locale_t>(fCaseLocale)));
}

XMLCh IconvTransService::toLower(XMLCh c) const
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<XMLCh>(c + 0x20) : c;
    if (!fCaseLocale || isSurrogate(c))
        return c;
    return keepIfBMP(c, towlower_l(c, static_cast<locale_t>(fCaseLocale)));
}

int IconvTransService::compareIString(const XMLCh* const comp1, const XMLCh* const comp2)
{
    static const XMLCh kEmpty[] = {0};
    const XMLCh* a = comp1 ? comp1 : kEmpty;
    const XMLCh* b = comp2 ? comp2 : kEmpty;
    for (;; ++a, ++b) {
        const int diff = static_cast<int>(toLower(*a)) - static_cast<int>(toLower(*b));
        if (diff || !*a)
            return diff;
    }
}

int IconvTransService::compareNIString(const XMLCh* const comp1, const XMLCh* const comp2,
                                       const XMLSize_t maxChars)
{
    static const XMLCh kEmpty[] = {0};
    const XMLCh* a = comp1 ? comp1 : kEmpty;
    const XMLCh* b = comp2 ? comp2 : kEmpty;
    for (XMLSize_t i = 0; i < maxChars; ++i, ++a, ++b) {
        const int diff = static_cast<int>(toLower(*a)) - static_cast<int>(toLower(*b));
        if (diff || !*a)
            return diff;
    }
    return 0;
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
    if (!toUpperCase)
        return;
    for (XMLCh* p = toUpperCase; *p; ++p)
        *p = toUpper(*p);
}

void IconvTransService::lowerCase(XMLCh* const toLowerCase)
{
    if (!toLowerCase)
        return;
    for (XMLCh* p = toLowerCase; *p; ++p)
        *p = toLower(*p);
}

void IconvTransService::localCodeset(char* const toFill, const XMLSize_t maxChars)
{
    const char* codeset = "UTF-8";
    // newlocale reads the environment (LC_ALL, LC_CTYPE, LANG) the way
    // setlocale(LC_CTYPE, "") would, without touching the process locale.
    locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (loc) {
        const char* name = nl_langinfo_l(CODESET, loc);
        if (name && *name && std::strcmp(name, "ANSI_X3.4-1968") != 0)
            codeset = name;
    }
    std::strncpy(toFill, codeset, maxChars);
    toFill[maxChars] = 0;
    if (loc)
        freelocale(loc);
}

XMLLCPTranscoder* IconvTransService::makeNewLCPTranscoder(MemoryManager* manager)
{
    char codeset[64];
    localCodeset(codeset, sizeof(codeset) - 1);
    if (strcasecmp(codeset, "UTF-8") != 0 && strcasecmp(codeset, "UTF8") != 0) {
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
