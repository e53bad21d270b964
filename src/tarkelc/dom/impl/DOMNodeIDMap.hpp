// The document's table of ID attributes, open addressed over a list of prime
// sizes; removed entries leave a tombstone.
#ifndef TARKELC_DOMNODEIDMAP_HPP
#define TARKELC_DOMNODEIDMAP_HPP

#include <tarkelc/util/TarkelDefs.hpp>

#include <cstddef>

namespace tarkelc_3_1 {

class DOMAttr;
class DOMDocumentImpl;

class TARKELC_EXPORT DOMNodeIDMap {
public:
    DOMNodeIDMap(XMLSize_t initialSize, DOMDocumentImpl* doc);

    void* operator new(std::size_t size, DOMDocumentImpl* doc);
    void operator delete(void*, DOMDocumentImpl*) {}

    void add(DOMAttr* attr);
    void remove(DOMAttr* attr);
    DOMAttr* find(const XMLCh* id) const;

    XMLSize_t getSize() const { return fSize; }

private:
    DOMNodeIDMap(const DOMNodeIDMap&) = delete;
    DOMNodeIDMap& operator=(const DOMNodeIDMap&) = delete;
    void growTable();
    void makeTable();

    DOMAttr** fTable;
    XMLSize_t fSizeIndex;
    XMLSize_t fSize;
    XMLSize_t fNumEntries;
    XMLSize_t fMaxEntries;
    DOMDocumentImpl* fDoc;
};

} // namespace tarkelc_3_1

#endif
