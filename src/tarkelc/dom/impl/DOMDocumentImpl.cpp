/*
 * Runs a document and what its nodes share: a chain of heap blocks that storage is cut from,
 * stacks of released node and buffer storage that are tried before new space, and tables for
 * pooled names, schema types and user data. Factories build nodes against this document, and
 * import and clone copy through those same factories. A pooled string has one address per text, so
 * the name-record and user-data tables compare pointers instead of characters. Memory in the
 * blocks goes back as a whole when the document is destroyed; release() calls the deletion
 * handlers before that.
 */
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/impl/DOMAttrImpl.hpp>
#include <tarkelc/dom/impl/DOMAttrNSImpl.hpp>
#include <tarkelc/dom/impl/DOMBuffer.hpp>
#include <tarkelc/dom/impl/DOMCDATASectionImpl.hpp>
#include <tarkelc/dom/impl/DOMCommentImpl.hpp>
#include <tarkelc/dom/impl/DOMDeepNodeListImpl.hpp>
#include <tarkelc/dom/impl/DOMDeepNodeListPool.hpp>
#include <tarkelc/dom/impl/DOMDocumentFragmentImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tarkelc/dom/impl/DOMElementNSImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityReferenceImpl.hpp>
#include <tarkelc/dom/impl/DOMHeapBlockCache.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/dom/impl/DOMNamedNodeMapImpl.hpp>
#include <tarkelc/dom/impl/DOMNodeIDMap.hpp>
#include <tarkelc/dom/impl/DOMNotationImpl.hpp>
#include <tarkelc/dom/impl/DOMProcessingInstructionImpl.hpp>
#include <tarkelc/dom/impl/DOMTextImpl.hpp>
#include <tarkelc/dom/impl/DOMTreeWalk.hpp>
#include <tarkelc/dom/impl/DOMTypeInfoImpl.hpp>
#include <tarkelc/dom/impl/XSDElementNSImpl.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/util/XMLUri.hpp>

#include <cstdint>
#include <cstring>
#include <limits>

namespace tarkelc_3_1 {

namespace {
const XMLCh kDocumentName[] = u"#document";
const XMLCh kEmpty[] = u"";
const XMLCh kPlusMemoryManager[] = u"+DOMMemoryManager";
const XMLCh kPlusDocumentImpl[] = u"+DOMDocumentImpl";

// A block starts with the link to the next block and its size (0 for a
// block made for one large request, which is never kept for reuse).
const XMLSize_t kHeaderSize = 16;

// The link sits in the first word and the size in the second. deleteHeap reads both back by
// position, and allocateSlow rewrites the link of the current block when it hooks a large block
// in. The two words must fit in kHeaderSize, which they fill exactly when pointers and sizes take
// 8 bytes.
void setBlockHeader(char* block, void* next, XMLSize_t size)
{
    reinterpret_cast<void**>(block)[0] = next;
    reinterpret_cast<XMLSize_t*>(block)[1] = size;
}
// Half the range leaves room to add the rounding and the header to an accepted amount without
// wrapping around zero.
const XMLSize_t kMaxRequest = std::numeric_limits<XMLSize_t>::max() / 2;

// Adds 7 and clears the low three bits: 13 becomes 20 and then 16, while 16 becomes 23 and then 16
// again.
XMLSize_t roundUp8(XMLSize_t n)
{
    return (n + 7) & ~XMLSize_t(7);
}
} // namespace

// One pooled name with its text in the same allocation: chars is declared with one unit but the
// entry is allocated longer, so entries must not be copied by value. The stored hash lets
// growNameTable move an entry without reading its text.
struct DOMDocumentImpl::PoolEntry {
    PoolEntry* next;
    XMLUInt32 hash;
    XMLUInt32 length;
    XMLCh chars[1];
};

// One record per node and key, chained in the bucket of its node. Records come from the memory
// manager and not from the heap blocks, so they must be deallocated one by one. No record is made
// for null data, which setUserData takes as a removal.
struct DOMDocumentImpl::UserDataRecord {
    UserDataRecord* next;
    const DOMNodeImpl* node;
    const XMLCh* key;
    void* data;
    DOMUserDataHandler* handler;
};

// A growable stack of raw pointers. Three zero fields make a valid empty one, which is why new
// stacks are zeroed and not constructed. freeStack gives back the array and leaves alone what the
// items point to.
struct DOMDocumentImpl::PtrStack {
    void** items;
    XMLSize_t count;
    XMLSize_t capacity;
};

// ---------------------------------------------------------------------------
// Construction and destruction

DOMDocumentImpl::DOMDocumentImpl(DOMImplementation* domImpl, MemoryManager* const manager)
    : fNode(this), fParent(this), fMemoryManager(manager), fDOMImplementation(domImpl)
{
    initialise();
}

// qualifiedName may be null for a document without a root, but then namespaceURI must be null too,
// or NAMESPACE_ERR is thrown. The doctype is appended ahead of the root, so it comes first among
// the children.
DOMDocumentImpl::DOMDocumentImpl(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                 DOMDocumentType* doctype, DOMImplementation* domImpl,
                                 MemoryManager* const manager)
    : fNode(this), fParent(this), fMemoryManager(manager), fDOMImplementation(domImpl)
{
    initialise();
    try {
        if (!qualifiedName && namespaceURI)
            throwDOMError(DOMException::NAMESPACE_ERR, nullptr);
        // The element is made before the doctype is taken, so that a bad
        // name leaves the doctype as it was.
        DOMElement* root = qualifiedName ? createElementNS(namespaceURI, qualifiedName) : nullptr;
        setDocumentType(doctype);
        if (root)
            appendChild(root);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the tables and
        // blocks are given back here before the exception goes on.
        destroyUserDataTable();
        fMemoryManager->deallocate(fSchemaTypes);
        fMemoryManager->deallocate(fNameRecords);
        freeNameTable();
        deleteHeap();
        throw;
    }
}

// Shared by both constructors and run first in their bodies, because null and zero are the states
// that the lazily made structures test: with no free bytes the first small heap request takes a
// block, and the tables, the ID map and the recycling stacks are made on first use. A new field of
// this kind needs its starting value here.
void DOMDocumentImpl::initialise()
{
    fNodeIDMap = nullptr;
    fInputEncoding = nullptr;
    fXmlEncoding = nullptr;
    fXmlStandalone = false;
    fErrorChecking = true;
    fXmlVersion = nullptr;
    fDocumentURI = nullptr;
    fDOMConfiguration = nullptr;
    fUserDataTable = nullptr;
    fUserDataBuckets = 0;
    fUserDataCount = 0;
    fSchemaTypes = nullptr;
    fNameRecords = nullptr;
    fNameRecordMask = 0;
    fNameRecordCount = 0;
    fSchemaTypeMask = 0;
    fSchemaTypeCount = 0;
    fCurrentBlock = nullptr;
    fFreePtr = nullptr;
    fFreeBytesRemaining = 0;
    // Starts at the configured size and is doubled by allocateSlow, so small documents stay small
    // and large ones need fewer blocks.
    fHeapAllocSize = XMLInitializer::fgDOMHeapInitialAllocSize;
    fRecycleNodePtr = nullptr;
    fRecycleBufferPtr = nullptr;
    fSpareHolderPtr = nullptr;
    fNodeListPool = nullptr;
    fDocType = nullptr;
    fDocElement = nullptr;
    fNameTable = nullptr;
    fNameBuckets = 0;
    fNameCount = 0;
    fChanges = 0;
}

// The arrays of the stacks and tables lie outside the blocks and are freed separately.
// freeNameTable gives back just the bucket array; the entries, and the strings handed out from
// them, end with deleteHeap. User-data handlers are not called on this path.
DOMDocumentImpl::~DOMDocumentImpl()
{
    // Node destructors are not run: their storage goes with the blocks.
    destroyUserDataTable();
    if (fRecycleNodePtr) {
        // One stack per object type. The same 15 is the size allocated in release(object, type)
        // and the bound tested there and in allocate(amount, type), so these places have to change
        // together.
        for (XMLSize_t i = 0; i < 15; ++i)
            freeStack(fRecycleNodePtr[i]);
        fMemoryManager->deallocate(fRecycleNodePtr);
        fRecycleNodePtr = nullptr;
    }
    if (fRecycleBufferPtr) {
        freeStack(*fRecycleBufferPtr);
        fMemoryManager->deallocate(fRecycleBufferPtr);
        fRecycleBufferPtr = nullptr;
    }
    if (fSpareHolderPtr) {
        freeStack(*fSpareHolderPtr);
        fMemoryManager->deallocate(fSpareHolderPtr);
        fSpareHolderPtr = nullptr;
    }
    fMemoryManager->deallocate(fSchemaTypes);
    fMemoryManager->deallocate(fNameRecords);
    freeNameTable();
    deleteHeap();
}

// Deletion handlers run first, while the tree and the heap still exist: the document's own, then
// those of the records left in the table. The doctype is marked and released next, and last the
// object deletes itself, so the caller must not touch the document or its nodes afterwards.
void DOMDocumentImpl::release()
{
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_DELETED, nullptr, nullptr);
    if (fUserDataTable)
        releaseDocNotifyUserData(this);
    if (fDocType) {
        castToNodeImpl(fDocType)->isToBeReleased(true);
        fDocType->release();
        fDocType = nullptr;
    }
    delete this;
}

// ---------------------------------------------------------------------------
// Heap

void* DOMDocumentImpl::allocateBlock(XMLSize_t size)
{
    return fMemoryManager->allocate(size);
}

void* DOMDocumentImpl::allocate(XMLSize_t amount)
{
    return heapAllocate(amount);
}

// Serves a request in one of two ways. An amount above the largest sub-allocation gets its own
// block; a smaller one is cut from the front of the current block, after a new block was taken if
// too little is left. Neither kind can be given back singly.
void* DOMDocumentImpl::allocateSlow(XMLSize_t amount)
{
    if (amount > kMaxRequest)
        throw OutOfMemoryException();
    const XMLSize_t size = roundUp8(amount);

    if (size > XMLInitializer::fgDOMHeapMaxSubAllocSize) {
        // A block of its own, linked behind the current one.
        char* block = static_cast<char*>(allocateBlock(size + kHeaderSize));
        // Linking the block second in the chain leaves the current block and its free tail in use
        // for later small requests. With no current block it becomes the head with zero free
        // bytes, so the next small request puts a fresh block in front of it.
        if (fCurrentBlock) {
            setBlockHeader(block, *static_cast<void**>(fCurrentBlock), 0);
            *static_cast<void**>(fCurrentBlock) = block;
        } else {
            setBlockHeader(block, nullptr, 0);
            fCurrentBlock = block;
            fFreePtr = nullptr;
            fFreeBytesRemaining = 0;
        }
        return block + kHeaderSize;
    }

    if (fFreeBytesRemaining < size) {
        // The tail of the current block is abandoned.
        XMLSize_t blockSize = fHeapAllocSize;
        // The block must hold this request and its header even when the usual block size is
        // smaller.
        if (blockSize < size + kHeaderSize)
            blockSize = size + kHeaderSize;
        // Blocks that deleteHeap handed to the cache can come back here; on null the memory
        // manager supplies one. Either way blockSize is what the header records.
        char* block = static_cast<char*>(DOMHeapBlockCache::take(fMemoryManager, blockSize));
        if (!block)
            block = static_cast<char*>(allocateBlock(blockSize));
        setBlockHeader(block, fCurrentBlock, blockSize);
        fCurrentBlock = block;
        fFreePtr = block + kHeaderSize;
        fFreeBytesRemaining = blockSize - kHeaderSize;
        // Doubling stops once the size has reached the maximum. A request that forced a larger
        // block does not feed its size in here, since blockSize is a separate copy.
        if (fHeapAllocSize < XMLInitializer::fgDOMHeapMaxAllocSize)
            fHeapAllocSize *= 2;
    }
    void* p = fFreePtr;
    fFreePtr += size;
    fFreeBytesRemaining -= size;
    return p;
}

// A size not above the largest sub-allocation is ignored without notice. Otherwise it applies to
// blocks taken from now on; the current block stays as it is.
void DOMDocumentImpl::setMemoryAllocationBlockSize(XMLSize_t size)
{
    if (size > XMLInitializer::fgDOMHeapMaxSubAllocSize)
        fHeapAllocSize = size;
}

// Link and size are read before the block is passed on, since afterwards it belongs to the cache
// or is freed. Pooled names and cloned strings end here, so nothing may use them later.
void DOMDocumentImpl::deleteHeap()
{
    while (fCurrentBlock) {
        void* next = *static_cast<void**>(fCurrentBlock);
        const XMLSize_t size = static_cast<XMLSize_t*>(fCurrentBlock)[1];
        if (!size || !DOMHeapBlockCache::keep(fMemoryManager, fCurrentBlock, size))
            fMemoryManager->deallocate(fCurrentBlock);
        fCurrentBlock = next;
    }
    fFreePtr = nullptr;
    fFreeBytesRemaining = 0;
}

// Capacity goes 15, 30, 60 and so on. The larger array is allocated before the old one is freed,
// so a failed allocation leaves the stack as it was.
void DOMDocumentImpl::pushStack(PtrStack& stack, void* item)
{
    if (stack.count == stack.capacity) {
        const XMLSize_t newCap = stack.capacity ? stack.capacity * 2 : 15;
        void** grown = static_cast<void**>(fMemoryManager->allocate(newCap * sizeof(void*)));
        // With nothing stored items may be null, and memcpy needs valid pointers even for zero
        // bytes.
        if (stack.count)
            std::memcpy(grown, stack.items, stack.count * sizeof(void*));
        fMemoryManager->deallocate(stack.items);
        stack.items = grown;
        stack.capacity = newCap;
    }
    stack.items[stack.count++] = item;
}

void DOMDocumentImpl::freeStack(PtrStack& stack)
{
    fMemoryManager->deallocate(stack.items);
    stack.items = nullptr;
    stack.count = 0;
    stack.capacity = 0;
}

// Storage of a released object of the same type is handed out first, the latest released first.
// amount is not compared with it, so objects allocated under one type must have the same size. The
// cast to unsigned makes a negative type fail the range test too; a type out of range is served
// from the heap.
void* DOMDocumentImpl::allocate(XMLSize_t amount, NodeObjectType type)
{
    if (fRecycleNodePtr && static_cast<unsigned>(type) < 15) {
        PtrStack& stack = fRecycleNodePtr[type];
        if (stack.count)
            return stack.items[--stack.count];
    }
    return heapAllocate(amount);
}

// Keeps the storage for the next allocation of the same type, so the pointer must not be used
// afterwards. The dynamic_cast works from the object's dynamic type, so the node must still be a
// constructed object when it comes here. Null, or a type without a stack, is ignored.
void DOMDocumentImpl::release(DOMNode* object, NodeObjectType type)
{
    if (!object || static_cast<unsigned>(type) >= 15)
        return;
    if (!fRecycleNodePtr) {
        fRecycleNodePtr = static_cast<PtrStack*>(fMemoryManager->allocate(15 * sizeof(PtrStack)));
        std::memset(static_cast<void*>(fRecycleNodePtr), 0, 15 * sizeof(PtrStack));
    }
    // The start of the whole object, whatever its bases.
    pushStack(fRecycleNodePtr[type], dynamic_cast<void*>(object));
}

// Makes a copy of its own for each call, unlike getPooledString, so its address says nothing about
// equality. The copy lasts as long as the document. Null gives null.
XMLCh* DOMDocumentImpl::cloneString(const XMLCh* src)
{
    if (!src)
        return nullptr;
    const XMLSize_t len = XMLString::stringLen(src);
    // The characters and the terminator, rounded up to a multiple of 4 bytes: two characters need
    // 6 bytes and take 8.
    const XMLSize_t bytes = ((len + 1) * sizeof(XMLCh) + 3) & ~XMLSize_t(3);
    XMLCh* copy = static_cast<XMLCh*>(heapAllocate(bytes));
    std::memcpy(copy, src, (len + 1) * sizeof(XMLCh));
    return copy;
}

// ---------------------------------------------------------------------------
// Pooled strings

const XMLCh* DOMDocumentImpl::getPooledString(const XMLCh* src)
{
    if (!src)
        return nullptr;
    return getPooledNString(src, XMLString::stringLen(src));
}

namespace {
// The hash of a pooled name, seeded per process: names come from
// documents, and an unseeded hash would let one build a set that all falls
// into one bucket.
XMLUInt32 nameHash(const XMLCh* src, XMLSize_t n)
{
    return static_cast<XMLUInt32>(SeededStringHasher::hashUnits(src, n, SeededStringHasher::seed()));
}

// A power of two, and doubling keeps it one, because a bucket is picked by masking the hash with
// fNameBuckets - 1.
const XMLSize_t kInitialNameBuckets = 256;
} // namespace

// The characters are compared once hash and length agree, so memcmp stays within both strings and
// src needs no terminator.
DOMDocumentImpl::PoolEntry* DOMDocumentImpl::findPoolEntry(const XMLCh* src, XMLSize_t n,
                                                            XMLUInt32 hash) const
{
    if (!fNameTable)
        return nullptr;
    for (PoolEntry* e = fNameTable[hash & (fNameBuckets - 1)]; e; e = e->next) {
        if (e->hash == hash && e->length == n &&
            std::memcmp(e->chars, src, n * sizeof(XMLCh)) == 0)
            return e;
    }
    return nullptr;
}

// Entries stay where they are in memory and are relinked by their stored hash, so strings handed
// out earlier remain valid. Doubling brings one more hash bit into play: an entry with hash 300
// moves from bucket 44 of 256 to bucket 300 of 512.
void DOMDocumentImpl::growNameTable()
{
    const XMLSize_t buckets = fNameBuckets ? fNameBuckets * 2 : kInitialNameBuckets;
    PoolEntry** table =
        static_cast<PoolEntry**>(fMemoryManager->allocate(buckets * sizeof(PoolEntry*)));
    std::memset(table, 0, buckets * sizeof(PoolEntry*));
    for (XMLSize_t i = 0; i < fNameBuckets; ++i) {
        PoolEntry* e = fNameTable[i];
        while (e) {
            PoolEntry* next = e->next;
            PoolEntry*& head = table[e->hash & (buckets - 1)];
            e->next = head;
            head = e;
            e = next;
        }
    }
    fMemoryManager->deallocate(fNameTable);
    fNameTable = table;
    fNameBuckets = buckets;
}

void DOMDocumentImpl::freeNameTable()
{
    fMemoryManager->deallocate(fNameTable);
    fNameTable = nullptr;
    fNameBuckets = 0;
    fNameCount = 0;
}

// Returns the one stored copy of these n units, adding it when absent, so that the same text gives
// the same address as long as the document lives. Code that compares pooled names by pointer
// depends on this. src needs no terminator; the copy gets one.
const XMLCh* DOMDocumentImpl::getPooledNString(const XMLCh* src, XMLSize_t n)
{
    if (!src)
        return nullptr;
    // Longer names than a 32-bit length are never pooled twice alike; they
    // are refused as the heap would refuse them.
    if (n > kMaxRequest / sizeof(XMLCh) || n >= 0xffffffffu)
        throw OutOfMemoryException();
    const XMLUInt32 hash = nameHash(src, n);
    if (PoolEntry* found = findPoolEntry(src, n, hash))
        return found->chars;
    // Growth waits until the name is known to be new and keeps the average at one entry per bucket
    // or less. Without a table both numbers are 0, so the first name creates it.
    if (fNameCount >= fNameBuckets)
        growNameTable();
    // Counted up to the start of chars, then n units and a terminator: with 8-byte pointers a
    // three-letter name takes 16 + 8 = 24 bytes. The entry is linked in after it is filled, so an
    // exception from the heap leaves the table intact.
    PoolEntry* e =
        static_cast<PoolEntry*>(heapAllocate(offsetof(PoolEntry, chars) + (n + 1) * sizeof(XMLCh)));
    e->hash = hash;
    e->length = static_cast<XMLUInt32>(n);
    std::memcpy(e->chars, src, n * sizeof(XMLCh));
    e->chars[n] = 0;
    PoolEntry*& head = fNameTable[hash & (fNameBuckets - 1)];
    e->next = head;
    head = e;
    ++fNameCount;
    return e->chars;
}

// Looks without adding. Null for a non-null src means that the text was not pooled in this
// document, so nothing keyed by a pooled address can match it.
const XMLCh* DOMDocumentImpl::findPooledString(const XMLCh* src) const
{
    if (!src)
        return nullptr;
    const XMLSize_t n = XMLString::stringLen(src);
    const PoolEntry* e = findPoolEntry(src, n, nameHash(src, n));
    return e ? e->chars : nullptr;
}

namespace {
// Hashes the addresses and not the text, so equal names must come in with equal addresses, as
// pooled strings do. The factor 31 makes the order of the two count; the product spreads the
// address bits upward and the shift takes its upper half.
XMLSize_t namesHash(const XMLCh* qname, const XMLCh* uri)
{
    const std::uint64_t v = reinterpret_cast<std::uintptr_t>(qname) * 31 +
                            reinterpret_cast<std::uintptr_t>(uri);
    return static_cast<XMLSize_t>((v * 0x9e3779b97f4a7c15ull) >> 32);
}
} // namespace

// Gives one shared record for a combination of the four strings. They must be pooled, because
// equal text at another address would get a second record. The table uses linear probing: a taken
// slot sends the search to the next one, wrapping at the end through the mask, and a null slot
// shows that the record is absent.
const DOMPooledNames* DOMDocumentImpl::sharedNames(const XMLCh* qname, const XMLCh* local,
                                                   const XMLCh* prefix, const XMLCh* uri)
{
    // Keeps at least half the slots null, which is what makes the probing loops end. With 32
    // records in 64 slots, 2 * 33 = 66 is above 64 and the table goes to 128. This comes before
    // the search, so that the index found below is still right for the insertion.
    if (2 * (fNameRecordCount + 1) > (fNameRecords ? fNameRecordMask + 1 : 0)) {
        const XMLSize_t oldSize = fNameRecords ? fNameRecordMask + 1 : 0;
        const XMLSize_t size = oldSize ? oldSize * 2 : 64;
        const DOMPooledNames** grown = static_cast<const DOMPooledNames**>(
            fMemoryManager->allocate(size * sizeof(const DOMPooledNames*)));
        std::memset(static_cast<void*>(grown), 0, size * sizeof(const DOMPooledNames*));
        for (XMLSize_t i = 0; i < oldSize; ++i) {
            const DOMPooledNames* r = fNameRecords[i];
            if (!r)
                continue;
            // The wider mask can give a record another home slot, so each is placed anew. No
            // comparison is needed, since the records of the old table are distinct.
            XMLSize_t j = namesHash(r->qname, r->uri) & (size - 1);
            while (grown[j])
                j = (j + 1) & (size - 1);
            grown[j] = r;
        }
        fMemoryManager->deallocate(fNameRecords);
        fNameRecords = grown;
        fNameRecordMask = size - 1;
    }
    XMLSize_t i = namesHash(qname, uri) & fNameRecordMask;
    for (; fNameRecords[i]; i = (i + 1) & fNameRecordMask) {
        const DOMPooledNames* r = fNameRecords[i];
        if (r->qname == qname && r->uri == uri && r->local == local && r->prefix == prefix)
            return r;
    }
    // If this throws, slot i is still null and the count unchanged, so the table stays consistent.
    const DOMPooledNames* made = makeNames(qname, local, prefix, uri);
    fNameRecords[i] = made;
    ++fNameRecordCount;
    return made;
}

// Joins the parts in a scratch buffer and pools the result: "xs" and "int" give a total of 2 + 1 +
// 3 = 6 and the name "xs:int". The colon is written whatever the length of prefix, so this is for
// names that have one.
const XMLCh* DOMDocumentImpl::getQualifiedName(const XMLCh* prefix, const XMLCh* localName)
{
    const XMLSize_t plen = XMLString::stringLen(prefix);
    const XMLSize_t llen = XMLString::stringLen(localName);
    XMLCh local[256];
    const XMLSize_t total = plen + 1 + llen;
    // The local array holds 255 units and the terminator. A longer name takes a temporary array,
    // to be freed on the normal and on the throwing path, since the pool keeps its own copy.
    XMLCh* buf = total < 256 ? local
                             : static_cast<XMLCh*>(fMemoryManager->allocate((total + 1) * sizeof(XMLCh)));
    std::memcpy(buf, prefix, plen * sizeof(XMLCh));
    buf[plen] = u':';
    std::memcpy(buf + plen + 1, localName, llen * sizeof(XMLCh));
    buf[total] = 0;
    const XMLCh* pooled = nullptr;
    try {
        pooled = getPooledNString(buf, total);
    } catch (...) {
        if (buf != local)
            fMemoryManager->deallocate(buf);
        throw;
    }
    if (buf != local)
        fMemoryManager->deallocate(buf);
    return pooled;
}

// ---------------------------------------------------------------------------
// Character buffers

DOMBuffer* DOMDocumentImpl::takeBufferHolder()
{
    // A holder put aside earlier comes back as it stands, without its constructor running again,
    // so the taker must set its contents.
    if (fSpareHolderPtr && fSpareHolderPtr->count)
        return static_cast<DOMBuffer*>(fSpareHolderPtr->items[--fSpareHolderPtr->count]);
    return new (this) DOMBuffer();
}

void DOMDocumentImpl::keepBufferHolder(DOMBuffer* holder)
{
    if (!fSpareHolderPtr) {
        fSpareHolderPtr = static_cast<PtrStack*>(fMemoryManager->allocate(sizeof(PtrStack)));
        fSpareHolderPtr->items = nullptr;
        fSpareHolderPtr->count = 0;
        fSpareHolderPtr->capacity = 0;
    }
    pushStack(*fSpareHolderPtr, holder);
}

// Offers the buffer to later popBuffer calls. The releasing side must not touch it from then on,
// since the next taker gets the same object.
void DOMDocumentImpl::releaseBuffer(DOMBuffer* buffer)
{
    if (!fRecycleBufferPtr) {
        fRecycleBufferPtr = static_cast<PtrStack*>(fMemoryManager->allocate(sizeof(PtrStack)));
        fRecycleBufferPtr->items = nullptr;
        fRecycleBufferPtr->count = 0;
        fRecycleBufferPtr->capacity = 0;
    }
    pushStack(*fRecycleBufferPtr, buffer);
}

// Prefers a buffer of at least minCapacity but does not promise one. With capacities 50, 20, 40
// from oldest to newest, a request for 30 gets the 40. A request for 45 passes 40 and 20, leaves
// the 50 untested and gets the 40 as well, so the caller must check the capacity. Null means that
// there was nothing to reuse.
DOMBuffer* DOMDocumentImpl::popBuffer(XMLSize_t minCapacity)
{
    if (!fRecycleBufferPtr || !fRecycleBufferPtr->count)
        return nullptr;
    PtrStack& stack = *fRecycleBufferPtr;
    XMLSize_t pick = stack.count - 1;
    // From the newest down to, not including, the oldest: the first that is
    // big enough; else the newest (the caller grows it).
    for (XMLSize_t i = stack.count - 1; i > 0; --i) {
        if (static_cast<DOMBuffer*>(stack.items[i])->getCapacity() >= minCapacity) {
            pick = i;
            break;
        }
    }
    DOMBuffer* buf = static_cast<DOMBuffer*>(stack.items[pick]);
    // Closes the gap and keeps the others in their order of release. The ranges overlap, hence
    // memmove; for the newest buffer the length is 0.
    std::memmove(stack.items + pick, stack.items + pick + 1,
                 (stack.count - pick - 1) * sizeof(void*));
    --stack.count;
    return buf;
}

// ---------------------------------------------------------------------------
// Names and children

bool DOMDocumentImpl::isXML11() const
{
    return XMLString::equals(fXmlVersion, XMLUni::fgVersion1_1) && fXmlVersion && *fXmlVersion;
}

// The document's version picks the name rules, so the answer for the same name can change after
// setXmlVersion.
bool DOMDocumentImpl::isXMLName(const XMLCh* s) const
{
    return isXML11() ? XMLChar1_1::isValidName(s) : XMLChar1_0::isValidName(s);
}

// A null name is refused like a malformed one. The factories call this before they make the node,
// so a bad name takes no node storage.
void DOMDocumentImpl::checkName(const XMLCh* name) const
{
    if (!name || !isXMLName(name))
        throwDOMError(DOMException::INVALID_CHARACTER_ERR, this);
}

// Returns the position of the single colon, 0 for a name without one, and -1 for a name that is
// empty or has misplaced colons. 0 is free for the second meaning because a leading colon is an
// error. So "a:b" gives 1, "ab" gives 0, and ":a", "a:" and "a:b:c" give -1.
int DOMDocumentImpl::indexofQualifiedName(const XMLCh* qName)
{
    const XMLSize_t len = XMLString::stringLen(qName);
    if (!len)
        return -1;
    int index = -1;
    int count = 0;
    for (XMLSize_t i = 0; i < len; ++i) {
        if (qName[i] == u':') {
            if (++count == 1)
                index = static_cast<int>(i);
        }
    }
    if (count == 0)
        return 0;
    if (count > 1 || index == 0 || static_cast<XMLSize_t>(index) == len - 1)
        return -1;
    return index;
}

// Each row of the table is a set of bits numbered by the child's node type. The element row 0x1BA
// has bits 1, 3, 4, 5, 7 and 8: element, text, CDATA section, entity reference, processing
// instruction and comment. The attribute row 0x28 has bits 3 and 5, text and entity reference.
// Rows are found by the parent's type number, so their order must not change.
bool DOMDocumentImpl::isKidOK(const DOMNode* parent, const DOMNode* child)
{
    static const XMLUInt16 kidOK[] = {
        0,     // unused
        0x1BA, // element
        0x28,  // attribute
        0,     // text
        0,     // CDATA section
        0x1BA, // entity reference
        0x1BA, // entity
        0,     // processing instruction
        0,     // comment
        0x582, // document
        0,     // document type
        0x1BA, // document fragment
        0      // notation
    };
    const int p = parent->getNodeType();
    const int c = child->getNodeType();
    // A type outside 1 to 12 would index past the table or has no row of its own.
    if (p < 1 || p > 12 || c < 1 || c > 12)
        return false;
    // Bit 3 is clear in the document row 0x582, so the table alone would refuse text; this case
    // has to come first. The version decides which characters count as space.
    if (p == DOMNode::DOCUMENT_NODE && c == DOMNode::TEXT_NODE) {
        // White space is allowed around the document element.
        const XMLCh* text = child->getNodeValue();
        const XMLSize_t len = XMLString::stringLen(text);
        return static_cast<const DOMDocumentImpl*>(static_cast<const DOMDocument*>(parent))->isXML11()
                   ? XMLChar1_1::isAllSpaces(text, len)
                   : XMLChar1_0::isAllSpaces(text, len);
    }
    return (kidOK[p] & (1u << c)) != 0;
}

// Adds the document's own limits, one element and one doctype, to the general insertion. Moving
// the present root or doctype is allowed, because it equals the cached pointer. fDocElement and
// fDocType are set after the parent part has done its work, so a refused child does not change
// them.
DOMNode* DOMDocumentImpl::insertBefore(DOMNode* newChild, DOMNode* refChild)
{
    if (newChild) {
        const short type = newChild->getNodeType();
        if (type == ELEMENT_NODE && fDocElement && newChild != fDocElement)
            throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, this);
        if (type == DOCUMENT_TYPE_NODE) {
            if (fDocType && newChild != fDocType)
                throwDOMError(DOMException::HIERARCHY_REQUEST_ERR, this);
            // A doctype can exist without an owner document and has to get one before it is linked
            // in.
            if (!newChild->getOwnerDocument())
                static_cast<DOMDocumentTypeImpl*>(newChild)->setOwnerDocument(this);
        }
    }
    fParent.insertBefore(this, newChild, refChild);
    const short type = newChild->getNodeType();
    if (type == ELEMENT_NODE)
        fDocElement = static_cast<DOMElement*>(newChild);
    else if (type == DOCUMENT_TYPE_NODE)
        fDocType = static_cast<DOMDocumentType*>(newChild);
    return newChild;
}

// The child is unlinked first: if the parent part throws, the cached root and doctype still match
// the tree.
DOMNode* DOMDocumentImpl::removeChild(DOMNode* oldChild)
{
    fParent.removeChild(this, oldChild);
    if (oldChild == fDocElement)
        fDocElement = nullptr;
    else if (oldChild == fDocType)
        fDocType = nullptr;
    return oldChild;
}

// Inserts the new child in front of the old one, then removes the old one. When the old child is
// the root or the doctype, its cached pointer is cleared beforehand, since insertBefore would
// otherwise refuse the replacement as a second one with HIERARCHY_REQUEST_ERR.
DOMNode* DOMDocumentImpl::replaceChild(DOMNode* newChild, DOMNode* oldChild)
{
    if (newChild && newChild == oldChild)
        return fParent.replaceChild(this, newChild, oldChild);
    DOMElement* savedElement = fDocElement;
    DOMDocumentType* savedType = fDocType;
    if (oldChild && oldChild == fDocElement)
        fDocElement = nullptr;
    else if (oldChild && oldChild == fDocType)
        fDocType = nullptr;
    try {
        insertBefore(newChild, oldChild);
        if (oldChild == savedElement || oldChild == savedType)
            fParent.removeChild(this, oldChild);
        else
            removeChild(oldChild);
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (...) {
        // Undoes the early clearing, so that after a refused insertion the root and doctype are
        // known as before.
        fDocElement = savedElement;
        fDocType = savedType;
        throw;
    }
    return oldChild;
}

// Null is accepted and changes nothing. A doctype of another document is refused; one without an
// owner, or already owned here, is appended as the last child, so this has to come before the root
// is added if the doctype is to precede it.
void DOMDocumentImpl::setDocumentType(DOMDocumentType* doctype)
{
    if (!doctype)
        return;
    DOMDocument* owner = doctype->getOwnerDocument();
    if (owner && owner != this)
        throwDOMError(DOMException::WRONG_DOCUMENT_ERR, this);
    static_cast<DOMDocumentTypeImpl*>(doctype)->setOwnerDocument(this);
    appendChild(doctype);
}

// ---------------------------------------------------------------------------
// Factories

DOMElement* DOMDocumentImpl::createElement(const XMLCh* tagName)
{
    checkName(tagName);
    // The second placement argument names the kind of object. Recycled storage is sorted by this
    // value and not by size, so a factory must name the kind that belongs to its class.
    return new (this, ELEMENT_OBJECT) DOMElementImpl(this, tagName);
}

// Skips the name check, so the caller must already know that tagName is valid for this document's
// version.
DOMElement* DOMDocumentImpl::createElementNoCheck(const XMLCh* tagName)
{
    return new (this, ELEMENT_OBJECT) DOMElementImpl(this, tagName);
}

DOMElement* DOMDocumentImpl::createElementNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName)
{
    checkName(qualifiedName);
    return new (this, ELEMENT_NS_OBJECT) DOMElementNSImpl(this, namespaceURI, qualifiedName);
}

// The placement new names no object kind here, unlike in the other factories. Recycling by kind
// ignores size, so this class must not be given a kind that stands for objects of another size.
DOMElement* DOMDocumentImpl::createElementNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                             const XMLFileLoc lineNum, const XMLFileLoc columnNum)
{
    checkName(qualifiedName);
    return new (this) XSDElementNSImpl(this, namespaceURI, qualifiedName, lineNum, columnNum);
}

DOMAttr* DOMDocumentImpl::createAttribute(const XMLCh* name)
{
    checkName(name);
    return new (this, ATTR_OBJECT) DOMAttrImpl(this, name);
}

DOMAttr* DOMDocumentImpl::createAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName)
{
    checkName(qualifiedName);
    return new (this, ATTR_NS_OBJECT) DOMAttrNSImpl(this, namespaceURI, qualifiedName);
}

DOMText* DOMDocumentImpl::createTextNode(const XMLCh* data)
{
    return new (this, TEXT_OBJECT) DOMTextImpl(this, data);
}

DOMComment* DOMDocumentImpl::createComment(const XMLCh* data)
{
    return new (this, COMMENT_OBJECT) DOMCommentImpl(this, data);
}

DOMCDATASection* DOMDocumentImpl::createCDATASection(const XMLCh* data)
{
    return new (this, CDATA_SECTION_OBJECT) DOMCDATASectionImpl(this, data);
}

DOMProcessingInstruction* DOMDocumentImpl::createProcessingInstruction(const XMLCh* target,
                                                                       const XMLCh* data)
{
    checkName(target);
    return new (this, PROCESSING_INSTRUCTION_OBJECT) DOMProcessingInstructionImpl(this, target, data);
}

DOMEntityReference* DOMDocumentImpl::createEntityReference(const XMLCh* name)
{
    checkName(name);
    return new (this, ENTITY_REFERENCE_OBJECT) DOMEntityReferenceImpl(this, name);
}

DOMEntityReference* DOMDocumentImpl::createEntityReferenceByParser(const XMLCh* name)
{
    checkName(name);
    return new (this, ENTITY_REFERENCE_OBJECT) DOMEntityReferenceImpl(this, name, false);
}

DOMDocumentFragment* DOMDocumentImpl::createDocumentFragment()
{
    return new (this, DOCUMENT_FRAGMENT_OBJECT) DOMDocumentFragmentImpl(this);
}

DOMDocumentType* DOMDocumentImpl::createDocumentType(const XMLCh* name)
{
    checkName(name);
    return new (this, DOCUMENT_TYPE_OBJECT) DOMDocumentTypeImpl(this, name, false);
}

DOMDocumentType* DOMDocumentImpl::createDocumentType(const XMLCh* qName, const XMLCh* publicId,
                                                     const XMLCh* systemId)
{
    checkName(qName);
    return new (this, DOCUMENT_TYPE_OBJECT) DOMDocumentTypeImpl(this, qName, publicId, systemId, false);
}

DOMEntity* DOMDocumentImpl::createEntity(const XMLCh* name)
{
    checkName(name);
    return new (this, ENTITY_OBJECT) DOMEntityImpl(this, name);
}

DOMNotation* DOMDocumentImpl::createNotation(const XMLCh* name)
{
    checkName(name);
    return new (this, NOTATION_OBJECT) DOMNotationImpl(this, name);
}

// Ranges, traversal, XPath, the configuration and document normalization come
// with their own support; until then they are refused.
DOMRange* DOMDocumentImpl::createRange()
{
    // The functions of this group have no return statement, which relies on throwDOMError not
    // returning.
    throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
}

DOMNodeIterator* DOMDocumentImpl::createNodeIterator(DOMNode*, DOMNodeFilter::ShowType,
                                                     DOMNodeFilter*, bool)
{
    throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
}

DOMTreeWalker* DOMDocumentImpl::createTreeWalker(DOMNode*, DOMNodeFilter::ShowType, DOMNodeFilter*,
                                                 bool)
{
    throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
}

DOMXPathExpression* DOMDocumentImpl::createExpression(const XMLCh*, const DOMXPathNSResolver*)
{
    throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
}

DOMXPathNSResolver* DOMDocumentImpl::createNSResolver(const DOMNode*)
{
    throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
}

DOMXPathResult* DOMDocumentImpl::evaluate(const XMLCh*, const DOMNode*, const DOMXPathNSResolver*,
                                          DOMXPathResult::ResultType, DOMXPathResult*)
{
    throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
}

void DOMDocumentImpl::normalizeDocument()
{
    throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
}

DOMConfiguration* DOMDocumentImpl::getDOMConfig() const
{
    throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
}

// ---------------------------------------------------------------------------
// Queries and setters

const XMLCh* DOMDocumentImpl::getNodeName() const
{
    return kDocumentName;
}

// The query is const for callers, yet it may have to create the list cache or a list, hence the
// const_cast.
DOMNodeList* DOMDocumentImpl::getElementsByTagName(const XMLCh* tagname) const
{
    return const_cast<DOMDocumentImpl*>(this)->getDeepNodeList(this, tagname);
}

DOMNodeList* DOMDocumentImpl::getElementsByTagNameNS(const XMLCh* namespaceURI,
                                                     const XMLCh* localName) const
{
    return const_cast<DOMDocumentImpl*>(this)->getDeepNodeList(this, namespaceURI, localName);
}

// Finds or makes the list for this root and name; callers with the same key get the same object.
// The false given to getByKey keeps the lookup apart from namespace-aware lists, where a null URI
// is a legal key as well.
DOMNodeList* DOMDocumentImpl::getDeepNodeList(const DOMNode* rootNode, const XMLCh* tagName)
{
    if (!fNodeListPool)
        fNodeListPool = new (this) DOMDeepNodeListPool(this);
    DOMDeepNodeListImpl* list = fNodeListPool->getByKey(rootNode, tagName, nullptr, false);
    if (!list) {
        list = new (this) DOMDeepNodeListImpl(rootNode, tagName);
        fNodeListPool->put(list);
    }
    return list;
}

DOMNodeList* DOMDocumentImpl::getDeepNodeList(const DOMNode* rootNode, const XMLCh* namespaceURI,
                                              const XMLCh* localName)
{
    if (!fNodeListPool)
        fNodeListPool = new (this) DOMDeepNodeListPool(this);
    // The pool takes the name before the URI, the list constructor the URI before the name. Both
    // are plain XMLCh pointers, so the compiler would not notice an exchange.
    DOMDeepNodeListImpl* list = fNodeListPool->getByKey(rootNode, localName, namespaceURI, true);
    if (!list) {
        list = new (this) DOMDeepNodeListImpl(rootNode, namespaceURI, localName);
        fNodeListPool->put(list);
    }
    return list;
}

// Answers from the map of ID attributes without searching the tree, so an attribute that was not
// entered there does not count, whatever its value. Without a map the answer is null, and none is
// made for the question.
DOMElement* DOMDocumentImpl::getElementById(const XMLCh* elementId) const
{
    if (!fNodeIDMap)
        return nullptr;
    DOMAttr* attr = fNodeIDMap->find(elementId);
    return attr ? attr->getOwnerElement() : nullptr;
}

DOMNodeIDMap* DOMDocumentImpl::getOrCreateNodeIDMap()
{
    if (!fNodeIDMap)
        fNodeIDMap = new (this) DOMNodeIDMap(500, this);
    return fNodeIDMap;
}

// Stores one of the library's own constants and not the argument, so the caller's string may go
// away afterwards. A version other than 1.0 and 1.1 throws and leaves the old value. Names and
// white space are judged by the new version from here on; existing nodes are not checked again.
void DOMDocumentImpl::setXmlVersion(const XMLCh* version)
{
    if (!version)
        fXmlVersion = nullptr;
    else if (!*version)
        fXmlVersion = kEmpty;
    else if (XMLString::equals(version, XMLUni::fgVersion1_0))
        fXmlVersion = XMLUni::fgVersion1_0;
    else if (XMLString::equals(version, XMLUni::fgVersion1_1))
        fXmlVersion = XMLUni::fgVersion1_1;
    else
        throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
}

// Null and empty both give null. The buffer holds the terminator and 8 characters more than uri,
// 19 units for a 10-character path, so fixURI must not add more than that.
const XMLCh* DOMDocumentImpl::fileURIString(const XMLCh* uri)
{
    if (!uri || !*uri)
        return nullptr;
    const XMLSize_t len = XMLString::stringLen(uri);
    XMLCh* buf = static_cast<XMLCh*>(allocate((len + 9) * sizeof(XMLCh)));
    XMLString::fixURI(uri, buf);
    return buf;
}

void DOMDocumentImpl::setDocumentURI(const XMLCh* documentURI)
{
    fDocumentURI = fileURIString(documentURI);
}

// Setting a value again makes a fresh copy, and the former one stays in the heap blocks until the
// document goes. The same holds for setXmlEncoding.
void DOMDocumentImpl::setInputEncoding(const XMLCh* actualEncoding)
{
    fInputEncoding = cloneString(actualEncoding);
}

void DOMDocumentImpl::setXmlEncoding(const XMLCh* encoding)
{
    fXmlEncoding = cloneString(encoding);
}

// Answers for the document's own feature names first, where version plays no part, and leaves the
// rest to the general node answer.
bool DOMDocumentImpl::isSupported(const XMLCh* feature, const XMLCh* version) const
{
    if (XMLString::equals(feature, kPlusMemoryManager) ||
        XMLString::equals(feature, XMLUni::fgTarkelcInterfaceDOMDocumentImpl) ||
        XMLString::equals(feature, kPlusDocumentImpl))
        return feature != nullptr;
    return DOMNodeImpl::isSupported(feature, version);
}

// The caller gets a void pointer and must cast it back to exactly the type that belongs to the
// feature name. The cast to DOMMemoryManager matters, because a base part may lie at another
// address than the whole object.
void* DOMDocumentImpl::getFeature(const XMLCh* feature, const XMLCh*) const
{
    DOMDocumentImpl* self = const_cast<DOMDocumentImpl*>(this);
    if (feature && XMLString::equals(feature, XMLUni::fgTarkelcInterfaceDOMMemoryManager))
        return static_cast<DOMMemoryManager*>(self);
    if (feature && XMLString::equals(feature, XMLUni::fgTarkelcInterfaceDOMDocumentImpl))
        return self;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Import, clone, adoption, rename

namespace {
// Restores the error-checking flag however the import ends.
class ErrorCheckingGuard {
public:
    // The flag is read at construction, so it returns to the value of the surrounding call when
    // imports nest, as they do for attributes.
    explicit ErrorCheckingGuard(DOMDocumentImpl* doc) : fDoc(doc), fSaved(doc->getErrorChecking()) {}
    ~ErrorCheckingGuard() { fDoc->setErrorChecking(fSaved); }
    ErrorCheckingGuard(const ErrorCheckingGuard&) = delete;
    ErrorCheckingGuard& operator=(const ErrorCheckingGuard&) = delete;

private:
    DOMDocumentImpl* fDoc;
    bool fSaved;
};

// The type information a node brings along, copied into doc; null when there is none.
const DOMTypeInfoImpl* importTypeInfo(DOMDocumentImpl* doc, const DOMNode* source,
                                      const DOMTypeInfo* typeInfo)
{
    // Schema information is preferred; failing that, a plain type name with its namespace is
    // taken. Those strings are pooled in doc, so that the copy does not depend on the life of the
    // source document.
    const DOMPSVITypeInfo* psvi = static_cast<const DOMPSVITypeInfo*>(
        source->getFeature(XMLUni::fgTarkelcInterfacePSVITypeInfo, nullptr));
    if (psvi && psvi->getNumericProperty(DOMPSVITypeInfo::PSVI_Schema_Specified))
        return new (doc) DOMTypeInfoImpl(doc, psvi);
    if (typeInfo && typeInfo->getTypeName()) {
        return new (doc) DOMTypeInfoImpl(doc->getPooledString(typeInfo->getTypeNamespace()),
                                         doc->getPooledString(typeInfo->getTypeName()));
    }
    return nullptr;
}
} // namespace

// Copies the node itself, then its descendants if deep, and finishes the top node last.
// importShallow takes deep by reference and may change it: an attribute turns it on and an entity
// reference turns it off. That is why deep is tested after the call and not before.
DOMNode* DOMDocumentImpl::importNode(const DOMNode* source, bool deep, bool cloningDoc)
{
    if (!source)
        throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
    ErrorCheckingGuard guard(this);
    DOMNode* newnode = importShallow(source, deep, cloningDoc);
    if (deep) {
        // Without recursion, so that deep trees cannot exhaust the stack.
        DOMTreeWalk::copyDescendants(
            newnode, source, fMemoryManager,
            [this, cloningDoc](const DOMNode* n, bool& descend) {
                // importShallow may clear this flag for a node whose children are not to be
                // copied. Such a copy is finished at once, while one whose children are walked is
                // left to the second callback.
                descend = true;
                DOMNode* copy = importShallow(n, descend, cloningDoc);
                if (!descend)
                    finishImport(n, copy, cloningDoc);
                return copy;
            },
            [this, cloningDoc](const DOMNode* n, DOMNode* copy) { finishImport(n, copy, cloningDoc); });
    }
    finishImport(source, newnode, cloningDoc);
    return newnode;
}

// Runs when a copy has its children. An entity is locked at this point, because a read-only one
// could not have taken them. The user-data handlers come last and so see the completed copy.
void DOMDocumentImpl::finishImport(const DOMNode* source, DOMNode* newnode, bool cloningDoc)
{
    if (newnode->getNodeType() == ENTITY_NODE)
        DOMNodeImpl::setReadOnly(newnode, true, true);
    DOMNodeImpl::callUserDataHandlers(source,
                                      cloningDoc ? DOMUserDataHandler::NODE_CLONED
                                                 : DOMUserDataHandler::NODE_IMPORTED,
                                      source, newnode);
}

// Copies one node without its children, but with what it holds beside them: the attributes of an
// element, and the maps of a doctype. Those go through importNode, so their own content and
// handlers are dealt with there. The copy is not attached to a parent. Names pass through the
// checking factories, so one that the source accepted can be refused here under another version.
DOMNode* DOMDocumentImpl::importShallow(const DOMNode* source, bool& deep, bool cloningDoc)
{
    DOMNode* newnode = nullptr;
    switch (source->getNodeType()) {
    case ELEMENT_NODE: {
        const DOMElement* srcElem = static_cast<const DOMElement*>(source);
        // A non-null local name marks a node made with namespace support, and the copy has to come
        // from the matching factory.
        DOMElement* newElem = source->getLocalName()
                                  ? createElementNS(source->getNamespaceURI(), source->getNodeName())
                                  : createElement(source->getNodeName());
        // The local name of newElem shows that it came from createElementNS, which is what makes
        // the downcast to DOMElementNSImpl valid.
        const DOMTypeInfoImpl* info = importTypeInfo(this, source, srcElem->getSchemaTypeInfo());
        if (info && newElem->getLocalName())
            static_cast<DOMElementNSImpl*>(newElem)->setSchemaTypeInfo(info);
        if (source->hasAttributes()) {
            const DOMNamedNodeMap* attrs = source->getAttributes();
            for (XMLSize_t i = 0; i < attrs->getLength(); ++i) {
                const DOMAttr* attr = static_cast<const DOMAttr*>(attrs->item(i));
                // An attribute that was not specified comes from a default in its own document's
                // declarations, so an import drops it. A clone of the whole document keeps it.
                if (!attr->getSpecified() && !cloningDoc)
                    continue;
                DOMAttr* newAttr = static_cast<DOMAttr*>(importNode(attr, true, cloningDoc));
                if (attr->getLocalName())
                    newElem->setAttributeNodeNS(newAttr);
                else
                    newElem->setAttributeNode(newAttr);
                // The ID has to be entered in this document's map, or getElementById would not
                // find the new element.
                if (attr->isId())
                    static_cast<DOMAttrImpl*>(newAttr)->addAttrToIDNodeMap();
            }
        }
        newnode = newElem;
        break;
    }
    case ATTRIBUTE_NODE: {
        DOMAttr* newAttr = source->getLocalName()
                               ? createAttributeNS(source->getNamespaceURI(), source->getNodeName())
                               : createAttribute(source->getNodeName());
        const DOMTypeInfoImpl* info =
            importTypeInfo(this, source, static_cast<const DOMAttr*>(source)->getSchemaTypeInfo());
        if (info)
            static_cast<DOMAttrImpl*>(newAttr)->setSchemaTypeInfo(info);
        newnode = newAttr;
        // An attribute's text is held in child nodes, so a copy without them would lose its value.
        deep = true;
        break;
    }
    case TEXT_NODE:
        newnode = createTextNode(source->getNodeValue());
        break;
    case CDATA_SECTION_NODE:
        newnode = createCDATASection(source->getNodeValue());
        break;
    case COMMENT_NODE:
        newnode = createComment(source->getNodeValue());
        break;
    case PROCESSING_INSTRUCTION_NODE:
        newnode = createProcessingInstruction(source->getNodeName(), source->getNodeValue());
        break;
    case ENTITY_REFERENCE_NODE:
        // Its content comes from this document's own declaration.
        newnode = createEntityReference(source->getNodeName());
        deep = false;
        break;
    case ENTITY_NODE: {
        const DOMEntity* srcEntity = static_cast<const DOMEntity*>(source);
        DOMEntityImpl* entity = static_cast<DOMEntityImpl*>(createEntity(source->getNodeName()));
        entity->setPublicId(srcEntity->getPublicId());
        entity->setSystemId(srcEntity->getSystemId());
        entity->setNotationName(srcEntity->getNotationName());
        entity->setBaseURI(srcEntity->getBaseURI());
        // Opens the entity for the children that the walk is going to append; finishImport closes
        // it again.
        DOMNodeImpl::setReadOnly(entity, false, true);
        newnode = entity;
        break;
    }
    case DOCUMENT_TYPE_NODE: {
        // A doctype is copied as part of cloning a document, but cannot be imported by itself.
        if (!cloningDoc)
            throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
        const DOMDocumentType* srcType = static_cast<const DOMDocumentType*>(source);
        DOMDocumentTypeImpl* newType = static_cast<DOMDocumentTypeImpl*>(createDocumentType(
            srcType->getName(), srcType->getPublicId(), srcType->getSystemId()));
        // Entities and notations sit in maps of the doctype and not in its child list, so the walk
        // over children would not bring them along.
        const DOMNamedNodeMap* entities = srcType->getEntities();
        for (XMLSize_t i = 0; entities && i < entities->getLength(); ++i)
            newType->getEntities()->setNamedItem(importNode(entities->item(i), true, cloningDoc));
        const DOMNamedNodeMap* notations = srcType->getNotations();
        for (XMLSize_t i = 0; notations && i < notations->getLength(); ++i)
            newType->getNotations()->setNamedItem(importNode(notations->item(i), true, cloningDoc));
        if (srcType->getInternalSubset())
            newType->setInternalSubset(srcType->getInternalSubset());
        const DOMDocumentTypeImpl* srcImpl = static_cast<const DOMDocumentTypeImpl*>(
            source->getFeature(XMLUni::fgTarkelcInterfaceDOMDocumentTypeImpl, nullptr));
        if (srcImpl && srcImpl->getElements()) {
            // Entries copied before a DOMException stay in the new doctype. Exceptions of other
            // types still leave the function.
            try {
                const DOMNamedNodeMapImpl* elements = srcImpl->getElements();
                for (XMLSize_t i = 0; i < elements->getLength(); ++i)
                    newType->getElements()->setNamedItem(importNode(elements->item(i), true, cloningDoc));
            } catch (const DOMException&) {
                // Element declarations are a convenience; a failure keeps the rest.
            }
        }
        newnode = newType;
        break;
    }
    case DOCUMENT_FRAGMENT_NODE:
        newnode = createDocumentFragment();
        break;
    case NOTATION_NODE: {
        const DOMNotation* srcNotation = static_cast<const DOMNotation*>(source);
        DOMNotationImpl* notation = static_cast<DOMNotationImpl*>(createNotation(source->getNodeName()));
        notation->setPublicId(srcNotation->getPublicId());
        notation->setSystemId(srcNotation->getSystemId());
        notation->setBaseURI(srcNotation->getBaseURI());
        newnode = notation;
        break;
    }
    default:
        // Document nodes end here; a whole document is copied with cloneNode.
        throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
    }
    return newnode;
}

// The clone is a separate document on the same memory manager, with its own heap, and the caller
// has to release it. Without deep it gets the encoding, version and standalone setting but no
// children.
DOMNode* DOMDocumentImpl::cloneNode(bool deep) const
{
    DOMDocumentImpl* newdoc = new (fMemoryManager) DOMDocumentImpl(fDOMImplementation, fMemoryManager);
    try {
        if (fXmlEncoding && *fXmlEncoding)
            newdoc->setXmlEncoding(fXmlEncoding);
        // The version must be in place before the children are imported, because the factories
        // check names by it: a name valid in 1.1 but not in 1.0 would otherwise stop the clone.
        if (fXmlVersion && *fXmlVersion)
            newdoc->setXmlVersion(fXmlVersion);
        newdoc->setXmlStandalone(fXmlStandalone);
        if (deep) {
            for (const DOMNode* kid = fParent.fFirstChild; kid; kid = kid->getNextSibling())
                newdoc->appendChild(newdoc->importNode(kid, true, true));
        }
    } catch (...) {
        // Nobody else holds the half-built clone yet, so it is released before the exception goes
        // on.
        newdoc->release();
        throw;
    }
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, newdoc);
    return newdoc;
}

// Within its own document, adoption comes down to detaching the node. For a node of another
// document the result is null and nothing has changed, so the caller must test for it and can
// import a copy instead.
DOMNode* DOMDocumentImpl::adoptNode(DOMNode* source)
{
    if (!source)
        return nullptr;
    const short type = source->getNodeType();
    if (type == DOCUMENT_NODE || type == DOCUMENT_TYPE_NODE)
        throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
    // Storage cannot move between heaps: only nodes of this document are taken.
    if (source->getOwnerDocument() != this)
        return nullptr;
    // An attribute has no parent node, so it is detached through its owner element.
    if (type == ATTRIBUTE_NODE) {
        DOMAttr* attr = static_cast<DOMAttr*>(source);
        if (DOMElement* owner = attr->getOwnerElement())
            owner->removeAttributeNode(attr);
    } else if (DOMNode* parent = source->getParentNode()) {
        parent->removeChild(source);
    }
    DOMNodeImpl::callUserDataHandlers(source, DOMUserDataHandler::NODE_ADOPTED, source, source);
    return source;
}

// Null counts as a node of another document. The result of the node's own rename is passed on, so
// callers should go on with the returned node.
DOMNode* DOMDocumentImpl::renameNode(DOMNode* n, const XMLCh* namespaceURI, const XMLCh* qualifiedName)
{
    if (!n || n->getOwnerDocument() != this)
        throwDOMError(DOMException::WRONG_DOCUMENT_ERR, this);
    switch (n->getNodeType()) {
    case ELEMENT_NODE:
        return static_cast<DOMElementImpl*>(n)->rename(namespaceURI, qualifiedName);
    case ATTRIBUTE_NODE:
        return static_cast<DOMAttrImpl*>(n)->rename(namespaceURI, qualifiedName);
    default:
        throwDOMError(DOMException::NOT_SUPPORTED_ERR, this);
    }
}

// ---------------------------------------------------------------------------
// Type information

struct DOMDocumentImpl::SchemaTypeSlot {
    // A null node marks a free slot, so zeroed memory is an empty table.
    const DOMNodeImpl* node;
    const DOMTypeInfoImpl* type;
};

namespace {
// The low bits of node addresses are alike through alignment, and a plain mask would crowd them
// into few slots. The product and the shift to its upper half spread them.
XMLSize_t schemaTypeHash(const DOMNodeImpl* n)
{
    const std::uint64_t v = reinterpret_cast<std::uintptr_t>(n);
    return static_cast<XMLSize_t>((v * 0x9e3779b97f4a7c15ull) >> 32);
}
} // namespace

// Probes from the home slot until the node or a free slot turns up; the loop ends because
// setSchemaType keeps at least half the slots free. The hasSchemaType mark is not consulted, so
// callers must test it first, or they may get a type that was since taken away.
const DOMTypeInfoImpl* DOMDocumentImpl::findSchemaType(const DOMNodeImpl* n) const
{
    if (!fSchemaTypes)
        return nullptr;
    for (XMLSize_t i = schemaTypeHash(n) & fSchemaTypeMask;; i = (i + 1) & fSchemaTypeMask) {
        if (fSchemaTypes[i].node == n)
            return fSchemaTypes[i].type;
        if (!fSchemaTypes[i].node)
            return nullptr;
    }
}

// The pointer is stored and the object not copied, so typeInfo must live as long as the node may
// be asked for it. Null takes the type away through the mark alone.
void DOMDocumentImpl::setSchemaType(DOMNodeImpl* n, const DOMTypeInfoImpl* typeInfo)
{
    // A slot stays with its node part once made; without the mark it is
    // not looked at (storage of a released node comes back for a node of
    // the same kind, which then reuses the slot).
    n->hasSchemaType(typeInfo != nullptr);
    if (!typeInfo)
        return;
    // Grows by the same rule as sharedNames. One further entry is counted even when n already has
    // a slot, so an update can enlarge the table a step early.
    if (2 * (fSchemaTypeCount + 1) > (fSchemaTypes ? fSchemaTypeMask + 1 : 0)) {
        const XMLSize_t oldSize = fSchemaTypes ? fSchemaTypeMask + 1 : 0;
        const XMLSize_t size = oldSize ? oldSize * 2 : 64;
        SchemaTypeSlot* grown =
            static_cast<SchemaTypeSlot*>(fMemoryManager->allocate(size * sizeof(SchemaTypeSlot)));
        std::memset(static_cast<void*>(grown), 0, size * sizeof(SchemaTypeSlot));
        for (XMLSize_t i = 0; i < oldSize; ++i) {
            if (!fSchemaTypes[i].node)
                continue;
            XMLSize_t j = schemaTypeHash(fSchemaTypes[i].node) & (size - 1);
            while (grown[j].node)
                j = (j + 1) & (size - 1);
            grown[j] = fSchemaTypes[i];
        }
        fMemoryManager->deallocate(fSchemaTypes);
        fSchemaTypes = grown;
        fSchemaTypeMask = size - 1;
    }
    // Stops at the slot n already has, whose type is then overwritten, or at the first free one.
    // The count goes up in the second case alone.
    XMLSize_t i = schemaTypeHash(n) & fSchemaTypeMask;
    while (fSchemaTypes[i].node && fSchemaTypes[i].node != n)
        i = (i + 1) & fSchemaTypeMask;
    if (!fSchemaTypes[i].node) {
        fSchemaTypes[i].node = n;
        ++fSchemaTypeCount;
    }
    fSchemaTypes[i].type = typeInfo;
}

// ---------------------------------------------------------------------------
// User data

namespace {
// The shift drops three address bits that are zero for nodes aligned to 8 bytes. A remainder is
// used because the table sizes, 109, 219, 439 and so on, are not powers of two.
XMLSize_t bucketOf(const DOMNodeImpl* n, XMLSize_t buckets)
{
    return (reinterpret_cast<std::uintptr_t>(n) >> 3) % buckets;
}
} // namespace

// Returns the address of the link leading to the record, so that setUserData can unlink it without
// a second walk. Keys are compared by address, so key must be pooled in this document. The result
// is good until the chain or the table changes.
DOMDocumentImpl::UserDataRecord** DOMDocumentImpl::findUserData(const DOMNodeImpl* n,
                                                                const XMLCh* key) const
{
    if (!fUserDataTable)
        return nullptr;
    for (UserDataRecord** link = &fUserDataTable[bucketOf(n, fUserDataBuckets)]; *link;
         link = &(*link)->next) {
        if ((*link)->node == n && (*link)->key == key)
            return link;
    }
    return nullptr;
}

// The new array is allocated before anything is changed, so a failure leaves the old table in use.
// Buckets are computed again, since the divisor is different.
void DOMDocumentImpl::growUserDataTable()
{
    const XMLSize_t newBuckets = fUserDataBuckets * 2 + 1;
    UserDataRecord** table =
        static_cast<UserDataRecord**>(fMemoryManager->allocate(newBuckets * sizeof(UserDataRecord*)));
    std::memset(table, 0, newBuckets * sizeof(UserDataRecord*));
    for (XMLSize_t i = 0; i < fUserDataBuckets; ++i) {
        UserDataRecord* r = fUserDataTable[i];
        while (r) {
            UserDataRecord* next = r->next;
            UserDataRecord*& head = table[bucketOf(r->node, newBuckets)];
            r->next = head;
            head = r;
            r = next;
        }
    }
    fMemoryManager->deallocate(fUserDataTable);
    fUserDataTable = table;
    fUserDataBuckets = newBuckets;
}

// Returns the data formerly stored under the key, or null. An old record is dropped and a new one
// made, so this call leaves one record at most for the key; the old handler is not called. The
// hasUserData mark is cleared here with the last record, but setting it is left to the caller, as
// takeUserData does.
void* DOMDocumentImpl::setUserData(DOMNodeImpl* n, const XMLCh* key, void* data,
                                   DOMUserDataHandler* handler)
{
    const XMLCh* pooledKey = getPooledString(key ? key : kEmpty);
    void* previous = nullptr;
    if (!fUserDataTable) {
        fUserDataBuckets = 109;
        fUserDataTable = static_cast<UserDataRecord**>(
            fMemoryManager->allocate(fUserDataBuckets * sizeof(UserDataRecord*)));
        std::memset(fUserDataTable, 0, fUserDataBuckets * sizeof(UserDataRecord*));
    } else if (UserDataRecord** link = findUserData(n, pooledKey)) {
        UserDataRecord* r = *link;
        previous = r->data;
        *link = r->next;
        fMemoryManager->deallocate(r);
        --fUserDataCount;
    }

    if (data) {
        // Allows two records per bucket on average: with 109 buckets the table grows before record
        // 219 is added.
        if (fUserDataCount >= fUserDataBuckets * 2)
            growUserDataTable();
        UserDataRecord* r =
            static_cast<UserDataRecord*>(fMemoryManager->allocate(sizeof(UserDataRecord)));
        r->node = n;
        r->key = pooledKey;
        r->data = data;
        r->handler = handler;
        UserDataRecord*& head = fUserDataTable[bucketOf(n, fUserDataBuckets)];
        r->next = head;
        head = r;
        ++fUserDataCount;
    } else {
        // Records under other keys may remain for n, so its chain is searched before the mark is
        // cleared.
        bool any = false;
        for (UserDataRecord* r = fUserDataTable[bucketOf(n, fUserDataBuckets)]; r && !any; r = r->next)
            any = r->node == n;
        if (!any)
            n->hasUserData(false);
    }
    return previous;
}

void* DOMDocumentImpl::getUserData(const DOMNodeImpl* n, const XMLCh* key) const
{
    if (!fUserDataTable)
        return nullptr;
    // A query does not add its key to the pool. A key that was not pooled cannot belong to a
    // record.
    const XMLCh* pooledKey = findPooledString(key ? key : kEmpty);
    if (!pooledKey)
        return nullptr;
    UserDataRecord** link = findUserData(n, pooledKey);
    return link ? (*link)->data : nullptr;
}

// Looks each record up again just before its call, so that a handler may change them: a removed
// record is skipped, a replaced one is called with its new data, and a key added meanwhile gets no
// call for this event.
void DOMDocumentImpl::callUserDataHandlers(const DOMNodeImpl* n,
                                           DOMUserDataHandler::DOMOperationType operation,
                                           const DOMNode* src, DOMNode* dst) const
{
    if (!fUserDataTable)
        return;
    // The keys first: a handler may change the records while we go.
    const XMLCh* localKeys[8];
    const XMLCh** keys = localKeys;
    XMLSize_t count = 0;
    XMLSize_t capacity = 8;
    for (UserDataRecord* r = fUserDataTable[bucketOf(n, fUserDataBuckets)]; r; r = r->next) {
        if (r->node != n)
            continue;
        // Eight keys fit in the local array; the ninth moves the list to an allocated one of 16,
        // which doubles from there.
        if (count == capacity) {
            const XMLCh** grown = static_cast<const XMLCh**>(
                fMemoryManager->allocate(capacity * 2 * sizeof(const XMLCh*)));
            std::memcpy(grown, keys, count * sizeof(const XMLCh*));
            if (keys != localKeys)
                fMemoryManager->deallocate(keys);
            keys = grown;
            capacity *= 2;
        }
        keys[count++] = r->key;
    }
    try {
        for (XMLSize_t i = 0; i < count; ++i) {
            UserDataRecord** link = findUserData(n, keys[i]);
            if (link && (*link)->handler)
                (*link)->handler->handle(operation, keys[i], (*link)->data, src, dst);
        }
    } catch (...) {
        if (keys != localKeys)
            fMemoryManager->deallocate(keys);
        throw;
    }
    if (keys != localKeys)
        fMemoryManager->deallocate(keys);
    // Comes after the calls, because the handlers get their data from the records. Records are
    // keyed by address, so any left behind would pass to the next node in the same storage.
    if (operation == DOMUserDataHandler::NODE_DELETED)
        const_cast<DOMDocumentImpl*>(this)->removeAllUserData(n);
}

void DOMDocumentImpl::removeAllUserData(const DOMNodeImpl* n)
{
    if (!fUserDataTable)
        return;
    // link points at the pointer to be changed, so the first record of a bucket needs no special
    // case. After a removal it stays in place, since it already leads to the next record.
    UserDataRecord** link = &fUserDataTable[bucketOf(n, fUserDataBuckets)];
    while (*link) {
        UserDataRecord* r = *link;
        if (r->node == n) {
            *link = r->next;
            fMemoryManager->deallocate(r);
            --fUserDataCount;
        } else {
            link = &r->next;
        }
    }
}

// Relabels the records without allocating. They are gathered in a list of their own before they go
// into n2's bucket, because both nodes may share a bucket and inserting during the walk would
// disturb it. Keys that n2 already has are not compared, so it should come without them.
void DOMDocumentImpl::transferUserData(DOMNodeImpl* n1, DOMNodeImpl* n2)
{
    if (!fUserDataTable || !n1->hasUserData())
        return;
    UserDataRecord** link = &fUserDataTable[bucketOf(n1, fUserDataBuckets)];
    UserDataRecord* moved = nullptr;
    while (*link) {
        UserDataRecord* r = *link;
        if (r->node == n1) {
            *link = r->next;
            r->node = n2;
            r->next = moved;
            moved = r;
        } else {
            link = &r->next;
        }
    }
    while (moved) {
        UserDataRecord* next = moved->next;
        UserDataRecord*& head = fUserDataTable[bucketOf(n2, fUserDataBuckets)];
        moved->next = head;
        head = moved;
        moved = next;
    }
    n1->hasUserData(false);
    n2->hasUserData(true);
}

// Records cannot simply be relinked from one document to the other: they are freed through their
// own document's memory manager, and the key must be pooled here, which setUserData sees to. The
// new record is made before the old one is unlinked, so if that throws, the old one still belongs
// to from.
void DOMDocumentImpl::takeUserData(DOMDocumentImpl* from, DOMNodeImpl* n)
{
    if (!from || from == this || !from->fUserDataTable)
        return;
    UserDataRecord** link = &from->fUserDataTable[bucketOf(n, from->fUserDataBuckets)];
    while (*link) {
        UserDataRecord* r = *link;
        if (r->node != n) {
            link = &r->next;
            continue;
        }
        setUserData(n, r->key, r->data, r->handler);
        *link = r->next;
        from->fMemoryManager->deallocate(r);
        --from->fUserDataCount;
    }
    n->hasUserData(true);
}

// Starts its scan afresh for each record, since a handler may change or even grow the table. The
// record is unlinked, its fields copied out and its memory freed before the handler runs, so the
// handler cannot find it again. fUserDataCount must match the linked records exactly, because r is
// used without a null test.
void DOMDocumentImpl::releaseDocNotifyUserData(DOMNode*)
{
    // Every record gets its NODE_DELETED call exactly once, whether its node
    // is in the tree or not; records added by a handler are called too.
    while (fUserDataCount) {
        UserDataRecord* r = nullptr;
        for (XMLSize_t i = 0; i < fUserDataBuckets && !r; ++i) {
            if (fUserDataTable[i]) {
                r = fUserDataTable[i];
                fUserDataTable[i] = r->next;
            }
        }
        --fUserDataCount;
        const XMLCh* key = r->key;
        void* data = r->data;
        DOMUserDataHandler* handler = r->handler;
        fMemoryManager->deallocate(r);
        if (handler)
            handler->handle(DOMUserDataHandler::NODE_DELETED, key, data, nullptr, nullptr);
    }
}

// Frees the records without calling their handlers. The table pointer is cleared, so a further
// call returns at once.
void DOMDocumentImpl::destroyUserDataTable()
{
    if (!fUserDataTable)
        return;
    for (XMLSize_t i = 0; i < fUserDataBuckets; ++i) {
        UserDataRecord* r = fUserDataTable[i];
        while (r) {
            UserDataRecord* next = r->next;
            fMemoryManager->deallocate(r);
            r = next;
        }
    }
    fMemoryManager->deallocate(fUserDataTable);
    fUserDataTable = nullptr;
    fUserDataBuckets = 0;
    fUserDataCount = 0;
}

} // namespace tarkelc_3_1

// ---------------------------------------------------------------------------
// Base URIs

namespace tarkelc_3_1 {

// A base or relative part that cannot be resolved gives null and not an exception; running out of
// memory is still passed on. The text is copied to the document's heap because it belongs to
// resolved, which ends with the block.
const XMLCh* DOMDocumentImpl::resolveURI(const XMLCh* base, const XMLCh* relative)
{
    try {
        XMLUri baseURI(base, fMemoryManager);
        XMLUri resolved(&baseURI, relative, fMemoryManager);
        return cloneString(resolved.getUriText());
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (...) {
        return nullptr;
    }
}

} // namespace tarkelc_3_1
