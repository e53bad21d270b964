#ifndef TARKELC_DOMHEAPBLOCKCACHE_HPP
#define TARKELC_DOMHEAPBLOCKCACHE_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

// Heap blocks of released documents, kept for the next documents of the
// process. A program that parses one document after another then reuses
// memory it has already touched instead of taking fresh pages from the
// system (and faulting each of them in) for every document. Only blocks of
// the process-wide memory manager are kept (an application's manager may be
// gone by the time the cache is emptied), at most kLimit bytes in all.
class DOMHeapBlockCache
{
public:
    enum { kLimit = 32 * 1024 * 1024 };

    // A kept block of exactly `size` bytes from `manager`, or null.
    static void* take(MemoryManager* manager, XMLSize_t size);
    // Keeps the block; false when the caller must give it back to `manager`.
    static bool keep(MemoryManager* manager, void* block, XMLSize_t size);
    // Gives every kept block back to the process-wide manager and stops
    // keeping blocks until the next call of start.
    static void stop();
    static void start();
    // Bytes kept at the moment.
    static XMLSize_t keptBytes();

private:
    static bool usable(MemoryManager* manager);
};

} // namespace tarkelc_3_1

#endif
