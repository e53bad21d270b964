/*
 * A hash table with chained entries that finds an existing element list for a root and name. put()
 * does not look for duplicates, so a caller should try getByKey first.
 */
#include <tarkelc/dom/impl/DOMDeepNodeListPool.hpp>

#include <tarkelc/dom/impl/DOMDeepNodeListImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstdint>

namespace tarkelc_3_1 {

void* DOMDeepNodeListPool::operator new(std::size_t size, DOMDocumentImpl* doc)
{
    return doc->allocate(size);
}

DOMDeepNodeListPool::DOMDeepNodeListPool(DOMDocumentImpl* doc) : fDoc(doc)
{
    for (XMLSize_t i = 0; i < kModulus; ++i)
        fBuckets[i] = nullptr;
}

// The URI is left out of the hash, so lists that differ only in it share a bucket and are told
// apart in getByKey. If the name hashes to 100 and the shifted address leaves remainder 20, the
// bucket is 120 % 109 = 11.
XMLSize_t DOMDeepNodeListPool::bucketOf(const DOMNode* root, const XMLCh* name)
{
    const XMLSize_t h = XMLString::hash(name, kModulus);
    return (h + (reinterpret_cast<std::uintptr_t>(root) >> 4)) % kModulus;
}

DOMDeepNodeListImpl* DOMDeepNodeListPool::getByKey(const DOMNode* root, const XMLCh* name,
                                                   const XMLCh* namespaceURI,
                                                   bool namespaced) const
{
    for (const Entry* e = fBuckets[bucketOf(root, name)]; e; e = e->next) {
        const DOMDeepNodeListImpl* l = e->list;
        // Comparing the flag keeps a plain list apart from a namespace-aware one whose URI is
        // null.
        if (l->isNamespaceAware() == namespaced && l->getRootNode() == root &&
            XMLString::equals(l->getTagName(), name) &&
            (!namespaced || XMLString::equals(l->getNamespaceURI(), namespaceURI)))
            return e->list;
    }
    return nullptr;
}

void DOMDeepNodeListPool::put(DOMDeepNodeListImpl* list)
{
    Entry* e = static_cast<Entry*>(fDoc->allocate(sizeof(Entry)));
    const XMLSize_t b = bucketOf(list->getRootNode(), list->getTagName());
    e->list = list;
    e->next = fBuckets[b];
    fBuckets[b] = e;
}

} // namespace tarkelc_3_1
