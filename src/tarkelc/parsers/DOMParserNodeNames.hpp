// The pooled names a DOM parser gives the elements and attributes it
// makes, worked out on the first sight of each in the document being built
// and remembered in the parser's name cache: by element declaration (with
// the attributes of its last tag, by place), by qualified name and
// namespace id, and for names seen lately. Names are pooled in the
// document, so that equal names are equal pointers.
#ifndef TARKELC_DOMPARSERNODENAMES_HPP
#define TARKELC_DOMPARSERNODENAMES_HPP

#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/parsers/DOMParserNameCache.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/QName.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class DOMDocumentImpl;
class XMLScanner;

class TARKELC_EXPORT DOMParserNodeNames : public XMemory {
public:
    using ElemSlot = DOMParserNameCache::ElemSlot;

    explicit DOMParserNodeNames(MemoryManager* manager);
    ~DOMParserNodeNames();

    // Names from now on are for doc (none: nothing is named until the next
    // document), with the namespace ids of scanner. Forgets the names of the
    // document before.
    void startDocument(DOMDocumentImpl* doc, const XMLScanner* scanner);
    // The cache, for what else the parser remembers of the document (the
    // last children of parents, attribute tables of elements).
    DOMParserNameCache& cache() { return fCache; }

    // The names of an element the scanner reported; its slot is then
    // elementSlot() until the next element.
    const DOMPooledNames* elementNames(const XMLElementDecl& elemDecl, unsigned int urlId,
                                       const XMLCh* elemPrefix, bool doNamespaces);
    ElemSlot* elementSlot() const { return fElemSlot; }
    // The names of an attribute of the current element's tag; index is its
    // place in the tag.
    const DOMPooledNames* attributeNames(const XMLAttr& attr, XMLSize_t index, bool doNamespaces);
    // A name of the element's place memo was replaced, since the last call,
    // by the same qualified name in another namespace (two names of the tag
    // may now be one expanded name): true once.
    bool takeMemoURIsMoved()
    {
        const bool moved = fMemoURIsMoved;
        fMemoURIsMoved = false;
        return moved;
    }
    void clearMemoURIsMoved() { fMemoURIsMoved = false; }
    // The pooled text of a namespace id of the scanner.
    const XMLCh* pooledURI(unsigned int uriId);

    // Two of the names (with namespaces) have the same local name and URI.
    static bool sharedExpandedName(const DOMPooledNames* const* names, XMLSize_t count);
    // After a fatal error the scanner may report a prefix it could not bind.
    // The DOM has no prefixed name without a namespace: such a name is known
    // by its local part alone, as an element of no namespace is.
    static bool unboundPrefix(const XMLCh* prefix, const XMLCh* uri)
    {
        return prefix && *prefix && !uri && !XMLString::equals(prefix, u"xml")
               && !XMLString::equals(prefix, u"xmlns");
    }
    // Equal texts, the known one not null (null text: empty).
    static TARKELC_ALWAYS_INLINE bool sameName(const XMLCh* known, const XMLCh* text)
    {
        if (!text)
            return !*known;
        while (*known == *text) {
            if (!*known)
                return true;
            ++known;
            ++text;
        }
        return false;
    }

private:
    DOMParserNodeNames(const DOMParserNodeNames&) = delete;
    DOMParserNodeNames& operator=(const DOMParserNodeNames&) = delete;

    // elementNames and attributeNames when the slot or place memo does not
    // give the names.
    const DOMPooledNames* newElementNames(ElemSlot& slot, const XMLElementDecl& elemDecl,
                                          const XMLCh* name, unsigned int urlId,
                                          const XMLCh* elemPrefix, bool doNamespaces);
    const DOMPooledNames* otherAttributeNames(const XMLAttr& attr, XMLSize_t index,
                                              unsigned int memoURI, bool doNamespaces);
    // length is the qualified name's; parts, when given, are names of the
    // same qualified name (in any namespace).
    const DOMPooledNames* lookUpAttributeNames(const XMLAttr& attr, XMLUInt32 length,
                                               bool doNamespaces,
                                               const DOMPooledNames* parts = nullptr);
    // Pooled qualified name, local name and prefix of an attribute, apart
    // from its namespace.
    const DOMPooledNames* qualifiedNameParts(const XMLAttr& attr, const XMLCh* qname,
                                             XMLUInt32 length, XMLUInt32 hash);
    // The pooled URI a node of these names stores (see DOMNodeImpl::mapPrefix).
    const XMLCh* pooledMapped(const XMLCh* prefix, const XMLCh* uri, short nodeType);

    // Equal texts, null standing for the empty one.
    static TARKELC_ALWAYS_INLINE bool sameText(const XMLCh* a, const XMLCh* b)
    {
        if (a == b)
            return true;
        if (!a || !*a)
            return !b || !*b;
        if (!b)
            return false;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        return *a == *b;
    }

    DOMParserNameCache fCache;
    DOMDocumentImpl* fDocument;
    const XMLScanner* fScanner;
    // The cache entry of the element whose start tag is being built.
    ElemSlot* fElemSlot;
    bool fMemoURIsMoved;
};

TARKELC_ALWAYS_INLINE const DOMPooledNames* DOMParserNodeNames::elementNames(const XMLElementDecl& elemDecl,
                                                             const unsigned int urlId,
                                                             const XMLCh* const elemPrefix,
                                                             const bool doNamespaces)
{
    // getBaseName and getFullName, without the calls.
    const QName* declName = elemDecl.getElementName();
    const XMLCh* name =
        declName ? (doNamespaces ? declName->getLocalPart() : declName->getRawName()) : nullptr;
    DOMParserNameCache::ElemSlot& slot = fCache.elemSlot(&elemDecl);
    fElemSlot = &slot;
    if (fCache.isCurrent(slot) && slot.declName == name && slot.uriId == urlId &&
        slot.namespaces == doNamespaces && sameText(slot.keyPrefix, elemPrefix))
        return slot.names;
    return newElementNames(slot, elemDecl, name, urlId, elemPrefix, doNamespaces);
}

TARKELC_ALWAYS_INLINE const DOMPooledNames* DOMParserNodeNames::attributeNames(const XMLAttr& attr,
                                                              const XMLSize_t index,
                                                              const bool doNamespaces)
{
    const unsigned int memoURI = doNamespaces ? attr.getURIId() : ~0u;
    if (index < DOMParserNameCache::kAttrMemo && fElemSlot) {
        const DOMPooledNames* last = fElemSlot->lastAttrs[index];
        if (last && fElemSlot->lastAttrURIs[index] == memoURI && sameName(last->qname, attr.getQName()))
            return last;
    }
    return otherAttributeNames(attr, index, memoURI, doNamespaces);
}

} // namespace tarkelc_3_1

#endif
