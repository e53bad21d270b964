// A memory manager for tests: counts live blocks and bytes, and can be told
// to fail the n-th allocation from now on.
#ifndef TARKELC_TESTS_COUNTINGMEMORYMANAGER_HPP
#define TARKELC_TESTS_COUNTINGMEMORYMANAGER_HPP

#include <tarkelc/util/MemoryManager.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>

#include <cstdlib>
#include <map>

namespace tarkelc_tests {

class CountingMemoryManager : public tarkelc::MemoryManager {
public:
    ~CountingMemoryManager() override { ++fgDeleted; }

    tarkelc::MemoryManager* getExceptionMemoryManager() override { return this; }

    void* allocate(tarkelc::XMLSize_t size) override
    {
        if (fFailAfter >= 0 && fFailAfter-- == 0)
            throw tarkelc::OutOfMemoryException();
        void* p = std::malloc(size ? size : 1);
        if (!p)
            throw tarkelc::OutOfMemoryException();
        fBlocks[p] = size;
        fLiveBytes += size;
        ++fTotalAllocations;
        return p;
    }

    void deallocate(void* p) override
    {
        if (!p)
            return;
        auto it = fBlocks.find(p);
        if (it == fBlocks.end()) {
            ++fForeignFrees;
            return;
        }
        fLiveBytes -= it->second;
        fBlocks.erase(it);
        std::free(p);
    }

    // Fails the allocation after the next `n` successful ones; -1 never.
    void failAfter(long n) { fFailAfter = n; }

    std::size_t liveBlocks() const { return fBlocks.size(); }
    std::size_t liveBytes() const { return fLiveBytes; }
    std::size_t totalAllocations() const { return fTotalAllocations; }
    std::size_t foreignFrees() const { return fForeignFrees; }

    // Number of CountingMemoryManager objects destroyed so far.
    static inline int fgDeleted = 0;

private:
    std::map<void*, std::size_t> fBlocks;
    std::size_t fLiveBytes = 0;
    std::size_t fTotalAllocations = 0;
    std::size_t fForeignFrees = 0;
    long fFailAfter = -1;
};

} // namespace tarkelc_tests

#endif
