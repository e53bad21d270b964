// Process-wide frame of the library: initialisation and termination, the
// memory, mutex and file managers, path weaving and the panic path.
#ifndef TARKELC_PLATFORMUTILS_HPP
#define TARKELC_PLATFORMUTILS_HPP

#include <tarkelc/util/MemoryManager.hpp>
#include <tarkelc/util/PanicHandler.hpp>
#include <tarkelc/util/XMLFileMgr.hpp>

namespace tarkelc_3_1 {

// Gives the library one process-wide access point to its platform services, held as static state
// with no instances. Initialize() comes before use of the services and Terminate() ends it. In
// between, file calls go through the installed file manager and mutex calls through the mutex
// manager, while the path helpers work on strings alone. Most functions that take a memory manager
// fall back to the shared default one, which classes such as QName also use.
class MemoryManager;
class XMLMutex;
class XMLMutexMgr;
class XMLMsgLoader;
class XMLNetAccessor;
class XMLTransService;

class TARKELC_EXPORT XMLPlatformUtils {
public:
    // As a default argument this is read anew at each call, so a call uses the manager installed
    // at that moment. QName stores the pointer and frees its texts through it when destroyed, so
    // the manager must outlive such objects.
    static MemoryManager* fgMemoryManager;
    static PanicHandler* fgUserPanicHandler;
    static PanicHandler* fgDefaultPanicHandler;
    static XMLMutexMgr* fgMutexMgr;
    static XMLFileMgr* fgFileMgr;
    static XMLMutex* fgAtomicMutex;
    static XMLTransService* fgTransService;
    static XMLNetAccessor* fgNetAccessor;
    static bool fgXMLChBigEndian;
    static bool fgSSE2ok;

    static void Initialize(const char* const locale = nullptr, const char* const nlsHome = nullptr,
                           PanicHandler* const panicHandler = nullptr,
                           MemoryManager* const memoryManager = nullptr);
    // The three leading sizes have no defaults, so a call without arguments selects the overload
    // above. Three literal zeros fit both overloads equally well and do not compile; use nullptr
    // or typed sizes.
    static void Initialize(XMLSize_t initialDOMHeapAllocSize, XMLSize_t maxDOMHeapAllocSize,
                           XMLSize_t maxDOMSubAllocationSize, const char* const locale = nullptr,
                           const char* const nlsHome = nullptr,
                           PanicHandler* const panicHandler = nullptr,
                           MemoryManager* const memoryManager = nullptr);
    static void Terminate();

    // Never returns.
    [[noreturn]] static void panic(PanicHandler::PanicReasons reason);

    // File access through fgFileMgr; NULLPointer when none is installed.
    static FileHandle openFile(const char* const fileName,
                               MemoryManager* const manager = fgMemoryManager);
    // The type of the name picks the overload: "a.xml" takes the char version, u"a.xml" this one.
    // A bare nullptr matches both and is rejected as ambiguous.
    static FileHandle openFile(const XMLCh* const fileName,
                               MemoryManager* const manager = fgMemoryManager);
    static FileHandle openFileToWrite(const char* const fileName,
                                      MemoryManager* const manager = fgMemoryManager);
    static FileHandle openFileToWrite(const XMLCh* const fileName,
                                      MemoryManager* const manager = fgMemoryManager);
    static FileHandle openStdInHandle(MemoryManager* const manager = fgMemoryManager);
    // The handle is passed by value, so the caller's copy keeps its old value and must not be used
    // again after closing.
    static void closeFile(const FileHandle theFile, MemoryManager* const manager = fgMemoryManager);
    static void resetFile(FileHandle theFile, MemoryManager* const manager = fgMemoryManager);
    static XMLFilePos curFilePos(FileHandle theFile, MemoryManager* const manager = fgMemoryManager);
    static XMLFilePos fileSize(FileHandle theFile, MemoryManager* const manager = fgMemoryManager);
    // The size of toFill is not passed, so the caller must supply room for at least toRead bytes.
    static XMLSize_t readFileBuffer(FileHandle theFile, const XMLSize_t toRead, XMLByte* const toFill,
                                    MemoryManager* const manager = fgMemoryManager);
    static void writeBufferToFile(FileHandle const theFile, XMLSize_t toWrite,
                                  const XMLByte* const toFlush,
                                  MemoryManager* const manager = fgMemoryManager);
    static XMLCh* getFullPath(const XMLCh* const srcPath,
                              MemoryManager* const manager = fgMemoryManager);
    static XMLCh* getCurrentDirectory(MemoryManager* const manager = fgMemoryManager);
    static bool isRelative(const XMLCh* const toCheck, MemoryManager* const manager = fgMemoryManager);

    // Path operations on XMLCh strings, without the file manager.
    static bool isAnySlash(XMLCh c) { return c == u'/' || c == u'\\'; }
    static XMLCh* weavePaths(const XMLCh* const basePath, const XMLCh* const relativePath,
                             MemoryManager* const manager = fgMemoryManager);
    // Returns nothing and takes a non-const pointer: the result is left in srcPath itself, so pass
    // a writable buffer, not a literal. The same holds for removeDotDotSlash().
    static void removeDotSlash(XMLCh* const srcPath, MemoryManager* const manager = fgMemoryManager);
    static void removeDotDotSlash(XMLCh* const srcPath, MemoryManager* const manager = fgMemoryManager);
    static int searchSlashDotDotSlash(XMLCh* const srcPath);

    // Mutexes through fgMutexMgr; a panic when none is installed.
    static void* makeMutex(MemoryManager* manager);
    // The handle is an untyped pointer, so the compiler cannot check that it came from
    // makeMutex(). Neither function has a default manager, so the caller names one at both ends.
    static void closeMutex(void* const mtxHandle, MemoryManager* manager);
    static void lockMutex(void* const mtxHandle);
    static void unlockMutex(void* const mtxHandle);

    // Factories used by Initialize.
    static XMLMutexMgr* makeMutexMgr(MemoryManager* const manager);
    static XMLFileMgr* makeFileMgr(MemoryManager* const manager);
    // Unlike the two factories above, this one is handed no manager, so anything it needs must
    // come from static state that is already set up.
    static XMLTransService* makeTransService();
    static XMLNetAccessor* makeNetAccessor();
    static XMLMsgLoader* loadMsgSet(const XMLCh* const msgDomain);

    static unsigned long getCurrentMillis();

    // There is no object to attach the setting to, so it applies library-wide and not to a single
    // parser; strictIANAEncoding() works the same way.
    static void recognizeNEL(bool state, MemoryManager* const manager = fgMemoryManager);
    static bool isNELRecognized();

    static void strictIANAEncoding(const bool state);
    static bool isStrictIANAEncoding();

    // Rounds up to a multiple of 8.
    static XMLSize_t alignPointerForNewBlockAllocation(XMLSize_t ptrSize)
    {
        // Adding 7 passes the next multiple unless the size is already one, and the mask clears
        // the low three bits: 13 becomes 20, then 16, while 16 becomes 23, then 16 again. 0 stays
        // 0. The seven largest XMLSize_t values wrap round to 0, so callers must stay below them.
        return (ptrSize + 7) & ~XMLSize_t(7);
    }

    // True while the library is initialised.
    static bool isInitialized();

private:
    static void releasePlatform();
    XMLPlatformUtils() = delete;

    // The DOM's block cache keeps blocks only of a manager the library made.
    friend class DOMHeapBlockCache;
    // Kept beside fgMemoryManager because the pointer alone cannot tell a manager made by the
    // library from one passed to Initialize().
    static bool fgMemMgrAdopted;
};

} // namespace tarkelc_3_1

#endif
