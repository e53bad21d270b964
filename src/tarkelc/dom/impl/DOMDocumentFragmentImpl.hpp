// A document fragment: a parent for nodes that are moved in one go.
#ifndef TARKELC_DOMDOCUMENTFRAGMENTIMPL_HPP
#define TARKELC_DOMDOCUMENTFRAGMENTIMPL_HPP

#include <tarkelc/dom/DOMDocumentFragment.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMDocumentFragmentImpl
    : public DOMNodeBase<DOMDocumentFragment, DOMDocumentFragmentImpl> {
public:
    // The two flags mirror the members below: there is an fParent for children but no child part,
    // since inserting a fragment moves its children and not the fragment itself.
    static constexpr bool kParentPart = true;
    static constexpr bool kChildPart = false;

    explicit DOMDocumentFragmentImpl(DOMDocument* ownerDoc);
    DOMDocumentFragmentImpl(const DOMDocumentFragmentImpl& other);
    ~DOMDocumentFragmentImpl() override {}

    const XMLCh* getNodeName() const override;
    NodeType getNodeType() const override { return DOCUMENT_FRAGMENT_NODE; }
    DOMNode* cloneNode(bool deep) const override;
    void release() override;

    // Both parts are built with the same owner document; cloneNode() and release() read it from
    // fParent.
    DOMNodeImpl fNode;
    DOMParentNode fParent;

private:
    DOMDocumentFragmentImpl& operator=(const DOMDocumentFragmentImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
