// An element with namespace URI, prefix and local name, and the type
// information validation gave it.
#ifndef TARKELC_DOMELEMENTNSIMPL_HPP
#define TARKELC_DOMELEMENTNSIMPL_HPP

#include <tarkelc/dom/impl/DOMElementImpl.hpp>

namespace tarkelc_3_1 {

class DOMTypeInfoImpl;

class TARKELC_EXPORT DOMElementNSImpl : public DOMElementImpl {
public:
    DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* qualifiedName);
    // Parser form: the parts are trusted as given.
    DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* prefix,
                     const XMLCh* localName, const XMLCh* qualifiedName);
    // Parser form with the names pooled and checked already.
    DOMElementNSImpl(DOMDocument* ownerDoc, const DOMPooledNames* names, bool hasDoctype)
        : DOMElementImpl(ownerDoc, *names, hasDoctype), fNames(names)
    {
    }
    DOMElementNSImpl(const DOMElementNSImpl& other);
    ~DOMElementNSImpl() override {}

    DOMElementImpl* copyElement() const override;
    const XMLCh* getNamespaceURI() const override { return fNames->uri; }
    const XMLCh* getPrefix() const override { return fNames->prefix; }
    const XMLCh* getLocalName() const override { return fNames->local; }
    void setPrefix(const XMLCh* prefix) override;
    void release() override;
    const DOMTypeInfo* getSchemaTypeInfo() const override;
    // "DOMPSVITypeInfo" gives the schema results when validation set them.
    void* getFeature(const XMLCh* feature, const XMLCh* version) const override;
    DOMNode* rename(const XMLCh* namespaceURI, const XMLCh* name) override;

    virtual void setSchemaTypeInfo(const DOMTypeInfoImpl* typeInfo);
    // The type information validation or an import gave, else null.
    const DOMTypeInfoImpl* schemaType() const;
    void setName(const XMLCh* namespaceURI, const XMLCh* qualifiedName);

    // Local name, prefix and namespace URI, shared by the nodes of the
    // same name (the qualified name is fName).
    const DOMPooledNames* fNames;

private:
    DOMElementNSImpl& operator=(const DOMElementNSImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
