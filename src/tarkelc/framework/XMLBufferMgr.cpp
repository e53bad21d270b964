/*
 * Lends buffers from a fixed array of slots, each filled on first need and then kept for reuse
 * until the manager dies. The in-use flag inside each buffer is the only record of a loan.
 */
#include <tarkelc/framework/XMLBufferMgr.hpp>
#include <tarkelc/util/RuntimeException.hpp>

namespace tarkelc_3_1 {

constexpr XMLSize_t XMLBufferMgr::kBufferCount;

XMLBufferMgr::XMLBufferMgr(MemoryManager* manager) : fBufList(), fMemoryManager(manager) {}

XMLBufferMgr::~XMLBufferMgr()
{
    // Buffers still on loan are deleted too, so no XMLBufBid may outlive its manager.
    for (XMLBuffer* buffer : fBufList)
        delete buffer;
}

XMLBuffer& XMLBufferMgr::bidOnBuffer()
{
    for (XMLBuffer*& slot : fBufList) {
        if (!slot) {
            slot = new (fMemoryManager) XMLBuffer(1023, fMemoryManager);
        } else if (slot->getInUse()) {
            continue;
        } else {
            slot->reset();
        }
        slot->setInUse(true);
        return *slot;
    }
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NoMoreBuffersAvailable, fMemoryManager);
}

void XMLBufferMgr::releaseBuffer(XMLBuffer& toRelease)
{
    for (XMLBuffer* buffer : fBufList) {
        if (buffer == &toRelease) {
            // The content stays until the next bid resets it.
            buffer->setInUse(false);
            return;
        }
    }
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::BufferIsNotFoundInThe, fMemoryManager);
}

XMLSize_t XMLBufferMgr::getAvailableBufferCount() const
{
    XMLSize_t inUse = 0;
    for (const XMLBuffer* buffer : fBufList) {
        if (buffer && buffer->getInUse())
            ++inUse;
    }
    // Slots not yet filled count as available: with 3 buffers made and 2 lent, the result is 30.
    return kBufferCount - inUse;
}

} // namespace tarkelc_3_1
