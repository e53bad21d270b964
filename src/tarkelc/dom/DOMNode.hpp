// The node interface every DOM node kind implements.
#ifndef TARKELC_DOMNODE_HPP
#define TARKELC_DOMNODE_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Base contract through which a document tree is walked, changed and queried without knowing the
// concrete node kind. getNodeType() tells which derived interface applies, and the link getters
// lead to parent, children and siblings. Storage goes back to the document through release(), not
// through a plain delete by the caller. The class holds no data, so links, names and values belong
// to the implementing classes.
class DOMDocument;
class DOMNamedNodeMap;
class DOMNodeList;
class DOMUserDataHandler;

class TARKELC_EXPORT DOMNode {
public:
    // DOMNodeFilter derives its mask bits from these numbers, as 1 shifted left by the type minus
    // 1, so the two enums must stay in step.
    enum NodeType {
        ELEMENT_NODE = 1,
        ATTRIBUTE_NODE = 2,
        TEXT_NODE = 3,
        CDATA_SECTION_NODE = 4,
        ENTITY_REFERENCE_NODE = 5,
        ENTITY_NODE = 6,
        PROCESSING_INSTRUCTION_NODE = 7,
        COMMENT_NODE = 8,
        DOCUMENT_NODE = 9,
        DOCUMENT_TYPE_NODE = 10,
        DOCUMENT_FRAGMENT_NODE = 11,
        NOTATION_NODE = 12
    };

    // Single bits that are combined in one result. For a descendant of the reference node the DOM
    // standard sets contained-by and following: 0x10 + 0x04 = 0x14.
    enum DocumentPosition {
        DOCUMENT_POSITION_DISCONNECTED = 0x01,
        DOCUMENT_POSITION_PRECEDING = 0x02,
        DOCUMENT_POSITION_FOLLOWING = 0x04,
        DOCUMENT_POSITION_CONTAINS = 0x08,
        DOCUMENT_POSITION_CONTAINED_BY = 0x10,
        DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC = 0x20
    };

    virtual ~DOMNode() {}

    virtual const XMLCh* getNodeName() const = 0;
    virtual const XMLCh* getNodeValue() const = 0;
    virtual NodeType getNodeType() const = 0;
    virtual DOMNode* getParentNode() const = 0;
    virtual DOMNodeList* getChildNodes() const = 0;
    virtual DOMNode* getFirstChild() const = 0;
    virtual DOMNode* getLastChild() const = 0;
    virtual DOMNode* getPreviousSibling() const = 0;
    virtual DOMNode* getNextSibling() const = 0;
    virtual DOMNamedNodeMap* getAttributes() const = 0;
    virtual DOMDocument* getOwnerDocument() const = 0;
    virtual DOMNode* cloneNode(bool deep) const = 0;
    // In the DOM standard a null refChild appends at the end, and a document fragment inserts its
    // children instead of itself.
    virtual DOMNode* insertBefore(DOMNode* newChild, DOMNode* refChild) = 0;
    virtual DOMNode* replaceChild(DOMNode* newChild, DOMNode* oldChild) = 0;
    virtual DOMNode* removeChild(DOMNode* oldChild) = 0;
    virtual DOMNode* appendChild(DOMNode* newChild) = 0;
    virtual bool hasChildNodes() const = 0;
    virtual void setNodeValue(const XMLCh* nodeValue) = 0;
    // By the DOM standard, joins adjacent text nodes and drops empty ones throughout the subtree,
    // so node pointers into that text may no longer be part of the tree.
    virtual void normalize() = 0;
    virtual bool isSupported(const XMLCh* feature, const XMLCh* version) const = 0;
    virtual const XMLCh* getNamespaceURI() const = 0;
    virtual const XMLCh* getPrefix() const = 0;
    virtual const XMLCh* getLocalName() const = 0;
    virtual void setPrefix(const XMLCh* prefix) = 0;
    virtual bool hasAttributes() const = 0;
    virtual bool isSameNode(const DOMNode* other) const = 0;
    // Compares by content, unlike isSameNode(), which asks about identity: a deep clone is equal
    // to its source but not the same node.
    virtual bool isEqualNode(const DOMNode* arg) const = 0;
    // The data is an untyped pointer, so the caller must remember its real type. The DOM standard
    // returns the data previously stored under the key, or null.
    virtual void* setUserData(const XMLCh* key, void* data, DOMUserDataHandler* handler) = 0;
    virtual void* getUserData(const XMLCh* key) const = 0;
    virtual const XMLCh* getBaseURI() const = 0;
    virtual short compareDocumentPosition(const DOMNode* other) const = 0;
    virtual const XMLCh* getTextContent() const = 0;
    virtual void setTextContent(const XMLCh* textContent) = 0;
    virtual const XMLCh* lookupPrefix(const XMLCh* namespaceURI) const = 0;
    virtual bool isDefaultNamespace(const XMLCh* namespaceURI) const = 0;
    virtual const XMLCh* lookupNamespaceURI(const XMLCh* prefix) const = 0;
    virtual void* getFeature(const XMLCh* feature, const XMLCh* version) const = 0;

    // Gives the node's storage back to its document; see each kind for when
    // that is allowed.
    virtual void release() = 0;

protected:
    DOMNode() {}
    // The parameter is unnamed because there is nothing to copy here; a copy starts without any
    // state from this level.
    DOMNode(const DOMNode&) {}

private:
    DOMNode& operator=(const DOMNode&) = delete;
};

} // namespace tarkelc_3_1

#endif
