/*
 * Implements document fragments from a node part and a parent part that share one owner document.
 * Cloning copies the object, then its children when asked, and last notifies the user data
 * handlers. Releasing ends by handing the storage back to the owner under the tag it was allocated
 * with.
 */
#include <tarkelc/dom/impl/DOMDocumentFragmentImpl.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

namespace tarkelc_3_1 {

namespace {
const XMLCh kName[] = u"#document-fragment";
}

DOMDocumentFragmentImpl::DOMDocumentFragmentImpl(DOMDocument* ownerDoc)
    : fNode(ownerDoc), fParent(ownerDoc)
{
}

DOMDocumentFragmentImpl::DOMDocumentFragmentImpl(const DOMDocumentFragmentImpl& other)
    : DOMNodeBase<DOMDocumentFragment, DOMDocumentFragmentImpl>(other),
      fNode(other.fNode, other.fParent.fOwnerDocument), fParent(other.fParent)
{
}

const XMLCh* DOMDocumentFragmentImpl::getNodeName() const
{
    return kName;
}

DOMNode* DOMDocumentFragmentImpl::cloneNode(bool deep) const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    DOMDocumentFragmentImpl* copy =
        new (doc, DOMMemoryManager::DOCUMENT_FRAGMENT_OBJECT) DOMDocumentFragmentImpl(*this);
    if (deep)
        copy->fParent.cloneChildren(copy, this);
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, copy);
    return copy;
}

void DOMDocumentFragmentImpl::release()
{
    // The owner is fetched first, as it is still needed after the parent part is released.
    DOMDocumentImpl* doc = DOMNodeImpl::beginRelease(this, fNode, fParent.fOwnerDocument);
    fParent.release();
    doc->release(this, DOMMemoryManager::DOCUMENT_FRAGMENT_OBJECT);
}

} // namespace tarkelc_3_1
