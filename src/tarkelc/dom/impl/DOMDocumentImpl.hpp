// The document node. It is also the factory of every node in it, the block
// allocator all of them live in, the pool of their shared names and the store
// of their user data.
#ifndef TARKELC_DOMDOCUMENTIMPL_HPP
#define TARKELC_DOMDOCUMENTIMPL_HPP

#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMMemoryManager.hpp>
#include <tarkelc/dom/DOMUserDataHandler.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMemory.hpp>

#include <cstring>

namespace tarkelc_3_1 {

class DOMDocumentOwner;

class DOMBuffer;
class DOMDeepNodeListImpl;
class DOMDeepNodeListPool;
class DOMNodeIDMap;
class DOMNodeVector;
class DOMTypeInfoImpl;
class MemoryManager;

class TARKELC_EXPORT DOMDocumentImpl : public XMemory,
                                       public DOMMemoryManager,
                                       public DOMNodeBase<DOMDocument, DOMDocumentImpl> {
public:
    static constexpr bool kParentPart = true;
    static constexpr bool kChildPart = false;

    using XMemory::operator new;
    using XMemory::operator delete;

    DOMDocumentImpl(DOMImplementation* domImpl,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Creates the document element (and attaches the doctype first).
    DOMDocumentImpl(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                    DOMDocumentType* doctype, DOMImplementation* domImpl,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DOMDocumentImpl() override;

    // DOMNode
    const XMLCh* getNodeName() const override;
    NodeType getNodeType() const override { return DOCUMENT_NODE; }
    DOMDocument* getOwnerDocument() const override { return nullptr; }
    DOMNode* cloneNode(bool deep) const override;
    DOMNode* insertBefore(DOMNode* newChild, DOMNode* refChild) override;
    DOMNode* replaceChild(DOMNode* newChild, DOMNode* oldChild) override;
    DOMNode* removeChild(DOMNode* oldChild) override;
    DOMNode* appendChild(DOMNode* newChild) override { return insertBefore(newChild, nullptr); }
    bool isSupported(const XMLCh* feature, const XMLCh* version) const override;
    const XMLCh* getBaseURI() const override { return fDocumentURI; }
    void* getFeature(const XMLCh* feature, const XMLCh* version) const override;
    // Asks the owner first (see DOMDocumentOwner): refused with
    // INVALID_STATE_ERR while the owner is still building the document.
    void release() override;
    // The owner that keeps this document, or null.
    void setOwner(DOMDocumentOwner* owner) { fOwner = owner; }

    // DOMDocument
    DOMElement* createElement(const XMLCh* tagName) override;
    DOMDocumentFragment* createDocumentFragment() override;
    DOMText* createTextNode(const XMLCh* data) override;
    DOMComment* createComment(const XMLCh* data) override;
    DOMCDATASection* createCDATASection(const XMLCh* data) override;
    DOMProcessingInstruction* createProcessingInstruction(const XMLCh* target,
                                                          const XMLCh* data) override;
    DOMAttr* createAttribute(const XMLCh* name) override;
    DOMEntityReference* createEntityReference(const XMLCh* name) override;
    DOMDocumentType* getDoctype() const override { return fDocType; }
    bool hasDoctype() const { return fDocType != nullptr; }
    DOMImplementation* getImplementation() const override { return fDOMImplementation; }
    DOMElement* getDocumentElement() const override { return fDocElement; }
    DOMNodeList* getElementsByTagName(const XMLCh* tagname) const override;
    DOMNode* importNode(const DOMNode* importedNode, bool deep) override
    {
        return importNode(importedNode, deep, false);
    }
    DOMElement* createElementNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName) override;
    DOMElement* createElementNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                const XMLFileLoc lineNum, const XMLFileLoc columnNum) override;
    DOMAttr* createAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName) override;
    DOMNodeList* getElementsByTagNameNS(const XMLCh* namespaceURI,
                                        const XMLCh* localName) const override;
    DOMElement* getElementById(const XMLCh* elementId) const override;
    const XMLCh* getInputEncoding() const override { return fInputEncoding; }
    const XMLCh* getXmlEncoding() const override { return fXmlEncoding; }
    bool getXmlStandalone() const override { return fXmlStandalone; }
    void setXmlStandalone(bool standalone) override { fXmlStandalone = standalone; }
    const XMLCh* getXmlVersion() const override { return fXmlVersion; }
    void setXmlVersion(const XMLCh* version) override;
    const XMLCh* getDocumentURI() const override { return fDocumentURI; }
    void setDocumentURI(const XMLCh* documentURI) override;
    bool getStrictErrorChecking() const override { return fErrorChecking; }
    void setStrictErrorChecking(bool strict) override { fErrorChecking = strict; }
    DOMNode* renameNode(DOMNode* n, const XMLCh* namespaceURI, const XMLCh* qualifiedName) override;
    DOMNode* adoptNode(DOMNode* source) override;
    void normalizeDocument() override;
    DOMConfiguration* getDOMConfig() const override;
    DOMEntity* createEntity(const XMLCh* name) override;
    DOMDocumentType* createDocumentType(const XMLCh* name) override;
    DOMDocumentType* createDocumentType(const XMLCh* qName, const XMLCh* publicId,
                                        const XMLCh* systemId) override;
    DOMNotation* createNotation(const XMLCh* name) override;

    // Range, traversal and XPath factories.
    DOMRange* createRange() override;
    DOMNodeIterator* createNodeIterator(DOMNode* root, DOMNodeFilter::ShowType whatToShow,
                                        DOMNodeFilter* filter,
                                        bool entityReferenceExpansion) override;
    DOMTreeWalker* createTreeWalker(DOMNode* root, DOMNodeFilter::ShowType whatToShow,
                                    DOMNodeFilter* filter, bool entityReferenceExpansion) override;
    DOMXPathExpression* createExpression(const XMLCh* expression,
                                         const DOMXPathNSResolver* resolver) override;
    DOMXPathNSResolver* createNSResolver(const DOMNode* nodeResolver) override;
    DOMXPathResult* evaluate(const XMLCh* expression, const DOMNode* contextNode,
                             const DOMXPathNSResolver* resolver, DOMXPathResult::ResultType type,
                             DOMXPathResult* result) override;

    // Parser-facing factories and setters.
    DOMElement* createElementNoCheck(const XMLCh* tagName);
    DOMEntityReference* createEntityReferenceByParser(const XMLCh* name);
    void setInputEncoding(const XMLCh* actualEncoding);
    void setXmlEncoding(const XMLCh* encoding);
    void setDocumentType(DOMDocumentType* doctype);
    void setErrorChecking(bool check) { fErrorChecking = check; }
    bool getErrorChecking() const { return fErrorChecking; }

    // Import with the cloning-document flag (true while cloning a whole document).
    DOMNode* importNode(const DOMNode* source, bool deep, bool cloningDoc);
    // importNode's steps: the copy of one node (deep is cleared for kinds
    // whose children are not taken), and what follows once its children are in.
    DOMNode* importShallow(const DOMNode* source, bool& deep, bool cloningDoc);
    void finishImport(const DOMNode* source, DOMNode* newnode, bool cloningDoc);

    // DOMMemoryManager
    XMLSize_t getMemoryAllocationBlockSize() const override { return fHeapAllocSize; }
    void setMemoryAllocationBlockSize(XMLSize_t size) override;
    void* allocate(XMLSize_t amount) override;
    void* allocate(XMLSize_t amount, NodeObjectType type) override;
    // allocate without the virtual call: the common case, room in the
    // current block, is handled inline.
    void* heapAllocate(XMLSize_t amount)
    {
        if (amount <= XMLInitializer::fgDOMHeapMaxSubAllocSize) {
            const XMLSize_t size = (amount + 7) & ~XMLSize_t(7);
            if (size <= fFreeBytesRemaining && size <= XMLInitializer::fgDOMHeapMaxSubAllocSize) {
                void* p = fFreePtr;
                fFreePtr += size;
                fFreeBytesRemaining -= size;
                return p;
            }
        }
        return allocateSlow(amount);
    }
    // heapAllocate of size bytes, a multiple of 8 that the caller knows to
    // be at most fgDOMHeapMaxSubAllocSize.
    void* heapAllocateShared(XMLSize_t size)
    {
        if (size <= fFreeBytesRemaining) {
            void* p = fFreePtr;
            fFreePtr += size;
            fFreeBytesRemaining -= size;
            return p;
        }
        return allocateSlow(size);
    }
    void* heapAllocate(XMLSize_t amount, NodeObjectType type)
    {
        if (fRecycleNodePtr)
            return allocate(amount, type);
        return heapAllocate(amount);
    }
    // Grows the most recent allocation p (of oldAmount bytes) to newAmount
    // bytes where it lies, when it is the last one taken from the current
    // block and the block has room; false otherwise (nothing changes).
    bool growInPlace(void* p, XMLSize_t oldAmount, XMLSize_t newAmount)
    {
        const XMLSize_t oldSize = (oldAmount + 7) & ~XMLSize_t(7);
        if (static_cast<char*>(p) + oldSize != fFreePtr || newAmount < oldAmount ||
            newAmount - oldAmount > fFreeBytesRemaining)
            return false;
        const XMLSize_t newSize = (newAmount + 7) & ~XMLSize_t(7);
        if (newSize - oldSize > fFreeBytesRemaining)
            return false;
        fFreePtr += newSize - oldSize;
        fFreeBytesRemaining -= newSize - oldSize;
        return true;
    }
    void release(DOMNode* object, NodeObjectType type) override;
    XMLCh* cloneString(const XMLCh* src) override;
    // cloneString of a non-null string, inline for the parser.
    XMLCh* copyString(const XMLCh* src)
    {
        XMLSize_t len = 0;
        while (src[len])
            ++len;
        XMLCh* copy = static_cast<XMLCh*>(heapAllocate((len + 1) * sizeof(XMLCh)));
        std::memcpy(copy, src, (len + 1) * sizeof(XMLCh));
        return copy;
    }

    MemoryManager* getMemoryManager() const { return fMemoryManager; }
    // castToDocumentImpl, inline for the node constructors.
    static DOMDocumentImpl* of(DOMDocument* doc) { return static_cast<DOMDocumentImpl*>(doc); }
    // Returns every heap block to the memory manager.
    void deleteHeap();

    // Shared copies of names: equal strings give the same address.
    const XMLCh* getPooledString(const XMLCh* src);
    const XMLCh* getPooledNString(const XMLCh* src, XMLSize_t n);
    // Null when the string was never pooled (no allocation).
    const XMLCh* findPooledString(const XMLCh* src) const;
    // A record of pooled names on the heap, for namespace-aware nodes.
    const DOMPooledNames* makeNames(const XMLCh* qname, const XMLCh* local, const XMLCh* prefix,
                                    const XMLCh* uri)
    {
        DOMPooledNames* names = static_cast<DOMPooledNames*>(heapAllocate(sizeof(DOMPooledNames)));
        *names = DOMPooledNames{qname, local, prefix, uri, DOMPooledNames::sortKeyOf(qname)};
        return names;
    }
    // The record of these pooled names, shared by every node that asks for
    // the same qualified name and namespace URI.
    const DOMPooledNames* sharedNames(const XMLCh* qname, const XMLCh* local, const XMLCh* prefix,
                                      const XMLCh* uri);
    // The pooled "prefix:localName".
    const XMLCh* getQualifiedName(const XMLCh* prefix, const XMLCh* localName);
    // A copy in file-URI form (see setDocumentURI); null for null or empty.
    const XMLCh* fileURIString(const XMLCh* uri);
    // relative resolved against base, copied onto the heap; null when it
    // cannot be resolved.
    const XMLCh* resolveURI(const XMLCh* base, const XMLCh* relative);

    void releaseBuffer(DOMBuffer* buffer);
    // A released buffer, preferably holding minCapacity; null when none.
    DOMBuffer* popBuffer(XMLSize_t minCapacity);
    bool hasReleasedBuffers() const { return fRecycleBufferPtr != nullptr; }
    // Buffer objects that carry a released array to the pool above (a
    // character-data node holds its buffer in itself): one kept from an
    // earlier reuse, or a new one.
    DOMBuffer* takeBufferHolder();
    void keepBufferHolder(DOMBuffer* holder);
    bool hasReleasedNodes() const { return fRecycleNodePtr != nullptr; }

    // Bookkeeping.
    void changed() { ++fChanges; }
    int changes() const { return fChanges; }
    DOMNodeIDMap* getNodeIDMap() const { return fNodeIDMap; }
    DOMNodeIDMap* getOrCreateNodeIDMap();
    bool isXMLName(const XMLCh* s) const;
    bool isXML11() const;
    static bool isKidOK(const DOMNode* parent, const DOMNode* child);
    static int indexofQualifiedName(const XMLCh* qName);
    DOMNodeList* getDeepNodeList(const DOMNode* rootNode, const XMLCh* tagName);
    DOMNodeList* getDeepNodeList(const DOMNode* rootNode, const XMLCh* namespaceURI,
                                 const XMLCh* localName);

    // Type information of elements and attributes, kept here rather than in
    // every node: few documents have any. Null when the node has none.
    const DOMTypeInfoImpl* getSchemaType(const DOMNodeImpl* n) const
    {
        return n->hasSchemaType() ? findSchemaType(n) : nullptr;
    }
    void setSchemaType(DOMNodeImpl* n, const DOMTypeInfoImpl* typeInfo);

    // User data of the nodes of this document.
    void* setUserData(DOMNodeImpl* n, const XMLCh* key, void* data, DOMUserDataHandler* handler);
    void* getUserData(const DOMNodeImpl* n, const XMLCh* key) const;
    void callUserDataHandlers(const DOMNodeImpl* n, DOMUserDataHandler::DOMOperationType operation,
                              const DOMNode* src, DOMNode* dst) const;
    void transferUserData(DOMNodeImpl* n1, DOMNodeImpl* n2);
    // Moves the records of n kept by another document into this one.
    void takeUserData(DOMDocumentImpl* from, DOMNodeImpl* n);
    void releaseDocNotifyUserData(DOMNode* object);

    // DOMNode user data goes to the table above.
    using DOMNodeBase<DOMDocument, DOMDocumentImpl>::setUserData;
    using DOMNodeBase<DOMDocument, DOMDocumentImpl>::getUserData;

    DOMNodeImpl fNode;
    DOMParentNode fParent;

private:
    DOMDocumentImpl(const DOMDocumentImpl&) = delete;
    DOMDocumentImpl& operator=(const DOMDocumentImpl&) = delete;

    struct PoolEntry;
    struct UserDataRecord;
    struct PtrStack;

    void initialise();
    void* allocateBlock(XMLSize_t size);
    void* allocateSlow(XMLSize_t amount);
    PoolEntry* findPoolEntry(const XMLCh* src, XMLSize_t n, XMLUInt32 hash) const;
    void growNameTable();
    void freeNameTable();
    void checkName(const XMLCh* name) const;
    UserDataRecord** findUserData(const DOMNodeImpl* n, const XMLCh* key) const;
    void removeAllUserData(const DOMNodeImpl* n);
    void growUserDataTable();
    void destroyUserDataTable();
    const DOMTypeInfoImpl* findSchemaType(const DOMNodeImpl* n) const;
    struct SchemaTypeSlot;
    void pushStack(PtrStack& stack, void* item);
    void freeStack(PtrStack& stack);

    DOMNodeIDMap* fNodeIDMap;
    const XMLCh* fInputEncoding;
    const XMLCh* fXmlEncoding;
    bool fXmlStandalone;
    bool fErrorChecking;
    const XMLCh* fXmlVersion;
    const XMLCh* fDocumentURI;
    DOMConfiguration* fDOMConfiguration;

    // User data: chained by node, so one bucket holds all records of a node.
    UserDataRecord** fUserDataTable;
    XMLSize_t fUserDataBuckets;
    XMLSize_t fUserDataCount;

    // Type information by node part: open addressing, a power of two of
    // slots, at most half of them used.
    SchemaTypeSlot* fSchemaTypes;
    // Shared name records by (qualified name, URI): open addressing, at
    // most half full.
    const DOMPooledNames** fNameRecords;
    XMLSize_t fNameRecordMask;
    XMLSize_t fNameRecordCount;
    XMLSize_t fSchemaTypeMask;
    XMLSize_t fSchemaTypeCount;

    // Heap: current block, free pointer, bytes left, next block size.
    void* fCurrentBlock;
    char* fFreePtr;
    XMLSize_t fFreeBytesRemaining;
    XMLSize_t fHeapAllocSize;

    // Released node storage, one stack per node object type (an array of 15
    // made on first release), and released character buffers.
    PtrStack* fRecycleNodePtr;
    PtrStack* fRecycleBufferPtr;
    PtrStack* fSpareHolderPtr;

    DOMDeepNodeListPool* fNodeListPool;
    DOMDocumentType* fDocType;
    DOMElement* fDocElement;

    // The name pool: chained buckets, a power of two of them, doubled when
    // the pool holds as many names as there are buckets.
    PoolEntry** fNameTable;
    XMLSize_t fNameBuckets;
    XMLSize_t fNameCount;

    MemoryManager* fMemoryManager;
    DOMDocumentOwner* fOwner = nullptr;
    DOMImplementation* fDOMImplementation;
    int fChanges;
};

} // namespace tarkelc_3_1

#endif
