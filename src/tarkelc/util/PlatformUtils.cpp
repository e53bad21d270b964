/*
 * Holds the library's process-wide services and brings them up and down by a count of Initialize
 * calls. The first Initialize creates the memory manager, panic handler, mutex and file managers,
 * transcoding service and network accessor in that order, then the static data; the last Terminate
 * takes them down again. The file and mutex functions forward to the managers created there, so
 * they work only between those two calls. The path functions operate on plain strings and edit
 * them in place.
 */
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/DefaultPanicHandler.hpp>
#include <tarkelc/util/FileManagers/PosixFileMgr.hpp>
#include <tarkelc/util/MemoryManagerImpl.hpp>
#include <tarkelc/util/MsgLoaders/InMemory/InMemMsgLoader.hpp>
#include <tarkelc/util/MutexManagers/StdMutexMgr.hpp>
#include <tarkelc/util/Mutexes.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvTransService.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLMsgLoader.hpp>
#include <tarkelc/util/NetAccessors/Posix/PosixNetAccessor.hpp>
#include <tarkelc/util/XMLNetAccessor.hpp>
#include <tarkelc/util/XMLPlatformUtilsException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <climits>
#include <cstdlib>
#include <sys/time.h>

namespace tarkelc_3_1 {

MemoryManager* XMLPlatformUtils::fgMemoryManager = nullptr;
// True means releasePlatform deletes fgMemoryManager; it turns false only when the caller supplied
// the manager.
bool XMLPlatformUtils::fgMemMgrAdopted = true;
// Borrowed from the caller and never deleted here, unlike the default handler.
PanicHandler* XMLPlatformUtils::fgUserPanicHandler = nullptr;
PanicHandler* XMLPlatformUtils::fgDefaultPanicHandler = nullptr;
XMLMutexMgr* XMLPlatformUtils::fgMutexMgr = nullptr;
XMLFileMgr* XMLPlatformUtils::fgFileMgr = nullptr;
XMLMutex* XMLPlatformUtils::fgAtomicMutex = nullptr;
XMLTransService* XMLPlatformUtils::fgTransService = nullptr;
XMLNetAccessor* XMLPlatformUtils::fgNetAccessor = nullptr;
bool XMLPlatformUtils::fgXMLChBigEndian = false;
bool XMLPlatformUtils::fgSSE2ok = false;

namespace {
// Initialize calls not yet matched by Terminate. It is a plain integer without a lock, so those
// two must not run in several threads at once.
XMLInt32 gInitFlag = 0;
XMLMutex* gSyncMutex = nullptr;
// Goes from false to true once and is not turned back in this code, not even by releasePlatform.
bool gNELRecognized = false;

bool detectSSE2()
{
#if defined(__x86_64__) || defined(__i386__)
    // Has to come before __builtin_cpu_supports when the code may run ahead of static
    // constructors.
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2");
#else
    return false;
#endif
}
} // namespace

// ---------------------------------------------------------------------------
// Initialisation and termination
// ---------------------------------------------------------------------------
void XMLPlatformUtils::Initialize(const char* const locale, const char* const nlsHome,
                                  PanicHandler* const panicHandler,
                                  MemoryManager* const memoryManager)
{
    // Leaves the count alone at its maximum, as incrementing it further would be signed overflow.
    if (gInitFlag == INT_MAX)
        return;
    // Only the first call does the work; the locale, handler and manager passed to a nested call
    // are ignored.
    if (++gInitFlag > 1)
        return;

    // Comes first because the services made below allocate from this manager.
    if (!fgMemoryManager) {
        if (memoryManager) {
            fgMemoryManager = memoryManager;
            fgMemMgrAdopted = false;
        } else {
            fgMemoryManager = new MemoryManagerImpl();
        }
    }

    if (panicHandler)
        fgUserPanicHandler = panicHandler;
    else
        fgDefaultPanicHandler = new DefaultPanicHandler();

    fgXMLChBigEndian = false;
    fgSSE2ok = detectSSE2();

    // Memory running out part of the way leaves nothing behind: what was
    // made is released, the count goes back to zero and the failure is
    // passed on, so that a later Initialize starts afresh.
    try {
        // makeMutex panics while fgMutexMgr is null, so the manager is set before the mutexes are
        // made.
        fgMutexMgr = makeMutexMgr(fgMemoryManager);
        fgFileMgr = makeFileMgr(fgMemoryManager);

        gSyncMutex = new XMLMutex(fgMemoryManager);
        fgAtomicMutex = new XMLMutex(fgMemoryManager);

        XMLInitializer::initializeTransService();
        fgTransService = makeTransService();
        // panic does not return, so the pointer is valid from here on. A missing service ends the
        // process, while an exception leads to the clean-up below.
        if (!fgTransService)
            panic(PanicHandler::Panic_NoTranscodingService);
        fgTransService->initTransService();

        XMLLCPTranscoder* lcp = fgTransService->makeNewLCPTranscoder(fgMemoryManager);
        if (!lcp)
            panic(PanicHandler::Panic_NoLocalTranscoder);
        XMLString::initString(lcp, fgMemoryManager);

        fgNetAccessor = makeNetAccessor();

        XMLMsgLoader::setLocale(locale);
        XMLMsgLoader::setNLSHome(nlsHome);

        // Runs last, with all services in place, and Terminate correspondingly undoes it first.
        XMLInitializer::initializeStaticData();
    } catch (...) {
        // initializeStaticData undoes its own steps when it fails.
        releasePlatform();
        throw;
    }
}

void XMLPlatformUtils::Initialize(XMLSize_t initialDOMHeapAllocSize, XMLSize_t maxDOMHeapAllocSize,
                                  XMLSize_t maxDOMSubAllocationSize, const char* const locale,
                                  const char* const nlsHome, PanicHandler* const panicHandler,
                                  MemoryManager* const memoryManager)
{
    Initialize(locale, nlsHome, panicHandler, memoryManager);
    // Only the outermost Initialize sets the DOM heap sizes: after a nested call the count is 2 or
    // more and its sizes are ignored.
    if (gInitFlag == 1)
        XMLInitializer::initializeDOMHeap(initialDOMHeapAllocSize, maxDOMHeapAllocSize,
                                          maxDOMSubAllocationSize);
}

void XMLPlatformUtils::Terminate()
{
    // A surplus Terminate does nothing, so the count cannot go negative.
    if (gInitFlag == 0)
        return;
    // After two Initialize calls the first Terminate only lowers the count to 1; the second
    // reaches 0 and releases everything.
    if (--gInitFlag > 0)
        return;

    XMLInitializer::terminateStaticData();
    releasePlatform();
}

// Releases what Initialize made before the static data, in reverse order;
// every piece may be missing (a start that failed part of the way).
void XMLPlatformUtils::releasePlatform()
{
    // Deleting a null pointer is harmless, and each pointer is cleared afterwards so that a later
    // Initialize starts from nothing.
    delete fgNetAccessor;
    fgNetAccessor = nullptr;
    // XMLString was given a transcoder made by fgTransService, so it lets go of it before the
    // service is deleted.
    XMLString::termString();
    delete fgTransService;
    fgTransService = nullptr;
    XMLInitializer::terminateTransService();

    delete gSyncMutex;
    gSyncMutex = nullptr;
    delete fgAtomicMutex;
    fgAtomicMutex = nullptr;
    delete fgFileMgr;
    fgFileMgr = nullptr;
    // Follows the mutexes, because closeMutex panics once the manager is gone.
    delete fgMutexMgr;
    fgMutexMgr = nullptr;

    XMLMsgLoader::setLocale(nullptr);
    XMLMsgLoader::setNLSHome(nullptr);

    delete fgDefaultPanicHandler;
    fgDefaultPanicHandler = nullptr;
    fgUserPanicHandler = nullptr;

    // Must stay behind the deletions above, whose objects were allocated from this manager. A
    // caller's manager is left alive, and the flag returns to true so that the next Initialize can
    // own its own.
    if (fgMemMgrAdopted)
        delete fgMemoryManager;
    else
        fgMemMgrAdopted = true;
    fgMemoryManager = nullptr;

    // Sets the heap sizes to 16 KiB initially, 512 KiB at most and 256 bytes for the largest
    // suballocation, so that values given to one Initialize do not carry over to the next.
    XMLInitializer::initializeDOMHeap(0x4000, 0x80000, 0x100);
    // Already 0 when coming from Terminate; after a failed Initialize it is still 1.
    gInitFlag = 0;
}

bool XMLPlatformUtils::isInitialized()
{
    return gInitFlag > 0;
}

void XMLPlatformUtils::panic(PanicHandler::PanicReasons reason)
{
    // The caller's handler has precedence. With neither handler set, as before Initialize, a
    // temporary default one serves.
    if (fgUserPanicHandler)
        fgUserPanicHandler->panic(reason);
    else if (fgDefaultPanicHandler)
        fgDefaultPanicHandler->panic(reason);
    else
        DefaultPanicHandler().panic(reason);
    // A handler that returns leaves the library in an undefined state; stop here.
    std::abort();
}

// ---------------------------------------------------------------------------
// Factories
// ---------------------------------------------------------------------------
XMLMutexMgr* XMLPlatformUtils::makeMutexMgr(MemoryManager* const manager)
{
    return new (manager) StdMutexMgr();
}

XMLFileMgr* XMLPlatformUtils::makeFileMgr(MemoryManager* const manager)
{
    return new (manager) PosixFileMgr();
}

XMLTransService* XMLPlatformUtils::makeTransService()
{
    return new (fgMemoryManager) IconvTransService(fgMemoryManager);
}

XMLNetAccessor* XMLPlatformUtils::makeNetAccessor()
{
    return new (fgMemoryManager) PosixNetAccessor();
}

XMLMsgLoader* XMLPlatformUtils::loadMsgSet(const XMLCh* const msgDomain)
{
    try {
        return new InMemMsgLoader(msgDomain);
    } catch (const OutOfMemoryException&) {
        // Running out of memory is passed on for the caller to handle; any other failure to load
        // messages panics. Since panic never returns, no path leaves the function without a value.
        throw;
    } catch (...) {
        panic(PanicHandler::Panic_CannotLoadMessageDomain);
    }
}

// ---------------------------------------------------------------------------
// File access
// ---------------------------------------------------------------------------
namespace {
XMLFileMgr* fileMgr(MemoryManager* manager)
{
    // Turns a file call made before Initialize or after the last Terminate into an exception
    // instead of a null dereference.
    if (!XMLPlatformUtils::fgFileMgr)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::NULLPointer, manager);
    return XMLPlatformUtils::fgFileMgr;
}
} // namespace

FileHandle XMLPlatformUtils::openFile(const char* const fileName, MemoryManager* const manager)
{
    // The second argument asks for writing; openFileToWrite passes true.
    return fileMgr(manager)->fileOpen(fileName, false, manager);
}

FileHandle XMLPlatformUtils::openFile(const XMLCh* const fileName, MemoryManager* const manager)
{
    return fileMgr(manager)->fileOpen(fileName, false, manager);
}

FileHandle XMLPlatformUtils::openFileToWrite(const char* const fileName, MemoryManager* const manager)
{
    return fileMgr(manager)->fileOpen(fileName, true, manager);
}

FileHandle XMLPlatformUtils::openFileToWrite(const XMLCh* const fileName, MemoryManager* const manager)
{
    return fileMgr(manager)->fileOpen(fileName, true, manager);
}

FileHandle XMLPlatformUtils::openStdInHandle(MemoryManager* const manager)
{
    return fileMgr(manager)->openStdIn(manager);
}

void XMLPlatformUtils::closeFile(const FileHandle theFile, MemoryManager* const manager)
{
    fileMgr(manager)->fileClose(theFile, manager);
}

void XMLPlatformUtils::resetFile(FileHandle theFile, MemoryManager* const manager)
{
    fileMgr(manager)->fileReset(theFile, manager);
}

XMLFilePos XMLPlatformUtils::curFilePos(FileHandle theFile, MemoryManager* const manager)
{
    return fileMgr(manager)->curPos(theFile, manager);
}

XMLFilePos XMLPlatformUtils::fileSize(FileHandle theFile, MemoryManager* const manager)
{
    return fileMgr(manager)->fileSize(theFile, manager);
}

XMLSize_t XMLPlatformUtils::readFileBuffer(FileHandle theFile, const XMLSize_t toRead,
                                           XMLByte* const toFill, MemoryManager* const manager)
{
    return fileMgr(manager)->fileRead(theFile, toRead, toFill, manager);
}

void XMLPlatformUtils::writeBufferToFile(FileHandle const theFile, XMLSize_t toWrite,
                                         const XMLByte* const toFlush, MemoryManager* const manager)
{
    fileMgr(manager)->fileWrite(theFile, toWrite, toFlush, manager);
}

XMLCh* XMLPlatformUtils::getFullPath(const XMLCh* const srcPath, MemoryManager* const manager)
{
    return fileMgr(manager)->getFullPath(srcPath, manager);
}

XMLCh* XMLPlatformUtils::getCurrentDirectory(MemoryManager* const manager)
{
    return fileMgr(manager)->getCurrentDirectory(manager);
}

bool XMLPlatformUtils::isRelative(const XMLCh* const toCheck, MemoryManager* const manager)
{
    return fileMgr(manager)->isRelative(toCheck, manager);
}

// ---------------------------------------------------------------------------
// Path weaving
// ---------------------------------------------------------------------------
XMLCh* XMLPlatformUtils::weavePaths(const XMLCh* const basePath, const XMLCh* const relativePath,
                                    MemoryManager* const manager)
{
    // Replaces whatever follows the last slash of the base with the relative path, then tidies the
    // result: "/a/b/doc.xml" with "../c.dtd" becomes "/a/b/../c.dtd" and finally "/a/c.dtd". The
    // string is allocated from manager, and the caller releases it there.
    const XMLSize_t baseLen = XMLString::stringLen(basePath);
    const XMLSize_t relLen = XMLString::stringLen(relativePath);
    XMLCh* result = static_cast<XMLCh*>(manager->allocate((baseLen + relLen + 2) * sizeof(XMLCh)));
    *result = 0;

    // Index one past the last slash of the base, or 0 when it has none.
    XMLSize_t keep = 0;
    for (XMLSize_t i = baseLen; i > 0; --i) {
        if (isAnySlash(basePath[i - 1])) {
            keep = i;
            break;
        }
    }
    // A base without a slash has no directory to contribute, so the relative path is returned as
    // it is, with its dot segments left in.
    if (keep == 0) {
        XMLString::copyString(result, relativePath);
        return result;
    }
    XMLString::moveChars(result, basePath, keep);
    XMLString::copyString(result + keep, relativePath);
    removeDotSlash(result, manager);
    removeDotDotSlash(result, manager);
    return result;
}

void XMLPlatformUtils::removeDotSlash(XMLCh* const path, MemoryManager* const)
{
    if (!path || !*path)
        return;
    // In place: the write position never passes the read position.
    const XMLSize_t len = XMLString::stringLen(path);
    XMLSize_t in = 0;
    XMLSize_t out = 0;
    // Adding to in rather than subtracting from len avoids unsigned wrap-around on paths shorter
    // than two characters.
    while (in + 2 < len) {
        if (isAnySlash(path[in]) && path[in + 1] == u'.' && isAnySlash(path[in + 2]))
            in += 2;
        else
            path[out++] = path[in++];
    }
    // The last two characters are too few for the pattern and are copied unexamined, so a trailing
    // "/." stays.
    while (in < len)
        path[out++] = path[in++];
    path[out] = 0;
}

int XMLPlatformUtils::searchSlashDotDotSlash(XMLCh* const srcPath)
{
    if (!srcPath || !*srcPath)
        return -1;
    const XMLSize_t len = XMLString::stringLen(srcPath);
    // Written as a sum because len - 4 would wrap for short strings. A final "/.." without a
    // closing slash is not matched.
    for (XMLSize_t i = 0; i + 4 <= len; ++i) {
        if (isAnySlash(srcPath[i]) && srcPath[i + 1] == u'.' && srcPath[i + 2] == u'.'
            && isAnySlash(srcPath[i + 3]))
            return static_cast<int>(i);
    }
    return -1;
}

void XMLPlatformUtils::removeDotDotSlash(XMLCh* const path, MemoryManager* const)
{
    if (!path || !*path)
        return;
    XMLSize_t len = XMLString::stringLen(path);
    // Starts at 1 because a "/../" at the very front has no segment before it to remove.
    XMLSize_t from = 1;
    while (from < len) {
        const int found = searchSlashDotDotSlash(path + from);
        if (found < 0)
            break;
        // The search result counts from path + from, so it is converted back to an index into
        // path.
        const XMLSize_t i = from + static_cast<XMLSize_t>(found);
        // The slash that begins the segment before "/../".
        XMLSSize_t s = static_cast<XMLSSize_t>(i) - 2;
        // s is signed so that it can drop to -1, meaning no slash was found: in "a/../b" it starts
        // there and the path is left unchanged.
        while (s >= 0 && !isAnySlash(path[s]))
            --s;
        // A segment that is itself ".." must not be cancelled by the next one. In "/../../x" the
        // match is at 3 and s at 0, the difference is 3, and both ".." stay.
        const bool segmentIsDotDot = s >= 0 && i - static_cast<XMLSize_t>(s) == 3
                                     && path[s + 1] == u'.' && path[s + 2] == u'.';
        if (s >= 0 && !segmentIsDotDot) {
            // Drop from s up to the slash that ends "/../".
            const XMLSize_t tail = i + 3;
            // The extra character is the terminating NUL, which moves along with the tail.
            XMLString::moveChars(path + s, path + tail, len - tail + 1);
            len -= tail - static_cast<XMLSize_t>(s);
            // Resumes at the join, where a new "/../" may have formed: "/a/b/../../c" first
            // becomes "/a/../c" and then "/c".
            from = s == 0 ? 1 : static_cast<XMLSize_t>(s);
        } else {
            // Steps over the four characters of a "/../" that has to stay, so the search moves on.
            from = i + 4;
        }
    }
}

// ---------------------------------------------------------------------------
// Mutexes
// ---------------------------------------------------------------------------
void* XMLPlatformUtils::makeMutex(MemoryManager* manager)
{
    // Using mutexes outside the initialized period panics, whereas the file functions throw; the
    // same test guards the three functions below.
    if (!fgMutexMgr)
        panic(PanicHandler::Panic_MutexError);
    return fgMutexMgr->mutexCreate(manager);
}

void XMLPlatformUtils::closeMutex(void* const mtxHandle, MemoryManager* manager)
{
    if (!fgMutexMgr)
        panic(PanicHandler::Panic_MutexError);
    fgMutexMgr->mutexClose(mtxHandle, manager);
}

void XMLPlatformUtils::lockMutex(void* const mtxHandle)
{
    if (!fgMutexMgr)
        panic(PanicHandler::Panic_MutexError);
    fgMutexMgr->mutexLock(mtxHandle);
}

void XMLPlatformUtils::unlockMutex(void* const mtxHandle)
{
    if (!fgMutexMgr)
        panic(PanicHandler::Panic_MutexError);
    fgMutexMgr->mutexUnlock(mtxHandle);
}

// ---------------------------------------------------------------------------
// Miscellaneous
// ---------------------------------------------------------------------------
unsigned long XMLPlatformUtils::getCurrentMillis()
{
    struct timeval tv;
    ::gettimeofday(&tv, nullptr);
    const XMLUInt64 ms = static_cast<XMLUInt64>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
    // Keeps the low 32 bits, so the value wraps about every 49.7 days even where unsigned long is
    // wider; intervals need 32-bit unsigned subtraction. The source is the wall clock, which can
    // also be set back.
    return static_cast<XMLUInt32>(ms);
}

void XMLPlatformUtils::recognizeNEL(bool state, MemoryManager* const manager)
{
    // Ignored without an error while the library is not initialized.
    if (!isInitialized())
        return;
    if (state) {
        // Repeated requests to enable do nothing more. The setting cannot be withdrawn: passing
        // false after it is on throws, while passing false before that has no effect.
        if (!gNELRecognized) {
            gNELRecognized = true;
            XMLChar1_0::enableNELWS();
        }
    } else if (gNELRecognized) {
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::EnablingNELOptionCanOnlyBe, manager);
    }
}

bool XMLPlatformUtils::isNELRecognized()
{
    return gNELRecognized;
}

void XMLPlatformUtils::strictIANAEncoding(const bool state)
{
    // The setting is dropped silently before Initialize, so it has to be made afterwards.
    if (!isInitialized())
        return;
    XMLTransService::strictIANAEncoding(state);
}

bool XMLPlatformUtils::isStrictIANAEncoding()
{
    // Reports false while uninitialized, without asking the transcoding service.
    if (!isInitialized())
        return false;
    return XMLTransService::isStrictIANAEncoding();
}

} // namespace tarkelc_3_1
