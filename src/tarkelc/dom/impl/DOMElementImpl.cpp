/*
 * Implements element nodes: their attributes, declared defaults, element navigation, cloning,
 * renaming and base URI. An element keeps its live attributes in one map, created on first need,
 * and the defaults declared by the document type in a second. Read paths tolerate a missing
 * attribute map, while paths that add attributes go through attributeMap, which creates it.
 * Mutators check for read-only state before changing anything. Storage comes from the owner
 * document and goes back to it on release. Element navigation looks through entity references, as
 * if their content stood in the tree directly.
 */
#include <tarkelc/dom/impl/DOMElementImpl.hpp>

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMDocumentType.hpp>
#include <tarkelc/dom/impl/DOMAttrImpl.hpp>
#include <tarkelc/dom/impl/DOMAttrMapImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tarkelc/dom/impl/DOMNamedNodeMapImpl.hpp>
#include <tarkelc/dom/impl/DOMTreeWalk.hpp>
#include <tarkelc/dom/impl/DOMTypeInfoImpl.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {
// Returned for a missing attribute, so callers of the value getters do not get null for one;
// hasAttribute tells a missing attribute from an empty one.
const XMLCh kEmpty[] = u"";
const XMLCh kBase[] = u"base";
const XMLCh kXmlBase[] = u"xml:base";

// The first (or last) element inside an entity reference, looking through
// nested references; null when it holds none.
DOMElement* elementInside(const DOMNode* ref, bool first)
{
    // The direction decides both the end to start from and the way to step, so one walk serves
    // first and last.
    DOMNode* n = first ? ref->getFirstChild() : ref->getLastChild();
    while (n) {
        const short t = n->getNodeType();
        if (t == DOMNode::ELEMENT_NODE)
            return static_cast<DOMElement*>(n);
        if (t == DOMNode::ENTITY_REFERENCE_NODE) {
            // An empty nested reference has nothing to enter and falls through to the sibling
            // step.
            if (DOMNode* inner = first ? n->getFirstChild() : n->getLastChild()) {
                n = inner;
                continue;
            }
        }
        // Next sibling in the chosen direction, climbing out of references
        // but never above ref.
        for (;;) {
            DOMNode* s = first ? n->getNextSibling() : n->getPreviousSibling();
            if (s) {
                n = s;
                break;
            }
            // If a reference holds a nested reference with only text, followed by an element, the
            // walk enters the text, finds no sibling, climbs to the nested reference and reaches
            // the element from there.
            n = n->getParentNode();
            if (!n || n == ref)
                return nullptr;
        }
    }
    return nullptr;
}

// The element sibling after (or before) node, looking into entity-reference
// siblings and out of the references node sits in.
DOMElement* elementSibling(const DOMNode* node, bool forward)
{
    const DOMNode* n = node;
    for (;;) {
        DOMNode* s = forward ? n->getNextSibling() : n->getPreviousSibling();
        // At the end of a row the walk goes up only through entity references. Any other parent is
        // the true parent, so there is no further sibling.
        while (!s) {
            DOMNode* parent = n->getParentNode();
            if (!parent || parent->getNodeType() != DOMNode::ENTITY_REFERENCE_NODE)
                return nullptr;
            n = parent;
            s = forward ? n->getNextSibling() : n->getPreviousSibling();
        }
        if (s->getNodeType() == DOMNode::ELEMENT_NODE)
            return static_cast<DOMElement*>(s);
        if (s->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
            if (DOMElement* e = elementInside(s, forward))
                return e;
        }
        // Steps past text, comments and references without elements, then carries on from there.
        n = s;
    }
}
} // namespace

DOMElementImpl::DOMElementImpl(DOMDocument* ownerDoc, const XMLCh* name)
    : fNode(ownerDoc), fParent(ownerDoc), fChild(), fAttributes(nullptr),
      fDefaultAttributes(nullptr), fName(nullptr)
{
    DOMDocumentImpl* doc = castToDocumentImpl(ownerDoc);
    // The name must be set first, because the default lookup searches the document type by fName.
    fName = doc->getPooledString(name);
    setupDefaultAttributes();
    // With no declared defaults the live map stays null, so an element without attributes costs no
    // map.
    if (fDefaultAttributes)
        fAttributes = new (doc) DOMAttrMapImpl(this, fDefaultAttributes);
}

// Repeats the constructor's default step for an existing element. When there are defaults, the
// live map is replaced by one built from them, so attributes set earlier are dropped; call this
// before any are added.
void DOMElementImpl::takeDefaultAttributes()
{
    setupDefaultAttributes();
    if (fDefaultAttributes)
        fAttributes =
            new (castToDocumentImpl(fParent.fOwnerDocument)) DOMAttrMapImpl(this, fDefaultAttributes);
}

// Clones both maps so that each belongs to the new element, and looks the defaults up again when
// the source has none. Children are not cloned here; finishClone does that for deep copies.
DOMElementImpl::DOMElementImpl(const DOMElementImpl& other)
    : DOMNodeBase<DOMElement, DOMElementImpl>(other), fNode(other.fNode, other.fParent.fOwnerDocument),
      fParent(other.fParent), fChild(other.fChild), fAttributes(nullptr),
      fDefaultAttributes(nullptr), fName(other.fName)
{
    if (other.fAttributes)
        fAttributes = other.fAttributes->cloneAttrMap(this);
    if (other.fDefaultAttributes)
        fDefaultAttributes = other.fDefaultAttributes->cloneAttrMap(this);
    else
        setupDefaultAttributes();
}

// Finds the element declaration by name in the document type and copies its attributes into a map
// owned by this element. Without an owner document, document type or declared attributes it leaves
// fDefaultAttributes untouched, so a caller that wants old defaults gone must clear the field
// first, as rename does.
void DOMElementImpl::setupDefaultAttributes()
{
    DOMDocument* ownerDoc = fParent.fOwnerDocument;
    if (!ownerDoc)
        return;
    DOMDocumentType* doctype = ownerDoc->getDoctype();
    if (!doctype)
        return;
    DOMNamedNodeMapImpl* defs = static_cast<DOMDocumentTypeImpl*>(doctype)->getElements();
    const DOMNode* def = defs ? defs->getNamedItem(fName) : nullptr;
    // hasAttributes is true only for a map that exists and is not empty, so the declaration's
    // fAttributes can be used below without a test.
    if (def && def->hasAttributes()) {
        const DOMElementImpl* defElem = static_cast<const DOMElementImpl*>(def);
        fDefaultAttributes =
            new (castToDocumentImpl(ownerDoc)) DOMAttrMapImpl(this, defElem->fAttributes);
    }
}

// Creates the live map on first use, even from const callers such as getAttributes. Code that only
// looks something up tests fAttributes instead, to avoid the allocation.
DOMAttrMapImpl* DOMElementImpl::attributeMap() const
{
    if (!fAttributes) {
        DOMElementImpl* self = const_cast<DOMElementImpl*>(this);
        fAttributes = new (castToDocumentImpl(fParent.fOwnerDocument)) DOMAttrMapImpl(self);
        // Tells a new, empty map that defaults exist for this element, even though none are copied
        // into it here.
        if (fDefaultAttributes)
            fAttributes->hasDefaults(true);
    }
    return fAttributes;
}

// Gives a map with room for n attributes. An existing map, such as one filled with defaults, is
// enlarged and kept; otherwise a new one is made for that size, with the same note about defaults
// that attributeMap sets.
DOMAttrMapImpl* DOMElementImpl::parsedAttributeMap(DOMDocumentImpl* doc, XMLSize_t n)
{
    if (fAttributes) {
        fAttributes->reserve(n);
        return fAttributes;
    }
    fAttributes = DOMAttrMapImpl::makeParsed(doc, this, n, fDefaultAttributes != nullptr);
    return fAttributes;
}

DOMNamedNodeMap* DOMElementImpl::getAttributes() const
{
    return attributeMap();
}

bool DOMElementImpl::hasAttributes() const
{
    // Does not create a map, unlike getAttributes, so this is the cheap test to make first.
    return fAttributes && fAttributes->getLength() != 0;
}

void DOMElementImpl::checkWritable() const
{
    if (fNode.isReadOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, this);
}

void DOMElementImpl::finishClone(DOMElementImpl* copy, bool deep) const
{
    // Children come before the handlers, so a handler told of the clone sees it complete.
    if (deep)
        copy->fParent.cloneChildren(copy, this);
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, copy);
}

DOMElementImpl* DOMElementImpl::copyElement() const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    return new (doc, DOMMemoryManager::ELEMENT_OBJECT) DOMElementImpl(*this);
}

DOMNode* DOMElementImpl::cloneNode(bool deep) const
{
    DOMElementImpl* copy = copyElement();
    finishClone(copy, deep);
    return copy;
}

bool DOMElementImpl::isEqualNode(const DOMNode* arg) const
{
    if (arg == this)
        return true;
    return DOMParentNode::isEqualNode(this, arg) && hasEqualAttributes(arg);
}

bool DOMElementImpl::hasEqualAttributes(const DOMNode* arg) const
{
    const DOMNamedNodeMap* mine = fAttributes;
    // Asking hasAttributes first keeps the comparison from creating an empty map on the other
    // element.
    const DOMNamedNodeMap* theirs = arg->hasAttributes() ? arg->getAttributes() : nullptr;
    const XMLSize_t count = mine ? mine->getLength() : 0;
    // Equal counts let the loop check one direction only. When both are 0 the loop does not run,
    // so a null map is never used.
    if (count != (theirs ? theirs->getLength() : 0))
        return false;
    for (XMLSize_t i = 0; i < count; ++i) {
        const DOMNode* a = mine->item(i);
        // Attributes with a local name are matched by namespace and local name, so their prefixes
        // do not affect the lookup; those without one are matched by full name.
        const DOMNode* b = a->getLocalName()
                               ? theirs->getNamedItemNS(a->getNamespaceURI(), a->getLocalName())
                               : theirs->getNamedItem(a->getNodeName());
        if (!b || !a->isEqualNode(b))
            return false;
    }
    return true;
}

// Releases children and attributes but not the element's own storage. It returns the document so
// that the caller can hand that storage back under the right object type.
DOMDocumentImpl* DOMElementImpl::releaseParts()
{
    DOMDocumentImpl* doc = DOMNodeImpl::beginRelease(this, fNode, fParent.fOwnerDocument);
    fParent.release();
    if (fAttributes)
        fAttributes->removeAllForRelease();
    return doc;
}

void DOMElementImpl::release()
{
    releaseParts()->release(this, DOMMemoryManager::ELEMENT_OBJECT);
}

const XMLCh* DOMElementImpl::getAttribute(const XMLCh* name) const
{
    const DOMAttr* attr = getAttributeNode(name);
    return attr ? attr->getValue() : kEmpty;
}

DOMAttr* DOMElementImpl::getAttributeNode(const XMLCh* name) const
{
    return fAttributes ? static_cast<DOMAttr*>(fAttributes->getNamedItem(name)) : nullptr;
}

const XMLCh* DOMElementImpl::getAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) const
{
    const DOMAttr* attr = getAttributeNodeNS(namespaceURI, localName);
    return attr ? attr->getValue() : kEmpty;
}

DOMAttr* DOMElementImpl::getAttributeNodeNS(const XMLCh* namespaceURI,
                                            const XMLCh* localName) const
{
    return fAttributes ? static_cast<DOMAttr*>(fAttributes->getNamedItemNS(namespaceURI, localName))
                       : nullptr;
}

bool DOMElementImpl::hasAttribute(const XMLCh* name) const
{
    return getAttributeNode(name) != nullptr;
}

bool DOMElementImpl::hasAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) const
{
    return getAttributeNodeNS(namespaceURI, localName) != nullptr;
}

DOMNodeList* DOMElementImpl::getElementsByTagName(const XMLCh* name) const
{
    return castToDocumentImpl(fParent.fOwnerDocument)->getDeepNodeList(this, name);
}

DOMNodeList* DOMElementImpl::getElementsByTagNameNS(const XMLCh* namespaceURI,
                                                    const XMLCh* localName) const
{
    return castToDocumentImpl(fParent.fOwnerDocument)->getDeepNodeList(this, namespaceURI, localName);
}

void DOMElementImpl::setAttribute(const XMLCh* name, const XMLCh* value)
{
    checkWritable();
    // An existing attribute node is kept and just gets the new value, so pointers to it stay
    // valid. A new one is created by the owner document and put in the map.
    DOMAttr* attr = getAttributeNode(name);
    if (!attr) {
        attr = fParent.fOwnerDocument->createAttribute(name);
        attributeMap()->setNamedItem(attr);
    }
    attr->setNodeValue(value);
}

void DOMElementImpl::setAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                    const XMLCh* value)
{
    checkWritable();
    // Gives the colon's position, or 0 for a name without a prefix. For "ab:cd" it is 2, and the
    // local name starts at offset 3; for "cd" the whole name is local.
    const int index = DOMDocumentImpl::indexofQualifiedName(qualifiedName);
    if (index < 0)
        throwDOMError(DOMException::NAMESPACE_ERR, this);
    const XMLCh* localName = index == 0 ? qualifiedName : qualifiedName + index + 1;
    DOMAttr* attr = getAttributeNodeNS(namespaceURI, localName);
    if (!attr) {
        attr = fParent.fOwnerDocument->createAttributeNS(namespaceURI, qualifiedName);
        attributeMap()->setNamedItemNS(attr);
    }
    attr->setNodeValue(value);
}

DOMAttr* DOMElementImpl::setAttributeNode(DOMAttr* newAttr)
{
    checkWritable();
    if (!newAttr || newAttr->getNodeType() != ATTRIBUTE_NODE)
        throwDOMError(DOMException::WRONG_DOCUMENT_ERR, this);
    // Passes on the map's result, the attribute that was displaced, if any; it is not released
    // here.
    return static_cast<DOMAttr*>(attributeMap()->setNamedItem(newAttr));
}

DOMAttr* DOMElementImpl::setAttributeNodeNS(DOMAttr* newAttr)
{
    checkWritable();
    if (!newAttr || newAttr->getOwnerDocument() != fParent.fOwnerDocument)
        throwDOMError(DOMException::WRONG_DOCUMENT_ERR, this);
    return static_cast<DOMAttr*>(attributeMap()->setNamedItemNS(newAttr));
}

DOMAttr* DOMElementImpl::removeAttributeNode(DOMAttr* oldAttr)
{
    checkWritable();
    if (!oldAttr || !fAttributes)
        throwDOMError(DOMException::NOT_FOUND_ERR, this);
    // Finds the position by the kind of name the attribute has, since the map is searched
    // differently for each.
    const int i = oldAttr->getLocalName()
                      ? fAttributes->findNamePoint(oldAttr->getNamespaceURI(), oldAttr->getLocalName())
                      : fAttributes->findNamePoint(oldAttr->getName());
    // A match by name is not enough: another attribute with the same name fails this test, so only
    // the very node passed in is removed.
    if (i < 0 || fAttributes->item(static_cast<XMLSize_t>(i)) != oldAttr)
        throwDOMError(DOMException::NOT_FOUND_ERR, this);
    fAttributes->removeNamedItemAt(static_cast<XMLSize_t>(i));
    // Unregisters the attribute as an ID. The node itself goes back to the caller and is not
    // released, unlike in removeAttribute.
    static_cast<DOMAttrImpl*>(oldAttr)->removeAttrFromIDNodeMap();
    return oldAttr;
}

void DOMElementImpl::removeAttribute(const XMLCh* name)
{
    checkWritable();
    // A missing map and a missing name both give -1, and removing an absent attribute is silently
    // accepted, while removeAttributeNode throws.
    const int i = fAttributes ? fAttributes->findNamePoint(name) : -1;
    if (i < 0)
        return;
    DOMNode* removed = fAttributes->removeNamedItemAt(static_cast<XMLSize_t>(i));
    // The ID entry is dropped before the release, while the node can still be used; the other
    // order would leave the ID map pointing at released storage.
    static_cast<DOMAttrImpl*>(removed)->removeAttrFromIDNodeMap();
    removed->release();
}

void DOMElementImpl::removeAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName)
{
    checkWritable();
    const int i = fAttributes ? fAttributes->findNamePoint(namespaceURI, localName) : -1;
    if (i < 0)
        return;
    DOMNode* removed = fAttributes->removeNamedItemAt(static_cast<XMLSize_t>(i));
    static_cast<DOMAttrImpl*>(removed)->removeAttrFromIDNodeMap();
    removed->release();
}

namespace {
// Sets or clears ID status by adding the attribute to the document's ID map or taking it out.
void markId(DOMAttr* attr, bool isId)
{
    DOMAttrImpl* impl = static_cast<DOMAttrImpl*>(attr);
    if (isId)
        impl->addAttrToIDNodeMap();
    else
        impl->removeAttrFromIDNodeMap();
}
} // namespace

void DOMElementImpl::setIdAttribute(const XMLCh* name, bool isId)
{
    checkWritable();
    DOMAttr* attr = getAttributeNode(name);
    // An ID mark needs an existing attribute, so a missing one is an error here and nothing is
    // created.
    if (!attr)
        throwDOMError(DOMException::NOT_FOUND_ERR, this);
    markId(attr, isId);
}

void DOMElementImpl::setIdAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName, bool isId)
{
    checkWritable();
    DOMAttr* attr = getAttributeNodeNS(namespaceURI, localName);
    if (!attr)
        throwDOMError(DOMException::NOT_FOUND_ERR, this);
    markId(attr, isId);
}

void DOMElementImpl::setIdAttributeNode(const DOMAttr* idAttr, bool isId)
{
    checkWritable();
    if (!idAttr)
        throwDOMError(DOMException::NOT_FOUND_ERR, this);
    // Looks the attribute up again in this element's map. That proves it belongs here and also
    // yields a non-const pointer for markId.
    DOMAttr* attr = idAttr->getLocalName()
                        ? getAttributeNodeNS(idAttr->getNamespaceURI(), idAttr->getLocalName())
                        : getAttributeNode(idAttr->getName());
    if (!attr || attr != idAttr)
        throwDOMError(DOMException::NOT_FOUND_ERR, this);
    markId(attr, isId);
}

const DOMTypeInfo* DOMElementImpl::getSchemaTypeInfo() const
{
    // The same static object serves all calls, so callers must not free it.
    return &DOMTypeInfoImpl::g_DtdValidatedElement;
}

DOMElement* DOMElementImpl::getFirstElementChild() const
{
    for (DOMNode* n = fParent.fFirstChild; n; n = n->getNextSibling()) {
        if (n->getNodeType() == ELEMENT_NODE)
            return static_cast<DOMElement*>(n);
        if (n->getNodeType() == ENTITY_REFERENCE_NODE) {
            // A reference without elements gives null, and the search moves on to the next child.
            if (DOMElement* e = elementInside(n, true))
                return e;
        }
    }
    return nullptr;
}

DOMElement* DOMElementImpl::getLastElementChild() const
{
    // Mirrors getFirstElementChild, going backwards and asking for the last element inside each
    // reference.
    for (DOMNode* n = fParent.lastChild(); n; n = n->getPreviousSibling()) {
        if (n->getNodeType() == ELEMENT_NODE)
            return static_cast<DOMElement*>(n);
        if (n->getNodeType() == ENTITY_REFERENCE_NODE) {
            if (DOMElement* e = elementInside(n, false))
                return e;
        }
    }
    return nullptr;
}

DOMElement* DOMElementImpl::getNextElementSibling() const
{
    return elementSibling(this, true);
}

DOMElement* DOMElementImpl::getPreviousElementSibling() const
{
    return elementSibling(this, false);
}

XMLSize_t DOMElementImpl::getChildElementCount() const
{
    XMLSize_t count = 0;
    // Walks the elements on each call, so the cost grows with the children. With an element, some
    // text and a reference holding two elements, the count is 3: the sibling step skips the text,
    // enters the reference and finds nothing after leaving it.
    for (const DOMElement* e = getFirstElementChild(); e; e = e->getNextElementSibling())
        ++count;
    return count;
}

void DOMElementImpl::setReadOnly(bool readOnly, bool deep)
{
    DOMNodeImpl::setReadOnly(this, readOnly, deep);
    // Attributes are changed deeply even when deep is false, since that argument concerns the
    // child nodes.
    if (fAttributes)
        fAttributes->setReadOnly(readOnly, true);
}

DOMAttr* DOMElementImpl::setDefaultAttributeNode(DOMAttr* newAttr)
{
    checkWritable();
    if (!newAttr || newAttr->getNodeType() != ATTRIBUTE_NODE)
        throwDOMError(DOMException::WRONG_DOCUMENT_ERR, this);
    if (!fDefaultAttributes)
        fDefaultAttributes = new (castToDocumentImpl(fParent.fOwnerDocument)) DOMAttrMapImpl(this);
    // The attribute goes into the default map only; the live attributes do not change.
    DOMAttr* previous = static_cast<DOMAttr*>(fDefaultAttributes->setNamedItem(newAttr));
    // The live map may have been created before there were any defaults, so it is told now.
    attributeMap()->hasDefaults(true);
    return previous;
}

DOMAttr* DOMElementImpl::setDefaultAttributeNodeNS(DOMAttr* newAttr)
{
    checkWritable();
    if (!newAttr || newAttr->getNodeType() != ATTRIBUTE_NODE)
        throwDOMError(DOMException::WRONG_DOCUMENT_ERR, this);
    if (!fDefaultAttributes)
        fDefaultAttributes = new (castToDocumentImpl(fParent.fOwnerDocument)) DOMAttrMapImpl(this);
    DOMAttr* previous = static_cast<DOMAttr*>(fDefaultAttributes->setNamedItemNS(newAttr));
    attributeMap()->hasDefaults(true);
    return previous;
}

// With a namespace, a new element takes over this one's place, children and attributes, and the
// caller must go on with the returned node. Without one, this element is renamed in place and
// returned.
DOMNode* DOMElementImpl::rename(const XMLCh* namespaceURI, const XMLCh* name)
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    if (namespaceURI && *namespaceURI) {
        DOMElement* newElem = doc->createElementNS(namespaceURI, name);
        DOMElementImpl* newImpl = static_cast<DOMElementImpl*>(newElem);
        doc->transferUserData(&fNode, &newImpl->fNode);
        // Parent and next sibling are read before the removal, which cuts those links. A null next
        // sibling makes insertBefore append at the end.
        DOMNode* parent = getParentNode();
        DOMNode* next = getNextSibling();
        if (parent)
            parent->removeChild(this);
        // appendChild takes the child away from this element, so the first child changes on each
        // pass until none is left, and the order is kept.
        while (DOMNode* kid = fParent.fFirstChild)
            newElem->appendChild(kid);
        if (parent)
            parent->insertBefore(newElem, next);
        newImpl->attributeMap()->moveSpecifiedAttributes(fAttributes);
        // Runs last, when the new element is complete. The old element is passed as the source and
        // is not released here.
        DOMNodeImpl::callUserDataHandlers(newElem, DOMUserDataHandler::NODE_RENAMED, this, newElem);
        return newElem;
    }
    // Renaming in place; the name gets the same check a new element would.
    if (!name || !doc->isXMLName(name))
        throwDOMError(DOMException::INVALID_CHARACTER_ERR, this);
    fName = doc->getPooledString(name);
    // The old defaults belong to the old name. They are cleared first because the lookup changes
    // nothing when the new name has no declaration.
    fDefaultAttributes = nullptr;
    setupDefaultAttributes();
    // Brings the live attributes into line with the defaults of the new name.
    attributeMap()->reconcileDefaultAttributes(fDefaultAttributes);
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_RENAMED, this, this);
    return this;
}

const XMLCh* DOMElementImpl::xmlBase() const
{
    const DOMAttr* attrNode = nullptr;
    if (fAttributes) {
        // Looks by namespace first, then by the literal name, which finds an attribute created
        // without namespace information.
        attrNode = static_cast<const DOMAttr*>(
            fAttributes->getNamedItemNS(DOMNodeImpl::getXmlURIString(), kBase));
        if (!attrNode)
            attrNode = static_cast<const DOMAttr*>(fAttributes->getNamedItem(kXmlBase));
    }
    const XMLCh* uri = attrNode ? attrNode->getNodeValue() : nullptr;
    // An empty value counts as no value, so callers need to test only for null.
    return uri && *uri ? uri : nullptr;
}

// The owner's base URI with this element's xml:base applied. The chain of
// owning elements is walked in a loop, so that deep trees do not recurse:
// the first owner that is no element gives the starting base, and the
// xml:base values met on the way are applied from the top down.
const XMLCh* DOMElementImpl::getBaseURI() const
{
    const DOMElementImpl* e = this;
    const XMLCh* uri = xmlBase();
    if (!uri) {
        // Most elements have no xml:base anywhere above them.
        for (;;) {
            const DOMNode* owner = e->fNode.fOwnerNode;
            // Reaching a non-element owner with no value found means its base applies unchanged,
            // and the list below is not needed.
            if (!owner || owner->getNodeType() != ELEMENT_NODE)
                return owner ? owner->getBaseURI() : nullptr;
            e = static_cast<const DOMElementImpl*>(owner);
            if ((uri = e->xmlBase()))
                break;
        }
    }
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    ValueVectorOf<const XMLCh*> bases(8, doc->getMemoryManager());
    // Values are added from the innermost element outwards, so index 0 holds the one nearest to
    // this element.
    bases.addElement(uri);
    const DOMNode* owner = e->fNode.fOwnerNode;
    while (owner && owner->getNodeType() == ELEMENT_NODE) {
        e = static_cast<const DOMElementImpl*>(owner);
        if (const XMLCh* above = e->xmlBase())
            bases.addElement(above);
        owner = e->fNode.fOwnerNode;
    }
    const XMLCh* baseURI = owner ? owner->getBaseURI() : nullptr;
    // Runs from the outermost value to the nearest. With "c/" at index 0 and "b/" at index 1, the
    // starting base is resolved with "b/" and the result with "c/". Without a starting base the
    // outermost value is taken as it stands. The test comes before the decrement takes effect, so
    // the unsigned index stops after 0.
    for (XMLSize_t i = bases.size(); i-- > 0;)
        baseURI = baseURI ? doc->resolveURI(baseURI, bases.elementAt(i)) : bases.elementAt(i);
    return baseURI;
}

} // namespace tarkelc_3_1
