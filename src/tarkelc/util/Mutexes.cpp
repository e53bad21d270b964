/*
 * Forwards mutex work to XMLPlatformUtils and ties it to object lifetimes: XMLMutex owns a handle,
 * XMLMutexLock a locked period.
 */
#include <tarkelc/util/Mutexes.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

XMLMutex::XMLMutex(MemoryManager* manager)
    : fHandle(nullptr)
    , fManager(manager ? manager : XMLPlatformUtils::fgMemoryManager)
{
    // Created with the stored manager, because the destructor closes the handle with that same
    // one.
    fHandle = XMLPlatformUtils::makeMutex(fManager);
}

XMLMutex::~XMLMutex()
{
    if (fHandle) {
        XMLPlatformUtils::closeMutex(fHandle, fManager);
        fHandle = nullptr;
    }
}

void XMLMutex::lock()
{
    XMLPlatformUtils::lockMutex(fHandle);
}

void XMLMutex::unlock()
{
    XMLPlatformUtils::unlockMutex(fHandle);
}

XMLMutexLock::XMLMutexLock(XMLMutex* mutex)
    : fMutex(mutex)
{
    fMutex->lock();
}

XMLMutexLock::~XMLMutexLock()
{
    fMutex->unlock();
}

} // namespace tarkelc_3_1
