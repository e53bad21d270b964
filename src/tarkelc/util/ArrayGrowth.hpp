// Allocation helpers shared by the containers: pointer arrays obtained from a
// memory manager, and the growth of the id arrays of the pools. A new array is
// always obtained before the old one is released, so a failed allocation
// leaves the container as it was.
#ifndef TARKELC_ARRAYGROWTH_HPP
#define TARKELC_ARRAYGROWTH_HPP

#include <tarkelc/util/MemoryManager.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>

#include <cstring>

namespace tarkelc_3_1 {

struct TARKELC_EXPORT ArrayGrowth {
    // Raw room for `count` objects of `size` bytes; a size that cannot be
    // represented is treated as exhausted memory.
    static void* allocate(XMLSize_t count, XMLSize_t size, MemoryManager* manager)
    {
        if (size && count > ~XMLSize_t(0) / size)
            throw OutOfMemoryException();
        return manager->allocate(count * size);
    }

    // An array of `count` null pointers (null for a count of 0).
    template <class T>
    static T** allocatePointers(XMLSize_t count, MemoryManager* manager)
    {
        if (!count)
            return nullptr;
        T** list = static_cast<T**>(allocate(count, sizeof(T*), manager));
        std::memset(list, 0, count * sizeof(T*));
        return list;
    }

    // Replaces `list` by an array of `newCount` pointers holding its first
    // `used` entries, the rest null.
    template <class T>
    static T** growPointers(T** list, XMLSize_t used, XMLSize_t newCount, MemoryManager* manager)
    {
        T** grown = static_cast<T**>(allocate(newCount, sizeof(T*), manager));
        if (used)
            std::memcpy(grown, list, used * sizeof(T*));
        std::memset(grown + used, 0, (newCount - used) * sizeof(T*));
        if (list)
            manager->deallocate(list);
        return grown;
    }

    // The capacity a vector of `count` elements needs for `extra` more: 0
    // when `capacity` serves already, else the larger of what is needed and
    // `grown`. A vector whose array was released (`hasArray` false) gets at
    // least its former capacity back.
    static XMLSize_t vectorCapacityFor(XMLSize_t count, XMLSize_t extra, XMLSize_t capacity,
                                       bool hasArray, XMLSize_t grown)
    {
        if (extra > ~XMLSize_t(0) - count)
            throw OutOfMemoryException();
        const XMLSize_t needed = count + extra;
        if (!hasArray)
            return needed > capacity ? needed : capacity;
        if (needed <= capacity)
            return 0;
        return needed > grown ? needed : grown;
    }

    // Capacity of an id array that must take index `id`: one and a half
    // times the old one, and always enough for `id`.
    static XMLSize_t idCapacityFor(XMLSize_t capacity, XMLSize_t id)
    {
        const XMLSize_t grown = static_cast<XMLSize_t>(static_cast<double>(capacity) * 1.5);
        return grown > id ? grown : id + 1;
    }
};

} // namespace tarkelc_3_1

#endif
