// Steps through a subtree in document order without recursion, so that deep
// trees cannot exhaust the stack.
#ifndef TARKELC_DOMTREEWALK_HPP
#define TARKELC_DOMTREEWALK_HPP

#include <tarkelc/dom/DOMNode.hpp>
#include <tarkelc/util/ValueVectorOf.hpp>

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

    // Copies the descendants of source below copy, depth first. start(n,
    // descend) returns the copy of n; when it sets descend, n's children are
    // copied into it next and finish(n, copy) completes it afterwards, else
    // the copy it returns is already complete. A copy joins its parent's copy
    // only once complete, as in a recursive copy, so that no insertion walks
    // a long chain of ancestors; the copies waiting for their children are
    // kept on a stack taken from manager.
    template <class Start, class Finish>
    static void copyDescendants(DOMNode* copy, const DOMNode* source, MemoryManager* manager,
                                Start start, Finish finish)
    {
        ValueVectorOf<DOMNode*> open(16, manager);
        DOMNode* into = copy;
        const DOMNode* n = source->getFirstChild();
        while (n) {
            bool descend = false;
            DOMNode* c = start(n, descend);
            if (descend && n->getFirstChild()) {
                open.addElement(into);
                into = c;
                n = n->getFirstChild();
                continue;
            }
            if (descend)
                finish(n, c);
            into->appendChild(c);
            while (!n->getNextSibling()) {
                n = n->getParentNode();
                if (n == source)
                    return;
                DOMNode* done = into;
                into = open.elementAt(open.size() - 1);
                open.removeLastElement();
                finish(n, done);
                into->appendChild(done);
            }
            n = n->getNextSibling();
        }
    }
};

} // namespace tarkelc_3_1

#endif
