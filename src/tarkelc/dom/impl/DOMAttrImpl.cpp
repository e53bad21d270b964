/*
 * Holds an attribute's value either as a string in fValue or as child nodes under fParent, and
 * moves from the first form to the second when something needs the children. The DOM calls that
 * hand out, insert or remove child nodes start with makeValueChild(), while getValue() reads
 * whichever form is current. setValueFast() can create the string form; setValue() builds a text
 * child. An ID attribute is also entered in the document's ID map, so setting its value or
 * releasing it takes it out of the map first.
 */
#include <tarkelc/dom/impl/DOMAttrImpl.hpp>

#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMText.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMNodeIDMap.hpp>
#include <tarkelc/dom/impl/DOMTypeInfoImpl.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

namespace {
// Lets getValue() answer with an empty string instead of null when the attribute has no children.
const XMLCh kEmpty[] = u"";
}

DOMAttrImpl::DOMAttrImpl(DOMDocument* ownerDoc, const XMLCh* name)
    : fNode(ownerDoc), fParent(ownerDoc), fName(nullptr), fValue(nullptr)
{
    fName = castToDocumentImpl(ownerDoc)->getPooledString(name);
    fNode.isSpecified(true);
}

// Shares the name and any string value by pointer, but leaves children to finishClone(). The
// document looks schema types up by node, so the new fNode needs an entry of its own.
DOMAttrImpl::DOMAttrImpl(const DOMAttrImpl& other)
    : DOMNodeBase<DOMAttr, DOMAttrImpl>(other), fNode(other.fNode, other.fParent.fOwnerDocument),
      fParent(other.fParent), fName(other.fName), fValue(other.fValue)
{
    if (const DOMTypeInfoImpl* type = other.schemaType())
        castToDocumentImpl(fParent.fOwnerDocument)->setSchemaType(&fNode, type);
}

const DOMTypeInfoImpl* DOMAttrImpl::schemaType() const
{
    // The flag on the node is tested first, so the document is asked only for attributes marked as
    // having a type.
    return fNode.hasSchemaType()
               ? castToDocumentImpl(fParent.fOwnerDocument)->getSchemaType(&fNode)
               : nullptr;
}

void DOMAttrImpl::setSchemaTypeInfo(const DOMTypeInfoImpl* typeInfo)
{
    castToDocumentImpl(fParent.fOwnerDocument)->setSchemaType(&fNode, typeInfo);
}

// Runs behind const readers such as getFirstChild(), which is why it casts const away: the value
// stays the same and only its form changes. The text node is created before fValue is cleared, so
// the string is still held if creation throws.
void DOMAttrImpl::makeValueChildSlow() const
{
    DOMAttrImpl* self = const_cast<DOMAttrImpl*>(this);
    DOMDocument* doc = fParent.fOwnerDocument;
    DOMNode* text = doc->createTextNode(fValue);
    fValue = nullptr;
    self->fParent.appendChildFast(self, text);
}

DOMNodeList* DOMAttrImpl::getChildNodes() const
{
    makeValueChild();
    return fParent.getChildNodes();
}

DOMNode* DOMAttrImpl::getFirstChild() const
{
    makeValueChild();
    return fParent.getFirstChild();
}

DOMNode* DOMAttrImpl::getLastChild() const
{
    makeValueChild();
    return fParent.getLastChild();
}

bool DOMAttrImpl::hasChildNodes() const
{
    // A string value counts as one child, so the answer needs no text node to be made.
    return fValue || fParent.hasChildNodes();
}

DOMNode* DOMAttrImpl::insertBefore(DOMNode* newChild, DOMNode* refChild)
{
    makeValueChild();
    return fParent.insertBefore(this, newChild, refChild);
}

DOMNode* DOMAttrImpl::replaceChild(DOMNode* newChild, DOMNode* oldChild)
{
    makeValueChild();
    return fParent.replaceChild(this, newChild, oldChild);
}

DOMNode* DOMAttrImpl::removeChild(DOMNode* oldChild)
{
    makeValueChild();
    return fParent.removeChild(this, oldChild);
}

DOMNode* DOMAttrImpl::appendChild(DOMNode* newChild)
{
    makeValueChild();
    return fParent.insertBefore(this, newChild, nullptr);
}

void DOMAttrImpl::normalize()
{
    // A value held as a string is a single text child: nothing to merge.
    if (!fValue)
        fParent.normalize(this);
}

bool DOMAttrImpl::isEqualNode(const DOMNode* arg) const
{
    // Two values held as strings are single text children, equal exactly
    // when the values are.
    if (fValue && arg && arg->getNodeType() == ATTRIBUTE_NODE &&
        static_cast<const DOMAttrImpl*>(arg)->fValue)
        return DOMNodeImpl::isEqualNode(this, arg);
    return DOMParentNode::isEqualNode(this, arg);
}

// Tries the cheap forms first: the string itself, then the empty string, then the text of a lone
// text child. Only a mixed or split value is joined, by one pass that measures and a second that
// copies. Text "ab" followed by an entity reference to "cd" gives total 4 and the pooled result
// "abcd".
const XMLCh* DOMAttrImpl::getValue() const
{
    if (fValue)
        return fValue;
    const DOMNode* first = fParent.fFirstChild;
    if (!first)
        return kEmpty;
    if (!first->getNextSibling() && first->getNodeType() == TEXT_NODE)
        return first->getNodeValue();

    // Text children give their value, entity references their text; the
    // joined value is pooled in the document.
    XMLSize_t total = 0;
    for (const DOMNode* n = first; n; n = n->getNextSibling()) {
        XMLSize_t len = 0;
        if (n->getNodeType() == TEXT_NODE)
            len = XMLString::stringLen(n->getNodeValue());
        else if (n->getNodeType() == ENTITY_REFERENCE_NODE)
            DOMNodeImpl::getTextContent(n, nullptr, len);
        total += len;
    }
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    MemoryManager* mm = doc->getMemoryManager();
    XMLCh local[1024];
    // A total of 1023 still fits on the stack with its terminator; 1024 needs 1025 units and goes
    // to the heap.
    XMLCh* buf = total < 1024 ? local : static_cast<XMLCh*>(mm->allocate((total + 1) * sizeof(XMLCh)));
    XMLSize_t pos = 0;
    for (const DOMNode* n = first; n; n = n->getNextSibling()) {
        if (n->getNodeType() == TEXT_NODE) {
            const XMLCh* v = n->getNodeValue();
            const XMLSize_t len = XMLString::stringLen(v);
            XMLString::moveChars(buf + pos, v, len);
            pos += len;
        } else if (n->getNodeType() == ENTITY_REFERENCE_NODE) {
            // len carries the room left into the call, and its value afterwards moves pos forward.
            XMLSize_t len = total - pos;
            DOMNodeImpl::getTextContent(n, buf + pos, len);
            pos += len;
        }
    }
    buf[pos] = 0;
    const XMLCh* pooled = nullptr;
    // A heap buffer has to be freed when pooling throws as well. The result must come from the
    // pool because buf does not outlive this call.
    try {
        pooled = doc->getPooledString(buf);
    } catch (...) {
        if (buf != local)
            mm->deallocate(buf);
        throw;
    }
    if (buf != local)
        mm->deallocate(buf);
    return pooled;
}

// Replaces the whole value. An ID attribute leaves the map while its old value still stands and
// returns once the new one is in place. A null value leaves no children, so getValue() then gives
// an empty string.
void DOMAttrImpl::setValue(const XMLCh* value)
{
    if (fNode.isReadOnly())
        throwDOMError(DOMException::NO_MODIFICATION_ALLOWED_ERR, this);
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    const bool wasId = fNode.isIdAttr();
    if (wasId)
        removeAttrFromIDNodeMap();
    fValue = nullptr;
    // Each child is unlinked before its release, so fFirstChild moves on and the loop ends.
    while (DOMNode* kid = fParent.fFirstChild) {
        fParent.removeChild(this, kid);
        kid->release();
    }
    if (value)
        fParent.appendChildFast(this, doc->createTextNode(value));
    fNode.isSpecified(true);
    doc->changed();
    if (wasId)
        addAttrToIDNodeMap();
}

// Adds to what is there rather than replacing it: "a" and then "b" become two text children that
// read as "ab". It skips the read-only test, the change notice and the ID map, which setValue()
// takes care of. A null value only marks the attribute as specified.
void DOMAttrImpl::setValueFast(const XMLCh* value)
{
    if (value) {
        if (!fValue && !fParent.fFirstChild) {
            // The only child it would get: keep the text as a string.
            fValue = castToDocumentImpl(fParent.fOwnerDocument)->cloneString(value);
        } else {
            makeValueChild();
            fParent.appendChildFast(this, fParent.fOwnerDocument->createTextNode(value));
        }
    }
    fNode.isSpecified(true);
}

DOMElement* DOMAttrImpl::getOwnerElement() const
{
    // An attribute made without an owner keeps the document in fOwnerNode, so the cast to an
    // element holds only when the owned flag is set.
    return fNode.isOwned() ? static_cast<DOMElement*>(fNode.fOwnerNode) : nullptr;
}

const DOMTypeInfo* DOMAttrImpl::getSchemaTypeInfo() const
{
    if (const DOMTypeInfoImpl* type = schemaType())
        return type;
    // Without a schema type a shared constant is returned, so callers need no null test.
    return &DOMTypeInfoImpl::g_DtdNotValidatedAttribute;
}

void* DOMAttrImpl::getFeature(const XMLCh* feature, const XMLCh*) const
{
    const DOMTypeInfoImpl* type = schemaType();
    // The cast fixes which base the pointer refers to before it becomes void*; callers must cast
    // it back to DOMPSVITypeInfo and no other type.
    if (type && XMLString::equals(feature, XMLUni::fgTarkelcInterfacePSVITypeInfo))
        return static_cast<DOMPSVITypeInfo*>(const_cast<DOMTypeInfoImpl*>(type));
    return nullptr;
}

// The flag guards against a second entry, so repeated calls do nothing. The map is created on
// first use.
void DOMAttrImpl::addAttrToIDNodeMap()
{
    if (fNode.isIdAttr())
        return;
    fNode.isIdAttr(true);
    castToDocumentImpl(fParent.fOwnerDocument)->getOrCreateNodeIDMap()->add(this);
}

void DOMAttrImpl::removeAttrFromIDNodeMap()
{
    if (!fNode.isIdAttr())
        return;
    // The map may not exist yet; then only the flag is cleared.
    if (DOMNodeIDMap* map = castToDocumentImpl(fParent.fOwnerDocument)->getNodeIDMap())
        map->remove(this);
    fNode.isIdAttr(false);
}

void DOMAttrImpl::finishClone(DOMAttrImpl* copy) const
{
    // The value is the children, so they always come along (a value held
    // as a string is shared: it never changes).
    if (!fValue)
        copy->fParent.cloneChildren(copy, this);
    // The copy enters the ID map after its children are in place, so it already has its value.
    if (fNode.isIdAttr())
        copy->addAttrToIDNodeMap();
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, copy);
}

// The deep argument is ignored, since an attribute without its children would lose its value. The
// storage comes from the document under ATTR_OBJECT, the same kind release() gives it back under.
DOMNode* DOMAttrImpl::cloneNode(bool) const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    DOMAttrImpl* copy = new (doc, DOMMemoryManager::ATTR_OBJECT) DOMAttrImpl(*this);
    finishClone(copy);
    return copy;
}

// Leaves the ID map before the children go, while the value can still be read. The document is
// returned because the caller needs it to take back the storage.
DOMDocumentImpl* DOMAttrImpl::releaseParts()
{
    DOMDocumentImpl* doc = DOMNodeImpl::beginRelease(this, fNode, fParent.fOwnerDocument);
    // The storage is reused: the ID table must not point at it any more.
    removeAttrFromIDNodeMap();
    fParent.release();
    return doc;
}

void DOMAttrImpl::release()
{
    releaseParts()->release(this, DOMMemoryManager::ATTR_OBJECT);
}

// The attribute leaves its element first, because the element's map orders attributes by name.
// With a non-empty namespace a new node takes over the content, so callers must go on with the
// returned node; otherwise this node is renamed in place.
DOMNode* DOMAttrImpl::rename(const XMLCh* namespaceURI, const XMLCh* name)
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    DOMElement* owner = getOwnerElement();
    const bool wasId = fNode.isIdAttr();
    if (owner)
        owner->removeAttributeNode(this);

    if (namespaceURI && *namespaceURI) {
        DOMAttrImpl* newAttr = static_cast<DOMAttrImpl*>(doc->createAttributeNS(namespaceURI, name));
        doc->transferUserData(&fNode, &newAttr->fNode);
        // The value moves in whichever form it has: the string pointer, or the children one at a
        // time in their old order.
        newAttr->fValue = fValue;
        fValue = nullptr;
        while (DOMNode* kid = fParent.fFirstChild) {
            fParent.removeChild(this, kid);
            newAttr->fParent.appendChildFast(newAttr, kid);
        }
        newAttr->fNode.isSpecified(fNode.isSpecified());
        if (owner)
            owner->setAttributeNodeNS(newAttr);
        if (wasId)
            newAttr->addAttrToIDNodeMap();
        DOMNodeImpl::callUserDataHandlers(newAttr, DOMUserDataHandler::NODE_RENAMED, this, newAttr);
        return newAttr;
    }

    if (!name || !doc->isXMLName(name))
        throwDOMError(DOMException::INVALID_CHARACTER_ERR, this);
    fName = doc->getPooledString(name);
    if (owner)
        owner->setAttributeNode(this);
    if (wasId)
        addAttrToIDNodeMap();
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_RENAMED, this, this);
    return this;
}

} // namespace tarkelc_3_1
