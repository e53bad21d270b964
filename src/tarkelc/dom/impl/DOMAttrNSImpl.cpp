#include <tarkelc/dom/impl/DOMAttrNSImpl.hpp>

#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

DOMAttrNSImpl::DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI,
                             const XMLCh* qualifiedName)
    : DOMAttrImpl(ownerDoc, qualifiedName), fNamespaceURI(nullptr), fLocalName(nullptr),
      fPrefix(nullptr)
{
    setName(namespaceURI, qualifiedName);
}

DOMAttrNSImpl::DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI,
                             const XMLCh* prefix, const XMLCh* localName,
                             const XMLCh* qualifiedName)
    : DOMAttrImpl(ownerDoc, qualifiedName), fNamespaceURI(nullptr), fLocalName(nullptr),
      fPrefix(nullptr)
{
    DOMNodeImpl::setParsedName(castToDocumentImpl(ownerDoc), prefix, localName, fName, namespaceURI,
                               ATTRIBUTE_NODE, fPrefix, fLocalName, fNamespaceURI);
}

DOMAttrNSImpl::DOMAttrNSImpl(DOMDocument* ownerDoc, const DOMPooledNames& names)
    : DOMAttrImpl(ownerDoc, names), fNamespaceURI(names.uri), fLocalName(names.local),
      fPrefix(names.prefix)
{
}

DOMAttrNSImpl::DOMAttrNSImpl(const DOMAttrNSImpl& other)
    : DOMAttrImpl(other), fNamespaceURI(other.fNamespaceURI), fLocalName(other.fLocalName),
      fPrefix(other.fPrefix)
{
}

void DOMAttrNSImpl::setName(const XMLCh* namespaceURI, const XMLCh* qualifiedName)
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    fName = doc->getPooledString(qualifiedName);
    DOMNodeImpl::splitQualifiedName(doc, this, qualifiedName, fPrefix, fLocalName);
    const XMLCh* uri = namespaceURI && *namespaceURI ? namespaceURI : nullptr;
    if (!fPrefix && XMLString::equals(fName, DOMNodeImpl::getXmlnsString())) {
        // The default namespace declaration belongs to the XMLNS namespace.
        if (!XMLString::equals(uri, DOMNodeImpl::getXmlnsURIString()))
            throwDOMError(DOMException::NAMESPACE_ERR, this);
        fNamespaceURI = doc->getPooledString(DOMNodeImpl::getXmlnsURIString());
        return;
    }
    fNamespaceURI = doc->getPooledString(DOMNodeImpl::mapPrefix(fPrefix, uri, ATTRIBUTE_NODE));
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
    if (!fNamespaceURI || !*fNamespaceURI ||
        XMLString::equals(fLocalName, DOMNodeImpl::getXmlnsString()))
        throwDOMError(DOMException::NAMESPACE_ERR, this);
    DOMNodeImpl::applyNewPrefix(this, prefix, fLocalName, fPrefix, fName);
}

void DOMAttrNSImpl::release()
{
    releaseParts()->release(this, DOMMemoryManager::ATTR_NS_OBJECT);
}

DOMNode* DOMAttrNSImpl::rename(const XMLCh* namespaceURI, const XMLCh* name)
{
    // Namespace-aware attributes rename in place.
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    if (!name || !doc->isXMLName(name))
        throwDOMError(DOMException::INVALID_CHARACTER_ERR, this);
    DOMElement* owner = getOwnerElement();
    const bool wasId = fNode.isIdAttr();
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
