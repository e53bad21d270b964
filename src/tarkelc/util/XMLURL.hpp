// A practical URL: split into its components, resolved against a base,
// rebuilt as text, and opened as a byte stream (local files directly, every
// other protocol through the network accessor).
#ifndef TARKELC_XMLURL_HPP
#define TARKELC_XMLURL_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class BinInputStream;

class TARKELC_EXPORT XMLURL : public XMemory {
public:
    enum Protocols { File, HTTP, FTP, HTTPS, Protocols_Count, Unknown = 5 };

    static Protocols lookupByName(const XMLCh* const protoName);
    // The non-throwing parser: false where the throwing one would throw.
    static bool parse(const XMLCh* const urlText, XMLURL& xmlURL);

    explicit XMLURL(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLURL(const XMLCh* const baseURL, const XMLCh* const relativeURL,
           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLURL(const XMLCh* const baseURL, const char* const relativeURL,
           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLURL(const XMLURL& baseURL, const XMLCh* const relativeURL);
    XMLURL(const XMLURL& baseURL, const char* const relativeURL);
    XMLURL(const XMLCh* const urlText,
           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLURL(const char* const urlText,
           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLURL(const XMLURL& toCopy);
    virtual ~XMLURL();

    XMLURL& operator=(const XMLURL& toAssign);
    bool operator==(const XMLURL& toCompare) const;
    bool operator!=(const XMLURL& toCompare) const { return !operator==(toCompare); }

    const XMLCh* getFragment() const { return fFragment; }
    const XMLCh* getHost() const { return fHost; }
    const XMLCh* getPassword() const { return fPassword; }
    const XMLCh* getPath() const { return fPath; }
    unsigned int getPortNum() const;
    Protocols getProtocol() const { return fProtocol; }
    const XMLCh* getProtocolName() const;
    const XMLCh* getQuery() const { return fQuery; }
    const XMLCh* getURLText() const;
    const XMLCh* getUser() const { return fUser; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }
    // True when the parsed text was not a valid URI string.
    bool hasInvalidChar() const { return fHasInvalidChar; }

    void setURL(const XMLCh* const urlText);
    void setURL(const XMLCh* const baseURL, const XMLCh* const relativeURL);
    void setURL(const XMLURL& baseURL, const XMLCh* const relativeURL);
    // Fills `xmlURL` from the base and relative texts without throwing.
    bool setURL(const XMLCh* const baseURL, const XMLCh* const relativeURL, XMLURL& xmlURL);

    bool isRelative() const;
    void makeRelativeTo(const XMLCh* const baseURLText);
    void makeRelativeTo(const XMLURL& baseURL);

    // A new stream the caller owns; null when a local file cannot be opened.
    BinInputStream* makeNewStream() const;

private:
    void buildFullText() const;
    void cleanUp();
    bool conglomerateWithBase(const XMLURL& baseURL, bool useExceptions = true);
    bool parseText(const XMLCh* const urlText, bool useExceptions);
    void copyFrom(const XMLURL& other);

    MemoryManager* fMemoryManager;
    XMLCh* fFragment;
    XMLCh* fHost;
    XMLCh* fPassword;
    XMLCh* fPath;
    unsigned int fPortNum;
    Protocols fProtocol;
    XMLCh* fQuery;
    XMLCh* fUser;
    mutable XMLCh* fURLText;
    bool fHasInvalidChar;
};

} // namespace tarkelc_3_1

#endif
