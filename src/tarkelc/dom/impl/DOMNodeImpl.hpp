// The node part every node kind embeds: the owner link and a word of flags,
// plus the algorithms that work on any node (equality, document order, text
// content, namespace lookup, user data). The algorithms take the node that
// embeds this part as `self`.
#ifndef TARKELC_DOMNODEIMPL_HPP
#define TARKELC_DOMNODEIMPL_HPP

#include <tarkelc/dom/DOMNode.hpp>
#include <tarkelc/dom/DOMUserDataHandler.hpp>

namespace tarkelc_3_1 {

class DOMDocumentImpl;
class DOMElement;
class DOMNodeList;

// The names of a node as a parser hands them over, already pooled in the
// node's document and checked: qualified name, local name, prefix (null
// without one) and namespace URI (null without one).
struct DOMPooledNames {
    const XMLCh* qname;
    const XMLCh* local;
    const XMLCh* prefix;
    const XMLCh* uri;
    // The first four units of qname, most significant first (zeros past its
    // end): unequal keys order qualified names as comparing them would.
    XMLUInt64 sortKey;

    static XMLUInt64 sortKeyOf(const XMLCh* name)
    {
        XMLUInt64 key = 0;
        int i = 0;
        for (; i < 4 && name && name[i]; ++i)
            key = (key << 16) | name[i];
        return key << (16 * (4 - i));
    }
};

class TARKELC_EXPORT DOMNodeImpl {
public:
    enum Flags : XMLUInt16 {
        READONLY = 0x0001,
        SYNCDATA = 0x0002,
        SYNCCHILDREN = 0x0004,
        OWNED = 0x0008,
        FIRSTCHILD = 0x0010,
        SPECIFIED = 0x0020,
        IGNORABLEWS = 0x0040,
        SETVALUE = 0x0080,
        ID_ATTR = 0x0100,
        USERDATA = 0x0200,
        LEAFNODETYPE = 0x0400,
        CHILDNODE = 0x0800,
        TOBERELEASED = 0x1000,
        // The document holds type information for this node.
        SCHEMATYPE = 0x2000
    };

    explicit DOMNodeImpl(DOMNode* ownerNode) : fOwnerNode(ownerNode), flags(0) {}
    // A copy is detached: it keeps only the read-only, specified, white-space,
    // ID and leaf marks, and belongs to the source's document.
    DOMNodeImpl(const DOMNodeImpl& other, DOMNode* ownerDocument);

    // For a leaf node: the owner document. Other kinds answer from their
    // parent part.
    DOMDocument* getLeafOwnerDocument() const;
    // Changes the owner only while the node is not attached.
    void setOwnerDocument(DOMDocument* doc);

    // Flag accessors.
    bool isReadOnly() const { return (flags & READONLY) != 0; }
    void isReadOnly(bool v) { setFlag(READONLY, v); }
    bool needsSyncData() const { return (flags & SYNCDATA) != 0; }
    void needsSyncData(bool v) { setFlag(SYNCDATA, v); }
    bool needsSyncChildren() const { return (flags & SYNCCHILDREN) != 0; }
    void needsSyncChildren(bool v) { setFlag(SYNCCHILDREN, v); }
    bool isOwned() const { return (flags & OWNED) != 0; }
    void isOwned(bool v) { setFlag(OWNED, v); }
    bool isFirstChild() const { return (flags & FIRSTCHILD) != 0; }
    void isFirstChild(bool v) { setFlag(FIRSTCHILD, v); }
    bool isSpecified() const { return (flags & SPECIFIED) != 0; }
    void isSpecified(bool v) { setFlag(SPECIFIED, v); }
    bool ignorableWhitespace() const { return (flags & IGNORABLEWS) != 0; }
    void ignorableWhitespace(bool v) { setFlag(IGNORABLEWS, v); }
    bool setValue() const { return (flags & SETVALUE) != 0; }
    void setValue(bool v) { setFlag(SETVALUE, v); }
    bool isIdAttr() const { return (flags & ID_ATTR) != 0; }
    void isIdAttr(bool v) { setFlag(ID_ATTR, v); }
    bool hasUserData() const { return (flags & USERDATA) != 0; }
    void hasUserData(bool v) { setFlag(USERDATA, v); }
    bool isLeafNode() const { return (flags & LEAFNODETYPE) != 0; }
    void setIsLeafNode(bool v) { setFlag(LEAFNODETYPE, v); }
    bool isChildNode() const { return (flags & CHILDNODE) != 0; }
    void setIsChildNode(bool v) { setFlag(CHILDNODE, v); }
    bool isToBeReleased() const { return (flags & TOBERELEASED) != 0; }
    bool hasSchemaType() const { return (flags & SCHEMATYPE) != 0; }
    void hasSchemaType(bool v) { setFlag(SCHEMATYPE, v); }
    void isToBeReleased(bool v) { setFlag(TOBERELEASED, v); }

    // Attaching to a parent (or an attribute to its element), and back to
    // the document.
    void attachTo(DOMNode* owner)
    {
        fOwnerNode = owner;
        isOwned(true);
    }
    void detachTo(DOMNode* document)
    {
        fOwnerNode = document;
        isOwned(false);
    }

    // The checks and notifications every kind's release starts with: an
    // attached node (unless its parent releases it) or one without document
    // raises INVALID_ACCESS_ERR; then the handlers hear NODE_DELETED.
    // Returns the document that takes the storage back.
    static DOMDocumentImpl* beginRelease(DOMNode* self, const DOMNodeImpl& node,
                                         DOMDocument* ownerDocument);

    // Read-only marking; deep visits the children (elements cover their
    // attributes, entity references keep their own state).
    static void setReadOnly(DOMNode* self, bool readOnly, bool deep);

    // Node-part equality: type, names, namespace and value.
    static bool isEqualNode(const DOMNode* self, const DOMNode* arg);
    static const XMLCh* getBaseURI(const DOMNode* self);
    static short compareDocumentPosition(const DOMNode* self, const DOMNode* other);

    // Text content. The two-pass form counts when buf is null and otherwise
    // fills at most len characters; len receives the count.
    static const XMLCh* getTextContent(const DOMNode* self);
    static void getTextContent(const DOMNode* self, XMLCh* buf, XMLSize_t& len);
    static void setTextContent(DOMNode* self, const XMLCh* textContent);

    static const XMLCh* lookupPrefix(const DOMNode* self, const XMLCh* namespaceURI);
    // The element form: answers for `self` with `startingElement` deciding
    // whether a prefix still maps back to the URI.
    static const XMLCh* lookupPrefix(const DOMElement* self, const XMLCh* namespaceURI,
                                     const DOMElement* startingElement);
    static bool isDefaultNamespace(const DOMNode* self, const XMLCh* namespaceURI);
    static const XMLCh* lookupNamespaceURI(const DOMNode* self, const XMLCh* prefix);

    // The nearest element ancestor, or null.
    static DOMElement* getElementAncestor(const DOMNode* node);
    // Parent for document order: attributes go to their element, entities
    // and notations to the document type.
    static const DOMNode* getTreeParentNode(const DOMNode* node);
    static short reverseTreeOrderBitPattern(short pattern);

    static void* setUserData(DOMNode* self, const XMLCh* key, void* data,
                             DOMUserDataHandler* handler);
    static void* getUserData(const DOMNode* self, const XMLCh* key);
    static void callUserDataHandlers(const DOMNode* self,
                                     DOMUserDataHandler::DOMOperationType operation,
                                     const DOMNode* src, DOMNode* dst);

    static bool isSupported(const XMLCh* feature, const XMLCh* version);

    static const XMLCh* getXmlString();
    static const XMLCh* getXmlURIString();
    static const XMLCh* getXmlnsString();
    static const XMLCh* getXmlnsURIString();

    // The namespace URI to store for a prefix; throws NAMESPACE_ERR for a
    // reserved prefix bound to the wrong namespace or a prefix without one.
    static const XMLCh* mapPrefix(const XMLCh* prefix, const XMLCh* namespaceURI,
                                  short nodeType);

    // Splits a qualified name into pooled prefix (null without one) and local
    // name; NAMESPACE_ERR for a malformed name or invalid parts.
    static void splitQualifiedName(DOMDocumentImpl* doc, const DOMNode* self,
                                   const XMLCh* qualifiedName, const XMLCh*& prefix,
                                   const XMLCh*& localName);
    // Names given by a parser, trusted as they are: a non-empty prefix and
    // the local name are pooled, else the local name is the qualified name.
    static void setParsedName(DOMDocumentImpl* doc, const XMLCh* prefix, const XMLCh* localName,
                              const XMLCh* pooledQName, const XMLCh* namespaceURI, short nodeType,
                              const XMLCh*& outPrefix, const XMLCh*& outLocal,
                              const XMLCh*& outNamespace);
    // The names of a namespace-aware element or attribute from a qualified
    // name, as createElementNS / createAttributeNS give them: name gets the
    // pooled qualified name, names a new record of the parts. A failure
    // leaves in names the parts already made, as field-by-field updates would.
    static void setNamespaceName(DOMDocumentImpl* doc, const DOMNode* self,
                                 const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                 short nodeType, const XMLCh*& name,
                                 const DOMPooledNames*& names);
    // setPrefix on a namespace-aware element or attribute.
    static void setNamespacePrefix(const DOMNode* self, const XMLCh* prefix, const XMLCh*& name,
                                   const DOMPooledNames*& names);
    // The checks setPrefix makes on a non-empty new prefix.
    static void checkNewPrefix(const DOMNode* self, const XMLCh* prefix);
    // Gives self a new prefix (none for null or empty) and the name that
    // goes with it.
    static void applyNewPrefix(const DOMNode* self, const XMLCh* prefix, const XMLCh* localName,
                               const XMLCh*& outPrefix, const XMLCh*& outName);

    // The shared empty list of nodes that cannot have children.
    static DOMNodeList* getEmptyNodeList();

    DOMNode* fOwnerNode;
    XMLUInt16 flags;

private:
    DOMNodeImpl& operator=(const DOMNodeImpl&) = delete;
    void setFlag(XMLUInt16 bit, bool v)
    {
        flags = static_cast<XMLUInt16>(v ? (flags | bit) : (flags & ~bit));
    }
};

} // namespace tarkelc_3_1

#endif
