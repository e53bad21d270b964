// File manager on POSIX descriptors. Paths are converted to the local code page.
#ifndef TARKELC_POSIXFILEMGR_HPP
#define TARKELC_POSIXFILEMGR_HPP

#include <tarkelc/util/XMLFileMgr.hpp>

namespace tarkelc_3_1 {

// Holds no data members of its own, so one instance can serve many open files at once: what
// identifies a file is the handle passed to each call. The manager argument supplies memory for
// converted strings and for exceptions.
class TARKELC_EXPORT PosixFileMgr : public XMLFileMgr {
public:
    PosixFileMgr() {}
    ~PosixFileMgr() override {}

    // Both overloads return null when the file cannot be opened, so check the result before
    // passing it on; the other handle calls throw on null.
    FileHandle fileOpen(const char* path, bool toWrite, MemoryManager* manager) override;
    FileHandle fileOpen(const XMLCh* path, bool toWrite, MemoryManager* manager) override;
    FileHandle openStdIn(MemoryManager* manager) override;
    void fileClose(FileHandle f, MemoryManager* manager) override;
    void fileReset(FileHandle f, MemoryManager* manager) override;
    XMLFilePos curPos(FileHandle f, MemoryManager* manager) override;
    XMLFilePos fileSize(FileHandle f, MemoryManager* manager) override;
    XMLSize_t fileRead(FileHandle f, XMLSize_t byteCount, XMLByte* buffer,
                       MemoryManager* manager) override;
    void fileWrite(FileHandle f, XMLSize_t byteCount, const XMLByte* buffer,
                   MemoryManager* manager) override;
    // Null is returned for a null path or when the current directory cannot be read.
    XMLCh* getFullPath(const XMLCh* path, MemoryManager* manager) override;
    XMLCh* getCurrentDirectory(MemoryManager* manager) override;
    bool isRelative(const XMLCh* path, MemoryManager* manager) override;
};

} // namespace tarkelc_3_1

#endif
