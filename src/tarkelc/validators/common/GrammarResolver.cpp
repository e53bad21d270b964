/*
 * Finds grammars by key for a parse and decides who owns them. The bucket owns the grammars of the
 * current work, the grammar pool owns the cached ones, and fGrammarFromPool merely remembers those
 * already fetched from it. Look-ups go through these in that order, the last two just when cached
 * grammars are enabled. Schema grammars in the bucket are also queued for the component model, so
 * each path that removes one must clear its queue entry.
 */
#include <tarkelc/validators/common/GrammarResolver.hpp>
#include <tarkelc/framework/XMLGrammarDescription.hpp>
#include <tarkelc/framework/XMLGrammarPool.hpp>
#include <tarkelc/framework/XMLSchemaDescription.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/NullPointerException.hpp>

namespace tarkelc_3_1 {

namespace {

const XMLSize_t kGrammarModulus = 29;

// SchemaGrammar derives from Grammar alone, so both pointers to one object
// hold the same address.
SchemaGrammar* asSchemaGrammar(Grammar* grammar)
{
    // The cast checks nothing, so callers test getGrammarType for SchemaGrammarType first.
    return reinterpret_cast<SchemaGrammar*>(grammar);
}

const XMLCh* keyOf(const Grammar* grammar, MemoryManager* manager)
{
    const XMLGrammarDescription* description = grammar->getGrammarDescription();
    // A grammar without a description has no key to be filed under, which is reported as an
    // exception.
    if (!description)
        ThrowXMLwithMemMgr(NullPointerException, XMLExcepts::NULLPointer, manager);
    return description->getGrammarKey();
}

} // namespace

GrammarResolver::GrammarResolver(XMLGrammarPool* gramPool, MemoryManager* manager)
    : fCacheGrammar(false)
    , fUseCachedGrammar(false)
    , fExternalPool(true)
    , fStringPool(nullptr)
    , fGrammarBucket(nullptr)
    , fGrammarFromPool(nullptr)
    , fDataTypeReg(nullptr)
    , fMemoryManager(manager)
    , fGrammarPool(gramPool)
    , fXSModel(nullptr)
    , fGrammarPoolXSModel(nullptr)
    , fGrammarsToAddToXSModel(nullptr)
{
    if (!fGrammarPool)
        ThrowXMLwithMemMgr(NullPointerException, XMLExcepts::NULLPointer, fMemoryManager);
    // Borrowed from the pool; the destructor leaves it alone.
    fStringPool = fGrammarPool->getURIStringPool();

    // A constructor that throws gets no destructor call, so the tables are freed here. The members
    // start as null, which makes deleting one not yet created harmless. The queue is created last
    // and needs no clean-up.
    try {
        fGrammarBucket =
            new (fMemoryManager) RefHashTableOf<Grammar, StringHasher>(kGrammarModulus, true,
                                                                        fMemoryManager);
        // False here, true for the bucket: this table must not delete its grammars, because the
        // pool owns them.
        fGrammarFromPool =
            new (fMemoryManager) RefHashTableOf<Grammar, StringHasher>(kGrammarModulus, false,
                                                                        fMemoryManager);
        fGrammarsToAddToXSModel =
            new (fMemoryManager) ValueVectorOf<SchemaGrammar*>(kGrammarModulus, fMemoryManager);
    } catch (...) {
        delete fGrammarBucket;
        delete fGrammarFromPool;
        throw;
    }
}

GrammarResolver::~GrammarResolver()
{
    delete fGrammarBucket;
    delete fGrammarFromPool;
    delete fGrammarsToAddToXSModel;
    if (!fExternalPool)
        delete fGrammarPool;
}

// Asks the pool and remembers what it gives, under the grammar's own key.
Grammar* GrammarResolver::fetchFromPool(XMLGrammarDescription* gramDesc)
{
    Grammar* grammar = fGrammarPool->retrieveGrammar(gramDesc);
    // A miss is not recorded, so the next request for the same key asks the pool again.
    if (grammar)
        fGrammarFromPool->put(keyOf(grammar, fMemoryManager), grammar);
    return grammar;
}

Grammar* GrammarResolver::getGrammar(XMLGrammarDescription* gramDesc)
{
    if (!gramDesc)
        return nullptr;
    const XMLCh* key = gramDesc->getGrammarKey();
    if (Grammar* grammar = fGrammarBucket->get(key))
        return grammar;
    // With the flag off, even grammars fetched earlier and still in fGrammarFromPool are not
    // returned.
    if (!fUseCachedGrammar)
        return nullptr;
    if (Grammar* grammar = fGrammarFromPool->get(key))
        return grammar;
    return fetchFromPool(gramDesc);
}

Grammar* GrammarResolver::getGrammar(const XMLCh* namespaceKey)
{
    if (!namespaceKey)
        return nullptr;
    if (Grammar* grammar = fGrammarBucket->get(namespaceKey))
        return grammar;
    if (!fUseCachedGrammar)
        return nullptr;
    if (Grammar* grammar = fGrammarFromPool->get(namespaceKey))
        return grammar;
    // The pool is asked by description, so a temporary schema description is made from the key;
    // the Janitor deletes it on return.
    Janitor<XMLSchemaDescription> description(
        fGrammarPool->createSchemaDescription(namespaceKey));
    return fetchFromPool(description.get());
}

bool GrammarResolver::containsNameSpace(const XMLCh* nameSpaceKey)
{
    if (!nameSpaceKey)
        return false;
    if (fGrammarBucket->containsKey(nameSpaceKey))
        return true;
    if (!fUseCachedGrammar)
        return false;
    if (fGrammarFromPool->containsKey(nameSpaceKey))
        return true;
    Janitor<XMLSchemaDescription> description(
        fGrammarPool->createSchemaDescription(nameSpaceKey));
    // Unlike getGrammar, this does not record the grammar in fGrammarFromPool, so a mere test does
    // not make it count as referenced.
    return fGrammarPool->retrieveGrammar(description.get()) != nullptr;
}

// A grammar leaving the bucket must not stay queued for the component model:
// its new owner may delete it before the model is built.
void GrammarResolver::forgetForXSModel(Grammar* grammar)
{
    if (grammar->getGrammarType() != Grammar::SchemaGrammarType)
        return;
    SchemaGrammar* schemaGrammar = asSchemaGrammar(grammar);
    // Runs from the end so that a removal does not shift entries still to be visited. With three
    // entries, index goes 3, 2, 1 and looks at positions 2, 1, 0; stopping at 0 keeps the unsigned
    // counter from wrapping.
    for (XMLSize_t index = fGrammarsToAddToXSModel->size(); index > 0; --index) {
        if (fGrammarsToAddToXSModel->elementAt(index - 1) == schemaGrammar)
            fGrammarsToAddToXSModel->removeElementAt(index - 1);
    }
}

void GrammarResolver::putGrammar(Grammar* grammarToAdopt)
{
    if (!grammarToAdopt)
        return;
    // Taken before anything is stored: if there is no description, the exception leaves the
    // grammar with the caller.
    const XMLCh* key = keyOf(grammarToAdopt, fMemoryManager);
    // A grammar the pool accepts belongs to the pool and enters neither the bucket nor the queue.
    // If the pool declines it, the bucket adopts it below.
    if (fCacheGrammar && fGrammarPool->cacheGrammar(grammarToAdopt))
        return;

    // Putting the same grammar twice changes nothing; a different grammar
    // under the same key replaces (and deletes) the old one.
    Grammar* previous = fGrammarBucket->get(key);
    if (previous == grammarToAdopt)
        return;
    // Has to happen before put, which deletes the previous grammar, while its type can still be
    // read.
    if (previous)
        forgetForXSModel(previous);
    fGrammarBucket->put(key, grammarToAdopt);
    if (grammarToAdopt->getGrammarType() == Grammar::SchemaGrammarType)
        fGrammarsToAddToXSModel->addElement(asSchemaGrammar(grammarToAdopt));
}

Grammar* GrammarResolver::orphanGrammar(const XMLCh* nameSpaceKey)
{
    // The pool is tried just when parsed grammars are cached there; if it has none under the key,
    // the search goes on in the bucket. Whichever gives the grammar up, the caller becomes its
    // owner.
    if (fCacheGrammar) {
        if (Grammar* grammar = fGrammarPool->orphanGrammar(nameSpaceKey)) {
            // Without this, a later getGrammar could return a grammar that the caller now owns and
            // may have deleted.
            if (fGrammarFromPool->containsKey(nameSpaceKey))
                fGrammarFromPool->removeKey(nameSpaceKey);
            return grammar;
        }
    }
    if (!fGrammarBucket->containsKey(nameSpaceKey))
        return nullptr;
    Grammar* grammar = fGrammarBucket->orphanKey(nameSpaceKey);
    forgetForXSModel(grammar);
    return grammar;
}

void GrammarResolver::cacheGrammars()
{
    // Keys first: the bucket must not change while it is enumerated.
    ValueVectorOf<const XMLCh*> keys(fGrammarBucket->getCount() + 1, fMemoryManager);
    RefHashTableOfEnumerator<Grammar, StringHasher> grammars(fGrammarBucket);
    while (grammars.hasMoreElements())
        keys.addElement(static_cast<const XMLCh*>(grammars.nextElementKey()));

    // The queue is rebuilt from what stays behind. If the bucket holds three schema grammars and
    // the pool accepts two, just the refused one is queued again.
    fGrammarsToAddToXSModel->removeAllElements();
    for (XMLSize_t index = 0; index < keys.size(); ++index) {
        const XMLCh* key = keys.elementAt(index);
        Grammar* grammar = fGrammarBucket->get(key);
        // Once the pool has accepted the grammar, the bucket must let go of it without deleting
        // it, hence orphanKey and not removeKey.
        if (fGrammarPool->cacheGrammar(grammar))
            fGrammarBucket->orphanKey(key);
        else if (grammar->getGrammarType() == Grammar::SchemaGrammarType)
            fGrammarsToAddToXSModel->addElement(asSchemaGrammar(grammar));
    }
}

void GrammarResolver::cacheGrammarFromParse(bool newState)
{
    // Happens even if the flag keeps its value: each call deletes the grammars in the bucket, so
    // pointers obtained from it earlier become invalid.
    reset();
    fCacheGrammar = newState;
}

void GrammarResolver::useCachedGrammarInParse(bool newState)
{
    // Takes effect with the next look-up and, unlike cacheGrammarFromParse, discards nothing.
    fUseCachedGrammar = newState;
}

void GrammarResolver::reset()
{
    fGrammarBucket->removeAll();
    // The queue holds bare pointers to grammars just deleted with the bucket, so it must be
    // emptied too. The pool, the fetched references and both flags stay as they are.
    fGrammarsToAddToXSModel->removeAllElements();
}

void GrammarResolver::resetCachedGrammar()
{
    fGrammarPool->clear();
    // The fetched references would otherwise outlive the pool's grammars. The table owns none of
    // them, so this drops pointers without touching the objects.
    fGrammarFromPool->removeAll();
}

RefHashTableOfEnumerator<Grammar, StringHasher> GrammarResolver::getGrammarEnumerator() const
{
    // Walks the live bucket, so no grammar may be added or removed until the caller is done.
    return RefHashTableOfEnumerator<Grammar, StringHasher>(fGrammarBucket);
}

RefHashTableOfEnumerator<Grammar, StringHasher>
GrammarResolver::getReferencedGrammarEnumerator() const
{
    // Covers the pool grammars that getGrammar has fetched so far, not the pool's full content,
    // which getCachedGrammarEnumerator gives.
    return RefHashTableOfEnumerator<Grammar, StringHasher>(fGrammarFromPool);
}

RefHashTableOfEnumerator<Grammar, StringHasher> GrammarResolver::getCachedGrammarEnumerator() const
{
    return fGrammarPool->getGrammarEnumerator();
}

MemoryManager* GrammarResolver::getGrammarPoolMemoryManager()
{
    return fGrammarPool->getMemoryManager();
}

} // namespace tarkelc_3_1
