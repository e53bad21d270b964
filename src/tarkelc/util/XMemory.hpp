// Base class of every heap object of the library. Its operator new records the
// allocating manager in a header in front of the object, so that delete always
// returns the block to the manager it came from.
#ifndef TARKELC_XMEMORY_HPP
#define TARKELC_XMEMORY_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

class TARKELC_EXPORT XMemory {
public:
    void* operator new(std::size_t size);
    void* operator new(std::size_t size, MemoryManager* memMgr);
    void* operator new(std::size_t size, const char* file, int line);
    void* operator new(std::size_t size, void* ptr) { (void)size; return ptr; }

    void operator delete(void* p);
    void operator delete(void* p, MemoryManager* memMgr);
    void operator delete(void* p, const char* file, int line);
    void operator delete(void*, void*) {}

protected:
    XMemory() {}
    XMemory(const XMemory&) {}
    XMemory& operator=(const XMemory&) { return *this; }
    ~XMemory() {}
};

// The manager to allocate from: `manager` itself, checked. A null manager
// (the default argument before Initialize or after Terminate is one) throws
// XMLPlatformUtilsException while the library is not initialised and
// NullPointerException otherwise, instead of crashing later.
TARKELC_EXPORT MemoryManager* requireMemoryManager(MemoryManager* manager);

} // namespace tarkelc_3_1

#endif
