// The default memory manager: the global allocator, OutOfMemoryException on failure.
#ifndef TARKELC_MEMORYMANAGERIMPL_HPP
#define TARKELC_MEMORYMANAGERIMPL_HPP

#include <tarkelc/util/MemoryManager.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT MemoryManagerImpl : public MemoryManager {
public:
    MemoryManagerImpl() {}
    ~MemoryManagerImpl() override {}

    MemoryManager* getExceptionMemoryManager() override;
    void* allocate(XMLSize_t size) override;
    void deallocate(void* p) override;
};

} // namespace tarkelc_3_1

#endif
