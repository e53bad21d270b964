/*
 * Creates, copies, compares, re-homes and frees document type nodes, including those made before a
 * document owns them. Ownerless nodes draw strings, maps and user data from one process-wide
 * document, and HoldingLock serialises much of that work. The initializer must run before such a
 * node is built and the terminator after the last is gone. setOwnerDocument carries a node's
 * content from the shared document into a real one. How a node is freed depends on whether it came
 * from a memory manager or from a document's heap, which fIsCreatedFromHeap records.
 */
#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>

#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/dom/DOMImplementationRegistry.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/dom/impl/DOMNamedNodeMapImpl.hpp>
#include <tarkelc/util/Mutexes.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

namespace {
// Guards the shared document below, whose heap, string pool and user data may be used by several
// threads through unrelated ownerless nodes.
XMLMutex* gHoldingMutex = nullptr;
DOMDocumentImpl* gHoldingDocument = nullptr;

const XMLCh kCore[] = u"Core";


// Sits directly in front of a node taken from a memory manager, so that a plain delete can find
// the manager again. The second pointer widens the header: with 8-byte pointers it takes 16 bytes,
// and the node starts 16 bytes into the block.
struct HeapHeader {
    MemoryManager* manager;
    void* pad;
};

// Holds the holding document's mutex when the document type has no owner.
class HoldingLock {
public:
    // Locks nothing when the node has an owner, or when the mutex does not exist because the
    // initializer has not run or the terminator already has.
    explicit HoldingLock(bool needed) : fMutex(needed ? gHoldingMutex : nullptr)
    {
        if (fMutex)
            fMutex->lock();
    }
    ~HoldingLock()
    {
        if (fMutex)
            fMutex->unlock();
    }
    HoldingLock(const HoldingLock&) = delete;
    HoldingLock& operator=(const HoldingLock&) = delete;

private:
    XMLMutex* fMutex;
};
} // namespace

void XMLInitializer::initializeDOMDocumentTypeImpl()
{
    // Both globals must be set before an ownerless node is built, because the constructors use
    // gHoldingDocument without testing it.
    gHoldingMutex = new (XMLPlatformUtils::fgMemoryManager) XMLMutex(XMLPlatformUtils::fgMemoryManager);
    DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(kCore);
    gHoldingDocument =
        castToDocumentImpl(impl->createDocument(XMLPlatformUtils::fgMemoryManager));
}

void XMLInitializer::terminateDOMDocumentTypeImpl()
{
    if (gHoldingDocument) {
        // Frees the heap that holds the strings and maps of ownerless nodes, so none of them may
        // be used afterwards. Clearing the pointers lets a later initialization start afresh.
        gHoldingDocument->release();
        gHoldingDocument = nullptr;
    }
    delete gHoldingMutex;
    gHoldingMutex = nullptr;
}

DOMDocumentImpl* DOMDocumentTypeImpl::getHoldingDocument()
{
    return gHoldingDocument;
}

void* DOMDocumentTypeImpl::operator new(std::size_t size, MemoryManager* manager)
{
    // One block holds header and node; the caller gets the address just past the header, which is
    // not the address the manager knows.
    HeapHeader* h = static_cast<HeapHeader*>(manager->allocate(sizeof(HeapHeader) + size));
    h->manager = manager;
    return h + 1;
}

// The language calls this form when a constructor throws after the matching new, for instance on a
// bad qualified name. The header already names the manager, so the argument is not needed.
void DOMDocumentTypeImpl::operator delete(void* p, MemoryManager*)
{
    operator delete(p);
}

void DOMDocumentTypeImpl::operator delete(void* p)
{
    if (!p)
        return;
    // Steps back to the start of the block, the address that allocate returned. This works only
    // for nodes made by the memory manager form of new.
    HeapHeader* h = static_cast<HeapHeader*>(p) - 1;
    h->manager->deallocate(h);
}

void DOMDocumentTypeImpl::makeMaps(DOMDocumentImpl* doc)
{
    // The document is passed in, not read from the node, because an ownerless node has none and
    // its maps go to the shared document.
    fEntities = new (doc) DOMNamedNodeMapImpl(this);
    fNotations = new (doc) DOMNamedNodeMapImpl(this);
    fElements = new (doc) DOMNamedNodeMapImpl(this);
}

DOMDocumentTypeImpl::DOMDocumentTypeImpl(DOMDocument* ownerDoc, const XMLCh* name, bool heap)
    : fNode(ownerDoc), fParent(ownerDoc), fChild(), fName(nullptr), fEntities(nullptr),
      fNotations(nullptr), fElements(nullptr), fPublicId(nullptr), fSystemId(nullptr),
      fInternalSubset(nullptr), fIntSubsetReading(false), fIsCreatedFromHeap(heap)
{
    // Held to the end of the constructor, since both the name pool and the map allocations touch
    // the shared document.
    HoldingLock lock(!ownerDoc);
    DOMDocumentImpl* doc = ownerDoc ? castToDocumentImpl(ownerDoc) : gHoldingDocument;
    fName = doc->getPooledString(name);
    makeMaps(doc);
}

DOMDocumentTypeImpl::DOMDocumentTypeImpl(DOMDocument* ownerDoc, const XMLCh* qualifiedName,
                                         const XMLCh* publicId, const XMLCh* systemId, bool heap)
    : fNode(ownerDoc), fParent(ownerDoc), fChild(), fName(nullptr), fEntities(nullptr),
      fNotations(nullptr), fElements(nullptr), fPublicId(nullptr), fSystemId(nullptr),
      fInternalSubset(nullptr), fIntSubsetReading(false), fIsCreatedFromHeap(heap)
{
    // The result is the position of the colon, 0 when there is no prefix, and negative for a
    // malformed name, which is rejected before the lock is taken.
    const int index = DOMDocumentImpl::indexofQualifiedName(qualifiedName);
    if (index < 0)
        throwDOMError(DOMException::NAMESPACE_ERR, ownerDoc);
    HoldingLock lock(!ownerDoc);
    DOMDocumentImpl* doc = ownerDoc ? castToDocumentImpl(ownerDoc) : gHoldingDocument;
    if (index > 0) {
        // The prefix is not terminated inside the qualified name, so it is copied out for the
        // check. For "a:bc" the index is 1: the prefix is the first character and the local part
        // starts at offset 2.
        const XMLCh* prefix = doc->getPooledNString(qualifiedName, static_cast<XMLSize_t>(index));
        const XMLCh* local = qualifiedName + index + 1;
        // An owner document applies its own name rules; without one the XML 1.0 rules are used.
        const bool valid = ownerDoc ? doc->isXMLName(prefix) && doc->isXMLName(local)
                                    : XMLChar1_0::isValidName(prefix) &&
                                          XMLChar1_0::isValidName(local);
        if (!valid)
            throwDOMError(DOMException::NAMESPACE_ERR, ownerDoc);
    }
    fName = doc->getPooledString(qualifiedName);
    fPublicId = doc->cloneString(publicId);
    fSystemId = doc->cloneString(systemId);
    makeMaps(doc);
}

// Copies share the name, identifiers and subset by pointer, which works because the copy stays
// with the same document. The maps are cloned, as each refers to its owning node. The heap flag
// comes from the caller, since it describes the copy's own storage.
DOMDocumentTypeImpl::DOMDocumentTypeImpl(const DOMDocumentTypeImpl& other, bool heap)
    : DOMNodeBase<DOMDocumentType, DOMDocumentTypeImpl>(other),
      fNode(other.fNode, other.fParent.fOwnerDocument), fParent(other.fParent), fChild(other.fChild),
      fName(other.fName), fEntities(nullptr), fNotations(nullptr), fElements(nullptr),
      fPublicId(other.fPublicId), fSystemId(other.fSystemId),
      fInternalSubset(other.fInternalSubset), fIntSubsetReading(other.fIntSubsetReading),
      fIsCreatedFromHeap(heap)
{
    HoldingLock lock(!other.fParent.fOwnerDocument);
    fEntities = other.fEntities->cloneMap(this);
    fNotations = other.fNotations->cloneMap(this);
    fElements = other.fElements->cloneMap(this);
}

DOMNamedNodeMap* DOMDocumentTypeImpl::getEntities() const
{
    return fEntities;
}

DOMNamedNodeMap* DOMDocumentTypeImpl::getNotations() const
{
    return fNotations;
}

DOMNode* DOMDocumentTypeImpl::cloneNode(bool deep) const
{
    DOMDocumentTypeImpl* copy = nullptr;
    if (fParent.fOwnerDocument) {
        DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
        copy = new (doc, DOMMemoryManager::DOCUMENT_TYPE_OBJECT) DOMDocumentTypeImpl(*this, false);
        if (deep)
            copy->fParent.cloneChildren(copy, this);
    } else {
        void* mem = nullptr;
        {
            // Covers just the allocation; the copy constructor takes the lock itself for its maps.
            HoldingLock lock(true);
            mem = gHoldingDocument->allocate(sizeof(DOMDocumentTypeImpl));
        }
        copy = new (mem) DOMDocumentTypeImpl(*this, false);
    }
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, copy);
    return copy;
}

namespace {
bool sameOptional(const XMLCh* a, const XMLCh* b)
{
    // A null string matches only another null.
    if (!a || !b)
        return a == b;
    return XMLString::equals(a, b);
}

bool sameMap(const DOMNamedNodeMap* a, const DOMNamedNodeMap* b)
{
    if (!a || !b)
        return a == b;
    const XMLSize_t len = a->getLength();
    if (len != b->getLength())
        return false;
    // Looks entries up by name, so order does not matter: x, y equals y, x. The equal lengths
    // checked above rule out extra entries in the second map.
    for (XMLSize_t i = 0; i < len; ++i) {
        const DOMNode* n = a->item(i);
        const DOMNode* m = b->getNamedItem(n->getNodeName());
        if (!m || !n->isEqualNode(m))
            return false;
    }
    return true;
}
} // namespace

bool DOMDocumentTypeImpl::isEqualNode(const DOMNode* arg) const
{
    if (arg == this)
        return true;
    // Comes before the cast, which relies on nodes of other types having been turned away here.
    if (!DOMNodeImpl::isEqualNode(this, arg))
        return false;
    const DOMDocumentType* other = static_cast<const DOMDocumentType*>(arg);
    if (!sameOptional(fPublicId, other->getPublicId()) ||
        !sameOptional(fSystemId, other->getSystemId()) ||
        !sameOptional(fInternalSubset, other->getInternalSubset()))
        return false;
    if (!sameMap(fNotations, other->getNotations()) || !sameMap(fEntities, other->getEntities()))
        return false;
    return DOMParentNode::isEqualNode(this, arg);
}

void* DOMDocumentTypeImpl::getFeature(const XMLCh* feature, const XMLCh*) const
{
    if (XMLString::equals(feature, XMLUni::fgTarkelcInterfaceDOMDocumentTypeImpl))
        return const_cast<DOMDocumentTypeImpl*>(this);
    return nullptr;
}

void* DOMDocumentTypeImpl::setUserData(const XMLCh* key, void* data, DOMUserDataHandler* handler)
{
    // User data of an ownerless node is kept by the shared document, hence the lock; a node with
    // an owner needs none.
    HoldingLock lock(!fParent.fOwnerDocument);
    return DOMNodeImpl::setUserData(this, key, data, handler);
}

void* DOMDocumentTypeImpl::getUserData(const XMLCh* key) const
{
    HoldingLock lock(!fParent.fOwnerDocument);
    return DOMNodeImpl::getUserData(this, key);
}

// Copies onto the heap of whichever document currently holds the node's content, so the string
// lives as long as that document.
const XMLCh* DOMDocumentTypeImpl::copyString(const XMLCh* value) const
{
    if (fParent.fOwnerDocument)
        return castToDocumentImpl(fParent.fOwnerDocument)->cloneString(value);
    HoldingLock lock(true);
    return gHoldingDocument->cloneString(value);
}

void DOMDocumentTypeImpl::setPublicId(const XMLCh* value)
{
    // Null leaves the present identifier in place, as in setSystemId, whereas setInternalSubset
    // clears its field on null.
    if (value)
        fPublicId = copyString(value);
}

void DOMDocumentTypeImpl::setSystemId(const XMLCh* value)
{
    if (value)
        fSystemId = copyString(value);
}

void DOMDocumentTypeImpl::setInternalSubset(const XMLCh* value)
{
    fInternalSubset = value ? copyString(value) : nullptr;
}

void DOMDocumentTypeImpl::setOwnerDocument(DOMDocument* doc)
{
    // A node that already has an owner, or is given none, just has its owner pointers changed; its
    // strings and maps stay where they are.
    if (fParent.fOwnerDocument || !doc) {
        fNode.setOwnerDocument(doc);
        fParent.setOwnerDocument(doc);
        return;
    }
    // Leaving the holding document: copy everything into the new one.
    DOMDocumentImpl* target = castToDocumentImpl(doc);
    fPublicId = target->cloneString(fPublicId);
    fSystemId = target->cloneString(fSystemId);
    fInternalSubset = target->cloneString(fInternalSubset);
    fName = target->getPooledString(fName);
    fNode.setOwnerDocument(doc);
    fParent.setOwnerDocument(doc);
    // The test avoids taking the lock when there is nothing to move.
    if (fNode.hasUserData()) {
        HoldingLock lock(true);
        target->takeUserData(gHoldingDocument, &fNode);
    }
    // Cloned after the owner pointers are switched, so that cloneMap, which is handed this node,
    // sees the new document.
    fEntities = fEntities->cloneMap(this);
    fNotations = fNotations->cloneMap(this);
    fElements = fElements->cloneMap(this);
}

void DOMDocumentTypeImpl::setReadOnly(bool readOnly, bool deep)
{
    DOMNodeImpl::setReadOnly(this, readOnly, deep);
    // The entity and notation maps are changed deeply whatever the deep argument says; fElements
    // is left alone.
    fEntities->setReadOnly(readOnly, true);
    fNotations->setReadOnly(readOnly, true);
}

void DOMDocumentTypeImpl::release()
{
    // An owned node may be released only once it is marked for release; otherwise the caller gets
    // INVALID_ACCESS_ERR.
    if (fNode.isOwned()) {
        if (!fNode.isToBeReleased())
            throwDOMError(DOMException::INVALID_ACCESS_ERR, this);
        // The document is going; only a free-standing object needs freeing.
        if (fIsCreatedFromHeap)
            delete this;
        return;
    }
    if (fIsCreatedFromHeap) {
        {
            // The inner block ends the lock before the node deletes itself. After that deletion no
            // member may be touched, hence the immediate return.
            HoldingLock lock(!fParent.fOwnerDocument);
            DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_DELETED, nullptr,
                                              nullptr);
        }
        delete this;
        return;
    }
    // A node on a document's heap gives up its children first, then returns its own storage to
    // that document under its object type.
    DOMDocumentImpl* doc = DOMNodeImpl::beginRelease(this, fNode, fParent.fOwnerDocument);
    fParent.release();
    doc->release(this, DOMMemoryManager::DOCUMENT_TYPE_OBJECT);
}

} // namespace tarkelc_3_1
