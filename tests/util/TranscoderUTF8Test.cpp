#include "TranscoderTestHelpers.hpp"

#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/UTFDataFormatException.hpp>
#include <tarkelc/util/XMLUTF8Transcoder.hpp>
#include <tarkelc/util/XMLUni.hpp>

using namespace transcoder_test;

namespace {

class UTF8Transcoder : public TranscoderTest {
protected:
    void SetUp() override { fTrans = make(XMLUni::fgUTF8EncodingString); }

    XMLSize_t decode(const Bytes& in, XMLCh* out, XMLSize_t outMax, XMLSize_t& eaten,
                     unsigned char* sizes)
    {
        return fTrans->transcodeFrom(in.data(), in.size(), out, outMax, eaten, sizes);
    }

    std::unique_ptr<XMLTranscoder> fTrans;
};

XMLSize_t utf8Length(XMLUInt32 c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

TEST_F(UTF8Transcoder, RoundTripsAllOfUnicodeAgainstIconv)
{
    const Units all = allScalarValues();
    Bytes expected;
    ASSERT_TRUE(iconvConvert("UTF-16LE", "UTF-8", unitsToBytesLE(all), expected));

    // Odd block sizes put call boundaries inside sequences and SIMD runs.
    for (XMLSize_t block : {4096u, 37u}) {
        const Bytes encoded = encodeAll(*fTrans, all, XMLTranscoder::UnRep_Throw, block);
        ASSERT_EQ(encoded, expected) << "block " << block;

        const Decoded d = decodeAll(*fTrans, encoded, block);
        ASSERT_EQ(d.bytesUsed, encoded.size());
        ASSERT_EQ(d.units, all);

        // Each unit's size is its sequence length; the low surrogate gets 0.
        XMLSize_t sum = 0;
        for (size_t i = 0; i < d.units.size(); ++i) {
            const XMLCh c = d.units[i];
            unsigned char want;
            if (c >= 0xDC00 && c <= 0xDFFF)
                want = 0;
            else if (c >= 0xD800 && c <= 0xDBFF)
                want = 4;
            else
                want = static_cast<unsigned char>(utf8Length(c));
            ASSERT_EQ(d.sizes[i], want) << "unit " << i;
            sum += d.sizes[i];
        }
        EXPECT_EQ(sum, encoded.size());
    }
}

struct Malformed {
    Bytes bytes;
    XMLExcepts::Codes code;
    Units message;
};

TEST_F(UTF8Transcoder, MalformedInputRaisesTheDocumentedError)
{
    using E = XMLExcepts::Codes;
    const E badByte = XMLExcepts::InvalidByteAtPositionOfA;
    const std::vector<Malformed> cases = {
        // Stray trailing bytes and the leads of overlong 2-byte forms.
        {{0x80, 0x41}, badByte, u"invalid byte '0x80' at position 1 of a 1-byte sequence"},
        {{0x80, 0xFF}, badByte, u"invalid byte '0x80' at position 1 of a 1-byte sequence"},
        {{0xC1, 0xFF}, badByte, u"invalid byte '0xC1' at position 1 of a 1-byte sequence"},
        {{0xBF, 0x41}, badByte, u"invalid byte '0xBF' at position 1 of a 1-byte sequence"},
        {{0xC0, 0x80}, badByte, u"invalid byte '0xC0' at position 1 of a 1-byte sequence"},
        {{0xC1, 0xBF}, badByte, u"invalid byte '0xC1' at position 1 of a 1-byte sequence"},
        {{0xFE, 0x80, 0x80, 0x80, 0x80, 0x80},
         badByte,
         u"invalid byte '0xFE' at position 1 of a 6-byte sequence"},
        // Bad trailing bytes.
        {{0xC3, 0x28}, badByte, u"invalid byte '0x28' at position 2 of a 2-byte sequence"},
        {{0xE2, 0x28, 0xA1}, badByte, u"invalid byte '0x28' at position 2 of a 3-byte sequence"},
        {{0xE2, 0x82, 0xC0}, badByte, u"invalid byte '0xC0' at position 3 of a 3-byte sequence"},
        {{0xED, 0xC0, 0x80}, badByte, u"invalid byte '0xC0' at position 2 of a 3-byte sequence"},
        {{0xF0, 0x9F, 0x98, 0x41}, badByte, u"invalid byte '0x41' at position 4 of a 4-byte sequence"},
        {{0xF5, 0x80, 0x41, 0x80}, badByte, u"invalid byte '0x41' at position 3 of a 4-byte sequence"},
        // Overlong 3-byte form (checked before the trailing bytes).
        {{0xE0, 0x80, 0x80},
         XMLExcepts::InvalidBytesAndOfA3,
         u"invalid bytes '0xE0' and '0x80' of a 3-byte sequence"},
        {{0xE0, 0x9F, 0xBF},
         XMLExcepts::InvalidBytesAndOfA3,
         u"invalid bytes '0xE0' and '0x9F' of a 3-byte sequence"},
        // Encoded surrogates.
        {{0xED, 0xA0, 0x80},
         XMLExcepts::IrregularBytesAndOfA3,
         u"irregular bytes '0xED' and '0xA0' of a 3-byte sequence"},
        {{0xED, 0xBF, 0xBF},
         XMLExcepts::IrregularBytesAndOfA3,
         u"irregular bytes '0xED' and '0xBF' of a 3-byte sequence"},
        // Overlong 4-byte form and values above U+10FFFF with lead F4.
        {{0xF0, 0x8F, 0xBF, 0xBF},
         XMLExcepts::InvalidBytesAndOfA4,
         u"invalid bytes '0xF0' and '0x8F' of a 4-byte sequence"},
        {{0xF4, 0x90, 0x80, 0x80},
         XMLExcepts::InvalidBytesAndOfA4,
         u"invalid bytes '0xF4' and '0x90' of a 4-byte sequence"},
        // 5- and 6-byte forms.
        {{0xF8, 0x88, 0x80, 0x80, 0x80},
         XMLExcepts::ExceededByteLimitAtByteIn,
         u"exceeded byte limit at byte '0xF8' in a 5-byte sequence"},
        {{0xFD, 0x80, 0x80, 0x80, 0x80, 0x80},
         XMLExcepts::ExceededByteLimitAtByteIn,
         u"exceeded byte limit at byte '0xFD' in a 6-byte sequence"},
    };
    XMLCh out[16];
    unsigned char sizes[16];
    for (const Malformed& m : cases) {
        // Alone, and inside longer text, where the fast paths see it.
        Bytes embedded = {'a', 0xC3, 0xA9};
        embedded.insert(embedded.end(), m.bytes.begin(), m.bytes.end());
        embedded.insert(embedded.end(), {'w', 'x', 'y', 'z'});
        for (const Bytes& in : {m.bytes, embedded}) {
            SCOPED_TRACE(testing::PrintToString(in));
            // Characters before the bad bytes come out first; the call that
            // starts at the bad bytes throws.
            XMLSize_t at = 0;
            expectThrows<UTFDataFormatException>(
                [&] {
                    while (true) {
                        XMLSize_t eaten = 0;
                        const XMLSize_t got =
                            decode(Bytes(in.begin() + static_cast<std::ptrdiff_t>(at), in.end()),
                                   out, 16, eaten, sizes);
                        if (!got)
                            break;
                        EXPECT_EQ(0u, at) << "a second call decoded characters";
                        EXPECT_EQ((Units{ u'a', 0xE9 }), Units(out, out + got));
                        at += eaten;
                    }
                },
                m.code, m.message);
            EXPECT_EQ(in.size() == m.bytes.size() ? 0u : 3u, at);
        }
    }

    // Leads F5-F7 assemble to values above U+10FFFF.
    expectThrows<TranscodingException>(
        [&] {
            XMLSize_t eaten = 0;
            decode({0xF5, 0x80, 0x80, 0x80}, out, 16, eaten, sizes);
        },
        XMLExcepts::InvalidMultiByteSequence, u"invalid multi-byte sequence");
}

TEST_F(UTF8Transcoder, AgreesWithIconvOnGeneratedInput)
{
    // Fragments: well-formed forms of every length and the bytes at the
    // edges of the lead and trailing ranges. iconv accepts exactly the
    // well-formed inputs; on the others the decoder must not get through.
    const std::vector<Bytes> fragments = {
        {'a'}, {'<'}, {0xC2, 0x80}, {0xDF, 0xBF}, {0xE0, 0xA0, 0x80}, {0xED, 0x9F, 0xBF},
        {0xEE, 0x80, 0x80}, {0xEF, 0xBF, 0xBF}, {0xF0, 0x90, 0x80, 0x80}, {0xF4, 0x8F, 0xBF, 0xBF},
        {0x80}, {0xBF}, {0xC0}, {0xC1}, {0xC2}, {0xE0}, {0xED}, {0xF0}, {0xF4}, {0xF5}, {0xF8},
        {0xFE}, {0xFF}, {0x8F}, {0x90}, {0x9F}, {0xA0},
    };
    unsigned seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    XMLSize_t valid = 0;
    for (int round = 0; round < 20000; ++round) {
        Bytes in;
        const unsigned pieces = 1 + next() % 24;
        // Mostly well-formed pieces, so that long valid stretches occur.
        for (unsigned i = 0; i < pieces; ++i) {
            const unsigned pick = next() % 100;
            const Bytes& f = pick < 85 ? fragments[pick % 10] : fragments[10 + next() % 17];
            in.insert(in.end(), f.begin(), f.end());
        }
        in.insert(in.end(), {'e', 'n', 'd', '.'});

        Bytes utf16;
        const bool wellFormed = iconvConvert("UTF-8", "UTF-16LE", in, utf16);
        // At least two units, the room a surrogate pair needs.
        const XMLSize_t block = 2 + next() % 40;
        bool threw = false;
        Decoded d;
        try {
            d = decodeAll(*fTrans, in, block);
        } catch (const XMLException&) {
            threw = true;
        }
        // A lead of a 5- or 6-byte form near the end waits for more input,
        // which the caller reports as no progress: rejected as well.
        const bool rejected = threw || d.bytesUsed < in.size();
        ASSERT_EQ(rejected, !wellFormed) << testing::PrintToString(in);
        if (wellFormed) {
            ++valid;
            ASSERT_EQ(d.units, bytesLEToUnits(utf16)) << testing::PrintToString(in);
            XMLSize_t sum = 0;
            for (unsigned char sz : d.sizes)
                sum += sz;
            ASSERT_EQ(sum, in.size());
        }
    }
    // Both outcomes were exercised.
    EXPECT_GT(valid, 1000u);
    EXPECT_LT(valid, 19000u);
}

TEST_F(UTF8Transcoder, ErrorAfterDecodedUnitsIsDeferredToTheNextCall)
{
    // Units before a too-large value are delivered first, however few.
    for (std::size_t run : { 40u, 1u }) {
        SCOPED_TRACE(run);
        Bytes in(run, 'a');
        in.insert(in.end(), {0xF7, 0xBF, 0xBF, 0xBF});
        std::vector<XMLCh> out(64);
        std::vector<unsigned char> sizes(64);
        XMLSize_t eaten = 0;
        EXPECT_EQ(decode(in, out.data(), 64, eaten, sizes.data()), run);
        EXPECT_EQ(eaten, run);
        const Bytes rest(in.begin() + static_cast<std::ptrdiff_t>(run), in.end());
        EXPECT_THROW(decode(rest, out.data(), 64, eaten, sizes.data()), TranscodingException);
    }
}

TEST_F(UTF8Transcoder, SplitAtEveryByteGivesTheSameResult)
{
    // 1-, 2-, 3- and 4-byte forms, each boundary hit by the split.
    const Bytes in = {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 'z'};
    const Decoded whole = decodeAll(*fTrans, in);
    ASSERT_EQ(whole.units, Units(u"a\u00E9\u20AC\U0001F600z"));
    ASSERT_EQ(whole.sizes, (std::vector<unsigned char>{1, 2, 3, 4, 0, 1}));

    for (size_t split = 0; split <= in.size(); ++split) {
        SCOPED_TRACE(split);
        XMLCh out[16];
        unsigned char sizes[16];
        XMLSize_t eaten = 0;
        const XMLSize_t n = fTrans->transcodeFrom(in.data(), split, out, 16, eaten, sizes);
        // A cut sequence is left whole for the next call.
        EXPECT_LE(eaten, split);
        Decoded parts;
        parts.units.assign(out, n);
        parts.sizes.assign(sizes, sizes + n);
        const Bytes rest(in.begin() + static_cast<long>(eaten), in.end());
        const Decoded tail = decodeAll(*fTrans, rest);
        EXPECT_EQ(tail.bytesUsed, rest.size());
        EXPECT_EQ(parts.units + tail.units, whole.units);
        parts.sizes.insert(parts.sizes.end(), tail.sizes.begin(), tail.sizes.end());
        EXPECT_EQ(parts.sizes, whole.sizes);
    }
}

TEST_F(UTF8Transcoder, StopsAtTheEndOfInputOrOutput)
{
    XMLCh out[4];
    unsigned char sizes[4];
    XMLSize_t eaten = 99;

    // A truncated sequence at the end is not consumed.
    EXPECT_EQ(decode({'x', 0xE2, 0x82}, out, 4, eaten, sizes), 1u);
    EXPECT_EQ(eaten, 1u);

    // A surrogate pair needs two units of room.
    const Bytes emoji = {0xF0, 0x9F, 0x98, 0x80};
    EXPECT_EQ(decode(emoji, out, 1, eaten, sizes), 0u);
    EXPECT_EQ(eaten, 0u);
    EXPECT_EQ(decode(emoji, out, 2, eaten, sizes), 2u);
    EXPECT_EQ(eaten, 4u);
    EXPECT_EQ(out[0], 0xD83D);
    EXPECT_EQ(out[1], 0xDE00);
    EXPECT_EQ(sizes[0], 4);
    EXPECT_EQ(sizes[1], 0);

    EXPECT_EQ(decode(emoji, out, 0, eaten, sizes), 0u);
    EXPECT_EQ(eaten, 0u);

    // Sizes may be omitted.
    EXPECT_EQ(decode({0xC3, 0xA9, 'b'}, out, 4, eaten, nullptr), 2u);
    EXPECT_EQ(Units(out, 2), Units(u"\u00E9b"));
}

TEST_F(UTF8Transcoder, AsciiRunsNeverWritePastTheRoomGiven)
{
    // A non-ASCII byte at every offset of a 48-byte run, decoded into room
    // of every size; guard units after the room must stay untouched.
    const XMLCh kGuard = 0xBEEF;
    for (size_t pos = 0; pos < 48; ++pos) {
        Bytes in(48, 'q');
        in[pos] = 0xC3;
        in.insert(in.begin() + static_cast<long>(pos) + 1, 0xA9);
        const Units expected = Units(pos, u'q') + u"\u00E9" + Units(47 - pos, u'q');
        for (XMLSize_t room = 1; room <= 50; ++room) {
            std::vector<XMLCh> out(room + 16, kGuard);
            std::vector<unsigned char> sizes(room + 16, 0xEE);
            XMLSize_t eaten = 0;
            const XMLSize_t n = decode(in, out.data(), room, eaten, sizes.data());
            ASSERT_EQ(n, std::min<XMLSize_t>(room, 48)) << pos << "/" << room;
            ASSERT_EQ(Units(out.data(), n), expected.substr(0, n));
            for (size_t i = room; i < out.size(); ++i) {
                ASSERT_EQ(out[i], kGuard) << pos << "/" << room;
                ASSERT_EQ(sizes[i], 0xEE) << pos << "/" << room;
            }
        }
    }
}

TEST_F(UTF8Transcoder, EncodingStopsWhereTheOutputIsFull)
{
    const Units text = u"ab\u20AC";
    XMLByte out[8] = {};
    XMLSize_t eaten = 0;
    // The euro sign needs three bytes and is not split.
    EXPECT_EQ(fTrans->transcodeTo(text.data(), text.size(), out, 4, eaten, XMLTranscoder::UnRep_Throw), 2u);
    EXPECT_EQ(eaten, 2u);
    EXPECT_EQ(fTrans->transcodeTo(text.data(), text.size(), out, 5, eaten, XMLTranscoder::UnRep_Throw), 5u);
    EXPECT_EQ(eaten, 3u);
    EXPECT_EQ(Bytes(out, out + 5), (Bytes{'a', 'b', 0xE2, 0x82, 0xAC}));

    // A high surrogate at the very end waits for its partner.
    const Units cut = u"a\xD83D";
    EXPECT_EQ(fTrans->transcodeTo(cut.data(), cut.size(), out, 8, eaten, XMLTranscoder::UnRep_Throw), 1u);
    EXPECT_EQ(eaten, 1u);

    // Long ASCII runs into exact room: guard bytes stay.
    const Units run(40, u'k');
    for (XMLSize_t room = 1; room <= 40; ++room) {
        std::vector<XMLByte> buf(room + 16, 0xEE);
        const XMLSize_t n = fTrans->transcodeTo(run.data(), run.size(), buf.data(), room, eaten,
                                                XMLTranscoder::UnRep_Throw);
        ASSERT_EQ(n, room);
        ASSERT_EQ(eaten, room);
        for (size_t i = room; i < buf.size(); ++i)
            ASSERT_EQ(buf[i], 0xEE) << room;
    }
}

TEST_F(UTF8Transcoder, AsciiRunsFollowedByAnyUnitEncodeLikeIconv)
{
    // Each kind of character at every offset of an ASCII run: the run copy
    // must stop exactly there, for units of 0x8000 and more too.
    const std::vector<Units> others = {u"\u0080", u"\u07FF", u"\u0800", u"\u7FFF",
                                       u"\u8000", u"\u9FA5", u"\uFFFF", u"\U0001F600"};
    for (const Units& other : others) {
        for (size_t pos = 0; pos < 40; ++pos) {
            const Units in = Units(pos, u'r') + other + Units(40 - pos, u'r');
            Bytes expected;
            ASSERT_TRUE(iconvConvert("UTF-16LE", "UTF-8", unitsToBytesLE(in), expected));
            ASSERT_EQ(encodeAll(*fTrans, in), expected) << other[0] << "@" << pos;
            ASSERT_EQ(decodeAll(*fTrans, expected).units, in) << other[0] << "@" << pos;
        }
    }
}

TEST_F(UTF8Transcoder, UnpairedSurrogatesAreNotRepresentable)
{
    const std::vector<Units> inputs = {Units(u"a") + XMLCh(0xD800) + u"b",
                                       Units(u"a") + XMLCh(0xDC00) + u"b"};
    for (const Units& in : inputs) {
        SCOPED_TRACE(testing::PrintToString(in));
        const Units hex = in[1] == 0xD800 ? u"D800" : u"DC00";
        expectThrows<TranscodingException>([&] { encodeAll(*fTrans, in); },
                                           XMLExcepts::Char0xIsNotRepresentableIn,
                                           u"char 0x" + hex + u" is not representable in 'UTF-8' encoding");
        // The replacement is one space for the lone unit; the next unit survives.
        EXPECT_EQ(encodeAll(*fTrans, in, XMLTranscoder::UnRep_RepChar), (Bytes{'a', ' ', 'b'}));
    }
    EXPECT_TRUE(fTrans->canTranscodeTo(0x10FFFF));
    EXPECT_FALSE(fTrans->canTranscodeTo(0x110000));
    EXPECT_FALSE(fTrans->canTranscodeTo(0xD800));
}

} // namespace
