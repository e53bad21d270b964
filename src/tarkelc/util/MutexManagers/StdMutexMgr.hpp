// Mutex manager on std::recursive_mutex: re-entrant for the owning thread.
#ifndef TARKELC_STDMUTEXMGR_HPP
#define TARKELC_STDMUTEXMGR_HPP

#include <tarkelc/util/XMLMutexMgr.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT StdMutexMgr : public XMLMutexMgr {
public:
    StdMutexMgr() {}
    ~StdMutexMgr() override {}

    XMLMutexHandle mutexCreate(MemoryManager* manager) override;
    void mutexClose(XMLMutexHandle mtx, MemoryManager* manager) override;
    void mutexLock(XMLMutexHandle mtx) override;
    void mutexUnlock(XMLMutexHandle mtx) override;
};

} // namespace tarkelc_3_1

#endif
