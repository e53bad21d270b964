#include "TranscoderTestHelpers.hpp"

#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/UTF8Length.hpp>
#include <tarkelc/util/XMLUTF8Transcoder.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <random>
#include <string>
#include <vector>

using namespace transcoder_test;

namespace {

// Unit by unit: a high surrogate with a low one after it is a pair of 4 bytes;
// every other unit takes 1, 2 or 3 (a lone surrogate 3).
XMLSize_t referenceLength(const std::u16string& s)
{
    XMLSize_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        if ((u & 0xFC00) == 0xD800 && i + 1 < s.size() && (s[i + 1] & 0xFC00) == 0xDC00) {
            n += 4;
            ++i;
        } else {
            n += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        }
    }
    return n;
}

// The UTF-8 form of text without lone surrogates, from iconv.
std::string referenceUTF8(const std::u16string& s)
{
    Bytes out;
    EXPECT_TRUE(iconvConvert("UTF-16LE", "UTF-8", unitsToBytesLE(s), out));
    return std::string(out.begin(), out.end());
}

// One unit of each class at each edge of its range, and a pair.
const std::vector<std::u16string> kClasses = {
    u"\u0001", u"\u007F", u"\u0080", u"\u07FF", u"\u0800", u"\uD7FF", u"\uE000", u"\uFFFF",
    u"\U00010000", u"\U0010FFFF", std::u16string(1, char16_t(0xD800)),
    std::u16string(1, char16_t(0xDFFF))};

// Fillers that keep the block paths on: ASCII (the skip), and two- and
// three-byte units (the counting).
const std::vector<char16_t> kFillers = {u'a', u'\u00E9', u'\u4E2D'};

TEST(UTF8Length, EveryUnitClassAtEveryPositionOfEveryLengthUpTo40)
{
    for (char16_t fill : kFillers) {
        for (std::size_t len = 0; len <= 40; ++len) {
            const std::u16string plain(len, fill);
            ASSERT_EQ(UTF8Length::of(plain.data(), plain.size()), referenceLength(plain));
            ASSERT_EQ(UTF8Length::of(plain.c_str()), referenceLength(plain));
            for (const std::u16string& cls : kClasses) {
                for (std::size_t at = 0; at + cls.size() <= len; ++at) {
                    std::u16string s = plain;
                    s.replace(at, cls.size(), cls);
                    ASSERT_EQ(UTF8Length::of(s.data(), s.size()), referenceLength(s))
                        << "fill " << int(fill) << " length " << len << " class " << int(cls[0])
                        << " at " << at;
                    ASSERT_EQ(UTF8Length::of(s.c_str()), referenceLength(s))
                        << "terminated, fill " << int(fill) << " length " << len << " class "
                        << int(cls[0]) << " at " << at;
                }
            }
        }
    }
}

TEST(UTF8Length, PairsSplitAcrossBlocksAndLoneSurrogatesCountThree)
{
    const char16_t H = 0xD800, L = 0xDC00;
    struct Case {
        std::u16string text;
        XMLSize_t bytes;
    };
    const std::u16string a15(15, u'a');
    const std::u16string a16(16, u'a');
    const Case cases[] = {
        {{H}, 3},
        {{L}, 3},
        {{L, H}, 6},           // the wrong order is two lone units
        {{H, H, L}, 7},        // the second high pairs
        {{H, L, L}, 7},        // the second low is lone
        {a15 + H + L, 19},     // the pair across the first block boundary
        {a15 + H + u'a', 19},  // a lone high at the end of a block
        {a16 + L, 19},         // a lone low at the start of a block
        {a15 + H + a16 + L, 15 + 3 + 16 + 3},
        {std::u16string(32, H), 96},
        {std::u16string(32, L), 96},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UTF8Length::of(c.text.data(), c.text.size()), c.bytes);
        EXPECT_EQ(referenceLength(c.text), c.bytes);
    }
}

TEST(UTF8Length, RandomTextMatchesTheReferenceAndTheTranscoderOutput)
{
    XMLPlatformUtils::Initialize();
    std::mt19937 rng(22);
    const std::vector<std::u16string> pool = {u"a", u"<", u"\u00E9", u"\u4E2D", u"\U0001F600",
                                              u"\uFFFD"};
    for (int round = 0; round < 300; ++round) {
        std::u16string s;
        const std::size_t parts = rng() % 120;
        for (std::size_t i = 0; i < parts; ++i)
            s += pool[rng() % pool.size()];
        const std::string expected = referenceUTF8(s);
        ASSERT_EQ(UTF8Length::of(s.data(), s.size()), expected.size()) << "round " << round;
        ASSERT_EQ(UTF8Length::of(s.c_str()), expected.size());

        TranscodeToStr out(s.c_str(), s.size(), "UTF-8");
        ASSERT_EQ(out.length(), expected.size());
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(out.str()), out.length()), expected);
        ASSERT_EQ(out.str()[out.length()], 0);
    }
    XMLPlatformUtils::Terminate();
}

class TranscodeToUTF8 : public TranscoderTest {};

TEST_F(TranscodeToUTF8, ConvertsThreeByteTextLongerThanTwiceItsUnitsWithAGivenTranscoder)
{
    // Three bytes per unit outgrow a buffer of two per unit.
    std::u16string s;
    for (int i = 0; i < 5000; ++i)
        s += (i % 3) ? u"\u4E2D" : u"\U00010348";
    std::unique_ptr<XMLTranscoder> utf8 = make(XMLUni::fgUTF8EncodingString);
    TranscodeToStr out(s.data(), s.size(), utf8.get());
    const std::string expected = referenceUTF8(s);
    ASSERT_EQ(out.length(), expected.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.str()), out.length()), expected);
    EXPECT_EQ(out.str()[out.length()], 0);
}

TEST_F(TranscodeToUTF8, ALoneSurrogateStillThrows)
{
    for (const std::u16string& s :
         {std::u16string(u"ab") + char16_t(0xDC00), std::u16string(40, u'x') + char16_t(0xD800) + u"y"})
        EXPECT_THROW(TranscodeToStr(s.c_str(), "UTF-8"), TranscodingException);
}

TEST(UTF8Length, LongTextKeepsItsCountPastTheBlockSums)
{
    // The block sums are taken every 128,000 units; ASCII moves them most.
    for (const std::size_t len : {std::size_t(127999), std::size_t(128000), std::size_t(128003),
                                  std::size_t(300001)}) {
        std::u16string s(len, u'a');
        s[len / 2] = u'\u00E9';
        s.back() = u'\u4E2D';
        EXPECT_EQ(UTF8Length::of(s.data(), s.size()), len + 3) << len;
        EXPECT_EQ(UTF8Length::of(s.c_str()), len + 3) << len;
    }
}

TEST(UTF8Length, NullAndEmpty)
{
    EXPECT_EQ(UTF8Length::of(nullptr), 0u);
    EXPECT_EQ(UTF8Length::of(nullptr, 0), 0u);
    EXPECT_EQ(UTF8Length::of(u""), 0u);
}

} // namespace
