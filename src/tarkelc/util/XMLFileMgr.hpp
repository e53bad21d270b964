// Abstract file manager. A FileHandle is opaque; null means "none". A failed
// open returns null; every other failure throws XMLPlatformUtilsException.
#ifndef TARKELC_XMLFILEMGR_HPP
#define TARKELC_XMLFILEMGR_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

// Being void*, it gets no type check: any object pointer converts to it, so pass only handles that
// came from the same file manager.
typedef void* FileHandle;

class TARKELC_EXPORT XMLFileMgr : public XMemory {
public:
    // Lets an implementation be deleted through a pointer to this base.
    virtual ~XMLFileMgr() {}

    virtual FileHandle fileOpen(const char* path, bool toWrite, MemoryManager* manager) = 0;
    virtual FileHandle fileOpen(const XMLCh* path, bool toWrite, MemoryManager* manager) = 0;
    // Yields the same handle type as fileOpen, so reading code need not tell the two apart.
    virtual FileHandle openStdIn(MemoryManager* manager) = 0;
    // The handle must not be used again afterwards.
    virtual void fileClose(FileHandle f, MemoryManager* manager) = 0;
    virtual void fileReset(FileHandle f, MemoryManager* manager) = 0;
    virtual XMLFilePos curPos(FileHandle f, MemoryManager* manager) = 0;
    virtual XMLFilePos fileSize(FileHandle f, MemoryManager* manager) = 0;
    // The buffer must have room for byteCount bytes; the result is the number read.
    virtual XMLSize_t fileRead(FileHandle f, XMLSize_t byteCount, XMLByte* buffer,
                               MemoryManager* manager) = 0;
    // Returns no count, so a caller learns of an incomplete write only through the exception.
    virtual void fileWrite(FileHandle f, XMLSize_t byteCount, const XMLByte* buffer,
                           MemoryManager* manager) = 0;
    virtual XMLCh* getFullPath(const XMLCh* path, MemoryManager* manager) = 0;
    virtual XMLCh* getCurrentDirectory(MemoryManager* manager) = 0;
    virtual bool isRelative(const XMLCh* path, MemoryManager* manager) = 0;
};

} // namespace tarkelc_3_1

#endif
