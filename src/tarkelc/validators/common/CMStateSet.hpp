// A set of leaf positions of a content model. Up to 128 positions live in
// the object; larger sets keep 1024-bit chunks, each allocated only when a
// bit in it is set and all freed when the set is cleared.
#ifndef TARKELC_CMSTATESET_HPP
#define TARKELC_CMSTATESET_HPP

#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMemory.hpp>

#include <cstdint>
#include <cstring>

namespace tarkelc_3_1 {

class CMStateSetEnumerator;

class TARKELC_EXPORT CMStateSet : public XMemory {
public:
    static constexpr unsigned int kSmallBits = 128;
    static constexpr unsigned int kChunkBits = 1024;
    static constexpr unsigned int kChunkWords = kChunkBits / 64;

    CMStateSet(XMLSize_t bitCount, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fBitCount(bitCount)
        , fDynamicBuffer(nullptr)
    {
        std::memset(fBits, 0, sizeof(fBits));
        if (bitCount > kSmallBits) {
            fDynamicBuffer = static_cast<DynamicBuffer*>(manager->allocate(sizeof(DynamicBuffer)));
            fDynamicBuffer->fArraySize = (bitCount + kChunkBits - 1) / kChunkBits;
            fDynamicBuffer->fUsed = 0;
            fDynamicBuffer->fCapacity = 0;
            fDynamicBuffer->fChunks = nullptr;
            fDynamicBuffer->fMemoryManager = manager;
        }
    }

    CMStateSet(const CMStateSet& toCopy)
        : CMStateSet(toCopy.fBitCount, toCopy.fDynamicBuffer ? toCopy.fDynamicBuffer->fMemoryManager
                                                             : XMLPlatformUtils::fgMemoryManager)
    {
        *this = toCopy;
    }

    ~CMStateSet()
    {
        if (fDynamicBuffer) {
            zeroBits();
            MemoryManager* manager = fDynamicBuffer->fMemoryManager;
            manager->deallocate(fDynamicBuffer->fChunks);
            manager->deallocate(fDynamicBuffer);
        }
    }

    CMStateSet& operator=(const CMStateSet& other)
    {
        if (this == &other)
            return *this;
        checkSize(other);
        if (!fDynamicBuffer) {
            std::memcpy(fBits, other.fBits, sizeof(fBits));
            return *this;
        }
        zeroBits();
        const DynamicBuffer& from = *other.fDynamicBuffer;
        reserve(from.fUsed);
        for (XMLSize_t i = 0; i < from.fUsed; ++i) {
            uint64_t* words = newChunkWords();
            std::memcpy(words, from.fChunks[i].fWords, kChunkWords * sizeof(uint64_t));
            fDynamicBuffer->fChunks[i] = {from.fChunks[i].fIndex, words};
            fDynamicBuffer->fUsed = i + 1;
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
        const DynamicBuffer& from = *other.fDynamicBuffer;
        for (XMLSize_t i = 0; i < from.fUsed; ++i) {
            uint64_t* to = chunk(from.fChunks[i].fIndex);
            const uint64_t* words = from.fChunks[i].fWords;
            for (unsigned int w = 0; w < kChunkWords; ++w)
                to[w] |= words[w];
        }
        return *this;
    }

    bool operator==(const CMStateSet& other) const
    {
        if (fBitCount != other.fBitCount)
            return false;
        if (!fDynamicBuffer)
            return std::memcmp(fBits, other.fBits, sizeof(fBits)) == 0;
        // A chunk exists only once a bit in it is set, so equal sets have
        // the same chunks.
        const DynamicBuffer& a = *fDynamicBuffer;
        const DynamicBuffer& b = *other.fDynamicBuffer;
        if (a.fUsed != b.fUsed)
            return false;
        for (XMLSize_t i = 0; i < a.fUsed; ++i) {
            if (a.fChunks[i].fIndex != b.fChunks[i].fIndex
                || std::memcmp(a.fChunks[i].fWords, b.fChunks[i].fWords, kChunkWords * sizeof(uint64_t)) != 0)
                return false;
        }
        return true;
    }
    bool operator!=(const CMStateSet& other) const { return !(*this == other); }

    bool getBit(XMLSize_t bitToGet) const
    {
        if (bitToGet >= fBitCount)
            ThrowXML(ArrayIndexOutOfBoundsException, XMLExcepts::BitIndexIsBeyondSetSize);
        const uint64_t mask = uint64_t(1) << (bitToGet % 64);
        if (!fDynamicBuffer)
            return (fBits[bitToGet / 64] & mask) != 0;
        const XMLSize_t at = lowerBound(bitToGet / kChunkBits);
        if (at == fDynamicBuffer->fUsed || fDynamicBuffer->fChunks[at].fIndex != bitToGet / kChunkBits)
            return false;
        return (fDynamicBuffer->fChunks[at].fWords[(bitToGet % kChunkBits) / 64] & mask) != 0;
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
        for (XMLSize_t i = 0; i < fDynamicBuffer->fUsed; ++i)
            fDynamicBuffer->fMemoryManager->deallocate(fDynamicBuffer->fChunks[i].fWords);
        fDynamicBuffer->fUsed = 0;
    }

    bool isEmpty() const
    {
        if (!fDynamicBuffer)
            return !(fBits[0] | fBits[1]);
        return fDynamicBuffer->fUsed == 0;
    }

    // Equal sets give equal values.
    XMLSize_t hashCode() const
    {
        uint64_t h = 0x9E3779B97F4A7C15ull;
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
            for (XMLSize_t i = 0; i < fDynamicBuffer->fUsed; ++i)
                for (unsigned int w = 0; w < kChunkWords; ++w)
                    mix(fDynamicBuffer->fChunks[i].fWords[w], fDynamicBuffer->fChunks[i].fIndex * kChunkWords + w);
        }
        return static_cast<XMLSize_t>(h);
    }

    // The lowest set bit at or after `from`, or the bit count when there is
    // none.
    XMLSize_t nextSetBit(XMLSize_t from) const
    {
        if (from >= fBitCount)
            return fBitCount;
        if (!fDynamicBuffer)
            return scanWords(fBits, kSmallBits / 64, 0, from);
        for (XMLSize_t at = lowerBound(from / kChunkBits); at < fDynamicBuffer->fUsed; ++at) {
            const Chunk& c = fDynamicBuffer->fChunks[at];
            const XMLSize_t base = c.fIndex * kChunkBits;
            const XMLSize_t found = scanWords(c.fWords, kChunkWords, base, from > base ? from : base);
            if (found < fBitCount)
                return found;
        }
        return fBitCount;
    }

    // Number of set bits in [from, to).
    XMLSize_t getBitCountInRange(XMLSize_t from, XMLSize_t to) const
    {
        XMLSize_t count = 0;
        for (XMLSize_t bit = nextSetBit(from); bit < to && bit < fBitCount; bit = nextSetBit(bit + 1))
            ++count;
        return count;
    }

    XMLSize_t getBitCount() const { return fBitCount; }

    // Bytes the set holds beyond the object itself.
    XMLSize_t getHeapBytes() const
    {
        if (!fDynamicBuffer)
            return 0;
        return sizeof(DynamicBuffer) + fDynamicBuffer->fCapacity * sizeof(Chunk)
            + fDynamicBuffer->fUsed * kChunkWords * sizeof(uint64_t);
    }

private:
    friend class CMStateSetEnumerator;

    // Large sets keep only the chunks that have a bit set, sorted by chunk
    // index: a sparse set of n positions costs what its set bits need, not
    // n / 8 bytes of pointers.
    struct Chunk {
        XMLSize_t fIndex;
        uint64_t* fWords;
    };
    struct DynamicBuffer {
        XMLSize_t fArraySize; // chunks the bit count spans
        XMLSize_t fUsed;
        XMLSize_t fCapacity;
        Chunk* fChunks;
        MemoryManager* fMemoryManager;
    };

    XMLSize_t scanWords(const uint64_t* words, XMLSize_t count, XMLSize_t base, XMLSize_t from) const
    {
        for (XMLSize_t w = (from - base) / 64; w < count; ++w) {
            uint64_t word = words[w];
            if (w == (from - base) / 64)
                word &= ~uint64_t(0) << ((from - base) % 64);
            if (word) {
                const XMLSize_t bit = base + w * 64 + static_cast<XMLSize_t>(__builtin_ctzll(word));
                return bit < fBitCount ? bit : fBitCount;
            }
        }
        return fBitCount;
    }

    void checkSize(const CMStateSet& other) const
    {
        if (fBitCount != other.fBitCount)
            ThrowXML(RuntimeException, XMLExcepts::BitSetsHaveDifferentSizes);
    }

    // The position of the first chunk whose index is at least `index`.
    XMLSize_t lowerBound(XMLSize_t index) const
    {
        XMLSize_t lo = 0;
        XMLSize_t hi = fDynamicBuffer->fUsed;
        while (lo < hi) {
            const XMLSize_t mid = lo + (hi - lo) / 2;
            if (fDynamicBuffer->fChunks[mid].fIndex < index)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    void reserve(XMLSize_t count)
    {
        DynamicBuffer& d = *fDynamicBuffer;
        if (count <= d.fCapacity)
            return;
        XMLSize_t grown = d.fCapacity ? d.fCapacity * 2 : 2;
        if (grown < count)
            grown = count;
        Chunk* chunks = static_cast<Chunk*>(ArrayGrowth::allocate(grown, sizeof(Chunk), d.fMemoryManager));
        if (d.fUsed)
            std::memcpy(chunks, d.fChunks, d.fUsed * sizeof(Chunk));
        d.fMemoryManager->deallocate(d.fChunks);
        d.fChunks = chunks;
        d.fCapacity = grown;
    }

    uint64_t* newChunkWords()
    {
        uint64_t* words = static_cast<uint64_t*>(
            fDynamicBuffer->fMemoryManager->allocate(kChunkWords * sizeof(uint64_t)));
        std::memset(words, 0, kChunkWords * sizeof(uint64_t));
        return words;
    }

    // The words of chunk `index`, created (zero) when missing.
    uint64_t* chunk(XMLSize_t index)
    {
        const XMLSize_t at = lowerBound(index);
        DynamicBuffer& d = *fDynamicBuffer;
        if (at < d.fUsed && d.fChunks[at].fIndex == index)
            return d.fChunks[at].fWords;
        reserve(d.fUsed + 1);
        uint64_t* words = newChunkWords();
        std::memmove(d.fChunks + at + 1, d.fChunks + at, (d.fUsed - at) * sizeof(Chunk));
        d.fChunks[at] = {index, words};
        ++d.fUsed;
        return words;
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
