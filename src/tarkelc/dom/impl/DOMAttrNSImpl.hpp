// An attribute with namespace URI, prefix and local name.
#ifndef TARKELC_DOMATTRNSIMPL_HPP
#define TARKELC_DOMATTRNSIMPL_HPP

#include <tarkelc/dom/impl/DOMAttrImpl.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMAttrNSImpl : public DOMAttrImpl {
public:
    DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* qualifiedName);
    // Parser form: the parts are trusted as given.
    DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* prefix,
                  const XMLCh* localName, const XMLCh* qualifiedName);
    // Parser form with the names pooled and checked already.
    DOMAttrNSImpl(DOMDocument* ownerDoc, const DOMPooledNames* names)
        : DOMAttrImpl(ownerDoc, *names), fNames(names)
    {
    }
    DOMAttrNSImpl(DOMDocument* ownerDoc, const DOMPooledNames* names, DOMNode* ownerElement,
                  bool specified)
        : DOMAttrImpl(ownerDoc, *names, ownerElement, specified), fNames(names)
    {
    }
    DOMAttrNSImpl(const DOMAttrNSImpl& other);
    ~DOMAttrNSImpl() override {}

    DOMNode* cloneNode(bool deep) const override;
    const XMLCh* getNamespaceURI() const override { return fNames->uri; }
    const XMLCh* getPrefix() const override { return fNames->prefix; }
    const XMLCh* getLocalName() const override { return fNames->local; }
    void setPrefix(const XMLCh* prefix) override;
    void release() override;
    DOMNode* rename(const XMLCh* namespaceURI, const XMLCh* name) override;

    void setName(const XMLCh* namespaceURI, const XMLCh* qualifiedName);

    // Local name, prefix and namespace URI, shared by the nodes of the
    // same name (the qualified name is fName).
    const DOMPooledNames* fNames;

private:
    DOMAttrNSImpl& operator=(const DOMAttrNSImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
