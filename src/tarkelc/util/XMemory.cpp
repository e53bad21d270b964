/*
 * Puts a header holding the allocating manager in front of each block that the allocating forms of
 * operator new hand out, and reads it back on delete. Those forms meet in allocateWithHeader and
 * the matching deletes in releaseWithHeader, so both must use the same header size.
 */
#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/util/MemoryManager.hpp>
#include <tarkelc/util/NullPointerException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLPlatformUtilsException.hpp>

#include <cassert>

namespace tarkelc_3_1 {

namespace {
// Size of the header that holds the manager pointer, kept 8-byte aligned.
inline XMLSize_t headerSize()
{
    return XMLPlatformUtils::alignPointerForNewBlockAllocation(sizeof(MemoryManager*));
}

void* allocateWithHeader(std::size_t size, MemoryManager* mgr)
{
    requireMemoryManager(mgr);
    const XMLSize_t header = headerSize();
    // With an 8-byte header, a request for 40 bytes takes 48 from the manager and the caller gets
    // block + 8; delete subtracts the same 8.
    void* block = mgr->allocate(header + size);
    *static_cast<MemoryManager**>(block) = mgr;
    return static_cast<char*>(block) + header;
}

void releaseWithHeader(void* p)
{
    if (!p)
        return;
    void* block = static_cast<char*>(p) - headerSize();
    MemoryManager* mgr = *static_cast<MemoryManager**>(block);
    mgr->deallocate(block);
}
} // namespace

MemoryManager* requireMemoryManager(MemoryManager* manager)
{
    if (manager)
        return manager;
    if (!XMLPlatformUtils::isInitialized())
        ThrowXML(XMLPlatformUtilsException, XMLExcepts::NULLPointer);
    ThrowXML(NullPointerException, XMLExcepts::NULLPointer);
}

void* XMemory::operator new(std::size_t size)
{
    return allocateWithHeader(size, XMLPlatformUtils::fgMemoryManager);
}

void* XMemory::operator new(std::size_t size, MemoryManager* memMgr)
{
    return allocateWithHeader(size, memMgr);
}

void* XMemory::operator new(std::size_t size, const char*, int)
{
    return operator new(size);
}

void XMemory::operator delete(void* p)
{
    releaseWithHeader(p);
}

// The language calls this form when a constructor throws after new (memMgr). The header, not
// memMgr, decides which manager gets the block back.
void XMemory::operator delete(void* p, MemoryManager* memMgr)
{
    assert(memMgr != 0 && "manager != 0");
    (void)memMgr;
    releaseWithHeader(p);
}

void XMemory::operator delete(void* p, const char*, int)
{
    operator delete(p);
}

} // namespace tarkelc_3_1
