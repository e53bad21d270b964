// An element node.
#ifndef TARKELC_DOMELEMENT_HPP
#define TARKELC_DOMELEMENT_HPP

#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

// Sets the contract for element nodes on top of what DOMNode already demands. An attribute can be
// addressed by plain name or by namespace URI and local name, and handled either as a string value
// or as a DOMAttr node. Element-only navigation complements the general child and sibling links of
// the base class.
class DOMAttr;
class DOMTypeInfo;

class TARKELC_EXPORT DOMElement : public DOMNode {
public:
    ~DOMElement() override {}

    virtual const XMLCh* getTagName() const = 0;
    virtual const XMLCh* getAttribute(const XMLCh* name) const = 0;
    virtual DOMAttr* getAttributeNode(const XMLCh* name) const = 0;
    virtual DOMNodeList* getElementsByTagName(const XMLCh* name) const = 0;
    virtual void setAttribute(const XMLCh* name, const XMLCh* value) = 0;
    virtual DOMAttr* setAttributeNode(DOMAttr* newAttr) = 0;
    virtual DOMAttr* removeAttributeNode(DOMAttr* oldAttr) = 0;
    virtual void removeAttribute(const XMLCh* name) = 0;
    virtual const XMLCh* getAttributeNS(const XMLCh* namespaceURI,
                                        const XMLCh* localName) const = 0;
    // Takes a qualified name, which may carry a prefix, whereas the matching getter and remover
    // take the local name alone: an attribute set as "p:id" is read back with "id" and the same
    // URI.
    virtual void setAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                const XMLCh* value) = 0;
    virtual void removeAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) = 0;
    virtual DOMAttr* getAttributeNodeNS(const XMLCh* namespaceURI,
                                        const XMLCh* localName) const = 0;
    virtual DOMAttr* setAttributeNodeNS(DOMAttr* newAttr) = 0;
    virtual DOMNodeList* getElementsByTagNameNS(const XMLCh* namespaceURI,
                                                const XMLCh* localName) const = 0;
    virtual bool hasAttribute(const XMLCh* name) const = 0;
    virtual bool hasAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) const = 0;
    virtual void setIdAttribute(const XMLCh* name, bool isId) = 0;
    virtual void setIdAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName,
                                  bool isId) = 0;
    virtual void setIdAttributeNode(const DOMAttr* idAttr, bool isId) = 0;
    virtual const DOMTypeInfo* getSchemaTypeInfo() const = 0;
    // The element traversal members pass over text, comments and other non-element nodes. With
    // children text, b, comment, c, the first is b, the last is c and the count is 2.
    virtual DOMElement* getFirstElementChild() const = 0;
    virtual DOMElement* getLastElementChild() const = 0;
    virtual DOMElement* getPreviousElementSibling() const = 0;
    virtual DOMElement* getNextElementSibling() const = 0;
    virtual XMLSize_t getChildElementCount() const = 0;

protected:
    DOMElement() {}
    // Protected, so client code cannot copy an element directly; the DOMNode constructor it
    // forwards to copies no state, which leaves that work to the implementing class.
    DOMElement(const DOMElement& other) : DOMNode(other) {}
};

} // namespace tarkelc_3_1

#endif
