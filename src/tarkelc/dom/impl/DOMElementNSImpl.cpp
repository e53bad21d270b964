/*
 * Builds, copies and renames elements that carry a namespace, and gives access to their schema
 * type. The name parts sit in a shared DOMPooledNames record behind fNames, which each constructor
 * must set because the getters read through it without a null test. The schema type is held by the
 * document and looked up by the node's fNode, so schemaType goes there whenever the node's flag
 * says one exists.
 */
#include <tarkelc/dom/impl/DOMElementNSImpl.hpp>

#include <tarkelc/dom/impl/DOMAttrMapImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMTypeInfoImpl.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

DOMElementNSImpl::DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI,
                                   const XMLCh* qualifiedName)
    : DOMElementImpl(ownerDoc, qualifiedName), fNames(nullptr)
{
    setName(namespaceURI, qualifiedName);
}

DOMElementNSImpl::DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI,
                                   const XMLCh* prefix, const XMLCh* localName,
                                   const XMLCh* qualifiedName)
    : DOMElementImpl(ownerDoc, qualifiedName), fNames(nullptr)
{
    DOMDocumentImpl* doc = castToDocumentImpl(ownerDoc);
    const XMLCh* outPrefix;
    const XMLCh* outLocal;
    const XMLCh* outUri;
    DOMNodeImpl::setParsedName(doc, prefix, localName, fName, namespaceURI, ELEMENT_NODE, outPrefix,
                               outLocal, outUri);
    // Needs the three out values that setParsedName has just filled in.
    fNames = doc->sharedNames(fName, outLocal, outPrefix, outUri);
}

DOMElementNSImpl::DOMElementNSImpl(const DOMElementNSImpl& other)
    : DOMElementImpl(other), fNames(other.fNames)
{
    // The type is not a member, so copying the fields would lose it; the copy needs an entry under
    // its own fNode.
    if (const DOMTypeInfoImpl* type = other.schemaType())
        castToDocumentImpl(fParent.fOwnerDocument)->setSchemaType(&fNode, type);
}

const DOMTypeInfoImpl* DOMElementNSImpl::schemaType() const
{
    return fNode.hasSchemaType()
               ? castToDocumentImpl(fParent.fOwnerDocument)->getSchemaType(&fNode)
               : nullptr;
}

void DOMElementNSImpl::setName(const XMLCh* namespaceURI, const XMLCh* qualifiedName)
{
    DOMNodeImpl::setNamespaceName(castToDocumentImpl(fParent.fOwnerDocument), this, namespaceURI,
                                  qualifiedName, ELEMENT_NODE, fName, fNames);
}

DOMElementImpl* DOMElementNSImpl::copyElement() const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    return new (doc, DOMMemoryManager::ELEMENT_NS_OBJECT) DOMElementNSImpl(*this);
}

void DOMElementNSImpl::setPrefix(const XMLCh* prefix)
{
    checkWritable();
    // A null or empty namespace URI rules out any call, even one with a null prefix.
    if (!fNames->uri || !*fNames->uri)
        throwDOMError(DOMException::NAMESPACE_ERR, this);
    DOMNodeImpl::setNamespacePrefix(this, prefix, fName, fNames);
}

const DOMTypeInfo* DOMElementNSImpl::getSchemaTypeInfo() const
{
    if (const DOMTypeInfoImpl* type = schemaType())
        return type;
    return DOMElementImpl::getSchemaTypeInfo();
}

void* DOMElementNSImpl::getFeature(const XMLCh* feature, const XMLCh*) const
{
    const DOMTypeInfoImpl* type = schemaType();
    // The version is ignored. The cast to DOMPSVITypeInfo comes before the conversion to void*, so
    // a caller must cast the result back to that same type.
    if (type && XMLString::equals(feature, XMLUni::fgTarkelcInterfacePSVITypeInfo))
        return static_cast<DOMPSVITypeInfo*>(const_cast<DOMTypeInfoImpl*>(type));
    return nullptr;
}

void DOMElementNSImpl::setSchemaTypeInfo(const DOMTypeInfoImpl* typeInfo)
{
    castToDocumentImpl(fParent.fOwnerDocument)->setSchemaType(&fNode, typeInfo);
}

DOMNode* DOMElementNSImpl::rename(const XMLCh* namespaceURI, const XMLCh* name)
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    // Tested before anything changes, so a null or malformed name leaves the element as it was.
    if (!name || !doc->isXMLName(name))
        throwDOMError(DOMException::INVALID_CHARACTER_ERR, this);
    setName(namespaceURI, name);
    // The old defaults belong to the old name. They are dropped after setName, because
    // setupDefaultAttributes looks them up by the new one, and before reconcileDefaultAttributes,
    // which works from the result.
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
