// A chained hash table of pointers keyed by a key and a signed integer, and
// its enumerator. Only the first key is hashed; a match needs both keys
// equal. Keys are not copied. Ownership as in RefHashTableOf.
#ifndef TARKELC_REFHASH2KEYSTABLEOF_HPP
#define TARKELC_REFHASH2KEYSTABLEOF_HPP

#include <tarkelc/util/HashTableCore.hpp>
#include <tarkelc/util/Hashers.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

template <class TVal>
struct RefHash2KeysTableBucketElem {
    RefHash2KeysTableBucketElem(const void* key1, int key2, TVal* value)
        : fData(value), fNext(nullptr), fKey(key1), fKey2(key2)
    {
    }

    TVal* fData;
    RefHash2KeysTableBucketElem* fNext;
    const void* fKey;
    int fKey2;
};

template <class TVal, class THasher>
class RefHash2KeysTableOfEnumerator;

template <class TVal, class THasher = StringHasher>
class TARKELC_EXPORT RefHash2KeysTableOf : public XMemory {
public:
    typedef RefHash2KeysTableBucketElem<TVal> BucketElem;

    // Adopting.
    explicit RefHash2KeysTableOf(XMLSize_t modulus,
                                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fValues(true), fCore(modulus, manager, XMLExcepts::ZeroHashModulus)
    {
    }
    RefHash2KeysTableOf(XMLSize_t modulus, bool adoptElems,
                        MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fValues(adoptElems), fCore(modulus, manager, XMLExcepts::ZeroHashModulus)
    {
    }
    ~RefHash2KeysTableOf() { removeAll(); }

    bool isEmpty() const { return fCore.fCount == 0; }
    bool containsKey(const void* key1, int key2) const { return findElem(key1, key2) != nullptr; }

    TVal* get(const void* key1, int key2)
    {
        BucketElem* found = findElem(key1, key2);
        return found ? found->fData : nullptr;
    }
    const TVal* get(const void* key1, int key2) const
    {
        const BucketElem* found = findElem(key1, key2);
        return found ? found->fData : nullptr;
    }

    // Stores `value` under the two keys, replacing (and when adopting
    // deleting, unless it is the same object) a value already there.
    void put(const void* key1, int key2, TVal* value)
    {
        fCore.growAtFourPerBucket();
        const XMLSize_t bucket = fCore.bucketOf(key1);
        BucketElem* found = fCore.find(bucket, keysMatch(key1, key2));
        if (found) {
            fValues.replace(found->fData, value);
            found->fKey = key1;
            return;
        }
        fCore.link(bucket, fCore.fNodes.create(key1, key2, value));
    }

    void removeKey(const void* key1, int key2)
    {
        BucketElem* removed = unlinkOrThrow(key1, key2);
        fValues.release(removed->fData);
        fCore.fNodes.destroy(removed);
    }

    TVal* orphanKey(const void* key1, int key2)
    {
        BucketElem* removed = unlinkOrThrow(key1, key2);
        TVal* value = removed->fData;
        fCore.fNodes.destroy(removed);
        return value;
    }

    void removeAll()
    {
        if (isEmpty())
            return;
        fCore.clear([this](BucketElem* elem) { fValues.release(elem->fData); });
    }

    // Gives every element whose first key is `fromKey` the first key
    // `toKey`, keeping its second key; an element already stored under the
    // new pair of keys is replaced as by `put`.
    void transferElement(const void* fromKey, const void* toKey)
    {
        const XMLSize_t fromBucket = fCore.bucketOf(fromKey);
        BucketElem* moved = nullptr;
        while (BucketElem* elem = fCore.unlink(fromBucket, [this, fromKey](const BucketElem* e) {
                   return fCore.fHasher.equals(fromKey, e->fKey);
               })) {
            elem->fNext = moved;
            moved = elem;
        }
        const XMLSize_t toBucket = fCore.bucketOf(toKey);
        while (moved) {
            BucketElem* elem = moved;
            moved = moved->fNext;
            BucketElem* found = fCore.find(toBucket, keysMatch(toKey, elem->fKey2));
            if (found) {
                fValues.replace(found->fData, elem->fData);
                found->fKey = toKey;
                fCore.fNodes.destroy(elem);
            } else {
                elem->fKey = toKey;
                fCore.link(toBucket, elem);
            }
        }
    }

    XMLSize_t getCount() const { return fCore.fCount; }
    XMLSize_t getHashModulus() const { return fCore.fHashModulus; }
    bool isAdopting() const { return fValues.fAdopt; }
    MemoryManager* getMemoryManager() const { return fCore.fMemoryManager; }

private:
    friend class RefHash2KeysTableOfEnumerator<TVal, THasher>;

    RefHash2KeysTableOf(const RefHash2KeysTableOf&) = delete;
    RefHash2KeysTableOf& operator=(const RefHash2KeysTableOf&) = delete;

    auto keysMatch(const void* key1, int key2) const
    {
        return [this, key1, key2](const BucketElem* elem) {
            return elem->fKey2 == key2 && fCore.fHasher.equals(key1, elem->fKey);
        };
    }
    BucketElem* findElem(const void* key1, int key2) const
    {
        return fCore.find(fCore.bucketOf(key1), keysMatch(key1, key2));
    }
    BucketElem* unlinkOrThrow(const void* key1, int key2)
    {
        return fCore.unlinkExisting(fCore.bucketOf(key1), keysMatch(key1, key2));
    }

    AdoptedValues<TVal> fValues;
    HashTableCore<BucketElem, THasher> fCore;
};

// Visits the buckets in index order and each chain from its head.
template <class TVal, class THasher = StringHasher>
class TARKELC_EXPORT RefHash2KeysTableOfEnumerator
    : public HashTableEnumerator<TVal, RefHash2KeysTableOf<TVal, THasher>,
                                 typename RefHash2KeysTableOf<TVal, THasher>::BucketElem, THasher> {
public:
    typedef RefHash2KeysTableOf<TVal, THasher> Table;

    explicit RefHash2KeysTableOfEnumerator(Table* toEnum, bool adopt = false)
        : HashTableEnumerator<TVal, Table, typename Table::BucketElem, THasher>(
              toEnum, toEnum ? &toEnum->fCore : nullptr, adopt)
    {
    }

    TVal& nextElement() override { return *this->advance()->fData; }
    // The keys of the next element, advancing past it.
    void nextElementKey(const void*& key1, int& key2)
    {
        const typename Table::BucketElem* elem = this->advance();
        key1 = elem->fKey;
        key2 = elem->fKey2;
    }
};

} // namespace tarkelc_3_1

#endif
