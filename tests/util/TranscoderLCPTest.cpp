/*
 * Tests conversion between local bytes and UTF-16 through iconv, and the case mapping of the
 * transcoding service. Most tests name their codeset, so the expected bytes do not depend on the
 * machine's locale. transcode() has two forms: one returns a buffer from the memory manager, which
 * must go back there, and the other fills a caller's array and tells whether everything fitted.
 * Input that cannot be converted is replaced rather than reported.
 */
#include "TranscoderTestHelpers.hpp"

#include <tarkelc/util/Transcoders/Iconv/IconvLCPTranscoder.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvTransService.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstdlib>
#include <cstring>

using namespace transcoder_test;

namespace {

using LocalCodePage = TranscoderTest;

// The pointer is null when create() does not know the codeset, so callers check it before use.
std::unique_ptr<IconvLCPTranscoder> lcpFor(const char* codeset)
{
    return std::unique_ptr<IconvLCPTranscoder>(
        IconvLCPTranscoder::create(codeset, XMLPlatformUtils::fgMemoryManager));
}

// Deleter for buffers returned by transcode(). They come from the memory manager, so the plain
// delete that unique_ptr uses by default would not match.
struct Released {
    void operator()(char* p) const { XMLPlatformUtils::fgMemoryManager->deallocate(p); }
    void operator()(XMLCh* p) const { XMLPlatformUtils::fgMemoryManager->deallocate(p); }
};

TEST_F(LocalCodePage, IconvCodesetConvertsBothWays)
{
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    auto lcp = lcpFor("ISO-8859-1");
    ASSERT_NE(lcp, nullptr);

    const char latin[] = "caf\xE9";
    // The size is in units without the terminator: four bytes give four UTF-16 units.
    EXPECT_EQ(lcp->calcRequiredSize(latin, mm), 4u);
    std::unique_ptr<XMLCh, Released> wide(lcp->transcode(latin, mm));
    EXPECT_EQ(Units(wide.get()), u"caf\u00E9");

    // Characters the codeset lacks, and unpaired surrogates, become '?'.
    const Units text = Units(u"\u00E9\u20AC") + XMLCh(0xD800) + u"!";
    EXPECT_EQ(lcp->calcRequiredSize(text.c_str(), mm), 4u);
    std::unique_ptr<char, Released> narrow(lcp->transcode(text.c_str(), mm));
    EXPECT_STREQ(narrow.get(), "\xE9?" "?!");

    // Into a caller's buffer: false when it does not fit, always terminated.
    char small[3];
    // The limit of 2 does not count the terminator, which is why the arrays have three elements.
    EXPECT_FALSE(lcp->transcode(u"abcd", small, 2, mm));
    EXPECT_STREQ(small, "ab");
    XMLCh wsmall[3];
    EXPECT_TRUE(lcp->transcode("xy", wsmall, 2, mm));
    EXPECT_EQ(Units(wsmall), u"xy");
    EXPECT_FALSE(lcp->transcode("xyz", wsmall, 2, mm));
    EXPECT_EQ(Units(wsmall), u"xy");

    // The cast picks the byte overload; a bare nullptr would fit the UTF-16 one equally well.
    EXPECT_EQ(lcp->transcode(static_cast<const char*>(nullptr), mm), nullptr);
    std::unique_ptr<XMLCh, Released> empty(lcp->transcode("", mm));
    EXPECT_EQ(Units(empty.get()), u"");
}

TEST_F(LocalCodePage, UndecodableBytesBecomeReplacementCharacters)
{
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    auto lcp = lcpFor("EUC-JP");
    ASSERT_NE(lcp, nullptr);
    // A valid pair, a lone lead byte followed by ASCII, and a cut pair.
    const char bytes[] = "\xA4\xA2" "\xA4" "a" "\xA4";
    // A4 A2 gives U+3042. The next A4 cannot pair with 'a', so it alone is replaced and 'a'
    // survives; the last A4 has nothing after it. Five bytes thus become four units.
    std::unique_ptr<XMLCh, Released> wide(lcp->transcode(bytes, mm));
    EXPECT_EQ(Units(wide.get()), u"\u3042\uFFFDa\uFFFD");
    EXPECT_EQ(lcp->calcRequiredSize(bytes, mm), 4u);

    // Stateful codesets end in their initial shift state.
    auto jis = lcpFor("ISO-2022-JP");
    ASSERT_NE(jis, nullptr);
    std::unique_ptr<char, Released> narrow(jis->transcode(u"\u3042", mm));
    // ESC $ B switches to the two-byte set, $" is the character, and ESC ( B switches back to
    // ASCII.
    EXPECT_STREQ(narrow.get(), "\x1B$B$\"\x1B(B");
}

TEST_F(LocalCodePage, UnknownCodesetHasNoTranscoder)
{
    EXPECT_EQ(lcpFor("NO-SUCH-CODESET"), nullptr);
}

TEST_F(LocalCodePage, CodesetComesFromTheEnvironment)
{
    const char* saved = std::getenv("LC_ALL");
    // Copied at once, because setenv() may invalidate the text getenv() returned. Afterwards the
    // old pointer is only tested for null, which tells an unset variable from an empty one.
    const std::string keep = saved ? saved : "";
    char codeset[64];

    // The C locale's ASCII is served as UTF-8.
    setenv("LC_ALL", "C", 1);
    IconvTransService::localCodeset(codeset, sizeof(codeset) - 1);
    EXPECT_STREQ(codeset, "UTF-8");
    setenv("LC_ALL", "C.UTF-8", 1);
    IconvTransService::localCodeset(codeset, sizeof(codeset) - 1);
    EXPECT_STREQ(codeset, "UTF-8");
    // A locale that is not installed cannot be told.
    setenv("LC_ALL", "xx_NOWHERE.ISO-8859-15", 1);
    IconvTransService::localCodeset(codeset, sizeof(codeset) - 1);
    EXPECT_STREQ(codeset, "UTF-8");

    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(LocalCodePage, ServiceCaseMappingAndLocalTexts)
{
    XMLTransService* svc = XMLPlatformUtils::fgTransService;
    EXPECT_EQ(Units(svc->getId()), u"Iconv");
    EXPECT_TRUE(svc->supportsSrcOfs());

    Units text = u"stra\u00DFe \u00E9t\u00E9 \u03B1\u03B2 \U0001F600";
    // Works in place, so the length cannot change and a mapping that needs more units has no room.
    svc->upperCase(&text[0]);
    // No single-unit upper case of sharp s; non-BMP units are left alone.
    EXPECT_EQ(text, Units(u"STRA\u00DFE \u00C9T\u00C9 \u0391\u0392 \U0001F600"));
    svc->lowerCase(&text[0]);
    EXPECT_EQ(text, Units(u"stra\u00DFe \u00E9t\u00E9 \u03B1\u03B2 \U0001F600"));

    EXPECT_EQ(svc->compareIString(u"\u00C9cole", u"\u00E9COLE"), 0);
    // Without case folding the sign would be the other way round, since 'a' has a higher code than
    // 'A'.
    EXPECT_LT(svc->compareIString(u"abc", u"ABD"), 0);
    EXPECT_GT(svc->compareIString(u"abcd", u"ABC"), 0);
    // The first six units, "hello" and the space, match; the seventh compares 'w' with 't'.
    EXPECT_EQ(svc->compareNIString(u"HELLO world", u"hello there", 6), 0);
    EXPECT_NE(svc->compareNIString(u"HELLO world", u"hello there", 7), 0);

    // XMLString's local texts go through the service's transcoder.
    char* narrow = XMLString::transcode(u"h\u00E9llo");
    XMLCh* wide = XMLString::transcode(narrow);
    EXPECT_EQ(Units(wide), u"h\u00E9llo");
    XMLString::release(&narrow);
    XMLString::release(&wide);
}

} // namespace
