/*
 * Implements the file manager directly on POSIX system calls. An open call turns a descriptor into
 * an opaque handle, the other file calls turn it back, and fileClose ends its life, after which
 * the handle must not be used because the system may reuse the number. A path that cannot be
 * opened yields a null handle, whereas failures on an open handle are thrown as
 * XMLPlatformUtilsException. Wide paths are converted to narrow strings first, and an ArrayJanitor
 * releases these on each way out.
 */
#include <tarkelc/util/FileManagers/PosixFileMgr.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLPlatformUtilsException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarkelc_3_1 {

namespace {
// A handle stores the descriptor plus one so that descriptor 0 is not null.
inline FileHandle toHandle(int fd)
{
    return reinterpret_cast<FileHandle>(static_cast<std::intptr_t>(fd) + 1);
}

inline int toFd(FileHandle h)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(h) - 1);
}

// Rejects only the null handle; a closed or foreign one is not detected here and shows up as a
// failing system call.
void checkHandle(FileHandle f, MemoryManager* manager)
{
    if (!f)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::NULLPointer, manager);
}
} // namespace

FileHandle PosixFileMgr::fileOpen(const char* path, bool toWrite, MemoryManager*)
{
    if (!path)
        return nullptr;
    int fd;
    do {
        // Writing creates the file or empties an existing one, with mode 0666 reduced by the
        // umask. O_CLOEXEC keeps the descriptor from leaking into programs started by exec.
        fd = toWrite ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                     : ::open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return nullptr;
    if (!toWrite) {
        // Opening a directory succeeds on POSIX but reading it cannot; treat as missing.
        struct stat st;
        // If fstat itself fails, the file is still treated as readable and the handle is returned.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            return nullptr;
        }
#ifdef POSIX_FADV_SEQUENTIAL
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    }
    return toHandle(fd);
}

FileHandle PosixFileMgr::fileOpen(const XMLCh* path, bool toWrite, MemoryManager* manager)
{
    if (!path)
        return nullptr;
    char* narrow = XMLString::transcode(path, manager);
    ArrayJanitor<char> janNarrow(narrow, manager);
    return fileOpen(narrow, toWrite, manager);
}

FileHandle PosixFileMgr::openStdIn(MemoryManager* manager)
{
    // A duplicate, so that closing it leaves standard input open.
    int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == EBADF)
            ThrowXMLwithMemMgr1(XMLPlatformUtilsException, XMLExcepts::UnableToOpenFile, "stdin", manager);
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableToDuplicateHandle, manager);
    }
    // The duplicate shares its file offset with standard input, so reading or resetting through
    // this handle moves both.
    return toHandle(fd);
}

void PosixFileMgr::fileClose(FileHandle f, MemoryManager* manager)
{
    checkHandle(f, manager);
    // An interrupted close is not retried: the descriptor may already be released, and a second
    // close could hit a file another thread has just opened.
    if (::close(toFd(f)) != 0 && errno != EINTR)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableToCloseFile, manager);
}

void PosixFileMgr::fileReset(FileHandle f, MemoryManager* manager)
{
    checkHandle(f, manager);
    // Pipes and terminals cannot seek, so resetting a handle on one throws.
    if (::lseek(toFd(f), 0, SEEK_SET) != 0)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableToResetFilePositionTo, manager);
}

XMLFilePos PosixFileMgr::curPos(FileHandle f, MemoryManager* manager)
{
    checkHandle(f, manager);
    off_t pos = ::lseek(toFd(f), 0, SEEK_CUR);
    if (pos < 0)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableToQueryFilePosition, manager);
    return static_cast<XMLFilePos>(pos);
}

XMLFilePos PosixFileMgr::fileSize(FileHandle f, MemoryManager* manager)
{
    checkHandle(f, manager);
    struct stat st;
    if (::fstat(toFd(f), &st) != 0)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableToQueryFilePosition, manager);
    // This is the size from the file's metadata, so it is meaningful for regular files but not for
    // pipes.
    return static_cast<XMLFilePos>(st.st_size);
}

XMLSize_t PosixFileMgr::fileRead(FileHandle f, XMLSize_t byteCount, XMLByte* buffer,
                                 MemoryManager* manager)
{
    if (!f || !buffer)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::NULLPointer, manager);
    for (;;) {
        ssize_t got = ::read(toFd(f), buffer, byteCount);
        // A read may return fewer bytes than asked for, so callers must go by the returned count;
        // 0 means end of data when byteCount is not zero.
        if (got >= 0)
            return static_cast<XMLSize_t>(got);
        if (errno == EINTR)
            continue;
        // The other end of a pipe went away: end of data.
        if (errno == EPIPE || errno == ECONNRESET)
            return 0;
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableToReadDataFromFile, manager);
    }
}

void PosixFileMgr::fileWrite(FileHandle f, XMLSize_t byteCount, const XMLByte* buffer,
                             MemoryManager* manager)
{
    if (!f || !buffer)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::NULLPointer, manager);
    // write may accept only part of the data, so the loop continues with the rest: if 100 bytes
    // are asked for and 60 taken, the next call sends the remaining 40. If a later call throws,
    // the earlier bytes are already written.
    while (byteCount > 0) {
        ssize_t put = ::write(toFd(f), buffer, byteCount);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableToWriteDataToFile, manager);
        }
        buffer += put;
        byteCount -= static_cast<XMLSize_t>(put);
    }
}

XMLCh* PosixFileMgr::getFullPath(const XMLCh* path, MemoryManager* manager)
{
    if (!path)
        return nullptr;
    char* narrow = XMLString::transcode(path, manager);
    ArrayJanitor<char> janNarrow(narrow, manager);
    char resolved[PATH_MAX];
    // On success, symbolic links and dot segments are resolved. The fallback below runs on any
    // realpath failure and leaves such segments in the result.
    if (!::realpath(narrow, resolved)) {
        // realpath needs the file to exist; a path to be created is joined to
        // the current directory instead.
        if (narrow[0] == '/')
            return XMLString::transcode(narrow, manager);
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof(cwd)))
            return nullptr;
        XMLCh* dir = XMLString::transcode(cwd, manager);
        ArrayJanitor<XMLCh> janDir(dir, manager);
        const XMLSize_t dirLen = XMLString::stringLen(dir);
        const XMLSize_t pathLen = XMLString::stringLen(path);
        // The 2 extra characters are the slash and the terminator: "/tmp" and "a.xml" need 4 + 5 +
        // 2 = 11. The caller must release the result through the same manager.
        XMLCh* full = static_cast<XMLCh*>(manager->allocate((dirLen + pathLen + 2) * sizeof(XMLCh)));
        XMLString::copyString(full, dir);
        full[dirLen] = u'/';
        XMLString::copyString(full + dirLen + 1, path);
        return full;
    }
    return XMLString::transcode(resolved, manager);
}

XMLCh* PosixFileMgr::getCurrentDirectory(MemoryManager* manager)
{
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof(cwd)))
        return nullptr;
    return XMLString::transcode(cwd, manager);
}

bool PosixFileMgr::isRelative(const XMLCh* path, MemoryManager*)
{
    // A null or empty path counts as not relative.
    if (!path || !*path)
        return false;
    return path[0] != u'/';
}

} // namespace tarkelc_3_1
