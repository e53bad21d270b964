/*
 * Attributes that carry a namespace URI, prefix and local name in a shared record, next to the
 * qualified name held by the base. A node gets both when it is built, by deriving the parts from a
 * qualified name or by taking the parts as given. Renaming and prefix changes work on the same
 * node, so pointers to the attribute stay good.
 */
#include <tarkelc/dom/impl/DOMAttrNSImpl.hpp>

#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

DOMAttrNSImpl::DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI,
                             const XMLCh* qualifiedName)
    : DOMAttrImpl(ownerDoc, qualifiedName), fNames(nullptr)
{
    // fNames is null until this call fills it, and the getters read through it without a check.
    setName(namespaceURI, qualifiedName);
}

DOMAttrNSImpl::DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI,
                             const XMLCh* prefix, const XMLCh* localName,
                             const XMLCh* qualifiedName)
    : DOMAttrImpl(ownerDoc, qualifiedName), fNames(nullptr)
{
    DOMDocumentImpl* doc = castToDocumentImpl(ownerDoc);
    const XMLCh* outPrefix;
    const XMLCh* outLocal;
    const XMLCh* outUri;
    DOMNodeImpl::setParsedName(doc, prefix, localName, fName, namespaceURI, ATTRIBUTE_NODE,
                               outPrefix, outLocal, outUri);
    fNames = doc->sharedNames(fName, outLocal, outPrefix, outUri);
}

// The copy shares the source's name record, which works because nodes reach it only through a
// pointer to const.
DOMAttrNSImpl::DOMAttrNSImpl(const DOMAttrNSImpl& other)
    : DOMAttrImpl(other), fNames(other.fNames)
{
}

void DOMAttrNSImpl::setName(const XMLCh* namespaceURI, const XMLCh* qualifiedName)
{
    DOMNodeImpl::setNamespaceName(castToDocumentImpl(fParent.fOwnerDocument), this, namespaceURI,
                                  qualifiedName, ATTRIBUTE_NODE, fName, fNames);
}

DOMNode* DOMAttrNSImpl::cloneNode(bool) const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    DOMAttrNSImpl* copy = new (doc, DOMMemoryManager::ATTR_NS_OBJECT) DOMAttrNSImpl(*this);
    finishClone(copy);
    return copy;
}

void DOMAttrNSImpl::setPrefix(const XMLCh* prefix)
{
    if (fNode.isReadOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, this);
    // A prefix needs a namespace URI to stand for, and an attribute with the local name xmlns is
    // refused as well. For xmlns:a the local name is a, so the second test does not stop it.
    if (!fNames->uri || !*fNames->uri ||
        XMLString::equals(fNames->local, DOMNodeImpl::getXmlnsString()))
        throwDOMError(DOMException::NAMESPACE_ERR, this);
    DOMNodeImpl::setNamespacePrefix(this, prefix, fName, fNames);
}

void DOMAttrNSImpl::release()
{
    releaseParts()->release(this, DOMMemoryManager::ATTR_NS_OBJECT);
}

DOMNode* DOMAttrNSImpl::rename(const XMLCh* namespaceURI, const XMLCh* name)
{
    // Namespace-aware attributes rename in place.
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    // Checked before the attribute leaves its element, so a bad name changes nothing.
    if (!name || !doc->isXMLName(name))
        throwDOMError(DOMException::INVALID_CHARACTER_ERR, this);
    DOMElement* owner = getOwnerElement();
    // Read while the attribute is still attached, so the registration below rests on the state it
    // had before the removal.
    const bool wasId = fNode.isIdAttr();
    // The element keeps its attributes sorted by qualified name, so this one comes out under the
    // old name and goes back under the new one.
    if (owner)
        owner->removeAttributeNode(this);
    setName(namespaceURI, name);
    if (owner)
        owner->setAttributeNodeNS(this);
    if (wasId)
        addAttrToIDNodeMap();
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_RENAMED, this, this);
    return this;
}

} // namespace tarkelc_3_1
