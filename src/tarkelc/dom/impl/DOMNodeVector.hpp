// A growable array of node pointers on a document heap. Growth abandons the
// old array in the heap (it goes with the document).
#ifndef TARKELC_DOMNODEVECTOR_HPP
#define TARKELC_DOMNODEVECTOR_HPP

#include <tarkelc/util/TarkelDefs.hpp>

#include <cstddef>

namespace tarkelc_3_1 {

class DOMDocumentImpl;
class DOMNode;

class TARKELC_EXPORT DOMNodeVector {
public:
    DOMNodeVector(DOMDocumentImpl* doc, XMLSize_t size);

    void* operator new(std::size_t size, DOMDocumentImpl* doc);
    void operator delete(void*, DOMDocumentImpl*) {}

    DOMNode* elementAt(XMLSize_t index) const { return fData[index]; }
    DOMNode* lastElement() const { return fNextFreeSlot ? fData[fNextFreeSlot - 1] : nullptr; }
    void addElement(DOMNode* elem);
    void insertElementAt(DOMNode* elem, XMLSize_t index);
    void setElementAt(DOMNode* elem, XMLSize_t index) { fData[index] = elem; }
    void removeElementAt(XMLSize_t index);
    void removeAllElements() { fNextFreeSlot = 0; }
    XMLSize_t size() const { return fNextFreeSlot; }
    // Makes room for at least n elements in total.
    void reserve(XMLSize_t n);

private:
    DOMNodeVector(const DOMNodeVector&) = delete;
    DOMNodeVector& operator=(const DOMNodeVector&) = delete;
    void checkSpace();
    void resize(XMLSize_t newSize);

    DOMNode** fData;
    XMLSize_t fAllocatedSize;
    XMLSize_t fNextFreeSlot;
    DOMDocumentImpl* fDoc;
};

} // namespace tarkelc_3_1

#endif
