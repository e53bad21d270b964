/*
 * Adds a document position to the SAX message: line, column and copies of the public and system
 * ids. The constructors set both id pointers to null and then leave the allocation to setIds,
 * which relies on finding them null. releaseIds undoes that work for the destructor, for
 * assignment and for a setIds that fails halfway.
 */
#include <tarkelc/sax/SAXParseException.hpp>

#include <tarkelc/sax/Locator.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

SAXParseException::SAXParseException(const XMLCh* const message, const Locator& locator,
                                     MemoryManager* const manager)
    : SAXException(message, manager), fColumnNumber(locator.getColumnNumber()),
      fLineNumber(locator.getLineNumber()), fPublicId(nullptr), fSystemId(nullptr)
{
    // The ids are copied because the locator describes the entity being read at the moment and
    // moves on. The base class is built by now, so fMemoryManager is ready for setIds.
    setIds(locator.getPublicId(), locator.getSystemId());
}

SAXParseException::SAXParseException(const XMLCh* const message, const XMLCh* const publicId,
                                     const XMLCh* const systemId, const XMLFileLoc lineNumber,
                                     const XMLFileLoc columnNumber, MemoryManager* const manager)
    : SAXException(message, manager), fColumnNumber(columnNumber), fLineNumber(lineNumber),
      fPublicId(nullptr), fSystemId(nullptr)
{
    setIds(publicId, systemId);
}

SAXParseException::SAXParseException(const SAXParseException& toCopy)
    : SAXException(toCopy), fColumnNumber(toCopy.fColumnNumber), fLineNumber(toCopy.fLineNumber),
      fPublicId(nullptr), fSystemId(nullptr)
{
    setIds(toCopy.fPublicId, toCopy.fSystemId);
}

SAXParseException::~SAXParseException()
{
    releaseIds();
}

SAXParseException& SAXParseException::operator=(const SAXParseException& toAssign)
{
    // Without this test, assigning an object to itself would free the ids and then copy from null
    // pointers.
    if (this != &toAssign) {
        SAXException::operator=(toAssign);
        releaseIds();
        fColumnNumber = toAssign.fColumnNumber;
        fLineNumber = toAssign.fLineNumber;
        setIds(toAssign.fPublicId, toAssign.fSystemId);
    }
    return *this;
}

// On failure of the second copy the first is released, so a throwing
// constructor leaks nothing.
void SAXParseException::setIds(const XMLCh* publicId, const XMLCh* systemId)
{
    fPublicId = XMLString::replicate(publicId, fMemoryManager);
    try {
        fSystemId = XMLString::replicate(systemId, fMemoryManager);
    } catch (...) {
        // fSystemId is still null here, so only the public id can have a block to give back. In a
        // constructor, the base class destructor then frees the message.
        releaseIds();
        throw;
    }
}

void SAXParseException::releaseIds()
{
    fMemoryManager->deallocate(fPublicId);
    fMemoryManager->deallocate(fSystemId);
    // Nulling keeps a second release, such as the destructor after a failed assignment, from
    // freeing the same blocks again.
    fPublicId = nullptr;
    fSystemId = nullptr;
}

} // namespace tarkelc_3_1
