// The scanner core, base of every scanner. It holds the parse settings, the
// handlers the scan reports to, the reader manager, the element stack, the
// start-tag scanner and the pooled buffers, and implements what all
// variants share: starting a parse, the full and progressive parses, the
// prolog and what follows the root element, the XML and text declarations,
// the content loop, start tags (through StartTagScanner and the variant's
// StartTagHook), end tags, character data, CDATA sections, comments,
// processing instructions, character references and the five predefined
// entities, prefix resolution and error emission. A variant supplies what
// differs: its name and grammar, the DOCTYPE, the other entity references
// and what it adds to the reset.
#ifndef TARKELC_XMLSCANNER_HPP
#define TARKELC_XMLSCANNER_HPP

#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/framework/XMLBufferMgr.hpp>
#include <tarkelc/framework/XMLErrorReporter.hpp>
#include <tarkelc/framework/XMLPScanToken.hpp>
#include <tarkelc/internal/ElemStack.hpp>
#include <tarkelc/internal/EntityExpansionGuard.hpp>
#include <tarkelc/internal/ReaderMgr.hpp>
#include <tarkelc/internal/StartTagScanner.hpp>
#include <tarkelc/util/NameIdPool.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/RefHash2KeysTableOf.hpp>
#include <tarkelc/util/RefVectorOf.hpp>
#include <tarkelc/util/ValueHashTableOf.hpp>
#include <tarkelc/util/XMLErrorCodes.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLValidityCodes.hpp>
#include <tarkelc/validators/common/Grammar.hpp>

namespace tarkelc_3_1 {

class DocTypeHandler;
class DTDEntityDecl;
class ErrorHandler;
class GrammarResolver;
class InputSource;
class PSVIHandler;
class SecurityManager;
class XMLDocumentHandler;
class XMLEntityHandler;
class XMLStringPool;
class XMLValidator;

class TARKELC_EXPORT XMLScanner : public XMemory, public XMLBufferFullHandler {
public:
    // What may come next in content.
    enum XMLTokens {
        CDataToken = 0,
        CharDataToken = 1,
        CommentToken = 2,
        EndTagToken = 3,
        EOFToken = 4,
        PIToken = 5,
        StartTagToken = 6,
        UnknownToken = 7
    };

    enum DeclTypes {
        TextDeclType = 0,
        XMLDeclType = 1,
        EitherDeclType = 2
    };

    // Result of an entity reference.
    enum EntityExpRes {
        EntityPushed = 0,   // a reader was pushed; the caller goes on reading
        EntityReturned = 1, // one or two characters came back to the caller
        EntityFailed = 2
    };

    enum ValSchemes {
        ValNever = 0,
        ValAlways = 1,
        ValAuto = 2
    };

    XMLScanner(XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
               MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    XMLScanner(XMLDocumentHandler* docHandler, DocTypeHandler* docTypeHandler,
               XMLEntityHandler* entityHandler, XMLErrorReporter* errReporter,
               XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
               MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~XMLScanner();

    // Hands a full character data buffer on as character data.
    bool bufferFull(XMLBuffer& toSend) override;

    virtual Grammar::GrammarType getCurrentGrammarType() const = 0;
    virtual const XMLCh* getName() const = 0;
    virtual NameIdPool<DTDEntityDecl>* getEntityDeclPool() = 0;
    virtual const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const = 0;
    // A full parse: the prolog, the root element and what follows it.
    virtual void scanDocument(const InputSource& src);
    // One step of a progressive parse.
    virtual bool scanNext(XMLPScanToken& toFill);
    virtual Grammar* loadGrammar(const InputSource& src, short grammarType,
                                 bool toCache = false) = 0;
    virtual void resetCachedGrammar() {}

    // Parsing from a system id (a URL or a local file).
    void scanDocument(const XMLCh* systemId);
    void scanDocument(const char* systemId);
    bool scanFirst(const InputSource& src, XMLPScanToken& toFill);
    bool scanFirst(const XMLCh* systemId, XMLPScanToken& toFill);
    bool scanFirst(const char* systemId, XMLPScanToken& toFill);
    // Ends a progressive parse; the token is no longer legal afterwards.
    void scanReset(XMLPScanToken& toFill);
    bool isLegalToken(const XMLPScanToken& toCheck) const
    {
        return toCheck.getScannerId() == fScannerId && toCheck.getSequenceId() == fSequenceId;
    }
    // True once the progressive parse of a legal token has ended: a scanNext
    // returned false and the readers were reset. Every scanNext checks it
    // first, so that later calls return false and report nothing.
    bool progressiveParseEnded() const { return !fReaderMgr.getCurrentReader(); }
    Grammar* loadGrammar(const XMLCh* systemId, short grammarType, bool toCache = false);
    Grammar* loadGrammar(const char* systemId, short grammarType, bool toCache = false);

    // Error emission. Fatal codes throw the code itself when the parse
    // stops at the first fatal error and no exception is being handled.
    void emitError(XMLErrs::Codes toEmit);
    void emitError(XMLErrs::Codes toEmit, const XMLCh* text1, const XMLCh* text2 = nullptr,
                   const XMLCh* text3 = nullptr, const XMLCh* text4 = nullptr);
    void emitError(XMLErrs::Codes toEmit, const char* text1, const char* text2 = nullptr,
                   const char* text3 = nullptr, const char* text4 = nullptr);
    // Reports originalErrorCode in the exception domain with the text of toEmit.
    void emitError(XMLErrs::Codes toEmit, XMLExcepts::Codes originalErrorCode,
                   const XMLCh* text1 = nullptr, const XMLCh* text2 = nullptr,
                   const XMLCh* text3 = nullptr, const XMLCh* text4 = nullptr);
    bool emitErrorWillThrowException(XMLErrs::Codes toEmit) const;

    // Handlers (none is owned).
    XMLDocumentHandler* getDocHandler() const { return fDocHandler; }
    DocTypeHandler* getDocTypeHandler() const { return fDocTypeHandler; }
    XMLEntityHandler* getEntityHandler() const { return fEntityHandler; }
    XMLErrorReporter* getErrorReporter() const { return fErrorReporter; }
    ErrorHandler* getErrorHandler() const { return fErrorHandler; }
    PSVIHandler* getPSVIHandler() const { return fPSVIHandler; }
    void setDocHandler(XMLDocumentHandler* docHandler) { fDocHandler = docHandler; }
    void setDocTypeHandler(DocTypeHandler* docTypeHandler) { fDocTypeHandler = docTypeHandler; }
    void setEntityHandler(XMLEntityHandler* entityHandler);
    void setErrorReporter(XMLErrorReporter* errHandler);
    void setErrorHandler(ErrorHandler* handler) { fErrorHandler = handler; }
    void setPSVIHandler(PSVIHandler* handler) { fPSVIHandler = handler; }

    // Text content: a document handler that takes consecutive character
    // chunks (with no other event between them) exactly as one chunk. A
    // scanner may then hand it a run of text and references in one call.
    // Null for none; it only applies while it is the document handler.
    void setCharDataMerger(XMLDocumentHandler* handler) { fCharDataMerger = handler; }
    bool mergesCharData() const { return fDocHandler && fDocHandler == fCharDataMerger; }

    // Settings. The character data buffer never flushes at less than one
    // reader buffer (16384 characters), whatever the input buffer size.
    void setInputBufferSize(XMLSize_t bufferSize);
    void setLowWaterMark(XMLSize_t lwm) { fLowWaterMark = lwm; }
    XMLSize_t getLowWaterMark() const { return fLowWaterMark; }
    void setStandardUriConformant(bool newValue);
    bool getStandardUriConformant() const { return fStandardUriConformant; }
    void setCalculateSrcOfs(bool newValue) { fCalculateSrcOfs = newValue; }
    bool getCalculateSrcOfs() const { return fCalculateSrcOfs; }
    void setDoNamespaces(bool doNamespaces) { fDoNamespaces = doNamespaces; }
    bool getDoNamespaces() const { return fDoNamespaces; }
    void setExitOnFirstFatal(bool newValue) { fExitOnFirstFatal = newValue; }
    bool getExitOnFirstFatal() const { return fExitOnFirstFatal; }
    void setValidationConstraintFatal(bool newValue) { fValidationConstraintFatal = newValue; }
    bool getValidationConstraintFatal() const { return fValidationConstraintFatal; }
    void setValidationScheme(ValSchemes newScheme)
    {
        fValScheme = newScheme;
        fValidate = newScheme == ValAlways;
    }
    ValSchemes getValidationScheme() const { return fValScheme; }
    void setDoSchema(bool doSchema) { fDoSchema = doSchema; }
    bool getDoSchema() const { return fDoSchema; }
    void setValidationSchemaFullChecking(bool newValue) { fSchemaFullChecking = newValue; }
    bool getValidationSchemaFullChecking() const { return fSchemaFullChecking; }
    void setIdentityConstraintChecking(bool newValue) { fIdentityConstraintChecking = newValue; }
    bool getIdentityConstraintChecking() const { return fIdentityConstraintChecking; }
    void cacheGrammarFromParse(bool newValue) { fToCacheGrammar = newValue; }
    bool isCachingGrammarFromParse() const { return fToCacheGrammar; }
    void useCachedGrammarInParse(bool newValue) { fUseCachedGrammar = newValue; }
    bool isUsingCachedGrammarInParse() const { return fUseCachedGrammar; }
    void setLoadExternalDTD(bool newValue) { fLoadExternalDTD = newValue; }
    bool getLoadExternalDTD() const { return fLoadExternalDTD; }
    void setLoadSchema(bool newValue) { fLoadSchema = newValue; }
    bool getLoadSchema() const { return fLoadSchema; }
    void setNormalizeData(bool newValue) { fNormalizeData = newValue; }
    bool getNormalizeData() const { return fNormalizeData; }
    void setGenerateSyntheticAnnotations(bool newValue) { fGenerateSyntheticAnnotations = newValue; }
    bool getGenerateSyntheticAnnotations() const { return fGenerateSyntheticAnnotations; }
    void setValidateAnnotations(bool newValue) { fValidateAnnotations = newValue; }
    bool getValidateAnnotations() const { return fValidateAnnotations; }
    void setIgnoredCachedDTD(bool newValue) { fIgnoreCachedDTD = newValue; }
    bool getIgnoreCachedDTD() const { return fIgnoreCachedDTD; }
    void setIgnoreAnnotations(bool newValue) { fIgnoreAnnotations = newValue; }
    bool getIgnoreAnnotations() const { return fIgnoreAnnotations; }
    void setDisableDefaultEntityResolution(bool newValue) { fDisableDefaultEntityResolution = newValue; }
    bool getDisableDefaultEntityResolution() const { return fDisableDefaultEntityResolution; }
    void setSkipDTDValidation(bool newValue) { fSkipDTDValidation = newValue; }
    bool getSkipDTDValidation() const { return fSkipDTDValidation; }
    void setHandleMultipleImports(bool newValue) { fHandleMultipleImports = newValue; }
    bool getHandleMultipleImports() const { return fHandleMultipleImports; }
    // Untrusted input: external entities and DTDs only from regular files
    // under the allowed roots (directories, one per line of the owned
    // copy), never from the network. Read by the DTD-reading scanners.
    void setUntrustedInput(bool newValue) { fUntrustedInput = newValue; }
    bool getUntrustedInput() const { return fUntrustedInput; }
    void setAllowedRoots(const XMLCh* roots);
    const XMLCh* getAllowedRoots() const { return fAllowedRoots; }
    // The bound on the text entity expansion produces (on by default).
    void setEntityAmplificationLimit(bool newValue) { fEntityAmplificationLimit = newValue; }
    bool getEntityAmplificationLimit() const { return fEntityAmplificationLimit; }
    // Past the allowance (characters), the text produced may not exceed the
    // factor times the bytes read.
    void setEntityAmplificationFactor(XMLUInt64 factor) { fEntityAmplificationFactor = factor; }
    XMLUInt64 getEntityAmplificationFactor() const { return fEntityAmplificationFactor; }
    void setEntityAmplificationAllowance(XMLUInt64 chars) { fEntityAmplificationAllowance = chars; }
    XMLUInt64 getEntityAmplificationAllowance() const { return fEntityAmplificationAllowance; }
    // Owned copies; the narrow forms transcode.
    void setExternalSchemaLocation(const XMLCh* schemaLocation);
    void setExternalSchemaLocation(const char* schemaLocation);
    const XMLCh* getExternalSchemaLocation() const { return fExternalSchemaLocation; }
    void setExternalNoNamespaceSchemaLocation(const XMLCh* noNamespaceSchemaLocation);
    void setExternalNoNamespaceSchemaLocation(const char* noNamespaceSchemaLocation);
    const XMLCh* getExternalNoNamespaceSchemaLocation() const
    {
        return fExternalNoNamespaceSchemaLocation;
    }
    // Not owned. Takes the manager's expansion limit and zeroes the count.
    void setSecurityManager(SecurityManager* securityManager);
    SecurityManager* getSecurityManager() const { return fSecurityManager; }
    void setRootElemName(const XMLCh* rootElemName);
    // Copies handlers and settings from another scanner.
    void setParseSettings(XMLScanner* refScanner);

    // Validators.
    void setValidator(XMLValidator* valToAdopt);
    XMLValidator* getValidator() const { return fValidator; }
    GrammarResolver* getGrammarResolver() const { return fGrammarResolver; }
    Grammar* getRootGrammar() const { return fRootGrammar; }

    // Document state.
    bool getStandalone() const { return fStandalone; }
    bool getHasNoDTD() const { return fHasNoDTD; }
    void setHasNoDTD(bool hasNoDTD) { fHasNoDTD = hasNoDTD; }
    int getErrorCount() const { return fErrorCount; }
    void incrementErrorCount() { ++fErrorCount; }
    bool getInException() const { return fInException; }
    XMLReader::XMLVersion getXMLVersion() const { return fXMLVersion; }
    bool getDoValidation() const { return fValidate; }
    XMLSize_t getEntityExpansionLimit() const { return fEntityExpansionLimit; }
    XMLSize_t getEntityExpansionCount() const { return fEntityExpansionCount; }

    // URI ids. The pool (not owned) is shared with the grammar resolver.
    void setURIStringPool(XMLStringPool* stringPool);
    XMLStringPool* getURIStringPool() const { return fURIStringPool; }
    const XMLCh* getURIText(unsigned int uriId) const;
    bool getURIText(unsigned int uriId, XMLBuffer& uriBufToFill) const;
    unsigned int getEmptyNamespaceId() const { return fEmptyNamespaceId; }
    unsigned int getUnknownNamespaceId() const { return fUnknownNamespaceId; }
    unsigned int getXMLNamespaceId() const { return fXMLNamespaceId; }
    unsigned int getXMLNSNamespaceId() const { return fXMLNSNamespaceId; }

    unsigned int resolvePrefix(const XMLCh* prefix, ElemStack::MapModes mode);
    // Resolves the text before the first colon; the prefix is left in prefixBuf.
    unsigned int resolveQName(const XMLCh* qName, XMLBuffer& prefixBuf, ElemStack::MapModes mode,
                              int& prefixColonPos);
    unsigned int resolveQNameWithColon(const XMLCh* qName, XMLBuffer& prefixBuf,
                                       ElemStack::MapModes mode, int prefixColonPos);
    void addGlobalPrefix(const XMLCh* prefix, unsigned int uriId)
    {
        fElemStack.addGlobalPrefix(prefix, uriId);
    }

    XMLFilePos getSrcOffset() const { return fReaderMgr.getSrcOffset(); }
    const Locator* getLocator() const { return &fReaderMgr; }
    const ReaderMgr* getReaderMgr() const { return &fReaderMgr; }
    ReaderMgr* getReaderMgr() { return &fReaderMgr; }
    unsigned int getScannerId() const { return fScannerId; }
    unsigned int getSequenceId() const { return fSequenceId; }

    // Zeroed cells for the variants, in rows of 64.
    unsigned int* getNewUIntPtr();
    void resetUIntPool();
    void recreateUIntPool();

protected:
    // The start tags, and the DTD steps of the scanners that read the DTD,
    // work on the scanner's state.
    friend class StartTagScanner;
    friend class DTDScanSteps;

    // The hook a validating scanner works through on every start tag (see
    // StartTagHook); null, the default, for none. Not adopted.
    void setStartTagHook(StartTagHook* const hook) { fStartTags.setHook(hook); }
    StartTagHook* getStartTagHook() const { return fStartTags.getHook(); }

    // Variant steps; the core's serve every variant that adds nothing.
    // The reset before a parse, which pushes the primary reader.
    virtual void scanReset(const InputSource& src);
    virtual void scanCDSection();
    virtual void scanCharData(XMLBuffer& toToUse);
    // Character references and the five predefined entities; any other
    // name is not found.
    virtual EntityExpRes scanEntityRef(bool inAttVal, XMLCh& firstCh, XMLCh& secondCh,
                                       bool& escaped);
    virtual void scanDocTypeDecl() = 0;
    virtual void sendCharData(XMLBuffer& toSend);
    // The base resolves nothing.
    virtual InputSource* resolveSystemId(const XMLCh* sysId, const XMLCh* pubId);

    // Shared steps.
    // The content of the root element; the loop ends when it closes or
    // the input does.
    bool scanContent();
    // One markup construct after senseNextToken; gotData turns false when
    // the root element closed.
    void scanMarkup(XMLTokens curToken, bool& gotData);
    void scanEndTag(bool& gotData);
    // The end tag of the open element that binds no prefix when its name
    // and '>' follow in the buffer of its start tag's entity; false, with
    // nothing done, otherwise.
    bool scanPlainEndTag(bool& gotData);
    // The rest of scanCharData, after the run that toUse holds.
    void scanCharDataOn(XMLBuffer& toUse);
    // References to the predefined entities may be taken in place: they
    // are known, and no security manager counts them.
    bool plainEntityRefs() const { return fPredefinedEntities && !fSecurityManager; }
    void scanProlog();
    void scanMiscellaneous();
    // White space before or after the root element, reported as ignorable.
    void scanOutsideSpaces();
    bool checkXMLDecl(bool startWithAngle);
    // A declaration away from the start of its entity is an error and names
    // no encoding: the reader may have decoded what follows it already.
    void scanXMLDecl(DeclTypes type, bool atEntityStart = true);
    void scanPI();
    void scanComment();
    bool scanCharRef(XMLCh& toFill, XMLCh& second);
    bool scanEq(bool inDecl = false);
    bool getQuotedString(XMLBuffer& toFill);
    XMLSize_t scanUpToWSOr(XMLBuffer& toFill, XMLCh chEndChar);
    // The common cases are read inline from the current reader's buffer.
    XMLTokens senseNextToken(XMLSize_t& orgReader)
    {
        if (XMLReader* reader = fReaderMgr.getCurrentReader()) {
            XMLCh second = 0;
            const XMLCh first = reader->peekTwo(second);
            if (first && first != u'<')
                return CharDataToken;
            if (first && second != u'!') {
                orgReader = reader->getReaderNum();
                if (second == u'/') {
                    reader->skipPeeked(2);
                    return EndTagToken;
                }
                if (second == u'?') {
                    reader->skipPeeked(2);
                    return PIToken;
                }
                reader->skipPeeked(1);
                return StartTagToken;
            }
        }
        return senseNextTokenSlow(orgReader);
    }
    XMLTokens senseNextTokenSlow(XMLSize_t& orgReader);
    void checkInternalDTD(bool hasExtSubset, const XMLCh* sysId, const XMLCh* pubId);

    // Whether the duplicate check of a tag's attCount attributes goes
    // through the hash registry: only past 100 attributes. The registry is
    // made on first use and emptied on later ones.
    bool setAttrDupChkRegistry(XMLSize_t attCount);
    // The common part of scanReset: handlers, element stack, document state.
    void resetForParse();
    // Reports a library exception as a warning (7), error (140) or fatal
    // error (259) by its own type.
    void emitException(const XMLException& toReport);
    // The input source for a system id, or null after reporting why there
    // is none.
    InputSource* makeSourceFromSystemId(const XMLCh* systemId);
    // True at the end of all input, telling a U+0000 in the text apart from
    // the zero the reader manager gives at the end.
    bool atEndOfInput(XMLCh gotChar) const { return gotChar == 0 && fReaderMgr.atEOF(); }
    // The character in hexadecimal, as error texts show it.
    static void formatHex(XMLCh toFormat, XMLCh* toFill, XMLSize_t maxChars);
    static bool isHighSurrogate(XMLCh ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
    static bool isLowSurrogate(XMLCh ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }
    // The checks on each character of a comment or processing instruction:
    // a high surrogate must be followed by a low one, anything else must be
    // a legal character.
    void checkMarkupChar(XMLCh toCheck, bool& gotLeadingSurrogate);
    // The checks on each character of text, CDATA sections and (with the
    // attribute's name) attribute values: surrogates paired both ways,
    // legal characters. False when it reported an error.
    bool checkDataChar(XMLCh toCheck, bool& gotLeadingSurrogate, const XMLCh* attrName = nullptr);

    // Runs a top-level step under the error handling every entry point
    // shares. Returns false when an error ended the parse: a thrown error
    // code (already reported) or a library exception (reported here).
    // Out-of-memory and foreign exceptions pass through.
    template <class Step>
    bool runGuarded(Step&& step)
    {
        try {
            step();
            return true;
        } catch (const XMLErrs::Codes&) {
            return false;
        } catch (const XMLValid::Codes&) {
            return false;
        } catch (const XMLException& excToCatch) {
            emitException(excToCatch);
            return false;
        }
    }
    // A full parse of `src` through `body`; the reader manager is reset
    // afterwards whatever the outcome, except on exhausted memory.
    template <class Body>
    void runFullParse(Body&& body)
    {
        ++fSequenceId;
        try {
            runGuarded(body);
        } catch (const OutOfMemoryException&) {
            throw;
        } catch (...) {
            fReaderMgr.reset();
            throw;
        }
        fReaderMgr.reset();
    }

    // Sets the reader manager's end-of-entity signalling for a scope.
    class ThrowEOEJanitor {
    public:
        ThrowEOEJanitor(ReaderMgr* mgr, bool newValue) : fMgr(mgr), fOld(mgr->getThrowEOE())
        {
            fMgr->setThrowEOE(newValue);
        }
        ~ThrowEOEJanitor() { fMgr->setThrowEOE(fOld); }

    private:
        ThrowEOEJanitor(const ThrowEOEJanitor&) = delete;
        ThrowEOEJanitor& operator=(const ThrowEOEJanitor&) = delete;
        ReaderMgr* fMgr;
        bool fOld;
    };

    // Settings.
    XMLSize_t fBufferSize;
    XMLSize_t fLowWaterMark;
    bool fStandardUriConformant;
    bool fCalculateSrcOfs;
    bool fDoNamespaces;
    bool fExitOnFirstFatal;
    bool fValidationConstraintFatal;
    ValSchemes fValScheme;
    bool fDoSchema;
    bool fSchemaFullChecking;
    bool fIdentityConstraintChecking;
    bool fToCacheGrammar;
    bool fUseCachedGrammar;
    bool fLoadExternalDTD;
    bool fLoadSchema;
    bool fNormalizeData;
    bool fGenerateSyntheticAnnotations;
    bool fValidateAnnotations;
    bool fIgnoreCachedDTD;
    bool fIgnoreAnnotations;
    bool fDisableDefaultEntityResolution;
    bool fSkipDTDValidation;
    bool fHandleMultipleImports;
    bool fUntrustedInput = false;
    bool fEntityAmplificationLimit = true;
    XMLUInt64 fEntityAmplificationFactor = EntityExpansionGuard::kDefaultFactor;
    XMLUInt64 fEntityAmplificationAllowance = EntityExpansionGuard::kDefaultAllowance;
    XMLCh* fAllowedRoots = nullptr;
    XMLCh* fExternalSchemaLocation;
    XMLCh* fExternalNoNamespaceSchemaLocation;
    SecurityManager* fSecurityManager;
    XMLCh* fRootElemName;

    // Document state.
    bool fValidate;
    bool fValidatorFromUser;
    bool fInException;
    bool fStandalone;
    bool fHasNoDTD;
    int fErrorCount;
    XMLSize_t fEntityExpansionLimit;
    XMLSize_t fEntityExpansionCount;
    unsigned int fEmptyNamespaceId;
    unsigned int fUnknownNamespaceId;
    unsigned int fXMLNamespaceId;
    unsigned int fXMLNSNamespaceId;
    unsigned int fScannerId;
    unsigned int fSequenceId;
    XMLReader::XMLVersion fXMLVersion;
    Grammar* fGrammar;
    Grammar* fRootGrammar;

    // Handlers, not owned.
    XMLDocumentHandler* fDocHandler;
    DocTypeHandler* fDocTypeHandler;
    XMLEntityHandler* fEntityHandler;
    XMLErrorReporter* fErrorReporter;
    ErrorHandler* fErrorHandler;
    PSVIHandler* fPSVIHandler;
    // Text content: see setCharDataMerger.
    XMLDocumentHandler* fCharDataMerger = nullptr;

    // Owned objects. The attribute list is reused from tag to tag: only the
    // first attribute-count entries belong to the current tag.
    XMLValidator* fValidator;
    RefVectorOf<XMLAttr>* fAttrList;
    RefHash2KeysTableOf<XMLAttr>* fAttrDupChkRegistry;
    XMLStringPool* fOwnedURIStringPool;
    XMLBufferMgr fBufMgr;
    XMLBuffer fAttNameBuf;
    XMLBuffer fAttValueBuf;
    XMLBuffer fCDataBuf;
    XMLBuffer fQNameBuf;
    XMLBuffer fPrefixBuf;
    XMLBuffer fURIBuf;
    XMLBuffer fWSNormalizeBuf;
    ElemStack fElemStack;
    ReaderMgr fReaderMgr;
    // The start-tag scanner, with the tables it keeps from tag to tag.
    StartTagScanner fStartTags;
    // plainEntityRefs() for the document being read (text runs and plain
    // start tags).
    bool fTextRunRefs = false;
    // The five predefined entities by name.
    ValueHashTableOf<XMLCh>* fEntityTable = nullptr;
    // The table holds them.
    bool fPredefinedEntities = false;
    // Text with its references replaced for a handler that merges character
    // chunks (room for a whole buffer, made on first use).
    XMLCh* fTextRun = nullptr;
    // endDocument went out in this progressive parse.
    bool fDocumentEnded = false;

    // Not owned.
    GrammarResolver* fGrammarResolver;
    MemoryManager* fGrammarPoolMemoryManager;
    XMLStringPool* fURIStringPool;

    unsigned int** fUIntPool;
    unsigned int fUIntPoolRow;
    unsigned int fUIntPoolCol;
    unsigned int fUIntPoolRowTotal;

    MemoryManager* fMemoryManager;

private:
    XMLScanner(const XMLScanner&) = delete;
    XMLScanner& operator=(const XMLScanner&) = delete;

    void commonInit();
    void cleanUp();
    // What every emitError does: count, report under `domain` with the text
    // of toEmit, and throw toEmit when the parse stops at it.
    void reportAndThrow(XMLErrs::Codes toEmit, unsigned int reportedCode, const XMLCh* domain,
                        bool withTexts, const XMLCh* text1 = nullptr,
                        const XMLCh* text2 = nullptr, const XMLCh* text3 = nullptr,
                        const XMLCh* text4 = nullptr);
    // The full size of the character data buffer for an input buffer size.
    static XMLSize_t dataBufferFullSize(XMLSize_t bufferSize);
};

} // namespace tarkelc_3_1

#endif
