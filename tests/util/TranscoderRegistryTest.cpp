/*
 * Checks how an encoding name, a recognizer family or the first bytes of a document lead to a
 * transcoder. Names go to the global fgTransService, which returns a transcoder or null and
 * reports the outcome in a result code; the recognizer's name tables and byte probe are tested
 * beside it, since they accept a different set of names. The later tests add entries at run time
 * and drive the whole-string conversion wrappers. The strict IANA switch is global state that
 * changes which names are found, so the fixture turns it off after each test, and the last test
 * runs without the fixture because it needs the library uninitialised.
 */
#include "TranscoderTestHelpers.hpp"

#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/TransENameMap.hpp>
#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/XML88591Transcoder.hpp>
#include <tarkelc/util/XMLASCIITranscoder.hpp>
#include <tarkelc/util/XMLChTranscoder.hpp>
#include <tarkelc/util/XMLEBCDICTranscoder.hpp>
#include <tarkelc/util/XMLIBM1047Transcoder.hpp>
#include <tarkelc/util/XMLIBM1140Transcoder.hpp>
#include <tarkelc/util/XMLUCS4Transcoder.hpp>
#include <tarkelc/util/XMLUTF16Transcoder.hpp>
#include <tarkelc/util/XMLUTF8Transcoder.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/util/XMLWin1252Transcoder.hpp>

#include <cstring>
#include <functional>

using namespace transcoder_test;

namespace {

class TranscoderRegistry : public TranscoderTest {
protected:
    // Strict mode makes names such as "utf-8" fail, so leaving it on would break the lower-case
    // lookups in whichever test runs next. Resetting here also covers a test that ends early.
    void TearDown() override { XMLPlatformUtils::strictIANAEncoding(false); }

    // Returns a raw pointer that the caller owns, or null on refusal with the reason in res. Wrap
    // the result in a unique_ptr wherever success is expected.
    static XMLTranscoder* tryMake(const XMLCh* name, XMLTransService::Codes& res)
    {
        return XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name, res, 512);
    }
};

// None marks transcoders for which no byte order is checked; No and Yes are the expected results
// of isSwapped().
enum class Swap { None, No, Yes };

struct Registered {
    // split() cuts this at '|' only, so a space belongs to the name, as in "UTF-16 (LE)".
    const char16_t* names;  // space-separated
    std::function<bool(XMLTranscoder*)> isKind;
    Swap swap;
};

// Builds a run-time type check that can be stored in a table row. It is also true for classes
// derived from T, and false for a null pointer, so a failed creation fails the check instead of
// crashing.
template <class T>
std::function<bool(XMLTranscoder*)> kind()
{
    return [](XMLTranscoder* t) { return dynamic_cast<T*>(t) != nullptr; };
}

// The argument must be a UTF-16 or UCS-4 transcoder: the second cast is dereferenced without a
// test. The registry loop meets this by asserting the type first and by skipping rows marked
// Swap::None.
bool swappedOf(XMLTranscoder* t)
{
    if (auto* u = dynamic_cast<XMLUTF16Transcoder*>(t))
        return u->isSwapped();
    return dynamic_cast<XMLUCS4Transcoder*>(t)->isSwapped();
}

// Cuts a list at each '|', so "UTF-8|UTF8" gives two names. There is no escape for '|', and an
// empty list gives one empty name.
std::vector<Units> split(const char16_t* names)
{
    std::vector<Units> out;
    Units cur;
    for (const char16_t* p = names;; ++p) {
        // The terminating zero counts as a separator too; otherwise the last name would never be
        // pushed.
        if (*p == u'|' || !*p) {
            out.push_back(cur);
            cur.clear();
            if (!*p)
                break;
        } else {
            cur.push_back(*p);
        }
    }
    return out;
}

TEST_F(TranscoderRegistry, EveryIntrinsicNameGivesItsTranscoder)
{
    // Names are separated by '|' since some contain spaces.
    const std::vector<Registered> table = {
        {u"TARKEL-XMLCH", kind<XMLChTranscoder>(), Swap::None},
        {u"US-ASCII|USASCII|ASCII|US_ASCII", kind<XMLASCIITranscoder>(), Swap::None},
        {u"UTF-8|UTF8", kind<XMLUTF8Transcoder>(), Swap::None},
        {u"ISO8859-1|ISO-8859-1|ISO_8859-1|IBM-819|IBM819|LATIN1|LATIN-1|LATIN_1|CP819|"
         u"CSISOLATIN1|ISO-IR-100|L1",
         kind<XML88591Transcoder>(), Swap::None},
        {u"UTF-16 (LE)|UTF-16LE", kind<XMLUTF16Transcoder>(), Swap::No},
        {u"UTF-16 (BE)|UTF-16BE", kind<XMLUTF16Transcoder>(), Swap::Yes},
        {u"UCS-4 (LE)|UCS-4LE|UTF-32LE", kind<XMLUCS4Transcoder>(), Swap::No},
        {u"UCS-4 (BE)|UCS-4BE|UTF-32BE", kind<XMLUCS4Transcoder>(), Swap::Yes},
        {u"UTF-16|UCS2|IBM1200|IBM-1200|UTF16|UCS-2|ISO-10646-UCS-2", kind<XMLUTF16Transcoder>(),
         Swap::No},
        {u"UCS4|UCS-4|UCS_4|UTF-32|ISO-10646-UCS-4", kind<XMLUCS4Transcoder>(), Swap::No},
        {u"EBCDIC-CP-US|IBM037", kind<XMLEBCDICTranscoder>(), Swap::None},
        {u"IBM1047|IBM-1047", kind<XMLIBM1047Transcoder>(), Swap::None},
        {u"IBM1140|IBM01140|CCSID01140|CP01140", kind<XMLIBM1140Transcoder>(), Swap::None},
        {u"WINDOWS-1252", kind<XMLWin1252Transcoder>(), Swap::None},
    };
    for (const Registered& row : table) {
        for (const Units& name : split(row.names)) {
            // Looked up without regard to ASCII case.
            Units lower = name;
            for (XMLCh& c : lower) {
                // Only A to Z move, by 0x20 (0x41 'A' becomes 0x61 'a'). Digits, hyphens and
                // brackets must stay as they are or the name would no longer match.
                if (c >= u'A' && c <= u'Z')
                    c = static_cast<XMLCh>(c + 0x20);
            }
            for (const Units& asked : {name, lower}) {
                SCOPED_TRACE(testing::PrintToString(asked));
                auto t = make(asked.c_str(), 777);
                // Must be fatal, because swappedOf() below relies on the type being right.
                ASSERT_TRUE(row.isKind(t.get()));
                // The transcoder reports the registered spelling, not the one asked for: "utf8"
                // comes back as "UTF8". Aliases keep their own name too, so it is not "UTF-8"
                // either.
                EXPECT_EQ(Units(t->getEncodingName()), name);
                EXPECT_EQ(t->getBlockSize(), 777u);
                if (row.swap != Swap::None) {
                    // Names without a stated order, such as "UTF-16", are expected unswapped like
                    // the LE ones, and BE names swapped. That fits a little-endian host.
                    EXPECT_EQ(swappedOf(t.get()), row.swap == Swap::Yes);
                }
            }
        }
    }
}

TEST_F(TranscoderRegistry, UnknownAndOverlongNamesAreRefused)
{
    // Starts as Ok so that the first refusal has to write the code itself.
    XMLTransService::Codes res = XMLTransService::Ok;
    // Beyond the intrinsic set; "EBCDIC" names only the probe's family.
    for (const XMLCh* name : {u"NO-SUCH-CODEPAGE", u"EBCDIC", u"", u"UTF-8 "}) {
        // The last name in the list has a trailing space, which shows that names are not trimmed
        // before the lookup.
        EXPECT_EQ(tryMake(name, res), nullptr);
        EXPECT_EQ(res, XMLTransService::UnsupportedEncoding);
    }
    // The cast selects the narrow overload; a bare nullptr would fit both string forms.
    EXPECT_EQ(XMLPlatformUtils::fgTransService->makeNewTranscoderFor(
                  static_cast<const char*>(nullptr), res, 16),
              nullptr);
    EXPECT_EQ(res, XMLTransService::UnsupportedEncoding);

    // 2048 units is the longest name still looked up, so it fails merely as unknown. One unit more
    // is refused with a different code, InternalFailure, which pins the limit from both sides.
    const Units longest(2048, u'X');
    EXPECT_EQ(tryMake(longest.c_str(), res), nullptr);
    EXPECT_EQ(res, XMLTransService::UnsupportedEncoding);
    const Units tooLong(2049, u'X');
    EXPECT_EQ(tryMake(tooLong.c_str(), res), nullptr);
    EXPECT_EQ(res, XMLTransService::InternalFailure);

    // The narrow form converts the name first.
    std::unique_ptr<XMLTranscoder> t(
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor("utf-16be", res, 16));
    EXPECT_EQ(res, XMLTransService::Ok);
    EXPECT_EQ(Units(t->getEncodingName()), u"UTF-16BE");
}

TEST_F(TranscoderRegistry, StrictIANAModeAcceptsOnlyRegistryNames)
{
    XMLPlatformUtils::strictIANAEncoding(true);
    EXPECT_TRUE(XMLPlatformUtils::isStrictIANAEncoding());
    // Starts as a failure so that Ok must come from the call.
    XMLTransService::Codes res = XMLTransService::InternalFailure;
    for (const XMLCh* name : {u"UTF-8", u"latin1", u"windows-1252", u"ISO-8859-1", u"UTF-16BE"}) {
        std::unique_ptr<XMLTranscoder> t(tryMake(name, res));
        EXPECT_NE(t, nullptr) << testing::PrintToString(Units(name));
        EXPECT_EQ(res, XMLTransService::Ok);
    }
    // The check is case-sensitive, and the library's own aliases are not IANA's.
    for (const XMLCh* name : {u"utf-8", u"LATIN1", u"WINDOWS-1252", u"UTF8", u"TARKEL-XMLCH"}) {
        // "LATIN1" and "WINDOWS-1252" are refused here although "latin1" and "windows-1252" passed
        // above: in strict mode the exact spelling decides.
        EXPECT_EQ(tryMake(name, res), nullptr) << testing::PrintToString(Units(name));
        EXPECT_EQ(res, XMLTransService::UnsupportedEncoding);
    }
    XMLPlatformUtils::strictIANAEncoding(false);
    EXPECT_FALSE(XMLPlatformUtils::isStrictIANAEncoding());
    // The same "utf-8" was refused a moment ago, so the switch alone caused that refusal.
    std::unique_ptr<XMLTranscoder> t(tryMake(u"utf-8", res));
    EXPECT_NE(t, nullptr);
}

TEST_F(TranscoderRegistry, RecognizerFamiliesHaveTheirOwnFactories)
{
    for (int e = XMLRecognizer::Encodings_Min; e <= XMLRecognizer::Encodings_Max; ++e) {
        const auto enc = static_cast<XMLRecognizer::Encodings>(e);
        XMLTransService::Codes res = XMLTransService::InternalFailure;
        std::unique_ptr<XMLTranscoder> t(
            XMLPlatformUtils::fgTransService->makeNewTranscoderFor(enc, res, 64));
        // Fatal because the name is read through t two lines below.
        ASSERT_NE(t, nullptr) << e;
        EXPECT_EQ(res, XMLTransService::Ok);
        EXPECT_EQ(Units(t->getEncodingName()), Units(XMLRecognizer::nameForEncoding(enc)));
    }
    // The family's byte order is the one its name says.
    XMLTransService::Codes res;
    std::unique_ptr<XMLTranscoder> be(
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(XMLRecognizer::UTF_16B, res, 64));
    EXPECT_TRUE(swappedOf(be.get()));
    std::unique_ptr<XMLTranscoder> ebcdic(
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(XMLRecognizer::EBCDIC, res, 64));
    // The family value yields a transcoder even though the name "EBCDIC" is refused by the lookup
    // by name.
    EXPECT_NE(dynamic_cast<XMLEBCDICTranscoder*>(ebcdic.get()), nullptr);

    // Values outside the enumeration give InternalFailure, not the UnsupportedEncoding that an
    // unknown name gives.
    for (int bad : {8, -1, 999}) {
        EXPECT_EQ(XMLPlatformUtils::fgTransService->makeNewTranscoderFor(
                      static_cast<XMLRecognizer::Encodings>(bad), res, 64),
                  nullptr);
        EXPECT_EQ(res, XMLTransService::InternalFailure);
    }
}

TEST_F(TranscoderRegistry, EncodingNamesMapToFamilies)
{
    // This mapping is an exact, case-sensitive match and narrower than the transcoder lookup.
    // "UCS4" gives UCS_4L while "UCS-4" gives OtherEncoding, and "utf-8" is not recognised, though
    // all three create transcoders outside strict mode.
    const std::vector<std::pair<Units, XMLRecognizer::Encodings>> table = {
        {u"TARKEL-XMLCH", XMLRecognizer::TARKEL_XMLCH},
        {u"UTF-8", XMLRecognizer::UTF_8},
        {u"UTF8", XMLRecognizer::UTF_8},
        {u"US-ASCII", XMLRecognizer::US_ASCII},
        {u"USASCII", XMLRecognizer::US_ASCII},
        {u"ASCII", XMLRecognizer::US_ASCII},
        {u"US_ASCII", XMLRecognizer::US_ASCII},
        {u"UTF-16 (LE)", XMLRecognizer::UTF_16L},
        {u"UTF-16LE", XMLRecognizer::UTF_16L},
        {u"UTF-16 (BE)", XMLRecognizer::UTF_16B},
        {u"UTF-16BE", XMLRecognizer::UTF_16B},
        {u"UTF-16", XMLRecognizer::UTF_16L},
        {u"UCS-4 (LE)", XMLRecognizer::UCS_4L},
        {u"UCS-4LE", XMLRecognizer::UCS_4L},
        {u"UCS-4 (BE)", XMLRecognizer::UCS_4B},
        {u"UCS-4BE", XMLRecognizer::UCS_4B},
        {u"UCS4", XMLRecognizer::UCS_4L},
        {u"UCS-4", XMLRecognizer::OtherEncoding},
        {u"UTF-32", XMLRecognizer::OtherEncoding},
        {u"EBCDIC", XMLRecognizer::OtherEncoding},
        {u"ISO-8859-1", XMLRecognizer::OtherEncoding},
        {u"utf-8", XMLRecognizer::OtherEncoding},
    };
    for (const auto& row : table)
        EXPECT_EQ(XMLRecognizer::encodingForName(row.first.c_str()), row.second)
            << testing::PrintToString(row.first);
    EXPECT_EQ(XMLRecognizer::encodingForName(XMLUni::fgXMLChEncodingString), XMLRecognizer::TARKEL_XMLCH);

    // The reverse direction has one name per family, so it does not always round-trip: UTF_16L
    // gives "UTF-16 (LE)" even if it was found as "UTF-16", and "EBCDIC" maps back to
    // OtherEncoding.
    const std::vector<std::pair<XMLRecognizer::Encodings, Units>> names = {
        {XMLRecognizer::EBCDIC, u"EBCDIC"},        {XMLRecognizer::UCS_4B, u"UCS-4 (BE)"},
        {XMLRecognizer::UCS_4L, u"UCS-4 (LE)"},    {XMLRecognizer::US_ASCII, u"US-ASCII"},
        {XMLRecognizer::UTF_8, u"UTF-8"},          {XMLRecognizer::UTF_16B, u"UTF-16 (BE)"},
        {XMLRecognizer::UTF_16L, u"UTF-16 (LE)"},  {XMLRecognizer::TARKEL_XMLCH, u"TARKEL-XMLCH"},
    };
    for (const auto& row : names)
        EXPECT_EQ(Units(XMLRecognizer::nameForEncoding(row.first)), row.second);
    expectThrows<RuntimeException>([] { XMLRecognizer::nameForEncoding(XMLRecognizer::OtherEncoding); },
                                   XMLExcepts::UnknownRecognizerEncoding, u"unknown recognizer encoding");
}

TEST_F(TranscoderRegistry, ProbeFollowsTheFirstBytes)
{
    const Bytes xmlUTF16B = {0, '<', 0, '?', 0, 'x', 0, 'm', 0, 'l', 0, ' '};
    const Bytes xmlUTF16L = {'<', 0, '?', 0, 'x', 0, 'm', 0, 'l', 0, ' ', 0};
    Bytes xmlUCS4B, xmlUCS4L;
    for (char c : std::string("<?xml ")) {
        // Each character widens to four bytes, so '<' becomes 00 00 00 3C in the big-endian form
        // and 3C 00 00 00 in the little-endian one.
        xmlUCS4B.insert(xmlUCS4B.end(), {0, 0, 0, static_cast<XMLByte>(c)});
        xmlUCS4L.insert(xmlUCS4L.end(), {static_cast<XMLByte>(c), 0, 0, 0});
    }
    const Bytes ebcdic = {0x4C, 0x6F, 0xA7, 0x94, 0x93, 0x40};
    // Takes its bytes by value, so the shared ebcdic prefix stays unchanged for the row that
    // expects UTF-8.
    auto plus = [](Bytes b, std::initializer_list<XMLByte> more) {
        b.insert(b.end(), more);
        return b;
    };
    // Several rows fix the order of the checks. FF FE alone means UTF-16, but FF FE 00 00 must be
    // taken as UCS-4, so the four-byte mark has to be tried before the two-byte one; with only FF
    // FE 00 the answer stays UTF-16. The ebcdic prefix needs a seventh byte before it counts.
    const std::vector<std::pair<Bytes, XMLRecognizer::Encodings>> rows = {
        {{'<', '?', 'x', 'm', 'l', ' '}, XMLRecognizer::UTF_8},
        {{}, XMLRecognizer::UTF_8},
        {{0xFE}, XMLRecognizer::UTF_8},
        {{0xFE, 0xFF}, XMLRecognizer::UTF_16B},
        {{0xFF, 0xFE, 0x00}, XMLRecognizer::UTF_16L},
        {{0x3C, 0x00, 0x3F}, XMLRecognizer::UTF_8},
        {{0x00, 0x00, 0xFE, 0xFF}, XMLRecognizer::UCS_4B},
        {{0xFF, 0xFE, 0x00, 0x00}, XMLRecognizer::UCS_4L},
        {{0xFE, 0xFF, 0x00, 0x3C}, XMLRecognizer::UTF_16B},
        {{0xFF, 0xFE, 0x3C, 0x00}, XMLRecognizer::UTF_16L},
        {xmlUCS4B, XMLRecognizer::UCS_4B},
        {xmlUCS4L, XMLRecognizer::UCS_4L},
        {xmlUTF16B, XMLRecognizer::UTF_16B},
        {xmlUTF16L, XMLRecognizer::UTF_16L},
        // Prefixes cut short fall back to UTF-8.
        {Bytes(xmlUTF16B.begin(), xmlUTF16B.end() - 1), XMLRecognizer::UTF_8},
        {Bytes(xmlUCS4B.begin(), xmlUCS4B.end() - 1), XMLRecognizer::UTF_8},
        {ebcdic, XMLRecognizer::UTF_8},
        {plus(ebcdic, {0x89}), XMLRecognizer::EBCDIC},
        {{0xEF, 0xBB, 0xBF, '<', '?', 'x', 'm', 'l', ' '}, XMLRecognizer::UTF_8},
        {{'<', 'r', 'o', 'o', 't', '>'}, XMLRecognizer::UTF_8},
    };
    for (const auto& row : rows)
        EXPECT_EQ(XMLRecognizer::basicEncodingProbe(row.first.data(), row.first.size()), row.second)
            << testing::PrintToString(row.first);
}

TEST_F(TranscoderRegistry, AddedEncodingsAreFoundByName)
{
    XMLTransService::addEncoding(u"my-latin", new ENameMapFor<XML88591Transcoder>(u"my-latin"));
    XMLTransService::Codes res;
    // Added names are matched without regard to case, like the built-in ones.
    std::unique_ptr<XMLTranscoder> t(tryMake(u"MY-Latin", res));
    ASSERT_NE(t, nullptr);
    EXPECT_NE(dynamic_cast<XML88591Transcoder*>(t.get()), nullptr);
    // A later entry of the same name replaces the first.
    XMLTransService::addEncoding(u"MY-LATIN", new ENameMapFor<XMLASCIITranscoder>(u"MY-LATIN"));
    // Asks with the first entry's spelling, yet must get the second entry's transcoder: the two
    // spellings share one slot.
    t.reset(tryMake(u"my-latin", res));
    EXPECT_NE(dynamic_cast<XMLASCIITranscoder*>(t.get()), nullptr);
}

TEST_F(TranscoderRegistry, WholeStringWrappers)
{
    {
        TranscodeToStr empty(u"", "UTF-8");
        EXPECT_EQ(empty.length(), 0u);
        // Four zero bytes follow the data, enough to end a string even in a four-byte encoding.
        // length() does not count them.
        EXPECT_EQ(std::memcmp(empty.str(), "\0\0\0\0", 4), 0);
    }
    {
        // Characters that need more bytes than the first guess.
        TranscodeToStr euro(u"\u20AC", "UTF-8");
        // Reads the 3 data bytes and the 4 terminating zeros, 7 in all.
        EXPECT_EQ(Bytes(euro.str(), euro.str() + euro.length() + 4),
                  (Bytes{0xE2, 0x82, 0xAC, 0, 0, 0, 0}));
        const Units text = Units(3000, u'\u4E2D') + u"\U0001F600";
        TranscodeToStr utf8(text.c_str(), "UTF-8");
        // 3000 characters of 3 bytes plus one of 4 give 9004 bytes. The last one is a surrogate
        // pair, so the text has 3002 units, which is what back.length() must return.
        EXPECT_EQ(utf8.length(), 3000u * 3 + 4);
        TranscodeFromStr back(utf8.str(), utf8.length(), "utf-8");
        EXPECT_EQ(Units(back.str()), text);
        EXPECT_EQ(back.length(), text.size());

        // adopt() hands the buffer to the caller and leaves the wrapper with null, so it must be
        // released here, through the library's memory manager.
        XMLCh* adopted = back.adopt();
        EXPECT_EQ(back.str(), nullptr);
        XMLPlatformUtils::fgMemoryManager->deallocate(adopted);
    }
    {
        // The explicit length of 1 leaves out 'b': four bytes for 'a', then the four zeros.
        TranscodeToStr ucs4(u"ab", 1, "UCS-4BE");
        EXPECT_EQ(Bytes(ucs4.str(), ucs4.str() + 8), (Bytes{0, 0, 0, 'a', 0, 0, 0, 0}));
    }
    {
        // Null input stays null, unlike the empty string above, which still gets a terminated
        // buffer.
        TranscodeToStr nothing(nullptr, "UTF-8");
        EXPECT_EQ(nothing.str(), nullptr);
        EXPECT_EQ(nothing.length(), 0u);
    }
    expectThrows<TranscodingException>([] { TranscodeToStr bad(u"x", "NO-SUCH-ENCODING"); },
                                       XMLExcepts::UnableToCreateConverterForEncoding,
                                       u"unable to create converter for 'NO-SUCH-ENCODING' encoding");
    expectThrows<TranscodingException>([] { TranscodeToStr bad(u"\u00E9", "US-ASCII"); },
                                       XMLExcepts::Char0xIsNotRepresentableIn,
                                       u"char 0xE9 is not representable in 'US-ASCII' encoding");
    // A sequence cut by the end of the data makes no progress.
    const Bytes cut = {'a', 0xE2, 0x82};
    // 'a' converts, then two bytes of a three-byte sequence remain. The wrapper has no more input
    // to offer, so it must throw rather than return a shortened string.
    expectThrows<TranscodingException>([&] { TranscodeFromStr bad(cut.data(), cut.size(), "UTF-8"); },
                                       XMLExcepts::InvalidMultiByteSequence,
                                       u"invalid multi-byte sequence");
    // A trailing high surrogate cannot be encoded either.
    const Units high = Units(u"a") + XMLCh(0xD800);
    expectThrows<TranscodingException>([&] { TranscodeToStr bad(high.c_str(), "UTF-8"); },
                                       XMLExcepts::InvalidMultiByteSequence,
                                       u"invalid multi-byte sequence");
}

} // namespace

namespace {

// Needs the library uninitialised on entry, so earlier tests must have balanced their Initialize
// calls.
TEST(StrictIANASwitch, IsIgnoredWhileTheLibraryIsNotInitialised)
{
    XMLPlatformUtils::strictIANAEncoding(true);
    EXPECT_FALSE(XMLPlatformUtils::isStrictIANAEncoding());
    XMLPlatformUtils::Initialize();
    // The request made before start-up is not remembered and applied later.
    EXPECT_FALSE(XMLPlatformUtils::isStrictIANAEncoding());
    XMLPlatformUtils::Terminate();
}

} // namespace
