#include <tarkelc/parsers/DOMParserNodeNames.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMNodeImpl.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {
const XMLCh kXmlns[] = u"xmlns";
// The attribute-name key of the parts of a qualified name, apart from any
// namespace (namespace ids are small; no scanner reaches this one).
const unsigned int kAnyURI = ~0u - 1;
} // namespace

DOMParserNodeNames::DOMParserNodeNames(MemoryManager* manager)
    : fCache(manager), fDocument(nullptr), fScanner(nullptr), fElemSlot(nullptr),
      fMemoURIsMoved(false)
{
}

DOMParserNodeNames::~DOMParserNodeNames() {}

void DOMParserNodeNames::startDocument(DOMDocumentImpl* doc, const XMLScanner* scanner)
{
    fDocument = doc;
    fScanner = scanner;
    fElemSlot = nullptr;
    fMemoURIsMoved = false;
    fCache.newGeneration();
}

const XMLCh* DOMParserNodeNames::pooledURI(unsigned int uriId)
{
    DOMParserNameCache::UriSlot* slot = fCache.uriSlot(uriId);
    if (slot && slot->gen == fCache.generation())
        return slot->uri;
    const XMLCh* uri = fDocument->getPooledString(fScanner->getURIText(uriId));
    if (slot) {
        slot->gen = fCache.generation();
        slot->uri = uri;
    }
    return uri;
}


TARKELC_ALWAYS_INLINE const XMLCh* DOMParserNodeNames::pooledMapped(const XMLCh* prefix, const XMLCh* uri,
                                             const short nodeType)
{
    // The URI the node stores is the one given (pooled already) unless a
    // reserved prefix maps it to its own.
    // Only the reserved prefixes (both begin "xm") map; a name of another
    // prefix keeps its (not empty) URI.
    if (!prefix || ((prefix[0] != u'x' || prefix[1] != u'm') && uri && *uri))
        return uri;
    const XMLCh* mapped = DOMNodeImpl::mapPrefix(prefix, uri, nodeType);
    return mapped == uri ? uri : fDocument->getPooledString(mapped);
}

const DOMPooledNames* DOMParserNodeNames::newElementNames(ElemSlot& slot,
                                                         const XMLElementDecl& elemDecl,
                                                         const XMLCh* const name,
                                                         const unsigned int urlId,
                                                         const XMLCh* const elemPrefix,
                                                         const bool doNamespaces)
{
    // The same declaration and tag prefix: at most the namespace changed.
    const bool sameName = fCache.isCurrent(slot) &&
                          (slot.declName == name || sameText(slot.keyName, name)) &&
                          sameText(slot.keyPrefix, elemPrefix);
    if (sameName && slot.uriId == urlId && slot.namespaces == doNamespaces)
        return slot.names;

    DOMPooledNames names;
    const XMLCh* keyName = sameName ? slot.keyName : fDocument->getPooledString(name);
    const XMLCh* keyPrefix = sameName ? slot.keyPrefix
                             : elemPrefix && *elemPrefix ? fDocument->getPooledString(elemPrefix)
                                                         : nullptr;
    if (!doNamespaces || urlId == fScanner->getEmptyNamespaceId()) {
        // Without a namespace the element is known by its local name alone.
        names = DOMPooledNames{keyName, keyName, nullptr, nullptr, 0};
    } else {
        const XMLCh* text = pooledURI(urlId);
        const XMLCh* uri = text && *text ? text : nullptr;
        if (keyPrefix && !unboundPrefix(keyPrefix, uri)) {
            // A prefixed name made before is prefix:local already.
            names.qname = sameName && slot.names->prefix
                              ? slot.names->qname
                              : fDocument->getQualifiedName(keyPrefix, keyName);
            names.local = keyName;
            names.prefix = keyPrefix;
        } else {
            names = DOMPooledNames{keyName, keyName, nullptr, nullptr, 0};
        }
        names.uri = pooledMapped(names.prefix, uri, DOMNode::ELEMENT_NODE);
    }
    // The attributes remembered for the element's places are kept under
    // their own namespace ids: a new namespace of the element leaves them.
    if (!sameName || slot.namespaces != doNamespaces) {
        fCache.claim(slot, &elemDecl);
        for (XMLSize_t i = 0; i < DOMParserNameCache::kAttrMemo; ++i)
            slot.lastAttrs[i] = nullptr;
        slot.orderCount = 0;
        fCache.clearTable(slot);
    }
    slot.uriId = urlId;
    slot.namespaces = doNamespaces;
    slot.keyName = keyName;
    slot.keyPrefix = keyPrefix;
    slot.declName = name;
    slot.names = fDocument->makeNames(names.qname, names.local, names.prefix, names.uri);
    slot.hasDefs = elemDecl.hasAttDefs();
    return slot.names;
}


const DOMPooledNames* DOMParserNodeNames::otherAttributeNames(const XMLAttr& attr,
                                                            const XMLSize_t index,
                                                            const unsigned int memoURI,
                                                            const bool doNamespaces)
{
    const XMLCh* qname = attr.getQName();
    ElemSlot* memo = index < DOMParserNameCache::kAttrMemo ? fElemSlot : nullptr;
    // A name met lately, in whatever place of whatever tag.
    XMLUInt32 length = 0;
    while (qname[length])
        ++length;
    // The name in this place before, in another namespace: its parts hold,
    // and so does the order of the tag's attributes by qualified name.
    const DOMPooledNames* parts = nullptr;
    if (memo && doNamespaces) {
        const DOMPooledNames* last = memo->lastAttrs[index];
        if (last && sameText(last->qname, qname))
            parts = last;
    }
    const DOMPooledNames* found = nullptr;
    DOMParserNameCache::RecentSlot* recent = length ? fCache.recentSlots(qname, length) : nullptr;
    if (recent) {
        if (fCache.holds(recent[0], qname, length, memoURI))
            found = recent[0].names;
        else if (fCache.holds(recent[1], qname, length, memoURI))
            found = recent[1].names;
    }
    if (!found) {
        found = lookUpAttributeNames(attr, length, doNamespaces, parts);
        if (recent) {
            recent[1] = recent[0];
            recent[0] = DOMParserNameCache::RecentSlot{fCache.generation(), memoURI, length, found};
        }
    }
    if (memo) {
        memo->lastAttrs[index] = found;
        memo->lastAttrURIs[index] = memoURI;
        // A new namespace may make two names of the tag one expanded name:
        // the tag checks before it takes the order (see startElement).
        if (parts)
            fMemoURIsMoved = true;
        else
            memo->orderCount = 0;
    }
    return found;
}


const DOMPooledNames* DOMParserNodeNames::qualifiedNameParts(const XMLAttr& attr, const XMLCh* qname,
                                                           const XMLUInt32 length,
                                                           const XMLUInt32 hash)
{
    {
        DOMParserNameCache::AttrSlot& slot = fCache.attrSlot(qname, length, hash, kAnyURI);
        if (fCache.isCurrent(slot))
            return slot.names;
    }
    const XMLCh* pooledQName = fDocument->getPooledNString(qname, length);
    const XMLCh* prefix = attr.getPrefix();
    const DOMPooledNames* parts =
        prefix && *prefix
            ? fDocument->makeNames(pooledQName, fDocument->getPooledString(attr.getName()),
                                   fDocument->getPooledString(prefix), nullptr)
            : fDocument->makeNames(pooledQName, pooledQName, nullptr, nullptr);
    DOMParserNameCache::AttrSlot& slot = fCache.attrSlot(qname, length, hash, kAnyURI);
    fCache.claim(slot);
    slot.uriId = kAnyURI;
    slot.hash = hash;
    slot.length = length;
    slot.names = parts;
    return parts;
}

const DOMPooledNames* DOMParserNodeNames::lookUpAttributeNames(const XMLAttr& attr,
                                                             const XMLUInt32 length,
                                                             const bool doNamespaces,
                                                             const DOMPooledNames* parts)
{
    const XMLCh* qname = attr.getQName();
    const XMLUInt32 hash = fCache.hashName(qname, length);
    // Without namespaces the qualified name is the whole key.
    const unsigned int uriId = doNamespaces ? attr.getURIId() : ~0u;
    const DOMParserNameCache::UriSlot* keyed = doNamespaces ? fCache.uriSlot(uriId) : nullptr;
    if (!keyed || keyed->attrGen == fCache.generation()) {
        DOMParserNameCache::AttrSlot& slot = fCache.attrSlot(qname, length, hash, uriId);
        if (fCache.isCurrent(slot))
            return slot.names;
    }

    DOMPooledNames names;
    if (doNamespaces) {
        // The parts of the qualified name, whatever its namespace, are kept
        // under the name alone: a name seen in many namespaces splits once.
        names = parts ? *parts : *qualifiedNameParts(attr, qname, length, hash);
        const XMLCh* prefix = attr.getPrefix();
        unsigned int attrURIId = uriId;
        if ((!prefix || !*prefix) && XMLString::equals(attr.getName(), kXmlns))
            attrURIId = fScanner->getXMLNSNamespaceId();
        const XMLCh* text =
            attrURIId == fScanner->getEmptyNamespaceId() ? nullptr : pooledURI(attrURIId);
        const XMLCh* uri = text && *text ? text : nullptr;
        if (unboundPrefix(names.prefix, uri)) {
            names.prefix = nullptr;
            names.qname = names.local;
        }
        names.uri = pooledMapped(names.prefix, uri, DOMNode::ATTRIBUTE_NODE);
    } else {
        names.qname = fDocument->getPooledNString(qname, length);
        names.local = names.qname;
        names.prefix = nullptr;
        names.uri = nullptr;
    }
    // Found again: the look-ups above may have moved the table.
    DOMParserNameCache::AttrSlot& slot = fCache.attrSlot(qname, length, hash, uriId);
    fCache.claim(slot);
    slot.uriId = uriId;
    slot.hash = hash;
    slot.length = length;
    slot.names = fDocument->makeNames(names.qname, names.local, names.prefix, names.uri);
    // Looked up again: pooledURI may have moved the slots.
    if (DOMParserNameCache::UriSlot* marked = doNamespaces ? fCache.uriSlot(uriId) : nullptr)
        marked->attrGen = fCache.generation();
    return slot.names;
}

// Two of the names (with namespaces) have the same local name and URI.
bool DOMParserNodeNames::sharedExpandedName(const DOMPooledNames* const* names,
                                           const XMLSize_t count)
{
    for (XMLSize_t i = 1; i < count; ++i) {
        for (XMLSize_t j = 0; j < i; ++j) {
            if (names[i]->local == names[j]->local && names[i]->uri == names[j]->uri)
                return true;
        }
    }
    return false;
}

} // namespace tarkelc_3_1
