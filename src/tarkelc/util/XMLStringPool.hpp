// Maps distinct strings to small dense ids, from 1 up (0 is never an id).
// The pool keeps its own copy of every string; ids and the texts they give
// stay valid until flushAll().
#ifndef TARKELC_XMLSTRINGPOOL_HPP
#define TARKELC_XMLSTRINGPOOL_HPP

#include <cstdint>

#include <tarkelc/util/RefHashTableOf.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLStringPool : public XMemory {
public:
    explicit XMLStringPool(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    XMLStringPool(XMLSize_t modulus, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~XMLStringPool();

    virtual unsigned int addOrFind(const XMLCh* newString);
    virtual bool exists(unsigned int id) const;
    virtual bool exists(const XMLCh* newString) const;
    virtual void flushAll();
    // 0 when the string is not in the pool.
    virtual unsigned int getId(const XMLCh* toFind) const;
    // IllegalArgumentException for an id that was not given out.
    virtual const XMLCh* getValueForId(unsigned int id) const;
    virtual unsigned int getStringCount() const;

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    unsigned int addNewEntry(const XMLCh* newString);

private:
    XMLStringPool(const XMLStringPool&) = delete;
    XMLStringPool& operator=(const XMLStringPool&) = delete;

    struct PoolElem {
        unsigned int fId;
        unsigned int fHash;
        XMLSize_t fLen;
        XMLCh* fString;
    };
    struct TextBlock;

    void* carve(XMLSize_t bytes);
    void releaseBlocks();
    // The slot holding text (of that hash and length), or the free one
    // where it goes.
    PoolElem** slotOf(const XMLCh* text, unsigned int hash, XMLSize_t len) const;
    PoolElem** findSlot(const XMLCh* text, unsigned int& hash, XMLSize_t& len) const;
    void growSlots();
    unsigned int addAt(PoolElem** slot, const XMLCh* text, unsigned int hash, XMLSize_t len);

    MemoryManager* fMemoryManager;
    PoolElem** fIdMap;
    // The elements by text: open addressing, a power of two of slots, at
    // most half of them used.
    PoolElem** fSlots;
    XMLSize_t fSlotMask;
    unsigned int fMapCapacity;
    unsigned int fCurId;
    // Elements and their strings are carved from blocks, freed all at once.
    TextBlock* fBlocks;
    char* fCarve;
    char* fCarveEnd;
    // The process's hash seed, fetched once.
    std::uint64_t fHashSeed;
};

} // namespace tarkelc_3_1

#endif
