// An attribute without namespace information; its value is its children.
#ifndef TARKELC_DOMATTRIMPL_HPP
#define TARKELC_DOMATTRIMPL_HPP

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>

namespace tarkelc_3_1 {

class DOMTypeInfoImpl;

class TARKELC_EXPORT DOMAttrImpl : public DOMNodeBase<DOMAttr, DOMAttrImpl> {
public:
    static constexpr bool kParentPart = true;
    static constexpr bool kChildPart = false;

    DOMAttrImpl(DOMDocument* ownerDoc, const XMLCh* name);
    // A copy without children; cloneNode adds them.
    DOMAttrImpl(const DOMAttrImpl& other);
    ~DOMAttrImpl() override {}

    // DOMNode
    const XMLCh* getNodeName() const override { return fName; }
    NodeType getNodeType() const override { return ATTRIBUTE_NODE; }
    const XMLCh* getNodeValue() const override { return getValue(); }
    void setNodeValue(const XMLCh* value) override { setValue(value); }
    DOMNode* cloneNode(bool deep) const override;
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
    virtual void setSchemaTypeInfo(const DOMTypeInfoImpl* typeInfo) { fSchemaType = typeInfo; }
    virtual void addAttrToIDNodeMap();
    virtual void removeAttrFromIDNodeMap();
    // Parser use: appends the value as a text child and marks it specified.
    virtual void setValueFast(const XMLCh* value);

    DOMNodeImpl fNode;
    DOMParentNode fParent;
    const XMLCh* fName;
    const DOMTypeInfoImpl* fSchemaType;

protected:
    DOMDocumentImpl* releaseParts();
    void finishClone(DOMAttrImpl* copy) const;

private:
    DOMAttrImpl& operator=(const DOMAttrImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
