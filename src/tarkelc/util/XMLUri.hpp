// Strict URI references: parsing and validation by the generic syntax of
// RFC 2396 (with bracketed IPv6 hosts from RFC 2732), resolution of relative
// references against a base, and a validity test that never throws.
#ifndef TARKELC_XMLURI_HPP
#define TARKELC_XMLURI_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

// Needed only as a reference parameter of normalizeURI, so a forward declaration is enough here.
class XMLBuffer;

// The parts of the URI live in separate strings with the port as an int, while the whole text has
// a field of its own. A change to any part therefore has to be reflected in that text.
class TARKELC_EXPORT XMLUri : public XMemory {
public:
    // Character classes besides ASCII letters and digits.
    static const XMLCh MARK_CHARACTERS[];
    static const XMLCh RESERVED_CHARACTERS[];
    static const XMLCh MARK_OR_RESERVED_CHARACTERS[];
    static const XMLCh PATH_CHARACTERS[];
    static const XMLCh REG_NAME_CHARACTERS[];
    static const XMLCh SCHEME_CHARACTERS[];
    static const XMLCh USERINFO_CHARACTERS[];

    // Not explicit, and the manager has a default, so a plain XMLCh string converts implicitly
    // wherever a const XMLUri& is expected.
    XMLUri(const XMLCh* const uriSpec,
           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLUri(const XMLUri* const baseURI, const XMLCh* const uriSpec,
           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Explicit so that a bare manager pointer is not silently turned into an empty URI.
    explicit XMLUri(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLUri(const XMLUri& toCopy);
    XMLUri& operator=(const XMLUri& toAssign);
    virtual ~XMLUri();

    const XMLCh* getUriText() const;
    // The inline getters return the stored pointers, not copies. The caller must not free them,
    // and should take its own copy of a text it needs to keep beyond a later change to this
    // object.
    const XMLCh* getScheme() const { return fScheme; }
    const XMLCh* getUserInfo() const { return fUserInfo; }
    const XMLCh* getHost() const { return fHost; }
    int getPort() const { return fPort; }
    // RFC 2396 gives an authority two forms: a registry-based name, held here as one string, or
    // the server form with user info, host and port.
    const XMLCh* getRegBasedAuthority() const { return fRegAuth; }
    const XMLCh* getPath() const { return fPath; }
    const XMLCh* getQueryString() const { return fQueryString; }
    const XMLCh* getFragment() const { return fFragment; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setScheme(const XMLCh* const newScheme);
    void setUserInfo(const XMLCh* const newUserInfo);
    void setHost(const XMLCh* const newHost);
    void setPort(int newPort);
    void setRegBasedAuthority(const XMLCh* const newRegAuth);
    void setPath(const XMLCh* const newPath);
    void setQueryString(const XMLCh* const newQueryString);
    void setFragment(const XMLCh* const newFragment);

    // Validity tests; none of them throws.
    static bool isValidURI(const XMLUri* const baseURI, const XMLCh* const uriStr,
                           bool bAllowSpaces = false);
    // Takes just the fact that a base exists, so a reference can be tested without building an
    // XMLUri for the base.
    static bool isValidURI(bool haveBaseURI, const XMLCh* const uriStr,
                           bool bAllowSpaces = false);
    static bool isURIString(const XMLCh* const uric);

    // Copies the text into `normalizedURI`, turning every "%20" into a space.
    static void normalizeURI(const XMLCh* const systemURI, XMLBuffer& normalizedURI);

    static bool isUnreservedCharacter(const XMLCh theChar);
    static bool isReservedCharacter(const XMLCh theChar);
    static bool isReservedOrUnreservedCharacter(const XMLCh theChar);
    static bool isPathCharacter(const XMLCh theChar);

    // Host and authority rules.
    static bool isWellFormedAddress(const XMLCh* const addr);
    // The explicit length lets a caller test an address that is part of a longer string.
    static bool isWellFormedIPv4Address(const XMLCh* const addr, const XMLSize_t length);
    static bool isWellFormedIPv6Reference(const XMLCh* const addr, const XMLSize_t length);
    static bool isValidServerBasedAuthority(const XMLCh* const host, const int port,
                                            const XMLCh* const userinfo);
    static bool isValidRegistryBasedAuthority(const XMLCh* const authority);

private:
    void initialize(const XMLUri* const baseURI, const XMLCh* const uriSpec);
    void initialize(const XMLUri& toCopy);
    void initializeScheme(const XMLCh* const uriSpec);
    void initializeAuthority(const XMLCh* const uriSpec);
    void initializePath(const XMLCh* const uriSpec);
    void resolveAgainst(const XMLUri& base);
    void buildFullText() const;
    void cleanUp();
    // The field is a reference to the pointer, so one routine can replace the string of whichever
    // member it is given.
    void setText(XMLCh*& field, const XMLCh* value);
    // The query or the fragment: only with a host and a path.
    void setGenericPart(XMLCh*& field, const XMLCh* const value, const XMLCh* const component);

    int fPort;
    XMLCh* fScheme;
    XMLCh* fUserInfo;
    XMLCh* fHost;
    XMLCh* fRegAuth;
    XMLCh* fPath;
    XMLCh* fQueryString;
    XMLCh* fFragment;
    // Mutable because buildFullText is const and still has to store the text it assembles.
    mutable XMLCh* fURIText;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
