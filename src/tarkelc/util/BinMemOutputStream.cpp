/*
 * Collects written bytes in one contiguous buffer that is replaced by a larger one when it fills.
 * writeBytes calls ensureCapacity before it copies, so a pointer taken from getRawBuffer may
 * dangle after a later write. The buffer is fCapacity + 4 bytes long, and those past fIndex stay
 * zero.
 */
#include <tarkelc/util/BinMemOutputStream.hpp>

#include <cstring>

namespace tarkelc_3_1 {

BinMemOutputStream::BinMemOutputStream(XMLSize_t initCapacity, MemoryManager* const manager)
    : fMemoryManager(manager), fDataBuf(nullptr), fIndex(0), fCapacity(initCapacity)
{
    // Room for a four-byte terminator past the capacity.
    fDataBuf = static_cast<XMLByte*>(fMemoryManager->allocate(fCapacity + 4));
    std::memset(fDataBuf, 0, fCapacity + 4);
}

BinMemOutputStream::~BinMemOutputStream()
{
    fMemoryManager->deallocate(fDataBuf);
}

void BinMemOutputStream::reset()
{
    fIndex = 0;
    // Clearing the whole buffer, not just fIndex, keeps zero bytes after whatever shorter content
    // is written next.
    std::memset(fDataBuf, 0, fCapacity + 4);
}

void BinMemOutputStream::writeBytes(const XMLByte* const toGo, const XMLSize_t maxToWrite)
{
    if (!maxToWrite)
        return;
    ensureCapacity(maxToWrite);
    std::memcpy(fDataBuf + fIndex, toGo, maxToWrite);
    fIndex += maxToWrite;
}

void BinMemOutputStream::ensureCapacity(XMLSize_t extraNeeded)
{
    if (fIndex + extraNeeded < fCapacity)
        return;
    // Doubling the needed size keeps reallocations rare: capacity 1023 with 1000 bytes held and 23
    // more to write gives 2046.
    const XMLSize_t newCap = (fIndex + extraNeeded) * 2;
    XMLByte* newBuf = static_cast<XMLByte*>(fMemoryManager->allocate(newCap + 4));
    std::memcpy(newBuf, fDataBuf, fIndex);
    std::memset(newBuf + fIndex, 0, newCap + 4 - fIndex);
    fMemoryManager->deallocate(fDataBuf);
    fDataBuf = newBuf;
    fCapacity = newCap;
}

} // namespace tarkelc_3_1
