// Scratch containers of the regular-expression engine on a memory manager:
// a growable array of plain values with a few elements in place, and an
// open-addressing table from 64-bit keys to pairs of ints.
#ifndef TARKELC_REGXSCRATCH_HPP
#define TARKELC_REGXSCRATCH_HPP

#include <tarkelc/util/MemoryManager.hpp>
#include <tarkelc/util/XMemory.hpp>

#include <cstdint>
#include <cstring>

namespace tarkelc_3_1 {
namespace regx {

// A growable array of plain values, with N elements in place so that short
// work allocates nothing.
template <class T, XMLSize_t N> class ScratchArray {
public:
    // Storage starts in fLocal, and fData moves to the manager only when more than N elements are
    // needed.
    explicit ScratchArray(MemoryManager* mm) : fData(fLocal), fSize(0), fCap(N), fMM(mm) {}
    ~ScratchArray()
    {
        // Only storage that came from the manager may go back to it; fLocal is part of the object.
        if (fData != fLocal)
            fMM->deallocate(fData);
    }
    void push(const T& v)
    {
        if (fSize == fCap)
            grow(fSize + 1);
        fData[fSize++] = v;
    }
    void pop() { --fSize; }
    T& back() { return fData[fSize - 1]; }
    T& operator[](XMLSize_t i) { return fData[i]; }
    const T& operator[](XMLSize_t i) const { return fData[i]; }
    XMLSize_t size() const { return fSize; }
    bool empty() const { return fSize == 0; }
    void clear() { fSize = 0; }
    // Elements gained this way are not initialised, so the caller writes them before reading them.
    void resize(XMLSize_t n)
    {
        if (n > fCap)
            grow(n);
        fSize = n;
    }

private:
    // Doubles the capacity, or takes need where that is larger: from 16 elements, resize(100)
    // gives 100 rather than 32. References from back or operator[] are stale afterwards.
    void grow(XMLSize_t need)
    {
        XMLSize_t cap = fCap * 2;
        if (cap < need)
            cap = need;
        T* d = (T*)fMM->allocate(cap * sizeof(T));
        // Elements move as raw bytes with no constructor run, so T has to be trivially copyable.
        std::memcpy((void*)d, (const void*)fData, fSize * sizeof(T));
        if (fData != fLocal)
            fMM->deallocate(fData);
        fData = d;
        fCap = cap;
    }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T fLocal[N];
    T* fData;
    XMLSize_t fSize;
    XMLSize_t fCap;
    MemoryManager* fMM;
};

// Results of (operation, offset, guard state) keys: the end offset and the
// branch that produced it. Open addressing, keys stored plus one.
class MemoTable : public XMemory {
public:
    explicit MemoTable(MemoryManager* mm) : fKeys(nullptr), fVals(nullptr), fCap(0), fCount(0), fMM(mm) {}
    ~MemoTable() { release(); }
    bool find(std::uint64_t key, int& value, int& choice) const
    {
        if (!fCap)
            return false;
        // A stored 0 marks a free slot, so key 0 is kept as 1. The largest 64-bit key would wrap
        // to 0 and cannot be used.
        const std::uint64_t k = key + 1;
        XMLSize_t i = hash(k) & (fCap - 1);
        // put keeps at least half the slots free, so the probe always reaches a free one and
        // stops.
        while (fKeys[i]) {
            if (fKeys[i] == k) {
                value = fVals[2 * i];
                choice = fVals[2 * i + 1];
                return true;
            }
            i = (i + 1) & (fCap - 1);
        }
        return false;
    }
    void put(std::uint64_t key, int value, int choice)
    {
        // With 1024 slots and 512 entries, 513 * 2 exceeds 1024 and the table doubles first.
        // Starting at 1024 and doubling keeps the capacity a power of two, which the masks need.
        if ((fCount + 1) * 2 > fCap)
            rehash(fCap ? fCap * 2 : 1024);
        const std::uint64_t k = key + 1;
        XMLSize_t i = hash(k) & (fCap - 1);
        while (fKeys[i] && fKeys[i] != k)
            i = (i + 1) & (fCap - 1);
        if (!fKeys[i])
            fCount++;
        fKeys[i] = k;
        fVals[2 * i] = value;
        fVals[2 * i + 1] = choice;
    }
    void clear()
    {
        if (fCap) {
            std::memset(fKeys, 0, fCap * sizeof(std::uint64_t));
            fCount = 0;
        }
    }

private:
    // Folds the high bits into the low ones, since the mask keeps only the low bits of the result.
    static XMLSize_t hash(std::uint64_t k)
    {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return (XMLSize_t)k;
    }
    void release()
    {
        if (fKeys)
            fMM->deallocate(fKeys);
        if (fVals)
            fMM->deallocate(fVals);
        fKeys = nullptr;
        fVals = nullptr;
    }
    // Entries go back in through put because their slots depend on the capacity. The new table is
    // at least twice the old, so those calls do not rehash again.
    void rehash(XMLSize_t cap)
    {
        std::uint64_t* oldKeys = fKeys;
        int* oldVals = fVals;
        const XMLSize_t oldCap = fCap;
        fKeys = (std::uint64_t*)fMM->allocate(cap * sizeof(std::uint64_t));
        try {
            fVals = (int*)fMM->allocate(cap * 2 * sizeof(int));
        } catch (...) {
            // fVals and fCap are still the old ones here, so putting fKeys back leaves the table
            // as it was.
            fMM->deallocate(fKeys);
            fKeys = oldKeys;
            throw;
        }
        std::memset(fKeys, 0, cap * sizeof(std::uint64_t));
        fCap = cap;
        fCount = 0;
        for (XMLSize_t i = 0; i < oldCap; ++i) {
            if (oldKeys[i])
                put(oldKeys[i] - 1, oldVals[2 * i], oldVals[2 * i + 1]);
        }
        if (oldKeys)
            fMM->deallocate(oldKeys);
        if (oldVals)
            fMM->deallocate(oldVals);
    }

    std::uint64_t* fKeys;
    int* fVals;
    XMLSize_t fCap;
    XMLSize_t fCount;
    MemoryManager* fMM;
};

} // namespace regx
} // namespace tarkelc_3_1

#endif
