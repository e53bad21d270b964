// The id array of the pools: element pointers indexed by id, ids given out
// from 1 (index 0 holds nothing).
#ifndef TARKELC_POOLIDARRAY_HPP
#define TARKELC_POOLIDARRAY_HPP

#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/IllegalArgumentException.hpp>

namespace tarkelc_3_1 {

template <class TElem>
class PoolIdArray {
public:
    PoolIdArray(XMLSize_t initSize, MemoryManager* manager)
        : fMemoryManager(manager), fIdPtrs(nullptr), fIdPtrsCount(initSize), fIdCounter(0)
    {
        fIdPtrs = ArrayGrowth::allocatePointers<TElem>(initSize, manager);
    }
    ~PoolIdArray()
    {
        if (fIdPtrs)
            fMemoryManager->deallocate(fIdPtrs);
    }

    // Makes room for the next id, so that append() cannot fail.
    void reserveNext()
    {
        const XMLSize_t next = fIdCounter + 1;
        if (next < fIdPtrsCount)
            return;
        const XMLSize_t newCount = ArrayGrowth::idCapacityFor(fIdPtrsCount, next);
        // Every slot in use so far lies below the old count.
        fIdPtrs = ArrayGrowth::growPointers(fIdPtrs, fIdPtrsCount, newCount, fMemoryManager);
        fIdPtrsCount = newCount;
    }
    // Gives `elem` the next id; reserveNext() must have been called.
    XMLSize_t append(TElem* elem)
    {
        fIdPtrs[++fIdCounter] = elem;
        return fIdCounter;
    }
    void replace(XMLSize_t id, TElem* elem) { fIdPtrs[id] = elem; }

    // IllegalArgumentException for 0 or an id not given out.
    TElem* get(XMLSize_t id) const
    {
        if (id == 0 || id > fIdCounter)
            ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::InvalidPoolElementId,
                               fMemoryManager);
        return fIdPtrs[id];
    }
    XMLSize_t count() const { return fIdCounter; }

    // Forgets every id (the elements are the caller's business).
    void clear()
    {
        for (XMLSize_t id = 1; id <= fIdCounter; ++id)
            fIdPtrs[id] = nullptr;
        fIdCounter = 0;
    }

private:
    PoolIdArray(const PoolIdArray&) = delete;
    PoolIdArray& operator=(const PoolIdArray&) = delete;

    MemoryManager* fMemoryManager;
    TElem** fIdPtrs;
    XMLSize_t fIdPtrsCount;
    XMLSize_t fIdCounter;
};

} // namespace tarkelc_3_1

#endif
