/*
 * Exercises XMLUri as its callers see it: parsing, resolution against a base, validation without
 * exceptions, the character and host predicates, setters and copies. Most tests walk a table of
 * texts, build a URI from a row and compare its components, its rebuilt text or its error code
 * with what the row expects. The static isValidURI is run beside the throwing constructor, because
 * the two must give the same verdict on a text. CountingMemoryManager is passed in where ownership
 * matters, and its live block count must be back at zero once the URIs are gone. The last test
 * repeats the comparison of parser and validity check on generated texts.
 */
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"

#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLUri.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;
using tarkelc_tests::ascii;
using tarkelc_tests::malformedCode;
using tarkelc_tests::u16;

namespace {

// The expected texts of the allocation test and of both RFC tables are worked out from this base:
// host "a", path "/b/c/d;p", query "q". A relative path therefore starts from "/b/c/", and
// changing the base means recomputing those rows.
const XMLCh kRfcBase[] = u"http://a/b/c/d;p?q";

} // namespace

class Uri : public tarkelc_tests::PlatformTest {};

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------
TEST_F(Uri, ComponentsOfAbsoluteUris)
{
    struct Case {
        const char16_t* text;
        const char16_t* scheme;
        const char16_t* userInfo;
        const char16_t* host;
        // The value -1 means that no port was given.
        int port;
        const char16_t* regAuth;
        const char16_t* path;
        const char16_t* query;
        const char16_t* fragment;
        const char16_t* fullText;
    };
    const Case cases[] = {
        {u"http://user:pw@h.example.com:8080/a/b?x=1#f", u"http", u"user:pw", u"h.example.com",
         8080, nullptr, u"/a/b", u"x=1", u"f", u"http://user:pw@h.example.com:8080/a/b?x=1#f"},
        {u"http://[::1]:80/p", u"http", nullptr, u"[::1]", 80, nullptr, u"/p", nullptr, nullptr,
         u"http://[::1]:80/p"},
        // Not an IPv4 address, so the authority is registry-based.
        {u"http://256.1.1.1/", u"http", nullptr, nullptr, -1, u"256.1.1.1", u"/", nullptr, nullptr,
         u"http://256.1.1.1/"},
        {u"http://h:abc/x", u"http", nullptr, nullptr, -1, u"h:abc", u"/x", nullptr, nullptr,
         u"http://h:abc/x"},
        {u"http://h:65536/x", u"http", nullptr, nullptr, -1, u"h:65536", u"/x", nullptr, nullptr,
         u"http://h:65536/x"},
        {u"file:///tmp/x.xml", u"file", nullptr, u"", -1, nullptr, u"/tmp/x.xml", nullptr, nullptr,
         u"file:///tmp/x.xml"},
        {u"urn:isbn:0451450523", u"urn", nullptr, nullptr, -1, nullptr, u"isbn:0451450523",
         nullptr, nullptr, u"urn:isbn:0451450523"},
        {u"mailto:a@b.example", u"mailto", nullptr, nullptr, -1, nullptr, u"a@b.example", nullptr,
         nullptr, u"mailto:a@b.example"},
        {u"http://h", u"http", nullptr, u"h", -1, nullptr, u"", nullptr, nullptr, u"http://h"},
        {u"http://h?q", u"http", nullptr, u"h", -1, nullptr, u"", u"q", nullptr, u"http://h?q"},
        // An empty fragment is dropped.
        {u"http://h/p#", u"http", nullptr, u"h", -1, nullptr, u"/p", nullptr, nullptr, u"http://h/p"},
        {u" \t http://h/p%20q \n", u"http", nullptr, u"h", -1, nullptr, u"/p%20q", nullptr, nullptr,
         u"http://h/p%20q"},
        {u"a+b-c.d:x", u"a+b-c.d", nullptr, nullptr, -1, nullptr, u"x", nullptr, nullptr,
         u"a+b-c.d:x"},
        // A bare fragment needs no base.
        {u"#frag", nullptr, nullptr, nullptr, -1, nullptr, u"", nullptr, u"frag", u"#frag"},
    };
    for (const Case& c : cases) {
        // The same assertions run for every row, so the trace is what tells which text failed.
        SCOPED_TRACE(ascii(c.text));
        XMLUri uri(c.text);
        EXPECT_EQ(u16(uri.getScheme()), u16(c.scheme));
        EXPECT_EQ(u16(uri.getUserInfo()), u16(c.userInfo));
        EXPECT_EQ(u16(uri.getHost()), u16(c.host));
        EXPECT_EQ(uri.getPort(), c.port);
        EXPECT_EQ(u16(uri.getRegBasedAuthority()), u16(c.regAuth));
        EXPECT_EQ(u16(uri.getPath()), u16(c.path));
        EXPECT_EQ(u16(uri.getQueryString()), u16(c.query));
        EXPECT_EQ(u16(uri.getFragment()), u16(c.fragment));
        EXPECT_EQ(u16(uri.getUriText()), u16(c.fullText));
        // The constructor has just accepted this text without a base, so the check must accept it
        // too; false says that there is no base.
        EXPECT_TRUE(XMLUri::isValidURI(false, c.text));
    }
}

TEST_F(Uri, MalformedTextsThrowTheirCodes)
{
    struct Case {
        const char16_t* text;
        // Rows that share a code can differ in the component at fault. Code 241 covers a bad
        // character in the path, the query or the fragment, and the message is what names the
        // component.
        int code;
        const char16_t* message;  // checked when not null
    };
    const Case cases[] = {
        {u"", 238, u"unable to construct URI with NULL/empty parameters"},
        {u"  \t ", 238, nullptr},
        {u"http:", 238, u"unable to construct URI with NULL/empty path"},
        {u"http:#f", 238, nullptr},
        {u":x", 244, u"no scheme found in URI"},
        {u"relative/path", 244, nullptr},
        {u"1http://h/", 243, u"'1http' is not conformant to scheme"},
        {u"ht_tp://h/", 243, nullptr},
        {u"a:b c", 241, u"path contains invalid character ' '"},
        {u"http://h/a b", 241, nullptr},
        {u"http://h/<x>", 241, nullptr},
        {u"http://h/[x]", 241, nullptr},
        {u"http://h/p?a b", 241, u"query contains invalid character ' '"},
        {u"http://h/p#f#g", 241, u"fragment contains invalid character '#'"},
        {u"http://h/a%zz", 240, u"path contains invalid escape sequence '%zz'"},
        {u"http://h/a%4", 240, u"path contains invalid escape sequence '%4'"},
        {u"http://h/p?%g0", 240, nullptr},
        // A bracket is neither a host nor a registry name character.
        {u"http://[::1/", 243, u"'[::1' is not conformant to RegName"},
        {u"http://a b/", 243, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ascii(c.text));
        try {
            XMLUri uri(c.text);
            // Reached only when the constructor returns. ADD_FAILURE is not fatal, so the
            // remaining rows still run, whereas an exception of another type would leave the loop
            // and fail the test.
            ADD_FAILURE() << "no exception";
        } catch (const MalformedURLException& e) {
            EXPECT_EQ(e.getCode(), c.code);
            if (c.message) {
                EXPECT_EQ(u16(e.getMessage()), u16(c.message));
            }
        }
        // The verdict must match the constructor's refusal, this time with no exception leaving
        // the call.
        EXPECT_FALSE(XMLUri::isValidURI(false, c.text));
    }
}

TEST_F(Uri, FailedConstructionLeaksNothing)
{
    CountingMemoryManager mm;
    // Each text fails in a different component: an escape in the path, a second "#" in the
    // fragment, a scheme that starts with a digit, an unclosed bracket in the authority. The
    // failures thus come at different points of the parse.
    const XMLCh* bad[] = {u"http://h/a%zz", u"http://h/p#f#g", u"1x:y", u"http://[::1/"};
    for (const XMLCh* text : bad) {
        EXPECT_THROW(XMLUri(text, &mm), MalformedURLException);
        // No destructor runs for an object whose constructor throws, so the constructor has to
        // release what it had already allocated. The count is taken after each text, when
        // EXPECT_THROW has finished with the exception, which ties a leak to the text that caused
        // it.
        EXPECT_EQ(mm.liveBlocks(), 0u) << ascii(text);
    }
}

TEST_F(Uri, AllocationFailureAtEveryStepLeaksNothing)
{
    // The base is built without the counting manager, so neither its blocks nor its allocations
    // enter the counts below.
    XMLUri base(kRfcBase);
    // The loop has no end condition of its own: n moves the failure one allocation further per
    // round, until construction gets through and the break is reached.
    for (long n = 0;; ++n) {
        // A new manager per round starts the count at zero, so blocks lost in one round cannot be
        // blamed on the next.
        CountingMemoryManager mm;
        mm.failAfter(n);
        try {
            // Resolving a reference that has a path, a query and a fragment takes the constructor
            // through many of its allocations. The ".." removes "c" from "/b/c/", which gives
            // "/b/g;x", and the reference's own query and fragment follow.
            XMLUri uri(&base, u"../g;x?y#s", &mm);
            EXPECT_EQ(u16(uri.getUriText()), u"http://a/b/g;x?y#s");
            break;
        } catch (const OutOfMemoryException&) {
        }
        // Only rounds that ran out of memory get here. By then the exception has been handled and
        // the unfinished URI must have given back its blocks.
        EXPECT_EQ(mm.liveBlocks(), 0u) << "failing allocation " << n;
        // Bounds the loop: if construction failed for every n, the test would otherwise run
        // forever.
        ASSERT_LT(n, 200);
    }
}

// ---------------------------------------------------------------------------
// Resolution
// ---------------------------------------------------------------------------
struct Resolution {
    const char16_t* ref;
    const char16_t* expected;
};

// Resolves the rows against one shared base object, so a resolution that altered its base would
// upset the rows after it. The count is passed separately because an array argument decays to a
// pointer and loses its length.
void checkResolution(const Resolution* cases, std::size_t count)
{
    XMLUri base(kRfcBase);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(ascii(cases[i].ref));
        XMLUri uri(&base, cases[i].ref);
        EXPECT_EQ(u16(uri.getUriText()), u16(cases[i].expected));
    }
}

TEST_F(Uri, ResolvesTheNormalExamplesOfRfc3986)
{
    // A reference keeps the base's components up to the first one it supplies itself. "?y" keeps
    // the path "/b/c/d;p" and replaces the query, "#s" keeps the query "q" as well, and "//g"
    // keeps nothing but the scheme. For "../../g" the path is merged to "/b/c/../../g", both
    // directories cancel out, and "/g" remains.
    const Resolution cases[] = {
        {u"g:h", u"g:h"},
        {u"g", u"http://a/b/c/g"},
        {u"./g", u"http://a/b/c/g"},
        {u"g/", u"http://a/b/c/g/"},
        {u"/g", u"http://a/g"},
        {u"//g", u"http://g"},
        {u"?y", u"http://a/b/c/d;p?y"},
        {u"g?y", u"http://a/b/c/g?y"},
        {u"#s", u"http://a/b/c/d;p?q#s"},
        {u"g#s", u"http://a/b/c/g#s"},
        {u"g?y#s", u"http://a/b/c/g?y#s"},
        {u";x", u"http://a/b/c/;x"},
        {u"g;x", u"http://a/b/c/g;x"},
        {u"g;x?y#s", u"http://a/b/c/g;x?y#s"},
        {u"", u"http://a/b/c/d;p?q"},
        {u".", u"http://a/b/c/"},
        {u"./", u"http://a/b/c/"},
        {u"..", u"http://a/b/"},
        {u"../", u"http://a/b/"},
        {u"../g", u"http://a/b/g"},
        {u"../..", u"http://a/"},
        {u"../../", u"http://a/"},
        {u"../../g", u"http://a/g"},
    };
    checkResolution(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(Uri, ResolvesTheAbnormalExamplesOfRfc3986)
{
    // For "../../../g" the merged path is "/b/c/../../../g": two ".." remove "c" and "b", and the
    // third has nothing left to remove, so it stays as "/../g". A ";" does not end a segment,
    // which is why "g;x=1/../y" loses "g;x=1" whole. Dots behind "?" or "#" are not path segments
    // and stay as they are. "http:g" has a scheme of its own, so the base is not used.
    const Resolution cases[] = {
        // Here the RFC 2396 rules keep what RFC 3986 removes: ".." above the
        // root, and dot segments of a reference that is already absolute.
        {u"../../../g", u"http://a/../g"},
        {u"../../../../g", u"http://a/../../g"},
        {u"/./g", u"http://a/./g"},
        {u"/../g", u"http://a/../g"},
        // The same answers as RFC 3986.
        {u"g.", u"http://a/b/c/g."},
        {u".g", u"http://a/b/c/.g"},
        {u"g..", u"http://a/b/c/g.."},
        {u"..g", u"http://a/b/c/..g"},
        {u"./../g", u"http://a/b/g"},
        {u"./g/.", u"http://a/b/c/g/"},
        {u"g/./h", u"http://a/b/c/g/h"},
        {u"g/../h", u"http://a/b/c/h"},
        {u"g;x=1/./y", u"http://a/b/c/g;x=1/y"},
        {u"g;x=1/../y", u"http://a/b/c/y"},
        {u"g?y/./x", u"http://a/b/c/g?y/./x"},
        {u"g?y/../x", u"http://a/b/c/g?y/../x"},
        {u"g#s/./x", u"http://a/b/c/g#s/./x"},
        {u"g#s/../x", u"http://a/b/c/g#s/../x"},
        {u"http:g", u"http:g"},
    };
    checkResolution(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(Uri, ResolutionKeepsOrTakesTheBaseParts)
{
    struct Case {
        const char16_t* base;
        const char16_t* ref;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"http://h/a/b/d", u"../c", u"http://h/a/c"},
        {u"http://u@h:81/a/b", u"c", u"http://u@h:81/a/c"},
        // A base with an authority and an empty path merges below its root.
        {u"http://h", u"g", u"http://h/g"},
        {u"http://h?q", u"g", u"http://h/g"},
        {u"file:///d/a.xml", u"sub/./b.xml", u"file:///d/sub/b.xml"},
        {u"file:///d/a.xml", u"//host/x", u"file://host/x"},
        {u"http://h/a/b/c", u"../../../..", u"http://h/../.."},
        {u"urn:x:y", u"#f", u"urn:x:y#f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ascii(c.base) + " + " + ascii(c.ref));
        XMLUri base(c.base);
        XMLUri uri(&base, c.ref);
        EXPECT_EQ(u16(uri.getUriText()), u16(c.expected));
        // The address of base selects the overload that takes an actual URI, whereas the table of
        // the IsValidURI test goes through the one that takes a bool.
        EXPECT_TRUE(XMLUri::isValidURI(&base, c.ref));
    }
}

// ---------------------------------------------------------------------------
// Validity without exceptions
// ---------------------------------------------------------------------------
TEST_F(Uri, IsValidURI)
{
    struct Case {
        // Says only whether some base exists. That is enough to decide whether a relative text
        // such as "rel/path" is acceptable, without building a base.
        bool haveBase;
        const char16_t* text;
        bool allowSpaces;
        bool valid;
    };
    const Case cases[] = {
        {false, u"a:b c", true, true},
        {false, u"a:b c", false, false},
        {true, u"", false, true},
        {false, u"", false, false},
        {true, u"  ", false, true},
        {false, u"rel/path", false, false},
        {true, u"rel/path", false, true},
        {true, u"a b", true, true},
        {true, u"a b", false, false},
        {false, u"http://h/p?q r#f g", true, true},
        {false, u"http://h/%zz", true, false},
        {false, u"http://[::1]:80/p", false, true},
        {false, u"http://[zz]/", false, false},
        {false, u"http://h:8o/", false, true},  // registry-based
        {false, u"http://us er@h/", false, false},
        {false, u"#f", false, true},
        {true, u":f", false, false},
        {false, u"1a:b", false, false},
        {false, u"http:", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ascii(c.text));
        EXPECT_EQ(XMLUri::isValidURI(c.haveBase, c.text, c.allowSpaces), c.valid);
    }
    XMLUri base(u"http://h/");
    EXPECT_TRUE(XMLUri::isValidURI(&base, u"x/y"));
    // A null base counts as no base, so the relative "x/y" that passed one line earlier is
    // refused.
    EXPECT_FALSE(XMLUri::isValidURI(static_cast<const XMLUri*>(nullptr), u"x/y"));
    // A null text is treated like an empty one: refused on its own, accepted as a reference when
    // there is a base.
    EXPECT_FALSE(XMLUri::isValidURI(false, nullptr));
    EXPECT_TRUE(XMLUri::isValidURI(true, nullptr));
}

TEST_F(Uri, IsURIStringAndCharacterClasses)
{
    // One text with letters, reserved characters, marks and a complete escape, all of which are
    // allowed. The refusals below break one rule each: no text, a space, the "#" that separates a
    // fragment, an escape with one digit, a letter outside ASCII.
    EXPECT_TRUE(XMLUri::isURIString(u"http://h/a;b?c=d&e+f$,[]%41-_.!~*'()"));
    EXPECT_FALSE(XMLUri::isURIString(u""));
    EXPECT_FALSE(XMLUri::isURIString(nullptr));
    EXPECT_FALSE(XMLUri::isURIString(u"a b"));
    EXPECT_FALSE(XMLUri::isURIString(u"a#b"));
    EXPECT_FALSE(XMLUri::isURIString(u"a%4"));
    EXPECT_FALSE(XMLUri::isURIString(u"caf\u00e9"));

    // The characters come from the class's own constants, so a constant and its predicate cannot
    // drift apart unnoticed. Copying into a string stops at the terminating null, which keeps the
    // null itself out of the test.
    for (XMLCh c : std::u16string(XMLUri::MARK_CHARACTERS))
        EXPECT_TRUE(XMLUri::isUnreservedCharacter(c));
    for (XMLCh c : std::u16string(XMLUri::RESERVED_CHARACTERS)) {
        EXPECT_TRUE(XMLUri::isReservedCharacter(c));
        // The two classes must not overlap; a character in both would make the combined predicate
        // below hide a mistake in either one.
        EXPECT_FALSE(XMLUri::isUnreservedCharacter(c));
    }
    for (XMLCh c : std::u16string(XMLUri::PATH_CHARACTERS))
        EXPECT_TRUE(XMLUri::isPathCharacter(c));
    EXPECT_TRUE(XMLUri::isReservedOrUnreservedCharacter(u'z'));
    EXPECT_TRUE(XMLUri::isReservedOrUnreservedCharacter(u'7'));
    // "#" ends the URI proper and "%" is legal only as the start of an escape, so neither belongs
    // to a character class by itself.
    EXPECT_FALSE(XMLUri::isReservedOrUnreservedCharacter(u'#'));
    EXPECT_FALSE(XMLUri::isReservedOrUnreservedCharacter(u'%'));
    EXPECT_FALSE(XMLUri::isPathCharacter(u'?'));
    // The code point of an accented letter: being a letter is not enough, it has to be an ASCII
    // one.
    EXPECT_FALSE(XMLUri::isUnreservedCharacter(0x00E9));
}

TEST_F(Uri, NormalizeURI)
{
    XMLBuffer out;
    // Content left in the buffer must be replaced and not appended to. The buffer is also reused
    // from row to row, so each result has to displace the previous one.
    out.set(u"stale");
    // Only "%20" is decoded, and other escapes such as "%2F" are copied as they stand. In "%2%200"
    // the scan must not lose its place: "%2" is followed by "%", so it is copied, then "%20"
    // becomes a space and the "0" follows. The trailing "%2" of the third row checks that an
    // escape cut short by the end of the text is left alone.
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"a%20b", u"a b"},
        {u"%20%20x%20", u"  x "},
        {u"a%2Fb%2", u"a%2Fb%2"},
        {u"%2%200", u"%2 0"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        XMLUri::normalizeURI(c.in, out);
        EXPECT_EQ(u16(out.getRawBuffer()), u16(c.out));
    }
    // A null input must still empty the buffer, here of whatever the last row left.
    XMLUri::normalizeURI(nullptr, out);
    EXPECT_EQ(u16(out.getRawBuffer()), u"");
}

TEST_F(Uri, HostAddresses)
{
    struct Case {
        const char16_t* host;
        bool wellFormed;
    };
    // Exactly the longest label allowed. One more "a" below makes 64 characters, and the name is
    // refused.
    const std::u16string label63(63, u'a');
    std::u16string host255;
    // 63 times four characters plus the final three make 255, the longest host allowed. The labels
    // are only three characters long, so when the "d" below makes it 256, nothing but the total
    // length can be the cause of the refusal.
    for (int i = 0; i < 63; ++i)
        host255 += u"abc.";
    host255 += u"abc";
    const Case cases[] = {
        {u"example.com", true},
        {u"a-b.c", true},
        {u"example.com.", true},
        {u"localhost", true},
        {u"-a.com", false},
        {u"a-", false},
        {u"a-.com", false},
        {u".a.com", false},
        {u"a..com", false},
        {u"a_b.com", false},
        {u"1.2.3.4", true},
        {u"01.02.003.4", true},
        {u"255.255.255.255", true},
        {u"256.1.1.1", false},
        {u"1.2.3", false},
        {u"1.2.3.4.5", false},
        {u"1.2.3.4.", false},
        {u"1.2.3.0004", false},
        {u"a.3com", false},  // a last label starting with a digit must be IPv4
        {u"[::1]", true},
        {u"[::]", true},
        {u"[1:2:3:4:5:6:7:8]", true},
        {u"[1:2:3:4:5:6:7::]", true},
        {u"[::ffff:1.2.3.4]", true},
        {u"[1:2:3:4:5:6:1.2.3.4]", true},
        {u"[1:2:3:4:5:6:7:1.2.3.4]", false},
        {u"[1:2:3:4:5:6:7:8:9]", false},
        {u"[1:2:3:4:5:6:7]", false},
        {u"[1::2::3]", false},
        {u"[12345::]", false},
        {u"[g::1]", false},
        {u"[1:]", false},
        {u"[:1]", false},
        {u"[]", false},
        {u"[::1", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ascii(c.host));
        EXPECT_EQ(XMLUri::isWellFormedAddress(c.host), c.wellFormed);
    }
    EXPECT_TRUE(XMLUri::isWellFormedAddress((label63 + u".com").c_str()));
    EXPECT_FALSE(XMLUri::isWellFormedAddress((label63 + u"a.com").c_str()));
    EXPECT_TRUE(XMLUri::isWellFormedAddress(host255.c_str()));
    EXPECT_FALSE(XMLUri::isWellFormedAddress((host255 + u"d").c_str()));

    // The arguments are host, port and user info; -1 and nullptr say that the last two are absent.
    // 65535 is the highest port accepted.
    EXPECT_TRUE(XMLUri::isValidServerBasedAuthority(u"h", -1, nullptr));
    EXPECT_TRUE(XMLUri::isValidServerBasedAuthority(u"h", 65535, u"a;b:c%41"));
    EXPECT_FALSE(XMLUri::isValidServerBasedAuthority(u"h", 65536, nullptr));
    // An "@" would end the user info early, so it may not occur inside it.
    EXPECT_FALSE(XMLUri::isValidServerBasedAuthority(u"h", 1, u"a@b"));
    EXPECT_TRUE(XMLUri::isValidRegistryBasedAuthority(u"$,;:@&=+a-%20"));
    EXPECT_FALSE(XMLUri::isValidRegistryBasedAuthority(u""));
    // A "/" ends the authority, so a registry name that contained one could not be read back from
    // the rebuilt text.
    EXPECT_FALSE(XMLUri::isValidRegistryBasedAuthority(u"a/b"));
}

// ---------------------------------------------------------------------------
// Setters, copies
// ---------------------------------------------------------------------------
TEST_F(Uri, SettersRebuildTheText)
{
    // One object goes through the whole sequence, so every expected text depends on the calls
    // before it and the steps cannot be reordered.
    XMLUri uri(u"http://h/p");
    // The text is read before the first setter so that a later read giving this same text again
    // would be noticed.
    EXPECT_EQ(u16(uri.getUriText()), u"http://h/p");
    uri.setPort(8080);
    uri.setUserInfo(u"me");
    uri.setQueryString(u"a=1");
    uri.setFragment(u"top");
    EXPECT_EQ(u16(uri.getUriText()), u"http://me@h:8080/p?a=1#top");
    uri.setScheme(u"https");
    uri.setHost(u"[::1]");
    EXPECT_EQ(u16(uri.getUriText()), u"https://me@[::1]:8080/p?a=1#top");
    // The path setter also takes in what follows "?" and "#": the query "a=1" and the fragment
    // "top" set earlier give way to "s" and "t".
    uri.setPath(u"/q/r?s#t");
    EXPECT_EQ(u16(uri.getUriText()), u"https://me@[::1]:8080/q/r?s#t");
    // The two kinds of authority exclude each other. Setting a registry name drops host, user info
    // and port, and setting a host further down drops the registry name.
    uri.setRegBasedAuthority(u"reg;name");
    EXPECT_EQ(uri.getHost(), nullptr);
    EXPECT_EQ(uri.getUserInfo(), nullptr);
    EXPECT_EQ(uri.getPort(), -1);
    EXPECT_EQ(u16(uri.getUriText()), u"https://reg;name/q/r?s#t");
    uri.setHost(u"h2");
    EXPECT_EQ(uri.getRegBasedAuthority(), nullptr);
    // The port is set first so that there is one to lose: a port means nothing without a host, so
    // a null host must take it back to -1.
    uri.setPort(1);
    uri.setHost(nullptr);
    EXPECT_EQ(uri.getPort(), -1);
    // Query and fragment hang on the path and go with it. What remains is a bare "https:", a state
    // the setters allow although the constructor refuses such a text.
    uri.setPath(nullptr);
    EXPECT_EQ(uri.getPath(), nullptr);
    EXPECT_EQ(uri.getQueryString(), nullptr);
    EXPECT_EQ(uri.getFragment(), nullptr);
    EXPECT_EQ(u16(uri.getUriText()), u"https:");
}

TEST_F(Uri, SetterErrors)
{
    XMLUri web(u"http://h/p");
    // This URI has neither an authority nor a path starting with "/", which is what its refusals
    // depend on: code 245 for user info or a port without a host, code 239 for a query or a
    // fragment.
    XMLUri opaque(u"urn:x");
    XMLUri noPath(u"http://h/p");
    // The host stays and only the path goes, so the later refusals of a query and a fragment come
    // from the missing path, with code 246 instead of 239.
    noPath.setPath(nullptr);
    EXPECT_EQ(malformedCode([&] { web.setScheme(nullptr); }), 242);
    EXPECT_EQ(malformedCode([&] { web.setScheme(u"1x"); }), 243);
    EXPECT_EQ(malformedCode([&] { opaque.setUserInfo(u"u"); }), 245);
    EXPECT_EQ(malformedCode([&] { web.setUserInfo(u"a b"); }), 241);
    EXPECT_EQ(malformedCode([&] { web.setUserInfo(u"a%g1"); }), 240);
    EXPECT_EQ(malformedCode([&] { web.setHost(u"bad host"); }), 243);
    EXPECT_EQ(malformedCode([&] { web.setPort(65536); }), 247);
    // -1 is left out because it means no port, which makes -2 the nearest value below the range,
    // as 65536 is the nearest above.
    EXPECT_EQ(malformedCode([&] { web.setPort(-2); }), 247);
    EXPECT_EQ(malformedCode([&] { opaque.setPort(80); }), 245);
    EXPECT_EQ(malformedCode([&] { web.setRegBasedAuthority(u""); }), 243);
    EXPECT_EQ(malformedCode([&] { web.setRegBasedAuthority(u"a/b"); }), 243);
    EXPECT_EQ(malformedCode([&] { web.setPath(u"/a b"); }), 241);
    EXPECT_EQ(malformedCode([&] { opaque.setQueryString(u"q"); }), 239);
    EXPECT_EQ(malformedCode([&] { opaque.setFragment(u"f"); }), 239);
    EXPECT_EQ(malformedCode([&] { noPath.setQueryString(u"q"); }), 246);
    EXPECT_EQ(malformedCode([&] { noPath.setFragment(u"f"); }), 246);
    EXPECT_EQ(malformedCode([&] { web.setQueryString(u"a b"); }), 241);
    EXPECT_EQ(malformedCode([&] { web.setFragment(u"a#b"); }), 241);
    try {
        // The code for a bad port is covered above; this call looks at the message, which has to
        // contain the number passed in.
        web.setPort(70000);
        ADD_FAILURE() << "no exception";
    } catch (const MalformedURLException& e) {
        EXPECT_EQ(u16(e.getMessage()), u"port number '70000' must be in the (0,65535) range");
    }
    // Failed setters change nothing.
    EXPECT_EQ(u16(web.getUriText()), u"http://h/p");
    // Four setters were refused on this URI, so none of them may store its value before its checks
    // are done.
    EXPECT_EQ(u16(opaque.getUriText()), u"urn:x");
}

TEST_F(Uri, CopiesAreDeepAndUseTheirManager)
{
    // Declared outside the inner block so that it outlives the URIs that allocate from it and can
    // be asked once they are destroyed.
    CountingMemoryManager mm;
    {
        XMLUri original(u"http://u@h:1/p?q#f", &mm);
        // The copy is given no manager and must take over that of its source.
        XMLUri copy(original);
        EXPECT_EQ(copy.getMemoryManager(), &mm);
        XMLUri assigned(u"urn:other");
        // The target starts as a different kind of URI, without host, port, query or fragment, so
        // the assignment has to supply all of them and not just overwrite what was there.
        assigned = original;
        // Changing the original after both copies were made reveals shared strings: if a copy
        // pointed at the same path, its text would change too.
        original.setPath(u"/changed");
        EXPECT_EQ(u16(copy.getUriText()), u"http://u@h:1/p?q#f");
        EXPECT_EQ(u16(assigned.getUriText()), u"http://u@h:1/p?q#f");
        EXPECT_EQ(u16(original.getUriText()), u"http://u@h:1/changed");
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
    // Without this the zero above would prove nothing, because it would also hold if the manager
    // had not been used at all.
    EXPECT_GT(mm.totalAllocations(), 0u);
}

// ---------------------------------------------------------------------------
// Random texts: the validity test agrees with the parser, nothing crashes,
// and a parsed URI reads back as itself.
// ---------------------------------------------------------------------------
TEST_F(Uri, RandomTextsAgreeWithTheValidityTest)
{
    const XMLUri base(u"http://u@h:8/a/b?q#f");
    // The lists mix beginnings of absolute and relative texts with delimiters, hexadecimal digits,
    // "%", white space and a letter outside ASCII, so that both valid and malformed URIs are
    // likely to come up.
    tarkelc_tests::RandomTexts texts(2024, {u"", u"http://", u"file:///", u"a:", u"//", u"http://["},
                                     u"ab1:/?#[]@%.-_~!$&'()*+,;=2F 9\u00e9\t", 13);
    for (int i = 0; i < 20000; ++i) {
        const std::u16string text = texts.next();
        // The texts are not written down in the source, so the trace is the way to learn which one
        // failed.
        SCOPED_TRACE(ascii(text.c_str()));

        std::u16string rebuilt;
        bool parsed = true;
        try {
            // The temporary URI is destroyed at the end of this statement, so its text is copied
            // into a string that outlives it.
            rebuilt = XMLUri(text.c_str()).getUriText();
        } catch (const MalformedURLException&) {
            parsed = false;
        }
        EXPECT_EQ(XMLUri::isValidURI(false, text.c_str()), parsed);
        // A lone "#" rebuilds as empty, which is no URI on its own.
        if (parsed && !rebuilt.empty()) {
            try {
                // Rebuilding must be stable. The first pass may change the text, for instance by
                // dropping surrounding white space, but parsing the result has to give exactly the
                // same text again.
                EXPECT_EQ(u16(XMLUri(rebuilt.c_str()).getUriText()), rebuilt);
            } catch (const MalformedURLException& e) {
                ADD_FAILURE() << "rebuilt text refused: " << ascii(rebuilt.c_str()) << " code "
                              << e.getCode();
            }
        }

        // The same comparison with a base present, where relative and empty texts become
        // acceptable. Only the verdict is compared here, not the resolved text.
        bool resolved = true;
        try {
            XMLUri uri(&base, text.c_str());
        } catch (const MalformedURLException&) {
            resolved = false;
        }
        EXPECT_EQ(XMLUri::isValidURI(&base, text.c_str()), resolved);
    }
}
