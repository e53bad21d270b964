// XMLMutex wraps a platform mutex handle; XMLMutexLock holds one for a scope.
#ifndef TARKELC_MUTEXES_HPP
#define TARKELC_MUTEXES_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

class TARKELC_EXPORT XMLMutex : public XMemory {
public:
    // A null manager selects XMLPlatformUtils::fgMemoryManager.
    explicit XMLMutex(MemoryManager* manager = nullptr);
    ~XMLMutex();

    void lock();
    void unlock();

private:
    XMLMutex(const XMLMutex&) = delete;
    XMLMutex& operator=(const XMLMutex&) = delete;

    void* fHandle;
    MemoryManager* fManager;
};

// Locks on construction and unlocks on destruction, so early returns and exceptions also unlock.
class TARKELC_EXPORT XMLMutexLock : public XMemory {
public:
    explicit XMLMutexLock(XMLMutex* mutex);
    ~XMLMutexLock();

private:
    XMLMutexLock(const XMLMutexLock&) = delete;
    XMLMutexLock& operator=(const XMLMutexLock&) = delete;

    // Not owned; must be non-null and outlive this object, since the destructor unlocks through
    // it.
    XMLMutex* fMutex;
};

} // namespace tarkelc_3_1

#endif
