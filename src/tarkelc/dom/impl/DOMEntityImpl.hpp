// An entity declared in the document type. Its children are copied from the
// entity-reference node that holds the parsed replacement text, when first
// asked for.
#ifndef TARKELC_DOMENTITYIMPL_HPP
#define TARKELC_DOMENTITYIMPL_HPP

#include <tarkelc/dom/DOMEntity.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>

namespace tarkelc_3_1 {

class DOMEntityReference;

class TARKELC_EXPORT DOMEntityImpl : public DOMNodeBase<DOMEntity, DOMEntityImpl> {
public:
    // These two flags match the members below: there is an fParent for children but no fChild, so
    // an entity has no sibling links of its own.
    static constexpr bool kParentPart = true;
    static constexpr bool kChildPart = false;

    // Leaves everything but the name null; the parser or another caller supplies the rest through
    // the setters.
    DOMEntityImpl(DOMDocument* ownerDoc, const XMLCh* name);
    DOMEntityImpl(const DOMEntityImpl& other);
    ~DOMEntityImpl() override {}

    // DOMNode
    const XMLCh* getNodeName() const override { return fName; }
    NodeType getNodeType() const override { return ENTITY_NODE; }
    DOMNode* cloneNode(bool deep) const override;
    // This and the next three are overridden because each may have to fill in the children first.
    // Code that reads fParent directly skips that step and can see an empty entity.
    DOMNodeList* getChildNodes() const override;
    DOMNode* getFirstChild() const override;
    DOMNode* getLastChild() const override;
    bool hasChildNodes() const override;
    const XMLCh* getBaseURI() const override { return fBaseURI; }
    void release() override;

    // DOMEntity
    const XMLCh* getPublicId() const override { return fPublicId; }
    const XMLCh* getSystemId() const override { return fSystemId; }
    const XMLCh* getNotationName() const override { return fNotationName; }
    const XMLCh* getInputEncoding() const override { return fInputEncoding; }
    const XMLCh* getXmlEncoding() const override { return fXmlEncoding; }
    const XMLCh* getXmlVersion() const override { return fXmlVersion; }

    // Implementation
    void setPublicId(const XMLCh* value);
    void setSystemId(const XMLCh* value);
    void setNotationName(const XMLCh* value);
    void setInputEncoding(const XMLCh* value);
    void setXmlEncoding(const XMLCh* value);
    void setXmlVersion(const XMLCh* value);
    void setBaseURI(const XMLCh* value);
    DOMEntityReference* getEntityRef() const { return fRefEntity; }
    // Must be called before the children are first needed: once they have been copied, a new
    // reference no longer changes them.
    void setEntityRef(DOMEntityReference* ref) { fRefEntity = ref; }
    // Copies the reference's children in, once, when the entity has none.
    void cloneEntityRefTree() const;

    DOMNodeImpl fNode;
    DOMParentNode fParent;
    // Comes from the document's string pool, so it is not freed here.
    const XMLCh* fName;
    const XMLCh* fPublicId;
    const XMLCh* fSystemId;
    const XMLCh* fNotationName;
    // Not owned. It has to stay alive until the children have been copied, and it is null when no
    // reference was set.
    DOMEntityReference* fRefEntity;
    const XMLCh* fInputEncoding;
    const XMLCh* fXmlEncoding;
    const XMLCh* fXmlVersion;
    const XMLCh* fBaseURI;
    // True once the children have been copied or a deep clone has begun, and never reset. Mutable
    // because the const getters set it through cloneEntityRefTree.
    mutable bool fEntityRefNodeCloned;

private:
    DOMEntityImpl& operator=(const DOMEntityImpl&) = delete;
    DOMDocumentImpl* document() const;
};

} // namespace tarkelc_3_1

#endif
