// Loader of one message domain, plus the process-wide locale and NLS home.
#ifndef TARKELC_XMLMSGLOADER_HPP
#define TARKELC_XMLMSGLOADER_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

// Instances serve one domain, while the locale and NLS home are static and so affect every loader.
class TARKELC_EXPORT XMLMsgLoader : public XMemory {
public:
    typedef XMLUInt32 XMLMsgId;

    virtual ~XMLMsgLoader() {}

    // Each loadMsg writes at most maxChars code units plus a terminator.
    virtual bool loadMsg(XMLMsgId msgToLoad, XMLCh* toFill, XMLSize_t maxChars,
                         const char* repText1, const char* repText2, const char* repText3,
                         const char* repText4, MemoryManager* manager) = 0;
    // Unused replacement texts may be null, as XMLException passes them. On false, callers should
    // ignore toFill and use a text of their own.
    virtual bool loadMsg(XMLMsgId msgToLoad, XMLCh* toFill, XMLSize_t maxChars,
                         const XMLCh* repText1, const XMLCh* repText2, const XMLCh* repText3,
                         const XMLCh* repText4, MemoryManager* manager) = 0;
    // For messages without replacement texts, hence no manager.
    virtual bool loadMsg(XMLMsgId msgToLoad, XMLCh* toFill, XMLSize_t maxChars) = 0;

    static void setLocale(const char* localeToAdopt);
    static const char* getLocale();
    static void setNLSHome(const char* nlsHomeToAdopt);
    static const char* getNLSHome();

protected:
    XMLMsgLoader() {}

private:
    XMLMsgLoader(const XMLMsgLoader&) = delete;
    XMLMsgLoader& operator=(const XMLMsgLoader&) = delete;

    // Owned copies from XMLPlatformUtils::fgMemoryManager, which must still exist when they are
    // replaced. Nothing here locks them.
    static char* fLocale;
    static char* fPath;
};

} // namespace tarkelc_3_1

#endif
