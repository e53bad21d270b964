// The kit of the hot paths: the block classifiers agree with the plain
// definition on every code unit, and the string length reads nothing past
// the terminator (each string sits in a block of exactly its size, which
// AddressSanitizer guards).
#include <tarkelc/internal/XMLReader.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/XMLChar.hpp>

#include <gtest/gtest.h>

#include <memory>

using namespace tarkelc;

namespace {

TEST(HotPath, StringLengthStopsAtTheTerminator)
{
    for (XMLSize_t len = 0; len < 12; ++len) {
        std::unique_ptr<XMLCh[]> text(new XMLCh[len + 1]);
        for (XMLSize_t i = 0; i < len; ++i)
            text[i] = static_cast<XMLCh>(u'a' + i);
        text[len] = 0;
        EXPECT_EQ(len, HotPath::stringLength(text.get()));
    }
}

#if TARKELC_SSE2
TEST(HotPath, BlockClassifiersAgreeWithTheirDefinitionOnEveryUnit)
{
    const auto printable = [](unsigned int ch) { return ch >= 0x20 && ch <= 0x7E; };
    for (unsigned int first = 0; first < 0x10000; first += 8) {
        XMLCh units[16];
        for (unsigned int i = 0; i < 16; ++i)
            units[i] = static_cast<XMLCh>((first + i) & 0xFFFF);
        const HotPath::Block low = HotPath::load(units);
        const HotPath::Block high = HotPath::load(units + 8);
        const HotPath::Block special =
            HotPath::either(HotPath::equal(low, HotPath::units(u'&')),
                            HotPath::equal(low, HotPath::units(u'<')));
        const unsigned int lanes = HotPath::printableExcept(low, special);
        const HotPath::Block bytes = HotPath::narrowPair(low, high);
        const unsigned int byteLanes = HotPath::printableBytesExcept(
            bytes, HotPath::equalBytes(bytes, HotPath::bytes('&')));
        const unsigned int wide = HotPath::unitsWith(low, high, HotPath::units(0xFF80));
        for (unsigned int i = 0; i < 16; ++i) {
            const unsigned int ch = units[i];
            if (i < 8) {
                const bool plain = printable(ch) && ch != u'&' && ch != u'<';
                EXPECT_EQ(plain ? 3u : 0u, (lanes >> (2 * i)) & 3) << std::hex << ch;
            }
            // Units above 0xFF narrow to 0 or 0xFF, never to a printable byte.
            EXPECT_EQ(printable(ch) && ch != u'&', ((byteLanes >> i) & 1) != 0) << std::hex << ch;
            EXPECT_EQ(ch >= 0x80, ((wide >> i) & 1) != 0) << std::hex << ch;
        }
        EXPECT_EQ(HotPath::leadingLanes(lanes), [&] {
            unsigned int n = 0;
            while (n < 8 && printable(units[n]) && units[n] != u'&' && units[n] != u'<')
                ++n;
            return n;
        }());
    }
}

TEST(HotPath, PlainWideUnitsArePlainContentInBothCharacterTables)
{
    const XMLByte* const tables[] = {XMLChar1_0::fgCharCharsTable1_0, XMLChar1_1::fgCharCharsTable1_1};
    for (unsigned int first = 0; first < 0x10000; first += 16) {
        XMLCh units[16];
        for (unsigned int i = 0; i < 16; ++i)
            units[i] = static_cast<XMLCh>(first + i);
        const unsigned int wide = HotPath::plainWideUnits(HotPath::load(units), HotPath::load(units + 8));
        for (unsigned int i = 0; i < 16; ++i) {
            const unsigned int ch = units[i];
            const bool expected = (ch >= 0xA0 && ch < 0xD800 && ch != 0x2028) || (ch >= 0xE000 && ch <= 0xFFFD);
            ASSERT_EQ(expected, ((wide >> i) & 1) != 0) << std::hex << ch;
            // Taken in blocks, so never anything the tables do not call plain.
            if (expected) {
                for (const XMLByte* table : tables)
                    ASSERT_TRUE(table[ch] & XMLReader::kPlainContent) << std::hex << ch;
            }
        }
    }
}
#endif

} // namespace
