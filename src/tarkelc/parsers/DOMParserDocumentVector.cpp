/*
 * Owns DOM documents and frees each through release().
 */
#include <tarkelc/parsers/DOMParserDocumentVector.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

namespace tarkelc_3_1 {

DOMParserDocumentVector::DOMParserDocumentVector(XMLSize_t slots, MemoryManager* manager)
    : BaseRefVectorOf<DOMDocumentImpl>(slots, true, manager)
{
}

DOMParserDocumentVector::~DOMParserDocumentVector()
{
    // Done here because the base destructor cannot dispatch to this class's override.
    releaseAllElements();
}

void DOMParserDocumentVector::releaseElement(DOMDocumentImpl* doc)
{
    // Detached first, so that release() does not consult the owner.
    doc->setOwner(nullptr);
    doc->release();
}

} // namespace tarkelc_3_1
