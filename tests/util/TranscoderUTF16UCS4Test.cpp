/*
 * Checks the UTF-16 and UCS-4 transcoders in both byte orders. One test sends the whole of Unicode
 * through encodeAll and decodeAll and compares the bytes with iconv. The others call a transcoder
 * directly to pin what happens at the edges: partial units, too little output room, broken
 * surrogate pairs and values beyond Unicode.
 */
#include "TranscoderTestHelpers.hpp"

#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/XMLUni.hpp>

using namespace transcoder_test;

namespace {

using UTFTranscoders = TranscoderTest;

struct WideForm {
    const XMLCh* name;
    const char* iconvName;
    // Source bytes per code unit, which is also the size the decoder should report.
    unsigned unitBytes;
};

const WideForm kForms[] = {
    {XMLUni::fgUTF16LEncodingString2, "UTF-16LE", 2},
    {XMLUni::fgUTF16BEncodingString2, "UTF-16BE", 2},
    {XMLUni::fgUCS4LEncodingString2, "UTF-32LE", 4},
    {XMLUni::fgUCS4BEncodingString2, "UTF-32BE", 4},
    // The plain names read host (little-endian) order.
    {XMLUni::fgUTF16EncodingString, "UTF-16LE", 2},
    {XMLUni::fgUCS4EncodingString2, "UTF-32LE", 4},
};

TEST_F(UTFTranscoders, RoundTripAllOfUnicodeInBothOrders)
{
    const Units all = allScalarValues();
    Bytes expected;
    for (const WideForm& f : kForms) {
        SCOPED_TRACE(f.iconvName);
        // iconv produces the expected bytes from the same text, so an encoder and decoder that
        // share a mistake cannot agree unnoticed.
        ASSERT_TRUE(iconvConvert("UTF-16LE", f.iconvName, unitsToBytesLE(all), expected));
        auto t = make(f.name);
        const Bytes encoded = encodeAll(*t, all);
        ASSERT_EQ(encoded, expected);

        // A block size that splits surrogate pairs.
        const Decoded d = decodeAll(*t, encoded, 33);
        // Blocks of 33 units are odd, so a pair can meet a block with one slot left; a full byte
        // count shows nothing was lost there.
        ASSERT_EQ(d.bytesUsed, encoded.size());
        ASSERT_EQ(d.units, all);
        for (size_t i = 0; i < d.units.size(); ++i) {
            // In UCS-4 the high half reports all four bytes and the low half 0. In UTF-16 both
            // halves report 2.
            const bool lowOfPair = f.unitBytes == 4 && d.units[i] >= 0xDC00 && d.units[i] <= 0xDFFF;
            ASSERT_EQ(d.sizes[i], lowOfPair ? 0 : f.unitBytes) << i;
        }
    }
}

TEST_F(UTFTranscoders, PartialUnitsAreLeftForTheNextCall)
{
    XMLCh out[4];
    unsigned char sizes[4];
    XMLSize_t eaten = 0;

    auto utf16 = make(u"UTF-16LE");
    const Bytes three = {'a', 0, 'b'};
    EXPECT_EQ(utf16->transcodeFrom(three.data(), 3, out, 4, eaten, sizes), 1u);
    EXPECT_EQ(eaten, 2u);
    EXPECT_EQ(out[0], u'a');

    auto ucs4 = make(u"UCS-4LE");
    const Bytes seven = {'a', 0, 0, 0, 'b', 0, 0};
    // Seven bytes hold one whole value. The other three stay unread, and eaten tells the caller
    // where to resume.
    EXPECT_EQ(ucs4->transcodeFrom(seven.data(), 7, out, 4, eaten, sizes), 1u);
    EXPECT_EQ(eaten, 4u);

    // A value beyond the BMP needs two units of room.
    const Bytes emoji = {0x00, 0xF6, 0x01, 0x00};
    // Half a pair is not written: with room for one unit the call returns nothing and consumes
    // nothing.
    EXPECT_EQ(ucs4->transcodeFrom(emoji.data(), 4, out, 1, eaten, sizes), 0u);
    EXPECT_EQ(eaten, 0u);
}

TEST_F(UTFTranscoders, SurrogatesPassThroughUTF16Unchecked)
{
    auto t = make(u"UTF-16BE");
    // Low before high is no valid pair, yet UTF-16 copies both units in either direction.
    const Units lone = Units(u"x") + XMLCh(0xDC00) + XMLCh(0xD800);
    const Bytes encoded = encodeAll(*t, lone);
    EXPECT_EQ(encoded, (Bytes{0, 'x', 0xDC, 0x00, 0xD8, 0x00}));
    EXPECT_EQ(decodeAll(*t, encoded).units, lone);
}

TEST_F(UTFTranscoders, UCS4EncodingChecksSurrogatePairs)
{
    auto t = make(u"UCS-4BE");
    XMLByte out[16];
    // Set to a value no call here would produce, so the 0 expected next must have been written.
    XMLSize_t eaten = 99;

    // A lone high surrogate at the end of the input consumes nothing.
    const Units cut = Units(1, XMLCh(0xD83D));
    EXPECT_EQ(t->transcodeTo(cut.data(), 1, out, 16, eaten, XMLTranscoder::UnRep_Throw), 0u);
    EXPECT_EQ(eaten, 0u);

    // Output room is used in whole units of four bytes.
    const Units two = u"ab";
    // Seven bytes of room fit one unit of four, so 'b' waits for the next call.
    EXPECT_EQ(t->transcodeTo(two.data(), 2, out, 7, eaten, XMLTranscoder::UnRep_Throw), 4u);
    EXPECT_EQ(eaten, 1u);

    // Here the next unit is present and is no low surrogate, so the call throws instead of waiting
    // for more input.
    const Units bad = Units(1, XMLCh(0xD83D)) + u"A";
    expectThrows<TranscodingException>(
        [&] { t->transcodeTo(bad.data(), bad.size(), out, 16, eaten, XMLTranscoder::UnRep_Throw); },
        XMLExcepts::LeadingSurrogateFollowedByInvalidTrailing,
        u"leading surrogate followed by invalid trailing surrogate");
}

TEST_F(UTFTranscoders, UCS4ValuesBeyondUnicodeAreRejected)
{
    auto t = make(u"UCS-4BE");
    XMLCh out[64];
    unsigned char sizes[64];
    XMLSize_t eaten = 0;
    // 0x110000 is the first value past the end of Unicode, U+10FFFF.
    const Bytes tooLarge = {0x00, 0x11, 0x00, 0x00};
    expectThrows<TranscodingException>(
        [&] { t->transcodeFrom(tooLarge.data(), 4, out, 64, eaten, sizes); },
        XMLExcepts::InvalidMultiByteSequence, u"invalid multi-byte sequence");

    // After a long run the good characters come first.
    Bytes in;
    for (int i = 0; i < 40; ++i)
        in.insert(in.end(), {0, 0, 0, 'a'});
    in.insert(in.end(), {0x7F, 0xFF, 0xFF, 0xFF});
    // The 40 good values take 160 bytes; the bad one is left unread, so it would lead the next
    // call.
    EXPECT_EQ(t->transcodeFrom(in.data(), in.size(), out, 64, eaten, sizes), 40u);
    EXPECT_EQ(eaten, 160u);
}

} // namespace
