// A hash table keyed by a key and two integers that also numbers its
// elements with dense ids from 1 up (setId()); an adopting pool owns them.
// Elements are placed by all three keys, so that many elements sharing a
// first key (one name in many scopes) do not share one chain.
#ifndef TARKELC_REFHASH3KEYSIDPOOL_HPP
#define TARKELC_REFHASH3KEYSIDPOOL_HPP

#include <tarkelc/util/HashTableCore.hpp>
#include <tarkelc/util/Hashers.hpp>
#include <tarkelc/util/PoolIdArray.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

template <class TElem>
struct RefHash3KeysTableBucketElem {
    RefHash3KeysTableBucketElem(const void* key1, int key2, int key3, TElem* value, XMLSize_t id)
        : fData(value), fNext(nullptr), fKey(key1), fKey2(key2), fKey3(key3), fId(id)
    {
    }

    TElem* fData;
    RefHash3KeysTableBucketElem* fNext;
    const void* fKey;
    int fKey2;
    int fKey3;
    XMLSize_t fId;
};

template <class TElem, class THasher = StringHasher>
class TARKELC_EXPORT RefHash3KeysIdPool : public XMemory {
public:
    typedef RefHash3KeysTableBucketElem<TElem> BucketElem;

    RefHash3KeysIdPool(XMLSize_t modulus, bool adoptElems, XMLSize_t initSize = 128,
                       MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fValues(adoptElems), fCore(modulus, manager, XMLExcepts::ZeroHashModulus_59),
          fIds(initSize, manager)
    {
    }
    ~RefHash3KeysIdPool() { removeAll(); }

    bool isEmpty() const { return fCore.fCount == 0; }
    bool containsKey(const void* key1, int key2, int key3) const
    {
        return findElem(key1, key2, key3) != nullptr;
    }
    TElem* getByKey(const void* key1, int key2, int key3)
    {
        BucketElem* found = findElem(key1, key2, key3);
        return found ? found->fData : nullptr;
    }
    const TElem* getByKey(const void* key1, int key2, int key3) const
    {
        const BucketElem* found = findElem(key1, key2, key3);
        return found ? found->fData : nullptr;
    }
    // IllegalArgumentException for 0 or an id not given out.
    TElem* getById(XMLSize_t id) { return fIds.get(id); }
    const TElem* getById(XMLSize_t id) const { return fIds.get(id); }
    XMLSize_t getIdCount() const { return fIds.count(); }
    XMLSize_t getHashModulus() const { return fCore.fHashModulus; }
    MemoryManager* getMemoryManager() const { return fCore.fMemoryManager; }

    // Stores `elem` under the three keys and returns its id. An element
    // already stored under them is replaced (deleted when adopting, unless
    // it is the same object) and its id passes to the new one.
    XMLSize_t put(const void* key1, int key2, int key3, TElem* elem)
    {
        if (fCore.fCount >= fCore.fHashModulus * 3 / 4)
            fCore.rehashWith(fCore.fHashModulus * 2 + 1, [this](const BucketElem* node) {
                return bucketOf(node->fKey, node->fKey2, node->fKey3);
            });
        const XMLSize_t bucket = bucketOf(key1, key2, key3);
        BucketElem* found = fCore.find(bucket, keysMatch(key1, key2, key3));
        if (found) {
            fValues.replace(found->fData, elem);
            found->fKey = key1;
            fIds.replace(found->fId, elem);
            elem->setId(found->fId);
            return found->fId;
        }
        fIds.reserveNext();
        const XMLSize_t id = fIds.count() + 1;
        fCore.link(bucket, fCore.fNodes.create(key1, key2, key3, elem, id));
        fIds.append(elem);
        elem->setId(id);
        return id;
    }

    // Removes every element (deleting them when adopting); ids start again
    // from 1.
    void removeAll()
    {
        if (isEmpty())
            return;
        fCore.clear([this](BucketElem* elem) { fValues.release(elem->fData); });
        fIds.clear();
    }

private:
    RefHash3KeysIdPool(const RefHash3KeysIdPool&) = delete;
    RefHash3KeysIdPool& operator=(const RefHash3KeysIdPool&) = delete;

    XMLSize_t bucketOf(const void* key1, int key2, int key3) const
    {
        const XMLSize_t mod = fCore.fHashModulus;
        const XMLSize_t mix = static_cast<XMLSize_t>(static_cast<XMLUInt32>(key2)) * 31
                              + static_cast<XMLSize_t>(static_cast<XMLUInt32>(key3)) * 131;
        return (fCore.fHasher.getHashVal(key1, mod) + mix % mod) % mod;
    }
    auto keysMatch(const void* key1, int key2, int key3) const
    {
        return [this, key1, key2, key3](const BucketElem* elem) {
            return elem->fKey2 == key2 && elem->fKey3 == key3
                   && fCore.fHasher.equals(key1, elem->fKey);
        };
    }
    BucketElem* findElem(const void* key1, int key2, int key3) const
    {
        return fCore.find(bucketOf(key1, key2, key3), keysMatch(key1, key2, key3));
    }

    AdoptedValues<TElem> fValues;
    HashTableCore<BucketElem, THasher> fCore;
    PoolIdArray<TElem> fIds;
};

template <class TElem, class THasher>
struct RefHash3KeysIdPoolAccess {
    static constexpr XMLSize_t kFirst = 1;
    static XMLSize_t end(const RefHash3KeysIdPool<TElem, THasher>& pool)
    {
        return pool.getIdCount() + 1;
    }
    static TElem& at(RefHash3KeysIdPool<TElem, THasher>& pool, XMLSize_t id)
    {
        return *pool.getById(id);
    }
};

// Visits the elements by id, from 1 to the last id.
template <class TElem, class THasher = StringHasher>
class TARKELC_EXPORT RefHash3KeysIdPoolEnumerator
    : public IndexedEnumerator<TElem, RefHash3KeysIdPool<TElem, THasher>,
                               RefHash3KeysIdPoolAccess<TElem, THasher>> {
public:
    explicit RefHash3KeysIdPoolEnumerator(RefHash3KeysIdPool<TElem, THasher>* toEnum,
                                          bool adopt = false)
        : IndexedEnumerator<TElem, RefHash3KeysIdPool<TElem, THasher>,
                            RefHash3KeysIdPoolAccess<TElem, THasher>>(toEnum, adopt)
    {
    }
};

} // namespace tarkelc_3_1

#endif
