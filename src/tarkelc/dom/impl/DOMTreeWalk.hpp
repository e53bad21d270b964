// Steps through a subtree in document order without recursion, so that deep
// trees cannot exhaust the stack.
#ifndef TARKELC_DOMTREEWALK_HPP
#define TARKELC_DOMTREEWALK_HPP

#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

struct DOMTreeWalk {
    // The node after n that is not inside n, staying below root; null at the end.
    static DOMNode* nextSkippingChildren(const DOMNode* n, const DOMNode* root)
    {
        while (n && n != root) {
            if (DOMNode* sibling = n->getNextSibling())
                return sibling;
            n = n->getParentNode();
        }
        return nullptr;
    }
    // The node after n in document order below root; null at the end.
    static DOMNode* next(const DOMNode* n, const DOMNode* root)
    {
        if (DOMNode* child = n->getFirstChild())
            return child;
        return nextSkippingChildren(n, root);
    }
    // The node before n in document order, root included; null before root.
    static DOMNode* previous(const DOMNode* n, const DOMNode* root)
    {
        if (n == root)
            return nullptr;
        DOMNode* prev = n->getPreviousSibling();
        if (!prev)
            return n->getParentNode();
        while (DOMNode* last = prev->getLastChild())
            prev = last;
        return prev;
    }
};

} // namespace tarkelc_3_1

#endif
