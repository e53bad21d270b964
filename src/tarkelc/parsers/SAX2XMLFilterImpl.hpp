// A pass-through SAX 2 filter. It installs itself as its parent reader's
// content, DTD, entity and error handler and hands every event on to the
// handler of the same kind set on the filter; everything else a reader does
// is asked of the parent. Derive from it and override events to change them
// on their way.
#ifndef TARKELC_SAX2XMLFILTERIMPL_HPP
#define TARKELC_SAX2XMLFILTERIMPL_HPP

#include <tarkelc/sax/ContentHandler.hpp>
#include <tarkelc/sax/DTDHandler.hpp>
#include <tarkelc/sax/EntityResolver.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/SAX2XMLFilter.hpp>

namespace tarkelc_3_1 {

// An override passes an event on by calling this class's version of the method; if it does not,
// the event stops there. It can also call that version with changed arguments, or several times,
// to rewrite or add events.
class TARKELC_EXPORT SAX2XMLFilterImpl : public SAX2XMLFilter,
                                         public EntityResolver,
                                         public DTDHandler,
                                         public ContentHandler,
                                         public ErrorHandler {
public:
    // The parent may be left out and given later through setParent. Until then the operations
    // asked of a parent do nothing or return their neutral value.
    explicit SAX2XMLFilterImpl(SAX2XMLReader* parent = nullptr);
    // Leaves the parent alone: it may already be gone. A parent that
    // outlives the filter must be given other handlers before its next parse.
    ~SAX2XMLFilterImpl() override {}

    // SAX2XMLFilter
    SAX2XMLReader* getParent() const override { return fParentReader; }
    // Changes the source of events without touching the handlers set on this filter, so they go on
    // to serve the new parent. Features and properties are not carried over from the old one.
    void setParent(SAX2XMLReader* parent) override;

    // SAX2XMLReader: the handlers are the filter's own, the rest is the
    // parent's (false, null or 0 without a parent).
    ContentHandler* getContentHandler() const override { return fDocHandler; }
    DTDHandler* getDTDHandler() const override { return fDTDHandler; }
    EntityResolver* getEntityResolver() const override { return fEntityResolver; }
    ErrorHandler* getErrorHandler() const override { return fErrorHandler; }
    bool getFeature(const XMLCh* const name) const override;
    void* getProperty(const XMLCh* const name) const override;
    // Replaces just the receiver; the parent keeps the filter as its content handler. Each event
    // reads the field afresh, so a handler set in the middle of a parse gets the next event but
    // none of the earlier ones, such as startDocument. Null discards content events from then on.
    void setContentHandler(ContentHandler* const handler) override { fDocHandler = handler; }
    void setDTDHandler(DTDHandler* const handler) override { fDTDHandler = handler; }
    // Takes part in a parse through resolveEntity, which asks this resolver each time the parent
    // asks the filter.
    void setEntityResolver(EntityResolver* const resolver) override { fEntityResolver = resolver; }
    void setErrorHandler(ErrorHandler* const handler) override { fErrorHandler = handler; }
    void setFeature(const XMLCh* const name, const bool value) override;
    void setProperty(const XMLCh* const name, void* value) override;
    void parse(const char* const systemId) override;
    void parse(const XMLCh* const systemId) override;
    void parse(const InputSource& source) override;

    // Lexical and declaration handlers and advanced handlers are not
    // filtered: setting them does nothing.
    DeclHandler* getDeclarationHandler() const override { return nullptr; }
    LexicalHandler* getLexicalHandler() const override { return nullptr; }
    void setDeclarationHandler(DeclHandler* const) override {}
    void setLexicalHandler(LexicalHandler* const) override {}
    XMLValidator* getValidator() const override;
    XMLSize_t getErrorCount() const override;
    bool getExitOnFirstFatalError() const override;
    bool getValidationConstraintFatal() const override;
    Grammar* getGrammar(const XMLCh* const nameSpaceKey) override;
    Grammar* getRootGrammar() override;
    const XMLCh* getURIText(unsigned int uriId) const override;
    XMLFilePos getSrcOffset() const override;
    void setValidator(XMLValidator* valueToAdopt) override;
    void setExitOnFirstFatalError(const bool newState) override;
    void setValidationConstraintFatal(const bool newState) override;
    bool parseFirst(const InputSource& source, XMLPScanToken& toFill) override;
    bool parseFirst(const char* const systemId, XMLPScanToken& toFill) override;
    bool parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill) override;
    bool parseNext(XMLPScanToken& token) override;
    void parseReset(XMLPScanToken& token) override;
    // The default for toCache belongs to this declaration. The definition hands the resulting
    // value on explicitly, so the parent gets false when the caller leaves it out.
    Grammar* loadGrammar(const char* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    Grammar* loadGrammar(const XMLCh* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    Grammar* loadGrammar(const InputSource& source, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    void resetCachedGrammarPool() override;
    void setInputBufferSize(const XMLSize_t bufferSize) override;
    void installAdvDocHandler(XMLDocumentHandler* const) override {}
    // False because installAdvDocHandler stores nothing, so there is no handler to remove.
    bool removeAdvDocHandler(XMLDocumentHandler* const) override { return false; }
    XMLEntityResolver* getXMLEntityResolver() const override;
    PSVIHandler* getPSVIHandler() const override;
    void setXMLEntityResolver(XMLEntityResolver* const resolver) override;
    // The filter is not itself a PSVIHandler, so the handler is given to the parent and its events
    // cannot be changed by overriding methods here.
    void setPSVIHandler(PSVIHandler* const handler) override;

    // EntityResolver
    InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) override;

    // DTDHandler
    void notationDecl(const XMLCh* const name, const XMLCh* const publicId,
                      const XMLCh* const systemId) override;
    void unparsedEntityDecl(const XMLCh* const name, const XMLCh* const publicId,
                            const XMLCh* const systemId, const XMLCh* const notationName) override;
    void resetDocType() override;

    // ContentHandler
    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void endDocument() override;
    void endElement(const XMLCh* const uri, const XMLCh* const localname,
                    const XMLCh* const qname) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override;
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override;
    void setDocumentLocator(const Locator* const locator) override;
    void startDocument() override;
    // The same Attributes object travels through the whole chain of filters by reference. In SAX
    // it is valid just for the length of the call, so an override that needs it later must copy
    // it.
    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                      const Attributes& attrs) override;
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override;
    void endPrefixMapping(const XMLCh* const prefix) override;
    void skippedEntity(const XMLCh* const name) override;

    // ErrorHandler
    void warning(const SAXParseException& exc) override;
    void error(const SAXParseException& exc) override;
    void fatalError(const SAXParseException& exc) override;
    void resetErrors() override;

private:
    // A copy would hold the parent's pointer without being its handler, since the parent would
    // still send its events to the original object.
    SAX2XMLFilterImpl(const SAX2XMLFilterImpl&) = delete;
    SAX2XMLFilterImpl& operator=(const SAX2XMLFilterImpl&) = delete;

    // Not owned: neither setParent nor the destructor deletes it. It must outlive its use here,
    // including the detaching calls setParent makes when the parent is replaced.
    SAX2XMLReader* fParentReader;
    // The four handlers are borrowed too, and the application must keep them alive while events
    // can arrive. Null is allowed for each and is how they all start.
    ContentHandler* fDocHandler;
    EntityResolver* fEntityResolver;
    DTDHandler* fDTDHandler;
    // Receives warnings, errors and fatal errors as separate calls, along with resetErrors; the
    // filter does no counting of its own, and getErrorCount asks the parent.
    ErrorHandler* fErrorHandler;
};

} // namespace tarkelc_3_1

#endif
