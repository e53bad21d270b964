/*
 * Builds each std::recursive_mutex in memory from the caller's manager and hands it out as an
 * untyped handle. Closing, locking and unlocking ignore a null handle.
 */
#include <tarkelc/util/MutexManagers/StdMutexMgr.hpp>
#include <tarkelc/util/MemoryManager.hpp>

#include <mutex>
#include <new>

namespace tarkelc_3_1 {

XMLMutexMgr::XMLMutexHandle StdMutexMgr::mutexCreate(MemoryManager* manager)
{
    void* raw = manager->allocate(sizeof(std::recursive_mutex));
    return new (raw) std::recursive_mutex();
}

void StdMutexMgr::mutexClose(XMLMutexHandle mtx, MemoryManager* manager)
{
    if (!mtx)
        return;
    // Placement new needs an explicit destructor call before the memory is returned.
    static_cast<std::recursive_mutex*>(mtx)->~recursive_mutex();
    manager->deallocate(mtx);
}

void StdMutexMgr::mutexLock(XMLMutexHandle mtx)
{
    if (mtx)
        static_cast<std::recursive_mutex*>(mtx)->lock();
}

void StdMutexMgr::mutexUnlock(XMLMutexHandle mtx)
{
    if (mtx)
        static_cast<std::recursive_mutex*>(mtx)->unlock();
}

} // namespace tarkelc_3_1
