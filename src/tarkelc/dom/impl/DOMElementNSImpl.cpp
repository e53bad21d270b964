#include <tarkelc/dom/impl/DOMElementNSImpl.hpp>

#include <tarkelc/dom/impl/DOMAttrMapImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMTypeInfoImpl.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

DOMElementNSImpl::DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI,
                                   const XMLCh* qualifiedName)
    : DOMElementImpl(ownerDoc, qualifiedName), fNamespaceURI(nullptr), fLocalName(nullptr),
      fPrefix(nullptr), fSchemaType(nullptr)
{
    setName(namespaceURI, qualifiedName);
}

DOMElementNSImpl::DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI,
                                   const XMLCh* prefix, const XMLCh* localName,
                                   const XMLCh* qualifiedName)
    : DOMElementImpl(ownerDoc, qualifiedName), fNamespaceURI(nullptr), fLocalName(nullptr),
      fPrefix(nullptr), fSchemaType(nullptr)
{
    DOMNodeImpl::setParsedName(castToDocumentImpl(ownerDoc), prefix, localName, fName, namespaceURI,
                               ELEMENT_NODE, fPrefix, fLocalName, fNamespaceURI);
}

DOMElementNSImpl::DOMElementNSImpl(DOMDocument* ownerDoc, const DOMPooledNames& names)
    : DOMElementImpl(ownerDoc, names), fNamespaceURI(names.uri), fLocalName(names.local),
      fPrefix(names.prefix), fSchemaType(nullptr)
{
}

DOMElementNSImpl::DOMElementNSImpl(const DOMElementNSImpl& other)
    : DOMElementImpl(other), fNamespaceURI(other.fNamespaceURI), fLocalName(other.fLocalName),
      fPrefix(other.fPrefix), fSchemaType(other.fSchemaType)
{
}

void DOMElementNSImpl::setName(const XMLCh* namespaceURI, const XMLCh* qualifiedName)
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    fName = doc->getPooledString(qualifiedName);
    DOMNodeImpl::splitQualifiedName(doc, this, qualifiedName, fPrefix, fLocalName);
    const XMLCh* uri = namespaceURI && *namespaceURI ? namespaceURI : nullptr;
    fNamespaceURI = doc->getPooledString(DOMNodeImpl::mapPrefix(fPrefix, uri, ELEMENT_NODE));
}

DOMNode* DOMElementNSImpl::cloneNode(bool deep) const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    DOMElementNSImpl* copy = new (doc, DOMMemoryManager::ELEMENT_NS_OBJECT) DOMElementNSImpl(*this);
    finishClone(copy, deep);
    return copy;
}

void DOMElementNSImpl::setPrefix(const XMLCh* prefix)
{
    checkWritable();
    if (!fNamespaceURI || !*fNamespaceURI)
        throwDOMError(DOMException::NAMESPACE_ERR, this);
    DOMNodeImpl::applyNewPrefix(this, prefix, fLocalName, fPrefix, fName);
}

const DOMTypeInfo* DOMElementNSImpl::getSchemaTypeInfo() const
{
    if (fSchemaType)
        return fSchemaType;
    return DOMElementImpl::getSchemaTypeInfo();
}

void* DOMElementNSImpl::getFeature(const XMLCh* feature, const XMLCh*) const
{
    if (fSchemaType && XMLString::equals(feature, XMLUni::fgTarkelcInterfacePSVITypeInfo))
        return static_cast<DOMPSVITypeInfo*>(const_cast<DOMTypeInfoImpl*>(fSchemaType));
    return nullptr;
}

void DOMElementNSImpl::setSchemaTypeInfo(const DOMTypeInfoImpl* typeInfo)
{
    fSchemaType = typeInfo;
}

DOMNode* DOMElementNSImpl::rename(const XMLCh* namespaceURI, const XMLCh* name)
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    if (!name || !doc->isXMLName(name))
        throwDOMError(DOMException::INVALID_CHARACTER_ERR, this);
    setName(namespaceURI, name);
    fDefaultAttributes = nullptr;
    setupDefaultAttributes();
    attributeMap()->reconcileDefaultAttributes(fDefaultAttributes);
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_RENAMED, this, this);
    return this;
}

void DOMElementNSImpl::release()
{
    releaseParts()->release(this, DOMMemoryManager::ELEMENT_NS_OBJECT);
}

} // namespace tarkelc_3_1
