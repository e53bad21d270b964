// A chained hash table whose values are copied into it, keyed by one key,
// and its enumerator. Keys are not copied: the caller keeps them alive.
#ifndef TARKELC_VALUEHASHTABLEOF_HPP
#define TARKELC_VALUEHASHTABLEOF_HPP

#include <tarkelc/util/HashTableCore.hpp>
#include <tarkelc/util/Hashers.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/XMLEnumerator.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

template <class TVal>
struct ValueHashTableBucketElem {
    ValueHashTableBucketElem(const void* key, const TVal& value)
        : fData(value), fNext(nullptr), fKey(key)
    {
    }

    TVal fData;
    ValueHashTableBucketElem* fNext;
    const void* fKey;
};

template <class TVal, class THasher>
class ValueHashTableOfEnumerator;

template <class TVal, class THasher = StringHasher>
class TARKELC_EXPORT ValueHashTableOf : public XMemory {
public:
    typedef ValueHashTableBucketElem<TVal> BucketElem;

    explicit ValueHashTableOf(XMLSize_t modulus,
                              MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fCore(modulus, manager, XMLExcepts::ZeroHashModulus)
    {
    }
    ~ValueHashTableOf() { removeAll(); }

    bool isEmpty() const { return fCore.fCount == 0; }
    bool containsKey(const void* key) const { return findElem(key) != nullptr; }

    // The value stored under `key`; NoSuchElementException when there is
    // none (a value table has no null to answer with).
    TVal& get(const void* key) { return getOrThrow(key)->fData; }
    const TVal& get(const void* key) const { return getOrThrow(key)->fData; }

    // Stores a copy of `value` under `key`, replacing a value already there.
    void put(const void* key, const TVal& value)
    {
        fCore.growAtThreeQuarters();
        const XMLSize_t bucket = fCore.bucketOf(key);
        BucketElem* found = fCore.find(bucket, keyMatch(key));
        if (found) {
            found->fData = value;
            found->fKey = key;
            return;
        }
        fCore.link(bucket, fCore.fNodes.create(key, value));
    }

    void removeKey(const void* key)
    {
        fCore.fNodes.destroy(fCore.unlinkExisting(fCore.bucketOf(key), keyMatch(key)));
    }

    void removeAll()
    {
        if (isEmpty())
            return;
        fCore.clear([](BucketElem*) {});
    }

    XMLSize_t getCount() const { return fCore.fCount; }
    XMLSize_t getHashModulus() const { return fCore.fHashModulus; }
    MemoryManager* getMemoryManager() const { return fCore.fMemoryManager; }

private:
    friend class ValueHashTableOfEnumerator<TVal, THasher>;

    ValueHashTableOf(const ValueHashTableOf&) = delete;
    ValueHashTableOf& operator=(const ValueHashTableOf&) = delete;

    auto keyMatch(const void* key) const
    {
        return [this, key](const BucketElem* elem) { return fCore.fHasher.equals(key, elem->fKey); };
    }
    BucketElem* findElem(const void* key) const
    {
        return fCore.find(fCore.bucketOf(key), keyMatch(key));
    }
    BucketElem* getOrThrow(const void* key) const
    {
        BucketElem* found = findElem(key);
        if (!found)
            fCore.throwNoSuchKey();
        return found;
    }

    HashTableCore<BucketElem, THasher> fCore;
};

// Visits the buckets in index order and each chain from its head.
template <class TVal, class THasher = StringHasher>
class TARKELC_EXPORT ValueHashTableOfEnumerator
    : public HashTableEnumerator<TVal, ValueHashTableOf<TVal, THasher>,
                                 typename ValueHashTableOf<TVal, THasher>::BucketElem, THasher> {
public:
    typedef ValueHashTableOf<TVal, THasher> Table;

    explicit ValueHashTableOfEnumerator(Table* toEnum, bool adopt = false)
        : HashTableEnumerator<TVal, Table, typename Table::BucketElem, THasher>(
              toEnum, toEnum ? &toEnum->fCore : nullptr, adopt)
    {
    }

    TVal& nextElement() override { return this->advance()->fData; }
    // The key of the next element, advancing past it.
    const void* nextElementKey() { return this->advance()->fKey; }
};

} // namespace tarkelc_3_1

#endif
