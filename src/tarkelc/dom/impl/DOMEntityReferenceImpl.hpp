// A reference to an entity, holding a read-only copy of its content.
#ifndef TARKELC_DOMENTITYREFERENCEIMPL_HPP
#define TARKELC_DOMENTITYREFERENCEIMPL_HPP

#include <tarkelc/dom/DOMEntityReference.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMEntityReferenceImpl
    : public DOMNodeBase<DOMEntityReference, DOMEntityReferenceImpl> {
public:
    static constexpr bool kParentPart = true;
    static constexpr bool kChildPart = true;

    // cloneChild false leaves the content to the parser.
    DOMEntityReferenceImpl(DOMDocument* ownerDoc, const XMLCh* entityName, bool cloneChild = true);
    DOMEntityReferenceImpl(const DOMEntityReferenceImpl& other);
    ~DOMEntityReferenceImpl() override {}

    const XMLCh* getNodeName() const override { return fName; }
    NodeType getNodeType() const override { return ENTITY_REFERENCE_NODE; }
    DOMNode* cloneNode(bool deep) const override;
    const XMLCh* getBaseURI() const override { return fBaseURI; }
    void release() override;

    // A copy without children, still writable, and without running handlers.
    DOMEntityReferenceImpl* copyReference() const;
    // Making it writable is refused while strict error checking is on.
    void setReadOnly(bool readOnly, bool deep);

    DOMNodeImpl fNode;
    DOMParentNode fParent;
    DOMChildNode fChild;
    const XMLCh* fName;
    const XMLCh* fBaseURI;

private:
    DOMEntityReferenceImpl& operator=(const DOMEntityReferenceImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
