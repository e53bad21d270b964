/*
 * Holds a private copy of the ID text, made and released through one memory manager, which must
 * outlive the object.
 */
#include <tarkelc/framework/XMLRefInfo.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

XMLRefInfo::XMLRefInfo(const XMLCh* refName, bool declared, bool used, MemoryManager* manager)
    : fDeclared(declared)
    , fUsed(used)
    , fRefName(XMLString::replicate(refName, manager))
    , fMemoryManager(manager)
{
}

XMLRefInfo::~XMLRefInfo()
{
    fMemoryManager->deallocate(fRefName);
}

} // namespace tarkelc_3_1
