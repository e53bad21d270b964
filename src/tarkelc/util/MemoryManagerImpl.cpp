/*
 * Serves memory from the global operator new and delete. A null result or an exception during
 * allocation becomes OutOfMemoryException, so callers of allocate() need no null check.
 */
#include <tarkelc/util/MemoryManagerImpl.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>

#include <new>

namespace tarkelc_3_1 {

MemoryManager* MemoryManagerImpl::getExceptionMemoryManager()
{
    return this;
}

void* MemoryManagerImpl::allocate(XMLSize_t size)
{
    void* p = nullptr;
    try {
        p = ::operator new(size, std::nothrow);
    } catch (...) {
        throw OutOfMemoryException();
    }
    if (!p)
        throw OutOfMemoryException();
    return p;
}

void MemoryManagerImpl::deallocate(void* p)
{
    if (p)
        ::operator delete(p);
}

} // namespace tarkelc_3_1
