/*
 * Gives each exception its own copy of the message, held in a block from a memory manager that the
 * exception remembers. The constructors obtain the block through copyMessage or transcode, and the
 * destructor gives it back. Assignment replaces both the block and the manager.
 */
#include <tarkelc/sax/SAXException.hpp>

#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {

// The message is never null: a missing one becomes the empty string.
XMLCh* copyMessage(const XMLCh* msg, MemoryManager* manager)
{
    static const XMLCh empty[] = {0};
    return XMLString::replicate(msg ? msg : empty, manager);
}

} // namespace

SAXException::SAXException(MemoryManager* const manager)
    : fMsg(copyMessage(nullptr, manager)), fMemoryManager(manager)
{
}

SAXException::SAXException(const XMLCh* const msg, MemoryManager* const manager)
    : fMsg(copyMessage(msg, manager)), fMemoryManager(manager)
{
}

// A null pointer is caught before transcode and gives the empty message instead.
SAXException::SAXException(const char* const msg, MemoryManager* const manager)
    : fMsg(msg ? XMLString::transcode(msg, manager) : copyMessage(nullptr, manager)),
      fMemoryManager(manager)
{
}

SAXException::SAXException(const SAXException& toCopy)
    : XMemory(toCopy), fMsg(copyMessage(toCopy.fMsg, toCopy.fMemoryManager)),
      fMemoryManager(toCopy.fMemoryManager)
{
}

SAXException::~SAXException()
{
    fMemoryManager->deallocate(fMsg);
}

SAXException& SAXException::operator=(const SAXException& toCopy)
{
    if (this != &toCopy) {
        // The copy is made before the old message is freed, so if the allocation throws, the
        // object keeps its message.
        XMLCh* msg = copyMessage(toCopy.fMsg, toCopy.fMemoryManager);
        // The old block goes back to the manager recorded with it, which is why fMemoryManager is
        // replaced last.
        fMemoryManager->deallocate(fMsg);
        fMsg = msg;
        fMemoryManager = toCopy.fMemoryManager;
    }
    return *this;
}

} // namespace tarkelc_3_1
