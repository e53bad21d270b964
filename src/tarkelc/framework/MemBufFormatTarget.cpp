#include <tarkelc/framework/MemBufFormatTarget.hpp>

#include <cstring>

namespace tarkelc_3_1 {

MemBufFormatTarget::MemBufFormatTarget(XMLSize_t initCapacity, MemoryManager* const manager)
    : fMemoryManager(manager), fDataBuf(nullptr), fIndex(0), fCapacity(initCapacity)
{
    // Four spare bytes past the capacity hold the terminator of getRawBuffer.
    fDataBuf = static_cast<XMLByte*>(fMemoryManager->allocate(fCapacity + 4));
}

MemBufFormatTarget::~MemBufFormatTarget()
{
    fMemoryManager->deallocate(fDataBuf);
}

void MemBufFormatTarget::writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                                    XMLFormatter* const)
{
    if (!count)
        return;
    if (fIndex + count >= fCapacity)
        grow(fIndex + count);
    std::memcpy(fDataBuf + fIndex, toWrite, count);
    fIndex += count;
}

void MemBufFormatTarget::grow(XMLSize_t needed)
{
    // Every growth copies the bytes so far into memory not touched before;
    // quadrupling keeps the copies (and the fresh pages they fault in) to a
    // third of the output, doubling past 64 MB bounds the unused tail.
    const XMLSize_t newCap = needed < (XMLSize_t(64) << 20) ? needed * 4 : needed * 2;
    XMLByte* newBuf = static_cast<XMLByte*>(fMemoryManager->allocate(newCap + 4));
    std::memcpy(newBuf, fDataBuf, fIndex);
    fMemoryManager->deallocate(fDataBuf);
    fDataBuf = newBuf;
    fCapacity = newCap;
}

const XMLByte* MemBufFormatTarget::getRawBuffer() const
{
    // The terminator lives in the spare bytes; the buffer is ours to write.
    std::memset(fDataBuf + fIndex, 0, 4);
    return fDataBuf;
}

void MemBufFormatTarget::reset()
{
    fIndex = 0;
}

} // namespace tarkelc_3_1
