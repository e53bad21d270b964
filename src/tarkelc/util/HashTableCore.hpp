// Shared machinery of the chained hash tables: the bucket array, rehashing,
// a recycling store for bucket elements, and a cursor that walks the buckets
// in index order and each chain from its head.
//
// A bucket element type has at least `fNext` (the chain link) and `fKey`
// (the hashed key). The tables own one HashTableCore each and keep their own
// rules for growth, matching and the fate of values.
#ifndef TARKELC_HASHTABLECORE_HPP
#define TARKELC_HASHTABLECORE_HPP

#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLEnumerator.hpp>

#include <new>
#include <utility>

namespace tarkelc_3_1 {

// Bucket elements are carved from blocks and recycled through a free list,
// so that steady put/remove traffic does not reach the memory manager. The
// blocks go back to the manager when the table is destroyed.
template <class TNode>
class HashNodeStore {
public:
    explicit HashNodeStore(MemoryManager* manager)
        : fMemoryManager(manager), fFree(nullptr), fBlocks(nullptr), fCarve(nullptr),
          fCarveEnd(nullptr), fNextBlockNodes(kFirstBlockNodes)
    {
    }
    ~HashNodeStore()
    {
        while (fBlocks) {
            Block* next = fBlocks->fNext;
            fMemoryManager->deallocate(fBlocks);
            fBlocks = next;
        }
    }

    template <class... TArgs>
    TNode* create(TArgs&&... args)
    {
        void* slot = take();
        try {
            return new (slot) TNode(std::forward<TArgs>(args)...);
        } catch (...) {
            give(slot);
            throw;
        }
    }

    void destroy(TNode* node)
    {
        node->~TNode();
        give(node);
    }

private:
    HashNodeStore(const HashNodeStore&) = delete;
    HashNodeStore& operator=(const HashNodeStore&) = delete;

    struct FreeSlot {
        FreeSlot* fNext;
    };
    struct Block {
        Block* fNext;
    };
    static_assert(sizeof(TNode) >= sizeof(FreeSlot), "bucket element too small to recycle");
    static constexpr XMLSize_t kFirstBlockNodes = 8;
    static constexpr XMLSize_t kMaxBlockNodes = 512;
    static constexpr XMLSize_t kHeader =
        (sizeof(Block) + alignof(TNode) - 1) / alignof(TNode) * alignof(TNode);

    void* take()
    {
        if (fFree) {
            FreeSlot* slot = fFree;
            fFree = slot->fNext;
            return slot;
        }
        if (fCarve == fCarveEnd)
            addBlock();
        void* slot = fCarve;
        fCarve += sizeof(TNode);
        return slot;
    }

    void give(void* storage)
    {
        FreeSlot* slot = new (storage) FreeSlot;
        slot->fNext = fFree;
        fFree = slot;
    }

    void addBlock()
    {
        const XMLSize_t bytes = kHeader + fNextBlockNodes * sizeof(TNode);
        Block* block = static_cast<Block*>(fMemoryManager->allocate(bytes));
        block->fNext = fBlocks;
        fBlocks = block;
        fCarve = reinterpret_cast<char*>(block) + kHeader;
        fCarveEnd = fCarve + fNextBlockNodes * sizeof(TNode);
        if (fNextBlockNodes < kMaxBlockNodes)
            fNextBlockNodes *= 2;
    }

    MemoryManager* fMemoryManager;
    FreeSlot* fFree;
    Block* fBlocks;
    char* fCarve;
    char* fCarveEnd;
    XMLSize_t fNextBlockNodes;
};

// The fate of the values of the tables of pointers: an adopting table
// deletes a value it drops.
template <class TVal>
struct AdoptedValues {
    explicit AdoptedValues(bool adopt) : fAdopt(adopt) {}

    void release(TVal* value) const
    {
        if (fAdopt)
            delete value;
    }
    // Stores `value` in `slot`, releasing the value it replaces unless that
    // is the same object.
    void replace(TVal*& slot, TVal* value) const
    {
        if (slot != value)
            release(slot);
        slot = value;
    }

    bool fAdopt;
};

template <class TNode, class THasher>
class HashTableCore {
public:
    HashTableCore(XMLSize_t modulus, MemoryManager* manager, XMLExcepts::Codes zeroModulusCode)
        : fMemoryManager(manager), fBucketList(nullptr), fHashModulus(modulus),
          fInitialModulus(modulus), fCount(0), fHasher(), fNodes(manager)
    {
        if (!modulus)
            ThrowXMLwithMemMgr(IllegalArgumentException, zeroModulusCode, manager);
        fBucketList = ArrayGrowth::allocatePointers<TNode>(modulus, manager);
    }
    // Live elements must have been cleared by the owner first.
    ~HashTableCore() { fMemoryManager->deallocate(fBucketList); }

    XMLSize_t bucketOf(const void* key) const { return fHasher.getHashVal(key, fHashModulus); }

    // The first element of a chain that satisfies `match`.
    template <class TMatch>
    TNode* find(XMLSize_t bucket, TMatch match) const
    {
        for (TNode* cur = fBucketList[bucket]; cur; cur = cur->fNext) {
            if (match(cur))
                return cur;
        }
        return nullptr;
    }

    // Unlinks the first element of a chain that satisfies `match` and
    // returns it (not destroyed), or null.
    template <class TMatch>
    TNode* unlink(XMLSize_t bucket, TMatch match)
    {
        TNode** link = &fBucketList[bucket];
        for (TNode* cur = *link; cur; link = &cur->fNext, cur = cur->fNext) {
            if (match(cur)) {
                *link = cur->fNext;
                --fCount;
                return cur;
            }
        }
        return nullptr;
    }

    // The same for a key that must be present: NoSuchElementException
    // when no element matches.
    template <class TMatch>
    TNode* unlinkExisting(XMLSize_t bucket, TMatch match)
    {
        TNode* removed = unlink(bucket, match);
        if (!removed)
            throwNoSuchKey();
        return removed;
    }
    [[noreturn]] void throwNoSuchKey() const
    {
        ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoSuchKeyInHashTable,
                           fMemoryManager);
    }

    // Pushes an element at the head of its chain.
    void link(XMLSize_t bucket, TNode* node)
    {
        node->fNext = fBucketList[bucket];
        fBucketList[bucket] = node;
        ++fCount;
    }

    // Growth rule of the one-key tables: at three quarters of the modulus,
    // double it plus one.
    void growAtThreeQuarters()
    {
        if (fCount >= fHashModulus * 3 / 4)
            rehash(fHashModulus * 2 + 1);
    }

    // Growth rule of the two-key tables: at four elements per bucket, eight
    // times the modulus plus one.
    void growAtFourPerBucket()
    {
        if (fCount >= fHashModulus * 4)
            rehash(fHashModulus * 8 + 1);
    }

    // Moves every element to its chain under the new modulus, walking the old
    // buckets in index order and each chain from its head.
    void rehash(XMLSize_t newModulus)
    {
        rehashWith(newModulus, [this](const TNode* node) { return bucketOf(node->fKey); });
    }

    // The same for tables that place elements by more than the first key;
    // `place` is called with the new modulus already in force.
    template <class TPlace>
    void rehashWith(XMLSize_t newModulus, TPlace place)
    {
        TNode** newList = ArrayGrowth::allocatePointers<TNode>(newModulus, fMemoryManager);
        TNode** oldList = fBucketList;
        const XMLSize_t oldModulus = fHashModulus;
        fBucketList = newList;
        fHashModulus = newModulus;
        for (XMLSize_t index = 0; index < oldModulus; ++index) {
            TNode* cur = oldList[index];
            while (cur) {
                TNode* next = cur->fNext;
                const XMLSize_t bucket = place(cur);
                cur->fNext = newList[bucket];
                newList[bucket] = cur;
                cur = next;
            }
        }
        fMemoryManager->deallocate(oldList);
    }

    // Destroys every element, after handing each to `release`.
    template <class TRelease>
    void clear(TRelease release)
    {
        for (XMLSize_t index = 0; index < fHashModulus; ++index) {
            TNode* cur = fBucketList[index];
            fBucketList[index] = nullptr;
            while (cur) {
                TNode* next = cur->fNext;
                release(cur);
                fNodes.destroy(cur);
                cur = next;
            }
        }
        fCount = 0;
    }

    MemoryManager* fMemoryManager;
    TNode** fBucketList;
    XMLSize_t fHashModulus;
    XMLSize_t fInitialModulus;
    XMLSize_t fCount;
    THasher fHasher;
    HashNodeStore<TNode> fNodes;

private:
    HashTableCore(const HashTableCore&) = delete;
    HashTableCore& operator=(const HashTableCore&) = delete;
};

// Walks a table's elements. The position is settled lazily, so a cursor made
// before the table is filled still sees everything until it first moves.
template <class TNode, class THasher>
class HashTableCursor {
public:
    explicit HashTableCursor(const HashTableCore<TNode, THasher>* core)
        : fCore(core), fNextBucket(0), fCurElem(nullptr)
    {
    }

    void reset()
    {
        fNextBucket = 0;
        fCurElem = nullptr;
    }

    bool hasMore() const
    {
        settle();
        return fCurElem != nullptr;
    }

    // The current element, advancing past it; null at the end.
    TNode* next()
    {
        settle();
        TNode* cur = fCurElem;
        if (cur)
            fCurElem = cur->fNext;
        return cur;
    }

private:
    void settle() const
    {
        while (!fCurElem && fNextBucket < fCore->fHashModulus)
            fCurElem = fCore->fBucketList[fNextBucket++];
    }

    const HashTableCore<TNode, THasher>* fCore;
    mutable XMLSize_t fNextBucket;
    mutable TNode* fCurElem;
};

// What the hash-table enumerators share: the table (deleted at the end when
// owned), the cursor, and the end-of-elements check. The concrete
// enumerators turn a bucket element into the element they hand out. The
// table must not be modified while it is enumerated; a copy never owns it.
template <class TElem, class TTable, class TNode, class THasher>
class HashTableEnumerator : public XMLEnumerator<TElem>, public XMemory {
public:
    HashTableEnumerator(const HashTableEnumerator& toCopy)
        : XMLEnumerator<TElem>(toCopy), XMemory(toCopy), fToEnum(toCopy.fToEnum), fAdopted(false),
          fCursor(toCopy.fCursor)
    {
    }
    ~HashTableEnumerator() override
    {
        if (fAdopted)
            delete fToEnum;
    }

    bool hasMoreElements() const override { return fCursor.hasMore(); }
    void Reset() override { fCursor.reset(); }

protected:
    // `core` is the table's own; it is only read once `toEnum` is known.
    HashTableEnumerator(TTable* toEnum, const HashTableCore<TNode, THasher>* core, bool adopt)
        : fToEnum(EnumeratorChecks::container(toEnum)), fAdopted(adopt), fCursor(core)
    {
    }

    // The next bucket element, advancing past it.
    TNode* advance()
    {
        TNode* elem = fCursor.next();
        if (!elem)
            EnumeratorChecks::noMoreElements(fToEnum->getMemoryManager());
        return elem;
    }

private:
    HashTableEnumerator& operator=(const HashTableEnumerator&) = delete;

    TTable* fToEnum;
    bool fAdopted;
    HashTableCursor<TNode, THasher> fCursor;
};

} // namespace tarkelc_3_1

#endif
