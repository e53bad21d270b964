// An element without namespace information (made by createElement).
#ifndef TARKELC_DOMELEMENTIMPL_HPP
#define TARKELC_DOMELEMENTIMPL_HPP

#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>

namespace tarkelc_3_1 {

class DOMAttrMapImpl;

class TARKELC_EXPORT DOMElementImpl : public DOMNodeBase<DOMElement, DOMElementImpl> {
public:
    static constexpr bool kParentPart = true;
    static constexpr bool kChildPart = true;

    DOMElementImpl(DOMDocument* ownerDoc, const XMLCh* name);
    // Parser form: the name is already pooled in ownerDoc; the defaults of
    // the document type are looked for when it has one.
    DOMElementImpl(DOMDocument* ownerDoc, const DOMPooledNames& names, bool hasDoctype)
        : fNode(ownerDoc), fParent(ownerDoc), fChild(), fAttributes(nullptr),
          fDefaultAttributes(nullptr), fName(names.qname)
    {
        if (hasDoctype)
            takeDefaultAttributes();
    }
    // A shallow copy (attributes included); children are added by cloneNode.
    DOMElementImpl(const DOMElementImpl& other);
    ~DOMElementImpl() override {}

    // DOMNode
    const XMLCh* getNodeName() const override { return fName; }
    NodeType getNodeType() const override { return ELEMENT_NODE; }
    DOMNode* cloneNode(bool deep) const override;
    DOMNamedNodeMap* getAttributes() const override;
    bool hasAttributes() const override;
    bool isEqualNode(const DOMNode* arg) const override;
    const XMLCh* getBaseURI() const override;
    void release() override;

    // DOMElement
    const XMLCh* getTagName() const override { return fName; }
    const XMLCh* getAttribute(const XMLCh* name) const override;
    DOMAttr* getAttributeNode(const XMLCh* name) const override;
    DOMNodeList* getElementsByTagName(const XMLCh* name) const override;
    void setAttribute(const XMLCh* name, const XMLCh* value) override;
    DOMAttr* setAttributeNode(DOMAttr* newAttr) override;
    DOMAttr* removeAttributeNode(DOMAttr* oldAttr) override;
    void removeAttribute(const XMLCh* name) override;
    const XMLCh* getAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    void setAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                        const XMLCh* value) override;
    void removeAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) override;
    DOMAttr* getAttributeNodeNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    DOMAttr* setAttributeNodeNS(DOMAttr* newAttr) override;
    DOMNodeList* getElementsByTagNameNS(const XMLCh* namespaceURI,
                                        const XMLCh* localName) const override;
    bool hasAttribute(const XMLCh* name) const override;
    bool hasAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    void setIdAttribute(const XMLCh* name, bool isId) override;
    void setIdAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName, bool isId) override;
    void setIdAttributeNode(const DOMAttr* idAttr, bool isId) override;
    const DOMTypeInfo* getSchemaTypeInfo() const override;
    DOMElement* getFirstElementChild() const override;
    DOMElement* getLastElementChild() const override;
    DOMElement* getPreviousElementSibling() const override;
    DOMElement* getNextElementSibling() const override;
    XMLSize_t getChildElementCount() const override;

    // Implementation
    // A copy of this kind without children, and without running handlers.
    virtual DOMElementImpl* copyElement() const;
    // Whether arg has attributes equal to these, matched by name.
    bool hasEqualAttributes(const DOMNode* arg) const;
    virtual void setReadOnly(bool readOnly, bool deep);
    virtual DOMAttr* setDefaultAttributeNode(DOMAttr* newAttr);
    virtual DOMAttr* setDefaultAttributeNodeNS(DOMAttr* newAttr);
    virtual DOMAttrMapImpl* getDefaultAttributes() const { return fDefaultAttributes; }
    virtual DOMNode* rename(const XMLCh* namespaceURI, const XMLCh* name);
    // Takes the defaults of this element's name from the document type.
    virtual void setupDefaultAttributes();

    // The attribute map, created on first use.
    DOMAttrMapImpl* attributeMap() const;
    // Parser use: the attribute map, made with room for n attributes when
    // there is none yet.
    DOMAttrMapImpl* parsedAttributeMap(DOMDocumentImpl* doc, XMLSize_t n);

    // The parts every node kind of this library has (see DOMCasts).
    DOMNodeImpl fNode;
    DOMParentNode fParent;
    DOMChildNode fChild;

protected:
    friend class DOMParsedNodes;
    mutable DOMAttrMapImpl* fAttributes;
    DOMAttrMapImpl* fDefaultAttributes;
    const XMLCh* fName;

    // setupDefaultAttributes, and the attribute map they start.
    void takeDefaultAttributes();
    // The common part of release: checks, handlers, children, attributes.
    DOMDocumentImpl* releaseParts();
    void checkWritable() const;
    // The value of this element's xml:base attribute; null when absent or empty.
    const XMLCh* xmlBase() const;
    void finishClone(DOMElementImpl* copy, bool deep) const;

private:
    DOMElementImpl& operator=(const DOMElementImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
