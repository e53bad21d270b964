/*
 * Creates, copies, edits and releases notation nodes whose storage and strings belong to the owner
 * document. Operations that need storage get the document through document(), which turns a
 * missing owner into a DOM exception. Creation and release name the same object kind,
 * NOTATION_OBJECT, to the document.
 */
#include <tarkelc/dom/impl/DOMNotationImpl.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

namespace tarkelc_3_1 {

// ownerDoc must be a real document, since the name is pooled in it.
DOMNotationImpl::DOMNotationImpl(DOMDocument* ownerDoc, const XMLCh* name)
    : fNode(ownerDoc), fName(nullptr), fPublicId(nullptr), fSystemId(nullptr), fBaseURI(nullptr)
{
    fNode.setIsLeafNode(true);
    fName = castToDocumentImpl(ownerDoc)->getPooledString(name);
}

// The string pointers are shared, not duplicated; that works because the copy belongs to the same
// document as the source.
DOMNotationImpl::DOMNotationImpl(const DOMNotationImpl& other)
    : DOMNodeBase<DOMNotation, DOMNotationImpl>(other),
      fNode(other.fNode, other.fNode.getLeafOwnerDocument()), fName(other.fName),
      fPublicId(other.fPublicId), fSystemId(other.fSystemId), fBaseURI(other.fBaseURI)
{
}

DOMDocumentImpl* DOMNotationImpl::document() const
{
    DOMDocument* doc = fNode.getLeafOwnerDocument();
    if (!doc)
        throwDOMError(DOMException::INVALID_ACCESS_ERR, this);
    return castToDocumentImpl(doc);
}

// The deep argument is ignored, as a notation has no children to copy. Handlers are told once the
// copy is complete.
DOMNode* DOMNotationImpl::cloneNode(bool) const
{
    DOMNotationImpl* copy = new (document(), DOMMemoryManager::NOTATION_OBJECT) DOMNotationImpl(*this);
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, copy);
    return copy;
}

void DOMNotationImpl::setPublicId(const XMLCh* value)
{
    if (fNode.isReadOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, this);
    // The text is cloned into the document, so the caller may discard its own buffer afterwards.
    fPublicId = document()->cloneString(value);
}

void DOMNotationImpl::setSystemId(const XMLCh* value)
{
    if (fNode.isReadOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, this);
    fSystemId = document()->cloneString(value);
}

// Unlike the two identifiers, the base URI can be set on a read-only notation.
void DOMNotationImpl::setBaseURI(const XMLCh* value)
{
    fBaseURI = document()->cloneString(value);
}

void DOMNotationImpl::release()
{
    // beginRelease does the checks and notifies handlers while the node is still intact; its
    // result is the document that then takes the storage. Nothing may use this object afterwards.
    DOMNodeImpl::beginRelease(this, fNode, fNode.getLeafOwnerDocument())
        ->release(this, DOMMemoryManager::NOTATION_OBJECT);
}

} // namespace tarkelc_3_1
