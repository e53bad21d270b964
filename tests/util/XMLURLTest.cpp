#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"
#include "support/TestFiles.hpp"

#include <tarkelc/util/BinInputStream.hpp>
#include <tarkelc/util/BinMemInputStream.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/XMLNetAccessor.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLURL.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;
using tarkelc_tests::ascii;
using tarkelc_tests::malformedCode;
using tarkelc_tests::u16;
using tarkelc_tests::wide;
using tarkelc_tests::TempDir;

namespace {

std::string readAll(BinInputStream* stream)
{
    Janitor<BinInputStream> jan(stream);
    return tarkelc_tests::drain(*stream, {5, 1, 17});
}

// Serves every URL from memory and remembers the last one asked for.
class FakeAccessor : public XMLNetAccessor {
public:
    const XMLCh* getId() const override { return u"FakeAccessor"; }
    BinInputStream* makeNew(const XMLURL& url, const XMLNetHTTPInfo* info) override
    {
        fLastURL = url.getURLText();
        fLastInfo = info;
        static const XMLByte body[] = "remote";
        return new BinMemInputStream(body, 6, BinMemInputStream::BufOpt_Reference);
    }
    std::u16string fLastURL;
    const XMLNetHTTPInfo* fLastInfo = reinterpret_cast<const XMLNetHTTPInfo*>(1);
};

} // namespace

class URL : public tarkelc_tests::PlatformTest {};

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------
TEST_F(URL, Components)
{
    struct Case {
        const char16_t* text;
        XMLURL::Protocols protocol;
        const char16_t* user;
        const char16_t* password;
        const char16_t* host;
        unsigned port;  // getPortNum
        const char16_t* path;
        const char16_t* query;
        const char16_t* fragment;
        const char16_t* fullText;
        bool relative;
    };
    const Case cases[] = {
        {u"http://user:secret@host.example:8080/a/b?x=1#f", XMLURL::HTTP, u"user", u"secret",
         u"host.example", 8080, u"/a/b", u"x=1", u"f",
         u"http://user:secret@host.example:8080/a/b?x=1#f", false},
        {u"HTTP://h/x", XMLURL::HTTP, nullptr, nullptr, u"h", 80, u"/x", nullptr, nullptr,
         u"http://h/x", false},
        {u"https://h", XMLURL::HTTPS, nullptr, nullptr, u"h", 443, u"/", nullptr, nullptr,
         u"https://h/", false},
        {u"FtP://u@h/pub", XMLURL::FTP, u"u", nullptr, u"h", 21, u"/pub", nullptr, nullptr,
         u"ftp://u@h/pub", false},
        {u"file:///tmp/a.xml", XMLURL::File, nullptr, nullptr, nullptr, 0, u"/tmp/a.xml", nullptr,
         nullptr, u"file:///tmp/a.xml", false},
        {u"file://localhost/tmp/a.xml", XMLURL::File, nullptr, nullptr, u"localhost", 0,
         u"/tmp/a.xml", nullptr, nullptr, u"file://localhost/tmp/a.xml", false},
        {u"file:/tmp/a.xml", XMLURL::File, nullptr, nullptr, nullptr, 0, u"/tmp/a.xml", nullptr,
         nullptr, u"file:///tmp/a.xml", false},
        {u"file:a.xml", XMLURL::File, nullptr, nullptr, nullptr, 0, u"a.xml", nullptr, nullptr,
         u"file:a.xml", true},
        // The authority ends at a query or a fragment too.
        {u"http://h?x=1", XMLURL::HTTP, nullptr, nullptr, u"h", 80, u"/", u"x=1", nullptr,
         u"http://h/?x=1", false},
        {u"http://h#top", XMLURL::HTTP, nullptr, nullptr, u"h", 80, u"/", nullptr, u"top",
         u"http://h/#top", false},
        // User information runs to the last '@': the host never holds one, so the
        // rebuilt text reads back the same.
        {u"http://a@b@h/p", XMLURL::HTTP, u"a@b", nullptr, u"h", 80, u"/p", nullptr, nullptr,
         u"http://a@b@h/p", false},
        {u"http://@@h/", XMLURL::HTTP, u"@", nullptr, u"h", 80, u"/", nullptr, nullptr,
         u"http://@@h/", false},
        // A bracketed IPv6 host keeps its colons.
        {u"http://[::1]:8080/p", XMLURL::HTTP, nullptr, nullptr, u"[::1]", 8080, u"/p", nullptr,
         nullptr, u"http://[::1]:8080/p", false},
        {u" \thttp://h/p", XMLURL::HTTP, nullptr, nullptr, u"h", 80, u"/p", nullptr, nullptr,
         u"http://h/p", false},
        {u"a/b.xml?q", XMLURL::Unknown, nullptr, nullptr, nullptr, 0, u"a/b.xml", u"q", nullptr,
         u"a/b.xml?q", true},
        {u"#frag", XMLURL::Unknown, nullptr, nullptr, nullptr, 0, nullptr, nullptr, u"frag",
         u"#frag", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ascii(c.text));
        XMLURL url(c.text);
        EXPECT_EQ(url.getProtocol(), c.protocol);
        EXPECT_EQ(u16(url.getUser()), u16(c.user));
        EXPECT_EQ(u16(url.getPassword()), u16(c.password));
        EXPECT_EQ(u16(url.getHost()), u16(c.host));
        EXPECT_EQ(url.getPortNum(), c.port);
        EXPECT_EQ(u16(url.getPath()), u16(c.path));
        EXPECT_EQ(u16(url.getQuery()), u16(c.query));
        EXPECT_EQ(u16(url.getFragment()), u16(c.fragment));
        EXPECT_EQ(u16(url.getURLText()), u16(c.fullText));
        EXPECT_EQ(url.isRelative(), c.relative);

        XMLURL parsed;
        EXPECT_TRUE(XMLURL::parse(c.text, parsed));
        EXPECT_TRUE(parsed == url);
        XMLURL again;
        EXPECT_TRUE(XMLURL::parse(url.getURLText(), again));
        EXPECT_EQ(u16(again.getURLText()), u16(url.getURLText()));
    }
}

TEST_F(URL, MalformedTexts)
{
    struct Case {
        const char16_t* text;
        int code;
        const char16_t* message;
    };
    const Case cases[] = {
        {u"", 85, u"missing protocol prefix"},
        {u"  \n", 85, nullptr},
        {u"C:/x.xml", 85, nullptr},
        {u"c:\\dir\\x.xml", 85, nullptr},
        {u"gopher://h", 84, u"URL protocol 'gopher' is unsupported"},
        {u":x", 84, u"URL protocol '' is unsupported"},
        {u"g:h", 84, nullptr},
        {u"http:/x", 86, u"expected '//' after protocol"},
        {u"http:g", 86, nullptr},
        {u"http://h:80x/", 88, u"port field must be 16-bit decimal number"},
        {u"http://h:/", 88, nullptr},
        {u"http://h:-1/", 88, nullptr},
        {u"http://h:65536/", 88, nullptr},
    };
    CountingMemoryManager mm;
    for (const Case& c : cases) {
        SCOPED_TRACE(ascii(c.text));
        try {
            XMLURL url(c.text, &mm);
            ADD_FAILURE() << "no exception";
        } catch (const MalformedURLException& e) {
            EXPECT_EQ(e.getCode(), c.code);
            if (c.message) {
                EXPECT_EQ(u16(e.getMessage()), u16(c.message));
            }
        }
        EXPECT_EQ(mm.liveBlocks(), 0u);
        XMLURL parsed(&mm);
        EXPECT_FALSE(XMLURL::parse(c.text, parsed));
        // A failed setURL leaves nothing of the old or the half-parsed URL.
        XMLURL reused(u"http://old:1/x?y#z", &mm);
        EXPECT_THROW(reused.setURL(c.text), MalformedURLException);
        EXPECT_EQ(u16(reused.getURLText()), u"");
        EXPECT_EQ(reused.getHost(), nullptr);
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
    EXPECT_EQ(malformedCode([] { XMLURL(static_cast<const XMLCh*>(nullptr)); }), 85);
}

TEST_F(URL, ProtocolNamesAndInvalidCharacters)
{
    EXPECT_EQ(XMLURL::lookupByName(u"hTTpS"), XMLURL::HTTPS);
    EXPECT_EQ(XMLURL::lookupByName(u"file"), XMLURL::File);
    EXPECT_EQ(XMLURL::lookupByName(u"files"), XMLURL::Unknown);
    EXPECT_EQ(XMLURL::lookupByName(u""), XMLURL::Unknown);
    EXPECT_EQ(u16(XMLURL(u"FTP://h/").getProtocolName()), u"ftp");
    EXPECT_EQ(malformedCode([] { XMLURL(u"rel.xml").getProtocolName(); }), 85);

    EXPECT_FALSE(XMLURL(u"http://h/a%20b?c=d").hasInvalidChar());
    EXPECT_TRUE(XMLURL(u"http://h/a b").hasInvalidChar());
    EXPECT_TRUE(XMLURL(u"http://h/a#f").hasInvalidChar());
    EXPECT_TRUE(XMLURL(u"http://h/caf\u00e9").hasInvalidChar());
}

// ---------------------------------------------------------------------------
// Resolution against a base
// ---------------------------------------------------------------------------
struct Resolution {
    const char16_t* ref;
    const char16_t* expected;  // null: the relative text itself is refused
    int code;
};

TEST_F(URL, ResolvesTheExamplesOfRfc3986)
{
    const XMLCh base[] = u"http://a/b/c/d;p?q";
    const Resolution cases[] = {
        // Normal examples
        {u"g:h", nullptr, 84},
        {u"g", u"http://a/b/c/g", 0},
        {u"./g", u"http://a/b/c/g", 0},
        {u"g/", u"http://a/b/c/g/", 0},
        {u"/g", u"http://a/g", 0},
        {u"//g", u"http://g/", 0},
        {u"?y", u"http://a/b/c/?y", 0},
        {u"g?y", u"http://a/b/c/g?y", 0},
        {u"#s", u"http://a/b/c/d;p#s", 0},
        {u"g#s", u"http://a/b/c/g#s", 0},
        {u"g?y#s", u"http://a/b/c/g?y#s", 0},
        {u";x", u"http://a/b/c/;x", 0},
        {u"g;x", u"http://a/b/c/g;x", 0},
        {u"g;x?y#s", u"http://a/b/c/g;x?y#s", 0},
        {u"", nullptr, 85},
        {u".", u"http://a/b/c/.", 0},
        {u"./", u"http://a/b/c/", 0},
        {u"..", u"http://a/b/c/..", 0},
        {u"../", u"http://a/b/", 0},
        {u"../g", u"http://a/b/g", 0},
        {u"../..", u"http://a/b/..", 0},
        {u"../../", u"http://a/", 0},
        {u"../../g", u"http://a/g", 0},
        // Abnormal examples
        {u"../../../g", u"http://a/../g", 0},
        {u"../../../../g", u"http://a/../../g", 0},
        {u"/./g", u"http://a/./g", 0},
        {u"/../g", u"http://a/../g", 0},
        {u"g.", u"http://a/b/c/g.", 0},
        {u".g", u"http://a/b/c/.g", 0},
        {u"g..", u"http://a/b/c/g..", 0},
        {u"..g", u"http://a/b/c/..g", 0},
        {u"./../g", u"http://a/b/g", 0},
        {u"./g/.", u"http://a/b/c/g/.", 0},
        {u"g/./h", u"http://a/b/c/g/h", 0},
        {u"g/../h", u"http://a/b/c/h", 0},
        {u"g;x=1/./y", u"http://a/b/c/g;x=1/y", 0},
        {u"g;x=1/../y", u"http://a/b/c/y", 0},
        {u"g?y/./x", u"http://a/b/c/g?y/./x", 0},
        {u"g?y/../x", u"http://a/b/c/g?y/../x", 0},
        {u"g#s/./x", u"http://a/b/c/g#s/./x", 0},
        {u"g#s/../x", u"http://a/b/c/g#s/../x", 0},
        {u"http:g", nullptr, 86},
    };
    const XMLURL baseURL(base);
    for (const Resolution& c : cases) {
        SCOPED_TRACE(ascii(c.ref));
        if (c.expected) {
            EXPECT_EQ(u16(XMLURL(base, c.ref).getURLText()), u16(c.expected));
            EXPECT_EQ(u16(XMLURL(baseURL, c.ref).getURLText()), u16(c.expected));
            XMLURL result;
            EXPECT_TRUE(result.setURL(base, c.ref, result));
            EXPECT_EQ(u16(result.getURLText()), u16(c.expected));
        } else {
            EXPECT_EQ(malformedCode([&] { XMLURL(base, c.ref); }), c.code);
            XMLURL result;
            EXPECT_FALSE(result.setURL(base, c.ref, result));
        }
    }
}

TEST_F(URL, ResolutionAgainstFileBases)
{
    const XMLCh base[] = u"file:///d/a.xml";
    const Resolution cases[] = {
        {u"b.xml", u"file:///d/b.xml", 0},
        {u"#f", u"file:///d/a.xml#f", 0},
        {u"?q", u"file:///d/?q", 0},
        {u"../up/./c.xml", u"file:///up/c.xml", 0},
        {u"/abs.xml", u"file:///abs.xml", 0},
        // An absolute URL ignores the base.
        {u"http://h/x", u"http://h/x", 0},
    };
    for (const Resolution& c : cases) {
        SCOPED_TRACE(ascii(c.ref));
        EXPECT_EQ(u16(XMLURL(base, c.ref).getURLText()), u16(c.expected));
    }
    // The base's query and fragment go to a reference with neither path nor query.
    EXPECT_EQ(u16(XMLURL(u"http://h/d/a?q#f", u"//").getURLText()), u"http://h/d/?q#f");
    // The base's host goes to a file reference without one of its own.
    EXPECT_EQ(u16(XMLURL(u"file://srv/d/a.xml", u"b.xml").getURLText()), u"file://srv/d/b.xml");
    EXPECT_EQ(u16(XMLURL(u"file://srv/d/a.xml", u"//other/b.xml").getURLText()),
              u"file://other/b.xml");
    // An empty base leaves a relative URL relative.
    XMLURL rel(u"", u"x/y.xml");
    EXPECT_TRUE(rel.isRelative());
    EXPECT_EQ(u16(rel.getURLText()), u"x/y.xml");
}

TEST_F(URL, RelativeBasesAreRefused)
{
    CountingMemoryManager mm;
    EXPECT_EQ(malformedCode([&] { XMLURL(u"rel/base.xml", u"x.xml", &mm); }), 87);
    EXPECT_EQ(malformedCode([&] { XMLURL(u"gopher://h/", u"x.xml", &mm); }), 87);
    EXPECT_EQ(mm.liveBlocks(), 0u);
    const XMLURL relBase(u"rel/base.xml", &mm);
    EXPECT_EQ(malformedCode([&] { XMLURL(relBase, u"x.xml"); }), 87);

    XMLURL result(&mm);
    EXPECT_FALSE(result.setURL(u"rel/base.xml", u"x.xml", result));
    EXPECT_TRUE(result.setURL(u"rel/base.xml", u"http://h/x", result));
    EXPECT_EQ(u16(result.getURLText()), u"http://h/x");

    XMLURL url(u"sub/x.xml", &mm);
    EXPECT_EQ(malformedCode([&] { url.makeRelativeTo(relBase); }), 87);
    url.makeRelativeTo(u"http://h/d/a.xml");
    EXPECT_EQ(u16(url.getURLText()), u"http://h/d/sub/x.xml");
    // An absolute URL stays as it is.
    url.makeRelativeTo(u"ftp://other/");
    EXPECT_EQ(u16(url.getURLText()), u"http://h/d/sub/x.xml");
}

TEST_F(URL, CopiesAndNarrowTexts)
{
    CountingMemoryManager mm;
    {
        XMLURL a("http://u:p@h:81/x?q#f", &mm);
        XMLURL b(a);
        XMLURL c(&mm);
        c = a;
        a.setURL(u"ftp://other/");
        EXPECT_EQ(u16(b.getURLText()), u"http://u:p@h:81/x?q#f");
        EXPECT_TRUE(b == c);
        EXPECT_TRUE(a != b);
        EXPECT_EQ(b.getMemoryManager(), &mm);
        XMLURL d(b, "y");
        EXPECT_EQ(u16(d.getURLText()), u"http://u:p@h:81/y");
        XMLURL e(u"http://h/a/b", "c", &mm);
        EXPECT_EQ(u16(e.getURLText()), u"http://h/a/c");
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

// ---------------------------------------------------------------------------
// Streams
// ---------------------------------------------------------------------------
TEST_F(URL, FileStreamsDecodeEscapes)
{
    TempDir dir;
    dir.mkdir("sub");
    dir.write("a b.xml", "<a/>");
    dir.write("100%.xml", "<pct/>");
    const std::string utf8Name = "caf\xc3\xa9-\xe6\x97\xa5\xe6\x9c\xac.xml";
    dir.write(utf8Name, "<u/>");
    // A name that is not UTF-8 at all is still reachable by its bytes.
    dir.write("latin\xe9.xml", "<l/>");

    struct Case {
        std::string url;
        const char* content;
    };
    const std::string root = "file://" + dir.path();
    const Case cases[] = {
        {root + "/a%20b.xml", "<a/>"},
        {"file://localhost" + dir.path() + "/a%20b.xml", "<a/>"},
        {"file://LocalHost" + dir.path() + "/a%20b.xml", "<a/>"},
        {root + "/%61%20b.xml", "<a/>"},
        {root + "/100%25.xml", "<pct/>"},
        {root + "/caf%C3%A9-%e6%97%a5%E6%9C%AC.xml", "<u/>"},
        {root + "/" + utf8Name, "<u/>"},
        {root + "/caf\xc3\xa9-%E6%97%A5%E6%9C%AC.xml", "<u/>"},
        {root + "/latin%E9.xml", "<l/>"},
        {root + "/sub/../a%20b.xml", "<a/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        XMLURL url(wide(c.url).c_str());
        BinInputStream* stream = url.makeNewStream();
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(readAll(stream), c.content);
    }

    // Missing files and directories give no stream.
    EXPECT_EQ(XMLURL(wide(root + "/missing.xml").c_str()).makeNewStream(), nullptr);
    EXPECT_EQ(XMLURL(wide(root + "/").c_str()).makeNewStream(), nullptr);
    EXPECT_EQ(XMLURL(u"file:").makeNewStream(), nullptr);
}

TEST_F(URL, BadEscapesInFileURLs)
{
    struct Case {
        const char16_t* url;
        const char16_t* message;
    };
    const Case cases[] = {
        {u"file:///tmp/a%2.xml", u"/tmp/a%2.xml contains invalid escape sequence '%2.'"},
        {u"file:///tmp/a%zz", u"/tmp/a%zz contains invalid escape sequence '%zz'"},
        {u"file:///tmp/a%", u"/tmp/a% contains invalid escape sequence '%'"},
        {u"file:///tmp/a%4", u"/tmp/a%4 contains invalid escape sequence '%4'"},
        // An escaped NUL would cut the name short.
        {u"file:///etc/passwd%00.xml", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ascii(c.url));
        XMLURL url(c.url);
        try {
            delete url.makeNewStream();
            ADD_FAILURE() << "no exception";
        } catch (const MalformedURLException& e) {
            EXPECT_EQ(e.getCode(), 240);
            if (c.message) {
                EXPECT_EQ(u16(e.getMessage()), u16(c.message));
            }
        }
    }
}

TEST_F(URL, OtherURLsGoToTheNetAccessor)
{
    // Without an accessor, and then with one standing in for the real one.
    XMLNetAccessor* const real = XMLPlatformUtils::fgNetAccessor;
    XMLPlatformUtils::fgNetAccessor = nullptr;
    const XMLCh* remote[] = {u"http://h/x", u"ftp://h/x", u"file://otherhost/x", u"rel.xml"};
    for (const XMLCh* text : remote) {
        SCOPED_TRACE(ascii(text));
        XMLURL url(text);
        EXPECT_EQ(malformedCode([&] { delete url.makeNewStream(); }), 83);
    }

    FakeAccessor* accessor = new FakeAccessor;
    XMLPlatformUtils::fgNetAccessor = accessor;
    for (const XMLCh* text : remote) {
        SCOPED_TRACE(ascii(text));
        XMLURL url(text);
        EXPECT_EQ(readAll(url.makeNewStream()), "remote");
        EXPECT_EQ(accessor->fLastURL, u16(url.getURLText()));
        EXPECT_EQ(accessor->fLastInfo, nullptr);
    }
    XMLPlatformUtils::fgNetAccessor = real;
    delete accessor;
}

// Random texts: the throwing and the non-throwing parsers agree, and file
// streams either open, give none, or refuse a bad escape.
TEST_F(URL, RandomTextsAgreeBetweenTheParsers)
{
    TempDir dir;
    const std::u16string baseText = wide("file://" + dir.path() + "/a/b.xml");
    const XMLCh* base = baseText.c_str();
    tarkelc_tests::RandomTexts texts(77, {u"", u"http://", u"file://", u"file:", u"ftp:"},
                                     u"ab1:/\\?#[]@%.-_ 9\u00e9FC", 11);
    for (int i = 0; i < 20000; ++i) {
        const std::u16string text = texts.next();
        SCOPED_TRACE(ascii(text.c_str()));

        XMLURL viaParse;
        const bool parsed = XMLURL::parse(text.c_str(), viaParse);
        bool constructed = true;
        try {
            XMLURL url(text.c_str());
            EXPECT_TRUE(url == viaParse);
        } catch (const MalformedURLException&) {
            constructed = false;
        }
        EXPECT_EQ(parsed, constructed);

        XMLURL resolved;
        const bool ok = resolved.setURL(base, text.c_str(), resolved);
        int code = malformedCode([&] { XMLURL(base, text.c_str()); });
        EXPECT_EQ(ok, code == -1);
        if (ok && resolved.getProtocol() == XMLURL::File && !resolved.getHost()) {
            code = malformedCode([&] { delete resolved.makeNewStream(); });
            EXPECT_TRUE(code == -1 || code == XMLExcepts::ContainsInvalidEscapeSequence) << code;
        }
    }
}
