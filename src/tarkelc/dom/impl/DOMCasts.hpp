// Reaching the parts of a node from its DOMNode interface. Every node kind of
// this library embeds a node part; the parent and child parts exist as the
// kind's table says and are null otherwise.
#ifndef TARKELC_DOMCASTS_HPP
#define TARKELC_DOMCASTS_HPP

#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

class DOMChildNode;
class DOMDocumentImpl;
class DOMNodeImpl;
class DOMParentNode;
class DOMDocument;

TARKELC_EXPORT DOMNodeImpl* castToNodeImpl(const DOMNode* node);
TARKELC_EXPORT DOMParentNode* castToParentImpl(const DOMNode* node);
TARKELC_EXPORT DOMChildNode* castToChildImpl(const DOMNode* node);
TARKELC_EXPORT DOMDocumentImpl* castToDocumentImpl(const DOMDocument* doc);
// Attaches a node to its parent (an attribute to its element, a declaration to
// its document type), or detaches it back to its document.
TARKELC_EXPORT void attachNode(DOMNode* node, DOMNode* owner);
TARKELC_EXPORT void detachNode(DOMNode* node, DOMNode* document);
// The document a node belongs to; the document itself for a document node.
TARKELC_EXPORT DOMDocumentImpl* documentOf(const DOMNode* node);

} // namespace tarkelc_3_1

#endif
