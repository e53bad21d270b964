// The library's SAX 2 reader. It owns a scanner and a grammar resolver,
// receives the scanner's callbacks and turns them into calls on the
// application's SAX 2 handlers, adding the prefix-mapping events around
// elements. It is configured by SAX 2 features and properties named by URIs.
#ifndef TARKELC_SAX2XMLREADERIMPL_HPP
#define TARKELC_SAX2XMLREADERIMPL_HPP

#include <tarkelc/framework/DocTypeHandler.hpp>
#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/framework/XMLDocumentHandler.hpp>
#include <tarkelc/framework/XMLEntityHandler.hpp>
#include <tarkelc/framework/XMLErrorReporter.hpp>
#include <tarkelc/internal/VecAttributesImpl.hpp>
#include <tarkelc/parsers/ParserCore.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/RefVectorOf.hpp>
#include <tarkelc/util/ValueStackOf.hpp>
#include <tarkelc/util/XMLStringPool.hpp>

namespace tarkelc_3_1 {

// Forward declarations are enough here, since the header handles these three types only through
// pointers.
class GrammarResolver;
class XMLGrammarPool;
class XMLScanner;

// One object plays both sides: SAX2XMLReader is what the application calls, and the four handler
// interfaces are what the scanner calls back. A change to a callback signature in those bases
// therefore shows up here through override.
class TARKELC_EXPORT SAX2XMLReaderImpl : public XMemory,
                                         public SAX2XMLReader,
                                         public XMLDocumentHandler,
                                         public XMLErrorReporter,
                                         public XMLEntityHandler,
                                         public DocTypeHandler {
public:
    // A reader that processes namespaces and schemas but does not validate.
    // The grammar pool, when given, is used and not owned.
    explicit SAX2XMLReaderImpl(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
                               XMLGrammarPool* const gramPool = nullptr);
    ~SAX2XMLReaderImpl() override;

    // SAX2XMLReader
    ContentHandler* getContentHandler() const override { return fDocHandler; }
    // Like the other handler getters defined in the class, this returns the stored pointer as it
    // stands, null included when none is set.
    DTDHandler* getDTDHandler() const override { return fDTDHandler; }
    EntityResolver* getEntityResolver() const override { return fEntityResolver; }
    ErrorHandler* getErrorHandler() const override { return fErrorHandler; }
    bool getFeature(const XMLCh* const name) const override;
    // The result is untyped, so the caller must know what the property points to. For the
    // low-water mark and the two entity-amplification properties it points to a copy held in this
    // reader, which a later request can overwrite and which ends with the reader. The two
    // amplification properties share one copy: read the first value before asking for the second.
    void* getProperty(const XMLCh* const name) const override;
    void setContentHandler(ContentHandler* const handler) override;
    void setDTDHandler(DTDHandler* const handler) override;
    void setEntityResolver(EntityResolver* const resolver) override;
    void setErrorHandler(ErrorHandler* const handler) override;
    void setFeature(const XMLCh* const name, const bool value) override;
    void setProperty(const XMLCh* const name, void* value) override;
    void parse(const char* const systemId) override;
    void parse(const XMLCh* const systemId) override;
    void parse(const InputSource& source) override;

    DeclHandler* getDeclarationHandler() const override { return fDeclHandler; }
    LexicalHandler* getLexicalHandler() const override { return fLexicalHandler; }
    void setDeclarationHandler(DeclHandler* const handler) override;
    void setLexicalHandler(LexicalHandler* const handler) override;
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
    // The three parseFirst overloads fill in the token that parseNext and parseReset take, so the
    // caller must keep that token for as long as it goes through the document step by step.
    bool parseFirst(const InputSource& source, XMLPScanToken& toFill) override;
    bool parseFirst(const char* const systemId, XMLPScanToken& toFill) override;
    bool parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill) override;
    bool parseNext(XMLPScanToken& token) override;
    void parseReset(XMLPScanToken& token) override;
    Grammar* loadGrammar(const char* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    Grammar* loadGrammar(const XMLCh* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    Grammar* loadGrammar(const InputSource& source, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    void resetCachedGrammarPool() override;
    void setInputBufferSize(const XMLSize_t bufferSize) override;
    void installAdvDocHandler(XMLDocumentHandler* const toInstall) override;
    bool removeAdvDocHandler(XMLDocumentHandler* const toRemove) override;
    XMLEntityResolver* getXMLEntityResolver() const override { return fXMLEntityResolver; }
    PSVIHandler* getPSVIHandler() const override { return fPSVIHandler; }
    void setXMLEntityResolver(XMLEntityResolver* const resolver) override;
    void setPSVIHandler(PSVIHandler* const handler) override;

    // Direct settings, the same as the matching features.
    void setValidationScheme(const ValSchemes newScheme);
    // No flag for namespace or schema processing is among the fields below, so the class has no
    // copy of these settings to keep in step. Validation differs, with fValidation and
    // fAutoValidation held here.
    void setDoNamespaces(const bool newState);
    bool getDoNamespaces() const;
    void setDoSchema(const bool newState);
    bool getDoSchema() const;

    // XMLDocumentHandler
    void docCharacters(const XMLCh* const chars, const XMLSize_t length,
                       const bool cdataSection) override;
    void docComment(const XMLCh* const comment) override;
    void docPI(const XMLCh* const target, const XMLCh* const data) override;
    void endDocument() override;
    void endElement(const XMLElementDecl& elemDecl, const unsigned int uriId, const bool isRoot,
                    const XMLCh* const elemPrefix = nullptr) override;
    void endEntityReference(const XMLEntityDecl& entDecl) override;
    // As with docCharacters, the text is bounded by the length argument, so an implementation
    // should work from the length and not look for a terminating null.
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length,
                             const bool cdataSection) override;
    void resetDocument() override;
    void startDocument() override;
    // The number of attributes comes as attrCount beside the vector, so code that walks attrList
    // should be bounded by that count.
    void startElement(const XMLElementDecl& elemDecl, const unsigned int uriId,
                      const XMLCh* const elemPrefix, const RefVectorOf<XMLAttr>& attrList,
                      const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) override;
    void startEntityReference(const XMLEntityDecl& entDecl) override;
    void XMLDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr,
                 const XMLCh* const standaloneStr, const XMLCh* const actualEncodingStr) override;

    // XMLErrorReporter
    void error(const unsigned int errCode, const XMLCh* const errDomain,
               const XMLErrorReporter::ErrTypes errType, const XMLCh* const errorText,
               const XMLCh* const systemId, const XMLCh* const publicId,
               const XMLFileLoc lineNum, const XMLFileLoc colNum) override;
    void resetErrors() override;

    // XMLEntityHandler
    void endInputSource(const InputSource& inputSource) override;
    bool expandSystemId(const XMLCh* const systemId, XMLBuffer& toFill) override;
    void resetEntities() override;
    InputSource* resolveEntity(XMLResourceIdentifier* resourceIdentifier) override;
    void startInputSource(const InputSource& inputSource) override;

    // DocTypeHandler
    void attDef(const DTDElementDecl& elemDecl, const DTDAttDef& attDef, const bool ignoring) override;
    void doctypeComment(const XMLCh* const comment) override;
    void doctypeDecl(const DTDElementDecl& elemDecl, const XMLCh* const publicId,
                     const XMLCh* const systemId, const bool hasIntSubset,
                     const bool hasExtSubset = false) override;
    void doctypePI(const XMLCh* const target, const XMLCh* const data) override;
    void doctypeWhitespace(const XMLCh* const chars, const XMLSize_t length) override;
    void elementDecl(const DTDElementDecl& decl, const bool isIgnored) override;
    void endAttList(const DTDElementDecl& elemDecl) override;
    void endIntSubset() override;
    void endExtSubset() override;
    void entityDecl(const DTDEntityDecl& entityDecl, const bool isPEDecl, const bool isIgnored) override;
    void resetDocType() override;
    void notationDecl(const XMLNotationDecl& notDecl, const bool isIgnored) override;
    void startAttList(const DTDElementDecl& elemDecl) override;
    void startIntSubset() override;
    void startExtSubset() override;
    void TextDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr) override;

    // The scanner and the resolver belong to fCore. The pointers handed out here are borrowed:
    // they must not be deleted and are good only while the reader lives.
    XMLScanner* getScanner() const { return fCore.scanner(); }
    GrammarResolver* getGrammarResolver() const { return fCore.grammarResolver(); }

private:
    // Not copyable: a copy would hold the same raw pointers to pools, stacks and handlers as the
    // original, and the scanner's callbacks are tied to one object.
    SAX2XMLReaderImpl(const SAX2XMLReaderImpl&) = delete;
    SAX2XMLReaderImpl& operator=(const SAX2XMLReaderImpl&) = delete;

    // Nested so that it can reach the private state of the reader, and only declared, so users of
    // the header do not depend on its contents.
    class ParseGuard;

    void initialize();
    void cleanUp();
    void refuseDuringParse() const;
    void applyValidationScheme();
    const XMLCh* qualifiedName(const XMLElementDecl& elemDecl, const XMLCh* elemPrefix);
    // Not const, unlike getURIText: the cache fields fCachedURIId and fCachedURIText are not
    // mutable, so only a non-const method such as this one can refresh them.
    const XMLCh* uriText(unsigned int uriId);
    // Ends the mappings of the element being closed. None are open when the
    // content handler was installed after the element started: its
    // mappings were never reported then.
    void endPrefixMappings()
    {
        // The counter is unsigned, so taking one from zero would wrap round to a huge value and no
        // later position would match.
        if (!fOpenMappingCounts)
            return;
        // Counting down first turns the number of open elements into the zero-based position of
        // the element being closed, which is the form in which fPrefixCounts stores positions.
        --fOpenMappingCounts;
        // The top pair has its position at size - 2 and its count at size - 1; the test for an
        // empty stack must come first or the index would wrap. Say three elements are open and
        // only the second reported mappings, two of them: the stack holds 1, 2. Closing the third
        // gives 2, which differs from 1, so nothing ends. Closing the second gives 1, which
        // matches, and its mappings end.
        if (!fPrefixCounts->empty()
            && fPrefixCounts->elementAt(fPrefixCounts->size() - 2) == fOpenMappingCounts)
            endTopMappings();
    }
    // Reached only when the top pair of fPrefixCounts belongs to the element being closed. Keeping
    // it apart leaves the common case, an element without mappings, as a short inline test.
    void endTopMappings();
    void updateDocHandler();
    void updateDocTypeHandler();
    void updateEntityHandler();

    // Scanner, grammar resolver and URI pool; first, so that a failure in
    // the rest of the construction finds it whole and releases it.
    ParserCore fCore;
    bool fNamespacePrefix;
    bool fAutoValidation;
    bool fValidation;
    bool fParseInProgress;
    // The internal subset of a DTD is read before the external one, so the end of the internal
    // subset is the end of the whole DTD only if no external subset follows.
    bool fHasExternalSubset;
    XMLSize_t fElemDepth;
    // The text of the URI id last reported: elements mostly share their
    // parent's namespace. Cleared when a document starts.
    unsigned int fCachedURIId;
    // Forms one cache entry with fCachedURIId, so the two must change together; a new id beside an
    // old text would report the wrong namespace.
    const XMLCh* fCachedURIText;
    XMLSize_t fAdvDHCount;
    XMLSize_t fAdvDHListSize;
    VecAttributesImpl fAttrList;
    ContentHandler* fDocHandler;
    RefVectorOf<XMLAttr>* fTempAttrVec;
    XMLStringPool* fPrefixes;
    ValueStackOf<unsigned int>* fPrefixesStorage;
    // The number of mappings each open element reported, as a stack of
    // fOpenMappingCounts entries of which only those above zero are kept:
    // pairs of the entry's position and its count.
    ValueStackOf<XMLSize_t>* fPrefixCounts;
    // Counts elements without mappings too, although those leave no pair on fPrefixCounts. It may
    // therefore be larger than the number of pairs, and it is what gives the stored positions
    // their meaning.
    XMLSize_t fOpenMappingCounts;
    XMLBuffer* fTempQName;
    DTDHandler* fDTDHandler;
    EntityResolver* fEntityResolver;
    XMLEntityResolver* fXMLEntityResolver;
    ErrorHandler* fErrorHandler;
    PSVIHandler* fPSVIHandler;
    LexicalHandler* fLexicalHandler;
    DeclHandler* fDeclHandler;
    XMLDocumentHandler** fAdvDHList;
    MemoryManager* fMemoryManager;
    // What the low-water-mark property hands out.
    mutable XMLSize_t fLowWaterMarkCopy;
    // What the two entity-amplification properties hand out (one at a time).
    mutable XMLUInt64 fAmplificationCopy;
};

} // namespace tarkelc_3_1

#endif
