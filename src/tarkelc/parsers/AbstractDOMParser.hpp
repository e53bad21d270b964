// The base of the DOM-building parsers. It owns a scanner and turns its
// document, DTD and PSVI callbacks into a DOM tree, built with the
// document's unchecked operations (the scanner has already checked
// well-formedness). It rebuilds the text of the internal DTD subset, makes
// entity and notation nodes, records default attributes for elements made
// later, and keeps the documents of earlier parses until they are adopted or
// the pool is reset.
#ifndef TARKELC_ABSTRACTDOMPARSER_HPP
#define TARKELC_ABSTRACTDOMPARSER_HPP

#include <tarkelc/dom/impl/DOMDocumentOwner.hpp>
#include <tarkelc/framework/DocTypeHandler.hpp>
#include <tarkelc/framework/PSVIHandler.hpp>
#include <tarkelc/framework/XMLBufferMgr.hpp>
#include <tarkelc/framework/XMLDocumentHandler.hpp>
#include <tarkelc/framework/XMLEntityHandler.hpp>
#include <tarkelc/framework/XMLErrorReporter.hpp>
#include <tarkelc/parsers/DOMParserNameCache.hpp>
#include <tarkelc/parsers/ParserCore.hpp>
#include <tarkelc/util/BaseRefVectorOf.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class DOMAttrImpl;
class DOMAttrMapImpl;
class DOMCDATASection;
class DOMChildNode;
class DOMDocument;
class DOMDocumentImpl;
class DOMDocumentTypeImpl;
class DOMElement;
class DOMElementImpl;
class DOMEntityImpl;
class DOMNode;
class DOMNodeImpl;
class DOMText;
class DOMTextImpl;
class XMLAttr;
struct DOMPooledNames;
class GrammarResolver;
class InputSource;
class SecurityManager;
class XMLGrammarPool;
class XMLPScanToken;
class XMLScanner;
class XMLStringPool;
class XMLValidator;

class TARKELC_EXPORT AbstractDOMParser : public XMemory,
                                         public XMLDocumentHandler,
                                         public XMLErrorReporter,
                                         public XMLEntityHandler,
                                         public DocTypeHandler,
                                         public PSVIHandler,
                                         private DOMDocumentOwner {
public:
    enum ValSchemes { ValNever = 0, ValAlways = 1, ValAuto = 2 };

    ~AbstractDOMParser() override;

    // Parsing. A parse already in progress raises IOException.
    void parse(const InputSource& source);
    void parse(const XMLCh* const systemId);
    void parse(const char* const systemId);
    bool parseFirst(const InputSource& source, XMLPScanToken& toFill);
    bool parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill);
    bool parseFirst(const char* const systemId, XMLPScanToken& toFill);
    bool parseNext(XMLPScanToken& token);
    void parseReset(XMLPScanToken& token);

    // Documents. The parser owns what it built until adoptDocument.
    DOMDocument* getDocument();
    DOMDocument* adoptDocument();
    bool isDocumentAdopted() const { return fDocumentAdoptedByUser; }
    void setDocument(DOMDocument* toSet);
    DOMNode* getCurrentNode() { return fCurrentNode; }
    void setCurrentNode(DOMNode* toSet)
    {
        flushText();
        fCurrentNode = toSet;
    }

    // Settings kept by the parser.
    bool getCreateEntityReferenceNodes() const { return fCreateEntityReferenceNodes; }
    void setCreateEntityReferenceNodes(const bool create) { fCreateEntityReferenceNodes = create; }
    bool getIncludeIgnorableWhitespace() const { return fIncludeIgnorableWhitespace; }
    void setIncludeIgnorableWhitespace(const bool include) { fIncludeIgnorableWhitespace = include; }
    bool getCreateCommentNodes() const { return fCreateCommentNodes; }
    void setCreateCommentNodes(const bool create) { fCreateCommentNodes = create; }
    bool getCreateSchemaInfo() const { return fCreateSchemaInfo; }
    void setCreateSchemaInfo(const bool create);
    // XInclude processing is stored for the XInclude processor.
    bool getDoXInclude() const { return fDoXInclude; }
    void setDoXInclude(const bool newState) { fDoXInclude = newState; }
    PSVIHandler* getPSVIHandler() { return fPSVIHandler; }
    const PSVIHandler* getPSVIHandler() const { return fPSVIHandler; }
    void setPSVIHandler(PSVIHandler* const handler);
    // The DOM implementation is chosen by these features at the next parse.
    void useImplementation(const XMLCh* const implementationFeatures);
    // An unknown scanner name changes nothing.
    void useScanner(const XMLCh* const scannerName);
    bool getParseInProgress() const { return fParseInProgress; }
    XMLScanner* getScanner() const { return fCore.scanner(); }
    GrammarResolver* getGrammarResolver() const { return fCore.grammarResolver(); }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // Settings of the scanner.
    bool getDoNamespaces() const;
    void setDoNamespaces(const bool newState);
    bool getExitOnFirstFatalError() const;
    void setExitOnFirstFatalError(const bool newState);
    bool getValidationConstraintFatal() const;
    void setValidationConstraintFatal(const bool newState);
    ValSchemes getValidationScheme() const;
    void setValidationScheme(const ValSchemes newScheme);
    bool getDoSchema() const;
    void setDoSchema(const bool newState);
    bool getValidationSchemaFullChecking() const;
    void setValidationSchemaFullChecking(const bool schemaFullChecking);
    bool getIdentityConstraintChecking() const;
    void setIdentityConstraintChecking(const bool identityConstraintChecking);
    const XMLCh* getExternalSchemaLocation() const;
    void setExternalSchemaLocation(const XMLCh* const schemaLocation);
    void setExternalSchemaLocation(const char* const schemaLocation);
    const XMLCh* getExternalNoNamespaceSchemaLocation() const;
    void setExternalNoNamespaceSchemaLocation(const XMLCh* const noNamespaceSchemaLocation);
    void setExternalNoNamespaceSchemaLocation(const char* const noNamespaceSchemaLocation);
    SecurityManager* getSecurityManager() const;
    // Raises IOException during a parse.
    void setSecurityManager(SecurityManager* const securityManager);
    XMLSize_t getLowWaterMark() const;
    void setLowWaterMark(XMLSize_t lwm);
    // Untrusted input, its allowed roots (directories, one per line) and
    // the entity amplification bound, as the SAX 2 reader's features and
    // properties of the same names set them.
    bool getUntrustedInput() const;
    void setUntrustedInput(const bool newState);
    const XMLCh* getAllowedRoots() const;
    void setAllowedRoots(const XMLCh* const roots);
    bool getEntityAmplificationLimit() const;
    void setEntityAmplificationLimit(const bool newState);
    XMLUInt64 getEntityAmplificationFactor() const;
    void setEntityAmplificationFactor(const XMLUInt64 factor);
    XMLUInt64 getEntityAmplificationAllowance() const;
    void setEntityAmplificationAllowance(const XMLUInt64 chars);
    bool getLoadExternalDTD() const;
    void setLoadExternalDTD(const bool newState);
    bool getLoadSchema() const;
    void setLoadSchema(const bool newState);
    bool getCalculateSrcOfs() const;
    void setCalculateSrcOfs(const bool newState);
    bool getStandardUriConformant() const;
    void setStandardUriConformant(const bool newState);
    bool getGenerateSyntheticAnnotations() const;
    void setGenerateSyntheticAnnotations(const bool newValue);
    bool getValidateAnnotations() const;
    void setValidateAnnotations(const bool newValue);
    bool getIgnoreAnnotations() const;
    void setIgnoreAnnotations(const bool newValue);
    bool getDisableDefaultEntityResolution() const;
    void setDisableDefaultEntityResolution(const bool newValue);
    bool getSkipDTDValidation() const;
    void setSkipDTDValidation(const bool newValue);
    bool getHandleMultipleImports() const;
    void setHandleMultipleImports(const bool newValue);
    XMLSize_t getErrorCount() const;
    XMLValidator* getValidator() const;

    // XMLDocumentHandler
    void docCharacters(const XMLCh* const chars, const XMLSize_t length,
                       const bool cdataSection) override;
    void docComment(const XMLCh* const comment) override;
    void docPI(const XMLCh* const target, const XMLCh* const data) override;
    void endDocument() override;
    void endElement(const XMLElementDecl& elemDecl, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const elemPrefix = nullptr) override;
    void endEntityReference(const XMLEntityDecl& entDecl) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length,
                             const bool cdataSection) override;
    void resetDocument() override;
    void startDocument() override;
    void startElement(const XMLElementDecl& elemDecl, const unsigned int urlId,
                      const XMLCh* const elemPrefix, const RefVectorOf<XMLAttr>& attrList,
                      const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) override;
    void startEntityReference(const XMLEntityDecl& entDecl) override;
    void XMLDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr,
                 const XMLCh* const standaloneStr, const XMLCh* const actualEncStr) override;

    // XMLEntityHandler: nothing is resolved or expanded here.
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
    void entityDecl(const DTDEntityDecl& entityDecl, const bool isPEDecl,
                    const bool isIgnored) override;
    void resetDocType() override;
    void notationDecl(const XMLNotationDecl& notDecl, const bool isIgnored) override;
    void startAttList(const DTDElementDecl& elemDecl) override;
    void startIntSubset() override;
    void startExtSubset() override;
    void TextDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr) override;

    // PSVIHandler: forwarded to the application's handler.
    void handleElementPSVI(const XMLCh* const localName, const XMLCh* const uri,
                           PSVIElement* elementInfo) override;
    void handlePartialElementPSVI(const XMLCh* const localName, const XMLCh* const uri,
                                  PSVIElement* elementInfo) override;
    void handleAttributesPSVI(const XMLCh* const localName, const XMLCh* const uri,
                              PSVIAttributeList* psviAttributes) override;

protected:
    // The validator, when given, is adopted by the scanner. The grammar pool
    // is not owned.
    AbstractDOMParser(XMLValidator* const valToAdopt = nullptr,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
                      XMLGrammarPool* const gramPool = nullptr);

    // Node factories of the parse; a derived parser may make its own kinds.
    virtual DOMElement* createElementNS(const XMLCh* namespaceURI, const XMLCh* elemPrefix,
                                        const XMLCh* localName, const XMLCh* qName);
    virtual DOMElement* createElement(const XMLCh* name);
    virtual DOMAttrImpl* createAttrNS(const XMLCh* namespaceURI, const XMLCh* elemPrefix,
                                      const XMLCh* localName, const XMLCh* qName);
    virtual DOMAttrImpl* createAttr(const XMLCh* name);
    virtual DOMText* createText(const XMLCh* s, XMLSize_t len);
    virtual DOMCDATASection* createCDATASection(const XMLCh* s, XMLSize_t len);

    void setParseInProgress(const bool toSet) { fParseInProgress = toSet; }
    // Builds every node the general way from the next document on: through
    // the node factories without name hints, with the names as the scanner
    // gives them and attributes placed one at a time. Much slower; the tree
    // is the one the fast paths must build, which tests and fuzzing compare.
    void setGeneralPathOnly(const bool on) { fGeneralPathOnly = on; }
    // Moves the current document into the pool and clears the parse state.
    void reset();
    // Deletes the pooled documents and the current one unless adopted.
    void resetPool();
    void cleanUp();
    // Raises IOException "parsing in progress" during a parse.
    void refuseDuringParse() const;
    // Text that came in several chunks is gathered in fPendingText and given
    // to its node, in one exact array, when the run of text ends (or before
    // anything outside the parser may look at the tree).
    void flushText()
    {
        if (fTextPending)
            flushPendingText();
    }

    // Scanner, grammar resolver and URI pool; first, so that a failure in
    // the rest of the construction finds it whole and releases it.
    ParserCore fCore;
    // Parse state.
    bool fCreateEntityReferenceNodes;
    bool fIncludeIgnorableWhitespace;
    bool fWithinElement;
    bool fParseInProgress;
    bool fCreateCommentNodes;
    bool fDocumentAdoptedByUser;
    bool fCreateSchemaInfo;
    bool fDoXInclude;
    XMLCh* fImplementationFeatures;
    DOMNode* fCurrentParent;
    DOMNode* fCurrentNode;
    DOMEntityImpl* fCurrentEntity;
    DOMDocumentImpl* fDocument;
    DOMDocumentTypeImpl* fDocumentType;
    BaseRefVectorOf<DOMDocumentImpl>* fDocumentVector;
    MemoryManager* fMemoryManager;
    XMLBufferMgr fBufMgr;
    XMLBuffer& fInternalSubset;
    PSVIHandler* fPSVIHandler;

private:
    AbstractDOMParser(const AbstractDOMParser&) = delete;
    AbstractDOMParser& operator=(const AbstractDOMParser&) = delete;

    class ParseGuard;
    using NameCache = DOMParserNameCache;
    using ElemSlot = DOMParserNameCache::ElemSlot;
    class TextFlush;

    void initialize();
    void endCurrentParent();
    void appendToCurrentParent(DOMNode* node);
    void appendQuoted(const XMLCh* text, bool escapeEntityValue);
    void appendExternalIds(const XMLCh* publicId, const XMLCh* systemId);
    void updatePSVIHandler();
    void flushPendingText();
    // The run of text ends: the next text makes a new node.
    void endText()
    {
        flushText();
        fCurrentText = nullptr;
    }
    void appendToText(const XMLCh* chars, XMLSize_t length);
    // The pooled names of an element or attribute the scanner reported,
    // computed on the first sight of each in the current document.
    const DOMPooledNames* elementNames(const XMLElementDecl& elemDecl, unsigned int urlId,
                                       const XMLCh* elemPrefix, bool doNamespaces);
    // index is the attribute's place in its start tag.
    const DOMPooledNames* attributeNames(const XMLAttr& attr, XMLSize_t index, bool doNamespaces);
    // elementNames and attributeNames when the slot or place memo does not
    // give the names.
    const DOMPooledNames* newElementNames(ElemSlot& slot, const XMLElementDecl& elemDecl,
                                          const XMLCh* name, unsigned int urlId,
                                          const XMLCh* elemPrefix, bool doNamespaces);
    const DOMPooledNames* otherAttributeNames(const XMLAttr& attr, XMLSize_t index,
                                              unsigned int memoURI, bool doNamespaces);
    // parts, when given, are names of the same qualified name (in any
    // namespace).
    const DOMPooledNames* lookUpAttributeNames(const XMLAttr& attr, bool doNamespaces,
                                               const DOMPooledNames* parts = nullptr);
    // Pooled qualified name, local name and prefix of an attribute, apart
    // from its namespace.
    const DOMPooledNames* qualifiedNameParts(const XMLAttr& attr, const XMLCh* qname,
                                             XMLUInt32 length, XMLUInt32 hash);
    // The pooled URI a node of these names stores (see DOMNodeImpl::mapPrefix).
    const XMLCh* pooledMapped(const XMLCh* prefix, const XMLCh* uri, short nodeType);
    const XMLCh* pooledURI(unsigned int uriId);
    // What createElementNS / createElement and createAttrNS / createAttr
    // make from the names startElement hands them.
    DOMElementImpl* makeParsedElement(const DOMPooledNames* names, bool doNamespaces);
    DOMAttrImpl* makeParsedAttr(const DOMPooledNames* names, bool doNamespaces);
    // What createText makes.
    DOMTextImpl* makeParsedText(const XMLCh* chars, XMLSize_t length);
    // makeParsedText for text and CDATA section nodes.
    template <class Node>
    Node* makeParsedChars(const XMLCh* chars, XMLSize_t length, int objectType);
    // Appends a child, whose node and child parts are given, to the current
    // parent (not the document), with the parent's first and last children
    // remembered from the appends before.
    void appendParsedChild(DOMNode* child, DOMNodeImpl& node, DOMChildNode& kid);
    void appendUnknownChild(DOMNode* child, DOMNodeImpl& node, DOMChildNode& kid);

    // The text node that consecutive character chunks go into, while it is
    // the current node.
    DOMTextImpl* fCurrentText;
    XMLBuffer& fPendingText;
    bool fTextPending;
    // The pending text has no node yet (it is made when the run ends).
    bool fTextDeferred;
    NameCache* fNameCache;
    // The cache entry of the element whose start tag is being built.
    ElemSlot* fElemSlot;
    // The names startElement hands to a node factory, so that the factory
    // knows them pooled when it gets exactly these.
    const DOMPooledNames* fNameHint;
    // Set by a node factory that made its node from the hint.
    bool fHintTaken;
    // The node factories are this class's own (the parser's type overrides
    // none of them): startElement makes its nodes without calling them.
    bool fOwnFactories;

    // Start tags: node and value of a parsed attribute in one piece.
    // The attribute is made owned by owner (its element); a value of up to
    // valueRoom bytes lies in the node's piece of the heap (attrValueRoom).
    DOMAttrImpl* makeParsedAttrValued(const DOMPooledNames* names, bool doNamespaces,
                                      const XMLAttr& source, DOMNode* owner, XMLSize_t valueRoom);
    XMLSize_t attrValueRoom(bool doNamespaces) const;
    static bool sharedExpandedName(const DOMPooledNames* const* names, XMLSize_t count);
    // A name of the element's place memo was replaced, during the current
    // start tag, by the same qualified name in another namespace.
    bool fMemoURIsMoved;

    // Start tags of more attributes than a batch: their nodes, gathered for
    // the map, in slots kept for the parser's life.
    void manyAttrSlots(XMLSize_t count);
    DOMNode** fManyAttrs;
    XMLSize_t fManyAttrsCapacity;

    // startElement in parts: the usual tag (this class's factories, no more
    // attributes than the element's memo holds, no document type, no type
    // information) built inline; every other one, and the declaration's
    // defaults, out of line.
    template <bool kNamespaces>
    void addOwnAttributes(const RefVectorOf<XMLAttr>& attrList, XMLSize_t attrCount,
                          DOMElementImpl* elemImpl, DOMAttrMapImpl* map, XMLSize_t valueRoom);
    // attrValueRoom when no nodes are released.
    static XMLSize_t sharedAttrValueRoom(bool doNamespaces);
    template <bool kNamespaces>
    DOMAttrImpl* makeOwnAttribute(const XMLAttr& source, XMLSize_t index,
                                  DOMElementImpl* elemImpl, XMLSize_t valueRoom,
                                  const DOMPooledNames*& names);
    void startOtherElement(const XMLElementDecl& elemDecl, unsigned int urlId,
                           const XMLCh* elemPrefix, const RefVectorOf<XMLAttr>& attrList,
                           XMLSize_t attrCount, bool isEmpty, bool isRoot);
    void addDeclaredDefaults(const XMLElementDecl& elemDecl, DOMElementImpl* elemImpl,
                             bool doNamespaces);
    // The general way of setGeneralPathOnly.
    DOMElement* makeGeneralElement(const XMLElementDecl& elemDecl, unsigned int urlId,
                                   const XMLCh* elemPrefix, bool doNamespaces);
    void addGeneralAttributes(const RefVectorOf<XMLAttr>& attrList, XMLSize_t attrCount,
                              DOMElementImpl* elemImpl, bool doNamespaces);
    bool fGeneralPathOnly;
    // The current document is being built: from its start until the parse
    // ends, however it ends. Released by someone else meanwhile is refused.
    bool fBuildingDocument;
    void documentBuilt();
    template <class Scan>
    bool progressiveStep(Scan scan);
    // DOMDocumentOwner: a document of this parser's released by the
    // application is handed over (forgotten here) unless being built.
    bool releasingDocument(DOMDocumentImpl* doc) override;
    // Releases a document this parser owns.
    static void releaseOwned(DOMDocumentImpl* doc);
#ifndef NDEBUG
    // The element's names and attributes are those the general path would
    // give it (checked after each start tag in debug builds).
    bool agreesWithGeneralPath(const DOMElementImpl* elemImpl, const XMLElementDecl& elemDecl,
                               unsigned int urlId, const XMLCh* elemPrefix,
                               const RefVectorOf<XMLAttr>& attrList, XMLSize_t attrCount,
                               bool doNamespaces) const;
#endif
    // A new element appended to the current parent, and made the current
    // parent.
    void appendParsedElement(DOMElement* elem, DOMElementImpl* elemImpl);
    void enterParsedElement(DOMElement* elem, DOMElementImpl* elemImpl);
    // makeParsedAttrValued for a value (if any) of valueBytes bytes with its
    // terminator.
    DOMAttrImpl* makeParsedAttrSized(const DOMPooledNames* names, bool doNamespaces,
                                     const XMLAttr& source, DOMNode* owner, XMLSize_t valueRoom,
                                     XMLSize_t valueBytes);
};

} // namespace tarkelc_3_1

#endif
