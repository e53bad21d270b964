/*
 * Parses, checks, resolves and rebuilds URI references. Free functions on character ranges hold
 * the grammar, and both the throwing parser and the boolean tests call them, so the two follow the
 * same rules. Parsing trims the text, then takes the scheme, the authority and the path with query
 * and fragment, in that order, and last fills gaps from a base URI. Each component is a separate
 * text owned through the object's memory manager. The full text is built on demand and cached, so
 * whatever changes a component has to drop that cache.
 */
#include <tarkelc/util/XMLUri.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/framework/XMLBuffer.hpp>

namespace tarkelc_3_1 {

// These texts and the sets marked in CharClasses describe the same classes. The tests below read
// the table, so a change to a set has to be made in both places.
const XMLCh XMLUri::MARK_CHARACTERS[] = u"-_.!~*'()";
const XMLCh XMLUri::RESERVED_CHARACTERS[] = u";/?:@&=+$,[]";
const XMLCh XMLUri::MARK_OR_RESERVED_CHARACTERS[] = u"-_.!~*'();/?:@&=+$,[]";
// This is the reserved set without '?', '[' and ']'. A question mark ends the path, so it cannot
// be part of one.
const XMLCh XMLUri::PATH_CHARACTERS[] = u";/:@&=+$,";
const XMLCh XMLUri::REG_NAME_CHARACTERS[] = u"$,;:@&=+";
const XMLCh XMLUri::SCHEME_CHARACTERS[] = u"+-.";
// The '@' is left out because it ends the user info.
const XMLCh XMLUri::USERINFO_CHARACTERS[] = u";:&=+$,";

namespace {

// The largest value of the type, which no index into a text can reach, so it can mean "not found"
// or "absent".
constexpr XMLSize_t npos = ~XMLSize_t(0);

// Component names used in the error texts.
const XMLCh kParameters[] = u"parameters";
const XMLCh kScheme[] = u"scheme";
const XMLCh kUserInfo[] = u"userinfo";
const XMLCh kHost[] = u"host";
const XMLCh kPort[] = u"port";
const XMLCh kRegName[] = u"RegName";
// initializePath compares a component pointer with kPathName and kQuery by address. checkPathParts
// therefore has to hand out these very arrays, not copies of their text.
const XMLCh kPathName[] = u"path";
const XMLCh kQuery[] = u"query";
const XMLCh kFragment[] = u"fragment";

// One lookup table for every ASCII character class of the URI syntax.
enum : unsigned char {
    // Each class is one bit, so a character can be in several and a test can combine classes with
    // '|'. The eight bits fill an unsigned char, so a ninth class needs a wider table entry.
    kUnreserved = 1,
    kReserved = 2,
    kPathChar = 4,
    kRegNameChar = 8,
    kSchemeChar = 16,
    kUserInfoChar = 32,
    kHexDigit = 64,
    kAlnum = 128
};

// Maps each ASCII code to the bits of its classes. Entries start at zero, so a character that is
// not marked, such as '%' or '#', belongs to no class.
struct CharClasses {
    unsigned char f[128] = {};
    // The flag is added with |=, so earlier classes survive: '-' is marked as unreserved (1) and
    // as a scheme character (16) and ends up as 17. The set must be ASCII, since its characters
    // index an array of 128.
    constexpr void mark(const char* set, unsigned char flag)
    {
        for (; *set; ++set)
            f[static_cast<unsigned char>(*set)] |= flag;
    }
    constexpr CharClasses()
    {
        for (int c = 0; c < 128; ++c) {
            const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            // Letters and digits get three bits here, 1 + 16 + 128 = 145. Those that are also
            // hexadecimal digits reach 209 with the next test.
            if (alpha || digit)
                f[c] |= kUnreserved | kSchemeChar | kAlnum;
            if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
                f[c] |= kHexDigit;
        }
        mark("-_.!~*'()", kUnreserved);
        mark(";/?:@&=+$,[]", kReserved);
        mark(";/:@&=+$,", kPathChar);
        mark("$,;:@&=+", kRegNameChar);
        mark("+-.", kSchemeChar);
        mark(";:&=+$,", kUserInfoChar);
    }
};

// Being constexpr, the table is computed by the compiler. It costs no start-up time, and a set
// with a character outside the array would fail to compile.
constexpr CharClasses kClasses;

inline bool inClass(XMLCh c, unsigned mask)
{
    // The range test comes first because XMLCh values go far beyond the table. Non-ASCII
    // characters are therefore in no class and have to appear as escapes in a URI.
    return c < 128 && (kClasses.f[c] & mask) != 0;
}

inline bool isHexDigit(XMLCh c)
{
    return inClass(c, kHexDigit);
}

inline bool isXMLSpace(XMLCh c)
{
    // Exactly the four white space characters of XML. Others, such as the no-break space, are not
    // trimmed.
    return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
}

// A '%' at s[i] followed by two hexadecimal digits (s is zero-terminated).
inline bool isEscapeAt(const XMLCh* s, XMLSize_t i, XMLSize_t end)
{
    // The caller has already seen the '%'. Both digits must lie before end: for "%4" with end 2
    // the test 0 + 2 < 2 fails, and for "%41" with end 3 it holds.
    return i + 2 < end && isHexDigit(s[i + 1]) && isHexDigit(s[i + 2]);
}

XMLSize_t indexOfIn(const XMLCh* s, XMLSize_t from, XMLSize_t end, XMLCh c)
{
    for (XMLSize_t i = from; i < end; ++i) {
        if (s[i] == c)
            return i;
    }
    return npos;
}

// Returns a zero-terminated copy that the caller must free through the same manager. An empty
// range gives an empty text, not null. The start must not exceed the end, or the unsigned length
// wraps around.
XMLCh* copyRange(const XMLCh* s, XMLSize_t start, XMLSize_t end, MemoryManager* manager)
{
    const XMLSize_t n = end - start;
    XMLCh* out = static_cast<XMLCh*>(manager->allocate((n + 1) * sizeof(XMLCh)));
    XMLString::moveChars(out, s + start, n);
    out[n] = 0;
    return out;
}

// Writes `value` in decimal into `out` (room for 12 units) and returns it.
XMLCh* intToText(int value, XMLCh* out)
{
    // The lowest 32-bit value, -2147483648, takes 11 characters, and with the terminator that
    // fills the 12 units.
    XMLString::binToText(value, out, 11, 10);
    return out;
}

// A run of characters [start, end) that must each be in `mask` or be an
// escape (or a space when allowed). Returns npos, or the offending index;
// `badEscape` tells which kind of fault was found.
XMLSize_t scanRun(const XMLCh* s, XMLSize_t start, XMLSize_t end, unsigned mask, bool allowSpaces,
                  bool& badEscape)
{
    for (XMLSize_t i = start; i < end; ++i) {
        const XMLCh c = s[i];
        if (inClass(c, mask) || (allowSpaces && c == u' '))
            continue;
        // '%' is in no class, so it reaches this test. In "a%4g" the escape at index 1 fails on
        // the 'g', and the result is 1 with badEscape set.
        if (c == u'%') {
            if (!isEscapeAt(s, i, end)) {
                badEscape = true;
                return i;
            }
            // Skips the two digits, and the loop's own step then passes the second one.
            i += 2;
            continue;
        }
        badEscape = false;
        return i;
    }
    return npos;
}

[[noreturn]] void throwBadRun(const XMLCh* s, XMLSize_t at, XMLSize_t end, bool badEscape,
                              const XMLCh* component, MemoryManager* manager)
{
    XMLCh shown[4] = {};
    // A bad escape is shown with up to three characters but not beyond the run, so a text ending
    // in "%4" shows two. Any other fault shows the single character. The fourth unit of the array
    // stays zero as terminator.
    const XMLSize_t count = badEscape ? (end - at < 3 ? end - at : 3) : 1;
    XMLString::moveChars(shown, s + at, count);
    if (badEscape)
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::ContainsInvalidEscapeSequence,
                            component, shown, manager);
    ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::ContainsInvalidCharacter, component,
                        shown, manager);
}

// The throwing form of scanRun, for setters that take one component. Spaces are refused, and it
// returns only when the whole run is valid.
void checkRun(const XMLCh* s, XMLSize_t start, XMLSize_t end, unsigned mask,
              const XMLCh* component, MemoryManager* manager)
{
    bool badEscape = false;
    const XMLSize_t at = scanRun(s, start, end, mask, false, badEscape);
    if (at != npos)
        throwBadRun(s, at, end, badEscape, component, manager);
}

// Where the parts of a path text lie: the path runs to pathEnd; a query,
// when present, from queryStart to queryEnd; a fragment from fragStart.
struct PathParts {
    // The separators '?' and '#' belong to no part. An empty query has queryStart equal to
    // queryEnd, which differs from an absent one, and a final '#' gives a fragStart equal to the
    // length.
    XMLSize_t pathEnd;
    XMLSize_t queryStart;
    XMLSize_t queryEnd;
    XMLSize_t fragStart;
};

// For "/a?b#c" the result is pathEnd 2, queryStart 3, queryEnd 4 and fragStart 5.
PathParts splitPathText(const XMLCh* s, XMLSize_t len)
{
    PathParts parts{len, npos, npos, npos};
    XMLSize_t i = 0;
    // Stopping at the first of the two marks decides what a later one means: a '?' after '#' is
    // part of the fragment, and a '?' inside the query stays in the query.
    while (i < len && s[i] != u'?' && s[i] != u'#')
        ++i;
    parts.pathEnd = i;
    if (i < len && s[i] == u'?') {
        parts.queryStart = ++i;
        while (i < len && s[i] != u'#')
            ++i;
        parts.queryEnd = i;
    }
    if (i < len && s[i] == u'#')
        parts.fragStart = i + 1;
    return parts;
}

inline unsigned pathMask(bool opaque)
{
    // An opaque path may also hold '[' and ']'. The '?' in the reserved set makes no difference,
    // because splitPathText has already cut the path there.
    return opaque ? (kUnreserved | kReserved) : (kUnreserved | kPathChar);
}

// Validates the three parts; on failure returns false with the offending
// index, the kind of fault and the component's name.
bool checkPathParts(const XMLCh* s, XMLSize_t len, const PathParts& parts, bool opaque,
                    bool allowSpaces, XMLSize_t& at, bool& badEscape, const XMLCh*& component)
{
    // The parts are tested from left to right and the first fault ends the check, so at, badEscape
    // and component describe the same place.
    at = scanRun(s, 0, parts.pathEnd, pathMask(opaque), allowSpaces, badEscape);
    if (at != npos) {
        component = kPathName;
        return false;
    }
    if (parts.queryStart != npos) {
        at = scanRun(s, parts.queryStart, parts.queryEnd, kUnreserved | kReserved, allowSpaces,
                     badEscape);
        if (at != npos) {
            component = kQuery;
            return false;
        }
    }
    if (parts.fragStart != npos) {
        // A second '#' fails here, since '#' is in no class. An empty fragment is an empty run and
        // passes.
        at = scanRun(s, parts.fragStart, len, kUnreserved | kReserved, allowSpaces, badEscape);
        if (at != npos) {
            component = kFragment;
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Host and authority rules on ranges
// ---------------------------------------------------------------------------
bool ipv4(const XMLCh* s, XMLSize_t len)
{
    // Testing the last character here means that a dot met in the loop has something after it.
    if (len == 0 || s[0] == u'.' || s[len - 1] == u'.')
        return false;
    int dots = 0;
    XMLSize_t i = 0;
    while (i < len) {
        XMLSize_t digits = 0;
        unsigned value = 0;
        while (i < len && XMLString::isDigit(s[i])) {
            // With at most three digits the value stays below 1000, so it cannot overflow before
            // the test against 255. Leading zeros are accepted within the three digits.
            if (++digits > 3)
                return false;
            value = value * 10 + (s[i] - u'0');
            ++i;
        }
        // No digits means two dots in a row or some other character, such as a letter.
        if (digits == 0 || value > 255)
            return false;
        if (i == len)
            break;
        if (s[i] != u'.' || ++dots > 3)
            return false;
        ++i;
    }
    // Fewer than four numbers end up here: "1.2.3" has two dots and is refused.
    return dots == 3;
}

// The text between the brackets of an IPv6 reference.
bool ipv6(const XMLCh* s, XMLSize_t len)
{
    if (len == 0)
        return false;
    int groups = 0;
    bool compressed = false;
    XMLSize_t i = 0;
    // A colon at the start is allowed only as "::". The text "::" alone skips the loop and passes
    // with no groups.
    if (s[0] == u':') {
        if (len < 2 || s[1] != u':')
            return false;
        compressed = true;
        i = 2;
    }
    while (i < len) {
        // An IPv4 tail counts as two groups.
        XMLSize_t j = i;
        // Looks ahead over hexadecimal digits to see what ends them. A dot means that the rest,
        // from the start of this group, has to be an IPv4 address.
        while (j < len && isHexDigit(s[j]))
            ++j;
        if (j < len && s[j] == u'.') {
            if (!ipv4(s + i, len - i))
                return false;
            groups += 2;
            i = len;
            break;
        }
        const XMLSize_t digits = j - i;
        // No digits also catches a foreign character and a third colon, as in ":::1".
        if (digits == 0 || digits > 4)
            return false;
        ++groups;
        i = j;
        if (i == len)
            break;
        if (s[i] != u':')
            return false;
        ++i;
        if (i < len && s[i] == u':') {
            // A second "::" would leave open how many zero groups each one stands for.
            if (compressed)
                return false;
            compressed = true;
            ++i;
        } else if (i == len) {
            return false; // a single trailing ':'
        }
    }
    // "::" stands for at least one group, so at most seven may be written beside it. Without it
    // all eight are needed.
    return compressed ? groups <= 7 : groups == 8;
}

bool ipv6Reference(const XMLCh* s, XMLSize_t len)
{
    // The minimum of three characters refuses "[]" and keeps len - 2 from wrapping around.
    return len >= 3 && s[0] == u'[' && s[len - 1] == u']' && ipv6(s + 1, len - 2);
}

// Decides between a bracketed IPv6 reference, an IPv4 address and a host name. Both the setters
// and the authority parser rely on it for the host.
bool wellFormedAddress(const XMLCh* s, XMLSize_t len)
{
    if (len == 0)
        return false;
    if (s[0] == u'[')
        return ipv6Reference(s, len);
    if (s[0] == u'.' || s[0] == u'-' || s[len - 1] == u'-')
        return false;

    // The last label decides between an IPv4 address and a host name.
    XMLSize_t lastDot = npos;
    // A final dot is left out of the search, so for "example.com." the last label is "com" and not
    // the empty text after the dot.
    const XMLSize_t searchEnd = s[len - 1] == u'.' ? len - 1 : len;
    for (XMLSize_t i = searchEnd; i > 0; --i) {
        if (s[i - 1] == u'.') {
            lastDot = i - 1;
            break;
        }
    }
    const XMLSize_t labelStart = lastDot == npos ? 0 : lastDot + 1;
    // A last label that starts with a digit makes the whole text an IPv4 candidate, so "a.1b" is
    // refused and not taken as a host name.
    if (labelStart < len && XMLString::isDigit(s[labelStart]))
        return ipv4(s, len);

    if (len > 255)
        return false;
    XMLSize_t labelLen = 0;
    for (XMLSize_t i = 0; i < len; ++i) {
        const XMLCh c = s[i];
        if (c == u'.') {
            // Reading s[i - 1] is in range because a leading dot was refused above. The two tests
            // make the labels around a dot begin and end with a letter or digit, which also rules
            // out "..".
            if (!inClass(s[i - 1], kAlnum) || (i + 1 < len && !inClass(s[i + 1], kAlnum)))
                return false;
            // The limit of 63 holds per label, so the count starts again after a dot.
            labelLen = 0;
        } else if (!inClass(c, kAlnum) && c != u'-') {
            return false;
        } else if (++labelLen > 63) {
            return false;
        }
    }
    return true;
}

bool validUserInfo(const XMLCh* s, XMLSize_t len)
{
    bool badEscape = false;
    // An empty text passes, so "@host" has user info that is present but empty. A registry-based
    // authority, by contrast, must not be empty.
    return scanRun(s, 0, len, kUnreserved | kUserInfoChar, false, badEscape) == npos;
}

bool validRegAuthority(const XMLCh* s, XMLSize_t len)
{
    bool badEscape = false;
    return len > 0 && scanRun(s, 0, len, kUnreserved | kRegNameChar, false, badEscape) == npos;
}

// A port text: decimal digits only; -2 when it is not a number in 0..65535
// (any such port makes the authority registry-based).
int parsePort(const XMLCh* s, XMLSize_t len)
{
    // A colon with nothing after it counts as no port, so "host:" is accepted and gives -1.
    if (len == 0)
        return -1;
    long value = 0;
    for (XMLSize_t i = 0; i < len; ++i) {
        if (!XMLString::isDigit(s[i]))
            return -2;
        value = value * 10 + (s[i] - u'0');
        // Tested after each digit, so a long run of digits stops early and the value cannot
        // overflow.
        if (value > 65535)
            return -2;
    }
    return static_cast<int>(value);
}

// The parts of an authority text: user info (npos when there is no '@'),
// host and port.
struct AuthorityParts {
    // This is the index of the '@', so it is also the length of the user info. A port of -1 means
    // none and -2 means that the text is not usable as a port.
    XMLSize_t userInfoEnd;
    XMLSize_t hostStart;
    XMLSize_t hostEnd;
    int port;
};

// Only finds the borders and does not judge the host. "u@h:80" gives userInfoEnd 1, hostStart 2,
// hostEnd 3 and port 80.
AuthorityParts splitAuthority(const XMLCh* s, XMLSize_t len)
{
    AuthorityParts parts{npos, 0, len, -1};
    // The first '@' counts. A second one falls into the host and makes it malformed, which leaves
    // the registry-based form.
    const XMLSize_t at = indexOfIn(s, 0, len, u'@');
    if (at != npos) {
        parts.userInfoEnd = at;
        parts.hostStart = at + 1;
    }
    XMLSize_t hostEnd;
    // A bracketed host contains colons of its own, so the search for the port's colon must start
    // after the ']'.
    if (parts.hostStart < len && s[parts.hostStart] == u'[') {
        const XMLSize_t close = indexOfIn(s, parts.hostStart, len, u']');
        hostEnd = close == npos ? len : close + 1;
        // After the ']' only a port may follow. Otherwise the host is stretched to the end, where
        // the address test refuses it.
        if (hostEnd < len && s[hostEnd] != u':')
            hostEnd = len;
    } else {
        hostEnd = indexOfIn(s, parts.hostStart, len, u':');
        if (hostEnd == npos)
            hostEnd = len;
    }
    parts.hostEnd = hostEnd;
    if (hostEnd < len)
        parts.port = parsePort(s + hostEnd + 1, len - hostEnd - 1);
    return parts;
}

bool validServerAuthority(const XMLCh* s, const AuthorityParts& parts)
{
    if (!wellFormedAddress(s + parts.hostStart, parts.hostEnd - parts.hostStart))
        return false;
    // The -2 from parsePort is caught here.
    if (parts.port < -1 || parts.port > 65535)
        return false;
    return parts.userInfoEnd == npos || validUserInfo(s, parts.userInfoEnd);
}

bool conformantScheme(const XMLCh* s, XMLSize_t len)
{
    if (len == 0 || !((s[0] >= u'a' && s[0] <= u'z') || (s[0] >= u'A' && s[0] <= u'Z')))
        return false;
    for (XMLSize_t i = 1; i < len; ++i) {
        if (!inClass(s[i], kSchemeChar))
            return false;
    }
    return true;
}

// Index of the scheme's colon, or npos when the text has no scheme: a colon
// after position 0 with no '/', '?' or '#' before it.
XMLSize_t schemeColon(const XMLCh* s, XMLSize_t len)
{
    for (XMLSize_t i = 0; i < len; ++i) {
        const XMLCh c = s[i];
        // A colon at position 0 gives npos as well, so callers test for a leading ':' themselves
        // to refuse it.
        if (c == u':')
            return i == 0 ? npos : i;
        // In "a/b:c" the colon belongs to the path, so the text is relative and has no scheme.
        if (c == u'/' || c == u'?' || c == u'#')
            return npos;
    }
    return npos;
}

void trimRange(const XMLCh* s, XMLSize_t& start, XMLSize_t& end)
{
    // A text of white space only ends with start equal to end, which callers treat as empty.
    while (start < end && isXMLSpace(s[start]))
        ++start;
    while (end > start && isXMLSpace(s[end - 1]))
        --end;
}

// Removes "." and ".." segments from a merged path, in place.
void removeDotSegments(XMLCh* p)
{
    XMLSize_t len = XMLString::stringLen(p);
    auto erase = [&](XMLSize_t at, XMLSize_t count) {
        // The extra unit moves the terminator along, so p stays a valid text after each removal.
        XMLString::moveChars(p + at, p + at + count, len - at - count + 1);
        len -= count;
    };

    // Every "/./" becomes "/", one at a time from the left.
    for (XMLSize_t i = 0; i + 2 < len;) {
        // The index stays put after a removal, because the slash that remains may begin another
        // "/./": "/a/././b" becomes "/a/./b" and then "/a/b".
        if (p[i] == u'/' && p[i + 1] == u'.' && p[i + 2] == u'/')
            erase(i + 1, 2);
        else
            ++i;
    }
    // Only the dot goes, so "/a/." becomes "/a/" and still names a directory.
    if (len >= 2 && p[len - 2] == u'/' && p[len - 1] == u'.')
        p[--len] = 0;

    // "segment/../" goes away unless the segment is itself "..".
    auto dotDotSegment = [&](XMLSSize_t slash, XMLSize_t next) {
        return next - static_cast<XMLSize_t>(slash) == 3 && p[slash + 1] == u'.'
               && p[slash + 2] == u'.';
    };
    // Starts at 1 because a "/../" at position 0 has no segment before it to remove.
    XMLSize_t from = 1;
    for (;;) {
        XMLSize_t found = npos;
        for (XMLSize_t i = from; i + 3 < len; ++i) {
            if (p[i] == u'/' && p[i + 1] == u'.' && p[i + 2] == u'.' && p[i + 3] == u'/') {
                found = i;
                break;
            }
        }
        if (found == npos)
            break;
        // Signed, so that the search can run down to -1 when no slash comes before the segment.
        XMLSSize_t seg = static_cast<XMLSSize_t>(found) - 1;
        while (seg >= 0 && p[seg] != u'/')
            --seg;
        if (seg >= 0 && !dotDotSegment(seg, found)) {
            // In "/a/b/../c" found is 4 and seg is 2, so the five characters "b/../" go from index
            // 3 and "/a/c" remains.
            erase(static_cast<XMLSize_t>(seg) + 1, found + 4 - static_cast<XMLSize_t>(seg) - 1);
            // The slash kept at seg may now begin the next "/../", as in "/a/b/../../c", so the
            // search resumes there.
            from = static_cast<XMLSize_t>(seg);
        } else {
            // The text is left as it is. The search goes on at the slash that closes this "/../",
            // since that slash may open another one.
            from = found + 3;
        }
    }

    // A final "segment/.." goes too, leaving the slash before the segment.
    if (len >= 3 && p[len - 3] == u'/' && p[len - 2] == u'.' && p[len - 1] == u'.') {
        const XMLSize_t found = len - 3;
        XMLSSize_t seg = static_cast<XMLSSize_t>(found) - 1;
        while (seg >= 0 && p[seg] != u'/')
            --seg;
        if (seg >= 0 && !dotDotSegment(seg, found))
            p[seg + 1] = 0;
    }
}

// Copies without a terminator and returns the next free place, so calls can be chained. The buffer
// must already be large enough.
inline XMLCh* put(XMLCh* at, const XMLCh* s)
{
    while (*s)
        *at++ = *s++;
    return at;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
XMLUri::XMLUri(MemoryManager* const manager)
    : fPort(-1), fScheme(nullptr), fUserInfo(nullptr), fHost(nullptr), fRegAuth(nullptr),
      fPath(nullptr), fQueryString(nullptr), fFragment(nullptr), fURIText(nullptr),
      fMemoryManager(manager)
{
}

// The other constructors delegate to the empty one, so the destructor frees
// whatever a failing initialisation left behind.
XMLUri::XMLUri(const XMLCh* const uriSpec, MemoryManager* const manager)
    : XMLUri(manager)
{
    initialize(nullptr, uriSpec);
}

XMLUri::XMLUri(const XMLUri* const baseURI, const XMLCh* const uriSpec, MemoryManager* const manager)
    : XMLUri(manager)
{
    // The base is only read during the call. What is needed from it is copied, so it need not
    // outlive this object.
    initialize(baseURI, uriSpec);
}

XMLUri::XMLUri(const XMLUri& toCopy)
    : XMLUri(toCopy.fMemoryManager)
{
    // The delegated constructor has set the fields to null, which setText needs because it frees
    // the old value. The copy uses the memory manager of its source.
    initialize(toCopy);
}

XMLUri& XMLUri::operator=(const XMLUri& toAssign)
{
    // Assigning an object to itself has to stop here, since cleanUp would free the texts about to
    // be copied. The target keeps its own memory manager.
    if (this != &toAssign) {
        cleanUp();
        initialize(toAssign);
    }
    return *this;
}

XMLUri::~XMLUri()
{
    cleanUp();
}

void XMLUri::cleanUp()
{
    // Holds the addresses of the members, so the loop can set each one to null after freeing it. A
    // second call then finds nothing to free.
    XMLCh** fields[] = {&fScheme, &fUserInfo, &fHost, &fRegAuth, &fPath, &fQueryString,
                        &fFragment, &fURIText};
    for (XMLCh** field : fields) {
        if (*field) {
            fMemoryManager->deallocate(*field);
            *field = nullptr;
        }
    }
    fPort = -1;
}

// The common way to replace a component. Null is passed to clear one.
void XMLUri::setText(XMLCh*& field, const XMLCh* value)
{
    // The copy is made before the old text is freed, so a failed allocation leaves the field as it
    // was and the value may even be the old text itself.
    XMLCh* copy = XMLString::replicate(value, fMemoryManager);
    if (field)
        fMemoryManager->deallocate(field);
    field = copy;
    // The cached full text no longer fits the components, so it is dropped, and getUriText builds
    // it again when next asked.
    if (fURIText) {
        fMemoryManager->deallocate(fURIText);
        fURIText = nullptr;
    }
}

// The cached full text is not copied, since it can be rebuilt from the components.
void XMLUri::initialize(const XMLUri& toCopy)
{
    setText(fScheme, toCopy.fScheme);
    setText(fUserInfo, toCopy.fUserInfo);
    setText(fHost, toCopy.fHost);
    setText(fRegAuth, toCopy.fRegAuth);
    setText(fPath, toCopy.fPath);
    setText(fQueryString, toCopy.fQueryString);
    setText(fFragment, toCopy.fFragment);
    fPort = toCopy.fPort;
}

void XMLUri::initialize(const XMLUri* const baseURI, const XMLCh* const uriSpec)
{
    XMLSize_t start = 0;
    XMLSize_t end = XMLString::stringLen(uriSpec);
    if (uriSpec)
        trimRange(uriSpec, start, end);
    // A null or blank text means the base itself, so the result is a full copy of it. Without a
    // base there is nothing to build from.
    if (start == end) {
        if (!baseURI)
            ThrowXMLwithMemMgr1(MalformedURLException, XMLExcepts::UnableToConstructURIWithNULL,
                                kParameters, fMemoryManager);
        initialize(*baseURI);
        return;
    }
    // The helpers that follow expect a zero-terminated text, which a trimmed range inside the
    // caller's buffer is not. The janitor frees the copy, also when a later step throws.
    XMLCh* spec = copyRange(uriSpec, start, end, fMemoryManager);
    ArrayJanitor<XMLCh> janSpec(spec, fMemoryManager);
    const XMLSize_t len = end - start;

    XMLSize_t index = 0;
    const XMLSize_t colon = schemeColon(spec, len);
    if (colon == npos) {
        // Without a base the only text accepted without a scheme is one that starts with '#'. A
        // leading colon is refused in either case.
        if (spec[0] == u':' || (!baseURI && spec[0] != u'#'))
            ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::NoSchemeFoundInURI, fMemoryManager);
    } else {
        initializeScheme(spec);
        index = colon + 1;
        // Something other than a fragment has to follow the colon, so "a:" and "a:#x" are refused.
        if (index == len || spec[index] == u'#')
            ThrowXMLwithMemMgr1(MalformedURLException, XMLExcepts::UnableToConstructURIWithNULL,
                                kPathName, fMemoryManager);
    }

    // The test index + 1 < len keeps both reads inside the text.
    if (index + 1 < len && spec[index] == u'/' && spec[index + 1] == u'/') {
        index += 2;
        const XMLSize_t authStart = index;
        while (index < len && spec[index] != u'/' && spec[index] != u'?' && spec[index] != u'#')
            ++index;
        if (index > authStart) {
            XMLCh* authority = copyRange(spec, authStart, index, fMemoryManager);
            ArrayJanitor<XMLCh> janAuth(authority, fMemoryManager);
            initializeAuthority(authority);
        } else {
            setText(fHost, u"");
        }
    }

    // Must follow the scheme step, because initializePath looks at fScheme to decide whether the
    // path is opaque.
    initializePath(spec + index);

    if (baseURI)
        resolveAgainst(*baseURI);
}

void XMLUri::resolveAgainst(const XMLUri& base)
{
    const bool emptyPath = !fPath || !*fPath;
    // With only a query or fragment given, everything else comes from the base. "?y" against a
    // base with path "/a/b" keeps that path and its own query, while "#z" takes over the query of
    // the base too. The base's fragment is not inherited.
    if (emptyPath && !fScheme && !fHost && !fRegAuth) {
        setText(fScheme, base.fScheme);
        setText(fUserInfo, base.fUserInfo);
        setText(fHost, base.fHost);
        fPort = base.fPort;
        setText(fRegAuth, base.fRegAuth);
        setText(fPath, base.fPath);
        if (!fQueryString)
            setText(fQueryString, base.fQueryString);
        return;
    }
    // A reference with its own scheme is absolute and takes nothing from the base.
    if (fScheme)
        return;
    setText(fScheme, base.fScheme);
    // With an authority of its own, as in "//h/p", only the scheme was missing.
    if (fHost || fRegAuth)
        return;
    setText(fUserInfo, base.fUserInfo);
    setText(fHost, base.fHost);
    fPort = base.fPort;
    setText(fRegAuth, base.fRegAuth);
    // A path from the root replaces the base path and is used as it stands.
    if (fPath && *fPath == u'/')
        return;

    // Merge: the base path up to its last '/', then this path. A base with an
    // authority and an empty path stands for "/".
    const XMLSize_t baseLen = XMLString::stringLen(base.fPath);
    // Counts the characters to keep, including the slash. For the base path "/a/b" it is 3, so "c"
    // merges to "/a/c".
    XMLSize_t keep = 0;
    for (XMLSize_t i = baseLen; i > 0; --i) {
        if (base.fPath[i - 1] == u'/') {
            keep = i;
            break;
        }
    }
    const bool rootSlash = keep == 0 && (base.fHost || base.fRegAuth);
    const XMLSize_t relLen = XMLString::stringLen(fPath);
    // The two extra units hold the possible root slash and the terminator. Removing dot segments
    // only shortens the text, so it fits in place.
    XMLCh* merged = static_cast<XMLCh*>(
        fMemoryManager->allocate((keep + relLen + 2) * sizeof(XMLCh)));
    XMLCh* at = merged;
    if (rootSlash)
        *at++ = u'/';
    XMLString::moveChars(at, base.fPath, keep);
    at += keep;
    XMLString::copyString(at, fPath);
    removeDotSegments(merged);

    // Only a reference with a non-empty path gets this far, so fPath is set. The merged text is
    // already owned by this manager, so it is stored directly without another copy, and the cached
    // full text has to be dropped by hand.
    fMemoryManager->deallocate(fPath);
    fPath = merged;
    if (fURIText) {
        fMemoryManager->deallocate(fURIText);
        fURIText = nullptr;
    }
}

void XMLUri::initializeScheme(const XMLCh* const uriSpec)
{
    XMLSize_t end = 0;
    while (uriSpec[end] && uriSpec[end] != u':' && uriSpec[end] != u'/' && uriSpec[end] != u'?'
           && uriSpec[end] != u'#')
        ++end;
    XMLCh* scheme = copyRange(uriSpec, 0, end, fMemoryManager);
    ArrayJanitor<XMLCh> janScheme(scheme, fMemoryManager);
    // Going through the setter applies the scheme's character rules, so a text such as "1a:b"
    // fails here.
    setScheme(scheme);
}

void XMLUri::initializeAuthority(const XMLCh* const uriSpec)
{
    const XMLSize_t len = XMLString::stringLen(uriSpec);
    const AuthorityParts parts = splitAuthority(uriSpec, len);
    // The server-based form is tried first. What does not fit, such as "h:99999" with its port out
    // of range, is stored whole as a registry-based authority, if its characters allow that.
    if (validServerAuthority(uriSpec, parts)) {
        XMLCh* host = copyRange(uriSpec, parts.hostStart, parts.hostEnd, fMemoryManager);
        ArrayJanitor<XMLCh> janHost(host, fMemoryManager);
        setText(fHost, host);
        fPort = parts.port;
        if (parts.userInfoEnd != npos) {
            XMLCh* userInfo = copyRange(uriSpec, 0, parts.userInfoEnd, fMemoryManager);
            ArrayJanitor<XMLCh> janUser(userInfo, fMemoryManager);
            setText(fUserInfo, userInfo);
        } else {
            setText(fUserInfo, nullptr);
        }
        // Host and registry-based authority exclude each other, so setting one clears the other.
        setText(fRegAuth, nullptr);
    } else {
        setRegBasedAuthority(uriSpec);
    }
}

void XMLUri::initializePath(const XMLCh* const uriSpec)
{
    if (!uriSpec)
        ThrowXMLwithMemMgr1(MalformedURLException, XMLExcepts::UnableToConstructURIWithNULL,
                            kPathName, fMemoryManager);

    const XMLSize_t len = XMLString::stringLen(uriSpec);
    const PathParts parts = splitPathText(uriSpec, len);
    // A path after a scheme that does not start with a slash, as in "mailto:a", is opaque and has
    // the wider character set.
    const bool opaque = fScheme && (len == 0 || uriSpec[0] != u'/');
    XMLSize_t at = 0;
    bool badEscape = false;
    const XMLCh* component = nullptr;
    // The check comes before any field is touched, so a refused text leaves the old path, query
    // and fragment in place.
    if (!checkPathParts(uriSpec, len, parts, opaque, false, at, badEscape, component)) {
        // The end of the failing part limits how much of a broken escape is shown in the error
        // text.
        const XMLSize_t runEnd = component == kPathName ? parts.pathEnd
                                 : component == kQuery  ? parts.queryEnd
                                                        : len;
        throwBadRun(uriSpec, at, runEnd, badEscape, component, fMemoryManager);
    }

    // All parts are valid: replace the old ones.
    XMLCh* path = copyRange(uriSpec, 0, parts.pathEnd, fMemoryManager);
    ArrayJanitor<XMLCh> janPath(path, fMemoryManager);
    // An empty query after a '?' is kept as an empty text, so the '?' comes back in the full text.
    // An absent one is null.
    XMLCh* query = parts.queryStart == npos
                       ? nullptr
                       : copyRange(uriSpec, parts.queryStart, parts.queryEnd, fMemoryManager);
    ArrayJanitor<XMLCh> janQuery(query, fMemoryManager);
    XMLCh* fragment = parts.fragStart == npos || parts.fragStart == len
                          ? nullptr
                          : copyRange(uriSpec, parts.fragStart, len, fMemoryManager);
    ArrayJanitor<XMLCh> janFragment(fragment, fMemoryManager);
    // All three are replaced together, so a path given without a query or fragment clears the old
    // ones.
    setText(fPath, path);
    setText(fQueryString, query);
    setText(fFragment, fragment);
}

// ---------------------------------------------------------------------------
// Setters
// ---------------------------------------------------------------------------
void XMLUri::setScheme(const XMLCh* const newScheme)
{
    if (!newScheme)
        ThrowXMLwithMemMgr1(MalformedURLException, XMLExcepts::CannotBeNULL, kScheme, fMemoryManager);
    if (!conformantScheme(newScheme, XMLString::stringLen(newScheme)))
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::IsNotConformantTo, kScheme,
                            newScheme, fMemoryManager);
    setText(fScheme, newScheme);
}

void XMLUri::setUserInfo(const XMLCh* const newUserInfo)
{
    if (!newUserInfo) {
        setText(fUserInfo, nullptr);
        return;
    }
    // An empty host is enough here, since only null counts as having no host.
    if (!fHost)
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::MayNotBeSpecifiedIfHost, kUserInfo,
                            newUserInfo, fMemoryManager);
    checkRun(newUserInfo, 0, XMLString::stringLen(newUserInfo), kUnreserved | kUserInfoChar,
             kUserInfo, fMemoryManager);
    setText(fUserInfo, newUserInfo);
}

void XMLUri::setHost(const XMLCh* const newHost)
{
    // User info and port have no meaning without a host, so they go with it.
    if (!newHost) {
        setText(fHost, nullptr);
        setText(fUserInfo, nullptr);
        fPort = -1;
        return;
    }
    // The address test refuses an empty text, so the empty host is let through separately.
    if (*newHost && !wellFormedAddress(newHost, XMLString::stringLen(newHost)))
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::IsNotConformantTo, kHost, newHost,
                            fMemoryManager);
    setText(fHost, newHost);
    setText(fRegAuth, nullptr);
}

void XMLUri::setPort(int newPort)
{
    // Declared outside the branches so that the text exists until the exception has been built
    // from it.
    XMLCh portText[12];
    if (newPort < -1 || newPort > 65535)
        ThrowXMLwithMemMgr1(MalformedURLException, XMLExcepts::PortNumberMustBeInThe,
                            intToText(newPort, portText), fMemoryManager);
    // Clearing the port with -1 is allowed without a host.
    if (newPort != -1 && !fHost)
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::MayNotBeSpecifiedIfHost, kPort,
                            intToText(newPort, portText), fMemoryManager);
    fPort = newPort;
    // The port is a number and does not go through setText, so the cached full text is cleared
    // here.
    setText(fURIText, nullptr);
}

void XMLUri::setRegBasedAuthority(const XMLCh* const newRegAuth)
{
    // Clearing it does not bring back a host, so the URI then has no authority unless one is set.
    if (!newRegAuth) {
        setText(fRegAuth, nullptr);
        return;
    }
    if (!validRegAuthority(newRegAuth, XMLString::stringLen(newRegAuth)))
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::IsNotConformantTo, kRegName,
                            newRegAuth, fMemoryManager);
    setText(fRegAuth, newRegAuth);
    setText(fHost, nullptr);
    setText(fUserInfo, nullptr);
    fPort = -1;
}

void XMLUri::setPath(const XMLCh* const newPath)
{
    // A query and a fragment may not stand without a path, so they are cleared with it.
    if (!newPath) {
        setText(fPath, nullptr);
        setText(fQueryString, nullptr);
        setText(fFragment, nullptr);
        return;
    }
    // The text may carry its own '?' and '#' parts, which are split off and stored as well.
    initializePath(newPath);
}

void XMLUri::setQueryString(const XMLCh* const newQueryString)
{
    setGenericPart(fQueryString, newQueryString, kQuery);
}

void XMLUri::setFragment(const XMLCh* const newFragment)
{
    // An empty fragment is stored as none, as when parsing.
    setGenericPart(fFragment, newFragment && *newFragment ? newFragment : nullptr, kFragment);
}

// Holds the shared rules for query and fragment. A value needs both a host and a path, while
// clearing works at any time.
void XMLUri::setGenericPart(XMLCh*& field, const XMLCh* const value, const XMLCh* const component)
{
    if (!value) {
        setText(field, nullptr);
        return;
    }
    if (!fHost)
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::CanOnlyBeSetForA, component, value,
                            fMemoryManager);
    if (!fPath)
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::MayNotBeSpecifiedIfPath, component,
                            value, fMemoryManager);
    checkRun(value, 0, XMLString::stringLen(value), kUnreserved | kReserved, component,
             fMemoryManager);
    setText(field, value);
}

// ---------------------------------------------------------------------------
// Full text
// ---------------------------------------------------------------------------
const XMLCh* XMLUri::getUriText() const
{
    // The pointer returned belongs to this object and becomes invalid when a component changes or
    // the object is destroyed.
    if (!fURIText)
        buildFullText();
    return fURIText;
}

void XMLUri::buildFullText() const
{
    // The 24 extra units cover the separators, the port and the terminator: ':', "//", '@', ':',
    // five digits, '?', '#' and the zero make 13.
    const XMLSize_t bound = XMLString::stringLen(fScheme) + XMLString::stringLen(fUserInfo)
                            + XMLString::stringLen(fHost) + XMLString::stringLen(fRegAuth)
                            + XMLString::stringLen(fPath) + XMLString::stringLen(fQueryString)
                            + XMLString::stringLen(fFragment) + 24;
    XMLCh* text = static_cast<XMLCh*>(fMemoryManager->allocate(bound * sizeof(XMLCh)));
    XMLCh* at = text;
    if (fScheme) {
        at = put(at, fScheme);
        *at++ = u':';
    }
    // An empty host still writes the "//". The port and user info appear only inside this branch,
    // since they depend on a host.
    if (fHost) {
        at = put(at, u"//");
        if (fUserInfo) {
            at = put(at, fUserInfo);
            *at++ = u'@';
        }
        at = put(at, fHost);
        if (fPort != -1) {
            XMLCh portText[12];
            *at++ = u':';
            at = put(at, intToText(fPort, portText));
        }
    } else if (fRegAuth) {
        at = put(at, u"//");
        at = put(at, fRegAuth);
    }
    if (fPath)
        at = put(at, fPath);
    // Tests for null and not for emptiness, so an empty query still writes its '?'.
    if (fQueryString) {
        *at++ = u'?';
        at = put(at, fQueryString);
    }
    if (fFragment) {
        *at++ = u'#';
        at = put(at, fFragment);
    }
    *at = 0;
    fURIText = text;
}

// ---------------------------------------------------------------------------
// Validity tests
// ---------------------------------------------------------------------------
bool XMLUri::isValidURI(const XMLUri* const baseURI, const XMLCh* const uriStr, bool bAllowSpaces)
{
    return isValidURI(baseURI != nullptr, uriStr, bAllowSpaces);
}

// Follows the same steps as initialize, but answers with a boolean and neither throws nor copies
// the text. The two have to be changed together.
bool XMLUri::isValidURI(bool haveBaseURI, const XMLCh* const uriStr, bool bAllowSpaces)
{
    XMLSize_t start = 0;
    XMLSize_t end = XMLString::stringLen(uriStr);
    if (uriStr)
        trimRange(uriStr, start, end);
    // An empty or blank text is valid only when there is a base for it to stand for.
    if (start == end)
        return haveBaseURI;
    const XMLCh* s = uriStr + start;
    const XMLSize_t len = end - start;

    XMLSize_t index = 0;
    const XMLSize_t colon = schemeColon(s, len);
    if (colon == npos) {
        if (s[0] == u':' || (!haveBaseURI && s[0] != u'#'))
            return false;
    } else {
        if (!conformantScheme(s, colon))
            return false;
        index = colon + 1;
        if (index == len || s[index] == u'#')
            return false;
    }

    if (index + 1 < len && s[index] == u'/' && s[index + 1] == u'/') {
        index += 2;
        const XMLSize_t authStart = index;
        while (index < len && s[index] != u'/' && s[index] != u'?' && s[index] != u'#')
            ++index;
        const XMLSize_t authLen = index - authStart;
        if (authLen > 0) {
            const XMLCh* auth = s + authStart;
            // Either form of authority will do, as in initializeAuthority. An empty authority is
            // accepted without a test.
            if (!validServerAuthority(auth, splitAuthority(auth, authLen))
                && !validRegAuthority(auth, authLen))
                return false;
        }
    }

    const XMLCh* rest = s + index;
    const XMLSize_t restLen = len - index;
    const PathParts parts = splitPathText(rest, restLen);
    // There is no object to ask for a scheme, so the colon found above takes the place of fScheme.
    const bool opaque = colon != npos && (restLen == 0 || rest[0] != u'/');
    XMLSize_t at = 0;
    bool badEscape = false;
    const XMLCh* component = nullptr;
    // Spaces are tolerated only in the path, query and fragment. The scheme and authority were
    // tested above without that allowance.
    return checkPathParts(rest, restLen, parts, opaque, bAllowSpaces, at, badEscape, component);
}

bool XMLUri::isURIString(const XMLCh* const uric)
{
    if (!uric || !*uric)
        return false;
    bool badEscape = false;
    // Tests the characters and escapes only, not the structure, so a text in any order of parts
    // passes. A '#' fails, since it is in no class.
    return scanRun(uric, 0, XMLString::stringLen(uric), kUnreserved | kReserved, false, badEscape)
           == npos;
}

// Turns each "%20" into a space and leaves other escapes alone. The buffer is emptied first, so a
// null input gives an empty result.
void XMLUri::normalizeURI(const XMLCh* const systemURI, XMLBuffer& normalizedURI)
{
    normalizedURI.reset();
    if (!systemURI)
        return;
    const XMLCh* run = systemURI;
    const XMLCh* p = systemURI;
    for (; *p; ++p) {
        // The comparisons stop at the first mismatch, so the terminator is not read past when the
        // text ends in '%' or "%2".
        if (p[0] == u'%' && p[1] == u'2' && p[2] == u'0') {
            // Characters are appended in whole stretches. For "a%20b" this adds "a", then a space,
            // and run moves to index 4, so the last append adds "b".
            normalizedURI.append(run, static_cast<XMLSize_t>(p - run));
            normalizedURI.append(u' ');
            p += 2;
            run = p + 1;
        }
    }
    normalizedURI.append(run, static_cast<XMLSize_t>(p - run));
}

bool XMLUri::isUnreservedCharacter(const XMLCh theChar)
{
    return inClass(theChar, kUnreserved);
}

bool XMLUri::isReservedCharacter(const XMLCh theChar)
{
    return inClass(theChar, kReserved);
}

bool XMLUri::isReservedOrUnreservedCharacter(const XMLCh theChar)
{
    return inClass(theChar, kUnreserved | kReserved);
}

bool XMLUri::isPathCharacter(const XMLCh theChar)
{
    // Only the separators allowed in a path count here. Letters, digits and marks give false, as
    // they belong to the unreserved class.
    return inClass(theChar, kPathChar);
}

bool XMLUri::isWellFormedAddress(const XMLCh* const addr)
{
    return addr && wellFormedAddress(addr, XMLString::stringLen(addr));
}

bool XMLUri::isWellFormedIPv4Address(const XMLCh* const addr, const XMLSize_t length)
{
    // The length is given, so the address need not be zero-terminated and can be part of a longer
    // text.
    return addr && ipv4(addr, length);
}

bool XMLUri::isWellFormedIPv6Reference(const XMLCh* const addr, const XMLSize_t length)
{
    // The length includes both brackets.
    return addr && ipv6Reference(addr, length);
}

bool XMLUri::isValidServerBasedAuthority(const XMLCh* const host, const int port,
                                         const XMLCh* const userinfo)
{
    // A host is required and must not be empty, which is stricter than setHost. A port of -1 means
    // none, and null user info is accepted as absent.
    return host && wellFormedAddress(host, XMLString::stringLen(host)) && port >= -1
           && port <= 65535 && (!userinfo || validUserInfo(userinfo, XMLString::stringLen(userinfo)));
}

bool XMLUri::isValidRegistryBasedAuthority(const XMLCh* const authority)
{
    return authority && validRegAuthority(authority, XMLString::stringLen(authority));
}

} // namespace tarkelc_3_1
