/*
 * Keeps the locale and NLS home as private copies shared by all loaders; despite the parameter
 * names, callers keep their own strings.
 */
#include <tarkelc/util/XMLMsgLoader.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

char* XMLMsgLoader::fLocale = nullptr;
char* XMLMsgLoader::fPath = nullptr;

void XMLMsgLoader::setLocale(const char* localeToAdopt)
{
    if (fLocale)
        XMLString::release(&fLocale, XMLPlatformUtils::fgMemoryManager);
    if (!localeToAdopt)
        return;
    // "ll" or "ll_CC..." only.
    const XMLSize_t len = XMLString::stringLen(localeToAdopt);
    // "en" and "en_US" are stored; "eng" and "en_" are not. The old value is already released, so
    // a rejected name does not bring it back.
    if (len == 2 || (len > 3 && localeToAdopt[2] == '_'))
        fLocale = XMLString::replicate(localeToAdopt, XMLPlatformUtils::fgMemoryManager);
}

const char* XMLMsgLoader::getLocale()
{
    return fLocale;
}

void XMLMsgLoader::setNLSHome(const char* nlsHomeToAdopt)
{
    if (fPath)
        XMLString::release(&fPath, XMLPlatformUtils::fgMemoryManager);
    if (nlsHomeToAdopt)
        fPath = XMLString::replicate(nlsHomeToAdopt, XMLPlatformUtils::fgMemoryManager);
}

const char* XMLMsgLoader::getNLSHome()
{
    return fPath;
}

} // namespace tarkelc_3_1
