/*
 * Gathers small writes in a memory buffer and passes them to an open file in larger blocks. The
 * constructors open the file first and allocate the buffer second, so a finished object has both.
 * writeChars copies into the buffer or, for big blocks, goes around it; flush empties it, and the
 * destructor flushes before closing the file. fIndex counts the bytes still pending in the buffer.
 */
#include <tarkelc/framework/LocalFileFormatTarget.hpp>

#include <tarkelc/util/IOException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {
const XMLSize_t kInitialCapacity = 1024;
const XMLSize_t kMaxBuffered = 0x10000;
} // namespace

LocalFileFormatTarget::LocalFileFormatTarget(const XMLCh* const fileName,
                                             MemoryManager* const manager)
    : fSource(nullptr), fDataBuf(nullptr), fIndex(0), fCapacity(kInitialCapacity),
      fMemoryManager(manager)
{
    fSource = XMLPlatformUtils::openFileToWrite(fileName, manager);
    if (!fSource)
        ThrowXMLwithMemMgr1(IOException, XMLExcepts::UnableToOpenFile, fileName, manager);
    allocateBuffer();
}

LocalFileFormatTarget::LocalFileFormatTarget(const char* const fileName,
                                             MemoryManager* const manager)
    : fSource(nullptr), fDataBuf(nullptr), fIndex(0), fCapacity(kInitialCapacity),
      fMemoryManager(manager)
{
    fSource = XMLPlatformUtils::openFileToWrite(fileName, manager);
    if (!fSource)
        ThrowXMLwithMemMgr1(IOException, XMLExcepts::UnableToOpenFile, fileName, manager);
    allocateBuffer();
}

void LocalFileFormatTarget::allocateBuffer()
{
    try {
        fDataBuf = static_cast<XMLByte*>(fMemoryManager->allocate(fCapacity));
    } catch (...) {
        // The exception leaves the constructor, so the destructor will not run; without this call
        // the open handle would leak.
        XMLPlatformUtils::closeFile(fSource, fMemoryManager);
        throw;
    }
}

LocalFileFormatTarget::~LocalFileFormatTarget()
{
    try {
        flush();
    } catch (const OutOfMemoryException&) {
    } catch (...) {
        // A destructor cannot report a failed write; the file is closed anyway.
    }
    try {
        XMLPlatformUtils::closeFile(fSource, fMemoryManager);
    } catch (...) {
    }
    fMemoryManager->deallocate(fDataBuf);
}

void LocalFileFormatTarget::writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                                       XMLFormatter* const)
{
    if (!count)
        return;
    if (count > 0xFFFF) {
        // Pending bytes must reach the file first, or the large block would overtake earlier
        // output.
        flush();
        XMLPlatformUtils::writeBufferToFile(fSource, count, toWrite, fMemoryManager);
        return;
    }
    if (fIndex + count > fCapacity && fCapacity < kMaxBuffered) {
        XMLSize_t newCap = fCapacity;
        // With 1000 bytes pending and 3000 more, 1024 doubles to 2048 and then 4096. Doubling ends
        // at 65536 even if that is still too small; the flush below then makes room.
        while (newCap < kMaxBuffered && fIndex + count > newCap)
            newCap *= 2;
        // Allocated before the old buffer is freed, so a failure leaves the pending bytes intact.
        XMLByte* newBuf = static_cast<XMLByte*>(fMemoryManager->allocate(newCap));
        std::memcpy(newBuf, fDataBuf, fIndex);
        fMemoryManager->deallocate(fDataBuf);
        fDataBuf = newBuf;
        fCapacity = newCap;
    }
    // Reached only at full capacity, 65536. After the flush fIndex is 0 and count is at most
    // 65535, so the copy fits.
    if (fIndex + count > fCapacity)
        flush();
    std::memcpy(fDataBuf + fIndex, toWrite, count);
    fIndex += count;
}

void LocalFileFormatTarget::flush()
{
    if (fSource && fIndex) {
        // Cleared first so that a failing write is not repeated by the destructor.
        const XMLSize_t n = fIndex;
        fIndex = 0;
        XMLPlatformUtils::writeBufferToFile(fSource, n, fDataBuf, fMemoryManager);
    }
}

} // namespace tarkelc_3_1
