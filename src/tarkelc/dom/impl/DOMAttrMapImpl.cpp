/*
 * Holds an element's attributes as one array of node pointers ordered by node name, so a lookup by
 * name is a binary search while a lookup by namespace and local name walks the array. The checked
 * setters validate, attach the node to the owner element and hand back the one they displace. The
 * parser enters through adoptSorted, which tries the cheapest way to sort a whole tag first and
 * falls back step by step to inserting one by one. Slot arrays come from the owner's document and
 * are never freed singly. The fHasDefaults flag lets a removal put a declared default back in
 * place.
 */
#include <tarkelc/dom/impl/DOMAttrMapImpl.hpp>

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/impl/DOMAttrImpl.hpp>
#include <tarkelc/dom/impl/DOMCasts.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMElementImpl.hpp>
#include <tarkelc/dom/impl/DOMNodeImpl.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace tarkelc_3_1 {

namespace {
const XMLSize_t kInitialAttributeSlots = 4;

// Local name, or the node name for attributes made without namespaces.
const XMLCh* matchName(const DOMNode* attr)
{
    // An attribute made without namespaces has a null local name, so its node name stands in and
    // both kinds can be compared in one search.
    const XMLCh* local = attr->getLocalName();
    return local ? local : attr->getNodeName();
}
} // namespace

// Used as new (doc) DOMAttrMapImpl(owner), as cloneAttrMap does; the map lives in the document's
// storage like its slot arrays.
void* DOMAttrMapImpl::operator new(std::size_t size, DOMDocumentImpl* doc)
{
    return doc->allocate(size);
}

// Starts without an array, so an element with no attributes and no defaults takes no slots.
// Non-empty defaults are cloned, never shared with the defaults map.
DOMAttrMapImpl::DOMAttrMapImpl(DOMNode* ownerNode, const DOMAttrMapImpl* defaults)
    : fOwnerNode(ownerNode), fData(nullptr), fSize(0), fCapacity(0), fHasDefaults(false)
{
    if (defaults && defaults->getLength() > 0)
        cloneContent(defaults);
}

DOMDocumentImpl* DOMAttrMapImpl::document() const
{
    return documentOf(fOwnerNode);
}

void DOMAttrMapImpl::ensureNodes()
{
    // Most elements have few attributes: start small, the array grows by
    // ten slots at a time while it is short.
    if (!fData)
        resizeSlots(kInitialAttributeSlots);
}

// The new size must be at least fSize, because all current entries are copied over.
void DOMAttrMapImpl::resizeSlots(XMLSize_t newSize)
{
    // The capacity is kept in 32 bits, so a larger size would be cut short when stored.
    if (newSize > 0xffffffffu)
        throw OutOfMemoryException();
    DOMNode** grown = static_cast<DOMNode**>(document()->allocate(newSize * sizeof(DOMNode*)));
    // An empty map may still have a null array, which must not reach memcpy.
    if (fSize)
        std::memcpy(grown, fData, fSize * sizeof(DOMNode*));
    // The old array stays in the heap until the document goes.
    fData = grown;
    fCapacity = static_cast<XMLUInt32>(newSize);
}

void DOMAttrMapImpl::reserveSlots(XMLSize_t n)
{
    if (n > fCapacity)
        resizeSlots(n);
}

// The index may be anything from 0 to fSize, the last meaning append. It is not checked against
// the name order; callers must pass the right place.
void DOMAttrMapImpl::insertAt(DOMNode* arg, XMLSize_t index)
{
    // Growth from the initial 4 slots runs 14, 24, 36: ten at a time below 20, then by half. From
    // capacity 0 it gives 10.
    if (fSize == fCapacity)
        resizeSlots(fCapacity < 20 ? fCapacity + 10 : fCapacity + fCapacity / 2);
    std::memmove(fData + index + 1, fData + index, (fSize - index) * sizeof(DOMNode*));
    fData[index] = arg;
    ++fSize;
}

// The index must be below fSize, or the count of entries to move would wrap around. The capacity
// stays, so a later insert can reuse the slot.
void DOMAttrMapImpl::removeAt(XMLSize_t index)
{
    std::memmove(fData + index, fData + index + 1, (fSize - index - 1) * sizeof(DOMNode*));
    --fSize;
}

// The map has no read-only flag of its own; the owner element's state decides.
bool DOMAttrMapImpl::readOnly() const
{
    return castToNodeImpl(fOwnerNode)->isReadOnly();
}

void DOMAttrMapImpl::reserve(XMLSize_t n)
{
    // A map made for a known number of attributes gets exactly that room.
    if (!fData && n)
        resizeSlots(n);
    else
        ensureNodes();
    // Matters when an array already exists: it grows to n if it is shorter. With n of 0 and no
    // array, the map ends up with the initial slots.
    reserveSlots(n);
}

XMLSize_t DOMAttrMapImpl::getLength() const
{
    return fSize;
}

DOMNode* DOMAttrMapImpl::item(XMLSize_t index) const
{
    return index < fSize ? fData[index] : nullptr;
}

// Returns the index of a match, or else -1 minus the place where the name belongs, so a caller
// gets that place back as -1 - result.
int DOMAttrMapImpl::findNamePoint(const XMLCh* name) const
{
    // The same encoding for place 0 of an empty map.
    if (!fSize)
        return -1;
    int lo = 0;
    int hi = static_cast<int>(fSize) - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int cmp = XMLString::compareString(name, fData[mid]->getNodeName());
        if (cmp == 0)
            return mid;
        if (cmp < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // With a, c, e held and d sought, lo ends at 2 and the result is -3; -1 - (-3) gives 2, the
    // slot before e.
    return -1 - lo;
}

// Scans every entry because the array is ordered by qualified name, which says nothing about
// namespace or local name. Here -1 means only that nothing matched; it is not an insertion place.
int DOMAttrMapImpl::findNamePoint(const XMLCh* namespaceURI, const XMLCh* localName) const
{
    if (!fSize)
        return -1;
    const XMLSize_t count = fSize;
    for (XMLSize_t i = 0; i < count; ++i) {
        const DOMNode* a = fData[i];
        if (XMLString::equals(a->getNamespaceURI(), namespaceURI) &&
            XMLString::equals(matchName(a), localName))
            return static_cast<int>(i);
    }
    return -1;
}

DOMNode* DOMAttrMapImpl::getNamedItem(const XMLCh* name) const
{
    const int i = findNamePoint(name);
    return i < 0 ? nullptr : fData[i];
}

DOMNode* DOMAttrMapImpl::getNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) const
{
    const int i = findNamePoint(namespaceURI, localName);
    return i < 0 ? nullptr : fData[i];
}

// Shared by both checked setters. The null and node-type tests come first because the later tests
// call arg and setNamedItem casts it to DOMAttr.
void DOMAttrMapImpl::checkSettable(DOMNode* arg) const
{
    if (!arg || arg->getNodeType() != DOMNode::ATTRIBUTE_NODE)
        throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, fOwnerNode);
    if (arg->getOwnerDocument() != fOwnerNode->getOwnerDocument())
        throwDOMError(DOMException::WRONG_DOCUMENT_ERR, fOwnerNode);
    if (readOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, fOwnerNode);
}

// Finds the place by qualified name and inserts without replacing anything. Two attributes may
// share a qualified name but differ in namespace; the new one then goes before the equal one
// found.
void DOMAttrMapImpl::insertSorted(DOMNode* arg)
{
    ensureNodes();
    int i = findNamePoint(arg->getNodeName());
    if (i < 0)
        i = -1 - i;
    insertAt(arg, static_cast<XMLSize_t>(i));
}

DOMNode* DOMAttrMapImpl::setNamedItem(DOMNode* arg)
{
    checkSettable(arg);
    const DOMElement* holder = static_cast<DOMAttr*>(arg)->getOwnerElement();
    // An attribute that already belongs to this element is let through, unlike in setNamedItemNS,
    // so setting it again is harmless.
    if (holder && holder != fOwnerNode)
        throwDOMError(DOMException::INUSE_ATTRIBUTE_ERR, fOwnerNode);

    const int i = findNamePoint(arg->getNodeName());
    if (i >= 0) {
        DOMNode* previous = fData[i];
        // Already in its slot. Going on would attach it and then detach the same node as the
        // displaced one.
        if (previous == arg)
            return arg;
        attachNode(arg, fOwnerNode);
        fData[static_cast<XMLSize_t>(i)] = arg;
        detachNode(previous, document());
        return previous;
    }
    attachNode(arg, fOwnerNode);
    ensureNodes();
    // The place found earlier still holds, since ensureNodes only supplies an array and does not
    // move entries.
    insertAt(arg, static_cast<XMLSize_t>(-1 - i));
    return nullptr;
}

DOMNode* DOMAttrMapImpl::setNamedItemNS(DOMNode* arg)
{
    checkSettable(arg);
    // Refuses any owned attribute, even one of this same element. Code that moves an attribute
    // must detach it first, as moveSpecifiedAttributes does.
    if (castToNodeImpl(arg)->isOwned())
        throwDOMError(DOMException::INUSE_ATTRIBUTE_ERR, fOwnerNode);

    attachNode(arg, fOwnerNode);
    const int i = findNamePoint(arg->getNamespaceURI(), matchName(arg));
    if (i >= 0) {
        DOMNode* previous = fData[i];
        // The new node takes the slot of the one it matches by namespace and local name, whatever
        // its prefix.
        fData[static_cast<XMLSize_t>(i)] = arg;
        detachNode(previous, document());
        return previous;
    }
    insertSorted(arg);
    return nullptr;
}

// Parser form of setNamedItem without its checks: the caller must pass an attribute of the right
// document that is not in use elsewhere. A repeated name overwrites the slot and the earlier node
// is not returned.
void DOMAttrMapImpl::setNamedItemFast(DOMNode* arg)
{
    attachNode(arg, fOwnerNode);
    const int i = findNamePoint(arg->getNodeName());
    if (i >= 0) {
        fData[static_cast<XMLSize_t>(i)] = arg;
        return;
    }
    ensureNodes();
    insertAt(arg, static_cast<XMLSize_t>(-1 - i));
}

void DOMAttrMapImpl::setNamedItemNSFast(DOMNode* arg)
{
    attachNode(arg, fOwnerNode);
    const int i = findNamePoint(arg->getNamespaceURI(), matchName(arg));
    if (i >= 0) {
        fData[static_cast<XMLSize_t>(i)] = arg;
        return;
    }
    insertSorted(arg);
}

namespace {
bool sameName(const XMLCh* a, const XMLCh* b)
{
    // Pooled names are often the same pointer, which settles the question without reading the
    // text.
    return a == b || XMLString::equals(a, b);
}
} // namespace

// adoptParsed when neither one attribute nor a known order places the tag.
DOMAttrMapImpl::Placed DOMAttrMapImpl::adoptSorted(const ParsedTag& tag)
{
    // Ranks give the order without comparing names. A refusal happens before anything is attached
    // or stored, so the next way can start afresh.
    if (tag.ranks && addPooledRanked(tag.attrs, tag.ranks, tag.count, tag.attached))
        return Placed::Sorted;
    // The single-attribute path returns true even when no order buffer was given, so tag.order is
    // tested as well before reporting a learnt order.
    if (tag.names)
        return addPooledAttributes(tag.attrs, tag.names, tag.count, tag.namespaces, tag.order,
                                   tag.attached)
                       && tag.order
                   ? Placed::OrderLearnt
                   : Placed::Sorted;
    addParsedAttributes(tag.attrs, tag.count, tag.namespaces);
    return Placed::Sorted;
}

void DOMAttrMapImpl::addParsedAttributes(DOMNode* const* attrs, XMLSize_t count, bool namespaces)
{
    struct Entry {
        DOMNode* node;
        const XMLCh* key;  // the name the slot is sorted by
        const XMLCh* uri;
        const XMLCh* local;
    };
    // Up to 64 attributes are sorted in arrays on the stack; larger tags go to addManyAttributes,
    // which allocates.
    const XMLSize_t kMax = 64;
    if (count > kMax || getLength() != 0) {
        // Tried only for large tags. When it declines, the map is unchanged and the loop below
        // inserts one by one, which is also the way for a small tag added to a map that has
        // entries.
        if (count > kMax && addManyAttributes(attrs, count, namespaces))
            return;
        for (XMLSize_t i = 0; i < count; ++i) {
            if (namespaces)
                setNamedItemNSFast(attrs[i]);
            else
                setNamedItemFast(attrs[i]);
        }
        return;
    }
    // kept holds the distinct attributes in tag order, and order[p] is the index in kept of the
    // one at sorted place p. For a tag with b, a, b, kept is the last b then a, order is 1, 0, and
    // the map becomes a, b.
    Entry kept[kMax];
    XMLSize_t order[kMax];
    XMLSize_t n = 0;
    for (XMLSize_t i = 0; i < count; ++i) {
        DOMNode* arg = attrs[i];
        attachNode(arg, fOwnerNode);
        const XMLCh* key = arg->getNodeName();
        const XMLCh* uri = namespaces ? arg->getNamespaceURI() : nullptr;
        const XMLCh* local = namespaces ? matchName(arg) : nullptr;
        // A repeated name takes the slot of the first one.
        XMLSize_t j = 0;
        for (; j < n; ++j) {
            if (namespaces ? sameName(kept[j].local, local) && sameName(kept[j].uri, uri)
                           : sameName(kept[j].key, key))
                break;
        }
        if (j < n) {
            // The last node wins but the sorted place of the first is kept, just as replacing a
            // slot in the fast setters does. Local name and namespace need no update, having just
            // compared equal.
            kept[j].node = arg;
            kept[j].key = key;
            continue;
        }
        kept[n] = Entry{arg, key, uri, local};
        // Sorted position among the kept names: before an equal one, as the
        // one-by-one insertion would put it.
        XMLSize_t lo = 0;
        XMLSize_t hi = n;
        while (lo < hi) {
            const XMLSize_t mid = lo + (hi - lo) / 2;
            if (XMLString::compareString(kept[order[mid]].key, key) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        std::memmove(order + lo + 1, order + lo, (n - lo) * sizeof(XMLSize_t));
        order[lo] = n;
        ++n;
    }
    ensureNodes();
    reserveSlots(n);
    for (XMLSize_t i = 0; i < n; ++i)
        insertAt(kept[order[i]].node, fSize);
}

// Does the work of one-by-one insertion by sorting, so a tag with very many attributes does not
// cost a scan or a shift for each. Returns false when the outcome could depend on the order of
// insertion; until the attach loop near the end nothing in the map or the nodes is changed, so the
// caller can then insert singly.
bool DOMAttrMapImpl::addManyAttributes(DOMNode* const* attrs, XMLSize_t count, bool namespaces)
{
    const XMLSize_t held = fSize;
    // The merge below needs the held names strictly ascending; equal or misplaced ones are left to
    // the slow way.
    for (XMLSize_t i = 1; i < held; ++i) {
        if (XMLString::compareString(fData[i - 1]->getNodeName(), fData[i]->getNodeName()) >= 0)
            return false;
    }
    // Items 0..held-1 are the map's attributes, then those of the tag in
    // order; an item's identity is what the one-by-one insertion matches.
    const XMLSize_t total = held + count;
    MemoryManager* manager = document()->getMemoryManager();
    DOMNode** nodes = static_cast<DOMNode**>(manager->allocate(total * sizeof(DOMNode*)));
    ArrayJanitor<DOMNode*> janNodes(nodes, manager);
    XMLSize_t* byIdentity = static_cast<XMLSize_t*>(manager->allocate(2 * total * sizeof(XMLSize_t)));
    ArrayJanitor<XMLSize_t> janIndex(byIdentity, manager);
    // One allocation serves two index arrays of total entries each; both are reused later under
    // other names.
    XMLSize_t* keep = byIdentity + total;
    for (XMLSize_t i = 0; i < held; ++i)
        nodes[i] = fData[i];
    for (XMLSize_t i = 0; i < count; ++i)
        nodes[held + i] = attrs[i];
    for (XMLSize_t i = 0; i < total; ++i)
        byIdentity[i] = i;
    const auto compareIdentity = [&](XMLSize_t a, XMLSize_t b) {
        if (!namespaces)
            return XMLString::compareString(nodes[a]->getNodeName(), nodes[b]->getNodeName());
        const int byLocal = XMLString::compareString(matchName(nodes[a]), matchName(nodes[b]));
        return byLocal ? byLocal
                       : XMLString::compareString(nodes[a]->getNamespaceURI(), nodes[b]->getNamespaceURI());
    };
    std::sort(byIdentity, byIdentity + total, [&](XMLSize_t a, XMLSize_t b) {
        const int c = compareIdentity(a, b);
        // std::sort is not stable, so equal identities are ordered by index. That puts the
        // earliest item first in its group and the latest last, and an item of the map before
        // those of the tag.
        return c ? c < 0 : a < b;
    });
    // Per identity the first item keeps its place and takes the last node.
    DOMNode** finalNode = static_cast<DOMNode**>(manager->allocate(total * sizeof(DOMNode*)));
    ArrayJanitor<DOMNode*> janFinal(finalNode, manager);
    XMLSize_t kept = 0;
    for (XMLSize_t g = 0; g < total;) {
        const XMLSize_t first = byIdentity[g];
        XMLSize_t e = g + 1;
        for (; e < total && compareIdentity(first, byIdentity[e]) == 0; ++e) {
            // Two held items with one identity, or a repeat under another prefix such as p:x and
            // q:x in one namespace, would make the place depend on insertion order.
            if (byIdentity[e] < held ||
                !XMLString::equals(nodes[first]->getNodeName(), nodes[byIdentity[e]]->getNodeName()))
                return false;
        }
        // For a tag a, b, a on an empty map, group a is items 0 and 2: item 0 is kept as the place
        // and node 2 goes into it.
        finalNode[first] = nodes[byIdentity[e - 1]];
        keep[kept++] = first;
        g = e;
    }
    // The kept items in qualified-name order: the map's own are sorted
    // already, the new ones are sorted and merged in.
    XMLSize_t* keptNew = byIdentity;
    XMLSize_t newCount = 0;
    for (XMLSize_t i = 0; i < kept; ++i) {
        // Only tag items are collected. Each held item is the first of its own group by now, so 0
        // to held - 1 are all kept and the merge can simply count through them.
        if (keep[i] >= held)
            keptNew[newCount++] = keep[i];
    }
    const auto qnameLess = [&](XMLSize_t a, XMLSize_t b) {
        return XMLString::compareString(nodes[a]->getNodeName(), nodes[b]->getNodeName()) < 0;
    };
    std::sort(keptNew, keptNew + newCount, qnameLess);
    for (XMLSize_t i = 1; i < newCount; ++i) {
        // Equal qualified names with different identities, where the insertion order would decide
        // which comes first.
        if (!qnameLess(keptNew[i - 1], keptNew[i]))
            return false;
    }
    // keep can be overwritten, as its new items were copied to keptNew and its held ones are just
    // the indexes below held.
    XMLSize_t* merged = keep;
    XMLSize_t a = 0;
    XMLSize_t b = 0;
    XMLSize_t m = 0;
    while (a < held || b < newCount) {
        if (b == newCount || (a < held && qnameLess(a, keptNew[b]))) {
            merged[m++] = a++;
        } else {
            // Neither name is less, so a held and a new attribute share a qualified name in
            // different namespaces; this too is left to single insertion.
            if (a < held && !qnameLess(keptNew[b], a))
                return false;
            merged[m++] = keptNew[b++];
        }
    }
    // The result is settled from here on. Repeated attributes that lost their slot are attached
    // too, as single insertion would do.
    for (XMLSize_t i = 0; i < count; ++i)
        attachNode(attrs[i], fOwnerNode);
    if (!fData || fCapacity < m)
        resizeSlots(m);
    // The held nodes were copied into nodes at the start, so overwriting the array in place loses
    // none of them.
    for (XMLSize_t i = 0; i < m; ++i)
        fData[i] = finalNode[merged[i]];
    fSize = static_cast<XMLUInt32>(m);
    return true;
}

// Sorts a tag whose names are pooled, so names are equal exactly when their pointers are. Returns
// true when orderOut was filled, or for a single attribute placed directly; false does not mean
// failure, as the attributes are in the map either way.
bool DOMAttrMapImpl::addPooledAttributes(DOMNode* const* attrs, const DOMPooledNames* const* names,
                                         XMLSize_t count, bool namespaces, unsigned char* orderOut,
                                         bool attached)
{
    const XMLSize_t kMax = 64;
    if (count > kMax || fSize != 0) {
        addParsedAttributes(attrs, count, namespaces);
        return false;
    }
    // A single attribute needs no sorting, and an array that is already there can take it at once.
    if (count == 1 && fCapacity) {
        if (!attached)
            attachParsed(attrs[0]);
        fData[0] = attrs[0];
        fSize = 1;
        if (orderOut)
            orderOut[0] = 0;
        return true;
    }
    // The attributes in tag order, and their sorted order by index.
    struct Entry {
        const DOMPooledNames* name;
        DOMNode* node;
    };
    Entry kept[kMax];
    unsigned char order[kMax];
    XMLUInt64 sortedKeys[kMax];
    // Many attributes find an earlier one of the same name through a small
    // table (index + 1 by name, 0 when free) rather than pairwise.
    const XMLSize_t kPairwise = 8;
    const XMLSize_t kTableBits = 7;
    unsigned char table[XMLSize_t(1) << kTableBits];
    // Up to 8 attributes, comparing with each earlier one is used instead of clearing and filling
    // the table.
    const bool hashed = count > kPairwise;
    if (hashed)
        std::memset(table, 0, sizeof(table));
    XMLSize_t n = 0;
    for (XMLSize_t i = 0; i < count; ++i) {
        DOMNode* arg = attrs[i];
        const DOMPooledNames* name = names[i];
        if (!attached)
            attachParsed(arg);
        // A repeated name takes the slot of the first one.
        XMLSize_t j = n;
        XMLSize_t free = 0;
        if (hashed) {
            const std::uint64_t a = reinterpret_cast<std::uintptr_t>(namespaces ? name->local : name->qname);
            const std::uint64_t b = namespaces ? reinterpret_cast<std::uintptr_t>(name->uri) : 0;
            const XMLSize_t mask = (XMLSize_t(1) << kTableBits) - 1;
            // The top 7 bits of the product pick one of 128 slots. At most 64 names are stored, so
            // a free slot exists and the probing ends.
            XMLSize_t h = static_cast<XMLSize_t>(((a ^ (b * 0x9e3779b97f4a7c15ull)) * 0xff51afd7ed558ccdull) >> (64 - kTableBits));
            for (;; h = (h + 1) & mask) {
                const unsigned char at = table[h];
                if (!at) {
                    free = h;
                    break;
                }
                const DOMPooledNames* other = kept[at - 1].name;
                if (namespaces ? other->local == name->local && other->uri == name->uri
                               : other->qname == name->qname) {
                    // The table stores index + 1 so that 0 can mean free; j below n marks a
                    // repeat.
                    j = at - 1;
                    break;
                }
            }
        } else {
            for (j = 0; j < n; ++j) {
                const DOMPooledNames* other = kept[j].name;
                if (namespaces ? other->local == name->local && other->uri == name->uri
                               : other->qname == name->qname)
                    break;
            }
        }
        if (j < n) {
            kept[j].node = arg;
            kept[j].name = name;
            // The replaced name keeps its place but compares by its own key.
            for (XMLSize_t p = 0; p < n; ++p) {
                // j indexes kept, not the sorted places, so its place has to be searched for
                // before the key there can be changed.
                if (order[p] == j)
                    sortedKeys[p] = name->sortKey;
            }
            continue;
        }
        if (hashed)
            table[free] = static_cast<unsigned char>(n + 1);
        kept[n] = Entry{name, arg};
        // Sorted by qualified name; before an equal one, as one-by-one
        // insertion would put it. sortedKeys[p] is the key of place p.
        const XMLUInt64 key = name->sortKey;
        XMLSize_t pos = n;
        // Insertion sort from the right, so a tag already in order costs one comparison per
        // attribute. The keys decide when they differ; only equal keys need the full names
        // compared, which relies on key order agreeing with name order.
        while (pos > 0) {
            const XMLUInt64 prevKey = sortedKeys[pos - 1];
            if (prevKey < key ||
                (prevKey == key &&
                 XMLString::compareString(kept[order[pos - 1]].name->qname, name->qname) < 0))
                break;
            sortedKeys[pos] = prevKey;
            order[pos] = order[pos - 1];
            --pos;
        }
        sortedKeys[pos] = key;
        order[pos] = static_cast<unsigned char>(n);
        ++n;
    }
    if (!fData || fCapacity < n)
        resizeSlots(n);
    for (XMLSize_t i = 0; i < n; ++i)
        fData[i] = kept[order[i]].node;
    fSize = static_cast<XMLUInt32>(n);
    // Without repeats the places in kept are those in attrs.
    if (!orderOut || n != count)
        return false;
    // orderOut[p] is the tag index of the attribute at sorted place p: c, a, b gives 1, 2, 0. A
    // tag with repeats teaches no order, because its places no longer match attrs.
    std::memcpy(orderOut, order, n);
    return true;
}

// Places attributes by known ranks in one pass, with no name compared. Each rank must be below 64,
// as it is both a bit number and an index into at; ranks may have gaps.
bool DOMAttrMapImpl::addPooledRanked(DOMNode* const* attrs, const unsigned char* rank,
                                     XMLSize_t count, bool attached)
{
    const XMLSize_t kMax = 64;
    if (fSize != 0 || count > kMax)
        return false;
    // One bit a rank: a repeated one is a repeated name.
    XMLUInt64 seen = 0;
    unsigned char at[kMax];
    for (XMLSize_t i = 0; i < count; ++i) {
        const XMLUInt64 bit = XMLUInt64(1) << rank[i];
        // Declining here leaves the map and the nodes untouched, and addPooledAttributes can then
        // resolve the repeat.
        if (seen & bit)
            return false;
        seen |= bit;
        at[rank[i]] = static_cast<unsigned char>(i);
    }
    if (!fData || fCapacity < count)
        resizeSlots(count);
    XMLSize_t n = 0;
    if (attached) {
        // Takes the lowest set bit, then clears it, so ranks come out ascending. Ranks 2, 0, 5 set
        // bits 0, 2 and 5, which yields attrs[1], attrs[0], attrs[2].
        for (; seen; seen &= seen - 1)
            fData[n++] = attrs[at[__builtin_ctzll(seen)]];
    } else {
        for (; seen; seen &= seen - 1) {
            DOMNode* arg = attrs[at[__builtin_ctzll(seen)]];
            attachParsed(arg);
            fData[n++] = arg;
        }
    }
    fSize = static_cast<XMLUInt32>(count);
    return true;
}

// Called after the removed node has left the map, so its name is free for the default. Removing an
// attribute that was itself a default brings in a fresh copy of it.
void DOMAttrMapImpl::bringBackDefault(DOMNode* removed, bool byNamespace)
{
    if (!fHasDefaults || fOwnerNode->getNodeType() != DOMNode::ELEMENT_NODE)
        return;
    const DOMAttrMapImpl* defaults = static_cast<DOMElementImpl*>(fOwnerNode)->getDefaultAttributes();
    if (!defaults)
        return;
    const DOMNode* def = removed->getLocalName()
                             ? defaults->getNamedItemNS(removed->getNamespaceURI(),
                                                        removed->getLocalName())
                             : defaults->getNamedItem(removed->getNodeName());
    if (!def)
        return;
    DOMNode* copy = def->cloneNode(true);
    // A default must not count as specified, or reconcileDefaultAttributes would keep it and
    // moveSpecifiedAttributes would carry it to another element.
    castToNodeImpl(copy)->isSpecified(false);
    if (byNamespace)
        setNamedItemNS(copy);
    else
        setNamedItem(copy);
}

// The length may be unchanged afterwards, because a default can come back at its sorted place. A
// loop that removes by index must allow for that.
DOMNode* DOMAttrMapImpl::removeNamedItemAt(XMLSize_t index)
{
    if (readOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, fOwnerNode);
    if (index >= fSize)
        throwDOMError(DOMException::NOT_FOUND_ERR, fOwnerNode);
    DOMNode* removed = fData[index];
    removeAt(index);
    detachNode(removed, document());
    bringBackDefault(removed, false);
    return removed;
}

DOMNode* DOMAttrMapImpl::removeNamedItem(const XMLCh* name)
{
    // Tested before the lookup so that a read-only map reports that error even for a name it does
    // not hold.
    if (readOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, fOwnerNode);
    const int i = findNamePoint(name);
    if (i < 0)
        throwDOMError(DOMException::NOT_FOUND_ERR, fOwnerNode);
    return removeNamedItemAt(static_cast<XMLSize_t>(i));
}

DOMNode* DOMAttrMapImpl::removeNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName)
{
    if (readOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, fOwnerNode);
    const int i = findNamePoint(namespaceURI, localName);
    if (i < 0)
        throwDOMError(DOMException::NOT_FOUND_ERR, fOwnerNode);
    DOMNode* removed = fData[i];
    removeAt(static_cast<XMLSize_t>(i));
    detachNode(removed, document());
    bringBackDefault(removed, true);
    return removed;
}

// Adds deep copies without looking for equal names already present, so it suits an empty map, as
// in the calls here.
void DOMAttrMapImpl::cloneContent(const DOMAttrMapImpl* srcmap)
{
    const XMLSize_t count = srcmap ? srcmap->getLength() : 0;
    if (!count)
        return;
    ensureNodes();
    reserveSlots(fSize + count);
    for (XMLSize_t i = 0; i < count; ++i) {
        const DOMNode* src = srcmap->fData[i];
        DOMNode* copy = src->cloneNode(true);
        // Each copy takes over the source's specified state, which keeps defaults apart from
        // attributes that were given.
        castToNodeImpl(copy)->isSpecified(castToNodeImpl(src)->isSpecified());
        attachNode(copy, fOwnerNode);
        insertSorted(copy);
    }
    // The flag only allows bringBackDefault to look; an element without declared defaults still
    // gets nothing back.
    fHasDefaults = true;
}

DOMAttrMapImpl* DOMAttrMapImpl::cloneAttrMap(DOMNode* ownerNode) const
{
    DOMAttrMapImpl* copy = new (documentOf(ownerNode)) DOMAttrMapImpl(ownerNode);
    copy->cloneContent(this);
    return copy;
}

void DOMAttrMapImpl::setReadOnly(bool readOnly, bool deep)
{
    // A shallow change needs no work here, since the map reads its own state from the owner.
    if (!deep)
        return;
    for (XMLSize_t i = 0; i < fSize; ++i)
        DOMNodeImpl::setReadOnly(fData[i], readOnly, true);
}

void DOMAttrMapImpl::reconcileDefaultAttributes(const DOMAttrMapImpl* defaults)
{
    fHasDefaults = false;
    {
        // Old defaults go first, so those of the new declaration can replace them. Walking
        // backwards keeps the remaining indexes valid as removeAt closes each gap.
        for (XMLSize_t i = fSize; i-- > 0;) {
            DOMNode* a = fData[i];
            if (!castToNodeImpl(a)->isSpecified()) {
                removeAt(i);
                detachNode(a, document());
            }
        }
    }
    if (!defaults)
        return;
    if (getLength() == 0) {
        cloneContent(defaults);
    } else {
        // A specified attribute wins over a default of the same name.
        for (XMLSize_t i = 0; i < defaults->getLength(); ++i) {
            const DOMNode* def = defaults->item(i);
            // The search covers attributes without namespaces too: their namespace is null and
            // matchName gives the node name.
            if (findNamePoint(def->getNamespaceURI(), matchName(def)) >= 0)
                continue;
            DOMNode* copy = def->cloneNode(true);
            setNamedItemNS(copy);
            castToNodeImpl(copy)->isSpecified(false);
        }
    }
    fHasDefaults = true;
}

void DOMAttrMapImpl::moveSpecifiedAttributes(DOMAttrMapImpl* srcmap)
{
    if (!srcmap)
        return;
    for (XMLSize_t i = srcmap->fSize; i-- > 0;) {
        DOMNode* a = srcmap->fData[i];
        if (!castToNodeImpl(a)->isSpecified())
            continue;
        srcmap->removeAt(i);
        // Must come before the setters below, which refuse an attribute that still belongs to
        // another element.
        detachNode(a, srcmap->document());
        if (a->getLocalName())
            setNamedItemNS(a);
        else
            setNamedItem(a);
    }
}

void DOMAttrMapImpl::removeAllForRelease()
{
    // Slots are emptied with removeAt, not through the removal methods, so no default is cloned
    // back while the map is being taken down.
    fHasDefaults = false;
    for (XMLSize_t i = fSize; i-- > 0;) {
        DOMNode* a = fData[i];
        removeAt(i);
        detachNode(a, document());
        // Released last, when the array no longer refers to the node.
        a->release();
    }
}

} // namespace tarkelc_3_1
