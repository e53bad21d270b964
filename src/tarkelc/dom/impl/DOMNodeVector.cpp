/*
 * Keeps an ordered array of node pointers in storage taken from a document. Additions and
 * insertions first pass through checkSpace, which moves to a bigger block through resize when the
 * array is full; removal closes the gap and keeps the capacity. The vector stores bare pointers
 * and does not release the nodes.
 */
#include <tarkelc/dom/impl/DOMNodeVector.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

#include <cstring>

namespace tarkelc_3_1 {

void* DOMNodeVector::operator new(std::size_t size, DOMDocumentImpl* doc)
{
    return doc->allocate(size);
}

// A requested size of 0 becomes 1, so fData has at least one slot from the start.
DOMNodeVector::DOMNodeVector(DOMDocumentImpl* doc, XMLSize_t size)
    : fData(nullptr), fAllocatedSize(size ? size : 1), fNextFreeSlot(0), fDoc(doc)
{
    fData = static_cast<DOMNode**>(doc->allocate(fAllocatedSize * sizeof(DOMNode*)));
}

// newSize must be at least fNextFreeSlot, because that many pointers are copied into the new
// block. Both callers pass a size above the current capacity.
void DOMNodeVector::resize(XMLSize_t newSize)
{
    DOMNode** newData = static_cast<DOMNode**>(fDoc->allocate(newSize * sizeof(DOMNode*)));
    std::memcpy(newData, fData, fNextFreeSlot * sizeof(DOMNode*));
    fData = newData;
    fAllocatedSize = newSize;
}

void DOMNodeVector::checkSpace()
{
    // Starting at 10, the capacity goes 20, 30, 45: 10 is below 20 and gains ten, as does 20 by
    // its half, and 30 gains 15.
    if (fNextFreeSlot < fAllocatedSize)
        return;
    // Small vectors grow by ten slots, larger ones by half.
    resize(fAllocatedSize < 20 ? fAllocatedSize + 10 : fAllocatedSize + fAllocatedSize / 2);
}

void DOMNodeVector::reserve(XMLSize_t n)
{
    if (n > fAllocatedSize)
        resize(n);
}

void DOMNodeVector::addElement(DOMNode* elem)
{
    checkSpace();
    fData[fNextFreeSlot++] = elem;
}

// index may equal size(), which appends; a larger one would make the unsigned count of moved slots
// wrap.
void DOMNodeVector::insertElementAt(DOMNode* elem, XMLSize_t index)
{
    checkSpace();
    // The ranges overlap, hence memmove: inserting at 2 among 5 elements shifts 3 of them up by
    // one.
    std::memmove(fData + index + 1, fData + index, (fNextFreeSlot - index) * sizeof(DOMNode*));
    fData[index] = elem;
    ++fNextFreeSlot;
}

// index must be below size(). Removing index 1 of 5 shifts 3 pointers down.
void DOMNodeVector::removeElementAt(XMLSize_t index)
{
    std::memmove(fData + index, fData + index + 1, (fNextFreeSlot - index - 1) * sizeof(DOMNode*));
    --fNextFreeSlot;
}

} // namespace tarkelc_3_1
