// The allocation interface every library object receives and keeps.
#ifndef TARKELC_MEMORYMANAGER_HPP
#define TARKELC_MEMORYMANAGER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT MemoryManager {
public:
    virtual ~MemoryManager() {}

    // The manager exception objects allocate their texts from.
    virtual MemoryManager* getExceptionMemoryManager() = 0;
    virtual void* allocate(XMLSize_t size) = 0;
    virtual void deallocate(void* p) = 0;

protected:
    MemoryManager() {}

private:
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;
};

} // namespace tarkelc_3_1

#endif
