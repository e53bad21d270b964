/*
 * Maps a DOMNode interface pointer to the parts embedded in its implementation object, with
 * getNodeType() as the only evidence of the concrete class. The node-part lookup throws for a type
 * it does not know, while the parent and child lookups answer null, so their callers have to test
 * the result. Attaching and detaching go through the node part, and the document lookup reuses the
 * same casts to find the heap a node's data belongs to.
 */
#include <tarkelc/dom/impl/DOMCasts.hpp>

#include <tarkelc/dom/impl/DOMAttrImpl.hpp>
#include <tarkelc/dom/impl/DOMCDATASectionImpl.hpp>
#include <tarkelc/dom/impl/DOMCommentImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentFragmentImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tarkelc/dom/impl/DOMElementImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityReferenceImpl.hpp>
#include <tarkelc/dom/impl/DOMNotationImpl.hpp>
#include <tarkelc/dom/impl/DOMProcessingInstructionImpl.hpp>
#include <tarkelc/dom/impl/DOMTextImpl.hpp>

namespace tarkelc_3_1 {

namespace {
// Unchecked downcast that also drops const: the caller must have established the concrete class,
// here through getNodeType(). static_cast applies any base-class offset, which reinterpreting the
// address would not.
template <class T>
T* as(const DOMNode* node)
{
    return const_cast<T*>(static_cast<const T*>(node));
}
} // namespace

DOMNodeImpl* castToNodeImpl(const DOMNode* node)
{
    switch (node->getNodeType()) {
    case DOMNode::ELEMENT_NODE: return &as<DOMElementImpl>(node)->fNode;
    case DOMNode::ATTRIBUTE_NODE: return &as<DOMAttrImpl>(node)->fNode;
    case DOMNode::TEXT_NODE: return &as<DOMTextImpl>(node)->fNode;
    case DOMNode::CDATA_SECTION_NODE: return &as<DOMCDATASectionImpl>(node)->fNode;
    case DOMNode::ENTITY_REFERENCE_NODE: return &as<DOMEntityReferenceImpl>(node)->fNode;
    case DOMNode::ENTITY_NODE: return &as<DOMEntityImpl>(node)->fNode;
    case DOMNode::PROCESSING_INSTRUCTION_NODE: return &as<DOMProcessingInstructionImpl>(node)->fNode;
    case DOMNode::COMMENT_NODE: return &as<DOMCommentImpl>(node)->fNode;
    case DOMNode::DOCUMENT_NODE: return &as<DOMDocumentImpl>(node)->fNode;
    case DOMNode::DOCUMENT_TYPE_NODE: return &as<DOMDocumentTypeImpl>(node)->fNode;
    case DOMNode::DOCUMENT_FRAGMENT_NODE: return &as<DOMDocumentFragmentImpl>(node)->fNode;
    case DOMNode::NOTATION_NODE: return &as<DOMNotationImpl>(node)->fNode;
    // This throws instead of returning null because attachNode and detachNode use the result
    // without testing it. The null context makes throwDOMError use the global memory manager.
    default:
        // Application-defined kinds have no parts of ours.
        throwDOMError(DOMException::NOT_SUPPORTED_ERR, nullptr);
    }
}

// Text, CDATA sections, comments, processing instructions and notations reach the default and
// yield null, as do unknown types.
DOMParentNode* castToParentImpl(const DOMNode* node)
{
    switch (node->getNodeType()) {
    case DOMNode::ELEMENT_NODE: return &as<DOMElementImpl>(node)->fParent;
    case DOMNode::ATTRIBUTE_NODE: return &as<DOMAttrImpl>(node)->fParent;
    case DOMNode::ENTITY_REFERENCE_NODE: return &as<DOMEntityReferenceImpl>(node)->fParent;
    case DOMNode::ENTITY_NODE: return &as<DOMEntityImpl>(node)->fParent;
    case DOMNode::DOCUMENT_NODE: return &as<DOMDocumentImpl>(node)->fParent;
    case DOMNode::DOCUMENT_TYPE_NODE: return &as<DOMDocumentTypeImpl>(node)->fParent;
    case DOMNode::DOCUMENT_FRAGMENT_NODE: return &as<DOMDocumentFragmentImpl>(node)->fParent;
    default: return nullptr;
    }
}

// Attributes are the kind to watch: they have a parent part, since they hold children, but no
// child part, since they are not in a sibling list. Entities, notations, documents and fragments
// yield null as well.
DOMChildNode* castToChildImpl(const DOMNode* node)
{
    switch (node->getNodeType()) {
    case DOMNode::ELEMENT_NODE: return &as<DOMElementImpl>(node)->fChild;
    case DOMNode::TEXT_NODE: return &as<DOMTextImpl>(node)->fChild;
    case DOMNode::CDATA_SECTION_NODE: return &as<DOMCDATASectionImpl>(node)->fChild;
    case DOMNode::ENTITY_REFERENCE_NODE: return &as<DOMEntityReferenceImpl>(node)->fChild;
    case DOMNode::PROCESSING_INSTRUCTION_NODE: return &as<DOMProcessingInstructionImpl>(node)->fChild;
    case DOMNode::COMMENT_NODE: return &as<DOMCommentImpl>(node)->fChild;
    case DOMNode::DOCUMENT_TYPE_NODE: return &as<DOMDocumentTypeImpl>(node)->fChild;
    default: return nullptr;
    }
}

void attachNode(DOMNode* node, DOMNode* owner)
{
    castToNodeImpl(node)->attachTo(owner);
}

void detachNode(DOMNode* node, DOMNode* document)
{
    castToNodeImpl(node)->detachTo(document);
}

DOMDocumentImpl* castToDocumentImpl(const DOMDocument* doc)
{
    // Nothing is verified here, so the argument must really be a DOMDocumentImpl.
    return const_cast<DOMDocumentImpl*>(static_cast<const DOMDocumentImpl*>(doc));
}

DOMDocumentImpl* documentOf(const DOMNode* node)
{
    // DOM defines the owner document of a document as null, so without this test a document would
    // fall through to the holding document below.
    if (node->getNodeType() == DOMNode::DOCUMENT_NODE)
        return as<DOMDocumentImpl>(node);
    if (DOMDocument* doc = node->getOwnerDocument())
        return castToDocumentImpl(doc);
    // Free-standing document types, and what they hold, live on the holding
    // document.
    return DOMDocumentTypeImpl::getHoldingDocument();
}

void* allocateNodeStorage(DOMDocumentImpl* doc, std::size_t size,
                          DOMMemoryManager::NodeObjectType type)
{
    return doc->heapAllocate(size, type);
}

void* allocateDocStorage(DOMDocumentImpl* doc, std::size_t size)
{
    return doc->heapAllocate(size);
}

// Always leaves by exception, which is why functions with a result can end in a call to it. The
// exception gets the memory manager of the context's document; a null context, or a node without
// an owner document, leaves the global one in place.
void throwDOMError(short code, const DOMNode* context)
{
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    if (context) {
        if (context->getNodeType() == DOMNode::DOCUMENT_NODE)
            mm = as<DOMDocumentImpl>(context)->getMemoryManager();
        else if (const DOMDocument* doc = context->getOwnerDocument())
            mm = castToDocumentImpl(doc)->getMemoryManager();
    }
    throw DOMException(code, 0, mm);
}

} // namespace tarkelc_3_1
