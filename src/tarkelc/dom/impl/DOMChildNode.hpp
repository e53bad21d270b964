// The child part of kinds that can be children: the sibling links. The first
// child's previous link holds the last child; the last child's next link is null.
#ifndef TARKELC_DOMCHILDNODE_HPP
#define TARKELC_DOMCHILDNODE_HPP

#include <tarkelc/dom/impl/DOMNodeImpl.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMChildNode {
public:
    DOMChildNode() : previousSibling(nullptr), nextSibling(nullptr) {}
    // A copy has no siblings.
    DOMChildNode(const DOMChildNode&) : previousSibling(nullptr), nextSibling(nullptr) {}

    DOMNode* getNextSibling() const { return nextSibling; }
    static DOMNode* getParentNode(const DOMNodeImpl& node)
    {
        return node.isOwned() ? node.fOwnerNode : nullptr;
    }
    DOMNode* getPreviousSibling(const DOMNodeImpl& node) const
    {
        return node.isFirstChild() ? nullptr : previousSibling;
    }

    DOMNode* previousSibling;
    DOMNode* nextSibling;

private:
    DOMChildNode& operator=(const DOMChildNode&) = delete;
};

} // namespace tarkelc_3_1

#endif
