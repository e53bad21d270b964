#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/util/IllegalArgumentException.hpp>

#include <cstring>
#include <limits>

namespace tarkelc_3_1 {

namespace {
constexpr unsigned int kInitialMapCapacity = 64;
// Room for the elements and texts of a few dozen typical names.
constexpr XMLSize_t kBlockBytes = 4096;

constexpr XMLSize_t roundUp(XMLSize_t bytes)
{
    return (bytes + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
}
} // namespace

struct XMLStringPool::TextBlock {
    TextBlock* fNext;
};

XMLStringPool::XMLStringPool(MemoryManager* manager) : XMLStringPool(109, manager) {}

XMLStringPool::XMLStringPool(XMLSize_t modulus, MemoryManager* manager)
    : fMemoryManager(manager), fIdMap(nullptr), fHashTable(modulus, false, manager),
      fMapCapacity(kInitialMapCapacity), fCurId(1), fBlocks(nullptr), fCarve(nullptr),
      fCarveEnd(nullptr)
{
    fIdMap = ArrayGrowth::allocatePointers<PoolElem>(fMapCapacity, manager);
}

XMLStringPool::~XMLStringPool()
{
    releaseBlocks();
    fMemoryManager->deallocate(fIdMap);
}

void* XMLStringPool::carve(XMLSize_t bytes)
{
    bytes = roundUp(bytes);
    if (static_cast<XMLSize_t>(fCarveEnd - fCarve) < bytes) {
        const XMLSize_t header = roundUp(sizeof(TextBlock));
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
        TextBlock* next = fBlocks->fNext;
        fMemoryManager->deallocate(fBlocks);
        fBlocks = next;
    }
    fCarve = fCarveEnd = nullptr;
}

unsigned int XMLStringPool::addOrFind(const XMLCh* newString)
{
    const PoolElem* found = fHashTable.get(newString);
    return found ? found->fId : addNewEntry(newString);
}

bool XMLStringPool::exists(const XMLCh* newString) const
{
    return fHashTable.containsKey(newString);
}

bool XMLStringPool::exists(unsigned int id) const
{
    return id != 0 && id < fCurId;
}

void XMLStringPool::flushAll()
{
    fHashTable.removeAll();
    std::memset(fIdMap, 0, fMapCapacity * sizeof(PoolElem*));
    releaseBlocks();
    fCurId = 1;
}

unsigned int XMLStringPool::getId(const XMLCh* toFind) const
{
    const PoolElem* found = fHashTable.get(toFind);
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

    // The element and its text share one carved slot; the text is the key.
    const XMLSize_t len = XMLString::stringLen(newString);
    char* slot = static_cast<char*>(carve(sizeof(PoolElem) + (len + 1) * sizeof(XMLCh)));
    PoolElem* elem = reinterpret_cast<PoolElem*>(slot);
    elem->fId = fCurId;
    elem->fString = reinterpret_cast<XMLCh*>(slot + sizeof(PoolElem));
    if (len)
        std::memcpy(elem->fString, newString, len * sizeof(XMLCh));
    elem->fString[len] = 0;

    fHashTable.put(elem->fString, elem);
    fIdMap[fCurId] = elem;
    return fCurId++;
}

} // namespace tarkelc_3_1
