// The grammar resolver: look-ups in the grammars of the parse and in a
// grammar pool, and who owns a grammar after each operation.
#include "support/PlatformTest.hpp"

#include <tarkelc/framework/XMLGrammarPool.hpp>
#include <tarkelc/util/NullPointerException.hpp>
#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/validators/DTD/XMLDTDDescriptionImpl.hpp>
#include <tarkelc/validators/common/GrammarResolver.hpp>
#include <tarkelc/validators/schema/XMLSchemaDescriptionImpl.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace tarkelc;

namespace {

// Grammars record their own deletion, so a test can tell who deleted what.
std::set<const Grammar*> gLive;

// The least a grammar needs for the resolver: a type, a description whose key it is filed under,
// and an entry in gLive for as long as it exists. The element and notation members return null or
// 0 and store nothing, since these tests do not look inside a grammar.
class FakeGrammar : public Grammar {
public:
    FakeGrammar(GrammarType type, const XMLCh* key) : fType(type)
    {
        // The description must match the type, because look-ups work with the description's key: a
        // namespace such as "urn:a" for a schema, a system id such as "doc.dtd" for a DTD.
        if (type == SchemaGrammarType)
            fDescription = new XMLSchemaDescriptionImpl(key);
        else
            fDescription = new XMLDTDDescriptionImpl(key);
        gLive.insert(this);
    }
    ~FakeGrammar() override
    {
        delete fDescription;
        // Taking the address out here is what lets a test ask whether a grammar has been deleted
        // without touching the object.
        gLive.erase(this);
    }

    GrammarType getGrammarType() const override { return fType; }
    const XMLCh* getTargetNamespace() const override { return fDescription->getGrammarKey(); }
    bool getValidated() const override { return false; }
    XMLElementDecl* findOrAddElemDecl(unsigned int, const XMLCh*, const XMLCh*, const XMLCh*,
                                      unsigned int, bool&) override
    {
        return nullptr;
    }
    XMLSize_t getElemId(unsigned int, const XMLCh*, const XMLCh*, unsigned int) const override
    {
        return 0;
    }
    XMLElementDecl* getElemDecl(XMLSize_t) override { return nullptr; }
    const XMLElementDecl* getElemDecl(XMLSize_t) const override { return nullptr; }
    XMLElementDecl* getElemDecl(unsigned int, const XMLCh*, const XMLCh*, unsigned int) override
    {
        return nullptr;
    }
    const XMLElementDecl* getElemDecl(unsigned int, const XMLCh*, const XMLCh*,
                                      unsigned int) const override
    {
        return nullptr;
    }
    XMLNotationDecl* getNotationDecl(const XMLCh*) override { return nullptr; }
    const XMLNotationDecl* getNotationDecl(const XMLCh*) const override { return nullptr; }
    XMLSize_t putElemDecl(XMLElementDecl*, bool) override { return 0; }
    XMLElementDecl* putElemDecl(unsigned int, const XMLCh*, const XMLCh*, const XMLCh*,
                                unsigned int, bool) override
    {
        return nullptr;
    }
    XMLSize_t putNotationDecl(XMLNotationDecl*) const override { return 0; }
    void setValidated(bool) override {}
    void reset() override {}
    // Ignores its argument, so the description made in the constructor stays in place and the
    // destructor deletes exactly that one.
    void setGrammarDescription(XMLGrammarDescription*) override {}
    XMLGrammarDescription* getGrammarDescription() const override { return fDescription; }

private:
    GrammarType fType;
    XMLGrammarDescription* fDescription;
};

// A pool with its own registry that accepts grammars only when told to and
// counts the questions it is asked.
class FakePool : public XMLGrammarPool {
public:
    // The registry adopts its grammars: whatever is still in it is deleted when it is cleared or
    // when the pool goes away.
    FakePool() : fRegistry(29, true) {}

    bool cacheGrammar(Grammar* grammar) override
    {
        // The return value decides ownership. False, for a pool that does not accept or a key
        // already taken, leaves the grammar with the caller; true means that the registry now owns
        // it.
        if (!fAccept || fRegistry.containsKey(grammar->getGrammarDescription()->getGrammarKey()))
            return false;
        fRegistry.put(grammar->getGrammarDescription()->getGrammarKey(), grammar);
        return true;
    }
    Grammar* retrieveGrammar(XMLGrammarDescription* description) override
    {
        // Counted before the look-up, so questions without an answer count as well. The tests use
        // this to tell whether the resolver asked the pool or answered from what it already had.
        ++fRetrieved;
        // Kept because the resolver can be asked by namespace alone and then has to make up the
        // description itself; this shows which type it chose.
        fLastType = description->getGrammarType();
        return fRegistry.get(description->getGrammarKey());
    }
    Grammar* orphanGrammar(const XMLCh* key) override
    {
        // On success the registry lets go of the grammar without deleting it, and the caller
        // becomes its owner.
        return fRegistry.containsKey(key) ? fRegistry.orphanKey(key) : nullptr;
    }
    RefHashTableOfEnumerator<Grammar, StringHasher> getGrammarEnumerator() const override
    {
        // The enumerator takes a table it could modify, while this member is const, hence the
        // cast.
        return RefHashTableOfEnumerator<Grammar, StringHasher>(
            const_cast<RefHashTableOf<Grammar, StringHasher>*>(&fRegistry));
    }
    bool clear() override
    {
        ++fCleared;
        fRegistry.removeAll();
        return true;
    }
    void lockPool() override {}
    void unlockPool() override {}
    DTDGrammar* createDTDGrammar() override { return nullptr; }
    SchemaGrammar* createSchemaGrammar() override { return nullptr; }
    XMLDTDDescription* createDTDDescription(const XMLCh* systemId) override
    {
        return new XMLDTDDescriptionImpl(systemId);
    }
    XMLSchemaDescription* createSchemaDescription(const XMLCh* targetNamespace) override
    {
        return new XMLSchemaDescriptionImpl(targetNamespace);
    }
    XSModel* getXSModel(bool& changed) override
    {
        changed = false;
        return nullptr;
    }
    // Hands out the address of a member, so a test can check that the resolver uses this very
    // string pool and not one of its own.
    XMLStringPool* getURIStringPool() override { return &fStringPool; }
    void serializeGrammars(BinOutputStream*) override {}
    void deserializeGrammars(BinInputStream*) override {}

    RefHashTableOf<Grammar, StringHasher> fRegistry;
    XMLStringPool fStringPool;
    // Off by default: unless a test turns it on, grammars offered to the pool are refused and stay
    // with the resolver.
    bool fAccept = false;
    int fRetrieved = 0;
    int fCleared = 0;
    Grammar::GrammarType fLastType = Grammar::UnKnown;
};

// Collects addresses, not copies, so the comparisons in the tests are about identity. The
// enumerator is taken by value and used up here.
std::vector<const Grammar*> collect(RefHashTableOfEnumerator<Grammar, StringHasher> grammars)
{
    std::vector<const Grammar*> seen;
    while (grammars.hasMoreElements())
        seen.push_back(&grammars.nextElement());
    return seen;
}

std::vector<const Grammar*> toAdd(GrammarResolver& resolver)
{
    std::vector<const Grammar*> seen;
    ValueVectorOf<SchemaGrammar*>* list = resolver.getGrammarsToAddToXSModel();
    // The list is typed for SchemaGrammar, but what the tests put in are FakeGrammar objects. The
    // pointers are converted and compared as addresses and are not dereferenced.
    for (XMLSize_t index = 0; index < list->size(); ++index)
        seen.push_back(reinterpret_cast<const Grammar*>(list->elementAt(index)));
    return seen;
}

class GrammarResolverTest : public tarkelc_tests::PlatformTest {
protected:
    // Runs after the test body, when its local resolver and pool have been destroyed. A grammar
    // still in gLive at this point has lost its owner without being deleted.
    void TearDown() override { EXPECT_TRUE(gLive.empty()) << gLive.size() << " grammars leaked"; }
};

} // namespace

TEST_F(GrammarResolverTest, SharesThePoolsURIStringPool)
{
    // Declared before the resolver, here and in the other tests, so that it is destroyed after the
    // resolver that points to it.
    FakePool pool;
    GrammarResolver resolver(&pool);
    EXPECT_EQ(resolver.getStringPool(), &pool.fStringPool);
    EXPECT_EQ(resolver.getGrammarPool(), &pool);
    EXPECT_EQ(resolver.getGrammarPoolMemoryManager(), pool.getMemoryManager());
    EXPECT_EQ(resolver.getBuiltinDatatypeValidatorFactory(), nullptr);
    EXPECT_THROW(GrammarResolver(nullptr), NullPointerException);
}

TEST_F(GrammarResolverTest, FindsItsOwnGrammarsByNamespaceAndDescription)
{
    FakePool pool;
    GrammarResolver resolver(&pool);
    auto* schema = new FakeGrammar(Grammar::SchemaGrammarType, u"urn:a");
    auto* dtd = new FakeGrammar(Grammar::DTDGrammarType, u"doc.dtd");
    resolver.putGrammar(schema);
    resolver.putGrammar(dtd);
    // A null grammar is ignored, which the count of two further down confirms.
    resolver.putGrammar(nullptr);

    EXPECT_EQ(resolver.getGrammar(u"urn:a"), schema);
    // A separate description object with the same key finds the grammar, so it is the key that
    // counts and not the object.
    XMLDTDDescriptionImpl dtdDescription(u"doc.dtd");
    EXPECT_EQ(resolver.getGrammar(&dtdDescription), dtd);
    // The casts pick the overload, because a bare nullptr would fit both the description and the
    // namespace version.
    EXPECT_EQ(resolver.getGrammar(static_cast<XMLGrammarDescription*>(nullptr)), nullptr);
    EXPECT_EQ(resolver.getGrammar(static_cast<const XMLCh*>(nullptr)), nullptr);
    EXPECT_TRUE(resolver.containsNameSpace(u"urn:a"));
    EXPECT_FALSE(resolver.containsNameSpace(u"urn:b"));
    EXPECT_FALSE(resolver.containsNameSpace(nullptr));
    EXPECT_EQ(collect(resolver.getGrammarEnumerator()).size(), 2u);
    // Only schema grammars wait for the component model.
    EXPECT_EQ(toAdd(resolver), std::vector<const Grammar*>{ schema });
    // Without cached grammars in use the pool is never asked.
    EXPECT_EQ(resolver.getGrammar(u"urn:b"), nullptr);
    // Neither the successful nor the failed look-ups so far may have reached the pool.
    EXPECT_EQ(pool.fRetrieved, 0);

    // The bucket owns its grammars: reset deletes them.
    resolver.reset();
    EXPECT_TRUE(gLive.empty());
    EXPECT_EQ(resolver.getGrammar(u"urn:a"), nullptr);
    // The queue holds plain pointers, so reset must empty it along with the bucket, or it would
    // keep the address of a deleted schema.
    EXPECT_TRUE(toAdd(resolver).empty());
}

TEST_F(GrammarResolverTest, CachedGrammarsAreFetchedOnceAndNotOwned)
{
    FakePool pool;
    auto* cached = new FakeGrammar(Grammar::SchemaGrammarType, u"urn:cached");
    // Placed straight into the registry, which avoids the pool's refusal and makes the pool the
    // owner from the start.
    pool.fRegistry.put(cached->getGrammarDescription()->getGrammarKey(), cached);
    {
        GrammarResolver resolver(&pool);
        // The grammar is in the pool, but use of cached grammars is still off, so it must not be
        // seen. The count of 1 a few lines on also shows that the pool was not asked here.
        EXPECT_FALSE(resolver.containsNameSpace(u"urn:cached"));
        resolver.useCachedGrammarInParse(true);

        EXPECT_EQ(resolver.getGrammar(u"urn:cached"), cached);
        EXPECT_EQ(pool.fRetrieved, 1);
        EXPECT_EQ(pool.fLastType, Grammar::SchemaGrammarType);
        EXPECT_EQ(resolver.getGrammar(u"urn:cached"), cached);
        EXPECT_TRUE(resolver.containsNameSpace(u"urn:cached"));
        XMLSchemaDescriptionImpl description(u"urn:cached");
        EXPECT_EQ(resolver.getGrammar(&description), cached);
        // Still 1 after a second look-up by namespace, a containment check and a look-up by
        // description: once fetched, the grammar is remembered by the resolver.
        EXPECT_EQ(pool.fRetrieved, 1);
        EXPECT_EQ(collect(resolver.getReferencedGrammarEnumerator()),
                  std::vector<const Grammar*>{ cached });
        // A fetched grammar is listed as referenced and not among the resolver's own, which reset
        // would delete.
        EXPECT_TRUE(collect(resolver.getGrammarEnumerator()).empty());
        EXPECT_EQ(collect(resolver.getCachedGrammarEnumerator()),
                  std::vector<const Grammar*>{ cached });

        // Absent everywhere: the pool is asked each time.
        EXPECT_FALSE(resolver.containsNameSpace(u"urn:none"));
        EXPECT_EQ(resolver.getGrammar(u"urn:none"), nullptr);
        // One fetch from before plus one question from each of the two calls above: a miss is not
        // remembered.
        EXPECT_EQ(pool.fRetrieved, 3);

        resolver.reset();
        // Reset forgets the reference but leaves the grammar alive, and so does the destruction of
        // the resolver at the end of this block.
        EXPECT_EQ(gLive.count(cached), 1u);
    }
    EXPECT_EQ(gLive.count(cached), 1u);

    GrammarResolver resolver(&pool);
    resolver.useCachedGrammarInParse(true);
    EXPECT_EQ(resolver.getGrammar(u"urn:cached"), cached);
    // Unlike reset, this clears the pool itself and with it deletes the grammar. The resolver's
    // references must go at the same time, or they would point to a deleted object.
    resolver.resetCachedGrammar();
    EXPECT_EQ(pool.fCleared, 1);
    EXPECT_TRUE(collect(resolver.getReferencedGrammarEnumerator()).empty());
    EXPECT_TRUE(gLive.empty());
}

TEST_F(GrammarResolverTest, CachingFromParseHandsGrammarsToAnAcceptingPool)
{
    FakePool pool;
    GrammarResolver resolver(&pool);
    resolver.putGrammar(new FakeGrammar(Grammar::DTDGrammarType, u"old.dtd"));
    resolver.cacheGrammarFromParse(true);
    // Turning caching on starts the parse's grammars afresh.
    EXPECT_TRUE(collect(resolver.getGrammarEnumerator()).empty());

    // From here on a grammar put into the resolver is passed straight to the pool. Once accepted
    // it may be neither in the bucket nor in the queue, since the bucket would delete it a second
    // time.
    pool.fAccept = true;
    auto* taken = new FakeGrammar(Grammar::SchemaGrammarType, u"urn:taken");
    resolver.putGrammar(taken);
    EXPECT_TRUE(collect(resolver.getGrammarEnumerator()).empty());
    EXPECT_TRUE(toAdd(resolver).empty());
    EXPECT_EQ(pool.fRegistry.get(u"urn:taken"), taken);

    pool.fAccept = false;
    auto* refused = new FakeGrammar(Grammar::SchemaGrammarType, u"urn:refused");
    // After a refusal the resolver has to keep the grammar as its own, findable and queued as if
    // caching were off.
    resolver.putGrammar(refused);
    EXPECT_EQ(resolver.getGrammar(u"urn:refused"), refused);
    EXPECT_EQ(toAdd(resolver), std::vector<const Grammar*>{ refused });
}

TEST_F(GrammarResolverTest, CacheGrammarsMovesAcceptedOnesAndRequeuesTheRest)
{
    FakePool pool;
    GrammarResolver resolver(&pool);
    auto* schemaA = new FakeGrammar(Grammar::SchemaGrammarType, u"urn:a");
    auto* dtd = new FakeGrammar(Grammar::DTDGrammarType, u"doc.dtd");
    auto* schemaB = new FakeGrammar(Grammar::SchemaGrammarType, u"urn:b");
    resolver.putGrammar(schemaA);
    resolver.putGrammar(dtd);
    resolver.putGrammar(schemaB);

    // The pool already holds a grammar under urn:b and so refuses that one.
    auto* poolB = new FakeGrammar(Grammar::SchemaGrammarType, u"urn:b");
    // A different object under the same key as schemaB. Both stay alive side by side, one owned by
    // the pool and the other by the resolver.
    pool.fRegistry.put(poolB->getGrammarDescription()->getGrammarKey(), poolB);
    pool.fAccept = true;
    // Of the three grammars, "urn:a" and "doc.dtd" move to the pool. Their entries must leave the
    // bucket and the queue, while schemaB goes back into both.
    resolver.cacheGrammars();

    EXPECT_EQ(collect(resolver.getGrammarEnumerator()), std::vector<const Grammar*>{ schemaB });
    EXPECT_EQ(toAdd(resolver), std::vector<const Grammar*>{ schemaB });
    EXPECT_EQ(pool.fRegistry.get(u"urn:a"), schemaA);
    EXPECT_EQ(pool.fRegistry.get(u"doc.dtd"), dtd);
    EXPECT_EQ(pool.fRegistry.get(u"urn:b"), poolB);
}

TEST_F(GrammarResolverTest, OrphanedGrammarsBelongToTheCaller)
{
    FakePool pool;
    GrammarResolver resolver(&pool);
    auto* schema = new FakeGrammar(Grammar::SchemaGrammarType, u"urn:a");
    resolver.putGrammar(schema);
    EXPECT_EQ(resolver.orphanGrammar(u"urn:none"), nullptr);

    // With caching off the grammar comes out of the resolver's own bucket, and from now on the
    // test has to delete it.
    Grammar* orphan = resolver.orphanGrammar(u"urn:a");
    EXPECT_EQ(orphan, schema);
    EXPECT_EQ(resolver.getGrammar(u"urn:a"), nullptr);
    // No longer queued for a model the resolver would build from it.
    EXPECT_TRUE(toAdd(resolver).empty());
    resolver.reset();
    // Reset deletes what the bucket holds, so the grammar surviving it proves that the bucket has
    // really let go.
    EXPECT_EQ(gLive.count(schema), 1u);
    delete orphan;

    // With caching on, the pool gives up its grammar first, and the resolver
    // forgets having fetched it.
    auto* cached = new FakeGrammar(Grammar::SchemaGrammarType, u"urn:c");
    pool.fRegistry.put(cached->getGrammarDescription()->getGrammarKey(), cached);
    // Two separate switches: this one makes orphaning turn to the pool, the next one lets the
    // look-up fetch the grammar so that there is a reference to forget.
    resolver.cacheGrammarFromParse(true);
    resolver.useCachedGrammarInParse(true);
    EXPECT_EQ(resolver.getGrammar(u"urn:c"), cached);
    EXPECT_EQ(resolver.orphanGrammar(u"urn:c"), cached);
    EXPECT_TRUE(collect(resolver.getReferencedGrammarEnumerator()).empty());
    EXPECT_FALSE(pool.fRegistry.containsKey(u"urn:c"));
    delete cached;

    // A grammar the pool lacks still comes out of the bucket.
    auto* local = new FakeGrammar(Grammar::DTDGrammarType, u"local.dtd");
    // Caching is still on, but the pool does not accept, so the grammar ends up in the bucket.
    // Orphaning then finds nothing in the pool and has to go on to the bucket.
    resolver.putGrammar(local);
    EXPECT_EQ(resolver.orphanGrammar(u"local.dtd"), local);
    delete local;
}

// A second grammar under a key replaces (and deletes) the first, which must
// then leave the model queue too; putting the same grammar again is a no-op.
TEST_F(GrammarResolverTest, ReplacingAGrammarUnderItsKey)
{
    FakePool pool;
    GrammarResolver resolver(&pool);
    auto* first = new FakeGrammar(Grammar::SchemaGrammarType, u"urn:a");
    resolver.putGrammar(first);
    // The key is already taken by this very object. Treating that as a replacement would delete
    // the grammar just being stored, and queueing it again would list it twice.
    resolver.putGrammar(first);
    EXPECT_EQ(toAdd(resolver), std::vector<const Grammar*>{ first });

    auto* second = new FakeGrammar(Grammar::SchemaGrammarType, u"urn:a");
    resolver.putGrammar(second);
    // Deleted at the moment of replacement, not at a later reset. Its address must therefore be
    // gone from the queue as well, which the last check confirms.
    EXPECT_EQ(gLive.count(first), 0u);
    EXPECT_EQ(resolver.getGrammar(u"urn:a"), second);
    EXPECT_EQ(toAdd(resolver), std::vector<const Grammar*>{ second });
}
