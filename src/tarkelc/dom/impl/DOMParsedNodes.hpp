// How the DOM parser builds the elements and attributes it makes, without
// writing their fields itself: an element together with its attribute map,
// the map of an element, and the value of a new attribute. Everything lives
// on the document's heap.
#ifndef TARKELC_DOMPARSEDNODES_HPP
#define TARKELC_DOMPARSEDNODES_HPP

#include <tarkelc/dom/impl/DOMAttrImpl.hpp>
#include <tarkelc/dom/impl/DOMAttrMapImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMElementImpl.hpp>
#include <tarkelc/dom/impl/DOMElementNSImpl.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class DOMParsedNodes {
public:
    // A new element of a document without a document type (it has no
    // default attributes), with an empty map of room for n attributes (n at
    // least one). The two lie one after the other in one piece of the heap,
    // unless released nodes are being reused (one by one): the map then
    // goes apart.
    static inline __attribute__((always_inline)) DOMElementImpl* elementWithMap(
        DOMDocumentImpl* doc, const DOMPooledNames* names, const bool namespaces, const XMLSize_t n)
    {
        DOMElementImpl* elem;
        if (doc->hasReleasedNodes()) {
            if (namespaces)
                elem = new (doc->heapAllocate(sizeof(DOMElementNSImpl),
                                              DOMMemoryManager::ELEMENT_NS_OBJECT))
                    DOMElementNSImpl(doc, names, false);
            else
                elem = new (doc->heapAllocate(sizeof(DOMElementImpl), DOMMemoryManager::ELEMENT_OBJECT))
                    DOMElementImpl(doc, *names, false);
            elem->fAttributes = DOMAttrMapImpl::makeParsed(doc, elem, n);
            return elem;
        }
        const XMLSize_t elemBytes = namespaces ? (sizeof(DOMElementNSImpl) + 7) & ~XMLSize_t(7)
                                               : (sizeof(DOMElementImpl) + 7) & ~XMLSize_t(7);
        const XMLSize_t bytes = elemBytes + DOMAttrMapImpl::parsedBytes(n);
        char* mem = static_cast<char*>(bytes <= XMLInitializer::fgDOMHeapMaxSubAllocSize
                                           ? doc->heapAllocateShared(bytes)
                                           : doc->heapAllocate(bytes));
        elem = namespaces ? new (mem) DOMElementNSImpl(doc, names, false)
                          : new (mem) DOMElementImpl(doc, *names, false);
        elem->fAttributes = DOMAttrMapImpl::makeParsedIn(mem + elemBytes, elem, n);
        return elem;
    }

    // The map of an element, null until it has one.
    static DOMAttrMapImpl* attributes(const DOMElementImpl* elem) { return elem->fAttributes; }

    // A new attribute's value: a copy the caller made on the document heap,
    // held as a string until a child is asked for.
    static void setValue(DOMAttrImpl* attr, const XMLCh* heapCopy) { attr->fValue = heapCopy; }

private:
    DOMParsedNodes() = delete;
};

} // namespace tarkelc_3_1

#endif
