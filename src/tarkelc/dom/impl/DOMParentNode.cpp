/*
 * Maintains the child chain of a parent node and runs the subtree operations built on it:
 * insertion, removal, normalizing, comparison, release and cloning. The chain is linked forward
 * through nextSibling, ending in null, while the first child's previousSibling points to the last
 * child, which makes appending constant-time. Checked edits go through insertBefore and
 * removeChild, which end by calling changed() on the document; the fast append paths skip both
 * checks and that call. Subtree operations use loops instead of recursion over elements, so they
 * depend on parent and sibling links being consistent.
 */
#include <tarkelc/dom/impl/DOMParentNode.hpp>

#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/DOMText.hpp>
#include <tarkelc/dom/impl/DOMCasts.hpp>
#include <tarkelc/dom/impl/DOMChildNode.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMElementImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityReferenceImpl.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>
#include <tarkelc/dom/impl/DOMNodeImpl.hpp>
#include <tarkelc/dom/impl/DOMTreeWalk.hpp>

namespace tarkelc_3_1 {

DOMDocumentImpl* DOMParentNode::getDocument() const
{
    return fOwnerDocument ? castToDocumentImpl(fOwnerDocument) : nullptr;
}

// Without an owner document there is no counter, and the answer is 0.
int DOMParentNode::changes() const
{
    const DOMDocumentImpl* doc = getDocument();
    return doc ? doc->changes() : 0;
}

void DOMParentNode::changed()
{
    if (DOMDocumentImpl* doc = getDocument())
        doc->changed();
}

DOMNode* DOMParentNode::lastChild() const
{
    // The first child's previousSibling is the last child; for a single child it is that child
    // itself.
    return fFirstChild ? castToChildImpl(fFirstChild)->previousSibling : nullptr;
}

// Does nothing on an empty parent, which has no first child to hold the link.
void DOMParentNode::lastChild(DOMNode* node)
{
    if (fFirstChild)
        castToChildImpl(fFirstChild)->previousSibling = node;
}

// newChild must already be detached: its links are overwritten without repairing the old
// neighbours, and apart from the first-child cases its first-child flag is expected to be clear.
// refChild is null to append, or a child of self.
void DOMParentNode::linkChild(DOMNode* self, DOMNode* newChild, DOMNode* refChild)
{
    DOMNodeImpl* newNode = castToNodeImpl(newChild);
    DOMChildNode* newKid = castToChildImpl(newChild);
    newNode->fOwnerNode = self;
    newNode->isOwned(true);

    if (!fFirstChild) {
        fFirstChild = newChild;
        newNode->isFirstChild(true);
        newKid->previousSibling = newChild;
        newKid->nextSibling = nullptr;
    } else if (!refChild) {
        // With children A, B, C, appending D reads C from A.previousSibling, sets C.nextSibling to
        // D and D.previousSibling to C, then points A.previousSibling at D.
        DOMChildNode* firstKid = castToChildImpl(fFirstChild);
        DOMNode* last = firstKid->previousSibling;
        castToChildImpl(last)->nextSibling = newChild;
        newKid->previousSibling = last;
        newKid->nextSibling = nullptr;
        firstKid->previousSibling = newChild;
    } else if (refChild == fFirstChild) {
        // The new first child takes over the link to the last one, and the old first child's
        // previousSibling becomes an ordinary back link. Inserting X before A in A, B, C gives
        // X.previousSibling = C and A.previousSibling = X.
        castToNodeImpl(fFirstChild)->isFirstChild(false);
        DOMChildNode* firstKid = castToChildImpl(fFirstChild);
        newKid->nextSibling = fFirstChild;
        newKid->previousSibling = firstKid->previousSibling;
        firstKid->previousSibling = newChild;
        fFirstChild = newChild;
        newNode->isFirstChild(true);
    } else {
        DOMChildNode* refKid = castToChildImpl(refChild);
        DOMNode* prev = refKid->previousSibling;
        newKid->nextSibling = refChild;
        newKid->previousSibling = prev;
        castToChildImpl(prev)->nextSibling = newChild;
        refKid->previousSibling = newChild;
    }
}

// The checks run before any link changes, so a failed one leaves the tree as it was. A null
// refChild appends.
DOMNode* DOMParentNode::insertBefore(DOMNode* self, DOMNode* newChild, DOMNode* refChild)
{
    if (!newChild)
        throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, self);
    if (castToNodeImpl(self)->isReadOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, self);
    if (newChild->getOwnerDocument() != fOwnerDocument)
        throwDOMError(DOMException::WRONG_DOCUMENT_ERR, self);
    // The walk starts at self, so it refuses inserting a node into itself as well as into one of
    // its descendants; either would create a cycle.
    for (const DOMNode* a = self; a; a = a->getParentNode()) {
        if (a == newChild)
            throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, self);
    }
    if (refChild && refChild->getParentNode() != self)
        throwDOMError(DOMException::NOT_FOUND_ERR, self);
    // By now refChild is known to be a child of self, so the node is already in place and the
    // change counter stays untouched.
    if (refChild == newChild)
        return newChild;

    if (newChild->getNodeType() == DOMNode::DOCUMENT_FRAGMENT_NODE) {
        // Check the whole fragment before anything moves.
        for (DOMNode* kid = newChild->getFirstChild(); kid; kid = kid->getNextSibling()) {
            if (!DOMDocumentImpl::isKidOK(self, kid))
                throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, self);
        }
        // Each insertion takes the kid out of the fragment, which moves getFirstChild on and ends
        // the loop. All go before the same refChild, so order is kept: x, y before r gives x, y,
        // r. The fragment is returned empty.
        while (DOMNode* kid = newChild->getFirstChild())
            self->insertBefore(kid, refChild);
        return newChild;
    }

    if (!DOMDocumentImpl::isKidOK(self, newChild))
        throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, self);
    // Must precede linkChild, which would overwrite the links the old parent's chain still needs.
    // This also covers a move within self; refChild stays valid because it is a different node.
    if (DOMNode* oldParent = newChild->getParentNode())
        oldParent->removeChild(newChild);
    linkChild(self, newChild, refChild);
    changed();
    return newChild;
}

DOMNode* DOMParentNode::removeChild(DOMNode* self, DOMNode* oldChild)
{
    if (castToNodeImpl(self)->isReadOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, self);
    if (!oldChild || oldChild->getParentNode() != self)
        throwDOMError(DOMException::NOT_FOUND_ERR, self);

    DOMNodeImpl* oldNode = castToNodeImpl(oldChild);
    DOMChildNode* oldKid = castToChildImpl(oldChild);
    // The next child inherits the link to the last. Removing A from A, B copies A.previousSibling,
    // which is B, so B ends up pointing at itself as a single child must.
    if (oldChild == fFirstChild) {
        oldNode->isFirstChild(false);
        fFirstChild = oldKid->nextSibling;
        if (fFirstChild) {
            castToNodeImpl(fFirstChild)->isFirstChild(true);
            castToChildImpl(fFirstChild)->previousSibling = oldKid->previousSibling;
        }
    } else {
        DOMNode* prev = oldKid->previousSibling;
        DOMNode* next = oldKid->nextSibling;
        castToChildImpl(prev)->nextSibling = next;
        // Without a next sibling oldChild was the last, so the first child's link to the last
        // moves back to prev.
        if (next)
            castToChildImpl(next)->previousSibling = prev;
        else
            castToChildImpl(fFirstChild)->previousSibling = prev;
    }
    // A detached node still refers to its document as owner, with the owned flag cleared to tell
    // this from having a parent.
    oldNode->fOwnerNode = fOwnerDocument;
    oldNode->isOwned(false);
    oldKid->previousSibling = nullptr;
    oldKid->nextSibling = nullptr;
    changed();
    return oldChild;
}

DOMNode* DOMParentNode::replaceChild(DOMNode* self, DOMNode* newChild, DOMNode* oldChild)
{
    // Replacing a child by itself leaves it where it is.
    if (newChild && newChild == oldChild && oldChild->getParentNode() == self) {
        // This path bypasses the two calls below, so it makes the read-only check itself. Going
        // through them, insertBefore would return early and removeChild would then take the node
        // out.
        if (castToNodeImpl(self)->isReadOnly())
            throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, self);
        return oldChild;
    }
    // Inserting first lets oldChild mark the position, and an insertion that throws leaves
    // oldChild where it was. A fragment puts all its children there.
    self->insertBefore(newChild, oldChild);
    self->removeChild(oldChild);
    return oldChild;
}

DOMNode* DOMParentNode::appendChildFast(DOMNode* self, DOMNode* newChild)
{
    linkChild(self, newChild, nullptr);
    return newChild;
}

// The caller passes the parts of newChild itself, which saves casting to find them; the links come
// out as in linkChild's append. newChild must be detached, with its first-child flag clear.
void DOMParentNode::appendChildParts(DOMNode* self, DOMNode* newChild, DOMNodeImpl& node,
                                     DOMChildNode& kid)
{
    node.fOwnerNode = self;
    node.isOwned(true);
    kid.nextSibling = nullptr;
    if (!fFirstChild) {
        fFirstChild = newChild;
        node.isFirstChild(true);
        kid.previousSibling = newChild;
        return;
    }
    DOMChildNode* firstKid = castToChildImpl(fFirstChild);
    DOMNode* last = firstKid->previousSibling;
    // With one child the last is the first, whose part is already at hand.
    DOMChildNode* lastKid = last == fFirstChild ? firstKid : castToChildImpl(last);
    lastKid->nextSibling = newChild;
    kid.previousSibling = last;
    firstKid->previousSibling = newChild;
}

void DOMParentNode::normalize(DOMNode* self)
{
    // Merge adjacent text in every element of the subtree, in document order.
    DOMNode* parent = self;
    while (parent) {
        DOMNode* kid = parent->getFirstChild();
        while (kid) {
            DOMNode* next = kid->getNextSibling();
            if (next && kid->getNodeType() == DOMNode::TEXT_NODE &&
                next->getNodeType() == DOMNode::TEXT_NODE) {
                // kid stays put after a merge, so a run collapses into its first node: "a", "b",
                // "c" becomes "ab", "c" and then "abc". Other node types, such as CDATA sections,
                // break a run. The removed node is detached, not released.
                static_cast<DOMText*>(kid)->appendData(static_cast<DOMText*>(next)->getData());
                parent->removeChild(next);
                continue;
            }
            kid = next;
        }
        // Next element below self.
        DOMNode* n = DOMTreeWalk::next(parent, self);
        // Non-element nodes are passed over with their subtrees, so text inside an entity
        // reference is not merged.
        while (n && n->getNodeType() != DOMNode::ELEMENT_NODE)
            n = DOMTreeWalk::nextSkippingChildren(n, self);
        parent = n;
    }
}

namespace {

// The node-level part of a comparison, for a node whose children are
// compared by the caller: what its isEqualNode checks besides them.
bool sameWithoutChildren(const DOMNode* a, const DOMNode* b)
{
    switch (a->getNodeType()) {
    case DOMNode::ELEMENT_NODE:
        return DOMNodeImpl::isEqualNode(a, b) &&
               static_cast<const DOMElementImpl*>(a)->hasEqualAttributes(b);
    case DOMNode::ENTITY_REFERENCE_NODE:
        return DOMNodeImpl::isEqualNode(a, b);
    default:
        return a->isEqualNode(b);
    }
}

// True for kinds whose own isEqualNode is left to compare the children; the walk descends just
// into elements and entity references.
bool comparesOwnChildren(const DOMNode* n)
{
    const short type = n->getNodeType();
    return type != DOMNode::ELEMENT_NODE && type != DOMNode::ENTITY_REFERENCE_NODE;
}

} // namespace

// The two subtrees are walked side by side without recursion, so that deep
// trees cannot exhaust the stack.
bool DOMParentNode::isEqualNode(const DOMNode* self, const DOMNode* arg)
{
    if (!DOMNodeImpl::isEqualNode(self, arg))
        return false;
    if (self == arg)
        return true;
    const DOMNode* parentA = self;
    const DOMNode* parentB = arg;
    const DOMNode* a = self->getFirstChild();
    const DOMNode* b = arg->getFirstChild();
    while (true) {
        if (a && b) {
            // A childless a goes to its own isEqualNode below. When b lacks children here, b
            // becomes null after the descent and the mismatch is found on the next round.
            if (a->hasChildNodes() && !comparesOwnChildren(a)) {
                if (!sameWithoutChildren(a, b))
                    return false;
                parentA = a;
                parentB = b;
                a = a->getFirstChild();
                b = b->getFirstChild();
                continue;
            }
            if (!a->isEqualNode(b))
                return false;
            a = a->getNextSibling();
            b = b->getNextSibling();
            continue;
        }
        // One child list ended before the other, so the counts differ.
        if (a || b)
            return false;
        // Both lists ended together. At the top that means equality; otherwise the walk continues
        // with the siblings of the parents just finished. The siblings must be read before parentA
        // and parentB move up.
        if (parentA == self)
            return true;
        a = parentA->getNextSibling();
        b = parentB->getNextSibling();
        parentA = parentA->getParentNode();
        parentB = parentB->getParentNode();
    }
}

// Without recursion: a node with children has its handlers run on the way
// down and is released once its children are gone, so the handlers see the
// order of a recursive release (a node before its descendants, an element's
// attributes after them).
void DOMParentNode::release()
{
    // For a child A holding B and C: A's handlers run, B is released, then C, and then A, now
    // childless, before the walk goes on to A's next sibling.
    DOMNode* kid = fFirstChild;
    while (kid) {
        while (DOMNode* first = kid->getFirstChild()) {
            castToNodeImpl(kid)->isToBeReleased(true);
            DOMNodeImpl::callUserDataHandlers(kid, DOMUserDataHandler::NODE_DELETED, nullptr,
                                              nullptr);
            kid = first;
        }
        // kid has no children: release it, and then each parent whose last
        // child it was.
        while (kid) {
            // Both links are read first, because kid must not be touched once it is released.
            DOMNode* next = kid->getNextSibling();
            DOMNode* up = kid->getParentNode();
            DOMParentNode* parent = castToParentImpl(up);
            // Unhooks kid from its parent, so that when the parent's turn comes it has no children
            // left to release a second time.
            parent->fFirstChild = next;
            // An attached node refuses release unless it carries this mark.
            castToNodeImpl(kid)->isToBeReleased(true);
            kid->release();
            // A next sibling may have children of its own, so control returns to the descent.
            // Reaching this part ends the climb, since releasing the embedding node is not done
            // here.
            if (next || parent == this) {
                kid = next;
                break;
            }
            kid = up;
        }
    }
    fFirstChild = nullptr;
}

// Elements and entity references below are copied without recursion; other
// kinds clone their own (shallow) children.
void DOMParentNode::cloneChildren(DOMNode* self, const DOMNode* source)
{
    // Without a document the platform's global memory manager serves the walk.
    const DOMDocumentImpl* doc = getDocument();
    DOMTreeWalk::copyDescendants(
        self, source, doc ? doc->getMemoryManager() : XMLPlatformUtils::fgMemoryManager,
        [](const DOMNode* n, bool& descend) -> DOMNode* {
            switch (n->getNodeType()) {
            case DOMNode::ELEMENT_NODE:
                // Setting descend asks the walk to copy this node's children too, as copyElement
                // and copyReference are paired with it; the default case gets its children from
                // the deep cloneNode instead.
                descend = true;
                return static_cast<const DOMElementImpl*>(n)->copyElement();
            case DOMNode::ENTITY_REFERENCE_NODE:
                descend = true;
                return static_cast<const DOMEntityReferenceImpl*>(n)->copyReference();
            default:
                return n->cloneNode(true);
            }
        },
        [](const DOMNode* n, DOMNode* copy) {
            // The copied reference is made read-only together with its subtree before the handlers
            // are told of it.
            if (n->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE)
                DOMNodeImpl::setReadOnly(copy, true, true);
            DOMNodeImpl::callUserDataHandlers(n, DOMUserDataHandler::NODE_CLONED, n, copy);
        });
}

} // namespace tarkelc_3_1
