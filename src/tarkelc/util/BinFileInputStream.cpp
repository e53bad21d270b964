/*
 * Reads a file through the XMLPlatformUtils functions and keeps its own count of the bytes
 * delivered. The constructors either open a file by name or adopt a handle, and the destructor
 * closes whichever it holds.
 */
#include <tarkelc/util/BinFileInputStream.hpp>

namespace tarkelc_3_1 {

BinFileInputStream::BinFileInputStream(const XMLCh* const fileName, MemoryManager* const manager)
    : fSource(XMLPlatformUtils::openFile(fileName, manager)), fMemoryManager(manager), fBytesRead(0)
{
}

BinFileInputStream::BinFileInputStream(const char* const fileName, MemoryManager* const manager)
    : fSource(XMLPlatformUtils::openFile(fileName, manager)), fMemoryManager(manager), fBytesRead(0)
{
}

BinFileInputStream::BinFileInputStream(const FileHandle toAdopt, MemoryManager* const manager)
    : fSource(toAdopt), fMemoryManager(manager), fBytesRead(0)
{
}

BinFileInputStream::~BinFileInputStream()
{
    // The handle is null when the open failed.
    if (fSource)
        XMLPlatformUtils::closeFile(fSource, fMemoryManager);
}

XMLFilePos BinFileInputStream::getSize() const
{
    return XMLPlatformUtils::fileSize(fSource, fMemoryManager);
}

void BinFileInputStream::reset()
{
    XMLPlatformUtils::resetFile(fSource, fMemoryManager);
    // curPos() reports this counter, so it must go back along with the file position.
    fBytesRead = 0;
}

XMLSize_t BinFileInputStream::readBytes(XMLByte* const toFill, const XMLSize_t maxToRead)
{
    const XMLSize_t got = XMLPlatformUtils::readFileBuffer(fSource, maxToRead, toFill, fMemoryManager);
    // Adds what was actually read, which may be less than maxToRead.
    fBytesRead += got;
    return got;
}

} // namespace tarkelc_3_1
