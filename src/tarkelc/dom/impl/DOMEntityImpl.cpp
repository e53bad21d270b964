/*
 * Implements entity nodes whose children are filled in lazily. The four child getters call
 * cloneEntityRefTree before they read fParent, so the first of them to run copies the children of
 * fRefEntity and later ones find them in place. Nodes are read-only from construction on, and the
 * lock is lifted only while that copy is made. The setters write the fields directly, without
 * testing the lock.
 */
#include <tarkelc/dom/impl/DOMEntityImpl.hpp>

#include <tarkelc/dom/DOMEntityReference.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

namespace tarkelc_3_1 {

DOMEntityImpl::DOMEntityImpl(DOMDocument* ownerDoc, const XMLCh* name)
    : fNode(ownerDoc), fParent(ownerDoc), fName(nullptr), fPublicId(nullptr), fSystemId(nullptr),
      fNotationName(nullptr), fRefEntity(nullptr), fInputEncoding(nullptr), fXmlEncoding(nullptr),
      fXmlVersion(nullptr), fBaseURI(nullptr), fEntityRefNodeCloned(false)
{
    fName = castToDocumentImpl(ownerDoc)->getPooledString(name);
    DOMNodeImpl::setReadOnly(this, true, true);
}

// The flag starts false even if other was already filled, and fRefEntity is shared, so a shallow
// copy can still fill itself on first use.
DOMEntityImpl::DOMEntityImpl(const DOMEntityImpl& other)
    : DOMNodeBase<DOMEntity, DOMEntityImpl>(other), fNode(other.fNode, other.fParent.fOwnerDocument),
      fParent(other.fParent), fName(other.fName), fPublicId(other.fPublicId),
      fSystemId(other.fSystemId), fNotationName(other.fNotationName),
      fRefEntity(other.fRefEntity), fInputEncoding(other.fInputEncoding),
      fXmlEncoding(other.fXmlEncoding), fXmlVersion(other.fXmlVersion), fBaseURI(other.fBaseURI),
      fEntityRefNodeCloned(false)
{
}

DOMDocumentImpl* DOMEntityImpl::document() const
{
    return castToDocumentImpl(fParent.fOwnerDocument);
}

DOMNode* DOMEntityImpl::cloneNode(bool deep) const
{
    DOMEntityImpl* copy = new (document(), DOMMemoryManager::ENTITY_OBJECT) DOMEntityImpl(*this);
    if (deep) {
        // Set before the children arrive, so that child getters called on the copy meanwhile don't
        // also pull in the content of fRefEntity.
        copy->fEntityRefNodeCloned = true;
        copy->fParent.cloneChildren(copy, this);
    }
    // Locked only after the children are in, so the deep lock covers them too.
    DOMNodeImpl::setReadOnly(copy, true, true);
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, copy);
    return copy;
}

void DOMEntityImpl::cloneEntityRefTree() const
{
    // With no reference the flag stays false, so a later setEntityRef still takes effect. With a
    // reference holding three children, the first call copies three and the next returns here.
    if (fEntityRefNodeCloned || fParent.fFirstChild || !fRefEntity)
        return;
    // Set before the work starts, so a child getter reached from the calls below returns at once
    // instead of copying again.
    fEntityRefNodeCloned = true;
    DOMEntityImpl* self = const_cast<DOMEntityImpl*>(this);
    DOMNodeImpl::setReadOnly(self, false, true);
    self->fParent.cloneChildren(self, fRefEntity);
    DOMNodeImpl::setReadOnly(self, true, true);
}

DOMNodeList* DOMEntityImpl::getChildNodes() const
{
    cloneEntityRefTree();
    return fParent.getChildNodes();
}

DOMNode* DOMEntityImpl::getFirstChild() const
{
    cloneEntityRefTree();
    return fParent.getFirstChild();
}

DOMNode* DOMEntityImpl::getLastChild() const
{
    cloneEntityRefTree();
    return fParent.getLastChild();
}

bool DOMEntityImpl::hasChildNodes() const
{
    cloneEntityRefTree();
    return fParent.hasChildNodes();
}

void DOMEntityImpl::setPublicId(const XMLCh* value)
{
    fPublicId = document()->cloneString(value);
}

void DOMEntityImpl::setSystemId(const XMLCh* value)
{
    fSystemId = document()->cloneString(value);
}

void DOMEntityImpl::setNotationName(const XMLCh* value)
{
    fNotationName = document()->cloneString(value);
}

void DOMEntityImpl::setInputEncoding(const XMLCh* value)
{
    fInputEncoding = document()->cloneString(value);
}

void DOMEntityImpl::setXmlEncoding(const XMLCh* value)
{
    fXmlEncoding = document()->cloneString(value);
}

void DOMEntityImpl::setXmlVersion(const XMLCh* value)
{
    fXmlVersion = document()->cloneString(value);
}

void DOMEntityImpl::setBaseURI(const XMLCh* value)
{
    // Unlike the other setters, this one stores what fileURIString makes of the value, so
    // getBaseURI may not return the text passed in.
    fBaseURI = document()->fileURIString(value);
}

void DOMEntityImpl::release()
{
    DOMDocumentImpl* doc = DOMNodeImpl::beginRelease(this, fNode, fParent.fOwnerDocument);
    // Children go before the entity's own storage, since fParent is part of it. fRefEntity is left
    // alone, as the entity does not own it.
    fParent.release();
    doc->release(this, DOMMemoryManager::ENTITY_OBJECT);
}

} // namespace tarkelc_3_1
