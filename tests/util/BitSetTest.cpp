/*
 * Checks a growable bit set that stores its bits in units of 32: growth, clearing, combination
 * with another set, equality, copying and hashing. Reading beyond the end gives false and leaves
 * the size alone, while writing adds units up to the one needed. Several tests depend on this, as
 * they read bits past the end of the smaller set. Combinations are compared bit by bit with a
 * simple model computed beforehand.
 */
#include "ContainerTestSupport.hpp"

#include <tarkelc/util/BitSet.hpp>
#include <tarkelc/util/IllegalArgumentException.hpp>

#include <cstring>
#include <vector>

using namespace tarkelc;

namespace {

class BitSetTest : public InitializedSuite {};

TEST_F(BitSetTest, SizeGrowsOnlyWhenWriting)
{
    // Sizes are whole units. Bit 1000 lies in unit 31, counted from 0, so 32 units or 1024 bits
    // are needed. A set that is already large enough keeps its size.
    struct Case {
        XMLSize_t initial;
        XMLSize_t bit;
        XMLSize_t sizeAfterSet;
    };
    const Case cases[] = {
        {0, 100, 128}, // 4 units
        {0, 0, 32},
        {32, 31, 32},
        {32, 32, 64},   // one unit more
        {64, 1000, 1024},
        {33, 0, 64},    // 33 bits need two units
    };
    for (const Case& c : cases) {
        BitSet bits(c.initial);
        const XMLSize_t before = bits.size();
        EXPECT_FALSE(bits.get(c.bit + 5000));
        EXPECT_EQ(bits.size(), before); // reading never grows
        bits.set(c.bit);
        EXPECT_EQ(bits.size(), c.sizeAfterSet) << c.initial << " " << c.bit;
        EXPECT_TRUE(bits.get(c.bit));
        // The type is unsigned, so for bit 0 the subtraction would wrap round to a huge index.
        if (c.bit) {
            EXPECT_FALSE(bits.get(c.bit - 1));
        }
        // For bit 31 of a 32-bit set the neighbour lies past the end and still reads as false.
        EXPECT_FALSE(bits.get(c.bit + 1));
        bits.clear(c.bit);
        EXPECT_FALSE(bits.get(c.bit));
        EXPECT_TRUE(bits.allAreCleared());
    }
}

TEST_F(BitSetTest, AllSetAllClearedAndClearAll)
{
    BitSet bits(64);
    EXPECT_TRUE(bits.allAreCleared());
    EXPECT_FALSE(bits.allAreSet());
    for (XMLSize_t i = 0; i < 64; ++i)
        bits.set(i);
    EXPECT_TRUE(bits.allAreSet());
    bits.clear(40);
    EXPECT_FALSE(bits.allAreSet());
    EXPECT_FALSE(bits.allAreCleared());
    bits.clearAll();
    EXPECT_TRUE(bits.allAreCleared());
    // Clearing resets the bits but keeps the units.
    EXPECT_EQ(bits.size(), 64u);
}

// Sets given by bit lists; the combination is checked against a model.
TEST_F(BitSetTest, CombinationsLeaveUnitsBeyondTheOtherAlone)
{
    enum Op { And, Or, Xor };
    struct Case {
        Op op;
        std::vector<XMLSize_t> left;
        XMLSize_t leftSize;
        std::vector<XMLSize_t> right;
        XMLSize_t rightSize;
    };
    const Case cases[] = {
        {And, {1, 5, 40, 70}, 96, {1, 40}, 32},  // bits 40 and 70 lie beyond the other: kept
        {And, {1, 2}, 32, {2, 80}, 96},          // left grows to the other's size
        {Or, {3}, 32, {4, 64}, 96},
        {Xor, {3, 4, 50}, 64, {4, 5}, 32},
        {Xor, {}, 0, {7}, 32},
    };
    for (const Case& c : cases) {
        BitSet left(c.leftSize), right(c.rightSize);
        for (XMLSize_t bit : c.left)
            left.set(bit);
        for (XMLSize_t bit : c.right)
            right.set(bit);
        // The other set's size in whole units. From this bit on the operation leaves the left set
        // as it is, even for And: in the first case bit 5 goes, but 40 and 70 stay.
        const XMLSize_t limit = 32 * ((c.rightSize + 31) / 32);
        // Taken before the operation, because the left set may grow to this size during it.
        const XMLSize_t total = left.size() > right.size() ? left.size() : right.size();
        std::vector<bool> expected(total);
        // The model has to be filled now, as the operation overwrites the left set. Bits past the
        // end of either set count as false.
        for (XMLSize_t bit = 0; bit < total; ++bit) {
            const bool l = left.get(bit), r = right.get(bit);
            if (bit >= limit)
                expected[bit] = l;
            else if (c.op == And)
                expected[bit] = l && r;
            else if (c.op == Or)
                expected[bit] = l || r;
            else
                expected[bit] = l != r;
        }
        if (c.op == And)
            left.andWith(right);
        else if (c.op == Or)
            left.orWith(right);
        else
            left.xorWith(right);
        EXPECT_EQ(left.size(), total);
        for (XMLSize_t bit = 0; bit < total; ++bit)
            EXPECT_EQ(left.get(bit), expected[bit]) << "case op " << c.op << " bit " << bit;
    }
}

TEST_F(BitSetTest, EqualityCopyAndHash)
{
    BitSet a(64), b(64), wider(96);
    a.set(3);
    b.set(3);
    wider.set(3);
    EXPECT_TRUE(a.equals(a));
    EXPECT_TRUE(a.equals(b));
    EXPECT_FALSE(a.equals(wider)); // same bits, other number of units
    b.set(60);
    EXPECT_FALSE(a.equals(b));

    BitSet copy(b);
    EXPECT_TRUE(copy.equals(b));
    // The copy has its own units, so clearing a bit in it must leave the original untouched.
    copy.clear(60);
    EXPECT_TRUE(copy.equals(a));
    EXPECT_TRUE(b.get(60));

    // h = (h << 1) ^ byte over the unit bytes in memory order.
    BitSet h(64);
    h.set(0);  // byte 0 = 0x01
    h.set(9);  // byte 1 = 0x02
    h.set(63); // byte 7 = 0x80
    // The units as they lie in memory on a little-endian machine, where bit 9 falls into the
    // second byte.
    unsigned char bytes[8] = {0x01, 0x02, 0, 0, 0, 0, 0, 0x80};
    // Traced through: 1 after the first byte, then 2 ^ 2 = 0, still 0 over the empty bytes, and
    // 0x80 = 128 at the end. With modulus 7 the result is 2.
    XMLUInt32 expected = 0;
    for (unsigned char byte : bytes)
        expected = (expected << 1) ^ byte;
    EXPECT_EQ(h.hash(1000003), expected % 1000003);
    EXPECT_EQ(h.hash(7), expected % 7);
    // A set without units has no bytes to mix in, so its hash is 0.
    EXPECT_EQ(BitSet(0).hash(13), 0u);
    expectThrowCode<IllegalArgumentException>([&] { h.hash(0); }, XMLExcepts::ZeroHashModulus);
}

} // namespace
