// The DOMNode operations every kind shares, written once and forwarded to the
// parts a kind embeds. A kind derives from DOMNodeBase<its interface, itself>,
// embeds fNode (and fParent, fChild as its kind allows), states which parts it
// has in kParentPart and kChildPart, and implements the operations that
// differ per kind (name, type, value, clone, release...).
#ifndef TARKELC_DOMNODEBASE_HPP
#define TARKELC_DOMNODEBASE_HPP

#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/DOMMemoryManager.hpp>
#include <tarkelc/dom/impl/DOMCasts.hpp>
#include <tarkelc/dom/impl/DOMChildNode.hpp>
#include <tarkelc/dom/impl/DOMNodeImpl.hpp>
#include <tarkelc/dom/impl/DOMParentNode.hpp>

#include <new>

namespace tarkelc_3_1 {

// Storage for a node of the given kind from a document's heap (recycled when
// one of that kind was released).
TARKELC_EXPORT void* allocateNodeStorage(DOMDocumentImpl* doc, std::size_t size,
                                         DOMMemoryManager::NodeObjectType type);
// Untyped storage from a document's heap.
TARKELC_EXPORT void* allocateDocStorage(DOMDocumentImpl* doc, std::size_t size);
// Throws a DOMException with its memory from the node's document.
[[noreturn]] TARKELC_EXPORT void throwDOMError(short code, const DOMNode* context);

// Impl is still incomplete while this base class is instantiated, so kParentPart and kChildPart
// can be read inside method bodies but not at class scope. The branch that if constexpr rejects is
// not instantiated, which lets a kind without fParent or fChild compile. The defaults describe a
// node with no attributes, value or namespace; a kind has to override those that do not fit it.
template <class Iface, class Impl>
class DOMNodeBase : public Iface {
public:
    // Nodes live in their document's heap; a construction failure leaves the
    // storage there, and no node is ever freed one by one.
    void* operator new(std::size_t size, DOMDocumentImpl* doc, DOMMemoryManager::NodeObjectType type)
    {
        return allocateNodeStorage(doc, size, type);
    }
    void* operator new(std::size_t size, DOMDocumentImpl* doc)
    {
        return allocateDocStorage(doc, size);
    }
    // Constructs a node in storage the caller already has. Nothing is checked, so the storage must
    // be large enough and suitably aligned for the kind.
    void* operator new(std::size_t, void* where) { return where; }
    // This form and the next two pair with the operator new forms above and run when a constructor
    // throws.
    void operator delete(void*, DOMDocumentImpl*, DOMMemoryManager::NodeObjectType) {}
    void operator delete(void*, DOMDocumentImpl*) {}
    void operator delete(void*, void*) {}
    // The virtual destructor needs a plain operator delete in class scope; with only the placement
    // forms declared, the class would not compile. A delete expression runs the destructor but
    // gives no storage back.
    void operator delete(void*) {}

    DOMNode* getParentNode() const override
    {
        // The parent is read from fNode alone, yet the test is on the child part: a kind without
        // one reports null whatever its fNode holds.
        if constexpr (Impl::kChildPart)
            return DOMChildNode::getParentNode(impl().fNode);
        else
            return nullptr;
    }
    DOMNodeList* getChildNodes() const override
    {
        if constexpr (Impl::kParentPart)
            return impl().fParent.getChildNodes();
        else
            return DOMNodeImpl::getEmptyNodeList();
    }
    DOMNode* getFirstChild() const override
    {
        if constexpr (Impl::kParentPart)
            return impl().fParent.getFirstChild();
        else
            return nullptr;
    }
    DOMNode* getLastChild() const override
    {
        if constexpr (Impl::kParentPart)
            return impl().fParent.getLastChild();
        else
            return nullptr;
    }
    DOMNode* getPreviousSibling() const override
    {
        if constexpr (Impl::kChildPart)
            return impl().fChild.getPreviousSibling(impl().fNode);
        else
            return nullptr;
    }
    DOMNode* getNextSibling() const override
    {
        if constexpr (Impl::kChildPart)
            return impl().fChild.getNextSibling();
        else
            return nullptr;
    }
    // Goes together with hasAttributes() below: a kind that has attributes must override both, or
    // the two answers disagree.
    DOMNamedNodeMap* getAttributes() const override { return nullptr; }
    DOMDocument* getOwnerDocument() const override
    {
        // The owner is kept in the parent part where there is one; only kinds without it ask
        // fNode.
        if constexpr (Impl::kParentPart)
            return impl().fParent.fOwnerDocument;
        else
            return impl().fNode.getLeafOwnerDocument();
    }
    DOMNode* insertBefore(DOMNode* newChild, DOMNode* refChild) override
    {
        if constexpr (Impl::kParentPart)
            return mutableImpl().fParent.insertBefore(this, newChild, refChild);
        else
            throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, this);
    }
    DOMNode* replaceChild(DOMNode* newChild, DOMNode* oldChild) override
    {
        if constexpr (Impl::kParentPart)
            return mutableImpl().fParent.replaceChild(this, newChild, oldChild);
        else
            throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, this);
    }
    DOMNode* removeChild(DOMNode* oldChild) override
    {
        if constexpr (Impl::kParentPart)
            return mutableImpl().fParent.removeChild(this, oldChild);
        else
            throwDOMError(DOMException::NOT_FOUND_ERR, this);
    }
    DOMNode* appendChild(DOMNode* newChild) override
    {
        if constexpr (Impl::kParentPart)
            return mutableImpl().fParent.insertBefore(this, newChild, nullptr);
        else
            throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, this);
    }
    bool hasChildNodes() const override
    {
        if constexpr (Impl::kParentPart)
            return impl().fParent.hasChildNodes();
        else
            return false;
    }
    const XMLCh* getNodeValue() const override { return nullptr; }
    // For kinds whose value is null, setting it has no effect and raises no error.
    void setNodeValue(const XMLCh*) override {}
    void normalize() override
    {
        // Without a parent part there are no children to normalize, and the body is empty.
        if constexpr (Impl::kParentPart)
            mutableImpl().fParent.normalize(this);
    }
    bool isSupported(const XMLCh* feature, const XMLCh* version) const override
    {
        return DOMNodeImpl::isSupported(feature, version);
    }
    const XMLCh* getNamespaceURI() const override { return nullptr; }
    const XMLCh* getPrefix() const override { return nullptr; }
    const XMLCh* getLocalName() const override { return nullptr; }
    // Refuses even a null prefix; kinds that can carry one have to override this along with
    // getPrefix.
    void setPrefix(const XMLCh*) override { throwDOMError(DOMException::NAMESPACE_ERR, this); }
    bool hasAttributes() const override { return false; }
    bool isSameNode(const DOMNode* other) const override
    {
        // The cast makes both sides DOMNode addresses, so this is pure identity: an equal copy
        // gives false, and so does null.
        return static_cast<const DOMNode*>(this) == other;
    }
    bool isEqualNode(const DOMNode* arg) const override
    {
        // Kinds with children are compared by the parent part's version, leaves by the plain node
        // version.
        if constexpr (Impl::kParentPart)
            return DOMParentNode::isEqualNode(this, arg);
        else
            return DOMNodeImpl::isEqualNode(this, arg);
    }
    void* setUserData(const XMLCh* key, void* data, DOMUserDataHandler* handler) override
    {
        return DOMNodeImpl::setUserData(this, key, data, handler);
    }
    void* getUserData(const XMLCh* key) const override
    {
        return DOMNodeImpl::getUserData(this, key);
    }
    const XMLCh* getBaseURI() const override { return DOMNodeImpl::getBaseURI(this); }
    short compareDocumentPosition(const DOMNode* other) const override
    {
        return DOMNodeImpl::compareDocumentPosition(this, other);
    }
    const XMLCh* getTextContent() const override { return DOMNodeImpl::getTextContent(this); }
    void setTextContent(const XMLCh* textContent) override
    {
        DOMNodeImpl::setTextContent(this, textContent);
    }
    const XMLCh* lookupPrefix(const XMLCh* namespaceURI) const override
    {
        return DOMNodeImpl::lookupPrefix(this, namespaceURI);
    }
    bool isDefaultNamespace(const XMLCh* namespaceURI) const override
    {
        return DOMNodeImpl::isDefaultNamespace(this, namespaceURI);
    }
    const XMLCh* lookupNamespaceURI(const XMLCh* prefix) const override
    {
        return DOMNodeImpl::lookupNamespaceURI(this, prefix);
    }
    void* getFeature(const XMLCh*, const XMLCh*) const override { return nullptr; }

protected:
    DOMNodeBase() {}
    // Copies only the interface base. fNode, fParent and fChild belong to Impl, whose own copy
    // constructor decides what a clone takes over.
    DOMNodeBase(const DOMNodeBase& other) : Iface(other) {}
    ~DOMNodeBase() override {}

    // The cast has no run-time check: it is valid only because each kind names itself as Impl.
    // Naming another class there would be undefined behaviour.
    const Impl& impl() const { return static_cast<const Impl&>(*this); }
    // Drops const, so call it only from methods that are themselves non-const, as the modifying
    // ones above are.
    Impl& mutableImpl() const { return const_cast<Impl&>(static_cast<const Impl&>(*this)); }
};

} // namespace tarkelc_3_1

#endif
