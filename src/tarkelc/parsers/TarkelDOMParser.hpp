// The DOM-building parser for applications: SAX error handler and entity
// resolvers, grammar loading and caching, and the pool of documents built.
#ifndef TARKELC_TARKELDOMPARSER_HPP
#define TARKELC_TARKELDOMPARSER_HPP

#include <tarkelc/parsers/AbstractDOMParser.hpp>
#include <tarkelc/validators/common/Grammar.hpp>

namespace tarkelc_3_1 {

class EntityResolver;
class ErrorHandler;
class XMLEntityResolver;

// The application installs its handlers through the setters, and the error and resolveEntity
// overrides are where reports and entity requests come in during a parse.
class TARKELC_EXPORT TarkelDOMParser : public AbstractDOMParser {
public:
    // Arguments are positional, so giving a grammar pool means also giving a validator, or null,
    // and a memory manager. The constructor is not explicit, so a bare XMLValidator pointer
    // converts to a parser wherever a const reference to one is accepted.
    TarkelDOMParser(XMLValidator* const valToAdopt = nullptr,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
                    XMLGrammarPool* const gramPool = nullptr);
    ~TarkelDOMParser() override;

    // The getters come in two forms so that a const parser hands out only pointers to const
    // handlers.
    ErrorHandler* getErrorHandler() { return fErrorHandler; }
    const ErrorHandler* getErrorHandler() const { return fErrorHandler; }
    EntityResolver* getEntityResolver() { return fEntityResolver; }
    const EntityResolver* getEntityResolver() const { return fEntityResolver; }
    XMLEntityResolver* getXMLEntityResolver() { return fXMLEntityResolver; }
    const XMLEntityResolver* getXMLEntityResolver() const { return fXMLEntityResolver; }

    // Without a handler, warnings and errors are dropped and a fatal error
    // is thrown as SAXParseException.
    void setErrorHandler(ErrorHandler* const handler);
    // Setting one resolver clears the other.
    void setEntityResolver(EntityResolver* const handler);
    void setXMLEntityResolver(XMLEntityResolver* const handler);

    // Raises IOException during a parse.
    void resetDocumentPool();

    // Grammars.
    void cacheGrammarFromParse(const bool newState);
    void useCachedGrammarInParse(const bool newState);
    bool isCachingGrammarFromParse() const;
    bool isUsingCachedGrammarInParse() const;
    void setIgnoreCachedDTD(const bool newValue);
    bool getIgnoreCachedDTD() const;
    Grammar* getGrammar(const XMLCh* const nameSpaceKey);
    Grammar* getRootGrammar();
    const XMLCh* getURIText(unsigned int uriId) const;
    XMLFilePos getSrcOffset() const;
    // The caller states the grammar kind for each of the three input forms. With toCache left out,
    // the call asks for no caching.
    Grammar* loadGrammar(const InputSource& source, const Grammar::GrammarType grammarType,
                         const bool toCache = false);
    Grammar* loadGrammar(const XMLCh* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false);
    Grammar* loadGrammar(const char* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false);
    void resetCachedGrammarPool();

    // XMLErrorReporter
    void error(const unsigned int errCode, const XMLCh* const msgDomain,
               const XMLErrorReporter::ErrTypes errType, const XMLCh* const errorText,
               const XMLCh* const systemId, const XMLCh* const publicId,
               const XMLFileLoc lineNum, const XMLFileLoc colNum) override;
    // Empty because this class adds no error counters or flags to clear; the call is not passed on
    // to fErrorHandler.
    void resetErrors() override {}

    // XMLEntityHandler
    InputSource* resolveEntity(XMLResourceIdentifier* resourceIdentifier) override;

private:
    TarkelDOMParser(const TarkelDOMParser&) = delete;
    TarkelDOMParser& operator=(const TarkelDOMParser&) = delete;

    // Taking the loading step as a callable lets loads from different source types share the work
    // around it.
    template <class Load>
    Grammar* loadGrammarWith(const Grammar::GrammarType grammarType, Load&& load);

    // At most one of the two resolver pointers is set, since each setter clears the other.
    EntityResolver* fEntityResolver;
    XMLEntityResolver* fXMLEntityResolver;
    // Null is a valid state, with the effect described at setErrorHandler.
    ErrorHandler* fErrorHandler;
};

} // namespace tarkelc_3_1

#endif
