// A comment node.
#ifndef TARKELC_DOMCOMMENTIMPL_HPP
#define TARKELC_DOMCOMMENTIMPL_HPP

#include <tarkelc/dom/DOMComment.hpp>
#include <tarkelc/dom/impl/DOMCharacterDataImpl.hpp>

namespace tarkelc_3_1 {

// The base template implements the text interface by reaching into this class for a member called
// fCharacterData, so that name must stay.
class TARKELC_EXPORT DOMCommentImpl : public DOMCharacterDataBase<DOMComment, DOMCommentImpl> {
public:
    // These flags agree with the casts, which give null for a comment's parent part and fChild for
    // its child part.
    static constexpr bool kParentPart = false;
    static constexpr bool kChildPart = true;

    DOMCommentImpl(DOMDocument* ownerDoc, const XMLCh* data);
    DOMCommentImpl(const DOMCommentImpl& other);
    ~DOMCommentImpl() override {}

    const XMLCh* getNodeName() const override;
    NodeType getNodeType() const override { return COMMENT_NODE; }
    DOMNode* cloneNode(bool deep) const override;
    void release() override;
    // Splits like a text node (used by ranges).
    DOMComment* splitText(XMLSize_t offset);

    // Public because castToNodeImpl hands out its address.
    DOMNodeImpl fNode;
    DOMChildNode fChild;
    DOMCharacterDataImpl fCharacterData;

private:
    DOMCommentImpl& operator=(const DOMCommentImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
