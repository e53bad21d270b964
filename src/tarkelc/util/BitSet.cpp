/*
 * Implements the bit set on a zero-filled array of whole 32-bit units that grows but never
 * shrinks. Setting, clearing and combining call ensureCapacity before they touch a unit, so they
 * may move fBits. Comparison, hashing and the all-set test work on whole units, so two sets with
 * the same bits set but different unit counts are unequal. A set with no units keeps fBits null,
 * which is why the memory calls are guarded by the unit count.
 */
#include <tarkelc/util/BitSet.hpp>
#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/IllegalArgumentException.hpp>

#include <cstring>

namespace tarkelc_3_1 {

// Before C++17, a static constexpr member needs this definition if it is odr-used.
constexpr XMLSize_t BitSet::kBitsPerUnit;

namespace {
XMLUInt32* allocateUnits(XMLSize_t count, MemoryManager* manager)
{
    if (!count)
        return nullptr;
    XMLUInt32* units =
        static_cast<XMLUInt32*>(ArrayGrowth::allocate(count, sizeof(XMLUInt32), manager));
    // Units must start at zero because growth overwrites only the part that existed before.
    std::memset(units, 0, count * sizeof(XMLUInt32));
    return units;
}

XMLSize_t unitsFor(XMLSize_t bits)
{
    // Rounds up without first adding 31, which could overflow: 33 bits give 1 + 1 = 2 units, 64
    // bits give 2 + 0.
    return bits / 32 + (bits % 32 ? 1 : 0);
}
} // namespace

BitSet::BitSet(XMLSize_t size, MemoryManager* manager)
    : fMemoryManager(manager), fBits(nullptr), fUnitLen(unitsFor(size))
{
    fBits = allocateUnits(fUnitLen, manager);
}

BitSet::BitSet(const BitSet& toCopy)
    : XMemory(toCopy), fMemoryManager(toCopy.fMemoryManager), fBits(nullptr),
      fUnitLen(toCopy.fUnitLen)
{
    fBits = allocateUnits(fUnitLen, fMemoryManager);
    if (fUnitLen)
        std::memcpy(fBits, toCopy.fBits, fUnitLen * sizeof(XMLUInt32));
}

BitSet::~BitSet()
{
    if (fBits)
        fMemoryManager->deallocate(fBits);
}

void BitSet::ensureCapacity(XMLSize_t bits)
{
    const XMLSize_t needed = unitsFor(bits);
    if (needed <= fUnitLen)
        return;
    const XMLSize_t newLen = needed > fUnitLen + 1 ? needed : fUnitLen + 1;
    // Allocating before freeing leaves the set unchanged if the allocation throws.
    XMLUInt32* grown = allocateUnits(newLen, fMemoryManager);
    if (fUnitLen) {
        std::memcpy(grown, fBits, fUnitLen * sizeof(XMLUInt32));
        fMemoryManager->deallocate(fBits);
    }
    fBits = grown;
    fUnitLen = newLen;
}

bool BitSet::allAreCleared() const
{
    for (XMLSize_t index = 0; index < fUnitLen; ++index) {
        if (fBits[index])
            return false;
    }
    return true;
}

// Tests the rounded-up size: a set made for 40 bits needs all 64 set. With no units the result is
// true.
bool BitSet::allAreSet() const
{
    for (XMLSize_t index = 0; index < fUnitLen; ++index) {
        if (fBits[index] != 0xFFFFFFFFu)
            return false;
    }
    return true;
}

XMLSize_t BitSet::hash(XMLSize_t hashModulus) const
{
    if (!hashModulus)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::ZeroHashModulus, fMemoryManager);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(fBits);
    XMLUInt32 h = 0;
    // The result depends on the machine's byte order. On a little-endian machine, one unit holding
    // 1 gives h = 1, 2, 4, 8, so modulus 5 returns 3.
    for (XMLSize_t index = 0; index < fUnitLen * sizeof(XMLUInt32); ++index)
        h = (h << 1) ^ bytes[index];
    return h % hashModulus;
}

bool BitSet::equals(const BitSet& other) const
{
    if (this == &other)
        return true;
    if (fUnitLen != other.fUnitLen)
        return false;
    return fUnitLen == 0 || std::memcmp(fBits, other.fBits, fUnitLen * sizeof(XMLUInt32)) == 0;
}

void BitSet::set(XMLSize_t index)
{
    // For this index, index + 1 would wrap to 0, nothing would grow, and the write would land
    // outside the array.
    if (index == ~XMLSize_t(0))
        throw OutOfMemoryException();
    ensureCapacity(index + 1);
    // Index 37 selects unit 1 and mask 1 << 5.
    fBits[index / kBitsPerUnit] |= XMLUInt32(1) << (index % kBitsPerUnit);
}

void BitSet::clear(XMLSize_t index)
{
    if (index == ~XMLSize_t(0))
        throw OutOfMemoryException();
    ensureCapacity(index + 1);
    fBits[index / kBitsPerUnit] &= ~(XMLUInt32(1) << (index % kBitsPerUnit));
}

void BitSet::clearAll()
{
    if (fUnitLen)
        std::memset(fBits, 0, fUnitLen * sizeof(XMLUInt32));
}

void BitSet::andWith(const BitSet& other)
{
    // The loop runs over other's units, so this set needs at least as many; units added here are
    // zero and stay zero under AND.
    ensureCapacity(other.size());
    for (XMLSize_t index = 0; index < other.fUnitLen; ++index)
        fBits[index] &= other.fBits[index];
}

void BitSet::orWith(const BitSet& other)
{
    ensureCapacity(other.size());
    for (XMLSize_t index = 0; index < other.fUnitLen; ++index)
        fBits[index] |= other.fBits[index];
}

void BitSet::xorWith(const BitSet& other)
{
    ensureCapacity(other.size());
    for (XMLSize_t index = 0; index < other.fUnitLen; ++index)
        fBits[index] ^= other.fBits[index];
}

} // namespace tarkelc_3_1
