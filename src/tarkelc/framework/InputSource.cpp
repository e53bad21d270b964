/*
 * Keeps its own copies of a source's encoding, public id and system id, all allocated from one
 * memory manager. The constructors that take ids first delegate to the manager-only one, which
 * nulls the three strings, then fill in their copies. The setters swap strings through one shared
 * helper, and the destructor frees whatever is held.
 */
#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

InputSource::InputSource(MemoryManager* const manager)
    : fMemoryManager(requireMemoryManager(manager)), fEncoding(nullptr), fPublicId(nullptr), fSystemId(nullptr),
      fFatalErrorIfNotFound(true)
{
}

InputSource::InputSource(const XMLCh* const systemId, MemoryManager* const manager)
    : InputSource(manager)
{
    fSystemId = XMLString::replicate(systemId, fMemoryManager);
}

InputSource::InputSource(const XMLCh* const systemId, const XMLCh* const publicId,
                         MemoryManager* const manager)
    : InputSource(manager)
{
    fSystemId = XMLString::replicate(systemId, fMemoryManager);
    // If this copy throws, the delegated constructor has already completed, so the destructor runs
    // and frees the system id.
    fPublicId = XMLString::replicate(publicId, fMemoryManager);
}

InputSource::InputSource(const char* const systemId, MemoryManager* const manager)
    : InputSource(manager)
{
    // A null id leaves the field null, as the delegated constructor set it.
    if (systemId)
        fSystemId = XMLString::transcode(systemId, fMemoryManager);
}

InputSource::InputSource(const char* const systemId, const char* const publicId,
                         MemoryManager* const manager)
    : InputSource(manager)
{
    if (systemId)
        fSystemId = XMLString::transcode(systemId, fMemoryManager);
    if (publicId)
        fPublicId = XMLString::transcode(publicId, fMemoryManager);
}

InputSource::~InputSource()
{
    cleanUp();
}

void InputSource::cleanUp()
{
    XMLString::release(&fEncoding, fMemoryManager);
    XMLString::release(&fPublicId, fMemoryManager);
    XMLString::release(&fSystemId, fMemoryManager);
}

void InputSource::replace(XMLCh*& field, const XMLCh* value)
{
    // Copying before releasing lets value point into the old string, and a throw here leaves the
    // field unchanged.
    XMLCh* copy = XMLString::replicate(value, fMemoryManager);
    XMLString::release(&field, fMemoryManager);
    field = copy;
}

void InputSource::setEncoding(const XMLCh* const encodingStr)
{
    replace(fEncoding, encodingStr);
}

void InputSource::setPublicId(const XMLCh* const publicId)
{
    replace(fPublicId, publicId);
}

void InputSource::setSystemId(const XMLCh* const systemId)
{
    replace(fSystemId, systemId);
}

} // namespace tarkelc_3_1
