/*
 * Splits URL text into separately owned component strings, merges a relative reference with a
 * base, rebuilds the text and opens the result as a byte stream. The setters clear the target,
 * hand the text to parseText, and go on to conglomerateWithBase when the result is still relative
 * and a base is at hand. A null component was absent, while an empty query or fragment was present
 * but blank, and rebuilding relies on that difference. The full text is a cache filled on first
 * request, which has to be dropped whenever a component changes.
 */
#include <tarkelc/util/XMLURL.hpp>
#include <tarkelc/util/BinFileInputStream.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/XMLNetAccessor.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/util/XMLUri.hpp>

namespace tarkelc_3_1 {

namespace {

struct ProtoEntry {
    const XMLCh* name;
    unsigned int defPort;
};

// The order must match the Protocols enum, because fProtocol is used as an index here and
// lookupByName turns a position back into an enum value. Unknown lies outside the table, so it has
// to be ruled out before indexing.
const ProtoEntry gProtoList[XMLURL::Protocols_Count] = {
    {XMLUni::fgFileString, 0},
    {XMLUni::fgHTTPString, 80},
    {XMLUni::fgFTPString, 21},
    {XMLUni::fgHTTPSString, 443},
};

inline bool isXMLSpace(XMLCh c)
{
    return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
}

// Gives -1 for anything that is not a hex digit, including the terminating zero, so a caller that
// tests digits from left to right stops at the end of the string.
inline int hexValue(XMLCh c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Returns end when nothing matches, so callers can use the result directly as the end of a range.
// A zero for c2 or c3 switches that character off.
XMLSize_t findFirst(const XMLCh* s, XMLSize_t from, XMLSize_t end, XMLCh c1, XMLCh c2 = 0,
                    XMLCh c3 = 0)
{
    XMLSize_t i = from;
    while (i < end && s[i] != c1 && (!c2 || s[i] != c2) && (!c3 || s[i] != c3))
        ++i;
    return i;
}

// A copy of [start, end), or null when the range is empty.
XMLCh* copyOrNull(const XMLCh* s, XMLSize_t start, XMLSize_t end, MemoryManager* manager)
{
    if (start >= end)
        return nullptr;
    const XMLSize_t n = end - start;
    XMLCh* out = static_cast<XMLCh*>(manager->allocate((n + 1) * sizeof(XMLCh)));
    XMLString::moveChars(out, s + start, n);
    out[n] = 0;
    return out;
}

// A port: what textToBin accepts, at most 65535.
bool parsePort(const XMLCh* s, XMLSize_t start, XMLSize_t end, unsigned int& port,
               MemoryManager* manager)
{
    port = 0;
    if (start == end)
        return false;
    XMLCh* text = copyOrNull(s, start, end, manager);
    ArrayJanitor<XMLCh> janText(text, manager);
    unsigned int value = 0;
    if (!XMLString::textToBin(text, value, manager) || value > 65535)
        return false;
    port = value;
    return true;
}

// The copy is made before the old text is released, so a failing allocation leaves the field as it
// was.
void replaceText(XMLCh*& field, const XMLCh* value, MemoryManager* manager)
{
    XMLCh* copy = XMLString::replicate(value, manager);
    if (field)
        manager->deallocate(field);
    field = copy;
}

// Returns the position after the last unit written and adds no terminator, so calls can be
// chained. The caller must have sized the buffer beforehand.
inline XMLCh* put(XMLCh* at, const XMLCh* s)
{
    while (*s)
        *at++ = *s++;
    return at;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction. The other constructors delegate to the empty one, so the
// destructor frees whatever a failing setURL left behind.
// ---------------------------------------------------------------------------
XMLURL::XMLURL(MemoryManager* const manager)
    : fMemoryManager(manager), fFragment(nullptr), fHost(nullptr), fPassword(nullptr),
      fPath(nullptr), fPortNum(0), fProtocol(Unknown), fQuery(nullptr), fUser(nullptr),
      fURLText(nullptr), fHasInvalidChar(false)
{
}

XMLURL::XMLURL(const XMLCh* const baseURL, const XMLCh* const relativeURL,
               MemoryManager* const manager)
    : XMLURL(manager)
{
    setURL(baseURL, relativeURL);
}

XMLURL::XMLURL(const XMLCh* const baseURL, const char* const relativeURL,
               MemoryManager* const manager)
    : XMLURL(manager)
{
    XMLCh* relative = XMLString::transcode(relativeURL, fMemoryManager);
    // The janitor releases the converted text even when setURL throws.
    ArrayJanitor<XMLCh> janRelative(relative, fMemoryManager);
    setURL(baseURL, relative);
}

XMLURL::XMLURL(const XMLURL& baseURL, const XMLCh* const relativeURL)
    : XMLURL(baseURL.fMemoryManager)
{
    setURL(baseURL, relativeURL);
}

XMLURL::XMLURL(const XMLURL& baseURL, const char* const relativeURL)
    : XMLURL(baseURL.fMemoryManager)
{
    XMLCh* relative = XMLString::transcode(relativeURL, fMemoryManager);
    ArrayJanitor<XMLCh> janRelative(relative, fMemoryManager);
    setURL(baseURL, relative);
}

XMLURL::XMLURL(const XMLCh* const urlText, MemoryManager* const manager)
    : XMLURL(manager)
{
    setURL(urlText);
}

XMLURL::XMLURL(const char* const urlText, MemoryManager* const manager)
    : XMLURL(manager)
{
    XMLCh* text = XMLString::transcode(urlText, fMemoryManager);
    ArrayJanitor<XMLCh> janText(text, fMemoryManager);
    setURL(text);
}

XMLURL::XMLURL(const XMLURL& toCopy)
    : XMLURL(toCopy.fMemoryManager)
{
    copyFrom(toCopy);
}

XMLURL::~XMLURL()
{
    cleanUp();
}

XMLURL& XMLURL::operator=(const XMLURL& toAssign)
{
    // Without this test, self-assignment would free the very strings that copyFrom is about to
    // read.
    if (this != &toAssign) {
        cleanUp();
        copyFrom(toAssign);
    }
    return *this;
}

bool XMLURL::operator==(const XMLURL& toCompare) const
{
    return XMLString::equals(getURLText(), toCompare.getURLText());
}

// Leaves fURLText alone, so the target's cache must already be empty. The copy constructor and the
// assignment both see to that. The target also keeps its own memory manager.
void XMLURL::copyFrom(const XMLURL& other)
{
    replaceText(fFragment, other.fFragment, fMemoryManager);
    replaceText(fHost, other.fHost, fMemoryManager);
    replaceText(fPassword, other.fPassword, fMemoryManager);
    replaceText(fPath, other.fPath, fMemoryManager);
    replaceText(fQuery, other.fQuery, fMemoryManager);
    replaceText(fUser, other.fUser, fMemoryManager);
    fPortNum = other.fPortNum;
    fProtocol = other.fProtocol;
    fHasInvalidChar = other.fHasInvalidChar;
}

void XMLURL::cleanUp()
{
    // Each pointer is set to null once freed, so a second call does no harm. That matters because
    // parseText cleans up on failure and some of its callers do so again.
    XMLCh** fields[] = {&fFragment, &fHost, &fPassword, &fPath, &fQuery, &fUser, &fURLText};
    for (XMLCh** field : fields) {
        if (*field) {
            fMemoryManager->deallocate(*field);
            *field = nullptr;
        }
    }
    fPortNum = 0;
    fProtocol = Unknown;
    fHasInvalidChar = false;
}

// ---------------------------------------------------------------------------
// Setting and parsing
// ---------------------------------------------------------------------------
void XMLURL::setURL(const XMLCh* const urlText)
{
    // The old components are freed before the new text is read, so urlText must not point into
    // this object.
    cleanUp();
    parseText(urlText, true);
}

void XMLURL::setURL(const XMLCh* const baseURL, const XMLCh* const relativeURL)
{
    cleanUp();
    parseText(relativeURL, true);
    // An absolute reference ignores the base altogether. With a null or empty base, a relative
    // reference is kept as it is and no error is raised.
    if (isRelative() && baseURL && *baseURL) {
        XMLURL basePart(fMemoryManager);
        // The base goes through the non-throwing parser, so a malformed base and a relative one
        // both end in the same exception, thrown after this object has been emptied.
        if (!parse(baseURL, basePart) || !conglomerateWithBase(basePart, false)) {
            cleanUp();
            ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::BasePartOfURLCannotBe,
                               fMemoryManager);
        }
    }
}

void XMLURL::setURL(const XMLURL& baseURL, const XMLCh* const relativeURL)
{
    cleanUp();
    parseText(relativeURL, true);
    // The base is already parsed here, so the only failure left is a relative base, for which
    // conglomerateWithBase throws.
    if (isRelative())
        conglomerateWithBase(baseURL, true);
}

// Works on xmlURL alone and does not touch the object it is called on. On failure xmlURL is left
// empty.
bool XMLURL::setURL(const XMLCh* const baseURL, const XMLCh* const relativeURL, XMLURL& xmlURL)
{
    xmlURL.cleanUp();
    if (!xmlURL.parseText(relativeURL, false)) {
        xmlURL.cleanUp();
        return false;
    }
    if (xmlURL.isRelative() && baseURL && *baseURL) {
        XMLURL basePart(xmlURL.fMemoryManager);
        if (!parse(baseURL, basePart) || !xmlURL.conglomerateWithBase(basePart, false)) {
            xmlURL.cleanUp();
            return false;
        }
    }
    return true;
}

bool XMLURL::parse(const XMLCh* const urlText, XMLURL& xmlURL)
{
    xmlURL.cleanUp();
    if (xmlURL.parseText(urlText, false))
        return true;
    xmlURL.cleanUp();
    return false;
}

bool XMLURL::parseText(const XMLCh* const urlText, bool useExceptions)
{
    // A failure leaves the URL empty, not half parsed.
    auto fail = [this, useExceptions](XMLExcepts::Codes code) {
        cleanUp();
        if (useExceptions)
            ThrowXMLwithMemMgr(MalformedURLException, code, fMemoryManager);
        return false;
    };

    if (!urlText || !*urlText)
        return fail(XMLExcepts::MissingProtocolPrefix);

    // Only recorded, not a reason to refuse the text. The check sees the text before leading white
    // space is skipped.
    fHasInvalidChar = !XMLUri::isURIString(urlText);

    // A drive letter path is a file name, not a URL.
    if (XMLString::isAlpha(urlText[0]) && urlText[1] == u':'
        && (urlText[2] == u'/' || urlText[2] == u'\\'))
        return fail(XMLExcepts::MissingProtocolPrefix);

    const XMLCh* text = urlText;
    while (isXMLSpace(*text))
        ++text;
    if (!*text)
        return fail(XMLExcepts::MissingProtocolPrefix);
    const XMLSize_t len = XMLString::stringLen(text);

    XMLSize_t index = 0;
    // A slash found first means that a later colon belongs to the path: "a/b:c" has no protocol.
    const XMLSize_t sep = findFirst(text, 0, len, u':', u'/');
    if (sep < len && text[sep] == u':') {
        XMLCh* protoText = copyOrNull(text, 0, sep, fMemoryManager);
        ArrayJanitor<XMLCh> janProto(protoText, fMemoryManager);
        fProtocol = protoText ? lookupByName(protoText) : Unknown;
        if (fProtocol == Unknown) {
            // Done by hand instead of through fail because this message also carries the protocol
            // text, which cleanUp does not free.
            cleanUp();
            if (useExceptions)
                ThrowXMLwithMemMgr1(MalformedURLException, XMLExcepts::URLProtocolIsUnsupported,
                                    protoText ? protoText : u"", fMemoryManager);
            return false;
        }
        index = sep + 1;
    }

    // Reading one unit further is within bounds: after a slash there is at least the terminator.
    if (text[index] == u'/' && text[index + 1] == u'/') {
        index += 2;
        // The authority ends where the path, the query or the fragment starts.
        const XMLSize_t authStart = index;
        const XMLSize_t authEnd = findFirst(text, authStart, len, u'/', u'?', u'#');
        index = authEnd;

        XMLSize_t hostStart = authStart;
        // User information ends at the last '@', so that the host never holds
        // one (the rebuilt text must read back the same way).
        XMLSize_t at = authEnd;
        for (XMLSize_t i = authStart; i < authEnd; ++i) {
            if (text[i] == u'@')
                at = i;
        }
        if (at < authEnd) {
            // The first colon divides the two parts, so in "u:p:q@h" the password is "p:q".
            const XMLSize_t colon = findFirst(text, authStart, at, u':');
            fUser = copyOrNull(text, authStart, colon, fMemoryManager);
            if (colon < at)
                fPassword = copyOrNull(text, colon + 1, at, fMemoryManager);
            hostStart = at + 1;
        }

        // A bracketed IPv6 host keeps its colons.
        XMLSize_t hostEnd;
        // For "[::1]:8080" the host is "[::1]", brackets included, and 8080 goes to parsePort. If
        // the closing bracket is missing or is followed by something other than a colon, the rest
        // of the authority becomes the host.
        if (hostStart < authEnd && text[hostStart] == u'[') {
            hostEnd = findFirst(text, hostStart, authEnd, u']');
            hostEnd = hostEnd < authEnd ? hostEnd + 1 : authEnd;
            if (hostEnd < authEnd && text[hostEnd] != u':')
                hostEnd = authEnd;
        } else {
            hostEnd = findFirst(text, hostStart, authEnd, u':');
        }
        fHost = copyOrNull(text, hostStart, hostEnd, fMemoryManager);
        if (hostEnd < authEnd && !parsePort(text, hostEnd + 1, authEnd, fPortNum, fMemoryManager))
            return fail(XMLExcepts::PortFieldMustBe16Bit);
    } else if (fProtocol == HTTP) {
        // Only HTTP insists on the two slashes. Another known protocol may go without them, so
        // "file:a.xml" parses to a relative path.
        return fail(XMLExcepts::ExpectedAfterProtocol);
    }

    const XMLSize_t pathEnd = findFirst(text, index, len, u'?', u'#');
    fPath = copyOrNull(text, index, pathEnd, fMemoryManager);
    index = pathEnd;
    if (index < len && text[index] == u'?') {
        const XMLSize_t queryEnd = findFirst(text, index + 1, len, u'#');
        fQuery = copyOrNull(text, index + 1, queryEnd, fMemoryManager);
        // An empty string rather than null records that the question mark was there, so
        // buildFullText writes it again. The fragment below is treated the same way.
        if (!fQuery)
            fQuery = XMLString::replicate(u"", fMemoryManager);
        index = queryEnd;
    }
    if (index < len && text[index] == u'#') {
        fFragment = copyOrNull(text, index + 1, len, fMemoryManager);
        if (!fFragment)
            fFragment = XMLString::replicate(u"", fMemoryManager);
    }

    // A host with nothing after it names the root.
    if (fHost && !fPath)
        fPath = XMLString::replicate(u"/", fMemoryManager);
    return true;
}

// Fills in what this URL lacks from the base, which must itself be absolute. False is returned
// only for a relative base with exceptions turned off.
bool XMLURL::conglomerateWithBase(const XMLURL& baseURL, bool useExceptions)
{
    if (baseURL.isRelative()) {
        if (useExceptions)
            ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::BasePartOfURLCannotBe,
                               fMemoryManager);
        return false;
    }
    // The components are about to change, so text built earlier would no longer match them.
    if (fURLText) {
        fMemoryManager->deallocate(fURLText);
        fURLText = nullptr;
    }

    // A bare fragment names a place in the base document.
    if (fProtocol == Unknown && !fHost && !fPath && fFragment) {
        fProtocol = baseURL.fProtocol;
        fPortNum = baseURL.fPortNum;
        replaceText(fHost, baseURL.fHost, fMemoryManager);
        replaceText(fUser, baseURL.fUser, fMemoryManager);
        replaceText(fPassword, baseURL.fPassword, fMemoryManager);
        replaceText(fPath, baseURL.fPath, fMemoryManager);
        return true;
    }

    // A reference with its own protocol is left untouched, even when its path is relative as in
    // "file:a.xml", so isRelative can still hold after a successful return.
    if (fProtocol != Unknown)
        return true;
    fProtocol = baseURL.fProtocol;

    if (fProtocol != File && (fHost || !baseURL.fHost))
        return true;
    // A reference that names its own host keeps it.
    if (baseURL.fHost && !fHost) {
        replaceText(fHost, baseURL.fHost, fMemoryManager);
        replaceText(fUser, baseURL.fUser, fMemoryManager);
        replaceText(fPassword, baseURL.fPassword, fMemoryManager);
        fPortNum = baseURL.fPortNum;
    }

    // Noted before the paths are woven, because afterwards fPath no longer tells whether the
    // reference had a path of its own.
    const bool hadPath = fPath != nullptr;
    if (fPath && *fPath == u'/')
        return true;
    if (baseURL.fPath) {
        XMLCh* woven = XMLPlatformUtils::weavePaths(baseURL.fPath, fPath ? fPath : u"",
                                                    fMemoryManager);
        // The old path is an input of weavePaths, so it can be released only after that call.
        if (fPath)
            fMemoryManager->deallocate(fPath);
        fPath = woven;
    }

    // The query of the base is passed on only to a reference that named neither a path nor a
    // query.
    if (hadPath || fQuery || !baseURL.fQuery)
        return true;
    replaceText(fQuery, baseURL.fQuery, fMemoryManager);
    if (!fFragment && baseURL.fFragment)
        replaceText(fFragment, baseURL.fFragment, fMemoryManager);
    return true;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------
XMLURL::Protocols XMLURL::lookupByName(const XMLCh* const protoName)
{
    // A null name and a name that is not in the table both give Unknown. Letter case is ignored.
    if (!protoName)
        return Unknown;
    for (int i = 0; i < Protocols_Count; ++i) {
        if (XMLString::compareIStringASCII(protoName, gProtoList[i].name) == 0)
            return static_cast<Protocols>(i);
    }
    return Unknown;
}

const XMLCh* XMLURL::getProtocolName() const
{
    if (fProtocol == Unknown)
        ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::MissingProtocolPrefix, fMemoryManager);
    // The text belongs to the static table, so the caller must not free it.
    return gProtoList[fProtocol].name;
}

unsigned int XMLURL::getPortNum() const
{
    if (fPortNum)
        return fPortNum;
    return fProtocol == Unknown ? 0 : gProtoList[fProtocol].defPort;
}

bool XMLURL::isRelative() const
{
    return fProtocol == Unknown || !fPath || *fPath != u'/';
}

// Resolves this URL against the base and so normally makes it absolute; one that is absolute
// already is left alone. A base text that cannot be parsed throws from the constructor below.
void XMLURL::makeRelativeTo(const XMLCh* const baseURLText)
{
    if (!isRelative())
        return;
    XMLURL baseURL(baseURLText, fMemoryManager);
    conglomerateWithBase(baseURL, true);
}

void XMLURL::makeRelativeTo(const XMLURL& baseURL)
{
    if (!isRelative())
        return;
    conglomerateWithBase(baseURL, true);
}

const XMLCh* XMLURL::getURLText() const
{
    // The object keeps ownership, and the pointer is good only until the components are next
    // changed or cleared. Since a const call can fill the cache, threads that share an object must
    // serialise their calls.
    if (!fURLText)
        buildFullText();
    return fURLText;
}

void XMLURL::buildFullText() const
{
    // The 32 extra units cover everything that is not a component: at most 5 for the protocol
    // name, 3 for "://", 6 for the port with its colon, 4 for the other separators and 1 for the
    // terminator, 19 in all.
    const XMLSize_t bound = XMLString::stringLen(fUser) + XMLString::stringLen(fPassword)
                            + XMLString::stringLen(fHost) + XMLString::stringLen(fPath)
                            + XMLString::stringLen(fQuery) + XMLString::stringLen(fFragment) + 32;
    XMLCh* text = static_cast<XMLCh*>(fMemoryManager->allocate(bound * sizeof(XMLCh)));
    XMLCh* at = text;
    if (fProtocol != Unknown) {
        at = put(at, gProtoList[fProtocol].name);
        // A relative path without a host must not read as a host name.
        at = put(at, (fHost || !fPath || *fPath == u'/') ? u"://" : u":");
    }
    if (fUser || fPassword) {
        if (fUser)
            at = put(at, fUser);
        if (fPassword) {
            *at++ = u':';
            at = put(at, fPassword);
        }
        *at++ = u'@';
    }
    if (fHost)
        at = put(at, fHost);
    if (fPortNum) {
        XMLCh digits[12];
        XMLString::binToText(fPortNum, digits, 11, 10, fMemoryManager);
        *at++ = u':';
        at = put(at, digits);
    }
    if (fPath)
        at = put(at, fPath);
    if (fQuery) {
        *at++ = u'?';
        at = put(at, fQuery);
    }
    if (fFragment) {
        *at++ = u'#';
        at = put(at, fFragment);
    }
    *at = 0;
    fURLText = text;
}

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------
BinInputStream* XMLURL::makeNewStream() const
{
    // A file URL is opened locally when it has no host or names the local host. One with another
    // host goes to the network accessor, like the remaining protocols.
    if (fProtocol != File || (fHost && XMLString::compareIStringASCII(fHost, XMLUni::fgLocalHostString) != 0)) {
        if (!XMLPlatformUtils::fgNetAccessor)
            ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::UnsupportedProtocolInURL,
                               fMemoryManager);
        return XMLPlatformUtils::fgNetAccessor->makeNew(*this, nullptr);
    }
    if (!fPath)
        return nullptr;

    // Every escape must be complete. An escaped NUL would cut the file name
    // short, so it is refused too.
    for (const XMLCh* p = fPath; *p; ++p) {
        if (*p != u'%')
            continue;
        // The tests run from left to right, so p[2] is read only when p[1] is a digit and
        // therefore not the terminator.
        if (hexValue(p[1]) < 0 || hexValue(p[2]) < 0 || (p[1] == u'0' && p[2] == u'0')) {
            XMLCh shown[4] = {};
            for (int i = 0; i < 3 && p[i]; ++i)
                shown[i] = p[i];
            ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::ContainsInvalidEscapeSequence,
                                fPath, shown, fMemoryManager);
        }
        // Skips the two digits; the loop's own increment steps over the percent sign's place.
        p += 2;
    }

    // Escapes stand for bytes of the file name: decode them after the
    // conversion to the local code page, so that an escaped UTF-8 sequence
    // names the file it spells.
    char* narrow = XMLString::transcode(fPath, fMemoryManager);
    ArrayJanitor<char> janNarrow(narrow, fMemoryManager);
    // Decoding happens in place. The write position can never overtake the read position, because
    // three characters shrink to one: "%41" becomes 4 * 16 + 1 = 65, the letter A.
    char* out = narrow;
    for (const char* in = narrow; *in; ++in) {
        if (*in == '%' && hexValue(static_cast<XMLCh>(in[1])) >= 0
            && hexValue(static_cast<XMLCh>(in[2])) >= 0) {
            *out++ = static_cast<char>(hexValue(static_cast<XMLCh>(in[1])) * 16
                                       + hexValue(static_cast<XMLCh>(in[2])));
            in += 2;
        } else {
            *out++ = *in;
        }
    }
    *out = 0;

    BinFileInputStream* stream = new (fMemoryManager) BinFileInputStream(narrow, fMemoryManager);
    // A file that does not open is reported by a null result, not by an exception, so the stream
    // object has to be deleted here.
    if (!stream->getIsOpen()) {
        delete stream;
        return nullptr;
    }
    return stream;
}

} // namespace tarkelc_3_1
