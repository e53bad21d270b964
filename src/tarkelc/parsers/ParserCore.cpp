/*
 * Builds and owns the scanner a parser drives, and turns feature names and Setting values into
 * calls on that scanner. A caller can look a name up with findFeature() and pass the setting it
 * finds to get() or set(), applying the inverted mark itself, since neither of them looks at it.
 * No setting is stored here: the values live in the scanner, so useScanner() has to carry them
 * over when it puts another one in place. The scanner works with the resolver and URI string pool
 * held beside it, which fixes the order in which the constructor makes them and release() deletes
 * them.
 */
#include <tarkelc/parsers/ParserCore.hpp>

#include <tarkelc/internal/XMLScannerResolver.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/validators/common/GrammarResolver.hpp>

namespace tarkelc_3_1 {

namespace {

using Setting = ParserCore::Setting;

// Each row carries its own setting, so row order need not follow the enum. The
// continue-after-fatal-error row is the one inverted entry: with ExitOnFirstFatal true the feature
// reads as false, and turning the feature on means set(ExitOnFirstFatal, false).
const ParserCore::FeatureSetting kFeatures[] = {
    {XMLUni::fgSAX2CoreNameSpaces, Setting::DoNamespaces, false},
    {XMLUni::fgTarkelSchema, Setting::DoSchema, false},
    {XMLUni::fgTarkelSchemaFullChecking, Setting::SchemaFullChecking, false},
    {XMLUni::fgTarkelIdentityConstraintChecking, Setting::IdentityConstraintChecking, false},
    {XMLUni::fgTarkelLoadExternalDTD, Setting::LoadExternalDTD, false},
    {XMLUni::fgTarkelLoadSchema, Setting::LoadSchema, false},
    {XMLUni::fgTarkelContinueAfterFatalError, Setting::ExitOnFirstFatal, true},
    {XMLUni::fgTarkelValidationErrorAsFatal, Setting::ValidationConstraintFatal, false},
    {XMLUni::fgTarkelCacheGrammarFromParse, Setting::CacheGrammarFromParse, false},
    {XMLUni::fgTarkelUseCachedGrammarInParse, Setting::UseCachedGrammarInParse, false},
    {XMLUni::fgTarkelCalculateSrcOfs, Setting::CalculateSrcOfs, false},
    {XMLUni::fgTarkelStandardUriConformant, Setting::StandardUriConformant, false},
    {XMLUni::fgTarkelGenerateSyntheticAnnotations, Setting::GenerateSyntheticAnnotations, false},
    {XMLUni::fgTarkelValidateAnnotations, Setting::ValidateAnnotations, false},
    {XMLUni::fgTarkelIgnoreCachedDTD, Setting::IgnoreCachedDTD, false},
    {XMLUni::fgTarkelIgnoreAnnotations, Setting::IgnoreAnnotations, false},
    {XMLUni::fgTarkelDisableDefaultEntityResolution, Setting::DisableDefaultEntityResolution, false},
    {XMLUni::fgTarkelSkipDTDValidation, Setting::SkipDTDValidation, false},
    {XMLUni::fgTarkelHandleMultipleImports, Setting::HandleMultipleImports, false},
};
// Only the number of rows is compared, here 19 with 19. A new setting needs an enumerator, a
// raised kSettingCount, a row above and a case in both get() and set().
static_assert(sizeof(kFeatures) / sizeof(kFeatures[0]) == ParserCore::kSettingCount,
              "every setting has its feature");

} // namespace

const ParserCore::FeatureSetting* ParserCore::findFeature(const XMLCh* name)
{
    if (name) {
        for (const FeatureSetting& f : kFeatures) {
            if (XMLString::compareIStringASCII(name, f.name) == 0)
                return &f;
        }
    }
    return nullptr;
}

ParserCore::ParserCore(XMLValidator* valToAdopt, MemoryManager* manager, XMLGrammarPool* gramPool)
    : fMemoryManager(manager), fGrammarPool(gramPool), fGrammarResolver(nullptr),
      fOwnedURIStringPool(nullptr), fURIStringPool(nullptr), fScanner(nullptr),
      fUserValidator(valToAdopt != nullptr)
{
    // A constructor that throws gets no destructor call, so the catch block does the clean-up; the
    // pointers were set to null above, so release() can run whichever step failed.
    try {
        // The grammar resolver cannot make a grammar pool of its own yet:
        // until it can, a parser given no pool has no resolver and keeps its
        // own URI string pool (grammars are only needed when validating).
        if (fGrammarPool) {
            fGrammarResolver = new (fMemoryManager) GrammarResolver(fGrammarPool, fMemoryManager);
            // Borrowed from the resolver: fOwnedURIStringPool stays null on this path, so
            // release() does not delete this pool itself.
            fURIStringPool = fGrammarResolver->getStringPool();
        } else {
            fOwnedURIStringPool = new (fMemoryManager) XMLStringPool(109, fMemoryManager);
            fURIStringPool = fOwnedURIStringPool;
        }
        fScanner = XMLScannerResolver::getDefaultScanner(valToAdopt, fGrammarResolver, fMemoryManager);
        fScanner->setURIStringPool(fURIStringPool);
    } catch (...) {
        release();
        throw;
    }
}

ParserCore::~ParserCore()
{
    release();
}

// Shared by the destructor and the constructor's failure path. The scanner goes first because it
// was given the resolver and the pool; deleting null does nothing, so a half-built core can be
// released too.
void ParserCore::release()
{
    // The scanner owns the validator the application gave.
    delete fScanner;
    fScanner = nullptr;
    delete fGrammarResolver;
    fGrammarResolver = nullptr;
    delete fOwnedURIStringPool;
    fOwnedURIStringPool = nullptr;
    fURIStringPool = nullptr;
}

bool ParserCore::get(const Setting setting) const
{
    const XMLScanner& s = *fScanner;
    switch (setting) {
    case Setting::DoNamespaces: return s.getDoNamespaces();
    case Setting::DoSchema: return s.getDoSchema();
    case Setting::SchemaFullChecking: return s.getValidationSchemaFullChecking();
    case Setting::IdentityConstraintChecking: return s.getIdentityConstraintChecking();
    case Setting::LoadExternalDTD: return s.getLoadExternalDTD();
    case Setting::LoadSchema: return s.getLoadSchema();
    case Setting::ExitOnFirstFatal: return s.getExitOnFirstFatal();
    case Setting::ValidationConstraintFatal: return s.getValidationConstraintFatal();
    case Setting::CacheGrammarFromParse: return s.isCachingGrammarFromParse();
    case Setting::UseCachedGrammarInParse: return s.isUsingCachedGrammarInParse();
    case Setting::CalculateSrcOfs: return s.getCalculateSrcOfs();
    case Setting::StandardUriConformant: return s.getStandardUriConformant();
    case Setting::GenerateSyntheticAnnotations: return s.getGenerateSyntheticAnnotations();
    case Setting::ValidateAnnotations: return s.getValidateAnnotations();
    case Setting::IgnoreCachedDTD: return s.getIgnoreCachedDTD();
    case Setting::IgnoreAnnotations: return s.getIgnoreAnnotations();
    case Setting::DisableDefaultEntityResolution: return s.getDisableDefaultEntityResolution();
    case Setting::SkipDTDValidation: return s.getSkipDTDValidation();
    case Setting::HandleMultipleImports: return s.getHandleMultipleImports();
    }
    // Reached only by a value that is none of the enumerators; set() ignores such a value.
    return false;
}

void ParserCore::set(const Setting setting, const bool value)
{
    XMLScanner& s = *fScanner;
    switch (setting) {
    case Setting::DoNamespaces: s.setDoNamespaces(value); break;
    case Setting::DoSchema: s.setDoSchema(value); break;
    case Setting::SchemaFullChecking: s.setValidationSchemaFullChecking(value); break;
    case Setting::IdentityConstraintChecking: s.setIdentityConstraintChecking(value); break;
    case Setting::LoadExternalDTD: s.setLoadExternalDTD(value); break;
    case Setting::LoadSchema: s.setLoadSchema(value); break;
    case Setting::ExitOnFirstFatal: s.setExitOnFirstFatal(value); break;
    case Setting::ValidationConstraintFatal: s.setValidationConstraintFatal(value); break;
    case Setting::CacheGrammarFromParse:
        s.cacheGrammarFromParse(value);
        // Turning caching on turns use on too, and a later set(UseCachedGrammarInParse, false) is
        // then ignored by the test in the next case. Turning caching off leaves use as it is, so
        // it takes a separate call to turn that off.
        if (value)
            s.useCachedGrammarInParse(true);
        break;
    case Setting::UseCachedGrammarInParse:
        if (value || !s.isCachingGrammarFromParse())
            s.useCachedGrammarInParse(value);
        break;
    case Setting::CalculateSrcOfs: s.setCalculateSrcOfs(value); break;
    case Setting::StandardUriConformant: s.setStandardUriConformant(value); break;
    case Setting::GenerateSyntheticAnnotations: s.setGenerateSyntheticAnnotations(value); break;
    case Setting::ValidateAnnotations: s.setValidateAnnotations(value); break;
    case Setting::IgnoreCachedDTD: s.setIgnoredCachedDTD(value); break;
    case Setting::IgnoreAnnotations: s.setIgnoreAnnotations(value); break;
    case Setting::DisableDefaultEntityResolution: s.setDisableDefaultEntityResolution(value); break;
    case Setting::SkipDTDValidation: s.setSkipDTDValidation(value); break;
    case Setting::HandleMultipleImports: s.setHandleMultipleImports(value); break;
    }
}

void ParserCore::setValidator(XMLValidator* valueToAdopt)
{
    // useScanner() reads this flag; passing null clears it, so the scanner can be replaced again.
    fUserValidator = valueToAdopt != nullptr;
    fScanner->setValidator(valueToAdopt);
}

// The replacement is fully set up while the current scanner still exists, because the settings are
// read from it, and only then is the old one deleted. A pointer obtained from scanner() before a
// successful call is invalid afterwards. No error is reported when the current scanner is kept.
void ParserCore::useScanner(const XMLCh* const scannerName)
{
    if (!scannerName || fUserValidator)
        return;
    XMLScanner* replacement =
        XMLScannerResolver::resolveScanner(scannerName, nullptr, fGrammarResolver, fMemoryManager);
    if (!replacement)
        return;
    replacement->setParseSettings(fScanner);
    // Settings that the scanner's own copy leaves out.
    replacement->setGenerateSyntheticAnnotations(fScanner->getGenerateSyntheticAnnotations());
    replacement->setValidateAnnotations(fScanner->getValidateAnnotations());
    replacement->setIgnoredCachedDTD(fScanner->getIgnoreCachedDTD());
    replacement->setIgnoreAnnotations(fScanner->getIgnoreAnnotations());
    replacement->setDisableDefaultEntityResolution(fScanner->getDisableDefaultEntityResolution());
    replacement->setSkipDTDValidation(fScanner->getSkipDTDValidation());
    replacement->setHandleMultipleImports(fScanner->getHandleMultipleImports());
    replacement->setLowWaterMark(fScanner->getLowWaterMark());
    // The same pool the core has held since construction, so uriStringPool() still returns the one
    // in use.
    replacement->setURIStringPool(fURIStringPool);
    delete fScanner;
    fScanner = replacement;
}

// Null also when the parser was given no grammar pool, as there is then no resolver.
Grammar* ParserCore::getGrammar(const XMLCh* const nameSpaceKey) const
{
    return fGrammarResolver ? fGrammarResolver->getGrammar(nameSpaceKey) : nullptr;
}

Grammar* ParserCore::getRootGrammar() const
{
    return fScanner->getRootGrammar();
}

const XMLCh* ParserCore::getURIText(unsigned int uriId) const
{
    return fScanner->getURIText(uriId);
}

XMLFilePos ParserCore::getSrcOffset() const
{
    return fScanner->getSrcOffset();
}

void ParserCore::resetCachedGrammarPool()
{
    // The resolver is absent when no pool was given; the scanner is told either way.
    if (fGrammarResolver)
        fGrammarResolver->resetCachedGrammar();
    fScanner->resetCachedGrammar();
}

} // namespace tarkelc_3_1
