// The document node: root of a tree and factory of every node in it.
#ifndef TARKELC_DOMDOCUMENT_HPP
#define TARKELC_DOMDOCUMENT_HPP

#include <tarkelc/dom/DOMDocumentRange.hpp>
#include <tarkelc/dom/DOMDocumentTraversal.hpp>
#include <tarkelc/dom/DOMNode.hpp>
#include <tarkelc/dom/DOMXPathEvaluator.hpp>

namespace tarkelc_3_1 {

// Declares the abstract document interface, which is at once a node and the factory for the nodes
// of its tree. It joins the range, XPath and traversal interfaces to DOMNode, so one object serves
// all four roles. Callers create a node here and then insert it through the node operations, since
// creation alone does not place it in the tree. Nodes of another document come in through
// importNode or adoptNode.
class DOMAttr;
class DOMCDATASection;
class DOMComment;
class DOMConfiguration;
class DOMDocumentFragment;
class DOMDocumentType;
class DOMElement;
class DOMEntity;
class DOMEntityReference;
class DOMImplementation;
class DOMNotation;
class DOMProcessingInstruction;
class DOMText;

// The bases are separate subobjects, so converting a document pointer to one of them can change
// its address. Let the compiler convert between them; a round trip through void* with a different
// type would give a wrong pointer.
class TARKELC_EXPORT DOMDocument : public DOMDocumentRange,
                                   public DOMXPathEvaluator,
                                   public DOMDocumentTraversal,
                                   public DOMNode {
public:
    ~DOMDocument() override {}

    virtual DOMElement* createElement(const XMLCh* tagName) = 0;
    virtual DOMDocumentFragment* createDocumentFragment() = 0;
    virtual DOMText* createTextNode(const XMLCh* data) = 0;
    virtual DOMComment* createComment(const XMLCh* data) = 0;
    virtual DOMCDATASection* createCDATASection(const XMLCh* data) = 0;
    virtual DOMProcessingInstruction* createProcessingInstruction(const XMLCh* target,
                                                                  const XMLCh* data) = 0;
    virtual DOMAttr* createAttribute(const XMLCh* name) = 0;
    virtual DOMEntityReference* createEntityReference(const XMLCh* name) = 0;
    virtual DOMDocumentType* getDoctype() const = 0;
    virtual DOMImplementation* getImplementation() const = 0;
    virtual DOMElement* getDocumentElement() const = 0;
    virtual DOMNodeList* getElementsByTagName(const XMLCh* tagname) const = 0;
    // Copies the node and leaves the source where it is, unlike adoptNode; the copy has no parent
    // until it is inserted.
    virtual DOMNode* importNode(const DOMNode* importedNode, bool deep) = 0;
    virtual DOMElement* createElementNS(const XMLCh* namespaceURI,
                                        const XMLCh* qualifiedName) = 0;
    virtual DOMAttr* createAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName) = 0;
    virtual DOMNodeList* getElementsByTagNameNS(const XMLCh* namespaceURI,
                                                const XMLCh* localName) const = 0;
    // Matches attributes that are known to be of type ID; an attribute merely named "id" does not
    // count by its name alone.
    virtual DOMElement* getElementById(const XMLCh* elementId) const = 0;
    virtual const XMLCh* getInputEncoding() const = 0;
    virtual const XMLCh* getXmlEncoding() const = 0;
    virtual bool getXmlStandalone() const = 0;
    virtual void setXmlStandalone(bool standalone) = 0;
    virtual const XMLCh* getXmlVersion() const = 0;
    virtual void setXmlVersion(const XMLCh* version) = 0;
    virtual const XMLCh* getDocumentURI() const = 0;
    virtual void setDocumentURI(const XMLCh* documentURI) = 0;
    virtual bool getStrictErrorChecking() const = 0;
    virtual void setStrictErrorChecking(bool strictErrorChecking) = 0;
    // Continue with the returned node, because the DOM standard lets a rename replace the node
    // with a new one.
    virtual DOMNode* renameNode(DOMNode* n, const XMLCh* namespaceURI, const XMLCh* qualifiedName) = 0;
    // Moves the node itself, detaching it from its old parent; a null result means that it could
    // not be adopted.
    virtual DOMNode* adoptNode(DOMNode* source) = 0;
    // Works according to the parameters held by getDOMConfig, so set those first.
    virtual void normalizeDocument() = 0;
    virtual DOMConfiguration* getDOMConfig() const = 0;

    // Extensions for building document types by hand.
    virtual DOMEntity* createEntity(const XMLCh* name) = 0;
    virtual DOMDocumentType* createDocumentType(const XMLCh* name) = 0;
    virtual DOMDocumentType* createDocumentType(const XMLCh* qName, const XMLCh* publicId,
                                                const XMLCh* systemId) = 0;
    virtual DOMNotation* createNotation(const XMLCh* name) = 0;
    // An element that remembers where it began in its source.
    virtual DOMElement* createElementNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                        const XMLFileLoc lineNum, const XMLFileLoc columnNum) = 0;

protected:
    DOMDocument() {}
    // Each base is named because a handwritten copy constructor would otherwise default-construct
    // it.
    DOMDocument(const DOMDocument& other)
        : DOMDocumentRange(other), DOMXPathEvaluator(other), DOMDocumentTraversal(other),
          DOMNode(other)
    {
    }
};

} // namespace tarkelc_3_1

#endif
