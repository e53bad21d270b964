// Holds the grammars of the current parse, keyed by their description keys,
// and fetches cached ones from a grammar pool. Grammars put here belong to
// the resolver until they are orphaned or accepted by the pool.
#ifndef TARKELC_GRAMMARRESOLVER_HPP
#define TARKELC_GRAMMARRESOLVER_HPP

#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/ValueVectorOf.hpp>
#include <tarkelc/validators/common/Grammar.hpp>

namespace tarkelc_3_1 {

class DatatypeValidatorFactory;
class SchemaGrammar;
class XMLGrammarDescription;
class XMLGrammarPool;
class XMLStringPool;
class XSModel;

class TARKELC_EXPORT GrammarResolver : public XMemory {
public:
    GrammarResolver(XMLGrammarPool* gramPool,
                    MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~GrammarResolver();

    Grammar* getGrammar(XMLGrammarDescription* gramDesc);
    Grammar* getGrammar(const XMLCh* namespaceKey);
    bool containsNameSpace(const XMLCh* nameSpaceKey);

    // Adopts the grammar, unless the pool takes it while caching is on.
    void putGrammar(Grammar* grammarToAdopt);
    // The caller owns the grammar returned.
    Grammar* orphanGrammar(const XMLCh* nameSpaceKey);
    // Offers every grammar of this parse to the pool.
    void cacheGrammars();

    void cacheGrammarFromParse(bool newState);
    void useCachedGrammarInParse(bool newState);
    // Deletes the grammars of this parse.
    void reset();
    // Empties the pool and forgets what was taken from it.
    void resetCachedGrammar();

    RefHashTableOfEnumerator<Grammar, StringHasher> getGrammarEnumerator() const;
    RefHashTableOfEnumerator<Grammar, StringHasher> getReferencedGrammarEnumerator() const;
    RefHashTableOfEnumerator<Grammar, StringHasher> getCachedGrammarEnumerator() const;
    ValueVectorOf<SchemaGrammar*>* getGrammarsToAddToXSModel() { return fGrammarsToAddToXSModel; }
    XMLStringPool* getStringPool() { return fStringPool; }
    XMLGrammarPool* getGrammarPool() const { return fGrammarPool; }
    MemoryManager* getGrammarPoolMemoryManager();
    // Null until the built-in datatypes are first needed.
    DatatypeValidatorFactory* getBuiltinDatatypeValidatorFactory() { return fDataTypeReg; }

private:
    GrammarResolver(const GrammarResolver&) = delete;
    GrammarResolver& operator=(const GrammarResolver&) = delete;

    Grammar* fetchFromPool(XMLGrammarDescription* gramDesc);
    void forgetForXSModel(Grammar* grammar);

    bool fCacheGrammar;
    bool fUseCachedGrammar;
    bool fExternalPool;
    XMLStringPool* fStringPool;
    RefHashTableOf<Grammar, StringHasher>* fGrammarBucket;
    RefHashTableOf<Grammar, StringHasher>* fGrammarFromPool;
    DatatypeValidatorFactory* fDataTypeReg;
    MemoryManager* fMemoryManager;
    XMLGrammarPool* fGrammarPool;
    // Filled once the schema component model is built.
    [[maybe_unused]] XSModel* fXSModel;
    [[maybe_unused]] XSModel* fGrammarPoolXSModel;
    ValueVectorOf<SchemaGrammar*>* fGrammarsToAddToXSModel;
};

} // namespace tarkelc_3_1

#endif
