/*
 * Keeps pointers to implementations in an array that grows by doubling.
 */
#include <tarkelc/dom/impl/DOMImplementationListImpl.hpp>

#include <tarkelc/util/MemoryManager.hpp>

#include <cstring>

namespace tarkelc_3_1 {

DOMImplementationListImpl::DOMImplementationListImpl(MemoryManager* manager)
    : fList(nullptr), fCount(0), fCapacity(0), fMemoryManager(manager)
{
}

DOMImplementationListImpl::~DOMImplementationListImpl()
{
    // Only the array is freed; the implementations in it are not owned by the list.
    fMemoryManager->deallocate(fList);
}

DOMImplementation* DOMImplementationListImpl::item(XMLSize_t index) const
{
    return index < fCount ? fList[index] : nullptr;
}

void DOMImplementationListImpl::add(DOMImplementation* impl)
{
    if (fCount == fCapacity) {
        // The first add makes room for 3 entries, later ones double it: 3, 6, 12.
        const XMLSize_t newCap = fCapacity ? fCapacity * 2 : 3;
        DOMImplementation** grown = static_cast<DOMImplementation**>(
            fMemoryManager->allocate(newCap * sizeof(DOMImplementation*)));
        // The first time there is no old array to copy from.
        if (fCount)
            std::memcpy(grown, fList, fCount * sizeof(DOMImplementation*));
        fMemoryManager->deallocate(fList);
        fList = grown;
        fCapacity = newCap;
    }
    fList[fCount++] = impl;
}

void DOMImplementationListImpl::release()
{
    // Valid only for a list made with new, which must not be touched afterwards.
    delete this;
}

} // namespace tarkelc_3_1
