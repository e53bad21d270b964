/*
 * Checks Base64 encoding, decoding, length calculation and canonical form with fixed texts, with
 * round trips of 1 to 200 bytes and with failing allocations. Results are blocks from the memory
 * manager passed in, so the tests hand them back to it and then expect no live blocks; with a null
 * manager they are released with delete[]. Decoding runs under two rule sets: the RFC 2045 one
 * skips white space wherever it stands, while the schema one accepts only single spaces between
 * characters.
 */
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/Base64.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;

namespace {

class Base64Test : public tarkelc_tests::PlatformTest {};

using Bytes = std::vector<XMLByte>;

// Stops at the first zero byte, so data that contains zeros has to be built as Bytes directly.
Bytes bytesOf(const char* s)
{
    return Bytes(s, s + std::char_traits<char>::length(s));
}

// Encodes and returns the text; checks the reported length on the way.
std::string encodeText(const Bytes& in, MemoryManager* mm)
{
    // An arbitrary start value, so the length check below fails if encode does not write the
    // length.
    XMLSize_t outLen = 12345;
    XMLByte* out = Base64::encode(in.data(), in.size(), &outLen, mm);
    if (!out)
        return "<null>";
    // Building the string this way relies on the terminating zero after the encoded text. The
    // comparison then shows that the reported length leaves that zero out.
    std::string text(reinterpret_cast<const char*>(out));
    EXPECT_EQ(text.size(), outLen);
    mm->deallocate(out);
    return text;
}

} // namespace

TEST_F(Base64Test, EncodeGroupsPaddingAndLines)
{
    CountingMemoryManager mm;
    // Each group of up to three bytes gives four characters, with = filling the places of missing
    // bytes. Even a single short line ends in a line feed.
    EXPECT_EQ(encodeText(bytesOf("abc"), &mm), "YWJj\n");
    EXPECT_EQ(encodeText(bytesOf("ab"), &mm), "YWI=\n");
    EXPECT_EQ(encodeText(bytesOf("a"), &mm), "YQ==\n");
    // The first three bytes split into the six-bit values 63, 62, 60 and 0, which gives "/+8A" and
    // so covers both special characters. The fourth byte alone becomes "Pg==".
    EXPECT_EQ(encodeText(Bytes{0xFF, 0xEF, 0x00, 0x3E}, &mm), "/+8APg==\n");

    // 15 groups of four make a line.
    const std::string line45 = encodeText(Bytes(45, 'x'), &mm);
    // 45 bytes make 15 groups, or 60 characters, and one line feed. A full last line is not
    // followed by a second, empty one.
    ASSERT_EQ(line45.size(), 61u);
    EXPECT_EQ(line45.find('\n'), 60u);
    const std::string line48 = encodeText(Bytes(48, 'x'), &mm);
    // 16 groups give 64 characters, and the two lines each end in a line feed: 66 in all. The last
    // group stands alone on the second line.
    ASSERT_EQ(line48.size(), 66u);
    EXPECT_EQ(line48[60], '\n');
    EXPECT_EQ(line48.substr(61), "eHh4\n");
    const std::string line90 = encodeText(Bytes(90, 'x'), &mm);
    ASSERT_EQ(line90.size(), 122u);
    EXPECT_EQ(line90[60], '\n');
    EXPECT_EQ(line90[121], '\n');

    XMLSize_t outLen = 0;
    const XMLByte one = 'a';
    // A missing input, a zero length and a missing place for the length each give null, and no
    // block stays behind.
    EXPECT_EQ(Base64::encode(nullptr, 1, &outLen, &mm), nullptr);
    EXPECT_EQ(Base64::encode(&one, 0, &outLen, &mm), nullptr);
    EXPECT_EQ(Base64::encode(&one, 1, nullptr, &mm), nullptr);
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

TEST_F(Base64Test, RoundTripEveryLength)
{
    CountingMemoryManager mm;
    for (XMLSize_t n = 1; n <= 200; ++n) {
        Bytes in(n);
        for (XMLSize_t i = 0; i < n; ++i)
            in[i] = static_cast<XMLByte>(i * 97 + n * 31);
        XMLSize_t encLen = 0;
        XMLByte* enc = Base64::encode(in.data(), n, &encLen, &mm);
        ASSERT_NE(enc, nullptr);
        XMLSize_t decLen = 0;
        XMLByte* dec = Base64::decode(enc, &decLen, &mm, Base64::RFC2045Conformance);
        ASSERT_NE(dec, nullptr) << n;
        EXPECT_EQ(Bytes(dec, dec + decLen), in) << n;
        // The result carries a zero after the counted bytes, so decoded text can be used as a C
        // string.
        EXPECT_EQ(dec[decLen], 0);
        // The encoder's line feeds are not allowed under schema rules.
        EXPECT_EQ(Base64::decode(enc, &decLen, &mm, Base64::SchemaConformance), nullptr);
        mm.deallocate(dec);
        mm.deallocate(enc);
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

TEST_F(Base64Test, DecodeValidInvalidAndNonCanonical)
{
    const auto R = Base64::RFC2045Conformance;
    const auto S = Base64::SchemaConformance;
    // Each case goes through the length, decode and canonical functions, which must agree on
    // whether the text is valid.
    struct Case {
        std::u16string text;
        Base64::Conformance conform;
        const char* bytes;     // null when invalid
        const char* canonical; // the stripped text of a valid value
    } cases[] = {
        {u"YQ==", R, "a", "YQ=="},
        {u"YWI=", R, "ab", "YWI="},
        {u"YWJj", S, "abc", "YWJj"},
        {u"YWJjZGVm", R, "abcdef", "YWJjZGVm"},
        {u"YR==", R, nullptr, nullptr},   // R carries bits past the one byte
        {u"YWJ=", R, nullptr, nullptr},   // J carries bits past the two bytes
        {u"Y=Q=", R, nullptr, nullptr},
        {u"YQ=a", R, nullptr, nullptr},
        {u"====", R, nullptr, nullptr},
        {u"YQ==YWJj", R, nullptr, nullptr}, // padding only in the last group
        {u"YWJ", R, nullptr, nullptr},
        {u"YWJjY", R, nullptr, nullptr},
        {u"YW*j", R, nullptr, nullptr},
        {u"YW Jj", R, "abc", "YWJj"},
        {u"YW Jj", S, "abc", "YWJj"},
        {u"YWJj\n", R, "abc", "YWJj"},
        {u"YWJj\n", S, nullptr, nullptr},
        {u"\tY W\r\nJ j ", R, "abc", "YWJj"},
        {u" YWJj", S, nullptr, nullptr},
        {u"YWJj ", S, nullptr, nullptr},
        {u"YW  Jj", S, nullptr, nullptr},
        {u"YW  Jj", R, "abc", "YWJj"},
        {u"Y W J j", S, "abc", "YWJj"},
        {u"YW\tJj", S, nullptr, nullptr},
        {u"   ", R, nullptr, nullptr},
        {u"YWJ\u00E9", R, nullptr, nullptr},
        {u"YW\u0141j", R, nullptr, nullptr},  // would be 'A' if cut to a byte
        {u"YWJj\u0085", R, nullptr, nullptr}, // NEL is never a separator here
    };
    CountingMemoryManager mm;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        // An invalid text has length -1, which keeps it apart from a real byte count.
        const int expectedLen = c.bytes ? static_cast<int>(std::string(c.bytes).size()) : -1;
        EXPECT_EQ(Base64::getDataLength(c.text.c_str(), &mm, c.conform), expectedLen);

        // A failed decode must reset the length to 0, and the 99 makes it visible if it does not.
        XMLSize_t len = 99;
        XMLByte* dec = Base64::decodeToXMLByte(c.text.c_str(), &len, &mm, c.conform);
        if (c.bytes) {
            ASSERT_NE(dec, nullptr);
            // The string is built from the reported length, so a wrong count fails as well as
            // wrong bytes.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(dec), len), c.bytes);
            mm.deallocate(dec);
        } else {
            EXPECT_EQ(dec, nullptr);
            EXPECT_EQ(len, 0u);
        }

        XMLCh* canon = Base64::getCanonicalRepresentation(c.text.c_str(), &mm, c.conform);
        if (c.canonical) {
            ASSERT_NE(canon, nullptr);
            // The expected text is plain ASCII, so copying it character by character widens it
            // correctly.
            EXPECT_EQ(std::u16string(canon), std::u16string(c.canonical, c.canonical +
                                                            std::string(c.canonical).size()));
            mm.deallocate(canon);
        } else {
            EXPECT_EQ(canon, nullptr);
        }

        // The byte form agrees wherever the text is ASCII.
        bool ascii = true;
        std::string narrow;
        for (XMLCh ch : c.text) {
            ascii = ascii && ch < 0x80;
            narrow += static_cast<char>(ch);
        }
        // Narrowing changes other characters: U+0141 would turn into a valid letter, and the two
        // forms would rightly disagree.
        if (ascii) {
            XMLByte* bdec = Base64::decode(reinterpret_cast<const XMLByte*>(narrow.c_str()), &len,
                                           &mm, c.conform);
            EXPECT_EQ(bdec != nullptr, c.bytes != nullptr);
            if (bdec)
                mm.deallocate(bdec);
        }
    }
    EXPECT_EQ(mm.liveBlocks(), 0u) << "failed decodes must free what they allocated";
}

TEST_F(Base64Test, DecodeKeepsZeroBytesAndRejectsEmptyInput)
{
    CountingMemoryManager mm;
    XMLSize_t len = 0;
    // Each A stands for six zero bits, so the four give three zero bytes. Only the length can tell
    // how many there are, as a C string would look empty.
    XMLByte* dec = Base64::decodeToXMLByte(u"AAAA", &len, &mm);
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(Bytes(dec, dec + len), Bytes(3, 0));
    mm.deallocate(dec);

    EXPECT_EQ(Base64::getDataLength(u"", &mm), -1);
    EXPECT_EQ(Base64::getDataLength(nullptr, &mm), -1);
    EXPECT_EQ(Base64::decode(reinterpret_cast<const XMLByte*>(""), &len, &mm), nullptr);
    EXPECT_EQ(Base64::decode(nullptr, &len, &mm), nullptr);
    EXPECT_EQ(Base64::decodeToXMLByte(nullptr, &len, &mm), nullptr);
    EXPECT_EQ(Base64::getCanonicalRepresentation(u"", &mm), nullptr);
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

TEST_F(Base64Test, NullManagerUsesTheGlobalAllocator)
{
    XMLSize_t len = 0;
    // Without a manager the blocks come from new[], hence the delete[] at the end of the test.
    XMLByte* enc = Base64::encode(reinterpret_cast<const XMLByte*>("abc"), 3, &len, nullptr);
    ASSERT_NE(enc, nullptr);
    XMLByte* dec = Base64::decode(enc, &len, nullptr);
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dec)), "abc");
    XMLCh* canon = Base64::getCanonicalRepresentation(u"YW Jj", nullptr);
    ASSERT_NE(canon, nullptr);
    EXPECT_EQ(std::u16string(canon), u"YWJj");
    delete[] canon;
    delete[] dec;
    delete[] enc;
}

TEST_F(Base64Test, AllocationFailureLeaksNothing)
{
    // Decoding allocates the stripped text, then the result: fail each in turn.
    for (long failAt = 0; failAt < 2; ++failAt) {
        CountingMemoryManager mm;
        // With 0 the first request fails. With 1 the stripped text already exists when the second
        // request throws, so a live count of 0 shows that it was freed on the way out.
        mm.failAfter(failAt);
        XMLSize_t len = 0;
        EXPECT_THROW(Base64::decodeToXMLByte(u"YWJj YWJj", &len, &mm), OutOfMemoryException);
        EXPECT_EQ(mm.liveBlocks(), 0u) << failAt;
    }
}
