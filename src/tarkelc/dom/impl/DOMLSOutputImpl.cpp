/*
 * Stores where and how a serializer writes, copying both strings into memory of its own manager.
 */
#include <tarkelc/dom/impl/DOMLSOutputImpl.hpp>

#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

DOMLSOutputImpl::DOMLSOutputImpl(MemoryManager* const manager)
    : fByteStream(nullptr), fEncoding(nullptr), fSystemId(nullptr), fMemoryManager(manager)
{
}

DOMLSOutputImpl::~DOMLSOutputImpl()
{
    fMemoryManager->deallocate(fEncoding);
    fMemoryManager->deallocate(fSystemId);
}

void DOMLSOutputImpl::setEncoding(const XMLCh* encodingStr)
{
    // The copy is made before the old string is freed, so the argument may be the string held now.
    XMLCh* copy = XMLString::replicate(encodingStr, fMemoryManager);
    fMemoryManager->deallocate(fEncoding);
    fEncoding = copy;
}

void DOMLSOutputImpl::setSystemId(const XMLCh* systemId)
{
    XMLCh* copy = XMLString::replicate(systemId, fMemoryManager);
    fMemoryManager->deallocate(fSystemId);
    fSystemId = copy;
}

void DOMLSOutputImpl::release()
{
    // Valid only for an object created with new.
    delete this;
}

} // namespace tarkelc_3_1
