#include <tarkelc/dom/impl/DOMHeapBlockCache.hpp>
#include <tarkelc/util/MemoryManager.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLInitializer.hpp>

#include <mutex>

namespace tarkelc_3_1 {

namespace {

// Blocks come in few sizes (they double from the initial to the largest
// size), so a short table of exact sizes, each with a stack of blocks
// linked through their first word, is enough.
struct SizeClass {
    XMLSize_t size;
    void* head;
};

const int kClasses = 16;

struct Cache {
    std::mutex lock;
    SizeClass classes[kClasses] = {};
    XMLSize_t kept = 0;
    bool running = false;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

} // namespace

// Only the library's own process-wide manager: an application that gave
// its own manager to Initialize sees every block it hands out come back.
bool DOMHeapBlockCache::usable(MemoryManager* manager)
{
    return manager && manager == XMLPlatformUtils::fgMemoryManager
           && XMLPlatformUtils::fgMemMgrAdopted;
}


void* DOMHeapBlockCache::take(MemoryManager* manager, XMLSize_t size)
{
    if (!usable(manager))
        return nullptr;
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    for (SizeClass& sc : c.classes) {
        if (sc.size == size && sc.head) {
            void* block = sc.head;
            sc.head = *static_cast<void**>(block);
            c.kept -= size;
            return block;
        }
    }
    return nullptr;
}

bool DOMHeapBlockCache::keep(MemoryManager* manager, void* block, XMLSize_t size)
{
    if (!usable(manager) || size < sizeof(void*) || size > kLimit)
        return false;
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    if (!c.running || c.kept + size > kLimit)
        return false;
    SizeClass* slot = nullptr;
    for (SizeClass& sc : c.classes) {
        if (sc.size == size) {
            slot = &sc;
            break;
        }
        if (!slot && !sc.head)
            slot = &sc;   // a free class, taken if no class has this size
    }
    if (!slot)
        return false;
    slot->size = size;
    *static_cast<void**>(block) = slot->head;
    slot->head = block;
    c.kept += size;
    return true;
}

void DOMHeapBlockCache::stop()
{
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    c.running = false;
    for (SizeClass& sc : c.classes) {
        while (sc.head) {
            void* next = *static_cast<void**>(sc.head);
            XMLPlatformUtils::fgMemoryManager->deallocate(sc.head);
            sc.head = next;
        }
        sc.size = 0;
    }
    c.kept = 0;
}

void DOMHeapBlockCache::start()
{
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    c.running = true;
}

XMLSize_t DOMHeapBlockCache::keptBytes()
{
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.kept;
}

void XMLInitializer::initializeDOMHeapBlockCache()
{
    DOMHeapBlockCache::start();
}

void XMLInitializer::terminateDOMHeapBlockCache()
{
    DOMHeapBlockCache::stop();
}

} // namespace tarkelc_3_1
