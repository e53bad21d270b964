// Abstract mutex manager: creates, closes, locks and unlocks opaque handles.
#ifndef TARKELC_XMLMUTEXMGR_HPP
#define TARKELC_XMLMUTEXMGR_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

class TARKELC_EXPORT XMLMutexMgr : public XMemory {
public:
    typedef void* XMLMutexHandle;

    virtual ~XMLMutexMgr() {}
    virtual XMLMutexHandle mutexCreate(MemoryManager* manager) = 0;
    virtual void mutexClose(XMLMutexHandle mtx, MemoryManager* manager) = 0;
    virtual void mutexLock(XMLMutexHandle mtx) = 0;
    virtual void mutexUnlock(XMLMutexHandle mtx) = 0;
};

} // namespace tarkelc_3_1

#endif
