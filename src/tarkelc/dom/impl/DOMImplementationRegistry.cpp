/*
 * Keeps the process-wide list of DOM implementation sources and searches it by feature string.
 * XMLInitializer must set up the mutex and the array first; after that each access to the array
 * goes through the mutex. Lookups run from the newest source to the oldest, so a later
 * registration takes precedence over an earlier one.
 */
#include <tarkelc/dom/DOMImplementationRegistry.hpp>

#include <tarkelc/dom/DOMImplementationList.hpp>
#include <tarkelc/dom/DOMImplementationSource.hpp>
#include <tarkelc/dom/impl/DOMImplementationImpl.hpp>
#include <tarkelc/dom/impl/DOMImplementationListImpl.hpp>
#include <tarkelc/util/Mutexes.hpp>
#include <tarkelc/util/XMLInitializer.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {
XMLMutex* gRegistryMutex = nullptr;
DOMImplementationSource** gSources = nullptr;
XMLSize_t gSourceCount = 0;
XMLSize_t gSourceCapacity = 0;

// Appends a source; the caller holds the registry mutex.
void appendSource(DOMImplementationSource* source)
{
    if (gSourceCount == gSourceCapacity) {
        MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
        // Doubling works only because the capacity starts above 0.
        const XMLSize_t newCap = gSourceCapacity * 2;
        DOMImplementationSource** grown = static_cast<DOMImplementationSource**>(
            mm->allocate(newCap * sizeof(DOMImplementationSource*)));
        std::memcpy(grown, gSources, gSourceCount * sizeof(DOMImplementationSource*));
        mm->deallocate(gSources);
        gSources = grown;
        gSourceCapacity = newCap;
    }
    gSources[gSourceCount++] = source;
}

// Adds the library's own implementation at a lookup that finds the list empty, so that object need
// not exist yet when the registry is set up. The caller holds the registry mutex.
void ensureBuiltInSource()
{
    if (!gSourceCount)
        appendSource(DOMImplementationImpl::getDOMImplementationImpl());
}
} // namespace

void XMLInitializer::initializeDOMImplementationRegistry()
{
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    gRegistryMutex = new (mm) XMLMutex(mm);
    gSourceCapacity = 3;
    gSourceCount = 0;
    gSources = static_cast<DOMImplementationSource**>(
        mm->allocate(gSourceCapacity * sizeof(DOMImplementationSource*)));
}

void XMLInitializer::terminateDOMImplementationRegistry()
{
    // Only the array goes; the sources registered in it are not deleted.
    XMLPlatformUtils::fgMemoryManager->deallocate(gSources);
    gSources = nullptr;
    gSourceCount = 0;
    gSourceCapacity = 0;
    delete gRegistryMutex;
    gRegistryMutex = nullptr;
}

DOMImplementation* DOMImplementationRegistry::getDOMImplementation(const XMLCh* features)
{
    XMLMutexLock lock(gRegistryMutex);
    ensureBuiltInSource();
    for (XMLSize_t i = gSourceCount; i-- > 0;) {
        // The lock is held while the source answers, so a source must take care when it calls back
        // into the registry.
        if (DOMImplementation* impl = gSources[i]->getDOMImplementation(features))
            return impl;
    }
    return nullptr;
}

DOMImplementationList* DOMImplementationRegistry::getDOMImplementationList(const XMLCh* features)
{
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    DOMImplementationListImpl* list = new (mm) DOMImplementationListImpl(mm);
    XMLMutexLock lock(gRegistryMutex);
    ensureBuiltInSource();
    for (XMLSize_t i = gSourceCount; i-- > 0;) {
        DOMImplementationList* part = gSources[i]->getDOMImplementationList(features);
        // A source may answer null, which counts as an empty list.
        for (XMLSize_t j = 0; part && j < part->getLength(); ++j)
            list->add(part->item(j));
        // The partial list has served its purpose once its entries are copied; the implementations
        // themselves live on.
        if (part)
            part->release();
    }
    return list;
}

// The pointer is kept until termination, so the source must last that long.
void DOMImplementationRegistry::addSource(DOMImplementationSource* source)
{
    XMLMutexLock lock(gRegistryMutex);
    appendSource(source);
}

} // namespace tarkelc_3_1
