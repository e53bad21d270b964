// A chained hash set of key pairs (a key and a signed integer), and its
// enumerator. Only the first key is hashed. Keys are not copied. Emptying
// and refilling the set reuses its elements, so a set cleared per tag
// costs no allocation once warm.
#ifndef TARKELC_HASH2KEYSSETOF_HPP
#define TARKELC_HASH2KEYSSETOF_HPP

#include <tarkelc/util/HashTableCore.hpp>
#include <tarkelc/util/Hashers.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

struct Hash2KeysSetBucketElem {
    Hash2KeysSetBucketElem(const void* key1, int key2) : fNext(nullptr), fKey(key1), fKey2(key2) {}

    Hash2KeysSetBucketElem* fNext;
    const void* fKey;
    int fKey2;
};

template <class THasher>
class Hash2KeysSetOfEnumerator;

template <class THasher = StringHasher>
class TARKELC_EXPORT Hash2KeysSetOf : public XMemory {
public:
    typedef Hash2KeysSetBucketElem BucketElem;

    explicit Hash2KeysSetOf(XMLSize_t modulus,
                            MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fCore(modulus, manager, XMLExcepts::ZeroHashModulus)
    {
    }
    ~Hash2KeysSetOf() { removeAll(); }

    bool isEmpty() const { return fCore.fCount == 0; }
    bool containsKey(const void* key1, int key2) const
    {
        return fCore.find(fCore.bucketOf(key1), keysMatch(key1, key2)) != nullptr;
    }

    void put(const void* key1, int key2) { putIfNotPresent(key1, key2); }
    // Adds the pair unless present; true when it was added.
    bool putIfNotPresent(const void* key1, int key2)
    {
        fCore.growAtFourPerBucket();
        const XMLSize_t bucket = fCore.bucketOf(key1);
        if (fCore.find(bucket, keysMatch(key1, key2)))
            return false;
        fCore.link(bucket, fCore.fNodes.create(key1, key2));
        return true;
    }

    void removeKey(const void* key1, int key2)
    {
        fCore.fNodes.destroy(fCore.unlinkExisting(fCore.bucketOf(key1), keysMatch(key1, key2)));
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
    friend class Hash2KeysSetOfEnumerator<THasher>;

    Hash2KeysSetOf(const Hash2KeysSetOf&) = delete;
    Hash2KeysSetOf& operator=(const Hash2KeysSetOf&) = delete;

    auto keysMatch(const void* key1, int key2) const
    {
        return [this, key1, key2](const BucketElem* elem) {
            return elem->fKey2 == key2 && fCore.fHasher.equals(key1, elem->fKey);
        };
    }

    HashTableCore<BucketElem, THasher> fCore;
};

// Visits the buckets in index order and each chain from its head; the set
// must not be modified meanwhile. A copy never owns the set.
template <class THasher = StringHasher>
class TARKELC_EXPORT Hash2KeysSetOfEnumerator : public XMemory {
public:
    typedef Hash2KeysSetOf<THasher> Set;

    explicit Hash2KeysSetOfEnumerator(Set* toEnum, bool adopt = false)
        : fToEnum(EnumeratorChecks::container(toEnum)), fAdopted(adopt),
          fCursor(&toEnum->fCore)
    {
    }
    Hash2KeysSetOfEnumerator(const Hash2KeysSetOfEnumerator& toCopy)
        : XMemory(toCopy), fToEnum(toCopy.fToEnum), fAdopted(false), fCursor(toCopy.fCursor)
    {
    }
    ~Hash2KeysSetOfEnumerator()
    {
        if (fAdopted)
            delete fToEnum;
    }

    bool hasMoreElements() const { return fCursor.hasMore(); }
    // The keys of the next pair, advancing past it.
    void nextElementKey(const void*& key1, int& key2)
    {
        const typename Set::BucketElem* elem = fCursor.next();
        if (!elem)
            EnumeratorChecks::noMoreElements(fToEnum->getMemoryManager());
        key1 = elem->fKey;
        key2 = elem->fKey2;
    }
    void Reset() { fCursor.reset(); }

private:
    Hash2KeysSetOfEnumerator& operator=(const Hash2KeysSetOfEnumerator&) = delete;

    Set* fToEnum;
    bool fAdopted;
    HashTableCursor<typename Set::BucketElem, THasher> fCursor;
};

} // namespace tarkelc_3_1

#endif
