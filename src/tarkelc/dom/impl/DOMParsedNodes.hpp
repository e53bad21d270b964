// How the DOM parser builds the nodes it makes, without writing their fields
// itself: elements (alone, or together with their attribute map),
// attributes (with their values beside them), text and CDATA section nodes
// (with their text), the map of an element, and the value of a new
// attribute. Everything lives on the document's heap.
#ifndef TARKELC_DOMPARSEDNODES_HPP
#define TARKELC_DOMPARSEDNODES_HPP

#include <tarkelc/dom/impl/DOMAttrImpl.hpp>
#include <tarkelc/dom/impl/DOMAttrMapImpl.hpp>
#include <tarkelc/dom/impl/DOMAttrNSImpl.hpp>
#include <tarkelc/dom/impl/DOMBuffer.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMElementImpl.hpp>
#include <tarkelc/dom/impl/DOMElementNSImpl.hpp>
#include <tarkelc/dom/impl/DOMTypeInfoImpl.hpp>
#include <tarkelc/framework/XMLAttDef.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLInitializer.hpp>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tarkelc_3_1 {

class DOMParsedNodes {
public:
    // A new element of a document without a document type (it has no
    // default attributes), with an empty map of room for n attributes (n at
    // least one). The two lie one after the other in one piece of the heap,
    // unless released nodes are being reused (one by one): the map then
    // goes apart.
    static TARKELC_ALWAYS_INLINE DOMElementImpl* elementWithMap(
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

    // A new element or attribute of the given names, as the document's own
    // factories would make it from them. The element takes the defaults of
    // the document type when withDefaults (see also defaultsOf).
    static TARKELC_ALWAYS_INLINE DOMElementImpl* element(
        DOMDocumentImpl* doc, const DOMPooledNames* names, const bool namespaces)
    {
        return element(doc, names, namespaces, doc->hasDoctype());
    }
    static TARKELC_ALWAYS_INLINE DOMElementImpl* element(
        DOMDocumentImpl* doc, const DOMPooledNames* names, const bool namespaces,
        const bool withDefaults)
    {
        if (namespaces)
            return new (doc->heapAllocate(sizeof(DOMElementNSImpl), DOMMemoryManager::ELEMENT_NS_OBJECT))
                DOMElementNSImpl(doc, names, withDefaults);
        return new (doc->heapAllocate(sizeof(DOMElementImpl), DOMMemoryManager::ELEMENT_OBJECT))
            DOMElementImpl(doc, *names, withDefaults);
    }

    // For an element made without defaults: the defaults the document type
    // declares for it (null: none), which it keeps, but not yet in its
    // attribute map.
    static const DOMAttrMapImpl* defaultsOf(DOMElementImpl* elem)
    {
        elem->setupDefaultAttributes();
        return elem->fDefaultAttributes;
    }
    // Then either the map that would hold them, with room for n attributes
    // and none placed: for a tag that gives every default attribute itself
    // (each would be replaced)...
    static DOMAttrMapImpl* emptyDefaultedMap(DOMDocumentImpl* doc, DOMElementImpl* elem,
                                             const XMLSize_t n)
    {
        elem->fAttributes = DOMAttrMapImpl::makeParsed(doc, elem, n, true);
        return elem->fAttributes;
    }
    // ... or the map of the defaults, as an element made with defaults has.
    static void takeDefaults(DOMDocumentImpl* doc, DOMElementImpl* elem)
    {
        elem->fAttributes = new (doc) DOMAttrMapImpl(elem, elem->fDefaultAttributes);
    }
    static TARKELC_ALWAYS_INLINE DOMAttrImpl* attr(
        DOMDocumentImpl* doc, const DOMPooledNames* names, const bool namespaces)
    {
        if (namespaces)
            return new (doc->heapAllocate(sizeof(DOMAttrNSImpl), DOMMemoryManager::ATTR_NS_OBJECT))
                DOMAttrNSImpl(doc, names);
        return new (doc->heapAllocate(sizeof(DOMAttrImpl), DOMMemoryManager::ATTR_OBJECT))
            DOMAttrImpl(doc, *names);
    }

    // The most bytes of a value (with its terminator) that fit beside an
    // attribute's node in a shared piece of the heap.
    static XMLSize_t valueRoom(const bool namespaces)
    {
        const XMLSize_t nodeBytes = namespaces ? (sizeof(DOMAttrNSImpl) + 7) & ~XMLSize_t(7)
                                               : (sizeof(DOMAttrImpl) + 7) & ~XMLSize_t(7);
        // A multiple of 8, so that a value within it still fits once rounded.
        const XMLSize_t limit = XMLInitializer::fgDOMHeapMaxSubAllocSize & ~XMLSize_t(7);
        return limit < nodeBytes ? 0 : limit - nodeBytes;
    }

    // A new attribute owned by owner (its element) with its value (null:
    // none) of valueBytes bytes with the terminator. A value of up to room
    // bytes (at most valueRoom) lies behind the node, in the same piece.
    static TARKELC_ALWAYS_INLINE DOMAttrImpl* attrWithValue(
        DOMDocumentImpl* doc, const DOMPooledNames* names, const bool namespaces, DOMNode* owner,
        const bool specified, const XMLCh* value, const XMLSize_t valueBytes, const XMLSize_t room)
    {
        if (value && valueBytes <= room) {
            if (namespaces)
                return attrWithValueBehind<DOMAttrNSImpl>(doc, names, owner, specified, value,
                                                          valueBytes);
            return attrWithValueBehind<DOMAttrImpl>(doc, names, owner, specified, value, valueBytes);
        }
        DOMAttrImpl* attr =
            namespaces
                ? static_cast<DOMAttrImpl*>(newAttr<DOMAttrNSImpl>(
                      doc->heapAllocate(sizeof(DOMAttrNSImpl), DOMMemoryManager::ATTR_NS_OBJECT), doc,
                      names, owner, specified))
                : newAttr<DOMAttrImpl>(
                      doc->heapAllocate(sizeof(DOMAttrImpl), DOMMemoryManager::ATTR_OBJECT), doc,
                      names, owner, specified);
        if (value) {
            XMLCh* copy = static_cast<XMLCh*>(doc->heapAllocate(valueBytes));
            std::memcpy(copy, value, valueBytes);
            setValue(attr, copy);
        }
        return attr;
    }

    // A new text or CDATA section node of len characters. Node and text lie
    // in one piece of the heap, the text last, while no released nodes or
    // buffers are reused; a piece larger than the heap shares is grown from
    // the node where the current block has room, so that the text can grow
    // there too.
    template <class Node>
    static TARKELC_ALWAYS_INLINE Node* chars(DOMDocumentImpl* doc, const XMLCh* s,
                                                             const XMLSize_t len,
                                                             const int objectType)
    {
        if (!doc->hasReleasedNodes() && !doc->hasReleasedBuffers() && len <= DOMBuffer::maxChars()) {
            const XMLSize_t nodeBytes = (sizeof(Node) + 7) & ~XMLSize_t(7);
            const XMLSize_t bytes = nodeBytes + (len + 1) * sizeof(XMLCh);
            char* mem;
            if (bytes <= XMLInitializer::fgDOMHeapMaxSubAllocSize) {
                mem = static_cast<char*>(doc->heapAllocate(bytes));
            } else {
                mem = static_cast<char*>(doc->heapAllocate(nodeBytes));
                if (!doc->growInPlace(mem, nodeBytes, bytes))
                    mem = static_cast<char*>(doc->heapAllocate(bytes));
            }
            return new (mem) Node(doc, reinterpret_cast<XMLCh*>(mem + nodeBytes), s, len);
        }
        return new (doc->heapAllocate(sizeof(Node),
                                      static_cast<DOMMemoryManager::NodeObjectType>(objectType)))
            Node(doc, s, len);
    }

    // The shared DTD type information of an attribute type.
    static const DOMTypeInfoImpl* dtdTypeInfo(const XMLAttDef::AttTypes type)
    {
        switch (type) {
        case XMLAttDef::CData: return &DOMTypeInfoImpl::g_DtdValidatedCDATAAttribute;
        case XMLAttDef::ID: return &DOMTypeInfoImpl::g_DtdValidatedIDAttribute;
        case XMLAttDef::IDRef: return &DOMTypeInfoImpl::g_DtdValidatedIDREFAttribute;
        case XMLAttDef::IDRefs: return &DOMTypeInfoImpl::g_DtdValidatedIDREFSAttribute;
        case XMLAttDef::Entity: return &DOMTypeInfoImpl::g_DtdValidatedENTITYAttribute;
        case XMLAttDef::Entities: return &DOMTypeInfoImpl::g_DtdValidatedENTITIESAttribute;
        case XMLAttDef::NmToken: return &DOMTypeInfoImpl::g_DtdValidatedNMTOKENAttribute;
        case XMLAttDef::NmTokens: return &DOMTypeInfoImpl::g_DtdValidatedNMTOKENSAttribute;
        case XMLAttDef::Notation: return &DOMTypeInfoImpl::g_DtdValidatedNOTATIONAttribute;
        case XMLAttDef::Enumeration: return &DOMTypeInfoImpl::g_DtdValidatedENUMERATIONAttribute;
        default: return &DOMTypeInfoImpl::g_DtdNotValidatedAttribute;
        }
    }

    // The map of an element, null until it has one.
    static DOMAttrMapImpl* attributes(const DOMElementImpl* elem) { return elem->fAttributes; }

    // A new attribute's value: a copy the caller made on the document heap,
    // held as a string until a child is asked for.
    static void setValue(DOMAttrImpl* attr, const XMLCh* heapCopy) { attr->fValue = heapCopy; }

private:
    DOMParsedNodes() = delete;

    template <class Attr>
    static TARKELC_ALWAYS_INLINE Attr* newAttr(void* mem, DOMDocumentImpl* doc,
                                                               const DOMPooledNames* names,
                                                               DOMNode* owner, bool specified)
    {
        if constexpr (std::is_same<Attr, DOMAttrNSImpl>::value)
            return new (mem) Attr(doc, names, owner, specified);
        else
            return new (mem) Attr(doc, *names, owner, specified);
    }

    // The value right behind the node, as the two would lie one after the
    // other anyway: one bump of the heap for both. valueBytes is at most
    // valueRoom: node and rounded value fit in a shared piece of the heap.
    template <class Attr>
    static TARKELC_ALWAYS_INLINE DOMAttrImpl* attrWithValueBehind(
        DOMDocumentImpl* doc, const DOMPooledNames* names, DOMNode* owner, bool specified,
        const XMLCh* value, XMLSize_t valueBytes)
    {
        const XMLSize_t nodeBytes = (sizeof(Attr) + 7) & ~XMLSize_t(7);
        char* mem = static_cast<char*>(
            doc->heapAllocateShared(nodeBytes + ((valueBytes + 7) & ~XMLSize_t(7))));
        Attr* attr = newAttr<Attr>(mem, doc, names, owner, specified);
        XMLCh* copy = reinterpret_cast<XMLCh*>(mem + nodeBytes);
        copyShort(copy, value, valueBytes);
        setValue(attr, copy);
        return attr;
    }

    // The first and the last sizeof(Word) bytes of a copy of bytes (at least
    // sizeof(Word), at most twice that) bytes, which cover them all.
    template <class Word>
    static void copyEnds(char* d, const char* s, XMLSize_t bytes)
    {
        Word head, tail;
        std::memcpy(&head, s, sizeof(Word));
        std::memcpy(&tail, s + bytes - sizeof(Word), sizeof(Word));
        std::memcpy(d, &head, sizeof(Word));
        std::memcpy(d + bytes - sizeof(Word), &tail, sizeof(Word));
    }

    // memcpy of a few bytes, without the call.
    static void copyShort(void* to, const void* from, XMLSize_t bytes)
    {
        struct Word16 {
            std::uint64_t a, b;
        };
        char* d = static_cast<char*>(to);
        const char* s = static_cast<const char*>(from);
        if (bytes > 32)
            std::memcpy(d, s, bytes);
        else if (bytes >= 16)
            copyEnds<Word16>(d, s, bytes);
        else if (bytes >= 8)
            copyEnds<std::uint64_t>(d, s, bytes);
        else if (bytes >= 4)
            copyEnds<std::uint32_t>(d, s, bytes);
        else
            std::memcpy(d, s, bytes);
    }
};

} // namespace tarkelc_3_1

#endif
