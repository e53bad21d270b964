/*
 * Ties the DOM-building base class to the application's error handler, entity resolver and grammar
 * cache. The scanner reports document errors to this object from construction on, and each becomes
 * a SAXParseException that is passed to the handler, thrown, or dropped beforehand if it is not
 * fatal and nobody listens. Entity requests go to one of two kinds of resolver, and pending text
 * is flushed into the tree before such application code runs. Grammar settings and queries pass
 * straight to fCore, while the loadGrammar overloads share one wrapper that marks the parser busy
 * and restores its state afterwards.
 */
#include <tarkelc/parsers/TarkelDOMParser.hpp>

#include <tarkelc/framework/XMLEntityResolver.hpp>
#include <tarkelc/framework/XMLResourceIdentifier.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/sax/EntityResolver.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/validators/common/GrammarResolver.hpp>

namespace tarkelc_3_1 {

TarkelDOMParser::TarkelDOMParser(XMLValidator* const valToAdopt, MemoryManager* const manager,
                                 XMLGrammarPool* const gramPool)
    : AbstractDOMParser(valToAdopt, manager, gramPool), fEntityResolver(nullptr),
      fXMLEntityResolver(nullptr), fErrorHandler(nullptr)
{
    // Document errors always come here, so that a fatal one without an error
    // handler reaches the caller of parse.
    fCore.scanner()->setErrorReporter(this);
}

TarkelDOMParser::~TarkelDOMParser() {}

// The handler is stored for error() and also given to the scanner. A null handler does not detach
// this object as error reporter, so fatal errors still arrive here and are thrown.
void TarkelDOMParser::setErrorHandler(ErrorHandler* const handler)
{
    fErrorHandler = handler;
    fCore.scanner()->setErrorHandler(handler);
}

void TarkelDOMParser::setEntityResolver(EntityResolver* const handler)
{
    fEntityResolver = handler;
    if (handler) {
        // Installing one kind of resolver drops the other, so that a single one answers.
        fXMLEntityResolver = nullptr;
        fCore.scanner()->setEntityHandler(this);
    } else {
        fCore.scanner()->setEntityHandler(nullptr);
    }
}

void TarkelDOMParser::setXMLEntityResolver(XMLEntityResolver* const handler)
{
    fXMLEntityResolver = handler;
    if (handler) {
        // Needed because resolveEntity asks fEntityResolver first: an older one left in place
        // would keep the new resolver from being called.
        fEntityResolver = nullptr;
        fCore.scanner()->setEntityHandler(this);
    } else {
        fCore.scanner()->setEntityHandler(nullptr);
    }
}

void TarkelDOMParser::resetDocumentPool()
{
    resetPool();
}

void TarkelDOMParser::error(const unsigned int, const XMLCh* const,
                            const XMLErrorReporter::ErrTypes errType, const XMLCh* const errorText,
                            const XMLCh* const systemId, const XMLCh* const publicId,
                            const XMLFileLoc lineNum, const XMLFileLoc colNum)
{
    // Without a handler, warnings and plain errors end here; a fatal error goes on to be thrown
    // below.
    if (!fErrorHandler && errType != XMLErrorReporter::ErrFatal)
        return;
    SAXParseException toThrow(errorText, publicId, systemId, lineNum, colNum, fMemoryManager);
    if (!fErrorHandler)
        throw toThrow;
    // The handler may look at the tree.
    flushText();
    if (errType == XMLErrorReporter::ErrWarning)
        fErrorHandler->warning(toThrow);
    else if (errType == XMLErrorReporter::ErrFatal)
        fErrorHandler->fatalError(toThrow);
    else
        fErrorHandler->error(toThrow);
}

InputSource* TarkelDOMParser::resolveEntity(XMLResourceIdentifier* resourceIdentifier)
{
    // The application may look at the tree from its resolver.
    flushText();
    // This resolver sees only the public and system ids, while the other kind gets the whole
    // resource identifier.
    if (fEntityResolver)
        return fEntityResolver->resolveEntity(resourceIdentifier->getPublicId(),
                                              resourceIdentifier->getSystemId());
    if (fXMLEntityResolver)
        return fXMLEntityResolver->resolveEntity(resourceIdentifier);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Grammars
// ---------------------------------------------------------------------------
void TarkelDOMParser::cacheGrammarFromParse(const bool newState)
{
    fCore.set(ParserCore::Setting::CacheGrammarFromParse, newState);
}

void TarkelDOMParser::useCachedGrammarInParse(const bool newState)
{
    fCore.set(ParserCore::Setting::UseCachedGrammarInParse, newState);
}

bool TarkelDOMParser::isCachingGrammarFromParse() const
{
    return fCore.get(ParserCore::Setting::CacheGrammarFromParse);
}

bool TarkelDOMParser::isUsingCachedGrammarInParse() const
{
    return fCore.get(ParserCore::Setting::UseCachedGrammarInParse);
}

void TarkelDOMParser::setIgnoreCachedDTD(const bool newValue)
{
    fCore.set(ParserCore::Setting::IgnoreCachedDTD, newValue);
}

bool TarkelDOMParser::getIgnoreCachedDTD() const
{
    return fCore.get(ParserCore::Setting::IgnoreCachedDTD);
}

Grammar* TarkelDOMParser::getGrammar(const XMLCh* const nameSpaceKey)
{
    return fCore.getGrammar(nameSpaceKey);
}

Grammar* TarkelDOMParser::getRootGrammar()
{
    return fCore.getRootGrammar();
}

const XMLCh* TarkelDOMParser::getURIText(unsigned int uriId) const
{
    return fCore.getURIText(uriId);
}

XMLFilePos TarkelDOMParser::getSrcOffset() const
{
    return fCore.getSrcOffset();
}

// Loading a DTD builds no DOM: the doctype handler is out of the way while
// the scanner reads it, and back (with the in-progress mark cleared) however
// the load ends.
template <class Load>
Grammar* TarkelDOMParser::loadGrammarWith(const Grammar::GrammarType grammarType, Load&& load)
{
    // Must come before the guard below exists. If a load is refused during a parse, the guard's
    // destructor would otherwise clear the in-progress mark of the parse that is still running.
    refuseDuringParse();
    struct Restore {
        TarkelDOMParser* self;
        ~Restore()
        {
            // Puts this parser back only if the slot is empty, so a doctype handler installed in
            // the meantime is kept.
            if (!self->fCore.scanner()->getDocTypeHandler())
                self->fCore.scanner()->setDocTypeHandler(self);
            self->fParseInProgress = false;
        }
    } restore{this};
    fParseInProgress = true;
    if (grammarType == Grammar::DTDGrammarType)
        fCore.scanner()->setDocTypeHandler(nullptr);
    // The load runs while the guard is alive, so the state is restored after the result is known
    // or while an exception passes through.
    return load();
}

// The lambda is called before loadGrammarWith returns, so capturing the arguments by reference is
// enough.
Grammar* TarkelDOMParser::loadGrammar(const InputSource& source,
                                      const Grammar::GrammarType grammarType, const bool toCache)
{
    return loadGrammarWith(grammarType,
                           [&] { return fCore.scanner()->loadGrammar(source, grammarType, toCache); });
}

Grammar* TarkelDOMParser::loadGrammar(const XMLCh* const systemId,
                                      const Grammar::GrammarType grammarType, const bool toCache)
{
    return loadGrammarWith(grammarType,
                           [&] { return fCore.scanner()->loadGrammar(systemId, grammarType, toCache); });
}

Grammar* TarkelDOMParser::loadGrammar(const char* const systemId,
                                      const Grammar::GrammarType grammarType, const bool toCache)
{
    return loadGrammarWith(grammarType,
                           [&] { return fCore.scanner()->loadGrammar(systemId, grammarType, toCache); });
}

void TarkelDOMParser::resetCachedGrammarPool()
{
    fCore.resetCachedGrammarPool();
}

} // namespace tarkelc_3_1
