// A store of compiled grammars kept between parses, keyed by each grammar's
// description key. Once locked it is read-only and may serve parsers on
// several threads.
#ifndef TARKELC_XMLGRAMMARPOOL_HPP
#define TARKELC_XMLGRAMMARPOOL_HPP

#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/validators/common/Grammar.hpp>

namespace tarkelc_3_1 {

class BinInputStream;
class BinOutputStream;
class DTDGrammar;
class SchemaGrammar;
class XMLDTDDescription;
class XMLGrammarDescription;
class XMLSchemaDescription;
class XMLStringPool;
class XSModel;

class TARKELC_EXPORT XMLGrammarPool : public XMemory {
public:
    virtual ~XMLGrammarPool() {}

    // True when the pool took the grammar (and now owns it).
    virtual bool cacheGrammar(Grammar* gramToCache) = 0;
    virtual Grammar* retrieveGrammar(XMLGrammarDescription* gramDesc) = 0;
    // Removes the grammar without deleting it; null when absent or locked.
    virtual Grammar* orphanGrammar(const XMLCh* nameSpaceKey) = 0;
    virtual RefHashTableOfEnumerator<Grammar, StringHasher> getGrammarEnumerator() const = 0;
    virtual bool clear() = 0;
    virtual void lockPool() = 0;
    virtual void unlockPool() = 0;
    // New empty objects on the pool's memory manager, owned by the caller.
    virtual DTDGrammar* createDTDGrammar() = 0;
    virtual SchemaGrammar* createSchemaGrammar() = 0;
    virtual XMLDTDDescription* createDTDDescription(const XMLCh* systemId) = 0;
    virtual XMLSchemaDescription* createSchemaDescription(const XMLCh* targetNamespace) = 0;
    virtual XSModel* getXSModel(bool& XSModelWasChanged) = 0;
    // The URI string pool shared by every parser using this pool.
    virtual XMLStringPool* getURIStringPool() = 0;
    virtual void serializeGrammars(BinOutputStream* binOut) = 0;
    virtual void deserializeGrammars(BinInputStream* binIn) = 0;

    MemoryManager* getMemoryManager() { return fMemoryManager; }
    bool getIgnoreSerializedAnnotations() const { return fIgnoreSerializedAnnotations; }
    void setIgnoreSerializedAnnotations(bool flag) { fIgnoreSerializedAnnotations = flag; }

protected:
    explicit XMLGrammarPool(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(manager)
        , fIgnoreSerializedAnnotations(false)
    {
    }

private:
    XMLGrammarPool(const XMLGrammarPool&) = delete;
    XMLGrammarPool& operator=(const XMLGrammarPool&) = delete;

    MemoryManager* fMemoryManager;
    bool fIgnoreSerializedAnnotations;
};

} // namespace tarkelc_3_1

#endif
