// Scope guards: Janitor deletes an object, ArrayJanitor frees an array
// (through its memory manager, or delete[] without one), unless released.
#ifndef TARKELC_JANITOR_HPP
#define TARKELC_JANITOR_HPP

#include <tarkelc/util/MemoryManager.hpp>

namespace tarkelc_3_1 {

template <class T>
class Janitor {
public:
    explicit Janitor(T* const toDelete) : fData(toDelete) {}
    ~Janitor() { reset(); }

    T* get() const { return fData; }
    T* release()
    {
        T* p = fData;
        fData = nullptr;
        return p;
    }
    // Deletes the held object and takes `p`; re-taking the held object
    // keeps it alive.
    void reset(T* p = nullptr)
    {
        if (fData && fData != p)
            delete fData;
        fData = p;
    }
    bool isDataNull() const { return fData == nullptr; }
    T& operator*() const { return *fData; }
    T* operator->() const { return fData; }

private:
    Janitor(const Janitor&) = delete;
    Janitor& operator=(const Janitor&) = delete;
    T* fData;
};

template <class T>
class ArrayJanitor {
public:
    explicit ArrayJanitor(T* const toDelete) : fData(toDelete), fMemoryManager(nullptr) {}
    ArrayJanitor(T* toDelete, MemoryManager* const manager)
        : fData(toDelete), fMemoryManager(manager) {}
    ~ArrayJanitor() { reset(); }

    T* get() const { return fData; }
    T* release()
    {
        T* p = fData;
        fData = nullptr;
        return p;
    }
    // Frees the held array and takes `p` (to be freed with delete[]);
    // re-taking the held array keeps it and its manager.
    void reset(T* p = nullptr)
    {
        if (p == fData)
            return;
        if (fData) {
            if (fMemoryManager)
                fMemoryManager->deallocate(const_cast<void*>(static_cast<const void*>(fData)));
            else
                delete[] fData;
        }
        fData = p;
        fMemoryManager = nullptr;
    }
    void reset(T* p, MemoryManager* const manager)
    {
        reset(p);
        fMemoryManager = manager;
    }
    T& operator[](XMLSize_t index) const { return fData[index]; }

private:
    ArrayJanitor(const ArrayJanitor&) = delete;
    ArrayJanitor& operator=(const ArrayJanitor&) = delete;
    T* fData;
    MemoryManager* fMemoryManager;
};

// Calls a cleanup member function on an object unless released; used by
// constructors that allocate several members.
template <class T>
class CleanupType {
public:
    typedef void (T::*MFPT)();
    CleanupType(T* obj, MFPT fn) : fObj(obj), fFn(fn) {}
    ~CleanupType()
    {
        if (fObj)
            (fObj->*fFn)();
    }
    void release() { fObj = nullptr; }

private:
    CleanupType(const CleanupType&) = delete;
    CleanupType& operator=(const CleanupType&) = delete;
    T* fObj;
    MFPT fFn;
};

} // namespace tarkelc_3_1

#endif
