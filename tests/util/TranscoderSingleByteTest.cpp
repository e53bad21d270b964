/*
 * Checks the transcoders that map one byte to one character, using iconv as the independent
 * reference, and the one that passes XMLCh units through. A table of code pages drives the two
 * broad tests: one decodes the bytes of a page and encodes them back, the other tries the 65,536
 * BMP values against canTranscodeTo. Rows also list where a page departs from iconv, so an
 * intended difference belongs in the table. The remaining tests pin replacement bytes, error
 * messages and the points where a run of characters stops.
 */
#include "TranscoderTestHelpers.hpp"

#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/XMLEBCDICTranscoder.hpp>
#include <tarkelc/util/XMLIBM1047Transcoder.hpp>
#include <tarkelc/util/XMLIBM1140Transcoder.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/util/XMLWin1252Transcoder.hpp>

#include <map>

using namespace transcoder_test;

namespace {

using SingleByteTranscoders = TranscoderTest;

struct CodePage {
    const XMLCh* name;
    const char* iconvName;
    unsigned byteCount;                // bytes that decode (ASCII: 128)
    bool tableDriven;                  // U+0000 is then not representable
    XMLSize_t representable;           // BMP characters canTranscodeTo accepts
    std::map<XMLByte, XMLCh> decodes;  // where the decoding differs from iconv's
    // Static lookup for one byte, compared with the transcoder's own output. Null for US-ASCII and
    // ISO-8859-1, where that comparison is skipped.
    XMLCh (*xlat)(XMLByte);
};

const std::vector<CodePage>& codePages()
{
    // For table pages the representable count is the table size less one, because U+0000 has an
    // entry but cannot be written: 352 gives 351 for IBM037, and 350 gives 349 for WINDOWS-1252.
    static const std::vector<CodePage> pages = {
        {u"US-ASCII", "ASCII", 128, false, 128, {}, nullptr},
        {u"ISO-8859-1", "ISO-8859-1", 256, false, 256, {}, nullptr},
        // To-tables hold 352, 352, 351 and 350 entries, one of them U+0000.
        {u"IBM037", "IBM037", 256, true, 351, {}, &XMLEBCDICTranscoder::xlatThisOne},
        {u"IBM1047", "IBM1047", 256, true, 351, {{0x15, 0x000A}}, &XMLIBM1047Transcoder::xlatThisOne},
        {u"IBM1140", "IBM1140", 256, true, 350, {}, &XMLIBM1140Transcoder::xlatThisOne},
        {u"WINDOWS-1252",
         "CP1252",
         256,
         true,
         349,
         {{0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0x90, 0x90}, {0x9D, 0x9D}},
         &XMLWin1252Transcoder::xlatThisOne},
    };
    return pages;
}

// What iconv decodes each byte to, with the page's documented differences.
Units expectedDecoding(const CodePage& cp)
{
    Units expected;
    for (unsigned b = 0; b < cp.byteCount; ++b) {
        // Overrides come first, so iconv is not asked about a byte whose result would differ or be
        // refused.
        auto it = cp.decodes.find(static_cast<XMLByte>(b));
        if (it != cp.decodes.end()) {
            expected.push_back(it->second);
            continue;
        }
        Bytes utf16;
        // Converts one byte at a time so a failure can name the byte. EXPECT is needed because
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(iconvConvert(cp.iconvName, "UTF-16LE", Bytes{static_cast<XMLByte>(b)}, utf16))
            << cp.iconvName << " byte " << b;
        expected += bytesLEToUnits(utf16);
    }
    return expected;
}

TEST_F(SingleByteTranscoders, EveryByteDecodesAsThePublishedMappingAndRoundTrips)
{
    for (const CodePage& cp : codePages()) {
        SCOPED_TRACE(cp.iconvName);
        auto t = make(cp.name);
        Bytes all;
        for (unsigned b = 0; b < cp.byteCount; ++b)
            all.push_back(static_cast<XMLByte>(b));

        // A block of 64 makes a full page take at least four calls, so resuming in mid-page is
        // tested too.
        const Decoded d = decodeAll(*t, all, 64);
        ASSERT_EQ(d.units, expectedDecoding(cp));
        EXPECT_EQ(d.sizes, std::vector<unsigned char>(all.size(), 1));
        // Indexing up to 255 is in range: rows with xlat have 256 bytes, and the fatal check above
        // has fixed the length of d.units.
        for (unsigned b = 0; cp.xlat && b < 256; ++b)
            ASSERT_EQ(cp.xlat(static_cast<XMLByte>(b)), d.units[b]);

        // Back again. Table pages cannot write U+0000; 1047's second LF byte
        // encodes as the first.
        Bytes back = encodeAll(*t, d.units, XMLTranscoder::UnRep_RepChar, 64);
        Bytes want = all;
        // The replacement byte is 0x3F, also on the EBCDIC pages, where it is not the code of a
        // question mark.
        if (cp.tableDriven)
            want[0] = '?';
        // An override for 0x15 marks the IBM1047 row. There both 0x15 and 0x25 decode to U+000A,
        // which is written as 0x25.
        if (cp.decodes.count(0x15))
            want[0x15] = 0x25;
        EXPECT_EQ(back, want);
    }
}

TEST_F(SingleByteTranscoders, ToTablesCoverExactlyTheMappedCharacters)
{
    for (const CodePage& cp : codePages()) {
        SCOPED_TRACE(cp.iconvName);
        auto t = make(cp.name);
        XMLSize_t count = 0;
        for (unsigned c = 0; c <= 0xFFFF; ++c) {
            if (!t->canTranscodeTo(c))
                continue;
            ++count;
            const Units one(1, static_cast<XMLCh>(c));
            // Encodes in throwing mode, so a character that canTranscodeTo accepts but transcodeTo
            // refuses fails the test.
            const Bytes b = encodeAll(*t, one);
            ASSERT_EQ(b.size(), 1u) << c;
            const XMLCh decoded = decodeAll(*t, b).units.at(0);
            if (c >= 0xFF01 && c <= 0xFF5E) {
                // Full-width forms write their ASCII counterparts.
                ASSERT_EQ(decoded, c - 0xFEE0) << c;
            } else if (c == 0x0110) {
                // U+0110 shares the byte of U+00D0, so it comes back as that character; U+203E and
                // U+00AF pair up likewise.
                ASSERT_EQ(decoded, 0x00D0);
            } else if (c == 0x203E) {
                ASSERT_EQ(decoded, 0x00AF);
            } else if (c == 0x0085 && cp.decodes.count(0x15)) {
                // U+0085 is written as 0x15, but that byte decodes to U+000A here, so the byte is
                // checked and not the decoded character.
                ASSERT_EQ(b[0], 0x15);
            } else {
                ASSERT_EQ(decoded, c) << c;
            }
        }
        EXPECT_EQ(count, cp.representable);
        EXPECT_FALSE(t->canTranscodeTo(0x10000));
    }
}

TEST_F(SingleByteTranscoders, UnrepresentableCharactersThrowOrAreReplaced)
{
    const Units euro = u"\u20AC";
    // The replacement depends on the transcoder: 0x1A for US-ASCII and ISO-8859-1, but 0x3F for
    // IBM037 below.
    EXPECT_EQ(encodeAll(*make(u"ISO-8859-1"), euro, XMLTranscoder::UnRep_RepChar), Bytes{0x1A});
    EXPECT_EQ(encodeAll(*make(u"US-ASCII"), u"a\u00E9", XMLTranscoder::UnRep_RepChar),
              (Bytes{'a', 0x1A}));
    EXPECT_EQ(encodeAll(*make(u"windows-1252"), euro), Bytes{0x80});
    EXPECT_EQ(encodeAll(*make(u"IBM1140"), euro), Bytes{0x9F});
    EXPECT_EQ(encodeAll(*make(u"IBM037"), u"\uFF21"), Bytes{0xC1});
    EXPECT_EQ(encodeAll(*make(u"IBM037"), Units(1, 0), XMLTranscoder::UnRep_RepChar), Bytes{0x3F});

    expectThrows<TranscodingException>([&] { encodeAll(*make(u"US-ASCII"), euro); },
                                       XMLExcepts::Char0xIsNotRepresentableIn,
                                       u"char 0x20AC is not representable in 'US-ASCII' encoding");
    // The message quotes the alias used in the lookup, in upper case, and prints the value in hex
    // without padding.
    expectThrows<TranscodingException>([&] { encodeAll(*make(u"latin1"), u"\u0100"); },
                                       XMLExcepts::Char0xIsNotRepresentableIn,
                                       u"char 0x100 is not representable in 'LATIN1' encoding");
    expectThrows<TranscodingException>([&] { encodeAll(*make(u"IBM037"), euro); },
                                       XMLExcepts::Char0xIsNotRepresentableIn,
                                       u"char 0x20AC is not representable in 'IBM037' encoding");
}

TEST_F(SingleByteTranscoders, LatinRunsStopAtEveryOutOfRangeUnit)
{
    // An out-of-range unit at every offset of a 40-unit run, including units
    // of 0x8000 and more, which a signed comparison would take for small.
    for (const XMLCh* name : {u"US-ASCII", u"ISO-8859-1"}) {
        auto t = make(name);
        // Tells the two names apart by their first letter, to choose the lowest value out of
        // range: 0x80 or 0x100.
        const bool ascii = name[0] == u'U';
        for (const XMLCh high : {XMLCh(ascii ? 0x80 : 0x100), XMLCh(0x7FFF), XMLCh(0x8000),
                                 XMLCh(0x9FA5), XMLCh(0xD800), XMLCh(0xFFFF)}) {
            for (size_t pos = 0; pos < 40; ++pos) {
                Units in(40, u'm');
                in[pos] = high;
                // The 16 extra bytes are guards. The call is told of 40, so the 0xEE behind them
                // must survive.
                std::vector<XMLByte> out(40 + 16, 0xEE);
                XMLSize_t eaten = 0;
                const XMLSize_t n = t->transcodeTo(in.data(), in.size(), out.data(), 40, eaten,
                                                   XMLTranscoder::UnRep_RepChar);
                // A replacement takes one byte for one unit, so the run keeps its length wherever
                // the bad unit sits.
                ASSERT_EQ(n, 40u);
                Bytes want(40, 'm');
                want[pos] = 0x1A;
                want.insert(want.end(), 16, 0xEE);
                ASSERT_EQ(Bytes(out.begin(), out.end()), want) << high << "@" << pos;
            }
        }
    }
}

TEST_F(SingleByteTranscoders, AsciiDecodingReportsHighBytesNearTheirPosition)
{
    auto t = make(u"US-ASCII");
    XMLCh out[64];
    unsigned char sizes[64];
    XMLSize_t eaten = 0;

    // With ten good bytes before the bad one the call throws, and the good ones are not returned
    // first.
    Bytes shortRun(10, 'a');
    shortRun.push_back(0x80);
    expectThrows<TranscodingException>(
        [&] { t->transcodeFrom(shortRun.data(), shortRun.size(), out, 64, eaten, sizes); },
        XMLExcepts::Char0xIsNotRepresentableIn,
        u"char 0x80 is not representable in 'US-ASCII' encoding");

    // After more than 32 good bytes the call stops at the bad one.
    Bytes longRun(33, 'a');
    longRun.push_back(0xFF);
    EXPECT_EQ(t->transcodeFrom(longRun.data(), longRun.size(), out, 64, eaten, sizes), 33u);
    EXPECT_EQ(eaten, 33u);
    // A caller that resumes after the 33 good bytes has the bad one in front, and now gets the
    // exception.
    EXPECT_THROW(t->transcodeFrom(longRun.data() + 33, 1, out, 64, eaten, sizes), TranscodingException);
}

TEST_F(SingleByteTranscoders, XMLChPassesUnitsThroughInHostOrder)
{
    auto t = make(XMLUni::fgXMLChEncodingString);
    const Units text = u"h\u00E9\U0001F600";
    // Little-endian bytes equal host order only on a little-endian machine, which this test
    // expects.
    const Bytes raw = unitsToBytesLE(text);
    const Decoded d = decodeAll(*t, raw);
    EXPECT_EQ(d.units, text);
    // Each half of the surrogate pair counts as a unit of its own with two source bytes.
    EXPECT_EQ(d.sizes, std::vector<unsigned char>(text.size(), 2));
    EXPECT_EQ(encodeAll(*t, text), raw);

    XMLCh out[4];
    unsigned char sizes[4];
    XMLSize_t eaten = 0;
    // Three bytes hold one whole unit; the odd byte is left unread.
    EXPECT_EQ(t->transcodeFrom(raw.data(), 3, out, 4, eaten, sizes), 1u);
    EXPECT_EQ(eaten, 2u);
}

} // namespace
