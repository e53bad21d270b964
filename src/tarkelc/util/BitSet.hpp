// A growable set of bits kept in 32-bit units: bit i is bit i mod 32 of
// unit i / 32. Setting or clearing a bit beyond the size grows the set;
// reading one does not.
#ifndef TARKELC_BITSET_HPP
#define TARKELC_BITSET_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT BitSet : public XMemory {
public:
    explicit BitSet(XMLSize_t size, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    BitSet(const BitSet& toCopy);
    ~BitSet();

    bool allAreCleared() const;
    bool allAreSet() const;
    // The number of bits the units hold.
    XMLSize_t size() const { return fUnitLen * kBitsPerUnit; }
    bool get(XMLSize_t index) const
    {
        const XMLSize_t unit = index / kBitsPerUnit;
        return unit < fUnitLen && (fBits[unit] & (XMLUInt32(1) << (index % kBitsPerUnit))) != 0;
    }
    // Of the bytes of the units in memory order: h = (h << 1) ^ byte.
    XMLSize_t hash(XMLSize_t hashModulus) const;
    bool equals(const BitSet& other) const;

    void set(XMLSize_t index);
    void clear(XMLSize_t index);
    void clearAll();

    // Combine unit by unit over the units of `other`, first growing this set
    // to `other`'s size; units of this set beyond `other` stay as they are.
    void andWith(const BitSet& other);
    void orWith(const BitSet& other);
    void xorWith(const BitSet& other);

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    BitSet& operator=(const BitSet&) = delete;

    static constexpr XMLSize_t kBitsPerUnit = 32;

    void ensureCapacity(XMLSize_t bits);

    MemoryManager* fMemoryManager;
    XMLUInt32* fBits;
    XMLSize_t fUnitLen;
};

} // namespace tarkelc_3_1

#endif
