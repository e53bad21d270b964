// A chained hash table of pointers keyed by one key, and its enumerator.
// Keys are not copied: the caller keeps each key alive, usually because it
// lives inside the value. An adopting table deletes values it removes,
// replaces or still holds when it is emptied or destroyed.
#ifndef TARKELC_REFHASHTABLEOF_HPP
#define TARKELC_REFHASHTABLEOF_HPP

#include <tarkelc/util/HashTableCore.hpp>
#include <tarkelc/util/Hashers.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/XMLEnumerator.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

template <class TVal>
struct RefHashTableBucketElem {
    RefHashTableBucketElem(const void* key, TVal* value) : fData(value), fNext(nullptr), fKey(key) {}

    TVal* fData;
    RefHashTableBucketElem* fNext;
    const void* fKey;
};

template <class TVal, class THasher>
class RefHashTableOfEnumerator;

template <class TVal, class THasher = StringHasher>
class TARKELC_EXPORT RefHashTableOf : public XMemory {
public:
    typedef RefHashTableBucketElem<TVal> BucketElem;

    // Adopting.
    explicit RefHashTableOf(XMLSize_t modulus,
                            MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fValues(true), fCore(modulus, manager, XMLExcepts::ZeroHashModulus)
    {
    }
    RefHashTableOf(XMLSize_t modulus, bool adoptElems,
                   MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fValues(adoptElems), fCore(modulus, manager, XMLExcepts::ZeroHashModulus)
    {
    }
    ~RefHashTableOf() { removeAll(); }

    bool isEmpty() const { return fCore.fCount == 0; }
    bool containsKey(const void* key) const { return findElem(key) != nullptr; }

    TVal* get(const void* key)
    {
        BucketElem* found = findElem(key);
        return found ? found->fData : nullptr;
    }
    const TVal* get(const void* key) const
    {
        const BucketElem* found = findElem(key);
        return found ? found->fData : nullptr;
    }

    // Stores `value` under `key`; a value already there is replaced (and
    // deleted when adopting, unless it is the same object).
    void put(const void* key, TVal* value)
    {
        fCore.growAtThreeQuarters();
        const XMLSize_t bucket = fCore.bucketOf(key);
        BucketElem* found = fCore.find(bucket, keyMatch(key));
        if (found) {
            fValues.replace(found->fData, value);
            found->fKey = key;
            return;
        }
        fCore.link(bucket, fCore.fNodes.create(key, value));
    }

    void removeKey(const void* key)
    {
        BucketElem* removed = unlinkOrThrow(key);
        fValues.release(removed->fData);
        fCore.fNodes.destroy(removed);
    }

    // Removes the entry and hands its value to the caller.
    TVal* orphanKey(const void* key)
    {
        BucketElem* removed = unlinkOrThrow(key);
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

    // Moves the value stored under `fromKey` to `toKey`, replacing whatever
    // `toKey` held as `put` would; nothing happens when `fromKey` is absent.
    void transferElement(const void* fromKey, const void* toKey)
    {
        BucketElem* moved = fCore.unlink(fCore.bucketOf(fromKey), keyMatch(fromKey));
        if (!moved)
            return;
        const XMLSize_t bucket = fCore.bucketOf(toKey);
        BucketElem* found = fCore.find(bucket, keyMatch(toKey));
        if (found) {
            fValues.replace(found->fData, moved->fData);
            found->fKey = toKey;
            fCore.fNodes.destroy(moved);
            return;
        }
        moved->fKey = toKey;
        fCore.link(bucket, moved);
    }

    XMLSize_t getCount() const { return fCore.fCount; }
    XMLSize_t getHashModulus() const { return fCore.fHashModulus; }
    bool isAdopting() const { return fValues.fAdopt; }
    MemoryManager* getMemoryManager() const { return fCore.fMemoryManager; }

private:
    friend class RefHashTableOfEnumerator<TVal, THasher>;

    RefHashTableOf(const RefHashTableOf&) = delete;
    RefHashTableOf& operator=(const RefHashTableOf&) = delete;

    auto keyMatch(const void* key) const
    {
        return [this, key](const BucketElem* elem) { return fCore.fHasher.equals(key, elem->fKey); };
    }
    BucketElem* findElem(const void* key) const
    {
        return fCore.find(fCore.bucketOf(key), keyMatch(key));
    }
    BucketElem* unlinkOrThrow(const void* key)
    {
        return fCore.unlinkExisting(fCore.bucketOf(key), keyMatch(key));
    }

    AdoptedValues<TVal> fValues;
    HashTableCore<BucketElem, THasher> fCore;
};

// Visits the buckets in index order and each chain from its head.
template <class TVal, class THasher = StringHasher>
class TARKELC_EXPORT RefHashTableOfEnumerator
    : public HashTableEnumerator<TVal, RefHashTableOf<TVal, THasher>,
                                 typename RefHashTableOf<TVal, THasher>::BucketElem, THasher> {
public:
    typedef RefHashTableOf<TVal, THasher> Table;

    explicit RefHashTableOfEnumerator(Table* toEnum, bool adopt = false)
        : HashTableEnumerator<TVal, Table, typename Table::BucketElem, THasher>(
              toEnum, toEnum ? &toEnum->fCore : nullptr, adopt)
    {
    }

    TVal& nextElement() override { return *this->advance()->fData; }
    // The key of the next element, advancing past it.
    const void* nextElementKey() { return this->advance()->fKey; }
};

} // namespace tarkelc_3_1

#endif
