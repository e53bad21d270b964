/*
 * Gives the DOM node classes their common behaviour: ownership and read-only state, tree position,
 * text content, namespace look-up, user data and the steps of naming and releasing a node. Many
 * methods take the node as an explicit self and go through its public interface, so that
 * navigation and values come from the concrete class. fOwnerNode and the flags belong together:
 * the owned flag decides whether that pointer means an owner or the document. Position and text
 * are worked out with loops over parent and sibling links, while namespace questions climb from
 * element to element. Pooled strings, text results and user data are kept by the owning document.
 * The shared empty child list exists only between its initialize and terminate calls.
 */
#include <tarkelc/dom/impl/DOMNodeImpl.hpp>

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMDocumentType.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/DOMText.hpp>
#include <tarkelc/dom/impl/DOMCasts.hpp>
#include <tarkelc/dom/impl/DOMParentNode.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tarkelc/dom/impl/DOMElementImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityReferenceImpl.hpp>
#include <tarkelc/dom/impl/DOMTreeWalk.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <functional>

namespace tarkelc_3_1 {

namespace {
// These arrays have static storage, so the getters below and mapPrefix can hand out their
// addresses without tying them to a document.
const XMLCh kXml[] = u"xml";
const XMLCh kXmlURI[] = u"http://www.w3.org/XML/1998/namespace";
const XMLCh kXmlns[] = u"xmlns";
const XMLCh kXmlnsURI[] = u"http://www.w3.org/2000/xmlns/";

// gEmptyNodeList points into gEmptyParent, so the two are set and cleared together.
DOMParentNode* gEmptyParent = nullptr;
DOMNodeList* gEmptyNodeList = nullptr;

// Attributes, entities and notations hang off an element or document type without being in its
// child list, so sibling links cannot order them; compareDocumentPosition uses this to choose its
// rule.
bool isTreeChild(const DOMNode* n)
{
    const short t = n->getNodeType();
    return t != DOMNode::ATTRIBUTE_NODE && t != DOMNode::ENTITY_NODE && t != DOMNode::NOTATION_NODE;
}
} // namespace

void XMLInitializer::initializeDOMNodeListImpl()
{
    // The child list of a parent part that never gets children.
    void* mem = XMLPlatformUtils::fgMemoryManager->allocate(sizeof(DOMParentNode));
    // The null argument leaves this parent without an owning node, since it stands for no place in
    // a tree.
    gEmptyParent = new (mem) DOMParentNode(nullptr);
    gEmptyNodeList = gEmptyParent->getChildNodes();
}

void XMLInitializer::terminateDOMNodeListImpl()
{
    // The test makes a second call, or a call without initialization, do nothing.
    if (gEmptyParent) {
        // The object was built by placement new in memory from the manager, so it is destroyed by
        // hand first and the memory then goes back to the same manager.
        gEmptyParent->~DOMParentNode();
        XMLPlatformUtils::fgMemoryManager->deallocate(gEmptyParent);
        gEmptyParent = nullptr;
        gEmptyNodeList = nullptr;
    }
}

// One list serves every caller, so nothing may be added to it. The result is null before
// initializeDOMNodeListImpl and after terminateDOMNodeListImpl.
DOMNodeList* DOMNodeImpl::getEmptyNodeList()
{
    return gEmptyNodeList;
}

// Flags outside this list are dropped, so a copy does not inherit states such as read-only, owned
// or having user data. That is what makes it right to store the document in fOwnerNode: an unowned
// node reads that field as its document.
DOMNodeImpl::DOMNodeImpl(const DOMNodeImpl& other, DOMNode* ownerDocument)
    : fOwnerNode(ownerDocument),
      flags(static_cast<XMLUInt16>(other.flags & (SPECIFIED | IGNORABLEWS | SETVALUE |
                                                  LEAFNODETYPE | CHILDNODE)))
{
}

// For an unowned node fOwnerNode is the document itself. For an owned one it is the owner, which
// has to be asked, and which may turn out to be the document. Null comes back when there is no
// owner, or when the owner is neither a document nor attached to one.
DOMDocument* DOMNodeImpl::getLeafOwnerDocument() const
{
    if (!fOwnerNode)
        return nullptr;
    if (isOwned()) {
        DOMDocument* doc = fOwnerNode->getOwnerDocument();
        if (doc)
            return doc;
        // Only the document itself has no owner document; a free-standing
        // document type has none either.
        return fOwnerNode->getNodeType() == DOMNode::DOCUMENT_NODE
                   ? static_cast<DOMDocument*>(fOwnerNode)
                   : nullptr;
    }
    return static_cast<DOMDocument*>(fOwnerNode);
}

// An owned node is left alone, because overwriting fOwnerNode would cut its link to the owner; it
// finds its document through that owner.
void DOMNodeImpl::setOwnerDocument(DOMDocument* doc)
{
    if (!isOwned())
        fOwnerNode = doc;
}

void DOMNodeImpl::setReadOnly(DOMNode* self, bool readOnly, bool deep)
{
    // The node itself is set whatever its kind, so an entity reference passed as self is changed
    // and, when deep, its content is walked; only references met below self are stepped over.
    castToNodeImpl(self)->isReadOnly(readOnly);
    if (!deep)
        return;
    // The subtree in document order, without recursion; an entity reference
    // below keeps its own state, and so does its content.
    DOMNode* n = self->getFirstChild();
    while (n) {
        switch (n->getNodeType()) {
        case DOMNode::ELEMENT_NODE:
            // Elements go through their own setReadOnly, with deep false because this loop reaches
            // their children itself.
            static_cast<DOMElementImpl*>(n)->setReadOnly(readOnly, false);
            break;
        case DOMNode::DOCUMENT_TYPE_NODE:
            // The document type does its whole subtree in this call, so the walk then skips its
            // children rather than visiting them again.
            static_cast<DOMDocumentTypeImpl*>(n)->setReadOnly(readOnly, true);
            n = DOMTreeWalk::nextSkippingChildren(n, self);
            continue;
        case DOMNode::ENTITY_REFERENCE_NODE:
            n = DOMTreeWalk::nextSkippingChildren(n, self);
            continue;
        default:
            castToNodeImpl(n)->isReadOnly(readOnly);
            break;
        }
        n = DOMTreeWalk::next(n, self);
    }
}

// The comparison covers the type, the names and the value of the two nodes alone. Children and
// attributes are not looked at, so two elements with the same name but different content are equal
// here.
bool DOMNodeImpl::isEqualNode(const DOMNode* self, const DOMNode* arg)
{
    if (!arg)
        return false;
    if (self == arg)
        return true;
    return self->getNodeType() == arg->getNodeType() &&
           XMLString::equals(self->getNodeName(), arg->getNodeName()) &&
           XMLString::equals(self->getLocalName(), arg->getLocalName()) &&
           XMLString::equals(self->getNamespaceURI(), arg->getNamespaceURI()) &&
           XMLString::equals(self->getPrefix(), arg->getPrefix()) &&
           XMLString::equals(self->getNodeValue(), arg->getNodeValue());
}

// The question is passed up the parents until some class answers it from its own data; a node
// without a parent gets null.
const XMLCh* DOMNodeImpl::getBaseURI(const DOMNode* self)
{
    const DOMNode* parent = self->getParentNode();
    return parent ? parent->getBaseURI() : nullptr;
}

// Extends getParentNode with the links that DOM leaves out: an attribute leads to its element, and
// an entity or notation to the document type. With these, compareDocumentPosition can treat such
// nodes as part of the tree. Null means the top, or a node that is not attached.
const DOMNode* DOMNodeImpl::getTreeParentNode(const DOMNode* node)
{
    const DOMNode* parent = node->getParentNode();
    if (parent)
        return parent;
    switch (node->getNodeType()) {
    case DOMNode::ATTRIBUTE_NODE:
        return static_cast<const DOMAttr*>(node)->getOwnerElement();
    case DOMNode::ENTITY_NODE:
    case DOMNode::NOTATION_NODE: {
        const DOMDocument* doc = node->getOwnerDocument();
        return doc ? doc->getDoctype() : nullptr;
    }
    default:
        return nullptr;
    }
}

// Turns the position of B seen from A into that of A seen from B by swapping the bits of each pair
// and keeping the others. CONTAINS with PRECEDING (8 + 2 = 10) becomes CONTAINED_BY with FOLLOWING
// (16 + 4 = 20). The else branches matter: with two separate tests, a bit just set would be
// swapped straight back.
short DOMNodeImpl::reverseTreeOrderBitPattern(short pattern)
{
    if (pattern & DOMNode::DOCUMENT_POSITION_PRECEDING) {
        pattern &= ~DOMNode::DOCUMENT_POSITION_PRECEDING;
        pattern |= DOMNode::DOCUMENT_POSITION_FOLLOWING;
    } else if (pattern & DOMNode::DOCUMENT_POSITION_FOLLOWING) {
        pattern &= ~DOMNode::DOCUMENT_POSITION_FOLLOWING;
        pattern |= DOMNode::DOCUMENT_POSITION_PRECEDING;
    }
    if (pattern & DOMNode::DOCUMENT_POSITION_CONTAINS) {
        pattern &= ~DOMNode::DOCUMENT_POSITION_CONTAINS;
        pattern |= DOMNode::DOCUMENT_POSITION_CONTAINED_BY;
    } else if (pattern & DOMNode::DOCUMENT_POSITION_CONTAINED_BY) {
        pattern &= ~DOMNode::DOCUMENT_POSITION_CONTAINED_BY;
        pattern |= DOMNode::DOCUMENT_POSITION_CONTAINS;
    }
    return pattern;
}

// The result says where other lies as seen from self, so PRECEDING means that other comes first.
// The cases run from containment through separate trees to siblings, and each relies on the
// earlier ones having been ruled out.
short DOMNodeImpl::compareDocumentPosition(const DOMNode* self, const DOMNode* other)
{
    // No node to compare with: a misuse, not a position.
    if (!other)
        throw DOMException(DOMException::NOT_SUPPORTED_ERR, 0, XMLPlatformUtils::fgMemoryManager);
    if (self == other)
        return 0;
    // Kinds numbered above NOTATION_NODE are not standard DOM nodes. As self such a node gives no
    // position; as other it is asked itself, since its class may know the answer, and the reply is
    // turned round.
    if (self->getNodeType() > DOMNode::NOTATION_NODE)
        return 0;
    if (other->getNodeType() > DOMNode::NOTATION_NODE)
        return reverseTreeOrderBitPattern(other->compareDocumentPosition(self));

    // Each climb does three jobs: it notices when the other node is an ancestor, counts the depth
    // and remembers the root. An attribute therefore counts as contained by its element.
    const DOMNode* thisRoot = self;
    int thisDepth = 0;
    for (const DOMNode* n = getTreeParentNode(self); n; n = getTreeParentNode(n)) {
        if (n == other)
            return DOMNode::DOCUMENT_POSITION_CONTAINS | DOMNode::DOCUMENT_POSITION_PRECEDING;
        ++thisDepth;
        thisRoot = n;
    }
    const DOMNode* otherRoot = other;
    int otherDepth = 0;
    for (const DOMNode* n = getTreeParentNode(other); n; n = getTreeParentNode(n)) {
        if (n == self)
            return DOMNode::DOCUMENT_POSITION_CONTAINED_BY | DOMNode::DOCUMENT_POSITION_FOLLOWING;
        ++otherDepth;
        otherRoot = n;
    }

    if (thisRoot != otherRoot) {
        // Unrelated trees have no natural order, so the root addresses decide, which keeps the
        // answer stable while both trees exist. std::less is used because the built-in comparison
        // gives no guaranteed order for pointers to unrelated objects.
        const short order = std::less<const DOMNode*>()(thisRoot, otherRoot)
                                ? DOMNode::DOCUMENT_POSITION_PRECEDING
                                : DOMNode::DOCUMENT_POSITION_FOLLOWING;
        return DOMNode::DOCUMENT_POSITION_DISCONNECTED |
               DOMNode::DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC | order;
    }

    const DOMNode* a = self;
    const DOMNode* b = other;
    // Brings both nodes to the same depth: with depths 3 and 1, a climbs two levels and b stays.
    // As neither node contains the other, a and b remain different nodes.
    for (; thisDepth > otherDepth; --thisDepth)
        a = getTreeParentNode(a);
    for (; otherDepth > thisDepth; --otherDepth)
        b = getTreeParentNode(b);
    // Climbing in step ends at two different nodes under one tree parent, the common ancestor of
    // self and other. The shared root guarantees that the loop stops.
    while (getTreeParentNode(a) != getTreeParentNode(b)) {
        a = getTreeParentNode(a);
        b = getTreeParentNode(b);
    }

    const bool aChild = isTreeChild(a);
    const bool bChild = isTreeChild(b);
    if (aChild && bChild) {
        // As a and b are distinct children of one parent, b must come before a if it is not found
        // after it.
        for (const DOMNode* n = a->getNextSibling(); n; n = n->getNextSibling()) {
            if (n == b)
                return DOMNode::DOCUMENT_POSITION_FOLLOWING;
        }
        return DOMNode::DOCUMENT_POSITION_PRECEDING;
    }
    // What hangs off a parent without being its child comes before the children, so an attribute
    // precedes the content of its element.
    if (aChild)
        return DOMNode::DOCUMENT_POSITION_PRECEDING;
    if (bChild)
        return DOMNode::DOCUMENT_POSITION_FOLLOWING;
    // Two attributes of one element, for example, have no document order, so their addresses give
    // a repeatable one, marked as implementation specific.
    if (a->getNodeType() == b->getNodeType()) {
        return std::less<const DOMNode*>()(a, b)
                   ? (DOMNode::DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC |
                      DOMNode::DOCUMENT_POSITION_FOLLOWING)
                   : (DOMNode::DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC |
                      DOMNode::DOCUMENT_POSITION_PRECEDING);
    }
    // Different kinds are ordered by their type number: entities (6) come before notations (12).
    return a->getNodeType() < b->getNodeType() ? DOMNode::DOCUMENT_POSITION_FOLLOWING
                                               : DOMNode::DOCUMENT_POSITION_PRECEDING;
}

namespace {
// Appends the value of one node to the text being counted or filled.
void addValue(const DOMNode* n, XMLCh* buf, XMLSize_t cap, XMLSize_t& pos)
{
    const XMLCh* v = n->getNodeValue();
    const XMLSize_t len = XMLString::stringLen(v);
    // A null buffer means a counting pass: the length is added up and nothing is written.
    if (!buf) {
        pos += len;
        return;
    }
    // pos never passes cap, so the subtraction cannot wrap. With cap 5, pos 3 and a value of 4
    // characters, room is 2, two characters are copied and pos ends at 5. No terminator is added.
    const XMLSize_t room = cap - pos;
    const XMLSize_t take = len < room ? len : room;
    XMLString::moveChars(buf + pos, v, take);
    pos += take;
}

// The text of these kinds is made up from their descendants. Documents, document types and
// notations are not listed here nor among the kinds with a value of their own below, so their text
// content has length zero.
bool concatenatesChildren(short type)
{
    return type == DOMNode::ELEMENT_NODE || type == DOMNode::ENTITY_NODE ||
           type == DOMNode::ENTITY_REFERENCE_NODE || type == DOMNode::DOCUMENT_FRAGMENT_NODE;
}
} // namespace

// With a buffer, len is its capacity in characters on entry and the number written on return;
// without one, it returns the length needed. The text is cut at the capacity and is not
// terminated.
void DOMNodeImpl::getTextContent(const DOMNode* self, XMLCh* buf, XMLSize_t& len)
{
    const XMLSize_t cap = len;
    XMLSize_t pos = 0;
    const short type = self->getNodeType();
    if (concatenatesChildren(type)) {
        // Document order over the subtree, not entering comments and PIs.
        const DOMNode* n = self->getFirstChild();
        while (n) {
            const short t = n->getNodeType();
            if (t == DOMNode::TEXT_NODE || t == DOMNode::CDATA_SECTION_NODE) {
                addValue(n, buf, cap, pos);
            } else if (concatenatesChildren(t) && n->getFirstChild()) {
                // Only containers that have children are entered. Everything else, an empty
                // element included, falls through to the step that moves past the node.
                n = n->getFirstChild();
                continue;
            }
            n = DOMTreeWalk::nextSkippingChildren(n, self);
        }
    } else if (type == DOMNode::ATTRIBUTE_NODE || type == DOMNode::TEXT_NODE ||
               type == DOMNode::CDATA_SECTION_NODE || type == DOMNode::PROCESSING_INSTRUCTION_NODE ||
               type == DOMNode::COMMENT_NODE) {
        addValue(self, buf, cap, pos);
    }
    len = pos;
}

// Runs the walk twice, first to measure and then to fill a block of exactly that size plus the
// terminator. Each call takes a new block from the document, so repeated calls on a large tree add
// up.
const XMLCh* DOMNodeImpl::getTextContent(const DOMNode* self)
{
    XMLSize_t len = 0;
    getTextContent(self, nullptr, len);
    DOMDocumentImpl* doc = documentOf(self);
    XMLCh* text = static_cast<XMLCh*>(doc->allocate((len + 1) * sizeof(XMLCh)));
    getTextContent(self, text, len);
    text[len] = 0;
    return text;
}

void DOMNodeImpl::setTextContent(DOMNode* self, const XMLCh* textContent)
{
    const DOMNodeImpl* node = castToNodeImpl(self);
    switch (self->getNodeType()) {
    case DOMNode::ELEMENT_NODE:
    case DOMNode::ENTITY_REFERENCE_NODE:
    case DOMNode::ENTITY_NODE:
    case DOMNode::DOCUMENT_FRAGMENT_NODE: {
        // Tested before any child is removed, so a refused call leaves the content as it was.
        if (node->isReadOnly())
            throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, self);
        while (DOMNode* kid = self->getFirstChild())
            self->removeChild(kid);
        // Null leaves the node empty, while an empty string still adds a text node.
        if (textContent) {
            DOMDocument* doc = self->getOwnerDocument();
            self->appendChild(doc->createTextNode(textContent));
        }
        break;
    }
    case DOMNode::ATTRIBUTE_NODE:
    case DOMNode::TEXT_NODE:
    case DOMNode::CDATA_SECTION_NODE:
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
    case DOMNode::COMMENT_NODE:
        if (node->isReadOnly())
            throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, self);
        self->setNodeValue(textContent);
        break;
    // Setting the text of these kinds has no effect and is not an error; kinds not listed at all
    // are refused.
    case DOMNode::DOCUMENT_NODE:
    case DOMNode::DOCUMENT_TYPE_NODE:
    case DOMNode::NOTATION_NODE:
        break;
    default:
        throwDOMError(DOMException::NOT_SUPPORTED_ERR, self);
    }
}

// Climbs past parents that are not elements, such as entity references. An attribute has no parent
// node, so callers must start from its owner element instead.
DOMElement* DOMNodeImpl::getElementAncestor(const DOMNode* node)
{
    for (DOMNode* p = node->getParentNode(); p; p = p->getParentNode()) {
        if (p->getNodeType() == DOMNode::ELEMENT_NODE)
            return static_cast<DOMElement*>(p);
    }
    return nullptr;
}

// Looks for a prefix bound to the URI from self upwards, trying each element's own name before its
// declarations. Each candidate is resolved again from startingElement, because a nearer element
// may have bound the same prefix to another URI. If an outer element binds p to A and an inner one
// binds p to B, a search for A from the inner element must not answer p.
const XMLCh* DOMNodeImpl::lookupPrefix(const DOMElement* self, const XMLCh* namespaceURI,
                                       const DOMElement* startingElement)
{
    for (const DOMElement* e = self; e; e = getElementAncestor(e)) {
        const XMLCh* prefix = e->getPrefix();
        if (prefix && XMLString::equals(e->getNamespaceURI(), namespaceURI)) {
            if (XMLString::equals(startingElement->lookupNamespaceURI(prefix), namespaceURI))
                return prefix;
        }
        if (!e->hasAttributes())
            continue;
        const DOMNamedNodeMap* attrs = e->getAttributes();
        const XMLSize_t count = attrs->getLength();
        for (XMLSize_t i = 0; i < count; ++i) {
            const DOMNode* attr = attrs->item(i);
            if (XMLString::equals(attr->getNamespaceURI(), kXmlnsURI) &&
                XMLString::equals(attr->getPrefix(), kXmlns) &&
                XMLString::equals(attr->getNodeValue(), namespaceURI)) {
                const XMLCh* local = attr->getLocalName();
                if (XMLString::equals(startingElement->lookupNamespaceURI(local), namespaceURI))
                    return local;
            }
        }
    }
    return nullptr;
}

namespace {
// The element that answers namespace questions for a node that is not an
// element; null when there is none or the kind never answers.
const DOMElement* namespaceContext(const DOMNode* self)
{
    switch (self->getNodeType()) {
    case DOMNode::ATTRIBUTE_NODE:
        return static_cast<const DOMAttr*>(self)->getOwnerElement();
    case DOMNode::ENTITY_NODE:
    case DOMNode::NOTATION_NODE:
    case DOMNode::DOCUMENT_TYPE_NODE:
    case DOMNode::DOCUMENT_FRAGMENT_NODE:
        return nullptr;
    // A document answers through its root element, and so gives null while it has none.
    case DOMNode::DOCUMENT_NODE:
        return static_cast<const DOMDocument*>(self)->getDocumentElement();
    default:
        return DOMNodeImpl::getElementAncestor(self);
    }
}
} // namespace

const XMLCh* DOMNodeImpl::lookupPrefix(const DOMNode* self, const XMLCh* namespaceURI)
{
    // No prefix can stand for the absence of a namespace, so null is answered without a search.
    if (!namespaceURI)
        return nullptr;
    if (self->getNodeType() == DOMNode::ELEMENT_NODE) {
        const DOMElement* e = static_cast<const DOMElement*>(self);
        return lookupPrefix(e, namespaceURI, e);
    }
    const DOMElement* ctx = namespaceContext(self);
    return ctx ? ctx->lookupPrefix(namespaceURI) : nullptr;
}

const XMLCh* DOMNodeImpl::lookupNamespaceURI(const DOMNode* self, const XMLCh* prefix)
{
    if (self->getNodeType() != DOMNode::ELEMENT_NODE) {
        const DOMElement* ctx = namespaceContext(self);
        return ctx ? ctx->lookupNamespaceURI(prefix) : nullptr;
    }
    for (const DOMElement* e = static_cast<const DOMElement*>(self); e; e = getElementAncestor(e)) {
        const XMLCh* ns = e->getNamespaceURI();
        const XMLCh* ePrefix = e->getPrefix();
        // The element's own name counts as a binding even without a declaration attribute, as in
        // trees built through the API. A null prefix asks for the default namespace and matches an
        // element without a prefix.
        if (ns && ((!prefix && !ePrefix) || XMLString::equals(prefix, ePrefix)))
            return ns;
        if (!e->hasAttributes())
            continue;
        const DOMNamedNodeMap* attrs = e->getAttributes();
        const XMLSize_t count = attrs->getLength();
        for (XMLSize_t i = 0; i < count; ++i) {
            const DOMNode* attr = attrs->item(i);
            if (!XMLString::equals(attr->getNamespaceURI(), kXmlnsURI))
                continue;
            // The default declaration is the attribute named xmlns itself, while a prefix is
            // declared by xmlns:prefix, whose local name is the prefix. The nearest match ends the
            // search, which is how inner declarations hide outer ones.
            if (!prefix && XMLString::equals(attr->getNodeName(), kXmlns))
                return attr->getNodeValue();
            if (prefix && XMLString::equals(attr->getPrefix(), kXmlns) &&
                XMLString::equals(attr->getLocalName(), prefix))
                return attr->getNodeValue();
        }
    }
    return nullptr;
}

bool DOMNodeImpl::isDefaultNamespace(const DOMNode* self, const XMLCh* namespaceURI)
{
    if (self->getNodeType() != DOMNode::ELEMENT_NODE) {
        const DOMElement* ctx = namespaceContext(self);
        return ctx ? ctx->isDefaultNamespace(namespaceURI) : false;
    }
    for (const DOMElement* e = static_cast<const DOMElement*>(self); e; e = getElementAncestor(e)) {
        const XMLCh* prefix = e->getPrefix();
        // An element without a prefix is in the default namespace by definition, so its own
        // namespace settles the question, even when that is null. A prefixed element says nothing
        // about the default, so only its xmlns attribute can decide before the search moves up.
        if (!prefix || !*prefix)
            return XMLString::equals(namespaceURI, e->getNamespaceURI());
        if (e->hasAttributes()) {
            const DOMNode* decl = e->getAttributes()->getNamedItemNS(kXmlnsURI, kXmlns);
            if (decl)
                return XMLString::equals(namespaceURI, decl->getNodeValue());
        }
    }
    return false;
}

void* DOMNodeImpl::setUserData(DOMNode* self, const XMLCh* key, void* data,
                               DOMUserDataHandler* handler)
{
    DOMNodeImpl* node = castToNodeImpl(self);
    // Removing data from a node that never had any needs no entry in the document, so the flag
    // stays clear.
    if (!data && !node->hasUserData())
        return nullptr;
    // The flag says that the document may hold data for this node and lets the other methods skip
    // the look-up. It is not cleared here when null data is stored.
    node->hasUserData(true);
    return documentOf(self)->setUserData(node, key, data, handler);
}

void* DOMNodeImpl::getUserData(const DOMNode* self, const XMLCh* key)
{
    const DOMNodeImpl* node = castToNodeImpl(self);
    return node->hasUserData() ? documentOf(self)->getUserData(node, key) : nullptr;
}

void DOMNodeImpl::callUserDataHandlers(const DOMNode* self,
                                       DOMUserDataHandler::DOMOperationType operation,
                                       const DOMNode* src, DOMNode* dst)
{
    const DOMNodeImpl* node = castToNodeImpl(self);
    if (node->hasUserData())
        documentOf(self)->callUserDataHandlers(node, operation, src, dst);
}

bool DOMNodeImpl::isSupported(const XMLCh* feature, const XMLCh* version)
{
    return DOMImplementation::getImplementation()->hasFeature(feature, version);
}

const XMLCh* DOMNodeImpl::getXmlString()
{
    return kXml;
}

const XMLCh* DOMNodeImpl::getXmlURIString()
{
    return kXmlURI;
}

const XMLCh* DOMNodeImpl::getXmlnsString()
{
    return kXmlns;
}

const XMLCh* DOMNodeImpl::getXmlnsURIString()
{
    return kXmlnsURI;
}

// Checks that a prefix and URI may go together and returns the URI to use. Without a prefix any
// URI passes, null included; xml requires its fixed URI, as does xmlns on an attribute; any other
// prefix needs a URI that is not empty. On a match for a reserved prefix the constant is returned
// rather than the caller's text.
const XMLCh* DOMNodeImpl::mapPrefix(const XMLCh* prefix, const XMLCh* namespaceURI, short nodeType)
{
    if (!prefix)
        return namespaceURI;
    // Only "xml" and "xmlns" map to URIs of their own: other prefixes skip
    // the comparisons.
    if (prefix[0] == u'x' && prefix[1] == u'm') {
        if (XMLString::equals(prefix, kXml)) {
            if (XMLString::equals(namespaceURI, kXmlURI))
                return kXmlURI;
            throwDOMError(DOMException::NAMESPACE_ERR, nullptr);
        }
        if (nodeType == DOMNode::ATTRIBUTE_NODE && XMLString::equals(prefix, kXmlns)) {
            if (XMLString::equals(namespaceURI, kXmlnsURI))
                return kXmlnsURI;
            throwDOMError(DOMException::NAMESPACE_ERR, nullptr);
        }
    }
    if (!namespaceURI || !*namespaceURI)
        throwDOMError(DOMException::NAMESPACE_ERR, nullptr);
    return namespaceURI;
}

// The index is the position of the colon, 0 when there is none and negative for a malformed name.
// For a:b it is 1, so the prefix is the first character and the local name starts at index + 1 =
// 2. The outputs are assigned before the name check can throw, which setNamespaceName allows for.
void DOMNodeImpl::splitQualifiedName(DOMDocumentImpl* doc, const DOMNode* self,
                                     const XMLCh* qualifiedName, const XMLCh*& prefix,
                                     const XMLCh*& localName)
{
    const int index = DOMDocumentImpl::indexofQualifiedName(qualifiedName);
    if (index < 0)
        throwDOMError(DOMException::NAMESPACE_ERR, self);
    if (index == 0) {
        prefix = nullptr;
        localName = doc->getPooledString(qualifiedName);
        return;
    }
    prefix = doc->getPooledNString(qualifiedName, static_cast<XMLSize_t>(index));
    localName = doc->getPooledString(qualifiedName + index + 1);
    if (!doc->isXMLName(prefix) || !doc->isXMLName(localName))
        throwDOMError(DOMException::NAMESPACE_ERR, self);
}

void DOMNodeImpl::setNamespaceName(DOMDocumentImpl* doc, const DOMNode* self,
                                   const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                   short nodeType, const XMLCh*& name,
                                   const DOMPooledNames*& names)
{
    name = doc->getPooledString(qualifiedName);
    // The old parts are the starting values, so that a part not yet worked out when something
    // throws keeps its earlier value.
    const XMLCh* prefix = names ? names->prefix : nullptr;
    const XMLCh* local = names ? names->local : nullptr;
    const XMLCh* mapped = names ? names->uri : nullptr;
    try {
        splitQualifiedName(doc, self, qualifiedName, prefix, local);
        const XMLCh* uri = namespaceURI && *namespaceURI ? namespaceURI : nullptr;
        // mapPrefix accepts any URI when there is no prefix, so an attribute named just xmlns has
        // to be checked here.
        if (nodeType == DOMNode::ATTRIBUTE_NODE && !prefix &&
            XMLString::equals(name, getXmlnsString())) {
            // The default namespace declaration belongs to the XMLNS namespace.
            if (!XMLString::equals(uri, getXmlnsURIString()))
                throwDOMError(DOMException::NAMESPACE_ERR, self);
            mapped = doc->getPooledString(getXmlnsURIString());
        } else {
            mapped = doc->getPooledString(mapPrefix(prefix, uri, nodeType));
        }
    } catch (...) {
        // name has already been replaced at this point, so a record is still made from it and the
        // parts found so far before the exception goes on. The caller is then not left with a new
        // name beside the old record.
        names = doc->makeNames(name, local, prefix, mapped);
        throw;
    }
    names = doc->sharedNames(name, local, prefix, mapped);
}

void DOMNodeImpl::setNamespacePrefix(const DOMNode* self, const XMLCh* prefix, const XMLCh*& name,
                                     const DOMPooledNames*& names)
{
    // The work is done on local copies, so a prefix refused by applyNewPrefix leaves name and
    // names untouched. names must not be null here.
    const XMLCh* newPrefix = names->prefix;
    const XMLCh* newName = name;
    applyNewPrefix(self, prefix, names->local, newPrefix, newName);
    name = newName;
    names = documentOf(self)->sharedNames(newName, names->local, newPrefix, names->uri);
}

// Takes a name already divided into its parts, so nothing is split or checked as an XML name; only
// the pairing of prefix and URI is tested by mapPrefix.
void DOMNodeImpl::setParsedName(DOMDocumentImpl* doc, const XMLCh* prefix, const XMLCh* localName,
                                const XMLCh* pooledQName, const XMLCh* namespaceURI, short nodeType,
                                const XMLCh*& outPrefix, const XMLCh*& outLocal,
                                const XMLCh*& outNamespace)
{
    if (prefix && *prefix) {
        outPrefix = doc->getPooledString(prefix);
        outLocal = doc->getPooledString(localName);
    } else {
        outPrefix = nullptr;
        // Without a prefix the local name is the whole name, so the pooled string is used again
        // without another look-up.
        outLocal = pooledQName;
    }
    const XMLCh* uri = namespaceURI && *namespaceURI ? namespaceURI : nullptr;
    outNamespace = doc->getPooledString(mapPrefix(outPrefix, uri, nodeType));
}

DOMDocumentImpl* DOMNodeImpl::beginRelease(DOMNode* self, const DOMNodeImpl& node,
                                           DOMDocument* ownerDocument)
{
    // A node still held by an owner may go only when it has been marked for release, as otherwise
    // the owner would keep a pointer to it. Both checks come before the handlers, so a refused
    // release notifies nobody.
    if (node.isOwned() && !node.isToBeReleased())
        throwDOMError(DOMException::INVALID_ACCESS_ERR, self);
    if (!ownerDocument)
        throwDOMError(DOMException::INVALID_ACCESS_ERR, self);
    callUserDataHandlers(self, DOMUserDataHandler::NODE_DELETED, nullptr, nullptr);
    return castToDocumentImpl(ownerDocument);
}

void DOMNodeImpl::applyNewPrefix(const DOMNode* self, const XMLCh* prefix, const XMLCh* localName,
                                 const XMLCh*& outPrefix, const XMLCh*& outName)
{
    // Removing the prefix makes the qualified name equal to the local name, and needs no check.
    if (!prefix || !*prefix) {
        outPrefix = nullptr;
        outName = localName;
        return;
    }
    // The check comes before anything is pooled or assigned, so a bad prefix leaves both outputs
    // as they were.
    checkNewPrefix(self, prefix);
    DOMDocumentImpl* doc = documentOf(self);
    outPrefix = doc->getPooledString(prefix);
    outName = doc->getQualifiedName(outPrefix, localName);
}

void DOMNodeImpl::checkNewPrefix(const DOMNode* self, const XMLCh* prefix)
{
    const DOMDocumentImpl* doc = documentOf(self);
    const XMLCh* uri = self->getNamespaceURI();
    const bool isAttr = self->getNodeType() == DOMNode::ATTRIBUTE_NODE;
    if (!doc->isXMLName(prefix))
        throwDOMError(DOMException::INVALID_CHARACTER_ERR, self);
    if (XMLString::equals(prefix, kXml) && !XMLString::equals(uri, kXmlURI))
        throwDOMError(DOMException::NAMESPACE_ERR, self);
    // The xmlns prefix is reserved for declarations, so this test applies to attributes only, as
    // in mapPrefix.
    if (isAttr && XMLString::equals(prefix, kXmlns) && !XMLString::equals(uri, kXmlnsURI))
        throwDOMError(DOMException::NAMESPACE_ERR, self);
    // An XML name may contain colons, so isXMLName alone does not rule them out; with a:b as
    // prefix the qualified name would have two.
    for (const XMLCh* p = prefix; *p; ++p) {
        if (*p == u':')
            throwDOMError(DOMException::NAMESPACE_ERR, self);
    }
}

} // namespace tarkelc_3_1
