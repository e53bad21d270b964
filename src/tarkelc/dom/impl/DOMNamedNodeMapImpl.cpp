/*
 * Keeps nodes in MAP_SIZE vectors, created when first needed in the heap of the owner's document;
 * a newly added node goes to the bucket its node name hashes to. Look-ups by name read one bucket,
 * while those by namespace go through findNS, which scans them all. Both setters run checkSettable
 * before they attach the new node and detach one it replaces; both removers check the read-only
 * state, then detach what they take out. That state belongs to the owner node, as the map has no
 * flag of its own.
 */
#include <tarkelc/dom/impl/DOMNamedNodeMapImpl.hpp>

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/impl/DOMCasts.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMNodeImpl.hpp>
#include <tarkelc/dom/impl/DOMNodeVector.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

void* DOMNamedNodeMapImpl::operator new(std::size_t size, DOMDocumentImpl* doc)
{
    return doc->allocate(size);
}

// A null bucket means that nothing was ever stored there, so code that walks the buckets has to
// test for it.
DOMNamedNodeMapImpl::DOMNamedNodeMapImpl(DOMNode* ownerNode) : fOwnerNode(ownerNode)
{
    for (XMLSize_t i = 0; i < MAP_SIZE; ++i)
        fBuckets[i] = nullptr;
}

DOMDocumentImpl* DOMNamedNodeMapImpl::document() const
{
    return documentOf(fOwnerNode);
}

bool DOMNamedNodeMapImpl::readOnly() const
{
    return castToNodeImpl(fOwnerNode)->isReadOnly();
}

// Counted afresh on each call by visiting all the buckets, so a loop should keep the result
// instead of asking again.
XMLSize_t DOMNamedNodeMapImpl::getLength() const
{
    XMLSize_t count = 0;
    for (XMLSize_t i = 0; i < MAP_SIZE; ++i) {
        if (fBuckets[i])
            count += fBuckets[i]->size();
    }
    return count;
}

// The order is that of the buckets, not of insertion. With first buckets of 2 and 3 nodes, index 3
// skips the first bucket, becomes 1 and yields the second node of the next one. An index past the
// end gives null.
DOMNode* DOMNamedNodeMapImpl::item(XMLSize_t index) const
{
    for (XMLSize_t i = 0; i < MAP_SIZE; ++i) {
        if (!fBuckets[i])
            continue;
        const XMLSize_t n = fBuckets[i]->size();
        if (index < n)
            return fBuckets[i]->elementAt(index);
        index -= n;
    }
    return nullptr;
}

DOMNode* DOMNamedNodeMapImpl::getNamedItem(const XMLCh* name) const
{
    const DOMNodeVector* bucket = fBuckets[XMLString::hash(name, MAP_SIZE)];
    if (!bucket)
        return nullptr;
    // Different names can share a bucket, so the names themselves have to be compared.
    for (XMLSize_t i = 0; i < bucket->size(); ++i) {
        if (XMLString::equals(name, bucket->elementAt(i)->getNodeName()))
            return bucket->elementAt(i);
    }
    return nullptr;
}

// Called before anything is changed, so that a refused node leaves the map as it was. A null arg
// is reported as WRONG_DOCUMENT_ERR, and an attribute that still has an owner element must be
// removed from it first.
void DOMNamedNodeMapImpl::checkSettable(DOMNode* arg) const
{
    if (!arg || arg->getOwnerDocument() != fOwnerNode->getOwnerDocument())
        throwDOMError(DOMException::WRONG_DOCUMENT_ERR, fOwnerNode);
    if (readOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, fOwnerNode);
    if (arg->getNodeType() == DOMNode::ATTRIBUTE_NODE &&
        static_cast<DOMAttr*>(arg)->getOwnerElement())
        throwDOMError(DOMException::INUSE_ATTRIBUTE_ERR, fOwnerNode);
}

DOMNode* DOMNamedNodeMapImpl::setNamedItem(DOMNode* arg)
{
    checkSettable(arg);
    attachNode(arg, fOwnerNode);
    const XMLSize_t h = XMLString::hash(arg->getNodeName(), MAP_SIZE);
    if (!fBuckets[h])
        fBuckets[h] = new (document()) DOMNodeVector(document(), 3);
    DOMNodeVector* bucket = fBuckets[h];
    for (XMLSize_t i = 0; i < bucket->size(); ++i) {
        DOMNode* previous = bucket->elementAt(i);
        if (XMLString::equals(arg->getNodeName(), previous->getNodeName())) {
            bucket->setElementAt(arg, i);
            // Setting a node the map already holds finds that same node; detaching it would cut
            // its link to the owner while it stays in the bucket.
            if (previous != arg)
                detachNode(previous, document());
            return previous;
        }
    }
    bucket->addElement(arg);
    return nullptr;
}

DOMNode* DOMNamedNodeMapImpl::removeNamedItem(const XMLCh* name)
{
    if (readOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, fOwnerNode);
    DOMNodeVector* bucket = fBuckets[XMLString::hash(name, MAP_SIZE)];
    if (bucket) {
        for (XMLSize_t i = 0; i < bucket->size(); ++i) {
            DOMNode* n = bucket->elementAt(i);
            if (XMLString::equals(name, n->getNodeName())) {
                bucket->removeElementAt(i);
                detachNode(n, document());
                return n;
            }
        }
    }
    // Unlike getNamedItem, which returns null, removal treats an absent name as an error. The
    // throw does not return, so no return statement is needed after it.
    throwDOMError(DOMException::NOT_FOUND_ERR, fOwnerNode);
}

// Scans every bucket because the hash covers the whole node name, whose prefix the caller does not
// give: "a:x" and "b:x" may lie in different buckets though both have the local name "x". The two
// output positions may be null and are written only on a match.
DOMNode* DOMNamedNodeMapImpl::findNS(const XMLCh* namespaceURI, const XMLCh* localName,
                                     XMLSize_t* bucketIndex, XMLSize_t* index) const
{
    for (XMLSize_t b = 0; b < MAP_SIZE; ++b) {
        const DOMNodeVector* bucket = fBuckets[b];
        if (!bucket)
            continue;
        for (XMLSize_t i = 0; i < bucket->size(); ++i) {
            DOMNode* n = bucket->elementAt(i);
            const XMLCh* local = n->getLocalName();
            // A node without a local name is matched by its node name instead.
            if (XMLString::equals(n->getNamespaceURI(), namespaceURI) &&
                XMLString::equals(local ? local : n->getNodeName(), localName)) {
                if (bucketIndex)
                    *bucketIndex = b;
                if (index)
                    *index = i;
                return n;
            }
        }
    }
    return nullptr;
}

DOMNode* DOMNamedNodeMapImpl::getNamedItemNS(const XMLCh* namespaceURI,
                                            const XMLCh* localName) const
{
    return findNS(namespaceURI, localName, nullptr, nullptr);
}

DOMNode* DOMNamedNodeMapImpl::setNamedItemNS(DOMNode* arg)
{
    checkSettable(arg);
    attachNode(arg, fOwnerNode);
    XMLSize_t b = 0;
    XMLSize_t i = 0;
    const XMLCh* local = arg->getLocalName();
    if (DOMNode* previous =
            findNS(arg->getNamespaceURI(), local ? local : arg->getNodeName(), &b, &i)) {
        fBuckets[b]->setElementAt(arg, i);
        if (previous != arg)
            detachNode(previous, document());
        return previous;
    }
    const XMLSize_t h = XMLString::hash(arg->getNodeName(), MAP_SIZE);
    if (!fBuckets[h])
        fBuckets[h] = new (document()) DOMNodeVector(document(), 3);
    fBuckets[h]->addElement(arg);
    return nullptr;
}

DOMNode* DOMNamedNodeMapImpl::removeNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName)
{
    if (readOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, fOwnerNode);
    XMLSize_t b = 0;
    XMLSize_t i = 0;
    DOMNode* n = findNS(namespaceURI, localName, &b, &i);
    // The position in b and i is meaningful only when a node was found, so this test has to come
    // before the removal.
    if (!n)
        throwDOMError(DOMException::NOT_FOUND_ERR, fOwnerNode);
    fBuckets[b]->removeElementAt(i);
    detachNode(n, document());
    return n;
}

// Copies go to the same bucket index in the same order, without hashing again, so item() lists
// them as the source map does. They bypass checkSettable, so a read-only owner does not stop the
// copying.
DOMNamedNodeMapImpl* DOMNamedNodeMapImpl::cloneMap(DOMNode* ownerNode) const
{
    DOMDocumentImpl* doc = documentOf(ownerNode);
    DOMNamedNodeMapImpl* copy = new (doc) DOMNamedNodeMapImpl(ownerNode);
    for (XMLSize_t b = 0; b < MAP_SIZE; ++b) {
        const DOMNodeVector* bucket = fBuckets[b];
        if (!bucket)
            continue;
        copy->fBuckets[b] = new (doc) DOMNodeVector(doc, bucket->size());
        for (XMLSize_t i = 0; i < bucket->size(); ++i) {
            const DOMNode* src = bucket->elementAt(i);
            // Nodes of another document (a document type being adopted) are
            // copied into ownerNode's document.
            DOMNode* n = documentOf(src) == doc ? src->cloneNode(true)
                                                : doc->importNode(src, true, true);
            // The flag is carried over explicitly, so that it matches the source whatever the
            // cloning or importing set.
            castToNodeImpl(n)->isSpecified(castToNodeImpl(src)->isSpecified());
            attachNode(n, ownerNode);
            copy->fBuckets[b]->addElement(n);
        }
    }
    return copy;
}

void DOMNamedNodeMapImpl::setReadOnly(bool readOnly, bool deep)
{
    // The owner node holds the map's own read-only state, so a shallow call has nothing to change
    // here; a deep one passes the state on to each node and what lies below it.
    if (!deep)
        return;
    for (XMLSize_t b = 0; b < MAP_SIZE; ++b) {
        if (!fBuckets[b])
            continue;
        for (XMLSize_t i = 0; i < fBuckets[b]->size(); ++i)
            DOMNodeImpl::setReadOnly(fBuckets[b]->elementAt(i), readOnly, true);
    }
}

} // namespace tarkelc_3_1
