/*
 * Writes bytes to a file that is opened by name at construction and closed at destruction. The
 * handle is the only position state: size, position and rewinding are all passed to
 * XMLPlatformUtils.
 */
#include <tarkelc/util/BinFileOutputStream.hpp>

namespace tarkelc_3_1 {

BinFileOutputStream::BinFileOutputStream(const XMLCh* const fileName, MemoryManager* const manager)
    : fSource(XMLPlatformUtils::openFileToWrite(fileName, manager)), fMemoryManager(manager)
{
}

BinFileOutputStream::BinFileOutputStream(const char* const fileName, MemoryManager* const manager)
    : fSource(XMLPlatformUtils::openFileToWrite(fileName, manager)), fMemoryManager(manager)
{
}

BinFileOutputStream::~BinFileOutputStream()
{
    // Nothing is closed when the open failed and left the handle null.
    if (fSource)
        XMLPlatformUtils::closeFile(fSource, fMemoryManager);
}

XMLFilePos BinFileOutputStream::getSize() const
{
    return XMLPlatformUtils::fileSize(fSource, fMemoryManager);
}

void BinFileOutputStream::reset()
{
    XMLPlatformUtils::resetFile(fSource, fMemoryManager);
}

XMLFilePos BinFileOutputStream::curPos() const
{
    return XMLPlatformUtils::curFilePos(fSource, fMemoryManager);
}

void BinFileOutputStream::writeBytes(const XMLByte* const toGo, const XMLSize_t maxToWrite)
{
    // An empty write never reaches the platform call.
    if (maxToWrite)
        XMLPlatformUtils::writeBufferToFile(fSource, maxToWrite, toGo, fMemoryManager);
}

} // namespace tarkelc_3_1
