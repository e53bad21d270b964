// The process-wide registry of named character classes: each name has a set
// and its complement, built by the factory of the name's category. The sets
// are built at initialization; a late build is serialised by the mutex.
#ifndef TARKELC_RANGETOKENMAP_HPP
#define TARKELC_RANGETOKENMAP_HPP

#include <tarkelc/util/Mutexes.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/util/regx/RangeToken.hpp>

namespace tarkelc_3_1 {

class RangeFactory;
class TokenFactory;

class TARKELC_EXPORT RangeTokenElemMap : public XMemory {
public:
    RangeTokenElemMap(const XMLCh* name, unsigned int categoryId, MemoryManager* manager);
    ~RangeTokenElemMap();

    const XMLCh* getKey() const { return fName; }
    unsigned int getCategoryId() const { return fCategoryId; }
    RangeToken* getRangeToken(bool complement = false) const
    {
        return complement ? fNRange : fRange;
    }
    void setRangeToken(RangeToken* tok, bool complement = false)
    {
        (complement ? fNRange : fRange) = tok;
    }

private:
    RangeTokenElemMap(const RangeTokenElemMap&) = delete;
    RangeTokenElemMap& operator=(const RangeTokenElemMap&) = delete;

    XMLCh* fName;
    unsigned int fCategoryId;
    RangeToken* fRange;
    RangeToken* fNRange;
    MemoryManager* fMemoryManager;
};

class TARKELC_EXPORT RangeTokenMap : public XMemory {
public:
    static RangeTokenMap* instance();

    RangeToken* getRange(const XMLCh* name, bool complement = false);
    void addCategory(const XMLCh* categoryName);
    void addRangeMap(const XMLCh* categoryName, RangeFactory* rangeFactory);
    void addKeywordMap(const XMLCh* keyword, const XMLCh* categoryName);
    void setRangeToken(const XMLCh* keyword, RangeToken* tok, bool complement = false);

    TokenFactory* getTokenFactory() const { return fTokenFactory; }
    XMLStringPool* getCategories() const { return fCategories; }

    // Builds every set (and its complement and case-insensitive twin).
    void buildTokenRanges();

    explicit RangeTokenMap(MemoryManager* manager);
    ~RangeTokenMap();

private:
    friend class XMLInitializer;

    RangeTokenMap(const RangeTokenMap&) = delete;
    RangeTokenMap& operator=(const RangeTokenMap&) = delete;

    void initializeRegistry();
    void finishSet(RangeTokenElemMap* elem);

    RefHashTableOf<RangeTokenElemMap>* fTokenRegistry;
    RefHashTableOf<RangeFactory>* fRangeMap;
    XMLStringPool* fCategories;
    TokenFactory* fTokenFactory;
    XMLMutex fMutex;
    MemoryManager* fMemoryManager;

    static RangeTokenMap* fInstance;
};

} // namespace tarkelc_3_1

#endif
