/*
 * Serves bytes from a memory block through the BinInputStream interface. The constructor settles
 * who owns the block, readBytes copies from it and moves fCurIndex forward, and the destructor
 * frees it unless it was only referenced. A referenced block must outlive the stream.
 */
#include <tarkelc/util/BinMemInputStream.hpp>
#include <tarkelc/util/MemoryManager.hpp>

#include <cstring>

namespace tarkelc_3_1 {

BinMemInputStream::BinMemInputStream(const XMLByte* const initData, const XMLSize_t capacity,
                                     const BufOpts bufOpt, MemoryManager* const manager)
    : fBuffer(initData), fBufOpt(bufOpt), fCapacity(capacity), fCurIndex(0), fMemoryManager(manager)
{
    if (fBufOpt == BufOpt_Copy) {
        // At least one byte is requested, so an empty copy still has a buffer for the destructor
        // to free.
        XMLByte* copy = static_cast<XMLByte*>(fMemoryManager->allocate(capacity ? capacity : 1));
        if (capacity)
            std::memcpy(copy, initData, capacity);
        fBuffer = copy;
    }
}

BinMemInputStream::~BinMemInputStream()
{
    if (fBufOpt != BufOpt_Reference)
        fMemoryManager->deallocate(const_cast<XMLByte*>(fBuffer));
}

XMLSize_t BinMemInputStream::readBytes(XMLByte* const toFill, const XMLSize_t maxToRead)
{
    // fCurIndex never passes fCapacity, so this cannot wrap. With capacity 10 and index 8, a
    // request for 4 copies 2 bytes, and the next call returns 0, meaning end of data.
    const XMLSize_t left = fCapacity - fCurIndex;
    const XMLSize_t count = maxToRead < left ? maxToRead : left;
    if (count) {
        std::memcpy(toFill, fBuffer + fCurIndex, count);
        fCurIndex += count;
    }
    return count;
}

} // namespace tarkelc_3_1
