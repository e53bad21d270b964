// The SAX 2 reader interface: handlers, named features and properties,
// full and progressive parses, grammar loading, and the library's own
// extensions (validator, advanced document handlers, PSVI handler).
#ifndef TARKELC_SAX2XMLREADER_HPP
#define TARKELC_SAX2XMLREADER_HPP

#include <tarkelc/util/TarkelDefs.hpp>
#include <tarkelc/validators/common/Grammar.hpp>

namespace tarkelc_3_1 {

class ContentHandler;
class DTDHandler;
class DeclHandler;
class EntityResolver;
class ErrorHandler;
class InputSource;
class LexicalHandler;
class PSVIHandler;
class XMLDocumentHandler;
class XMLEntityResolver;
class XMLPScanToken;
class XMLValidator;

// Abstract throughout, so callers can hold any reader, a SAX2XMLFilter included, through this
// type. Settings are reached in two ways: by dedicated setters, or as features and properties
// looked up by name.
class TARKELC_EXPORT SAX2XMLReader {
public:
    enum ValSchemes {
        ValNever = 0,
        ValAlways = 1,
        ValAuto = 2
    };

    // Virtual, so that deleting a reader through this interface runs the implementation's
    // destructor.
    virtual ~SAX2XMLReader() {}

    // The handler getters are const but hand out non-const pointers, so a const reader still lets
    // its handlers be changed.
    virtual ContentHandler* getContentHandler() const = 0;
    virtual DTDHandler* getDTDHandler() const = 0;
    virtual EntityResolver* getEntityResolver() const = 0;
    virtual ErrorHandler* getErrorHandler() const = 0;
    // An unknown name is reported with SAXNotRecognizedException and a known one that cannot be
    // served with SAXNotSupportedException, so code that probes for an optional feature should
    // catch both.
    virtual bool getFeature(const XMLCh* const name) const = 0;
    // The pointer's real type depends on the property name. The compiler cannot check it, so the
    // cast made on this result and the value given to setProperty must both match what that name
    // calls for.
    virtual void* getProperty(const XMLCh* const name) const = 0;
    virtual void setContentHandler(ContentHandler* const handler) = 0;
    virtual void setDTDHandler(DTDHandler* const handler) = 0;
    virtual void setEntityResolver(EntityResolver* const resolver) = 0;
    virtual void setErrorHandler(ErrorHandler* const handler) = 0;
    virtual void setFeature(const XMLCh* const name, const bool value) = 0;
    virtual void setProperty(const XMLCh* const name, void* value) = 0;
    // The argument type alone picks the overload, so a bare nullptr fits both string forms and
    // does not compile without a cast.
    virtual void parse(const char* const systemId) = 0;
    virtual void parse(const XMLCh* const systemId) = 0;
    virtual void parse(const InputSource& source) = 0;

    virtual DeclHandler* getDeclarationHandler() const = 0;
    virtual LexicalHandler* getLexicalHandler() const = 0;
    virtual void setDeclarationHandler(DeclHandler* const handler) = 0;
    virtual void setLexicalHandler(LexicalHandler* const handler) = 0;
    virtual XMLValidator* getValidator() const = 0;
    virtual XMLSize_t getErrorCount() const = 0;
    virtual bool getExitOnFirstFatalError() const = 0;
    virtual bool getValidationConstraintFatal() const = 0;
    virtual Grammar* getGrammar(const XMLCh* const nameSpaceKey) = 0;
    virtual Grammar* getRootGrammar() = 0;
    virtual const XMLCh* getURIText(unsigned int uriId) const = 0;
    virtual XMLFilePos getSrcOffset() const = 0;
    virtual void setValidator(XMLValidator* valueToAdopt) = 0;
    virtual void setExitOnFirstFatalError(const bool newState) = 0;
    virtual void setValidationConstraintFatal(const bool newState) = 0;

    // Progressive parsing: parseFirst scans the prolog, each parseNext one
    // more construct. parseReset abandons the parse.
    virtual bool parseFirst(const InputSource& source, XMLPScanToken& toFill) = 0;
    // The token links the calls of one parse: parseFirst fills it, and the same object then goes
    // to parseNext or, to give up early, to parseReset. Test each result before going on:
    // parseFirst once, then parseNext for as long as it returns true.
    virtual bool parseFirst(const char* const systemId, XMLPScanToken& toFill) = 0;
    virtual bool parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill) = 0;
    virtual bool parseNext(XMLPScanToken& token) = 0;
    virtual void parseReset(XMLPScanToken& token) = 0;

    // Default arguments of a virtual method come from the static type, so an implementation should
    // repeat toCache = false, or the same call would mean different things through the interface
    // and through the class.
    virtual Grammar* loadGrammar(const char* const systemId, const Grammar::GrammarType grammarType,
                                 const bool toCache = false) = 0;
    virtual Grammar* loadGrammar(const XMLCh* const systemId, const Grammar::GrammarType grammarType,
                                 const bool toCache = false) = 0;
    virtual Grammar* loadGrammar(const InputSource& source, const Grammar::GrammarType grammarType,
                                 const bool toCache = false) = 0;
    virtual void resetCachedGrammarPool() = 0;
    virtual void setInputBufferSize(const XMLSize_t bufferSize) = 0;

    // Handlers that receive the scanner's own callbacks, after the SAX events.
    virtual void installAdvDocHandler(XMLDocumentHandler* const toInstall) = 0;
    virtual bool removeAdvDocHandler(XMLDocumentHandler* const toRemove) = 0;

    virtual XMLEntityResolver* getXMLEntityResolver() const = 0;
    virtual PSVIHandler* getPSVIHandler() const = 0;
    virtual void setXMLEntityResolver(XMLEntityResolver* const resolver) = 0;
    virtual void setPSVIHandler(PSVIHandler* const handler) = 0;

protected:
    SAX2XMLReader() {}

private:
    SAX2XMLReader(const SAX2XMLReader&) = delete;
    SAX2XMLReader& operator=(const SAX2XMLReader&) = delete;
};

} // namespace tarkelc_3_1

#endif
