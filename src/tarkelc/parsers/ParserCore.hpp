// What every parser of the library is built on: the scanner it drives, the
// grammar resolver and the URI string pool the scanner shares with it, and
// the settings kept by the scanner, named once for the SAX 2 features and
// the DOM parser's setters alike.
//
// Construction either completes or throws with everything it made released;
// a parser holds its core as a member, so that whatever the parser itself
// makes after it is released by the parser's own clean-up alone.
#ifndef TARKELC_PARSERCORE_HPP
#define TARKELC_PARSERCORE_HPP

#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/validators/common/Grammar.hpp>

namespace tarkelc_3_1 {

class GrammarResolver;
class XMLGrammarPool;
class XMLStringPool;
class XMLValidator;

class TARKELC_EXPORT ParserCore : public XMemory {
public:
    // The on/off settings the scanner keeps.
    enum class Setting : unsigned char {
        DoNamespaces,
        DoSchema,
        SchemaFullChecking,
        IdentityConstraintChecking,
        LoadExternalDTD,
        LoadSchema,
        ExitOnFirstFatal,
        ValidationConstraintFatal,
        CacheGrammarFromParse,
        UseCachedGrammarInParse,
        CalculateSrcOfs,
        StandardUriConformant,
        GenerateSyntheticAnnotations,
        ValidateAnnotations,
        IgnoreCachedDTD,
        IgnoreAnnotations,
        DisableDefaultEntityResolution,
        SkipDTDValidation,
        HandleMultipleImports
    };
    static const unsigned int kSettingCount = 19;

    // A setting named by a SAX 2 feature. inverted: the feature is on when
    // the setting is off (continue-after-fatal-error and exit-on-first-fatal).
    struct FeatureSetting {
        const XMLCh* name;
        Setting setting;
        bool inverted;
    };
    // The feature of this name (ASCII letter case aside), or null.
    static const FeatureSetting* findFeature(const XMLCh* name);

    // The validator, when given, is adopted by the scanner; the grammar pool
    // is used and not owned.
    ParserCore(XMLValidator* valToAdopt, MemoryManager* manager, XMLGrammarPool* gramPool);
    ~ParserCore();

    XMLScanner* scanner() const { return fScanner; }
    GrammarResolver* grammarResolver() const { return fGrammarResolver; }
    XMLStringPool* uriStringPool() const { return fURIStringPool; }
    MemoryManager* memoryManager() const { return fMemoryManager; }

    bool get(Setting setting) const;
    // Caching the grammars of a parse implies using cached grammars; using
    // them cannot be turned off while caching.
    void set(Setting setting, bool value);

    // Hands the validator to the scanner, which owns it from then on.
    void setValidator(XMLValidator* valueToAdopt);
    // Replaces the scanner by the one of this name, with every setting and
    // handler of the current one. An unknown name, or a validator given by
    // the application (the scanner owns it and cannot let go of it), keeps
    // the current scanner.
    void useScanner(const XMLCh* scannerName);

    // Grammars and positions, through the resolver and the scanner.
    Grammar* getGrammar(const XMLCh* nameSpaceKey) const;
    Grammar* getRootGrammar() const;
    const XMLCh* getURIText(unsigned int uriId) const;
    XMLFilePos getSrcOffset() const;
    void resetCachedGrammarPool();

private:
    ParserCore(const ParserCore&) = delete;
    ParserCore& operator=(const ParserCore&) = delete;

    void release();

    MemoryManager* fMemoryManager;
    XMLGrammarPool* fGrammarPool;
    GrammarResolver* fGrammarResolver;
    // The URI string pool of a parser without a grammar resolver.
    XMLStringPool* fOwnedURIStringPool;
    XMLStringPool* fURIStringPool;
    XMLScanner* fScanner;
    bool fUserValidator;
};

} // namespace tarkelc_3_1

#endif
