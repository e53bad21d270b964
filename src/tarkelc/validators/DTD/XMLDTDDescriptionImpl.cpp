/*
 * Stores a DTD's root name and system id as private copies, released with the description's
 * manager. Since the system id doubles as the grammar key, setting it also changes the key.
 */
#include <tarkelc/validators/DTD/XMLDTDDescriptionImpl.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

XMLDTDDescriptionImpl::XMLDTDDescriptionImpl(const XMLCh* systemId, MemoryManager* manager)
    : XMLDTDDescription(manager)
    , fSystemId(XMLString::replicate(systemId, manager))
    , fRootName(nullptr)
{
}

XMLDTDDescriptionImpl::~XMLDTDDescriptionImpl()
{
    getMemoryManager()->deallocate(fSystemId);
    getMemoryManager()->deallocate(fRootName);
}

void XMLDTDDescriptionImpl::setRootName(const XMLCh* rootName)
{
    XMLCh* copy = XMLString::replicate(rootName, getMemoryManager());
    getMemoryManager()->deallocate(fRootName);
    fRootName = copy;
}

void XMLDTDDescriptionImpl::setSystemId(const XMLCh* systemId)
{
    // Copied before the old text is released, so passing the current system id back in works.
    XMLCh* copy = XMLString::replicate(systemId, getMemoryManager());
    getMemoryManager()->deallocate(fSystemId);
    fSystemId = copy;
}

} // namespace tarkelc_3_1
