// A pool of named elements: each element supplies its key (getKey()) and
// receives a dense id (setId()) from 1 up. The pool owns its elements.
#ifndef TARKELC_NAMEIDPOOL_HPP
#define TARKELC_NAMEIDPOOL_HPP

#include <tarkelc/util/PoolIdArray.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>

namespace tarkelc_3_1 {

template <class TElem>
class NameIdPoolEnumerator;

template <class TElem>
class TARKELC_EXPORT NameIdPool : public XMemory {
public:
    // An initial size of 0 stands for 256.
    NameIdPool(XMLSize_t hashModulus, XMLSize_t initSize = 128,
               MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(manager), fIds(initSize ? initSize : 256, manager),
          fBucketList(checkedModulus(hashModulus, manager), false, manager)
    {
    }
    ~NameIdPool() { removeAll(); }

    bool containsKey(const XMLCh* key) const { return fBucketList.containsKey(key); }
    TElem* getByKey(const XMLCh* key) { return fBucketList.get(key); }
    const TElem* getByKey(const XMLCh* key) const { return fBucketList.get(key); }
    // IllegalArgumentException for 0 or an id not given out.
    TElem* getById(XMLSize_t id) { return fIds.get(id); }
    const TElem* getById(XMLSize_t id) const { return fIds.get(id); }
    XMLSize_t getIdCount() const { return fIds.count(); }
    XMLSize_t getHashModulus() const { return fBucketList.getHashModulus(); }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // Adopts `elem` and returns its new id; IllegalArgumentException when an
    // element with the same key is already in the pool.
    XMLSize_t put(TElem* elem)
    {
        const XMLCh* key = elem->getKey();
        if (fBucketList.containsKey(key))
            ThrowXMLwithMemMgr1(IllegalArgumentException, XMLExcepts::ElementIsAlreadyInPool, key,
                                fMemoryManager);
        fIds.reserveNext();
        fBucketList.put(key, elem);
        const XMLSize_t id = fIds.append(elem);
        elem->setId(id);
        return id;
    }

    // Deletes every element; ids start again from 1.
    void removeAll()
    {
        for (XMLSize_t id = 1; id <= fIds.count(); ++id)
            delete fIds.get(id);
        fIds.clear();
        fBucketList.removeAll();
    }

private:
    NameIdPool(const NameIdPool&) = delete;
    NameIdPool& operator=(const NameIdPool&) = delete;

    static XMLSize_t checkedModulus(XMLSize_t modulus, MemoryManager* manager)
    {
        if (!modulus)
            ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::ZeroHashModulus_59, manager);
        return modulus;
    }

    MemoryManager* fMemoryManager;
    PoolIdArray<TElem> fIds;
    // Keys are names from documents (declarations): the seeded hash keeps a
    // document from choosing names that share a bucket.
    RefHashTableOf<TElem, SeededStringHasher> fBucketList;
};

template <class TElem>
struct NameIdPoolAccess {
    static constexpr XMLSize_t kFirst = 1;
    static XMLSize_t end(const NameIdPool<TElem>& pool) { return pool.getIdCount() + 1; }
    static TElem& at(NameIdPool<TElem>& pool, XMLSize_t id) { return *pool.getById(id); }
};

// Visits the elements by id, from 1 to the last id.
template <class TElem>
class TARKELC_EXPORT NameIdPoolEnumerator
    : public IndexedEnumerator<TElem, NameIdPool<TElem>, NameIdPoolAccess<TElem>> {
public:
    explicit NameIdPoolEnumerator(NameIdPool<TElem>* toEnum, bool adopt = false)
        : IndexedEnumerator<TElem, NameIdPool<TElem>, NameIdPoolAccess<TElem>>(toEnum, adopt)
    {
    }
};

} // namespace tarkelc_3_1

#endif
