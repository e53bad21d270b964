/*
 * Builds entity-reference nodes and keeps their content locked. The constructor looks the entity
 * up in the document type, takes its base URI and, if asked, clones the children of the reference
 * that the entity holds. Both it and cloneNode add children first and lock the whole subtree last.
 */
#include <tarkelc/dom/impl/DOMEntityReferenceImpl.hpp>

#include <tarkelc/dom/DOMDocumentType.hpp>
#include <tarkelc/dom/DOMEntity.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityImpl.hpp>

namespace tarkelc_3_1 {

DOMEntityReferenceImpl::DOMEntityReferenceImpl(DOMDocument* ownerDoc, const XMLCh* entityName,
                                               bool cloneChild)
    : fNode(ownerDoc), fParent(ownerDoc), fChild(), fName(nullptr), fBaseURI(nullptr)
{
    fName = castToDocumentImpl(ownerDoc)->getPooledString(entityName);
    // Without a document type, or when no entity has this name, the node is still made, with no
    // children and a null base URI.
    if (DOMDocumentType* doctype = ownerDoc->getDoctype()) {
        DOMNamedNodeMap* entities = doctype->getEntities();
        DOMNode* entity = entities ? entities->getNamedItem(entityName) : nullptr;
        if (entity && entity->getNodeType() == ENTITY_NODE) {
            DOMEntityImpl* e = static_cast<DOMEntityImpl*>(entity);
            // Taken even when cloneChild is false, since only the children are left to the caller.
            fBaseURI = e->getBaseURI();
            if (cloneChild && e->getEntityRef())
                fParent.cloneChildren(this, e->getEntityRef());
        }
    }
    DOMNodeImpl::setReadOnly(this, true, true);
}

DOMEntityReferenceImpl::DOMEntityReferenceImpl(const DOMEntityReferenceImpl& other)
    : DOMNodeBase<DOMEntityReference, DOMEntityReferenceImpl>(other),
      fNode(other.fNode, other.fParent.fOwnerDocument), fParent(other.fParent),
      fChild(other.fChild), fName(other.fName), fBaseURI(other.fBaseURI)
{
}

DOMEntityReferenceImpl* DOMEntityReferenceImpl::copyReference() const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    return new (doc, DOMMemoryManager::ENTITY_REFERENCE_OBJECT) DOMEntityReferenceImpl(*this);
}

DOMNode* DOMEntityReferenceImpl::cloneNode(bool deep) const
{
    DOMEntityReferenceImpl* copy = copyReference();
    if (deep)
        copy->fParent.cloneChildren(copy, this);
    DOMNodeImpl::setReadOnly(copy, true, true);
    // Runs last, so handlers see a finished, locked copy; copyReference callers get neither step.
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, copy);
    return copy;
}

void DOMEntityReferenceImpl::setReadOnly(bool readOnly, bool deep)
{
    // Locking is always allowed. The constructor and cloneNode call the DOMNodeImpl version
    // directly and so bypass this test.
    if (!readOnly && castToDocumentImpl(fParent.fOwnerDocument)->getErrorChecking())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, this);
    DOMNodeImpl::setReadOnly(this, readOnly, deep);
}

void DOMEntityReferenceImpl::release()
{
    // The document is fetched first because the last call gives up this object's storage, with the
    // same object kind that copyReference allocated it under.
    DOMDocumentImpl* doc = DOMNodeImpl::beginRelease(this, fNode, fParent.fOwnerDocument);
    fParent.release();
    doc->release(this, DOMMemoryManager::ENTITY_REFERENCE_OBJECT);
}

} // namespace tarkelc_3_1
