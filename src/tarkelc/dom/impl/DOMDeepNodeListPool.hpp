// The document's cache of element lists, keyed by (root, name, namespace URI),
// so that repeated getElementsByTagName calls share one list and its cursor.
#ifndef TARKELC_DOMDEEPNODELISTPOOL_HPP
#define TARKELC_DOMDEEPNODELISTPOOL_HPP

#include <tarkelc/util/TarkelDefs.hpp>

#include <cstddef>

namespace tarkelc_3_1 {

class DOMDeepNodeListImpl;
class DOMDocumentImpl;
class DOMNode;

class TARKELC_EXPORT DOMDeepNodeListPool {
public:
    enum { kModulus = 109 };

    explicit DOMDeepNodeListPool(DOMDocumentImpl* doc);

    void* operator new(std::size_t size, DOMDocumentImpl* doc);
    void operator delete(void*, DOMDocumentImpl*) {}

    // namespaced selects the namespace-aware lists (whose URI may be null).
    DOMDeepNodeListImpl* getByKey(const DOMNode* root, const XMLCh* name,
                                  const XMLCh* namespaceURI, bool namespaced) const;
    void put(DOMDeepNodeListImpl* list);

private:
    DOMDeepNodeListPool(const DOMDeepNodeListPool&) = delete;
    DOMDeepNodeListPool& operator=(const DOMDeepNodeListPool&) = delete;

    struct Entry {
        Entry* next;
        DOMDeepNodeListImpl* list;
    };
    static XMLSize_t bucketOf(const DOMNode* root, const XMLCh* name);

    Entry* fBuckets[kModulus];
    DOMDocumentImpl* fDoc;
};

} // namespace tarkelc_3_1

#endif
