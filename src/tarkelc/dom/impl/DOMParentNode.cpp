#include <tarkelc/dom/impl/DOMParentNode.hpp>

#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/DOMText.hpp>
#include <tarkelc/dom/impl/DOMCasts.hpp>
#include <tarkelc/dom/impl/DOMChildNode.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>
#include <tarkelc/dom/impl/DOMNodeImpl.hpp>
#include <tarkelc/dom/impl/DOMTreeWalk.hpp>

namespace tarkelc_3_1 {

DOMDocumentImpl* DOMParentNode::getDocument() const
{
    return fOwnerDocument ? castToDocumentImpl(fOwnerDocument) : nullptr;
}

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
    return fFirstChild ? castToChildImpl(fFirstChild)->previousSibling : nullptr;
}

void DOMParentNode::lastChild(DOMNode* node)
{
    if (fFirstChild)
        castToChildImpl(fFirstChild)->previousSibling = node;
}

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
        DOMChildNode* firstKid = castToChildImpl(fFirstChild);
        DOMNode* last = firstKid->previousSibling;
        castToChildImpl(last)->nextSibling = newChild;
        newKid->previousSibling = last;
        newKid->nextSibling = nullptr;
        firstKid->previousSibling = newChild;
    } else if (refChild == fFirstChild) {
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

DOMNode* DOMParentNode::insertBefore(DOMNode* self, DOMNode* newChild, DOMNode* refChild)
{
    if (!newChild)
        throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, self);
    if (castToNodeImpl(self)->isReadOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, self);
    if (newChild->getOwnerDocument() != fOwnerDocument)
        throwDOMError(DOMException::WRONG_DOCUMENT_ERR, self);
    for (const DOMNode* a = self; a; a = a->getParentNode()) {
        if (a == newChild)
            throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, self);
    }
    if (refChild && refChild->getParentNode() != self)
        throwDOMError(DOMException::NOT_FOUND_ERR, self);
    if (refChild == newChild)
        return newChild;

    if (newChild->getNodeType() == DOMNode::DOCUMENT_FRAGMENT_NODE) {
        // Check the whole fragment before anything moves.
        for (DOMNode* kid = newChild->getFirstChild(); kid; kid = kid->getNextSibling()) {
            if (!DOMDocumentImpl::isKidOK(self, kid))
                throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, self);
        }
        while (DOMNode* kid = newChild->getFirstChild())
            self->insertBefore(kid, refChild);
        return newChild;
    }

    if (!DOMDocumentImpl::isKidOK(self, newChild))
        throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, self);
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
        if (next)
            castToChildImpl(next)->previousSibling = prev;
        else
            castToChildImpl(fFirstChild)->previousSibling = prev;
    }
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
        if (castToNodeImpl(self)->isReadOnly())
            throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, self);
        return oldChild;
    }
    self->insertBefore(newChild, oldChild);
    self->removeChild(oldChild);
    return oldChild;
}

DOMNode* DOMParentNode::appendChildFast(DOMNode* self, DOMNode* newChild)
{
    linkChild(self, newChild, nullptr);
    return newChild;
}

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
                static_cast<DOMText*>(kid)->appendData(static_cast<DOMText*>(next)->getData());
                parent->removeChild(next);
                continue;
            }
            kid = next;
        }
        // Next element below self.
        DOMNode* n = DOMTreeWalk::next(parent, self);
        while (n && n->getNodeType() != DOMNode::ELEMENT_NODE)
            n = DOMTreeWalk::nextSkippingChildren(n, self);
        parent = n;
    }
}

bool DOMParentNode::isEqualNode(const DOMNode* self, const DOMNode* arg)
{
    if (!DOMNodeImpl::isEqualNode(self, arg))
        return false;
    if (self == arg)
        return true;
    const DOMNode* a = self->getFirstChild();
    const DOMNode* b = arg->getFirstChild();
    while (a && b) {
        if (!a->isEqualNode(b))
            return false;
        a = a->getNextSibling();
        b = b->getNextSibling();
    }
    return a == b;
}

void DOMParentNode::release()
{
    DOMNode* kid = fFirstChild;
    while (kid) {
        DOMNode* next = kid->getNextSibling();
        castToNodeImpl(kid)->isToBeReleased(true);
        kid->release();
        kid = next;
    }
    fFirstChild = nullptr;
}

void DOMParentNode::cloneChildren(DOMNode* self, const DOMNode* source)
{
    for (DOMNode* kid = source->getFirstChild(); kid; kid = kid->getNextSibling())
        self->appendChild(kid->cloneNode(true));
}

} // namespace tarkelc_3_1
