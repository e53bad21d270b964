/*
 * Drives the reading of an XML document: text comes from a stack of entity readers, is split into
 * tokens, and leaves as calls on the document handler. A full parse runs the prolog, the content
 * loop and the trailing comments and instructions in one call; a progressive parse gives out a
 * token in scanFirst and then handles one piece of markup or text per scanNext call. Both paths
 * share the reader manager, the element stack and the scanners for text, tags, comments and
 * instructions, and both begin with scanReset. Errors go through one routine that counts, reports
 * and, for fatal ones, may throw the error code itself to end the scan.
 */
#include <tarkelc/internal/XMLScanner.hpp>

#include <tarkelc/framework/DocTypeHandler.hpp>
#include <tarkelc/framework/LocalFileInputSource.hpp>
#include <tarkelc/framework/URLInputSource.hpp>
#include <tarkelc/framework/XMLDocumentHandler.hpp>
#include <tarkelc/framework/XMLEntityHandler.hpp>
#include <tarkelc/framework/XMLResourceIdentifier.hpp>
#include <tarkelc/framework/XMLValidator.hpp>
#include <tarkelc/internal/EndOfEntityException.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/Mutexes.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/SecurityManager.hpp>
#include <tarkelc/util/UnexpectedEOFException.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLMsgLoader.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/util/XMLURL.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/validators/DTD/DTDGrammar.hpp>
#include <tarkelc/validators/common/GrammarResolver.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {

// Shared by every scanner in the process. It is created by initializeXMLScanner and deleted by
// terminateXMLScanner; reportAndThrow tests it for null and then reports an error with an empty
// text instead of failing.
XMLMsgLoader* sMsgLoader = nullptr;
// Guards sScannerId while several threads build scanners. When it is null, commonInit steps the
// counter without a lock.
XMLMutex* sScannerMutex = nullptr;
// The last scanner id handed out. It is stepped before use, so the first scanner after
// initialization gets 1.
unsigned int sScannerId = 0;

constexpr XMLSize_t kAttrListCapacity = 32;
// An attribute count up to and including this value gets no registry: setAttrDupChkRegistry
// answers false for 100 attributes and true for 101.
constexpr XMLSize_t kDupCheckRegistryThreshold = 100;
// Entries in one row of the unsigned-int pool. Rows are separate blocks, so adding one does not
// move the entries already given out.
constexpr unsigned int kUIntPoolRowSize = 64;
// Slots in the table of row pointers at the start, not rows of entries: only the first row is
// allocated up front, and getNewUIntPtr fills the second slot when it needs it.
constexpr unsigned int kUIntPoolInitialRows = 2;

// Whether an encoding declaration names UTF-8 (in any case).
bool declaresUTF8(const XMLCh* name)
{
    // The comparison gives zero for equal strings, so a match with either of the two spellings is
    // enough. scanXMLDecl uses the answer to test a declaration against a UTF-8 byte order mark.
    return XMLString::compareIStringASCII(name, XMLUni::fgUTF8EncodingString) == 0
        || XMLString::compareIStringASCII(name, XMLUni::fgUTF8EncodingString2) == 0;
}

} // namespace

// Sets up the process-wide state that the scanners share. Without the messages no error could be
// described, so a failed load goes to the panic handler before the mutex is made.
void XMLInitializer::initializeXMLScanner()
{
    sMsgLoader = XMLPlatformUtils::loadMsgSet(XMLUni::fgXMLErrDomain);
    if (!sMsgLoader)
        XMLPlatformUtils::panic(PanicHandler::Panic_CannotLoadMessageDomain);
    sScannerMutex = new XMLMutex(XMLPlatformUtils::fgMemoryManager);
    sScannerId = 0;
}

// Counterpart of initializeXMLScanner. Both pointers are set to null after deletion because
// commonInit and reportAndThrow decide by a null test whether they may use them.
void XMLInitializer::terminateXMLScanner()
{
    delete sScannerMutex;
    sScannerMutex = nullptr;
    delete sMsgLoader;
    sMsgLoader = nullptr;
}

// ---------------------------------------------------------------------------
//  Construction
// ---------------------------------------------------------------------------
XMLScanner::XMLScanner(XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                       MemoryManager* manager)
    : XMLScanner(nullptr, nullptr, nullptr, nullptr, valToAdopt, grammarResolver, manager)
{
}

// Exception-safe at every allocation: what the body made is cleaned up
// there, and the validator, adopted only once everything else is made, is
// deleted by the handler when construction fails at any point (members
// included).
XMLScanner::XMLScanner(XMLDocumentHandler* docHandler, DocTypeHandler* docTypeHandler,
                       XMLEntityHandler* entityHandler, XMLErrorReporter* errReporter,
                       XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                       MemoryManager* manager)
try : fBufferSize(1024 * 1024)
    , fLowWaterMark(100)
    , fStandardUriConformant(false)
    , fCalculateSrcOfs(false)
    , fDoNamespaces(false)
    , fExitOnFirstFatal(true)
    , fValidationConstraintFatal(false)
    , fValScheme(ValNever)
    , fDoSchema(false)
    , fSchemaFullChecking(false)
    , fIdentityConstraintChecking(true)
    , fToCacheGrammar(false)
    , fUseCachedGrammar(false)
    , fLoadExternalDTD(true)
    , fLoadSchema(true)
    , fNormalizeData(true)
    , fGenerateSyntheticAnnotations(false)
    , fValidateAnnotations(false)
    , fIgnoreCachedDTD(false)
    , fIgnoreAnnotations(false)
    , fDisableDefaultEntityResolution(false)
    , fSkipDTDValidation(false)
    , fHandleMultipleImports(false)
    , fExternalSchemaLocation(nullptr)
    , fExternalNoNamespaceSchemaLocation(nullptr)
    , fSecurityManager(nullptr)
    , fRootElemName(nullptr)
    , fValidate(false)
    , fValidatorFromUser(false)
    , fInException(false)
    , fStandalone(false)
    , fHasNoDTD(true)
    , fErrorCount(0)
    , fEntityExpansionLimit(0)
    , fEntityExpansionCount(0)
    , fEmptyNamespaceId(0)
    , fUnknownNamespaceId(0)
    , fXMLNamespaceId(0)
    , fXMLNSNamespaceId(0)
    , fScannerId(0)
    , fSequenceId(0)
    , fXMLVersion(XMLReader::V1_0)
    , fGrammar(nullptr)
    , fRootGrammar(nullptr)
    , fDocHandler(docHandler)
    , fDocTypeHandler(docTypeHandler)
    , fEntityHandler(entityHandler)
    , fErrorReporter(errReporter)
    , fErrorHandler(nullptr)
    , fPSVIHandler(nullptr)
    , fValidator(nullptr)
    , fAttrList(nullptr)
    , fAttrDupChkRegistry(nullptr)
    , fOwnedURIStringPool(nullptr)
    , fBufMgr(manager)
    , fAttNameBuf(1023, manager)
    , fAttValueBuf(1023, manager)
    , fCDataBuf(1023, manager)
    , fQNameBuf(1023, manager)
    , fPrefixBuf(1023, manager)
    , fURIBuf(1023, manager)
    , fWSNormalizeBuf(1023, manager)
    , fElemStack(manager)
    , fReaderMgr(manager)
    , fGrammarResolver(grammarResolver)
    , fGrammarPoolMemoryManager(grammarResolver ? grammarResolver->getGrammarPoolMemoryManager()
                                                : manager)
    , fURIStringPool(nullptr)
    , fUIntPool(nullptr)
    , fUIntPoolRow(0)
    , fUIntPoolCol(0)
    , fUIntPoolRowTotal(kUIntPoolInitialRows)
    , fMemoryManager(manager)
{
    // This inner try is needed because cleanUp works on members. In the handler of the
    // constructor's own try block the members are already destroyed, so what commonInit allocated
    // has to be released here.
    try {
        commonInit();
    } catch (...) {
        cleanUp();
        // Passing the exception on leads to the outer handler, which deletes the validator.
        // cleanUp has not touched that validator, because fValidatorFromUser is still false at
        // this point.
        throw;
    }
    // Nothing below allocates.
    if (valToAdopt) {
        // From here on the scanner owns the validator, and cleanUp deletes it because of the flag.
        // The validator gets pointers to this scanner's reader and buffer managers, so it depends
        // on the scanner staying alive.
        fValidator = valToAdopt;
        fValidatorFromUser = true;
        fValidator->setScannerInfo(this, &fReaderMgr, &fBufMgr);
        fValidator->setErrorReporter(fErrorReporter);
    }
} catch (...) {
    // The parameter can still be used here although the members are gone. Reaching the end of a
    // constructor's handler throws the exception again, so the caller still sees the failure;
    // deleting a null validator does nothing.
    delete valToAdopt;
}

// Makes the allocations that construction needs beyond the member initializers. Any of them may
// throw, and the constructor then calls cleanUp on a half-built object, so a pointer must be null
// or valid before the next allocation starts.
void XMLScanner::commonInit()
{
    {
        if (sScannerMutex) {
            // The lock covers only the step of the shared counter and the copy into fScannerId, so
            // that two scanners built at the same time cannot get the same id. scanFirst writes
            // this id into its tokens.
            XMLMutexLock lockInit(sScannerMutex);
            fScannerId = ++sScannerId;
        } else {
            fScannerId = ++sScannerId;
        }
    }

    fAttrList = new (fMemoryManager) RefVectorOf<XMLAttr>(kAttrListCapacity, true, fMemoryManager);

    fUIntPool = static_cast<unsigned int**>(
        fMemoryManager->allocate(sizeof(unsigned int*) * fUIntPoolRowTotal));
    // The table is zeroed before its first row is allocated. If that allocation throws, cleanUp
    // finds a null in slot 0 and not an arbitrary address.
    std::memset(fUIntPool, 0, sizeof(unsigned int*) * fUIntPoolRowTotal);
    fUIntPool[0] = static_cast<unsigned int*>(
        fMemoryManager->allocate(sizeof(unsigned int) * kUIntPoolRowSize));
    std::memset(fUIntPool[0], 0, sizeof(unsigned int) * kUIntPoolRowSize);

    // Makes this scanner the full handler of the character data buffer. When collected text
    // reaches the limit, bufferFull sends it on, so long text does not have to fit in memory as
    // one piece.
    fCDataBuf.setFullHandler(this, dataBufferFullSize(fBufferSize));
    fStartTags.init(fMemoryManager);

    // The predefined entities. The keys are the names held by the
    // process-wide pool, which outlives every scanner.
    fEntityTable = new (fMemoryManager) ValueHashTableOf<XMLCh>(11, fMemoryManager);
    if (const NameIdPool<DTDEntityDecl>* defaults = DTDGrammar::getDefaultEntities()) {
        // Ids in this pool start at 1 and the count itself is a valid id, hence the inclusive
        // upper bound. Only the first character of each value is stored, as the table maps a name
        // to one character.
        for (XMLSize_t id = 1; id <= defaults->getIdCount(); ++id) {
            const DTDEntityDecl* decl = defaults->getById(id);
            fEntityTable->put(decl->getName(), decl->getValue()[0]);
        }
        // Set only after the whole loop has run, so a true flag means that the default entities
        // were found and all copied into fEntityTable.
        fPredefinedEntities = true;
    }
}

XMLScanner::~XMLScanner()
{
    cleanUp();
}

// Releases what the scanner owns, for the destructor and for a constructor that failed half-way.
// Each pointer is set to null after its release, so that no dangling address is left in the
// object.
void XMLScanner::cleanUp()
{
    delete fEntityTable;
    fEntityTable = nullptr;
    fMemoryManager->deallocate(fTextRun);
    fTextRun = nullptr;
    delete fAttrList;
    fAttrList = nullptr;
    delete fAttrDupChkRegistry;
    fAttrDupChkRegistry = nullptr;
    // Only a validator handed over by the constructor or setValidator belongs to the scanner.
    // During a failed construction the flag is still false, which leaves the deletion to the
    // constructor's handler and prevents a second one here.
    if (fValidatorFromUser)
        delete fValidator;
    fValidator = nullptr;
    fMemoryManager->deallocate(fRootElemName);
    fRootElemName = nullptr;
    fMemoryManager->deallocate(fAllowedRoots);
    fAllowedRoots = nullptr;
    fMemoryManager->deallocate(fExternalSchemaLocation);
    fExternalSchemaLocation = nullptr;
    fMemoryManager->deallocate(fExternalNoNamespaceSchemaLocation);
    fExternalNoNamespaceSchemaLocation = nullptr;
    if (fUIntPool) {
        // Rows 0 to fUIntPoolRow hold allocated blocks and later slots are null, so the walk stops
        // at the current row. The second test keeps it inside the pointer table.
        for (unsigned int row = 0; row <= fUIntPoolRow && row < fUIntPoolRowTotal; ++row)
            fMemoryManager->deallocate(fUIntPool[row]);
        fMemoryManager->deallocate(fUIntPool);
        fUIntPool = nullptr;
    }
    delete fOwnedURIStringPool;
    fOwnedURIStringPool = nullptr;
}

// ---------------------------------------------------------------------------
//  Handlers and settings
// ---------------------------------------------------------------------------
void XMLScanner::setEntityHandler(XMLEntityHandler* entityHandler)
{
    // The handler is kept in two places, here for resetForParse and loadGrammar, and in the reader
    // manager. Both must change together, so code that swaps the handler should go through this
    // method.
    fEntityHandler = entityHandler;
    fReaderMgr.setEntityHandler(entityHandler);
}

// Hands the reporter on to a validator that is already installed. The constructor and setValidator
// pass the current reporter to a new validator, so the two can be set in either order.
void XMLScanner::setErrorReporter(XMLErrorReporter* errHandler)
{
    fErrorReporter = errHandler;
    if (fValidator)
        fValidator->setErrorReporter(errHandler);
}

// The limit of the character data buffer follows from the input buffer size, so it has to be set
// again whenever that size changes; commonInit does the same for the first value.
void XMLScanner::setInputBufferSize(XMLSize_t bufferSize)
{
    fBufferSize = bufferSize;
    fCDataBuf.setFullHandler(this, dataBufferFullSize(fBufferSize));
}

// Gives the limit at which collected text is sent on: a size one below kCharBufSize is raised to
// kCharBufSize, while a size one above it is used as it stands.
XMLSize_t XMLScanner::dataBufferFullSize(XMLSize_t bufferSize)
{
    // Character data is moved in runs of up to a reader's whole buffer, and
    // a run larger than the full size could not be stored at all.
    return bufferSize < XMLReader::kCharBufSize ? XMLSize_t(XMLReader::kCharBufSize) : bufferSize;
}

void XMLScanner::setStandardUriConformant(bool newValue)
{
    fStandardUriConformant = newValue;
    fReaderMgr.setStandardUriConformant(newValue);
}

namespace {

// The copy is made before the old string is released. If copying throws, the field keeps its old
// value, and passing the field's own string as the new value works too.
void replaceCopy(XMLCh*& field, const XMLCh* value, MemoryManager* manager)
{
    XMLCh* copy = XMLString::replicate(value, manager);
    manager->deallocate(field);
    field = copy;
}

// Same order as replaceCopy, for text in the local code page. A null value is not transcoded and
// simply leaves the field null.
void replaceTranscoded(XMLCh*& field, const char* value, MemoryManager* manager)
{
    XMLCh* copy = value ? XMLString::transcode(value, manager) : nullptr;
    manager->deallocate(field);
    field = copy;
}

} // namespace

void XMLScanner::setExternalSchemaLocation(const XMLCh* schemaLocation)
{
    replaceCopy(fExternalSchemaLocation, schemaLocation, fMemoryManager);
}

void XMLScanner::setExternalSchemaLocation(const char* schemaLocation)
{
    replaceTranscoded(fExternalSchemaLocation, schemaLocation, fMemoryManager);
}

void XMLScanner::setExternalNoNamespaceSchemaLocation(const XMLCh* noNamespaceSchemaLocation)
{
    replaceCopy(fExternalNoNamespaceSchemaLocation, noNamespaceSchemaLocation, fMemoryManager);
}

void XMLScanner::setExternalNoNamespaceSchemaLocation(const char* noNamespaceSchemaLocation)
{
    replaceTranscoded(fExternalNoNamespaceSchemaLocation, noNamespaceSchemaLocation,
                      fMemoryManager);
}

void XMLScanner::setRootElemName(const XMLCh* rootElemName)
{
    replaceCopy(fRootElemName, rootElemName, fMemoryManager);
}

// Takes the limit from the manager and starts counting afresh. A null manager leaves limit and
// count as they are, which has no effect because scanEntityRef counts only while a manager is set.
// scanReset reads the limit again for each parse.
void XMLScanner::setSecurityManager(SecurityManager* securityManager)
{
    fSecurityManager = securityManager;
    if (fSecurityManager) {
        fEntityExpansionLimit = fSecurityManager->getEntityExpansionLimit();
        fEntityExpansionCount = 0;
    }
}

// Copies the settings of another scanner through the setters and not field by field, because
// several setters do more than store a value: they duplicate strings or inform the reader manager
// and the validator. The validator itself, the root element name and the input buffer size are not
// taken over. The source scanner must not be null.
void XMLScanner::setParseSettings(XMLScanner* refScanner)
{
    setDocHandler(refScanner->getDocHandler());
    setDocTypeHandler(refScanner->getDocTypeHandler());
    setErrorHandler(refScanner->getErrorHandler());
    setErrorReporter(refScanner->getErrorReporter());
    setEntityHandler(refScanner->getEntityHandler());
    setDoNamespaces(refScanner->getDoNamespaces());
    setDoSchema(refScanner->getDoSchema());
    setCalculateSrcOfs(refScanner->getCalculateSrcOfs());
    setStandardUriConformant(refScanner->getStandardUriConformant());
    setExitOnFirstFatal(refScanner->getExitOnFirstFatal());
    setValidationConstraintFatal(refScanner->getValidationConstraintFatal());
    setIdentityConstraintChecking(refScanner->getIdentityConstraintChecking());
    setValidationSchemaFullChecking(refScanner->getValidationSchemaFullChecking());
    cacheGrammarFromParse(refScanner->isCachingGrammarFromParse());
    useCachedGrammarInParse(refScanner->isUsingCachedGrammarInParse());
    setLoadExternalDTD(refScanner->getLoadExternalDTD());
    setLoadSchema(refScanner->getLoadSchema());
    setNormalizeData(refScanner->getNormalizeData());
    setExternalSchemaLocation(refScanner->getExternalSchemaLocation());
    setExternalNoNamespaceSchemaLocation(refScanner->getExternalNoNamespaceSchemaLocation());
    setValidationScheme(refScanner->getValidationScheme());
    setSecurityManager(refScanner->getSecurityManager());
    setPSVIHandler(refScanner->getPSVIHandler());
    setUntrustedInput(refScanner->getUntrustedInput());
    setAllowedRoots(refScanner->getAllowedRoots());
    setEntityAmplificationLimit(refScanner->getEntityAmplificationLimit());
    setEntityAmplificationFactor(refScanner->getEntityAmplificationFactor());
    setEntityAmplificationAllowance(refScanner->getEntityAmplificationAllowance());
}

void XMLScanner::setAllowedRoots(const XMLCh* roots)
{
    // Nothing to do when the caller passes back the string this scanner already holds. Otherwise
    // the copy comes before the release, so a failed copy leaves the old list in place.
    if (roots == fAllowedRoots)
        return;
    XMLCh* copy = XMLString::replicate(roots, fMemoryManager);
    fMemoryManager->deallocate(fAllowedRoots);
    fAllowedRoots = copy;
}

// Takes ownership of the new validator and deletes an earlier one that the scanner owned. Null is
// accepted and leaves the scanner without a validator. A new one is connected to this scanner's
// readers, buffers and error reporter here, as the constructor does it.
void XMLScanner::setValidator(XMLValidator* valToAdopt)
{
    if (fValidatorFromUser)
        delete fValidator;
    fValidator = valToAdopt;
    fValidatorFromUser = true;
    if (fValidator) {
        fValidator->setScannerInfo(this, &fReaderMgr, &fBufMgr);
        fValidator->setErrorReporter(fErrorReporter);
    }
}

// Resolves nothing. checkInternalDTD takes the null as having no source to look up and skips its
// search for a cached grammar.
InputSource* XMLScanner::resolveSystemId(const XMLCh*, const XMLCh*)
{
    return nullptr;
}

// ---------------------------------------------------------------------------
//  URI ids
// ---------------------------------------------------------------------------
void XMLScanner::setURIStringPool(XMLStringPool* stringPool)
{
    // Ids belong to one particular pool, so the four well-known ones are looked up again whenever
    // the pool changes. The pool must not be null. The element stack receives these ids in
    // resetForParse, so a change during a parse would leave it with ids of the old pool.
    fURIStringPool = stringPool;
    fEmptyNamespaceId = fURIStringPool->addOrFind(u"");
    fUnknownNamespaceId = fURIStringPool->addOrFind(XMLUni::fgUnknownURIName);
    fXMLNamespaceId = fURIStringPool->addOrFind(XMLUni::fgXMLURIName);
    fXMLNSNamespaceId = fURIStringPool->addOrFind(XMLUni::fgXMLNSURIName);
}

// With no pool or an unknown id the caller gets the fallback literal and not null, so the result
// can be used without a test. To find out whether the id exists, use the overload that returns a
// bool.
const XMLCh* XMLScanner::getURIText(unsigned int uriId) const
{
    if (fURIStringPool && fURIStringPool->exists(uriId))
        return fURIStringPool->getValueForId(uriId);
    return u"";
}

// On false the buffer keeps what it held before; it is written only when the id exists in the
// pool.
bool XMLScanner::getURIText(unsigned int uriId, XMLBuffer& uriBufToFill) const
{
    if (!fURIStringPool || !fURIStringPool->exists(uriId))
        return false;
    uriBufToFill.set(fURIStringPool->getValueForId(uriId));
    return true;
}

// Turns a prefix into a URI id. The two reserved prefixes have fixed ids and do not reach the
// element stack. An attribute without a prefix is in no namespace, whatever the default namespace
// is, while an element without one goes on to the stack to find that default.
unsigned int XMLScanner::resolvePrefix(const XMLCh* prefix, ElemStack::MapModes mode)
{
    if (prefix && *prefix) {
        if (XMLString::equals(prefix, XMLUni::fgXMLNSString))
            return fXMLNSNamespaceId;
        if (XMLString::equals(prefix, XMLUni::fgXMLString))
            return fXMLNamespaceId;
    } else if (mode == ElemStack::AttributeMode) {
        return fEmptyNamespaceId;
    }

    // An unresolved prefix is reported, but the id from the stack is still returned. A scan that
    // goes on after the error therefore has an id to work with.
    bool unknown = false;
    const unsigned int uriId = fElemStack.mapPrefixToURI(prefix, unknown);
    if (unknown) {
        emitError(XMLErrs::PrefixCanNotBeResolvedTo_248, prefix);
    } else if (fXMLVersion == XMLReader::V1_1 && mode == ElemStack::ElementMode && prefix
               && *prefix && uriId == fEmptyNamespaceId) {
        // An XML 1.1 document may undeclare a prefix; using it then is an error.
        emitError(XMLErrs::PrefixCanNotBeResolvedTo_248, prefix);
    }
    return uriId;
}

// Finds the colon and passes its position back through prefixColonPos, so that the caller can
// split the name without searching again. The position is -1 for a name without a prefix.
unsigned int XMLScanner::resolveQName(const XMLCh* qName, XMLBuffer& prefixBuf,
                                      ElemStack::MapModes mode, int& prefixColonPos)
{
    prefixColonPos = XMLString::indexOf(qName, u':');
    return resolveQNameWithColon(qName, prefixBuf, mode, prefixColonPos);
}

// For callers that already know where the colon is. With the name ab:cd and position 2, prefixBuf
// receives ab and that prefix is resolved. With position -1 the buffer is emptied and the mode
// decides between the default namespace and none.
unsigned int XMLScanner::resolveQNameWithColon(const XMLCh* qName, XMLBuffer& prefixBuf,
                                               ElemStack::MapModes mode, int prefixColonPos)
{
    if (prefixColonPos == -1) {
        prefixBuf.reset();
        return resolvePrefix(u"", mode);
    }
    prefixBuf.set(qName, static_cast<XMLSize_t>(prefixColonPos));
    return resolvePrefix(prefixBuf.getRawBuffer(), mode);
}

// ---------------------------------------------------------------------------
//  The unsigned-int pool
// ---------------------------------------------------------------------------
unsigned int* XMLScanner::getNewUIntPtr()
{
    // Gives out the next entry of the current row. A row serves 64 calls: the 65th finds the
    // column at 64 and goes on below to start row 1. A pointer stays valid until recreateUIntPool
    // or cleanUp, because rows stay where they are.
    if (fUIntPoolCol < kUIntPoolRowSize)
        return &fUIntPool[fUIntPoolRow][fUIntPoolCol++];

    // Only the table of row pointers is enlarged. With 2 slots, the 129th call finds row 1 full
    // and doubles the table to 4. The old pointers are copied and the new half is zeroed, so
    // unused slots stay null.
    if (fUIntPoolRow + 1 == fUIntPoolRowTotal) {
        const unsigned int newTotal = fUIntPoolRowTotal * 2;
        unsigned int** newRows = static_cast<unsigned int**>(
            fMemoryManager->allocate(sizeof(unsigned int*) * newTotal));
        std::memcpy(newRows, fUIntPool, sizeof(unsigned int*) * fUIntPoolRowTotal);
        std::memset(newRows + fUIntPoolRowTotal, 0, sizeof(unsigned int*) * fUIntPoolRowTotal);
        fMemoryManager->deallocate(fUIntPool);
        fUIntPool = newRows;
        fUIntPoolRowTotal = newTotal;
    }
    unsigned int* row = static_cast<unsigned int*>(
        fMemoryManager->allocate(sizeof(unsigned int) * kUIntPoolRowSize));
    std::memset(row, 0, sizeof(unsigned int) * kUIntPoolRowSize);
    // The row index moves only after the allocation has succeeded. If it throws, row and column
    // still describe the full row, and the next call simply tries again.
    fUIntPool[++fUIntPoolRow] = row;
    // Entry 0 of the new row is the one returned by this call, so the next free column is 1.
    fUIntPoolCol = 1;
    return &row[0];
}

// Sets every entry to zero but does not go back to the first one. Pointers already given out stay
// valid and now read 0, and new requests continue after them.
void XMLScanner::resetUIntPool()
{
    for (unsigned int row = 0; row <= fUIntPoolRow; ++row)
        std::memset(fUIntPool[row], 0, sizeof(unsigned int) * kUIntPoolRowSize);
}

// Releases all rows and starts again with a single zeroed one. Unlike resetUIntPool this ends the
// life of every pointer that getNewUIntPtr has returned, so nobody may still hold one.
void XMLScanner::recreateUIntPool()
{
    for (unsigned int row = 0; row <= fUIntPoolRow; ++row)
        fMemoryManager->deallocate(fUIntPool[row]);
    fMemoryManager->deallocate(fUIntPool);
    // The member is null and the counters are back at their start values before anything is
    // allocated. If an allocation below throws, cleanUp then does not release the old rows a
    // second time.
    fUIntPool = nullptr;

    fUIntPoolRow = 0;
    fUIntPoolCol = 0;
    fUIntPoolRowTotal = kUIntPoolInitialRows;
    fUIntPool = static_cast<unsigned int**>(
        fMemoryManager->allocate(sizeof(unsigned int*) * fUIntPoolRowTotal));
    std::memset(fUIntPool, 0, sizeof(unsigned int*) * fUIntPoolRowTotal);
    fUIntPool[0] = static_cast<unsigned int*>(
        fMemoryManager->allocate(sizeof(unsigned int) * kUIntPoolRowSize));
    std::memset(fUIntPool[0], 0, sizeof(unsigned int) * kUIntPoolRowSize);
}

// ---------------------------------------------------------------------------
//  Error emission
// ---------------------------------------------------------------------------
namespace {

// Derives the severity from the code alone, for the reporter. A code that none of the three tests
// accepts is passed on as unknown.
XMLErrorReporter::ErrTypes errorTypeOf(unsigned int code)
{
    if (XMLErrs::isWarning(code))
        return XMLErrorReporter::ErrWarning;
    if (XMLErrs::isError(code))
        return XMLErrorReporter::ErrError;
    if (XMLErrs::isFatal(code))
        return XMLErrorReporter::ErrFatal;
    return XMLErrorReporter::ErrUnknown;
}

} // namespace

// Tells in advance whether reporting this code ends the scan by an exception. That needs a fatal
// code, the setting to stop at the first fatal error, and that the scanner is not already
// reporting a caught exception.
bool XMLScanner::emitErrorWillThrowException(XMLErrs::Codes toEmit) const
{
    return XMLErrs::isFatal(toEmit) && fExitOnFirstFatal && !fInException;
}

// The one place where errors are counted, reported and turned into a throw. toEmit chooses the
// message and the severity; reportedCode and domain are what the reporter is told. The two codes
// differ only when an exception is being reported.
void XMLScanner::reportAndThrow(XMLErrs::Codes toEmit, unsigned int reportedCode,
                                const XMLCh* domain, bool withTexts, const XMLCh* text1,
                                const XMLCh* text2, const XMLCh* text3, const XMLCh* text4)
{
    // Warnings leave the count alone, so fErrorCount covers errors and fatal errors. It is stepped
    // even when no reporter is installed.
    if (!XMLErrs::isWarning(toEmit))
        ++fErrorCount;

    if (fErrorReporter) {
        // Room for the longer texts that replacements make.
        constexpr XMLSize_t kPlainChars = 1023;
        // The limits passed to the loader count characters without the terminator, so the array
        // has one element more than the larger of them.
        constexpr XMLSize_t kFilledChars = 2047;
        XMLCh errText[kFilledChars + 1];
        const bool loaded =
            sMsgLoader
            && (withTexts ? sMsgLoader->loadMsg(toEmit, errText, kFilledChars, text1, text2, text3,
                                                text4, fMemoryManager)
                          : sMsgLoader->loadMsg(toEmit, errText, kPlainChars));
        // A message that could not be loaded still leads to a report. The reporter then gets an
        // empty text together with the code and the position.
        if (!loaded)
            errText[0] = 0;
        // The position is asked for at the moment of the report, so an error should be emitted
        // before the scanner moves on from the place it describes.
        ReaderMgr::LastExtEntityInfo lastInfo;
        fReaderMgr.getLastExtEntityInfo(lastInfo);
        fErrorReporter->error(reportedCode, domain, errorTypeOf(toEmit), errText,
                              lastInfo.systemId, lastInfo.publicId, lastInfo.lineNumber,
                              lastInfo.colNumber);
    }

    // What is thrown is the error code, not an exception object, so a handler for XMLException
    // does not see it. The test stands outside the reporter block, so a fatal error also stops a
    // scan that has no reporter.
    if (emitErrorWillThrowException(toEmit))
        throw toEmit;
}

void XMLScanner::emitError(XMLErrs::Codes toEmit)
{
    reportAndThrow(toEmit, toEmit, XMLUni::fgXMLErrDomain, false);
}

void XMLScanner::emitError(XMLErrs::Codes toEmit, const XMLCh* text1, const XMLCh* text2,
                           const XMLCh* text3, const XMLCh* text4)
{
    reportAndThrow(toEmit, toEmit, XMLUni::fgXMLErrDomain, true, text1, text2, text3, text4);
}

// Transcodes the texts and passes them to the wide-character overload. Null texts stay null. The
// janitors release the copies also when that overload throws because of a fatal error.
void XMLScanner::emitError(XMLErrs::Codes toEmit, const char* text1, const char* text2,
                           const char* text3, const char* text4)
{
    XMLCh* tmp1 = text1 ? XMLString::transcode(text1, fMemoryManager) : nullptr;
    ArrayJanitor<XMLCh> jan1(tmp1, fMemoryManager);
    XMLCh* tmp2 = text2 ? XMLString::transcode(text2, fMemoryManager) : nullptr;
    ArrayJanitor<XMLCh> jan2(tmp2, fMemoryManager);
    XMLCh* tmp3 = text3 ? XMLString::transcode(text3, fMemoryManager) : nullptr;
    ArrayJanitor<XMLCh> jan3(tmp3, fMemoryManager);
    XMLCh* tmp4 = text4 ? XMLString::transcode(text4, fMemoryManager) : nullptr;
    ArrayJanitor<XMLCh> jan4(tmp4, fMemoryManager);
    emitError(toEmit, tmp1, tmp2, tmp3, tmp4);
}

// Reports a problem that began as an exception. The reporter sees the exception's own code in the
// exception domain, while toEmit only decides the message frame and the severity.
void XMLScanner::emitError(XMLErrs::Codes toEmit, XMLExcepts::Codes originalErrorCode,
                           const XMLCh* text1, const XMLCh* text2, const XMLCh* text3,
                           const XMLCh* text4)
{
    reportAndThrow(toEmit, originalErrorCode, XMLUni::fgExceptDomain, true, text1, text2, text3,
                   text4);
}

// Turns an exception into an error report instead of a new throw. The flag set first keeps a fatal
// code from throwing in reportAndThrow, and it stays set until resetForParse clears it. Warnings
// and plain errors choose their own message code; other types keep the first one.
void XMLScanner::emitException(const XMLException& toReport)
{
    fInException = true;
    const XMLErrorReporter::ErrTypes type = toReport.getErrorType();
    XMLErrs::Codes code = XMLErrs::Message_259;
    if (type == XMLErrorReporter::ErrWarning)
        code = XMLErrs::Message;
    else if (type == XMLErrorReporter::ErrError)
        code = XMLErrs::Message_140;
    emitError(code, toReport.getCode(), toReport.getMessage());
}

// toFill needs room for maxChars characters and the terminator, which is why the callers pass a
// 16-element array with 15. One UTF-16 unit needs at most four hexadecimal digits.
void XMLScanner::formatHex(XMLCh toFormat, XMLCh* toFill, XMLSize_t maxChars)
{
    XMLString::binToText(static_cast<unsigned int>(toFormat), toFill, maxChars, 16);
}

// Checks one character of a comment or processing instruction. The caller keeps the flag between
// calls, because a surrogate pair arrives as two calls. The unit after a leading surrogate is only
// tested for being the trailing half.
void XMLScanner::checkMarkupChar(XMLCh toCheck, bool& gotLeadingSurrogate)
{
    if (gotLeadingSurrogate) {
        gotLeadingSurrogate = false;
        if (!isLowSurrogate(toCheck))
            emitError(XMLErrs::LeadingSurrogateCharacterIsNotFollowed);
    } else if (isHighSurrogate(toCheck)) {
        gotLeadingSurrogate = true;
    } else if (!fReaderMgr.getCurrentReader()->isXMLChar(toCheck)) {
        XMLCh hex[16];
        formatHex(toCheck, hex, 15);
        emitError(XMLErrs::InvalidCharacter0x, hex);
    }
}

// Checks one character of text, a CDATA section or, with attrName given, an attribute value, and
// answers false if it reported something. For the pair D83D DE00 the first call sets the flag and
// the second accepts the trailing half and clears it.
bool XMLScanner::checkDataChar(XMLCh toCheck, bool& gotLeadingSurrogate, const XMLCh* attrName)
{
    // The old state is saved first because the flag is overwritten at once with the state for the
    // next call. After two leading surrogates in a row the first is reported and the second waits
    // for its partner.
    const bool pending = gotLeadingSurrogate;
    gotLeadingSurrogate = isHighSurrogate(toCheck);
    if (gotLeadingSurrogate) {
        if (!pending)
            return true;
        emitError(XMLErrs::LeadingSurrogateCharacterIsNotFollowed);
        return false;
    }
    if (isLowSurrogate(toCheck)) {
        if (pending)
            return true;
        emitError(XMLErrs::UnexpectedTrailingSurrogateCharacter);
        return false;
    }

    bool clean = true;
    // A character after a lone leading surrogate can be wrong in two ways: the broken pair is
    // reported here, and the character itself is still tested below.
    if (pending) {
        emitError(XMLErrs::LeadingSurrogateCharacterIsNotFollowed);
        clean = false;
    }
    // XML 1.1's restricted characters are in an internal entity's text only
    // where character references put them: allowed there.
    const XMLReader* reader = fReaderMgr.getCurrentReader();
    // The test depends on the current reader, since it decides which characters are legal. An
    // illegal one is reported by its hexadecimal value, with the attribute's name if there is one.
    if (!reader->isXMLChar(toCheck)
        && !(reader->getSource() == XMLReader::Internal && reader->isControlChar(toCheck))) {
        XMLCh hex[16];
        formatHex(toCheck, hex, 15);
        if (attrName)
            emitError(XMLErrs::InvalidCharacter0xInAttributeValue, attrName, hex);
        else
            emitError(XMLErrs::InvalidCharacter0x, hex);
        clean = false;
    }
    return clean;
}

// ---------------------------------------------------------------------------
//  Starting a parse
// ---------------------------------------------------------------------------
InputSource* XMLScanner::makeSourceFromSystemId(const XMLCh* systemId)
{
    // Chooses the kind of source for a system id. An absolute URL gives a URL source; a relative
    // one, or text that is not a URL, is taken as a local file name. In standard-conformant mode
    // the last two are errors, as are invalid characters in an absolute URL. The caller owns the
    // result.
    try {
        XMLURL tmpURL(fMemoryManager);
        if (XMLURL::parse(systemId, tmpURL)) {
            if (tmpURL.isRelative()) {
                if (fStandardUriConformant) {
                    MalformedURLException e(__FILE__, __LINE__, XMLExcepts::MissingProtocolPrefix,
                                            fMemoryManager);
                    emitException(e);
                    return nullptr;
                }
                return new (fMemoryManager) LocalFileInputSource(systemId, fMemoryManager);
            }
            if (fStandardUriConformant && tmpURL.hasInvalidChar()) {
                MalformedURLException e(__FILE__, __LINE__, XMLExcepts::MalformedURL,
                                        fMemoryManager);
                // emitException turns off the throw for fatal errors, so the method goes on to
                // return null. Callers therefore take null as a failure that has already been
                // reported.
                emitException(e);
                return nullptr;
            }
            return new (fMemoryManager) URLInputSource(tmpURL, fMemoryManager);
        }
        if (fStandardUriConformant) {
            MalformedURLException e(__FILE__, __LINE__, XMLExcepts::MalformedURL, fMemoryManager);
            emitException(e);
            return nullptr;
        }
        return new (fMemoryManager) LocalFileInputSource(systemId, fMemoryManager);
    } catch (const XMLException& excToCatch) {
        // Creating a source may throw as well. Such a failure is reported in the same way and also
        // ends in null, so callers have a single case to handle.
        emitException(excToCatch);
        return nullptr;
    }
}

void XMLScanner::scanDocument(const XMLCh* systemId)
{
    // The problem has been reported by the time null comes back, so the parse just ends, without a
    // start or end of document for the handler. The janitor keeps the source alive until the whole
    // scan is over.
    InputSource* srcToUse = makeSourceFromSystemId(systemId);
    if (!srcToUse)
        return;
    Janitor<InputSource> janSrc(srcToUse);
    scanDocument(*srcToUse);
}

void XMLScanner::scanDocument(const char* systemId)
{
    XMLCh* tmpBuf = XMLString::transcode(systemId, fMemoryManager);
    ArrayJanitor<XMLCh> janBuf(tmpBuf, fMemoryManager);
    scanDocument(tmpBuf);
}

// Opens the source and hands over to the overload that starts a progressive parse. The source is
// released when this call returns, so the janitor covers only the start of the parse, not the
// later scanNext calls.
bool XMLScanner::scanFirst(const XMLCh* systemId, XMLPScanToken& toFill)
{
    InputSource* srcToUse = makeSourceFromSystemId(systemId);
    if (!srcToUse) {
        // A parse that ended before it began: its token is legal and ended.
        toFill.set(fScannerId, ++fSequenceId);
        return false;
    }
    Janitor<InputSource> janSrc(srcToUse);
    return scanFirst(*srcToUse, toFill);
}

bool XMLScanner::scanFirst(const char* systemId, XMLPScanToken& toFill)
{
    XMLCh* tmpBuf = XMLString::transcode(systemId, fMemoryManager);
    ArrayJanitor<XMLCh> janBuf(tmpBuf, fMemoryManager);
    return scanFirst(tmpBuf, toFill);
}

bool XMLScanner::scanFirst(const InputSource& src, XMLPScanToken& toFill)
{
    // The token is this parse's from the start, also when it fails here:
    // the caller may end it with scanReset(token) whatever scanFirst gave,
    // and scanNext on it then returns false, as after any ended parse.
    toFill.set(fScannerId, ++fSequenceId);

    // A failure before the prolog propagates, with the readers cleaned up.
    try {
        // Resetting and the start of the document lie outside the guarded part below, so a source
        // that cannot be opened reaches the caller as an exception and not as a false result.
        scanReset(src);
        if (fDocHandler)
            fDocHandler->startDocument();
    } catch (const OutOfMemoryException&) {
        // When memory is exhausted the readers are left as they are. resetForParse drops such
        // leftovers before the next parse uses the reader manager.
        throw;
    } catch (...) {
        fReaderMgr.reset();
        throw;
    }

    bool ok = false;
    try {
        // The prolog is read within this first call, so that the first scanNext begins at the root
        // element. If the prolog used up all input there is no root element, and the document is
        // reported as empty.
        ok = runGuarded([this] {
            scanProlog();
            if (fReaderMgr.atEOF())
                emitError(XMLErrs::XMLDocumentCannotBeEmpty);
        });
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (...) {
        fReaderMgr.reset();
        throw;
    }
    // A false result means that the parse is over, so the readers are released at once and do not
    // wait for scanReset with the token.
    if (!ok) {
        fReaderMgr.reset();
        return false;
    }
    return true;
}

// Ends a progressive parse early. Stepping the sequence id moves it past the number stored in the
// token. A token that is not legal for this scanner leads to an exception before anything is
// changed.
void XMLScanner::scanReset(XMLPScanToken& token)
{
    if (!isLegalToken(token))
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::CallToScanNextIsIllegalAt, fMemoryManager);
    fReaderMgr.reset();
    ++fSequenceId;
    fErrorCount = 0;
}

// Looks for a source in two steps. The entity handler is asked first, with the position of the
// last external entity as the base; if it returns nothing, the system id is opened directly,
// unless default resolution is disabled. Null means that no source was found or that opening one
// failed.
Grammar* XMLScanner::loadGrammar(const XMLCh* systemId, short grammarType, bool toCache)
{
    InputSource* srcToUse = nullptr;
    if (fEntityHandler) {
        ReaderMgr::LastExtEntityInfo lastInfo;
        fReaderMgr.getLastExtEntityInfo(lastInfo);
        XMLResourceIdentifier resourceIdentifier(XMLResourceIdentifier::ExternalEntityResource,
                                                 systemId, nullptr, u"", lastInfo.systemId,
                                                 &fReaderMgr);
        srcToUse = fEntityHandler->resolveEntity(&resourceIdentifier);
    }
    if (!srcToUse) {
        if (fDisableDefaultEntityResolution)
            return nullptr;
        srcToUse = makeSourceFromSystemId(systemId);
        if (!srcToUse)
            return nullptr;
    }
    // The janitor takes over the source wherever it came from, so a source returned by the entity
    // handler is deleted after the load as well.
    Janitor<InputSource> janSrc(srcToUse);
    return loadGrammar(*srcToUse, grammarType, toCache);
}

Grammar* XMLScanner::loadGrammar(const char* systemId, short grammarType, bool toCache)
{
    XMLCh* tmpBuf = XMLString::transcode(systemId, fMemoryManager);
    ArrayJanitor<XMLCh> janBuf(tmpBuf, fMemoryManager);
    return loadGrammar(tmpBuf, grammarType, toCache);
}

// Brings handlers, namespaces, readers and counters back to the state before a document. The order
// matters in one place: the URI pool must exist before the element stack is reset, because the
// stack receives ids that come from that pool.
void XMLScanner::resetForParse()
{
    if (fDocHandler)
        fDocHandler->resetDocument();
    if (fEntityHandler)
        fEntityHandler->resetEntities();
    if (fErrorReporter)
        fErrorReporter->resetErrors();

    // Without a pool from the parser, the scanner keeps one of its own.
    if (!fURIStringPool) {
        // Made once, on the first parse without a pool, and kept for later parses. cleanUp deletes
        // this one only, so a pool supplied from outside is left to its owner.
        fOwnedURIStringPool = new (fMemoryManager) XMLStringPool(109, fMemoryManager);
        setURIStringPool(fOwnedURIStringPool);
    }
    fElemStack.reset(fEmptyNamespaceId, fUnknownNamespaceId, fXMLNamespaceId, fXMLNSNamespaceId);
    // Readers a parse ended by exhausted memory left behind go first.
    fReaderMgr.reset();

    fInException = false;
    fStandalone = false;
    fErrorCount = 0;
    fHasNoDTD = true;
    // The version is held here and in the reader manager, which must agree. Each document starts
    // as 1.0, and scanXMLDecl changes both together when the declaration names 1.1.
    fXMLVersion = XMLReader::V1_0;
    fReaderMgr.setXMLVersion(XMLReader::V1_0);
    fEntityExpansionCount = 0;
}

// Throws if an internal subset cannot be combined with the grammar settings. That is the case
// whenever grammars from this parse are to be cached, and also when a cached DTD grammar exists
// for the external subset that the document names.
void XMLScanner::checkInternalDTD(bool hasExtSubset, const XMLCh* sysId, const XMLCh* pubId)
{
    if (fToCacheGrammar)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InternalSubsetIsNotAllowedWhen,
                           fMemoryManager);

    if (fUseCachedGrammar && hasExtSubset && !fIgnoreCachedDTD && fGrammarResolver) {
        InputSource* sysIdSrc = resolveSystemId(sysId, pubId);
        if (sysIdSrc) {
            Janitor<InputSource> janSysIdSrc(sysIdSrc);
            // The source serves only to obtain the resolved system id, which is the key for the
            // lookup, and the janitor deletes it afterwards. A cached grammar of another type does
            // not count as a conflict.
            Grammar* grammar = fGrammarResolver->getGrammar(sysIdSrc->getSystemId());
            if (grammar && grammar->getGrammarType() == Grammar::DTDGrammarType)
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InternalSubsetIsNotAllowedWhen,
                                   fMemoryManager);
        }
    }
}

// Tells the caller whether to look for duplicate attributes through the registry. On true the
// registry is there and empty. It is created at the first need, sized from that attribute count:
// 101 attributes give 203. Later calls empty and reuse it without changing its size.
bool XMLScanner::setAttrDupChkRegistry(XMLSize_t attCount)
{
    if (attCount <= kDupCheckRegistryThreshold)
        return false;
    if (!fAttrDupChkRegistry)
        fAttrDupChkRegistry = new (fMemoryManager)
            RefHash2KeysTableOf<XMLAttr>(2 * attCount + 1, false, fMemoryManager);
    else
        fAttrDupChkRegistry->removeAll();
    return true;
}

// Called by fCDataBuf when it reaches its limit. Sending empties the buffer, so the append that
// caused the call can go on. One stretch of text may therefore reach the handler in several
// pieces.
bool XMLScanner::bufferFull(XMLBuffer& toSend)
{
    sendCharData(toSend);
    return true;
}

// ---------------------------------------------------------------------------
//  Tokens, prolog and what follows the root element
// ---------------------------------------------------------------------------
XMLScanner::XMLTokens XMLScanner::senseNextTokenSlow(XMLSize_t& orgReader)
{
    // Finds out what comes next and consumes the opening characters that identify it, so each
    // scanner starts after them. orgReader is set only when markup begins; callers compare it with
    // the reader at the end to find markup that crosses an entity boundary.
    XMLCh nextCh;
    const XMLReader* curReader = fReaderMgr.getCurrentReader();
    // While the current reader still has characters in its buffer no entity can end, so the peek
    // needs none of the precautions below.
    if (curReader && curReader->charsLeftInBuffer()) {
        nextCh = fReaderMgr.peekNextChar();
    } else {
        // The end of an entity can only surface on a refill: each one that
        // ends before the token is reported here, without an exception.
        ThrowEOEJanitor janEOE(&fReaderMgr, true);
        while (XMLEntityDecl* ended = fReaderMgr.peekNextCharOrEnd(nextCh)) {
            if (fDocHandler)
                fDocHandler->endEntityReference(*ended);
        }
    }

    // Text is only recognised here, not consumed: the character that was peeked at is still there
    // for scanCharData.
    if (nextCh != u'<')
        return atEndOfInput(nextCh) ? EOFToken : CharDataToken;

    fReaderMgr.getNextChar();
    orgReader = fReaderMgr.getCurrentReaderNum();

    nextCh = fReaderMgr.peekNextChar();
    if (nextCh == u'/') {
        fReaderMgr.getNextChar();
        return EndTagToken;
    }
    if (nextCh == u'?') {
        fReaderMgr.getNextChar();
        return PIToken;
    }
    if (nextCh == u'!') {
        // The second opening bracket of a CDATA section is left out of the match on purpose, since
        // scanCDSection expects it and reports its absence with a message of its own.
        if (fReaderMgr.skippedString(u"![CDATA"))
            return CDataToken;
        if (fReaderMgr.skippedString(u"!--"))
            return CommentToken;
        emitError(XMLErrs::ExpectedCommentOrCDATASection);
        // The exclamation mark has not been consumed. scanMarkup handles this token by moving on
        // to the next opening angle bracket.
        return UnknownToken;
    }
    return StartTagToken;
}

// Reads everything before the root element, one construct per turn. It returns with the root's
// opening bracket still unread, or at the end of input, and leaves it to the caller to tell the
// two apart.
void XMLScanner::scanProlog()
{
    bool sawDocTypeDecl = false;
    try {
        while (true) {
            const XMLCh nextCh = fReaderMgr.peekNextChar();
            if (nextCh == u'<') {
                // A declaration must be the very first thing in the entity.
                const XMLReader* curReader = fReaderMgr.getCurrentReader();
                // Taken before checkXMLDecl, which consumes characters and so moves the position.
                // The value also tells scanXMLDecl whether it may still change the encoding.
                const bool atStart =
                    curReader->getLineNumber() == 1 && curReader->getColumnNumber() == 1;
                // This test must come before the one for processing instructions, because a
                // declaration starts with the same two characters and would otherwise be read as
                // an instruction.
                if (checkXMLDecl(true)) {
                    if (!atStart)
                        emitError(XMLErrs::XMLOrTEXTDeclarationMustStart_254);
                    scanXMLDecl(XMLDeclType, atStart);
                } else if (fReaderMgr.skippedString(u"<?")) {
                    scanPI();
                } else if (fReaderMgr.skippedString(u"<!--")) {
                    scanComment();
                } else if (fReaderMgr.skippedString(u"<!DOCTYPE")) {
                    // A second document type declaration is reported but still scanned, so that a
                    // parse that goes on after errors continues behind it and not in the middle.
                    if (sawDocTypeDecl)
                        emitError(XMLErrs::DOCTYPEDeclarationAlreadySeen);
                    sawDocTypeDecl = true;
                    scanDocTypeDecl();
                    if (fValidate && fValidator && fGrammar && !fGrammar->getValidated())
                        fValidator->preContentValidation(fUseCachedGrammar, true);
                } else {
                    // The root element starts here.
                    return;
                }
            } else if (fReaderMgr.getCurrentReader()->isWhitespace(nextCh)) {
                scanOutsideSpaces();
            } else {
                // The input may end in the prolog; the caller reports an
                // empty document.
                if (atEndOfInput(nextCh))
                    return;
                // Stray text before the root element is skipped up to and including the next
                // closing angle bracket, where the scan has a chance to find markup again.
                emitError(XMLErrs::InvalidDocumentStructure);
                fReaderMgr.skipPastChar(u'>');
            }
        }
    } catch (const EndOfEntityException&) {
        emitError(XMLErrs::UnexpectedEndOfEntity, XMLUni::fgPrologString);
    }
}

void XMLScanner::scanOutsideSpaces()
{
    // With a handler the white space is collected and passed on as ignorable. Without one it is
    // skipped, which saves the buffer.
    if (fDocHandler) {
        XMLBufBid bbWS(&fBufMgr);
        fReaderMgr.getSpaces(bbWS.getBuffer());
        fDocHandler->ignorableWhitespace(bbWS.getRawBuffer(), bbWS.getLen(), false);
    } else {
        fReaderMgr.skipPastSpaces();
    }
}

// Reads what may follow the root element: comments, processing instructions and white space.
// Anything else, a second element included, is reported and skipped past the next closing angle
// bracket. The try block is inside the loop, so the scan goes on after an entity end has been
// reported.
void XMLScanner::scanMiscellaneous()
{
    while (true) {
        try {
            const XMLCh nextCh = fReaderMgr.peekNextChar();
            if (atEndOfInput(nextCh))
                return;
            if (nextCh == u'<') {
                if (checkXMLDecl(true)) {
                    emitError(XMLErrs::InvalidContentAfterRootElementS);
                    fReaderMgr.skipPastChar(u'>');
                } else if (fReaderMgr.skippedString(u"<?")) {
                    scanPI();
                } else if (fReaderMgr.skippedString(u"<!--")) {
                    scanComment();
                } else {
                    emitError(XMLErrs::CommentOrProcessingInstructionExpected);
                    fReaderMgr.skipPastChar(u'>');
                }
            } else if (fReaderMgr.getCurrentReader()->isWhitespace(nextCh)) {
                scanOutsideSpaces();
            } else {
                emitError(XMLErrs::CommentOrProcessingInstructionExpected);
                fReaderMgr.skipPastChar(u'>');
            }
        } catch (const EndOfEntityException&) {
            emitError(XMLErrs::EntityPropagatedOutOfTheContent);
        }
    }
}

// ---------------------------------------------------------------------------
//  XML and text declarations
// ---------------------------------------------------------------------------
bool XMLScanner::checkXMLDecl(bool startWithAngle)
{
    // By [start with angle][upper case]: the name, then the name followed by
    // each of the four white-space characters that must come after it, so
    // that `<?xml-stylesheet` and the like stay processing instructions.
    static const XMLCh* const kForms[2][2][5] = {
        { { u"xml", u"xml ", u"xml\t", u"xml\n", u"xml\r" },
          { u"XML", u"XML ", u"XML\t", u"XML\n", u"XML\r" } },
        { { u"<?xml", u"<?xml ", u"<?xml\t", u"<?xml\n", u"<?xml\r" },
          { u"<?XML", u"<?XML ", u"<?XML\t", u"<?XML\n", u"<?XML\r" } },
    };

    // Returns true only after consuming the name and one white-space character behind it. The
    // forms are compared by peeking, so on false nothing has been taken and the caller can try
    // other markup.
    for (int upper = 0; upper < 2; ++upper) {
        const XMLCh* const* forms = kForms[startWithAngle ? 1 : 0][upper];
        if (!fReaderMgr.peekString(forms[0]))
            continue;
        for (int i = 1; i < 5; ++i) {
            if (fReaderMgr.peekString(forms[i])) {
                fReaderMgr.skippedString(forms[0]);
                // The white space goes through end-of-line handling.
                fReaderMgr.getNextChar();
                // The upper-case form is taken as a declaration but reported. Mixed case matches
                // neither form and is left to scanPI, which rejects that name in any case.
                if (upper)
                    emitError(XMLErrs::XMLOrTEXTDeclarationMustStart);
                return true;
            }
        }
        // The name was there but no white space followed, so this is a longer name. The other case
        // cannot match at the same position and need not be tried.
        return false;
    }
    return false;
}

// Reads the XML declaration of a document or the text declaration of an external entity, from
// behind its name to its end. Values are first collected with the position at which each appeared;
// order and required parts are judged after the loop, when everything has been seen.
void XMLScanner::scanXMLDecl(DeclTypes type, bool atEntityStart)
{
    // The first four values index both the buffers and the positions. The fourth slot takes the
    // value behind an unrecognised name, so that the scan can read over it and continue.
    enum Strings { VersionString, EncodingString, StandaloneString, UnknownString, StringCount };

    XMLBufBid bbVersion(&fBufMgr);
    XMLBufBid bbEncoding(&fBufMgr);
    XMLBufBid bbStand(&fBufMgr);
    XMLBufBid bbUnknown(&fBufMgr);
    XMLBufBid bbName(&fBufMgr);
    XMLBuffer* buffers[StringCount] = { &bbVersion.getBuffer(), &bbEncoding.getBuffer(),
                                        &bbStand.getBuffer(), &bbUnknown.getBuffer() };
    // Position of appearance of each pseudo-attribute, 0 when absent.
    int positions[StringCount] = { 0, 0, 0, 0 };
    int curCount = 0;

    while (true) {
        bool skippedSomething = false;
        fReaderMgr.skipPastSpaces(skippedSomething, true);
        if (fReaderMgr.lookingAtChar(u'?'))
            break;

        // The first pseudo-attribute is exempt, because checkXMLDecl has already consumed the
        // white space in front of it.
        if (curCount && !skippedSomething)
            emitError(XMLErrs::WhitespaceExpected);

        XMLBuffer& nameBuf = bbName.getBuffer();
        scanUpToWSOr(nameBuf, u'=');
        int which = UnknownString;
        if (nameBuf.isEmpty()) {
            emitError(XMLErrs::ExpectedVersionEncodingOrStandaloneDeclaration);
        } else {
            const XMLCh* rawName = nameBuf.getRawBuffer();
            if (XMLString::equals(rawName, XMLUni::fgVersionString))
                which = VersionString;
            else if (XMLString::equals(rawName, XMLUni::fgEncodingString))
                which = EncodingString;
            else if (XMLString::equals(rawName, XMLUni::fgStandaloneString))
                which = StandaloneString;
            else
                emitError(XMLErrs::ExpectedVersionEncodingOrStandaloneDeclaration, rawName);
        }

        ++curCount;
        if (which != UnknownString) {
            // A repeated name keeps its first position, but its buffer is refilled below, so the
            // later value replaces the earlier one if the scan goes on after the error.
            if (positions[which])
                emitError(XMLErrs::DeclarationAlreadySeen, nameBuf.getRawBuffer());
            else
                positions[which] = curCount;
        }

        if (!scanEq(true))
            emitError(XMLErrs::EqualSignExpected);

        XMLBuffer& valueBuf = *buffers[which];
        // Without a quoted value there is nothing to continue from. The rest is skipped, the
        // reader manager is told that the declaration is over, and the handler gets no call for
        // it.
        if (!getQuotedString(valueBuf)) {
            emitError(XMLErrs::QuotedStringExpected);
            fReaderMgr.skipPastChar(u'>');
            fReaderMgr.declarationScanned();
            return;
        }

        const XMLCh* rawValue = valueBuf.getRawBuffer();
        if (which == VersionString) {
            if (XMLString::equals(rawValue, XMLUni::fgVersion1_1)) {
                // Only the document's own declaration sets the version. An entity that declares
                // 1.1 inside a 1.0 document is an error, while one that declares 1.0 inside a 1.1
                // document is accepted without a change.
                if (type == XMLDeclType) {
                    fXMLVersion = XMLReader::V1_1;
                    fReaderMgr.setXMLVersion(XMLReader::V1_1);
                } else if (fXMLVersion != XMLReader::V1_1) {
                    emitError(XMLErrs::UnsupportedXMLVersion, rawValue);
                }
            } else if (XMLString::equals(rawValue, XMLUni::fgVersion1_0)) {
                if (type == XMLDeclType) {
                    fXMLVersion = XMLReader::V1_0;
                    fReaderMgr.setXMLVersion(XMLReader::V1_0);
                }
            } else {
                emitError(XMLErrs::UnsupportedXMLVersion, rawValue);
            }
        } else if (which == EncodingString) {
            if (!XMLString::isValidEncName(rawValue))
                emitError(XMLErrs::InvalidXMLEncodingDeclaration, rawValue);
        } else if (which == StandaloneString) {
            if (XMLString::equals(rawValue, XMLUni::fgYesString)) {
                fStandalone = true;
            } else if (XMLString::equals(rawValue, XMLUni::fgNoString)) {
                fStandalone = false;
            } else {
                // The exact lower-case words are required. If the error does not end the scan, yes
                // and no in other letter cases still take effect, and any other value leaves the
                // flag unchanged.
                emitError(XMLErrs::InvalidStandaloneDeclaration);
                if (valueBuf.getLen() == 3 && !XMLString::compareIStringASCII(rawValue, u"yes"))
                    fStandalone = true;
                else if (valueBuf.getLen() == 2 && !XMLString::compareIStringASCII(rawValue, u"no"))
                    fStandalone = false;
            }
        }
    }

    // Version first, encoding right after it, standalone last.
    const bool versionMisplaced = positions[VersionString] && positions[VersionString] != 1;
    // Encoding belongs in place 2 behind a version and in place 1 without one. For version,
    // standalone, encoding the positions are 1, 2 and 3, so encoding is misplaced. A standalone
    // part that comes too early pushes one of the others out of place, so it needs no test of its
    // own.
    const int encodingPlace = positions[VersionString] ? 2 : 1;
    const bool encodingMisplaced =
        positions[EncodingString] && positions[EncodingString] != encodingPlace;
    if (versionMisplaced || encodingMisplaced)
        emitError(XMLErrs::XMLDeclarationsMustBeInThis);

    // The two kinds differ in what they require: the document's declaration needs a version, while
    // a text declaration needs an encoding and may not have a standalone part.
    if (type == XMLDeclType) {
        if (!positions[VersionString])
            emitError(XMLErrs::VersionDeclarationIsRequiredInXML);
    } else if (type == TextDeclType) {
        if (positions[StandaloneString])
            emitError(XMLErrs::StandaloneDeclarationIsOnlyLegalIn);
        if (!positions[EncodingString])
            emitError(XMLErrs::EncodingDeclarationIsRequiredInTEXT);
    }

    // The loop stops at the question mark without consuming it, so it is taken here before the
    // closing angle bracket is tested.
    fReaderMgr.getNextChar(); // the '?'
    if (!fReaderMgr.skippedChar(u'>')) {
        emitError(XMLErrs::UnterminatedXMLDeclaration);
        fReaderMgr.skipPastChar(u'>');
    }

    const XMLCh* actualEncoding = fReaderMgr.getCurrentEncodingStr();
    // The encoding is switched only if the declaration stands at the very start of the entity. A
    // misplaced one is reported by scanProlog and does not change how the text is decoded.
    if (positions[EncodingString] && atEntityStart) {
        const XMLCh* declared = buffers[EncodingString]->getRawBuffer();
        XMLReader* reader = fReaderMgr.getCurrentReader();
        if (reader->startedWithUTF8BOM() && !declaresUTF8(declared)) {
            // The byte order mark says UTF-8: decoding the rest otherwise
            // would turn the text into something else.
            emitError(XMLErrs::InvalidXMLEncodingDeclaration, declared);
        } else if (reader->setEncoding(declared)) {
            // The handler is told the declared name only if the reader accepted it. After a
            // refusal or a conflict with the byte order mark it gets the encoding that was in use
            // before.
            actualEncoding = declared;
        } else {
            emitError(XMLErrs::EncodingFromXMLDeclarationOrManually, declared);
        }
    }
    // The reader manager has to hear this on every way out; the early return for a missing value
    // makes the same call.
    fReaderMgr.declarationScanned();

    if (type == TextDeclType) {
        if (fDocTypeHandler)
            fDocTypeHandler->TextDecl(buffers[VersionString]->getRawBuffer(),
                                      buffers[EncodingString]->getRawBuffer());
    } else if (type == XMLDeclType) {
        if (fDocHandler)
            fDocHandler->XMLDecl(buffers[VersionString]->getRawBuffer(),
                                 buffers[EncodingString]->getRawBuffer(),
                                 buffers[StandaloneString]->getRawBuffer(), actualEncoding);
    }
}

// ---------------------------------------------------------------------------
//  Processing instructions and comments
// ---------------------------------------------------------------------------
void XMLScanner::scanPI()
{
    // Starts behind the opening question mark. White space before the target is an error, but it
    // is skipped so that the target can still be read.
    if (fReaderMgr.lookingAtSpace()) {
        emitError(XMLErrs::ProcessingInstructionNameExpected);
        fReaderMgr.skipPastSpaces();
    }

    XMLBufBid bbTarget(&fBufMgr);
    if (!fReaderMgr.getName(bbTarget.getBuffer())) {
        emitError(XMLErrs::ProcessingInstructionNameExpected);
        fReaderMgr.skipPastChar(u'>');
        return;
    }
    const XMLCh* target = bbTarget.getRawBuffer();
    // The length test limits this to the bare three-letter name in any mix of cases, so longer
    // names that begin with it, such as the one for style sheets, are allowed.
    if (bbTarget.getLen() == 3 && !XMLString::compareIStringASCII(target, XMLUni::fgXMLString))
        emitError(XMLErrs::ProcessingInstructionCannotStartWithXml);
    if (fDoNamespaces && XMLString::indexOf(target, u':') != -1)
        emitError(XMLErrs::ColonIsIllegalInNamesWhen);

    XMLBufBid bbData(&fBufMgr);
    // Data must be separated from the target by white space, which is not part of the data.
    // Without white space only the closing pair may follow.
    if (fReaderMgr.lookingAtSpace()) {
        fReaderMgr.skipPastSpaces();
        XMLBuffer& data = bbData.getBuffer();
        bool gotLeadingSurrogate = false;
        while (true) {
            const XMLCh nextCh = fReaderMgr.getNextChar();
            if (atEndOfInput(nextCh)) {
                emitError(XMLErrs::UnterminatedProcessingInstruction);
                // The throw is needed even after the report, since the report returns when fatal
                // errors do not end the scan, and the loop would then have no input left to reach
                // its end.
                ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndOfInput,
                                   fMemoryManager);
            }
            // A question mark ends the instruction only with a closing angle bracket right behind
            // it. In a?b?> the first one is kept as data and the result is a?b.
            if (nextCh == u'?' && fReaderMgr.skippedChar(u'>'))
                break;

            checkMarkupChar(nextCh, gotLeadingSurrogate);
            data.append(nextCh);
        }
    } else if (!fReaderMgr.skippedString(u"?>")) {
        emitError(XMLErrs::UnterminatedProcessingInstruction);
        fReaderMgr.skipPastChar(u'>');
        return;
    }

    if (fDocHandler)
        fDocHandler->docPI(target, bbData.getRawBuffer());
    // Inside an element the stack entry remembers that a comment or instruction was seen. In the
    // prolog and after the root the stack is empty and there is nothing to mark.
    if (!fElemStack.isEmpty())
        fElemStack.setCommentOrPISeen();
}

// Starts behind the opening dashes and keeps a small state for the dashes just read. A dash is
// held back until the next character shows whether it is text. In a-b the dash is added together
// with the b, while the two closing dashes do not reach the handler.
void XMLScanner::scanComment()
{
    enum States { InText, OneDash, TwoDashes };

    XMLBufBid bbComment(&fBufMgr);
    XMLBuffer& text = bbComment.getBuffer();
    States curState = InText;
    bool gotLeadingSurrogate = false;
    while (true) {
        const XMLCh nextCh = fReaderMgr.getNextChar();
        if (atEndOfInput(nextCh)) {
            emitError(XMLErrs::UnterminatedComment);
            ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndOfInput,
                               fMemoryManager);
        }

        checkMarkupChar(nextCh, gotLeadingSurrogate);

        // This test comes before the one for a dash, so a third dash in a row is reported as well.
        // After two dashes only the closing angle bracket is allowed; otherwise the rest is
        // skipped and the comment is not passed on.
        if (curState == TwoDashes) {
            if (nextCh == u'>')
                break;
            emitError(XMLErrs::SequenceIsIllegalInComment);
            fReaderMgr.skipPastChar(u'>');
            return;
        }
        if (nextCh == u'-') {
            curState = curState == OneDash ? TwoDashes : OneDash;
            continue;
        }
        if (curState == OneDash) {
            text.append(u'-');
            curState = InText;
        }
        text.append(nextCh);
    }

    if (fDocHandler)
        fDocHandler->docComment(text.getRawBuffer());
    if (!fElemStack.isEmpty())
        fElemStack.setCommentOrPISeen();
}

// ---------------------------------------------------------------------------
//  Character references, '=' and quoted strings
// ---------------------------------------------------------------------------
bool XMLScanner::scanCharRef(XMLCh& toFill, XMLCh& second)
{
    // Starts behind the ampersand and the number sign. On true the character is in toFill, and
    // second is zero unless the code point needs a surrogate pair. A false result means that an
    // error has been reported; the input ending inside the reference throws instead.
    second = 0;
    unsigned int radix = 10;
    if (fReaderMgr.skippedChar(u'x')) {
        radix = 16;
    } else if (fReaderMgr.skippedChar(u'X')) {
        emitError(XMLErrs::HexRadixCharacterReferencesMustUse);
        radix = 16;
    }

    unsigned int value = 0;
    bool gotOne = false;
    while (true) {
        const XMLCh nextCh = fReaderMgr.peekNextChar();
        if (atEndOfInput(nextCh))
            ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndOfInput,
                               fMemoryManager);
        if (nextCh == u';') {
            fReaderMgr.getNextChar();
            break;
        }

        unsigned int digit;
        if (nextCh >= u'0' && nextCh <= u'9')
            digit = nextCh - u'0';
        else if (nextCh >= u'A' && nextCh <= u'F')
            digit = nextCh - u'A' + 10;
        else if (nextCh >= u'a' && nextCh <= u'f')
            digit = nextCh - u'a' + 10;
        else {
            // A character that is no digit in any radix ends the reference without being consumed.
            // The message depends on whether at least one digit came before it.
            toFill = 0;
            if (gotOne)
                emitError(XMLErrs::UnterminatedCharacterReference);
            else
                emitError(XMLErrs::ExpectedToBeFollowedByA);
            return false;
        }

        // A letter in a decimal reference is reported and left out of the value, but the loop goes
        // on to the semicolon so that the rest does not turn into text.
        if (digit >= radix) {
            const XMLCh badDigit[2] = { nextCh, 0 };
            emitError(XMLErrs::IsNotAValidDigitFor, badDigit);
        } else {
            value = value * radix + digit;
            // Testing after each digit also rules out overflow: the value before a step is at most
            // 0x10FFFF, so a hexadecimal step gives at most 0x10FFFFF, which fits in 32 bits.
            if (value > 0x10FFFF) {
                emitError(XMLErrs::InvalidCharacterReference);
                return false;
            }
        }
        gotOne = true;
        fReaderMgr.getNextChar();
    }

    // Splits a code point above 0xFFFF into two units. For 0x1F600 the remainder is 0xF600; its
    // upper part 0x3D gives 0xD83D and its lower ten bits 0x200 give 0xDE00.
    if (value >= 0x10000) {
        value -= 0x10000;
        toFill = static_cast<XMLCh>(0xD800 + (value >> 10));
        second = static_cast<XMLCh>(0xDC00 + (value & 0x3FF));
        return true;
    }
    if (value <= 0xFFFD) {
        toFill = static_cast<XMLCh>(value);
        const XMLReader* curReader = fReaderMgr.getCurrentReader();
        // A control character that XML 1.1 restricts in plain text is allowed through a reference,
        // so the reader's second test is enough to accept it.
        if (curReader->isXMLChar(toFill) || curReader->isControlChar(toFill))
            return true;
    }
    emitError(XMLErrs::InvalidCharacterReference);
    return false;
}

// Allows white space on both sides of the equals sign. On false the space in front has already
// been consumed, but the character that was found instead has not.
bool XMLScanner::scanEq(bool inDecl)
{
    bool skippedSomething = false;
    fReaderMgr.skipPastSpaces(skippedSomething, inDecl);
    if (!fReaderMgr.skippedChar(u'='))
        return false;
    fReaderMgr.skipPastSpaces(skippedSomething, inDecl);
    return true;
}

bool XMLScanner::getQuotedString(XMLBuffer& toFill)
{
    // False has two meanings: either no quote was found and the buffer is empty, or the input
    // ended and the buffer holds the unfinished value. The closing quote must be the same
    // character as the opening one, so the other kind may occur inside.
    toFill.reset();
    XMLCh quoteCh;
    if (!fReaderMgr.skipIfQuote(quoteCh))
        return false;
    while (true) {
        const XMLCh nextCh = fReaderMgr.getNextChar();
        if (nextCh == quoteCh)
            return true;
        if (atEndOfInput(nextCh))
            return false;
        toFill.append(nextCh);
    }
}

XMLSize_t XMLScanner::scanUpToWSOr(XMLBuffer& toFill, XMLCh chEndChar)
{
    fReaderMgr.getUpToCharOrWS(toFill, chEndChar);
    return toFill.getLen();
}

// ---------------------------------------------------------------------------
//  The document and its content: what every variant reads the same way
// ---------------------------------------------------------------------------
void XMLScanner::scanReset(const InputSource& src)
{
    // Prepares a parse of one source. The general reset comes first because it drops all readers;
    // only then is the reader for the document created and pushed, with no entity since it is the
    // document itself.
    resetForParse();
    fDocumentEnded = false;
    fStartTags.reset();

    XMLReader* newReader =
        fReaderMgr.createReader(src, true, XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                XMLReader::External, fCalculateSrcOfs, fLowWaterMark);
    if (!newReader) {
        // The source decides how serious it is that it cannot be opened, so one of two message
        // codes is used. Both cases throw, and no reader has been pushed.
        if (src.getIssueFatalErrorIfNotFound())
            ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToOpenPrimaryDocumentEntity_66,
                                src.getSystemId(), fMemoryManager);
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToOpenPrimaryDocumentEntity,
                            src.getSystemId(), fMemoryManager);
    }
    fReaderMgr.pushReader(newReader, nullptr);

    if (fSecurityManager) {
        // Read again for each parse, so a limit changed in the manager since the last document
        // takes effect.
        fEntityExpansionLimit = fSecurityManager->getEntityExpansionLimit();
        fEntityExpansionCount = 0;
    }
    fTextRunRefs = plainEntityRefs();
}

void XMLScanner::scanDocument(const InputSource& src)
{
    // Runs the whole document in a fixed order: reset, start event, prolog, content, what follows
    // the root, end event. If the scan goes on after the error for an empty document, the end
    // event is still sent, so the handler sees a matching pair.
    runFullParse([&] {
        scanReset(src);
        if (fDocHandler)
            fDocHandler->startDocument();
        scanProlog();
        if (fReaderMgr.atEOF()) {
            emitError(XMLErrs::XMLDocumentCannotBeEmpty);
        } else if (scanContent() && !fReaderMgr.atEOF()) {
            scanMiscellaneous();
        }
        if (fDocHandler)
            fDocHandler->endDocument();
    });
}

bool XMLScanner::scanNext(XMLPScanToken& token)
{
    // Handles one token of a progressive parse. True means that the caller may call again; false
    // means that the document has ended or failed, and the readers have then been released.
    // Calling again after the end is allowed and gives false.
    if (!isLegalToken(token))
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::CallToScanNextIsIllegalAt, fMemoryManager);
    if (progressiveParseEnded())
        return false;

    bool retVal = true;
    bool ok = false;
    try {
        ok = runGuarded([&] {
            XMLTokens curToken;
            XMLSize_t orgReader = 0;
            // An entity may end while the next token is being looked for. That is reported to the
            // handler and the search repeated, so the call still delivers a token and does not
            // return empty-handed.
            while (true) {
                try {
                    curToken = senseNextToken(orgReader);
                    break;
                } catch (const EndOfEntityException& toCatch) {
                    if (fDocHandler)
                        fDocHandler->endEntityReference(*toCatch.getEntity());
                }
            }

            // An entity that ends inside the token's scan is taken as the
            // content loop of a full parse takes it.
            if (curToken == CharDataToken) {
                try {
                    scanCharData(fCDataBuf);
                } catch (const EndOfEntityException& toCatch) {
                    if (fDocHandler)
                        fDocHandler->endEntityReference(*toCatch.getEntity());
                }
                return;
            }
            if (curToken == EOFToken) {
                retVal = false;
                if (!fElemStack.isEmpty()) {
                    // Input ended inside an element. Only the innermost open element is named in
                    // the report.
                    const ElemStack::StackElem* topElem = fElemStack.popTop();
                    emitError(XMLErrs::InputEndedBeforeAllStartedTags,
                              topElem->fThisElement->getFullName());
                }
                // A scan that goes on after fatal errors reaches the end of
                // input with the root still open, or without one: the
                // document ends here, as in a full parse.
                if (!fDocumentEnded && fDocHandler) {
                    fDocumentEnded = true;
                    fDocHandler->endDocument();
                }
                return;
            }

            bool gotData = true;
            try {
                scanMarkup(curToken, gotData);
                // Markup must end in the entity in which it began. A different reader number after
                // the scan shows that it did not.
                if (orgReader != fReaderMgr.getCurrentReaderNum())
                    emitError(XMLErrs::PartialMarkupInEntityValue);
            } catch (const EndOfEntityException& toCatch) {
                emitError(XMLErrs::PartialMarkupInEntityValue);
                if (fDocHandler)
                    fDocHandler->endEntityReference(*toCatch.getEntity());
            }

            // The root element closed: finish the document in this call; the
            // next one reports the end of input.
            if (!gotData) {
                if (!fReaderMgr.atEOF())
                    scanMiscellaneous();
                fDocumentEnded = true;
                if (fDocHandler)
                    fDocHandler->endDocument();
            }
        });
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (...) {
        fReaderMgr.reset();
        throw;
    }
    // The guard caught a failure that it did not pass on. For the caller this looks like the end
    // of the parse, and the error count and reporter hold the reason.
    if (!ok)
        retVal = false;
    if (!retVal)
        fReaderMgr.reset();
    return retVal;
}

// The content loop of a full parse, which runs until the root element is closed or the input ends.
// The inner loop stays within one try block for many tokens; an entity end leaves it, is handled
// below, and the outer loop enters it again.
bool XMLScanner::scanContent()
{
    bool gotData = true;
    bool inMarkup = false;
    while (gotData) {
        try {
            while (gotData) {
                XMLSize_t orgReader = 0;
                const XMLTokens curToken = senseNextToken(orgReader);

                if (curToken == CharDataToken) {
                    scanCharData(fCDataBuf);
                    continue;
                }
                if (curToken == EOFToken) {
                    if (!fElemStack.isEmpty()) {
                        const ElemStack::StackElem* topElem = fElemStack.popTop();
                        emitError(XMLErrs::InputEndedBeforeAllStartedTags,
                                  topElem->fThisElement->getFullName());
                    }
                    gotData = false;
                    continue;
                }

                // Tells the handler below where an entity ended. Between tokens or in text that is
                // normal, but while this flag is set the entity ended inside markup, which is an
                // error.
                inMarkup = true;
                // Plain start tags and end tags without the calls between.
                if (curToken == StartTagToken) {
                    fStartTags.scanStartTag(*this, fDoNamespaces, gotData);
                } else if (curToken == EndTagToken) {
                    // The quick version consumes nothing when it answers false, so scanEndTag can
                    // then read the same end tag from the beginning.
                    if (!scanPlainEndTag(gotData))
                        scanEndTag(gotData);
                } else {
                    scanMarkup(curToken, gotData);
                }
                inMarkup = false;
                if (orgReader != fReaderMgr.getCurrentReaderNum())
                    emitError(XMLErrs::PartialMarkupInEntityValue);
            }
        } catch (const EndOfEntityException& toCatch) {
            if (inMarkup)
                emitError(XMLErrs::PartialMarkupInEntityValue);
            inMarkup = false;
            if (fDocHandler)
                fDocHandler->endEntityReference(*toCatch.getEntity());
        }
    }
    return true;
}

// Sends a token to its scanner. scanNext uses it for all markup, while scanContent handles start
// and end tags itself and comes here only for the rest.
void XMLScanner::scanMarkup(XMLTokens curToken, bool& gotData)
{
    switch (curToken) {
    case CDataToken:
        if (fElemStack.isEmpty())
            emitError(XMLErrs::CDATASectionIsIllegalOutsideThe);
        scanCDSection();
        break;
    case CommentToken:
        scanComment();
        break;
    case EndTagToken:
        scanEndTag(gotData);
        break;
    case PIToken:
        scanPI();
        break;
    case StartTagToken:
        fStartTags.scanStartTag(*this, fDoNamespaces, gotData);
        break;
    default:
        // Recover at the next markup.
        fReaderMgr.skipUntilIn(u"<");
        break;
    }
}

// No call but the handler's, so that it stays inline in the content loop.
TARKELC_ALWAYS_INLINE bool XMLScanner::scanPlainEndTag(bool& gotData)
{
    // Handles the common end tag: same reader as the start tag, name and closing bracket complete
    // in the buffer, no namespace mappings to undo. All conditions are tested before anything
    // changes, with the one that consumes input last, so a false result leaves the work to
    // scanEndTag.
    const ElemStack::StackElem* topElem = fElemStack.peekTop();
    if (!topElem || topElem->fMapCount)
        return false;
    // Taken before the entry is dropped, so it is the level less one. With three open elements it
    // is 2, the same value that scanEndTag gets from the level after popping. A depth of 0 is the
    // root, whose end stops the content loop.
    const XMLSize_t depth = fElemStack.getLevel() - 1;
    XMLElementDecl* elemDecl = topElem->fThisElement;
    XMLReader* reader = fReaderMgr.getCurrentReader();
    const StartTagScanner::OpenName* open = fStartTags.openNameAt(depth);
    if (!open || open->decl != elemDecl || !reader
        || topElem->fReaderNum != reader->getReaderNum()
        || !reader->skippedEndTagName(open->name, open->len))
        return false;
    fElemStack.dropUnboundTop();
    const bool isRoot = !depth;
    gotData = !isRoot;
    if (fDocHandler)
        fDocHandler->endElement(*elemDecl, fDoNamespaces ? topElem->fCurrentURI : fEmptyNamespaceId,
                                isRoot,
                                fDoNamespaces ? elemDecl->getElementName()->getPrefix() : nullptr);
    return true;
}

void XMLScanner::scanEndTag(bool& gotData)
{
    // Starts behind the opening slash. An end tag with no element open is beyond repair for the
    // stack, so after the report an exception ends the scan even if fatal errors are set not to.
    gotData = true;
    if (fElemStack.isEmpty()) {
        emitError(XMLErrs::UnmatchedEndTagDetected);
        fReaderMgr.skipPastChar(u'>');
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnbalancedStartEndTags, fMemoryManager);
    }

    // Popping keeps the entry's URI.
    const ElemStack::StackElem* topElem = fElemStack.popTop();
    const unsigned int uriId = fDoNamespaces ? topElem->fCurrentURI : fEmptyNamespaceId;
    const XMLSize_t depth = fElemStack.getLevel();
    const bool isRoot = !depth;
    XMLElementDecl* elemDecl = topElem->fThisElement;

    // Mostly the name and the '>' follow in the buffer, in the entity of
    // the start tag: taken at once, with nothing to report.
    XMLReader* reader = fReaderMgr.getCurrentReader();
    const StartTagScanner::OpenName* open = fStartTags.openNameAt(depth);
    // Comparing the declaration as well as the depth makes sure that the remembered name belongs
    // to this very element, before it is used for matching the buffer.
    const bool taken = open && open->decl == elemDecl && reader
                       && topElem->fReaderNum == reader->getReaderNum()
                       && reader->skippedEndTagName(open->name, open->len);
    if (!taken) {
        const XMLCh* elemName = elemDecl->getFullName();
        // A name that only begins with the open element's is caught below
        // by the missing '>'.
        if (!fReaderMgr.skippedName(elemName)) {
            emitError(XMLErrs::ExpectedEndOfTag, elemName);
            fReaderMgr.skipPastChar(u'>');
            return;
        }

        // Start and end tag must come from the same entity. The entry still holds the reader
        // number of the start tag, so the two can be compared after popping.
        if (topElem->fReaderNum != fReaderMgr.getCurrentReaderNum())
            emitError(XMLErrs::StartAndTheEndTagsAre);

        fReaderMgr.skipPastSpaces();
        if (!fReaderMgr.skippedChar(u'>'))
            emitError(XMLErrs::UnterminatedEndTag, elemName);
    }

    // The handler's call comes last, so that it may be a jump.
    if (isRoot)
        gotData = false;
    if (fDocHandler)
        fDocHandler->endElement(*elemDecl, uriId, isRoot,
                                fDoNamespaces ? elemDecl->getElementName()->getPrefix() : nullptr);
}

void XMLScanner::sendCharData(XMLBuffer& toSend)
{
    // Empty text makes no call, so the handler is not told of zero-length data. The buffer is
    // emptied even without a handler, which bufferFull relies on to make room.
    if (toSend.isEmpty())
        return;
    if (fDocHandler)
        fDocHandler->docCharacters(toSend.getRawBuffer(), toSend.getLen(), false);
    toSend.reset();
}

// A run that ends at markup in the buffer goes to the handler from there.
// Otherwise the general code goes on from where the handler and toUse
// stand as they would after it had read the same characters: for the
// merger, what came before the last reference sent, the rest in toUse (an
// error report may look at the tree).
void XMLScanner::scanCharData(XMLBuffer& toUse)
{
    // Tries the cheapest way first: text that runs up to the next markup within the reader's
    // buffer goes to the handler without being copied. Each later step takes over only what the
    // one before could not finish.
    toUse.reset();
    if (XMLReader* reader = fReaderMgr.getCurrentReader()) {
        const XMLCh* run;
        XMLSize_t len = reader->takePlainContentChars(run);
        if (reader->nextInBufferIs(u'<')) {
            if (len && fDocHandler)
                fDocHandler->docCharacters(run, len, false);
            return;
        }
        // The merger takes plain references inline.
        XMLSize_t lastRef = 0;
        if (mergesCharData() && reader->nextInBufferIs(u'&')) {
            // The space for text with replaced references is allocated on first use and kept for
            // later runs; cleanUp releases it.
            if (!fTextRun)
                fTextRun = static_cast<XMLCh*>(
                    fMemoryManager->allocate((XMLReader::kCharBufSize + 16) * sizeof(XMLCh)));
            bool spaceFromRef;
            len = reader->takeContentWithRefs(run, len, fTextRun, fTextRunRefs, lastRef, spaceFromRef);
            // As the general path marks it, for the validators.
            if (spaceFromRef)
                fElemStack.setReferenceEscaped();
            if (reader->nextInBufferIs(u'<')) {
                fDocHandler->docCharacters(run, len, false);
                return;
            }
            // Splits the run at the last reference. With a length of 10 and lastRef at 6, six
            // characters go to the handler now and the remaining four start the buffer for
            // scanCharDataOn.
            if (lastRef)
                fDocHandler->docCharacters(run, lastRef, false);
        }
        toUse.append(run + lastRef, len - lastRef);
    }
    scanCharDataOn(toUse);
}

// The text goes on past what toUse holds.
void XMLScanner::scanCharDataOn(XMLBuffer& toUse)
{
    // The end of an entity inside the text must surface here.
    ThrowEOEJanitor janEOE(&fReaderMgr, true);

    // Length of the current run of ']' (capped at 2), for the ']]>' check.
    unsigned int bracketRun = 0;
    // Like the bracket count, this is declared outside the loops so that it survives the end of an
    // entity in the middle of the text.
    bool gotLeadingSurrogate = false;
    while (true) {
        try {
            while (true) {
                // Characters moved in bulk are not looked at one by one. A pending bracket or half
                // a surrogate pair therefore has to be settled first, or the character behind it
                // would escape its check.
                if (!bracketRun && !gotLeadingSurrogate)
                    fReaderMgr.movePlainContentChars(toUse);

                // A reference the buffer shows whole goes as scanEntityRef
                // would take it.
                XMLCh refFirst;
                XMLCh refSecond;
                XMLReader* reader = fReaderMgr.getCurrentReader();
                if (reader && reader->takePlainReference(plainEntityRefs(), refFirst, refSecond)) {
                    // Text before a reference is sent first, so the character that the reference
                    // stands for begins a new piece, as in the general branch below.
                    sendCharData(toUse);
                    // White space from a reference, which element content
                    // may not hold (the validators ask).
                    if (refFirst <= 0x20)
                        fElemStack.setReferenceEscaped();
                    bracketRun = 0;
                    toUse.append(refFirst);
                    if (refSecond)
                        toUse.append(refSecond);
                    continue;
                }

                XMLCh nextCh;
                // An opening angle bracket ends the text and stays unread, ready for the next
                // token.
                if (!fReaderMgr.getNextCharIfNot(u'<', nextCh))
                    break;

                XMLCh secondCh = 0;
                bool escaped = false;
                if (nextCh == u'&') {
                    sendCharData(toUse);
                    ThrowEOEJanitor janRef(&fReaderMgr, false);
                    // A reference that failed has been reported and adds nothing to the text. The
                    // surrogate flag is cleared, since what follows no longer continues the
                    // character before it.
                    if (scanEntityRef(false, nextCh, secondCh, escaped) != EntityReturned) {
                        gotLeadingSurrogate = false;
                        continue;
                    }
                } else {
                    checkDataChar(nextCh, gotLeadingSurrogate);
                }

                if (escaped) {
                    if (nextCh <= 0x20)
                        fElemStack.setReferenceEscaped();
                    // Characters from references do not take part in the check for the closing
                    // sequence of a CDATA section, so two brackets followed by an escaped
                    // greater-than sign are accepted.
                    bracketRun = 0;
                } else if (nextCh == u']') {
                    // The cap at two is enough: for ]]]> the count goes 1, 2, 2 and the closing
                    // angle bracket is still reported, while ]> with a count of 1 is not.
                    if (bracketRun < 2)
                        ++bracketRun;
                } else {
                    if (nextCh == u'>' && bracketRun == 2)
                        emitError(XMLErrs::SequenceIsNotAllowedInCharacter);
                    bracketRun = 0;
                }

                toUse.append(nextCh);
                if (secondCh)
                    toUse.append(secondCh);
            }
            break;
        } catch (const EndOfEntityException& toCatch) {
            // The text collected so far belongs to the entity that just ended, so it is sent
            // before the handler hears of that end. The loop then goes on in the entity outside.
            sendCharData(toUse);
            if (fDocHandler)
                fDocHandler->endEntityReference(*toCatch.getEntity());
        }
    }

    if (gotLeadingSurrogate)
        emitError(XMLErrs::LeadingSurrogateCharacterIsNotFollowed);
    sendCharData(toUse);
}

void XMLScanner::scanCDSection()
{
    // After "<![CDATA".
    if (!fReaderMgr.skippedChar(u'[')) {
        // The bracket may still come after some white space, in which case the section is read
        // after the error. Otherwise the scan returns and what follows is taken as ordinary
        // content.
        emitError(XMLErrs::Expected_233);
        fReaderMgr.skipPastSpaces();
        if (!fReaderMgr.skippedChar(u'['))
            return;
    }

    XMLBufBid bbCData(&fBufMgr);
    XMLBuffer& text = bbCData.getBuffer();
    // A section that ends in the buffer, all of it characters that need no
    // test, goes to the handler from there.
    if (XMLReader* reader = fReaderMgr.getCurrentReader()) {
        const XMLCh* run;
        const XMLSize_t count = reader->takeCDataChars(run);
        // The length test comes first, so that the three characters behind the run are looked at
        // only when they are in the buffer. Then the whole section goes out without a copy.
        if (reader->charsLeftInBuffer() >= 3 && run[count] == u']' && run[count + 1] == u']'
            && run[count + 2] == u'>') {
            reader->skipPeeked(3);
            if (fDocHandler)
                fDocHandler->docCharacters(run, count, true);
            return;
        }
        text.append(run, count);
    }
    bool gotLeadingSurrogate = false;
    // After the first bad character the section is no longer checked.
    bool emittedError = false;
    while (true) {
        // Plain content characters are legal and never surrogates, so a
        // run of them needs no test.
        if (!gotLeadingSurrogate)
            fReaderMgr.movePlainContentChars(text);

        const XMLCh nextCh = fReaderMgr.getNextChar();
        if (atEndOfInput(nextCh)) {
            emitError(XMLErrs::UnterminatedCDATASection);
            ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndOfInput,
                               fMemoryManager);
        }
        // The section ends at a bracket followed by the other two characters. With ]]]> the first
        // bracket does not match and is kept, so the data ends in one bracket.
        if (nextCh == u']' && fReaderMgr.skippedString(u"]>")) {
            if (gotLeadingSurrogate && !emittedError)
                emitError(XMLErrs::LeadingSurrogateCharacterIsNotFollowed);
            break;
        }

        // A reported character is still added, so the text stays complete if the scan goes on.
        if (!emittedError)
            emittedError = !checkDataChar(nextCh, gotLeadingSurrogate);
        text.append(nextCh);
    }

    if (fDocHandler)
        fDocHandler->docCharacters(text.getRawBuffer(), text.getLen(), true);
}

XMLScanner::EntityExpRes XMLScanner::scanEntityRef(bool, XMLCh& firstCh, XMLCh& secondCh,
                                                     bool& escaped)
{
    // Starts behind the ampersand. EntityReturned means that the one or two characters are in the
    // parameters; EntityFailed means there is nothing to add. escaped marks characters that came
    // from a reference, which the caller must not treat as markup or delimiters.
    secondCh = 0;
    escaped = false;
    const XMLSize_t curReader = fReaderMgr.getCurrentReaderNum();

    if (fReaderMgr.skippedChar(u'#')) {
        if (!scanCharRef(firstCh, secondCh))
            return EntityFailed;
        escaped = true;
        // The reader is compared with the one in use at the ampersand, because a reference must
        // not begin in one entity and end in another.
        if (curReader != fReaderMgr.getCurrentReaderNum())
            emitError(XMLErrs::PartialMarkupInEntityValue);
        return EntityReturned;
    }

    XMLBufBid bbName(&fBufMgr);
    if (!fReaderMgr.getName(bbName.getBuffer())) {
        emitError(XMLErrs::ExpectedEntityNameForReference);
        return EntityFailed;
    }
    const XMLCh* name = bbName.getRawBuffer();
    if (!fReaderMgr.skippedChar(u';'))
        emitError(XMLErrs::UnterminatedEntityReference, name);
    if (curReader != fReaderMgr.getCurrentReaderNum())
        emitError(XMLErrs::PartialMarkupInEntityValue);

    // Names in the table stand for exactly one character, so no new reader is pushed and the
    // replacement is returned directly.
    if (fEntityTable->containsKey(name)) {
        // Expansions are counted only with a security manager. With a limit of 3 the fourth one is
        // reported, and if the scan goes on after that the count starts again from zero. Numeric
        // references return earlier and are not counted here.
        if (fSecurityManager && ++fEntityExpansionCount > fEntityExpansionLimit) {
            XMLCh limitText[32];
            XMLString::sizeToText(fEntityExpansionLimit, limitText, 31, 10, fMemoryManager);
            emitError(XMLErrs::ParserHasEncounteredMoreThanEntity, limitText);
            fEntityExpansionCount = 0;
        }
        firstCh = fEntityTable->get(name);
        escaped = true;
        return EntityReturned;
    }

    // No DTD is ever read here, so no other entity is known.
    if (fStandalone || fHasNoDTD)
        emitError(XMLErrs::EntityNotFound, name);
    // The reference fails whether or not the name was reported, and scanCharDataOn then leaves it
    // out of the text.
    return EntityFailed;
}

} // namespace tarkelc_3_1
