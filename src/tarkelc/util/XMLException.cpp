/*
 * Gives an exception its own copies of its message and source position, all allocated from one
 * exception memory manager. The constructors choose that manager, loadExceptText then stores the
 * code and its message from the shared catalog, and release returns both texts. The catalog exists
 * only between initializeXMLException and terminateXMLException; outside that span a fixed text
 * stands in for the message.
 */
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/MemoryManagerImpl.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLMsgLoader.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

namespace {
// Shared by all exceptions; null tells loadExceptText that no catalog is loaded.
XMLMsgLoader* sMsgLoader = nullptr;

// Both limits exclude the terminator, hence the + 1 in the buffer declarations.
const XMLSize_t kMsgSize = 2047;
const XMLSize_t kMsgSizeWithTexts = 4095;

// Where an exception keeps its texts: the given manager's exception
// manager, else the process manager's; before Initialize (a misuse the
// exception reports) a manager of its own.
MemoryManager* exceptionManager(MemoryManager* given)
{
    if (MemoryManager* m = given ? given : XMLPlatformUtils::fgMemoryManager)
        return m->getExceptionMemoryManager();
    // Built on first use, so an exception can be constructed before any other set-up has run.
    static MemoryManagerImpl standalone;
    return &standalone;
}

// The text of an exception thrown while the catalog is not loaded.
const XMLCh kNotInitialized[] =
    u"the library is not initialized: call XMLPlatformUtils::Initialize first";
} // namespace

void XMLInitializer::initializeXMLException()
{
    sMsgLoader = XMLPlatformUtils::loadMsgSet(XMLUni::fgExceptDomain);
    if (!sMsgLoader)
        XMLPlatformUtils::panic(PanicHandler::Panic_CannotLoadMessageDomain);
}

void XMLInitializer::terminateXMLException()
{
    delete sMsgLoader;
    // Nulling it makes a second termination harmless and sends later exceptions to
    // kNotInitialized.
    sMsgLoader = nullptr;
}

XMLException::XMLException()
    : fErrorCode(XMLExcepts::NoError)
    , fSrcFile(nullptr)
    , fSrcLine(0)
    , fMessage(nullptr)
    , fMemoryManager(exceptionManager(nullptr))
{
}

XMLException::XMLException(const char* srcFile, XMLFileLoc srcLine, MemoryManager* memoryManager)
    : fErrorCode(XMLExcepts::NoError)
    , fSrcFile(nullptr)
    , fSrcLine(srcLine)
    , fMessage(nullptr)
    , fMemoryManager(exceptionManager(memoryManager))
{
    fSrcFile = XMLString::replicate(srcFile, fMemoryManager);
}

XMLException::XMLException(const XMLException& toCopy)
    : XMemory(toCopy)
    , fErrorCode(toCopy.fErrorCode)
    , fSrcFile(nullptr)
    , fSrcLine(toCopy.fSrcLine)
    , fMessage(nullptr)
    , fMemoryManager(toCopy.fMemoryManager)
{
    // Each exception owns its texts, so a copy shares only the memory manager with its source.
    fMessage = XMLString::replicate(toCopy.fMessage, fMemoryManager);
    try {
        fSrcFile = XMLString::replicate(toCopy.fSrcFile, fMemoryManager);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the message copied above must be
        // freed here.
        fMemoryManager->deallocate(fMessage);
        throw;
    }
}

XMLException& XMLException::operator=(const XMLException& toAssign)
{
    if (this == &toAssign)
        return *this;
    // Must come before fMemoryManager changes, since the old texts have to go back to the manager
    // that allocated them. It also nulls both pointers, so if a copy below throws, the destructor
    // finds nothing stale to free.
    release();
    fMemoryManager = toAssign.fMemoryManager;
    fErrorCode = toAssign.fErrorCode;
    fSrcLine = toAssign.fSrcLine;
    fMessage = XMLString::replicate(toAssign.fMessage, fMemoryManager);
    fSrcFile = XMLString::replicate(toAssign.fSrcFile, fMemoryManager);
    return *this;
}

XMLException::~XMLException()
{
    release();
}

void XMLException::release()
{
    if (fMessage)
        fMemoryManager->deallocate(fMessage);
    if (fSrcFile)
        fMemoryManager->deallocate(fSrcFile);
    fMessage = nullptr;
    fSrcFile = nullptr;
}

// Asks the code's class in turn: warning, fatal, error; a code in none of them gives ErrUnknown.
XMLErrorReporter::ErrTypes XMLException::getErrorType() const
{
    if (XMLExcepts::isWarning(fErrorCode))
        return XMLErrorReporter::ErrWarning;
    if (XMLExcepts::isFatal(fErrorCode))
        return XMLErrorReporter::ErrFatal;
    if (XMLExcepts::isError(fErrorCode))
        return XMLErrorReporter::ErrError;
    return XMLErrorReporter::ErrUnknown;
}

void XMLException::setPosition(const char* file, XMLFileLoc line)
{
    // Copied before the old name is freed: file may be fSrcFile itself, and a failed copy leaves
    // the old position intact.
    char* copy = XMLString::replicate(file, fMemoryManager);
    if (fSrcFile)
        fMemoryManager->deallocate(fSrcFile);
    fSrcFile = copy;
    fSrcLine = line;
}

void XMLException::loadExceptText(XMLExcepts::Codes toLoad)
{
    fErrorCode = toLoad;
    XMLCh buf[kMsgSize + 1];
    if (!sMsgLoader) {
        fMessage = XMLString::replicate(kNotInitialized, fMemoryManager);
        return;
    }
    // A code the catalog cannot supply still gets a message, the default one.
    if (!sMsgLoader->loadMsg(toLoad, buf, kMsgSize)) {
        fMessage = XMLString::replicate(XMLUni::fgDefErrMsg, fMemoryManager);
        return;
    }
    fMessage = XMLString::replicate(buf, fMemoryManager);
}

void XMLException::loadExceptText(XMLExcepts::Codes toLoad, const XMLCh* text1, const XMLCh* text2,
                                  const XMLCh* text3, const XMLCh* text4)
{
    fErrorCode = toLoad;
    // Larger than the plain overload's buffer, 4095 characters against 2047, to leave room for the
    // inserted texts.
    XMLCh buf[kMsgSizeWithTexts + 1];
    if (!sMsgLoader) {
        fMessage = XMLString::replicate(kNotInitialized, fMemoryManager);
        return;
    }
    if (!sMsgLoader->loadMsg(toLoad, buf, kMsgSizeWithTexts, text1, text2, text3, text4,
                             fMemoryManager)) {
        fMessage = XMLString::replicate(XMLUni::fgDefErrMsg, fMemoryManager);
        return;
    }
    fMessage = XMLString::replicate(buf, fMemoryManager);
}

// Same steps as the overload above, for replacement texts held as char strings.
void XMLException::loadExceptText(XMLExcepts::Codes toLoad, const char* text1, const char* text2,
                                  const char* text3, const char* text4)
{
    fErrorCode = toLoad;
    XMLCh buf[kMsgSizeWithTexts + 1];
    if (!sMsgLoader) {
        fMessage = XMLString::replicate(kNotInitialized, fMemoryManager);
        return;
    }
    if (!sMsgLoader->loadMsg(toLoad, buf, kMsgSizeWithTexts, text1, text2, text3, text4,
                             fMemoryManager)) {
        fMessage = XMLString::replicate(XMLUni::fgDefErrMsg, fMemoryManager);
        return;
    }
    fMessage = XMLString::replicate(buf, fMemoryManager);
}

} // namespace tarkelc_3_1
