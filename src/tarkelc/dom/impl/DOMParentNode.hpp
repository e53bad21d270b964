// The parent part of kinds that can have children: the owner document, the
// first child and the child list. Insertion, removal and replacement take the
// node that embeds this part as `self`.
#ifndef TARKELC_DOMPARENTNODE_HPP
#define TARKELC_DOMPARENTNODE_HPP

#include <tarkelc/dom/impl/DOMNodeListImpl.hpp>
#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

class DOMChildNode;
class DOMDocument;
class DOMDocumentImpl;
class DOMNodeImpl;

class TARKELC_EXPORT DOMParentNode {
public:
    explicit DOMParentNode(DOMDocument* ownerDocument)
        : fOwnerDocument(ownerDocument), fFirstChild(nullptr), fChildNodeList()
    {
    }
    // A copy has the same document and no children (see cloneChildren).
    DOMParentNode(const DOMParentNode& other)
        : fOwnerDocument(other.fOwnerDocument), fFirstChild(nullptr), fChildNodeList()
    {
    }

    DOMDocument* getOwnerDocument() const { return fOwnerDocument; }
    void setOwnerDocument(DOMDocument* doc) { fOwnerDocument = doc; }
    DOMDocumentImpl* getDocument() const;
    int changes() const;
    void changed();

    DOMNodeList* getChildNodes() const { return const_cast<DOMNodeListImpl*>(&fChildNodeList); }
    DOMNode* getFirstChild() const { return fFirstChild; }
    DOMNode* getLastChild() const { return lastChild(); }
    DOMNode* lastChild() const;
    void lastChild(DOMNode* node);
    bool hasChildNodes() const { return fFirstChild != nullptr; }

    DOMNode* appendChild(DOMNode* self, DOMNode* newChild)
    {
        return insertBefore(self, newChild, nullptr);
    }
    DOMNode* insertBefore(DOMNode* self, DOMNode* newChild, DOMNode* refChild);
    DOMNode* removeChild(DOMNode* self, DOMNode* oldChild);
    DOMNode* replaceChild(DOMNode* self, DOMNode* newChild, DOMNode* oldChild);
    // Parser use: links at the end without checks or bookkeeping.
    DOMNode* appendChildFast(DOMNode* self, DOMNode* newChild);
    // appendChildFast for a child whose node and child parts are known.
    void appendChildParts(DOMNode* self, DOMNode* newChild, DOMNodeImpl& node, DOMChildNode& kid);
    void normalize(DOMNode* self);
    // Node-part equality plus pairwise equal children.
    static bool isEqualNode(const DOMNode* self, const DOMNode* arg);
    // Marks every child to-be-released and releases it.
    void release();
    // Appends a deep clone of each child of `source`.
    void cloneChildren(DOMNode* self, const DOMNode* source);

    DOMDocument* fOwnerDocument;
    DOMNode* fFirstChild;
    DOMNodeListImpl fChildNodeList;

private:
    DOMParentNode& operator=(const DOMParentNode&) = delete;
    void linkChild(DOMNode* self, DOMNode* newChild, DOMNode* refChild);
};

} // namespace tarkelc_3_1

#endif
