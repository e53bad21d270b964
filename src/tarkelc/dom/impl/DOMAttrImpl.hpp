// An attribute without namespace information; its value is its children.
// An attribute built by a parser keeps its value as a plain string until the
// application asks for the children: the text child is made then, and from
// that point on the children are the value.
#ifndef TARKELC_DOMATTRIMPL_HPP
#define TARKELC_DOMATTRIMPL_HPP

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>

namespace tarkelc_3_1 {

class DOMTypeInfoImpl;

class TARKELC_EXPORT DOMAttrImpl : public DOMNodeBase<DOMAttr, DOMAttrImpl> {
public:
    static constexpr bool kParentPart = true;
    static constexpr bool kChildPart = false;

    DOMAttrImpl(DOMDocument* ownerDoc, const XMLCh* name);
    // Parser form: the name is already pooled in ownerDoc.
    DOMAttrImpl(DOMDocument* ownerDoc, const DOMPooledNames& names)
        : fNode(ownerDoc), fParent(ownerDoc), fName(names.qname), fValue(nullptr)
    {
        fNode.isSpecified(true);
    }
    // Parser form for an attribute of ownerElement, owned by it already
    // (the parser puts it into the element's map next).
    DOMAttrImpl(DOMDocument* ownerDoc, const DOMPooledNames& names, DOMNode* ownerElement,
                bool specified)
        : fNode(ownerElement), fParent(ownerDoc), fName(names.qname), fValue(nullptr)
    {
        fNode.flags = static_cast<XMLUInt16>(DOMNodeImpl::OWNED |
                                             (specified ? DOMNodeImpl::SPECIFIED : 0));
    }
    // A copy without children; cloneNode adds them.
    DOMAttrImpl(const DOMAttrImpl& other);
    ~DOMAttrImpl() override {}

    // DOMNode
    const XMLCh* getNodeName() const override { return fName; }
    NodeType getNodeType() const override { return ATTRIBUTE_NODE; }
    const XMLCh* getNodeValue() const override { return getValue(); }
    void setNodeValue(const XMLCh* value) override { setValue(value); }
    DOMNode* cloneNode(bool deep) const override;
    DOMNodeList* getChildNodes() const override;
    DOMNode* getFirstChild() const override;
    DOMNode* getLastChild() const override;
    bool hasChildNodes() const override;
    DOMNode* insertBefore(DOMNode* newChild, DOMNode* refChild) override;
    DOMNode* replaceChild(DOMNode* newChild, DOMNode* oldChild) override;
    DOMNode* removeChild(DOMNode* oldChild) override;
    DOMNode* appendChild(DOMNode* newChild) override;
    void normalize() override;
    bool isEqualNode(const DOMNode* arg) const override;
    // "DOMPSVITypeInfo" gives the schema results when validation set them.
    void* getFeature(const XMLCh* feature, const XMLCh* version) const override;
    void release() override;

    // DOMAttr
    const XMLCh* getName() const override { return fName; }
    bool getSpecified() const override { return fNode.isSpecified(); }
    const XMLCh* getValue() const override;
    void setValue(const XMLCh* value) override;
    DOMElement* getOwnerElement() const override;
    bool isId() const override { return fNode.isIdAttr(); }
    const DOMTypeInfo* getSchemaTypeInfo() const override;

    // Implementation
    virtual void setSpecified(bool specified) { fNode.isSpecified(specified); }
    virtual DOMNode* rename(const XMLCh* namespaceURI, const XMLCh* name);
    virtual void setSchemaTypeInfo(const DOMTypeInfoImpl* typeInfo);
    // The type information given, else null.
    const DOMTypeInfoImpl* schemaType() const;
    virtual void addAttrToIDNodeMap();
    virtual void removeAttrFromIDNodeMap();
    // Parser use: appends the value as a text child and marks it specified.
    virtual void setValueFast(const XMLCh* value);

    // The value while it is held as a string (no children made yet), else null.
    const XMLCh* getStringValue() const { return fValue; }
    // Turns a value held as a string into the text child it stands for.
    void makeValueChild() const
    {
        if (fValue)
            makeValueChildSlow();
    }

    // The parts every node kind of this library has (see DOMCasts).
    DOMNodeImpl fNode;
    DOMParentNode fParent;

protected:
    friend class DOMParsedNodes;
    const XMLCh* fName;
    // The value as a string on the document heap while it has no children;
    // immutable, so clones in the same document share it.
    mutable const XMLCh* fValue;

    DOMDocumentImpl* releaseParts();
    void finishClone(DOMAttrImpl* copy) const;

private:
    void makeValueChildSlow() const;
    DOMAttrImpl& operator=(const DOMAttrImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
