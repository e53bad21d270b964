/*
 * Interns strings: each text is hashed, looked up in an open-addressed slot array and, if absent,
 * copied into a carved block under the next id. Two arrays point at the same elements, one indexed
 * by text hash and one by id, so lookups work in both directions. Both arrays may be reallocated
 * as the pool grows, but the elements never move. The blocks own the elements, so the arrays must
 * be cleared or freed whenever the blocks are released.
 */
#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>

#include <cstdint>
#include <cstring>
#include <limits>

namespace tarkelc_3_1 {

namespace {
constexpr unsigned int kInitialMapCapacity = 64;
// Room for the elements and texts of a few dozen typical names.
constexpr XMLSize_t kBlockBytes = 4096;

// Short texts, the most, are compared in place.
inline bool sameText(const XMLCh* left, const XMLCh* right, XMLSize_t len)
{
    // Both texts must hold at least len code units; slotOf checks that the lengths match before
    // calling.
    if (len > 8)
        return std::memcmp(left, right, len * sizeof(XMLCh)) == 0;
    for (XMLSize_t index = 0; index < len; ++index) {
        if (left[index] != right[index])
            return false;
    }
    return true;
}

inline XMLSize_t homeSlot(unsigned int hash, XMLSize_t mask)
{
    // Takes the product's bits from 32 up, so that hashes differing only slightly spread out. With
    // mask 15, hash 1 gives slot 9 and hash 2 gives slot 2. The mask must be a power of two minus
    // one.
    return static_cast<XMLSize_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

constexpr XMLSize_t roundUp(XMLSize_t bytes)
{
    // With an alignment of 16, 20 becomes 32 and 32 stays 32.
    return (bytes + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
}
} // namespace

struct XMLStringPool::TextBlock {
    TextBlock* fNext;
};

XMLStringPool::XMLStringPool(MemoryManager* manager) : XMLStringPool(109, manager) {}

XMLStringPool::XMLStringPool(XMLSize_t modulus, MemoryManager* manager)
    : fMemoryManager(manager), fIdMap(nullptr), fSlots(nullptr), fSlotMask(0),
      fMapCapacity(kInitialMapCapacity), fCurId(1), fBlocks(nullptr), fCarve(nullptr),
      fCarveEnd(nullptr), fHashSeed(SeededStringHasher::seed())
{
    // Room for about as many strings as the modulus asks for, up to a limit.
    XMLSize_t slots = 16;
    // The default modulus 109 asks for 218 and gets 256 slots; a modulus of 0 leaves 16.
    while (slots < 2 * modulus && slots < 1024)
        slots *= 2;
    fIdMap = ArrayGrowth::allocatePointers<PoolElem>(fMapCapacity, manager);
    try {
        fSlots = ArrayGrowth::allocatePointers<PoolElem>(slots, manager);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the first array is freed here.
        fMemoryManager->deallocate(fIdMap);
        throw;
    }
    fSlotMask = slots - 1;
}

XMLStringPool::~XMLStringPool()
{
    releaseBlocks();
    fMemoryManager->deallocate(fIdMap);
    fMemoryManager->deallocate(fSlots);
}

XMLStringPool::PoolElem** XMLStringPool::slotOf(const XMLCh* text, unsigned int hash,
                                                XMLSize_t len) const
{
    XMLSize_t at = homeSlot(hash, fSlotMask);
    // Linear probing that ends at a match or a null slot. It terminates because addAt keeps at
    // least half of the slots free. Hash and length are compared first, so texts are rarely read
    // in vain.
    while (PoolElem* elem = fSlots[at]) {
        if (elem->fHash == hash && elem->fLen == len && sameText(elem->fString, text, len))
            break;
        at = (at + 1) & fSlotMask;
    }
    return fSlots + at;
}

TARKELC_ALWAYS_INLINE XMLStringPool::PoolElem** XMLStringPool::findSlot(const XMLCh* text,
                                                                        unsigned int& hash,
                                                                        XMLSize_t& len) const
{
    // A null text is the empty one. The hash is seeded: the pools hold
    // names and namespace names from documents, which must not be able to
    // choose texts that share a slot chain.
    if (!text)
        text = u"";
    // Also sets len, which the callers pass in uninitialised.
    hash = static_cast<unsigned int>(SeededStringHasher::hashText(text, len, fHashSeed));
    return slotOf(text, hash, len);
}

void XMLStringPool::growSlots()
{
    const XMLSize_t capacity = (fSlotMask + 1) * 2;
    PoolElem** fresh = ArrayGrowth::allocatePointers<PoolElem>(capacity, fMemoryManager);
    for (XMLSize_t index = 0; index <= fSlotMask; ++index) {
        PoolElem* elem = fSlots[index];
        if (!elem)
            continue;
        // The stored hash gives the new home without reading the text. The texts in the table are
        // distinct, so the first free slot will do.
        XMLSize_t at = homeSlot(elem->fHash, capacity - 1);
        while (fresh[at])
            at = (at + 1) & (capacity - 1);
        fresh[at] = elem;
    }
    fMemoryManager->deallocate(fSlots);
    fSlots = fresh;
    fSlotMask = capacity - 1;
}

void* XMLStringPool::carve(XMLSize_t bytes)
{
    // Rounding keeps the next element aligned. With a 24-byte element, two-byte code units and an
    // alignment of 16, a text of 4 units needs 34 bytes and takes 48.
    bytes = roundUp(bytes);
    if (static_cast<XMLSize_t>(fCarveEnd - fCarve) < bytes) {
        const XMLSize_t header = roundUp(sizeof(TextBlock));
        // An oversized request gets a block of its own size. What was left of the previous block
        // stays unused until the release.
        const XMLSize_t room = bytes > kBlockBytes - header ? bytes : kBlockBytes - header;
        TextBlock* block = static_cast<TextBlock*>(fMemoryManager->allocate(header + room));
        block->fNext = fBlocks;
        fBlocks = block;
        fCarve = reinterpret_cast<char*>(block) + header;
        fCarveEnd = fCarve + room;
    }
    void* slot = fCarve;
    fCarve += bytes;
    return slot;
}

void XMLStringPool::releaseBlocks()
{
    while (fBlocks) {
        // The link lies inside the block, so it is read before the block is freed.
        TextBlock* next = fBlocks->fNext;
        fMemoryManager->deallocate(fBlocks);
        fBlocks = next;
    }
    fCarve = fCarveEnd = nullptr;
}

unsigned int XMLStringPool::addOrFind(const XMLCh* newString)
{
    unsigned int hash;
    XMLSize_t len;
    PoolElem** slot = findSlot(newString, hash, len);
    return *slot ? (*slot)->fId : addAt(slot, newString ? newString : u"", hash, len);
}

bool XMLStringPool::exists(const XMLCh* newString) const
{
    unsigned int hash;
    XMLSize_t len;
    return *findSlot(newString, hash, len) != nullptr;
}

bool XMLStringPool::exists(unsigned int id) const
{
    return id != 0 && id < fCurId;
}

void XMLStringPool::flushAll()
{
    // Both arrays keep their grown size. Ids restart at 1, so an id kept from before the flush may
    // later name another string.
    std::memset(fSlots, 0, (fSlotMask + 1) * sizeof(PoolElem*));
    std::memset(fIdMap, 0, fMapCapacity * sizeof(PoolElem*));
    releaseBlocks();
    fCurId = 1;
}

unsigned int XMLStringPool::getId(const XMLCh* toFind) const
{
    unsigned int hash;
    XMLSize_t len;
    const PoolElem* found = *findSlot(toFind, hash, len);
    return found ? found->fId : 0;
}

const XMLCh* XMLStringPool::getValueForId(unsigned int id) const
{
    if (id == 0 || id >= fCurId)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::IllegalStringPoolId,
                           fMemoryManager);
    return fIdMap[id]->fString;
}

unsigned int XMLStringPool::getStringCount() const
{
    return fCurId - 1;
}

unsigned int XMLStringPool::addNewEntry(const XMLCh* newString)
{
    unsigned int hash;
    XMLSize_t len;
    PoolElem** slot = findSlot(newString, hash, len);
    // Adds even when the text is already present: the old id still gives its text, but lookups by
    // text now return the new id.
    return addAt(slot, newString ? newString : u"", hash, len);
}

// A new element for text at slot (free, or holding the same text, which
// then maps to the new element).
unsigned int XMLStringPool::addAt(PoolElem** slot, const XMLCh* text, unsigned int hash,
                                  XMLSize_t len)
{
    // Keeps fCurId from wrapping round to 0.
    if (fCurId == std::numeric_limits<unsigned int>::max())
        throw OutOfMemoryException();
    if (fCurId >= fMapCapacity) {
        const XMLSize_t wanted = ArrayGrowth::idCapacityFor(fMapCapacity, fCurId);
        const unsigned int newCapacity = wanted > std::numeric_limits<unsigned int>::max()
                                             ? std::numeric_limits<unsigned int>::max()
                                             : static_cast<unsigned int>(wanted);
        fIdMap = ArrayGrowth::growPointers(fIdMap, fMapCapacity, newCapacity, fMemoryManager);
        fMapCapacity = newCapacity;
    }
    const bool fresh = !*slot;
    // With 256 slots, 127 strings fit and the 128th doubles the table. The old slot pointer then
    // refers to the freed array, so the slot is looked up again.
    if (fresh && (fCurId + 1) * 2 > fSlotMask + 1) {
        growSlots();
        slot = slotOf(text, hash, len);
    }

    // The element and its text share one carved slot.
    char* room = static_cast<char*>(carve(sizeof(PoolElem) + (len + 1) * sizeof(XMLCh)));
    PoolElem* elem = reinterpret_cast<PoolElem*>(room);
    elem->fId = fCurId;
    elem->fHash = hash;
    elem->fLen = len;
    elem->fString = reinterpret_cast<XMLCh*>(room + sizeof(PoolElem));
    if (len)
        std::memcpy(elem->fString, text, len * sizeof(XMLCh));
    elem->fString[len] = 0;

    *slot = elem;
    // Every allocation is done by now, so a throw above leaves no half-registered string.
    fIdMap[fCurId] = elem;
    return fCurId++;
}

} // namespace tarkelc_3_1
