// A set of leaf positions of a content model. Up to 128 positions live in
// the object; larger sets keep an array of 1024-bit chunks, each allocated
// only when a bit in it is set and all freed when the set is cleared.
#ifndef TARKELC_CMSTATESET_HPP
#define TARKELC_CMSTATESET_HPP

#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMemory.hpp>

#include <cstdint>
#include <cstring>

namespace tarkelc_3_1 {

// Stores a fixed-size bit set in one of two forms, chosen once by the constructor from the bit
// count. A null fDynamicBuffer means the bits are in fBits; otherwise they are in chunks reached
// through the buffer, and a null chunk reads as all zeros. Writers go through chunk(), which
// allocates on demand, while readers skip null chunks. Assignment and union need equal bit counts,
// which also guarantees that both sides use the same form. The enumerator walks a set through
// nextSetBit and holds only a pointer, so the set must outlive it.
class CMStateSetEnumerator;

class TARKELC_EXPORT CMStateSet : public XMemory {
public:
    // isEmpty and hashCode name the two inline words one by one, so a change to this size must be
    // carried into both.
    static constexpr unsigned int kSmallBits = 128;
    static constexpr unsigned int kChunkBits = 1024;
    static constexpr unsigned int kChunkWords = kChunkBits / 64;

    CMStateSet(XMLSize_t bitCount, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fBitCount(bitCount)
        , fDynamicBuffer(nullptr)
    {
        std::memset(fBits, 0, sizeof(fBits));
        if (bitCount > kSmallBits) {
            // Rounds up to whole chunks: 3000 bits give (3000 + 1023) / 1024 = 3.
            const XMLSize_t chunks = (bitCount + kChunkBits - 1) / kChunkBits;
            fDynamicBuffer = static_cast<DynamicBuffer*>(manager->allocate(sizeof(DynamicBuffer)));
            fDynamicBuffer->fArraySize = chunks;
            fDynamicBuffer->fAllocated = 0;
            fDynamicBuffer->fMemoryManager = manager;
            try {
                fDynamicBuffer->fBitArray = ArrayGrowth::allocatePointers<uint64_t>(chunks, manager);
            } catch (...) {
                // The destructor will not run if this constructor throws, so the buffer header is
                // freed here.
                manager->deallocate(fDynamicBuffer);
                throw;
            }
        }
    }

    // A small set keeps no manager, so the global one is passed on instead; it goes unused, as a
    // small set allocates nothing. Once the delegated constructor has finished, the destructor
    // runs even if the assignment throws, which frees the chunks copied so far.
    CMStateSet(const CMStateSet& toCopy)
        : CMStateSet(toCopy.fBitCount, toCopy.fDynamicBuffer ? toCopy.fDynamicBuffer->fMemoryManager
                                                             : XMLPlatformUtils::fgMemoryManager)
    {
        *this = toCopy;
    }

    ~CMStateSet()
    {
        if (fDynamicBuffer) {
            // The chunks must go first, since they are reached through the array freed below.
            zeroBits();
            MemoryManager* manager = fDynamicBuffer->fMemoryManager;
            manager->deallocate(fDynamicBuffer->fBitArray);
            manager->deallocate(fDynamicBuffer);
        }
    }

    CMStateSet& operator=(const CMStateSet& other)
    {
        // Without this test a self-assignment would copy each chunk onto itself with memcpy, which
        // does not allow overlapping memory.
        if (this == &other)
            return *this;
        checkSize(other);
        if (!fDynamicBuffer) {
            std::memcpy(fBits, other.fBits, sizeof(fBits));
            return *this;
        }
        for (XMLSize_t i = 0; i < fDynamicBuffer->fArraySize; ++i) {
            const uint64_t* from = other.fDynamicBuffer->fBitArray[i];
            if (!from) {
                // Drops the old chunk instead of clearing it, so the target ends up with the same
                // chunks as the source.
                releaseChunk(i);
                continue;
            }
            std::memcpy(chunk(i), from, kChunkWords * sizeof(uint64_t));
        }
        return *this;
    }

    // Sizes must match.
    CMStateSet& operator|=(const CMStateSet& other)
    {
        checkSize(other);
        if (!fDynamicBuffer) {
            for (unsigned int i = 0; i < kSmallBits / 64; ++i)
                fBits[i] |= other.fBits[i];
            return *this;
        }
        for (XMLSize_t i = 0; i < fDynamicBuffer->fArraySize; ++i) {
            const uint64_t* from = other.fDynamicBuffer->fBitArray[i];
            // A missing source chunk adds no bits, so no target chunk is allocated for it.
            if (!from)
                continue;
            uint64_t* to = chunk(i);
            for (unsigned int w = 0; w < kChunkWords; ++w)
                to[w] |= from[w];
        }
        return *this;
    }

    bool operator==(const CMStateSet& other) const
    {
        if (fBitCount != other.fBitCount)
            return false;
        if (!fDynamicBuffer)
            return std::memcmp(fBits, other.fBits, sizeof(fBits)) == 0;
        for (XMLSize_t i = 0; i < fDynamicBuffer->fArraySize; ++i) {
            const uint64_t* a = fDynamicBuffer->fBitArray[i];
            const uint64_t* b = other.fDynamicBuffer->fBitArray[i];
            if (a == b)
                continue;
            // Whether a chunk is allocated must not affect equality, so a chunk present on one
            // side only is compared with zeros.
            if (!a || !b) {
                const uint64_t* present = a ? a : b;
                for (unsigned int w = 0; w < kChunkWords; ++w)
                    if (present[w])
                        return false;
                continue;
            }
            if (std::memcmp(a, b, kChunkWords * sizeof(uint64_t)) != 0)
                return false;
        }
        return true;
    }
    bool operator!=(const CMStateSet& other) const { return !(*this == other); }

    bool getBit(XMLSize_t bitToGet) const
    {
        if (bitToGet >= fBitCount)
            ThrowXML(ArrayIndexOutOfBoundsException, XMLExcepts::BitIndexIsBeyondSetSize);
        // Bit 2500 of a large set is in chunk 2 (2500 / 1024), at offset 452 there, which is word
        // 7 (452 / 64), bit 4 (2500 % 64). The modulo can use the whole index because the chunk
        // size is a multiple of 64.
        const uint64_t mask = uint64_t(1) << (bitToGet % 64);
        if (!fDynamicBuffer)
            return (fBits[bitToGet / 64] & mask) != 0;
        const uint64_t* c = fDynamicBuffer->fBitArray[bitToGet / kChunkBits];
        // Reading a bit in a missing chunk yields false and allocates nothing.
        return c && (c[(bitToGet % kChunkBits) / 64] & mask) != 0;
    }

    void setBit(XMLSize_t bitToSet)
    {
        if (bitToSet >= fBitCount)
            ThrowXML(ArrayIndexOutOfBoundsException, XMLExcepts::BitIndexIsBeyondSetSize);
        const uint64_t mask = uint64_t(1) << (bitToSet % 64);
        if (!fDynamicBuffer)
            fBits[bitToSet / 64] |= mask;
        else
            chunk(bitToSet / kChunkBits)[(bitToSet % kChunkBits) / 64] |= mask;
    }

    // Frees every chunk.
    void zeroBits()
    {
        if (!fDynamicBuffer) {
            std::memset(fBits, 0, sizeof(fBits));
            return;
        }
        for (XMLSize_t i = 0; i < fDynamicBuffer->fArraySize; ++i)
            releaseChunk(i);
    }

    bool isEmpty() const
    {
        if (!fDynamicBuffer)
            return !(fBits[0] | fBits[1]);
        for (XMLSize_t i = 0; i < fDynamicBuffer->fArraySize; ++i) {
            const uint64_t* c = fDynamicBuffer->fBitArray[i];
            if (!c)
                continue;
            for (unsigned int w = 0; w < kChunkWords; ++w)
                if (c[w])
                    return false;
        }
        return true;
    }

    // Equal sets give equal values.
    XMLSize_t hashCode() const
    {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        // Zero words are left out of the hash, so a missing chunk and a chunk of zeros hash alike,
        // as operator== requires. The word number is mixed in so that the same word at different
        // places tends to give different values.
        auto mix = [&h](uint64_t word, uint64_t where) {
            if (!word)
                return;
            h ^= word + 0x9E3779B97F4A7C15ull + (where << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        };
        if (!fDynamicBuffer) {
            mix(fBits[0], 0);
            mix(fBits[1], 1);
        } else {
            for (XMLSize_t i = 0; i < fDynamicBuffer->fArraySize; ++i) {
                const uint64_t* c = fDynamicBuffer->fBitArray[i];
                if (!c)
                    continue;
                // i * kChunkWords + w is the word's number within the whole set, so word 3 of
                // chunk 2 is mixed in as 35.
                for (unsigned int w = 0; w < kChunkWords; ++w)
                    mix(c[w], i * kChunkWords + w);
            }
        }
        return static_cast<XMLSize_t>(h);
    }

    // The lowest set bit at or after `from`, or fBitCount when there is none.
    XMLSize_t nextSetBit(XMLSize_t from) const
    {
        // A start at or past the end falls through to fBitCount, so callers may pass the last bit
        // + 1 unchecked.
        while (from < fBitCount) {
            const uint64_t* words;
            XMLSize_t base;
            XMLSize_t wordCount;
            if (!fDynamicBuffer) {
                words = fBits;
                base = 0;
                wordCount = kSmallBits / 64;
            } else {
                const XMLSize_t chunkIndex = from / kChunkBits;
                words = fDynamicBuffer->fBitArray[chunkIndex];
                base = chunkIndex * kChunkBits;
                wordCount = kChunkWords;
                if (!words) {
                    // Jumps to the start of the next chunk, so a gap costs one step per 1024 bits.
                    from = base + kChunkBits;
                    continue;
                }
            }
            for (XMLSize_t w = (from - base) / 64; w < wordCount; ++w) {
                uint64_t word = words[w];
                // Masks off the bits below the start, in the first word only. A start at bit 70
                // looks at word 1 with its lowest 6 bits cleared.
                if (w == (from - base) / 64)
                    word &= ~uint64_t(0) << ((from - base) % 64);
                if (word) {
                    // __builtin_ctzll is undefined for zero, so it is reached only for a nonzero
                    // word.
                    const XMLSize_t bit = base + w * 64 + static_cast<XMLSize_t>(__builtin_ctzll(word));
                    return bit < fBitCount ? bit : fBitCount;
                }
            }
            if (!fDynamicBuffer)
                return fBitCount;
            from = base + kChunkBits;
        }
        return fBitCount;
    }

    // Number of set bits in [from, to).
    XMLSize_t bitCountInRange(XMLSize_t from, XMLSize_t to) const
    {
        XMLSize_t count = 0;
        // Steps from one set bit to the next, so the cost follows the set bits and not the width
        // of the range. An empty or reversed range gives 0.
        for (XMLSize_t bit = nextSetBit(from); bit < to && bit < fBitCount; bit = nextSetBit(bit + 1))
            ++count;
        return count;
    }

    XMLSize_t getBitCountInRange(XMLSize_t from, XMLSize_t to) const { return bitCountInRange(from, to); }
    // The capacity given at construction, not the number of set bits; nextSetBit returns this
    // value as its end mark.
    XMLSize_t getBitCount() const { return fBitCount; }

    // Bytes the set holds beyond the object itself.
    XMLSize_t getHeapBytes() const
    {
        if (!fDynamicBuffer)
            return 0;
        return sizeof(DynamicBuffer) + fDynamicBuffer->fArraySize * sizeof(uint64_t*)
            + fDynamicBuffer->fAllocated * kChunkWords * sizeof(uint64_t);
    }

private:
    friend class CMStateSetEnumerator;

    struct DynamicBuffer {
        XMLSize_t fArraySize;
        XMLSize_t fAllocated;
        uint64_t** fBitArray;
        MemoryManager* fMemoryManager;
    };

    void checkSize(const CMStateSet& other) const
    {
        if (fBitCount != other.fBitCount)
            ThrowXML(RuntimeException, XMLExcepts::BitSetsHaveDifferentSizes);
    }

    // Returns the chunk for writing and creates it zeroed when missing. For large sets only, with
    // an index below fArraySize.
    uint64_t* chunk(XMLSize_t index)
    {
        uint64_t*& c = fDynamicBuffer->fBitArray[index];
        if (!c) {
            c = static_cast<uint64_t*>(
                fDynamicBuffer->fMemoryManager->allocate(kChunkWords * sizeof(uint64_t)));
            std::memset(c, 0, kChunkWords * sizeof(uint64_t));
            ++fDynamicBuffer->fAllocated;
        }
        return c;
    }

    // Sets the entry back to null, which later reads take as zeros, and keeps fAllocated in step
    // for getHeapBytes.
    void releaseChunk(XMLSize_t index)
    {
        uint64_t*& c = fDynamicBuffer->fBitArray[index];
        if (c) {
            fDynamicBuffer->fMemoryManager->deallocate(c);
            c = nullptr;
            --fDynamicBuffer->fAllocated;
        }
    }

    XMLSize_t fBitCount;
    uint64_t fBits[kSmallBits / 64];
    DynamicBuffer* fDynamicBuffer;
};

// Yields the set bits in ascending order, optionally from a given bit.
class TARKELC_EXPORT CMStateSetEnumerator : public XMemory {
public:
    explicit CMStateSetEnumerator(const CMStateSet* toEnum, XMLSize_t start = 0)
        : fToEnum(toEnum)
        , fNext(toEnum->nextSetBit(start))
    {
    }

    bool hasMoreElements() const { return fNext < fToEnum->getBitCount(); }
    // Looks up the following bit before returning the current one. Call it only while
    // hasMoreElements is true; past the end it returns the set's bit count, which is no valid
    // position.
    XMLSize_t nextElement()
    {
        const XMLSize_t current = fNext;
        fNext = fToEnum->nextSetBit(current + 1);
        return current;
    }

private:
    const CMStateSet* fToEnum;
    XMLSize_t fNext;
};

} // namespace tarkelc_3_1

#endif
