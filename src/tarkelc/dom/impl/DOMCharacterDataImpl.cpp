/*
 * Edits the text buffer that sits inside character-data nodes and works out runs of adjacent text.
 * The buffer does not know its node, so the editing methods receive the node as self, check that
 * it is writable, and find through it the document that supplies memory. Character arrays
 * circulate: constructors first try one that an earlier node gave up, and releasing a node hands
 * its array to the document again. Whole-text reading follows the logical order through entity
 * references, whereas whole-text replacement works on direct siblings only.
 */
#include <tarkelc/dom/impl/DOMCharacterDataImpl.hpp>

#include <tarkelc/dom/DOMCDATASection.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMTreeWalk.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {
// A released array with room for at least minCapacity characters into
// buf, when the document has one; false otherwise.
bool reuseArray(DOMDocumentImpl* doc, DOMBuffer& buf, XMLSize_t minCapacity)
{
    DOMBuffer* released = doc->hasReleasedBuffers() ? doc->popBuffer(minCapacity) : nullptr;
    if (!released)
        return false;
    // Only the array changes hands. The emptied holder object goes back to the document, which
    // releaseBuffer asks for a holder when a node gives up its text.
    buf.takeArray(*released);
    doc->keepBufferHolder(released);
    return true;
}

void makeBuffer(DOMDocumentImpl* doc, DOMBuffer& buf, const XMLCh* data, XMLSize_t len)
{
    // The extra 1 is for the terminating null. For 5 characters a released array must have room
    // for 6, while a new one is requested with 20, leaving room for later growth.
    if (!reuseArray(doc, buf, len + 1))
        buf.reserveArray(doc, len + 15);
    buf.set(doc, data, len);
}

// Callers run this before touching the buffer, so a refused edit leaves the text as it was.
void checkWritable(const DOMNode* self)
{
    if (castToNodeImpl(self)->isReadOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, self);
}
} // namespace

DOMCharacterDataImpl::DOMCharacterDataImpl(DOMDocumentImpl* doc, const XMLCh* data)
{
    makeBuffer(doc, fDataBuf, data, XMLString::stringLen(data));
}

DOMCharacterDataImpl::DOMCharacterDataImpl(DOMDocumentImpl* doc, const XMLCh* data, XMLSize_t len)
{
    // Text given with its length comes from a parser: no spare room.
    if (reuseArray(doc, fDataBuf, len + 1))
        fDataBuf.set(doc, data, len);
    else
        fDataBuf.setExact(doc, data, len);
}

DOMCharacterDataImpl::DOMCharacterDataImpl(const DOMCharacterDataImpl& other, DOMDocumentImpl* doc)
{
    makeBuffer(doc, fDataBuf, other.fDataBuf.getRawBuffer(), other.fDataBuf.getLen());
}

void DOMCharacterDataImpl::setNodeValue(const DOMNode* self, const XMLCh* value)
{
    checkWritable(self);
    fDataBuf.set(documentOf(self), value);
}

void DOMCharacterDataImpl::appendData(const DOMNode* self, const XMLCh* data)
{
    appendData(self, data, XMLString::stringLen(data));
}

void DOMCharacterDataImpl::appendData(const DOMNode* self, const XMLCh* data, XMLSize_t count)
{
    checkWritable(self);
    fDataBuf.append(documentOf(self), data, count);
}

void DOMCharacterDataImpl::insertData(const DOMNode* self, XMLSize_t offset, const XMLCh* data)
{
    checkWritable(self);
    // An offset equal to the length is valid and inserts at the end.
    if (offset > fDataBuf.getLen())
        throwDOMError(DOMException::INDEX_SIZE_ERR, self);
    fDataBuf.insert(documentOf(self), offset, data, XMLString::stringLen(data));
}

void DOMCharacterDataImpl::deleteData(const DOMNode* self, XMLSize_t offset, XMLSize_t count)
{
    checkWritable(self);
    const XMLSize_t len = fDataBuf.getLen();
    if (offset > len)
        throwDOMError(DOMException::INDEX_SIZE_ERR, self);
    // Comparing with len - offset avoids the overflow that offset + count could cause, and cannot
    // wrap because offset is at most len here. With length 10, offset 7 and count 5, the count
    // becomes 3.
    if (count > len - offset)
        count = len - offset;
    fDataBuf.erase(offset, count);
}

void DOMCharacterDataImpl::replaceData(const DOMNode* self, XMLSize_t offset, XMLSize_t count,
                                       const XMLCh* data)
{
    checkWritable(self);
    if (offset > fDataBuf.getLen())
        throwDOMError(DOMException::INDEX_SIZE_ERR, self);
    // Deleting leaves at least offset characters, so the range check in insertData still passes.
    // On "abcdef" with offset 2, count 3 and "XY", the text becomes "abf" and then "abXYf".
    deleteData(self, offset, count);
    insertData(self, offset, data);
}

const XMLCh* DOMCharacterDataImpl::substringData(const DOMNode* self, XMLSize_t offset,
                                                 XMLSize_t count) const
{
    const XMLSize_t len = fDataBuf.getLen();
    if (offset > len)
        throwDOMError(DOMException::INDEX_SIZE_ERR, self);
    if (count > len - offset)
        count = len - offset;
    // The range may stop in the middle of the buffer, where there is no terminator, so the pool is
    // given a pointer and a count.
    return documentOf(self)->getPooledNString(fDataBuf.getRawBuffer() + offset, count);
}

// Kept apart from finishSplit because the caller creates the new node in between: a bad offset or
// a read-only node is reported before that node exists. An offset equal to the length passes and
// gives an empty second half.
void DOMCharacterDataImpl::checkSplit(const DOMNode* self, XMLSize_t offset) const
{
    checkWritable(self);
    if (offset > fDataBuf.getLen())
        throwDOMError(DOMException::INDEX_SIZE_ERR, self);
}

void DOMCharacterDataImpl::finishSplit(DOMNode* self, DOMNode* newNode, XMLSize_t offset)
{
    // When self is the last child the next sibling is null, and insertBefore then appends. Without
    // a parent the new node simply stays unattached.
    if (DOMNode* parent = self->getParentNode())
        parent->insertBefore(newNode, self->getNextSibling());
    // Cutting comes last, so if insertBefore throws, self still has its full text.
    fDataBuf.chop(offset);
}

void DOMCharacterDataImpl::releaseBuffer(DOMDocumentImpl* doc)
{
    // The array moves into a separate holder because fDataBuf itself is part of the node, whose
    // storage is about to be given back.
    DOMBuffer* holder = doc->takeBufferHolder();
    holder->takeArray(fDataBuf);
    doc->releaseBuffer(holder);
}

DOMDocumentImpl* DOMCharacterDataImpl::releaseNode(DOMNode* self, const DOMNodeImpl& node)
{
    // beginRelease runs first: it supplies the document that takes the buffer, and the text is
    // still in place while it runs.
    DOMDocumentImpl* doc = DOMNodeImpl::beginRelease(self, node, node.getLeafOwnerDocument());
    releaseBuffer(doc);
    return doc;
}

// Logically adjacent text: siblings, looking through entity references in
// both directions (into their content, and out of one at its ends), and never
// past an element, comment or processing instruction.
namespace {
bool isTextKind(const DOMNode* n)
{
    const short t = n->getNodeType();
    return t == DOMNode::TEXT_NODE || t == DOMNode::CDATA_SECTION_NODE;
}

// Returns the next or previous node in logical order, or null at the end. With siblings T1, R(T2,
// T3), T4, going forward from T1 gives T2, and from T3 it climbs to R and gives T4.
DOMNode* logicalStep(const DOMNode* n, bool forward)
{
    for (;;) {
        DOMNode* s = forward ? n->getNextSibling() : n->getPreviousSibling();
        if (!s) {
            // Only an entity reference may be left at its end; under another kind of parent the
            // run stops with its siblings.
            DOMNode* parent = n->getParentNode();
            if (parent && parent->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
                n = parent;
                continue;
            }
            return nullptr;
        }
        while (s->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
            DOMNode* inner = forward ? s->getFirstChild() : s->getLastChild();
            if (!inner)
                break;
            s = inner;
        }
        if (s->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
            // An empty reference is transparent.
            n = s;
            // The search resumes from the empty reference as if it were the starting node. If it
            // is itself nested, as in R1(R2()), the next round finds no sibling, climbs to R1 and
            // goes on from there.
            continue;
        }
        return s;
    }
}

const DOMNode* firstOfRun(const DOMNode* self)
{
    const DOMNode* first = self;
    for (const DOMNode* p = logicalStep(self, false); p && isTextKind(p); p = logicalStep(p, false))
        first = p;
    return first;
}
} // namespace

// Any node of the run gives the same text, because the walk first goes back to the start. Two
// passes follow, one to measure and one to copy. For "ab" and "cde" the length is 5, room for 6
// characters is allocated, the pieces land at 0 and 2, and the null goes to index 5.
const XMLCh* DOMCharacterDataImpl::getWholeText(const DOMNode* self)
{
    DOMDocumentImpl* doc = documentOf(self);
    XMLSize_t len = 0;
    const DOMNode* first = firstOfRun(self);
    for (const DOMNode* n = first; n && isTextKind(n); n = logicalStep(n, true))
        len += XMLString::stringLen(n->getNodeValue());
    XMLCh* text = static_cast<XMLCh*>(doc->allocate((len + 1) * sizeof(XMLCh)));
    XMLSize_t pos = 0;
    for (const DOMNode* n = first; n && isTextKind(n); n = logicalStep(n, true)) {
        const XMLCh* v = n->getNodeValue();
        const XMLSize_t vlen = XMLString::stringLen(v);
        XMLString::moveChars(text + pos, v, vlen);
        pos += vlen;
    }
    text[pos] = 0;
    return text;
}

namespace {
// Checks that an entity reference holds only text (possibly through nested
// references): its content is read-only and would otherwise be cut.
void checkReplaceableReference(const DOMNode* ref, const DOMNode* self)
{
    for (const DOMNode* n = ref->getFirstChild(); n; n = DOMTreeWalk::next(n, ref)) {
        const short t = n->getNodeType();
        if (t != DOMNode::TEXT_NODE && t != DOMNode::CDATA_SECTION_NODE &&
            t != DOMNode::ENTITY_REFERENCE_NODE)
            throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, self);
    }
}

bool isRunMember(const DOMNode* n)
{
    return isTextKind(n) || n->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE;
}
} // namespace

DOMText* DOMCharacterDataImpl::replaceWholeText(DOMText* self, const XMLCh* content)
{
    // The run is taken among self's siblings: text, CDATA sections and
    // references whose content is only text.
    DOMNode* parent = self->getParentNode();
    // Plain sibling links are used here, not logicalStep, because the nodes found are later
    // removed as children of parent. Without a parent, first and last both stay self.
    DOMNode* first = self;
    if (parent) {
        for (DOMNode* p = self->getPreviousSibling(); p && isRunMember(p); p = p->getPreviousSibling())
            first = p;
    }
    DOMNode* last = self;
    if (parent) {
        for (DOMNode* n = self->getNextSibling(); n && isRunMember(n); n = n->getNextSibling())
            last = n;
    }
    // The whole run is checked before anything changes, so a reference with other content is
    // refused with the tree intact. Testing for last after the check makes sure last is covered
    // too.
    for (DOMNode* n = first;; n = n->getNextSibling()) {
        if (n->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE)
            checkReplaceableReference(n, self);
        if (n == last)
            break;
    }

    DOMText* result = nullptr;
    // Null or empty content leaves result null, and the whole run is then removed.
    if (content && *content) {
        // A writable first text node is reused and keeps its own kind, even if self is of the
        // other one. Otherwise a new node of self's kind goes in front of the run.
        if (isTextKind(first) && !castToNodeImpl(first)->isReadOnly()) {
            first->setNodeValue(content);
            result = static_cast<DOMText*>(first);
        } else {
            DOMDocument* doc = self->getOwnerDocument();
            result = self->getNodeType() == DOMNode::TEXT_NODE
                         ? doc->createTextNode(content)
                         : static_cast<DOMText*>(doc->createCDATASection(content));
            if (parent)
                parent->insertBefore(result, first);
        }
    }
    if (!parent)
        return result;

    // Remove the rest of the run (all of it when there is no replacement).
    // The removed nodes are released, except this one: the caller holds it.
    DOMNode* stop = last->getNextSibling();
    // A newly created result stands before first, so the loop does not meet it; a reused one is
    // first itself and is skipped. For text A, self B and CDATA C with content "x", A takes "x", B
    // is detached, C is released and A is returned.
    DOMNode* n = first;
    while (n != stop) {
        // Read before the removal, which unlinks n from its siblings.
        DOMNode* next = n->getNextSibling();
        if (n != result) {
            parent->removeChild(n);
            if (n != self)
                n->release();
        }
        n = next;
    }
    return result;
}

} // namespace tarkelc_3_1
