/*
 * Runs one table of inputs through the hex length, validity, canonical form and byte decoding
 * calls, whose answers have to agree on which texts are valid. A counting memory manager supplies
 * the result buffers, so the block count after the loop covers both accepted and rejected inputs.
 * Null text is checked separately at the end.
 */
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/HexBin.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;

namespace {

class HexBinTest : public tarkelc_tests::PlatformTest {};

} // namespace

TEST_F(HexBinTest, LengthCanonicalFormAndBytes)
{
    struct Case {
        const XMLCh* text;
        int length;
        const XMLCh* canonical;          // null when invalid
        std::vector<XMLByte> bytes;      // empty when decoding gives null
    } cases[] = {
        {u"0a1f", 2, u"0A1F", {0x0A, 0x1F}},
        {u"FFee00", 3, u"FFEE00", {0xFF, 0xEE, 0x00}},
        {u"09AF", 2, u"09AF", {0x09, 0xAF}},
        {u"", 0, u"", {}},       // valid, but decodes to null
        {u"0a1", -1, nullptr, {}},  // odd length
        {u"0g", -1, nullptr, {}},
        {u"0 ", -1, nullptr, {}},
        {u"\u0141\u0031", -1, nullptr, {}}, // would be 'A' if cut to a byte
        {u"\u00FF1", -1, nullptr, {}},
        {u"\uFF10\uFF10", -1, nullptr, {}}, // full-width digits are not hex
    };
    CountingMemoryManager mm;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_EQ(HexBin::getDataLength(c.text), c.length);
        // Only -1 means invalid, so the empty text with length 0 must still be reported as hex.
        EXPECT_EQ(HexBin::isArrayByteHex(c.text), c.length != -1);

        XMLCh* canon = HexBin::getCanonicalRepresentation(c.text, &mm);
        if (c.canonical) {
            ASSERT_NE(canon, nullptr);
            EXPECT_EQ(std::u16string(canon), std::u16string(c.canonical));
            mm.deallocate(canon);
        } else {
            EXPECT_EQ(canon, nullptr);
        }

        XMLByte* dec = HexBin::decodeToXMLByte(c.text, &mm);
        if (c.bytes.empty()) {
            EXPECT_EQ(dec, nullptr);
        } else {
            ASSERT_NE(dec, nullptr);
            EXPECT_EQ(std::vector<XMLByte>(dec, dec + c.bytes.size()), c.bytes);
            // The buffer is one byte longer than the data: for "0a1f" it holds 0x0A, 0x1F and then
            // 0.
            EXPECT_EQ(dec[c.bytes.size()], 0);
            mm.deallocate(dec);
        }
    }
    EXPECT_EQ(mm.liveBlocks(), 0u) << "failed decodes must free their buffer";

    // Null is treated like the empty text: valid, length 0, and nothing to decode.
    EXPECT_TRUE(HexBin::isArrayByteHex(nullptr));
    EXPECT_EQ(HexBin::getDataLength(nullptr), 0);
    EXPECT_EQ(HexBin::decodeToXMLByte(nullptr, &mm), nullptr);
}
