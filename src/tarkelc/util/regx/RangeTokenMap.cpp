/*
 * Registers named character classes by category and looks up their sets. Construction fills the
 * string pool with category names, stores one factory for each and lets the factories register
 * their keywords. Sets appear later: a factory builds its whole category at once and stores the
 * results back through setRangeToken, after which finishSet adds the complement, the bitmap and
 * the case-insensitive twin. XMLInitializer creates the single instance and builds everything up
 * front, so getRange normally just returns a stored pointer.
 */
#include <tarkelc/util/regx/RangeTokenMap.hpp>

#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/regx/RangeFactory.hpp>
#include <tarkelc/util/regx/TokenFactory.hpp>

#include <initializer_list>

namespace tarkelc_3_1 {

namespace {
const XMLCh kCategoryXML[] = u"XML";
const XMLCh kCategoryASCII[] = u"ASCII";
const XMLCh kCategoryUnicode[] = u"UNICODE";
const XMLCh kCategoryBlock[] = u"BLOCK";
} // namespace

// Null before initializeRangeTokenMap and again after terminateRangeTokenMap, and instance returns
// it unchecked.
RangeTokenMap* RangeTokenMap::fInstance = nullptr;

// Keeps its own copy of the name, which also serves as the key in the registry, so the caller's
// string need not outlive the call.
RangeTokenElemMap::RangeTokenElemMap(const XMLCh* name, unsigned int categoryId,
                                     MemoryManager* manager)
    : fName(XMLString::replicate(name, manager)), fCategoryId(categoryId), fRange(nullptr),
      fNRange(nullptr), fMemoryManager(manager)
{
}

// The two sets are not freed here; the entry only points to them.
RangeTokenElemMap::~RangeTokenElemMap() { fMemoryManager->deallocate(fName); }

RangeTokenMap::RangeTokenMap(MemoryManager* manager)
    : fTokenRegistry(nullptr), fRangeMap(nullptr), fCategories(nullptr), fTokenFactory(nullptr),
      fMutex(manager), fMemoryManager(manager)
{
    // The destructor does not run when a constructor throws, so the members are released here.
    // They were all set to null first, which makes deleting those not yet created harmless.
    try {
        fTokenRegistry = new (manager) RefHashTableOf<RangeTokenElemMap>(109, manager);
        fRangeMap = new (manager) RefHashTableOf<RangeFactory>(29, manager);
        fCategories = new (manager) XMLStringPool(109, manager);
        fTokenFactory = new (manager) TokenFactory(manager);
        initializeRegistry();
    } catch (...) {
        delete fTokenFactory;
        delete fCategories;
        delete fRangeMap;
        delete fTokenRegistry;
        throw;
    }
}

RangeTokenMap::~RangeTokenMap()
{
    // The tables go before the string pool, because the keys of fRangeMap point into it.
    delete fTokenRegistry;
    delete fRangeMap;
    delete fCategories;
    delete fTokenFactory;
}

RangeTokenMap* RangeTokenMap::instance() { return fInstance; }

void RangeTokenMap::initializeRegistry()
{
    // Factories are kept by category name; the key lives in the string pool.
    addCategory(kCategoryXML);
    addCategory(kCategoryASCII);
    addCategory(kCategoryUnicode);
    addCategory(kCategoryBlock);
    const XMLCh* names[] = {kCategoryXML, kCategoryASCII, kCategoryUnicode, kCategoryBlock};
    RangeFactory* factories[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < 4; ++i) {
        RangeFactory* f = nullptr;
        switch (i) {
        case 0: f = new (fMemoryManager) XMLRangeFactory(); break;
        case 1: f = new (fMemoryManager) ASCIIRangeFactory(); break;
        case 2: f = new (fMemoryManager) UnicodeRangeFactory(); break;
        default: f = new (fMemoryManager) BlockRangeFactory(); break;
        }
        try {
            // If the insertion throws, the table has not taken the factory over, and it must be
            // deleted here.
            addRangeMap(names[i], f); // the table owns it from here
        } catch (...) {
            delete f;
            throw;
        }
        factories[i] = f;
    }
    // Runs after all factories and categories are in place, because addKeywordMap throws for an
    // unknown category.
    for (RangeFactory* f : factories)
        f->initializeKeywordMap(this);
}

void RangeTokenMap::addCategory(const XMLCh* categoryName) { fCategories->addOrFind(categoryName); }

void RangeTokenMap::addRangeMap(const XMLCh* categoryName, RangeFactory* rangeFactory)
{
    // The pooled copy of the name is used as key, not the argument, so the key lives as long as
    // the pool.
    const unsigned int id = fCategories->addOrFind(categoryName);
    fRangeMap->put(fCategories->getValueForId(id), rangeFactory);
}

void RangeTokenMap::addKeywordMap(const XMLCh* keyword, const XMLCh* categoryName)
{
    const unsigned int id = fCategories->getId(categoryName);
    // The pool reports a name it does not hold as id 0.
    if (id == 0)
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::InvalidCategoryName, categoryName,
                            fMemoryManager);
    RangeTokenElemMap* elem = fTokenRegistry->get(keyword);
    // A repeated keyword is ignored and keeps the category it was first registered with.
    if (elem)
        return;
    elem = new (fMemoryManager) RangeTokenElemMap(keyword, id, fMemoryManager);
    try {
        // The key is the entry's own string, so key and entry live and die together.
        fTokenRegistry->put(elem->getKey(), elem);
    } catch (...) {
        delete elem;
        throw;
    }
}

// Replaces the stored pointer without freeing an earlier set. No lock is taken here; the build
// paths in this class already hold fMutex when factories call it.
void RangeTokenMap::setRangeToken(const XMLCh* keyword, RangeToken* tok, bool complement)
{
    RangeTokenElemMap* elem = fTokenRegistry->get(keyword);
    if (!elem)
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::KeywordNotFound, keyword,
                            fMemoryManager);
    elem->setRangeToken(tok, complement);
}

// A set handed out is read-only: compacted, mapped and with its twin built,
// so that matching on several threads never writes to it.
void RangeTokenMap::finishSet(RangeTokenElemMap* elem)
{
    // Without a positive set there is nothing to derive from, and the entry is left as it is.
    RangeToken* pos = elem->getRangeToken(false);
    if (!pos)
        return;
    RangeToken* neg = elem->getRangeToken(true);
    if (!neg) {
        // The complement is stored as a plain set of ranges. It is skipped if a factory supplied
        // one, as XMLRangeFactory does for xml:isWord.
        neg = RangeToken::complementRanges(pos, fTokenFactory, fMemoryManager);
        elem->setRangeToken(neg, true);
    }
    for (RangeToken* set : {pos, neg}) {
        set->sortRanges();
        set->compactRanges();
        set->createMap();
        RangeToken* twin = set->getCaseInsensitiveToken(fTokenFactory);
        if (!twin->isMapped())
            twin->createMap();
    }
}

RangeToken* RangeTokenMap::getRange(const XMLCh* name, bool complement)
{
    RangeTokenElemMap* elem = fTokenRegistry->get(name);
    // An unknown name yields null rather than an exception, unlike in setRangeToken.
    if (!elem)
        return nullptr;
    RangeToken* tok = elem->getRangeToken(complement);
    if (tok && elem->getRangeToken(!complement))
        return tok;
    XMLMutexLock lock(&fMutex);
    // Checked again under the lock, since another thread may have built the category in the
    // meantime. buildRanges fills the whole category, but only the requested entry is finished
    // here.
    if (!elem->getRangeToken(false)) {
        const XMLCh* category = fCategories->getValueForId(elem->getCategoryId());
        RangeFactory* factory = fRangeMap->get(category);
        if (factory)
            factory->buildRanges(this);
    }
    finishSet(elem);
    return elem->getRangeToken(complement);
}

void RangeTokenMap::buildTokenRanges()
{
    XMLMutexLock lock(&fMutex);
    const XMLCh* names[] = {kCategoryXML, kCategoryASCII, kCategoryUnicode, kCategoryBlock};
    // All factories run before any set is finished, so the loop below finds every entry that has a
    // factory-built set.
    for (const XMLCh* name : names) {
        RangeFactory* factory = fRangeMap->get(name);
        if (factory)
            factory->buildRanges(this);
    }
    // The false argument leaves the table in the map's ownership when the enumerator goes away.
    RefHashTableOfEnumerator<RangeTokenElemMap> e(fTokenRegistry, false);
    while (e.hasMoreElements())
        finishSet(&e.nextElement());
}

void XMLInitializer::initializeRangeTokenMap()
{
    RangeTokenMap::fInstance = new (XMLPlatformUtils::fgMemoryManager)
        RangeTokenMap(XMLPlatformUtils::fgMemoryManager);
    // Every set is built here, at startup, so that later lookups do not have to build any.
    RangeTokenMap::fInstance->buildTokenRanges();
}

void XMLInitializer::terminateRangeTokenMap()
{
    delete RangeTokenMap::fInstance;
    // Cleared so that instance does not hand out a deleted map and a later initialization starts
    // afresh.
    RangeTokenMap::fInstance = nullptr;
}

} // namespace tarkelc_3_1
