#include <tarkelc/parsers/AbstractDOMParser.hpp>

#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/dom/DOMImplementationRegistry.hpp>
#include <tarkelc/dom/impl/DOMAttrImpl.hpp>
#include <tarkelc/dom/impl/DOMAttrMapImpl.hpp>
#include <tarkelc/dom/impl/DOMAttrNSImpl.hpp>
#include <tarkelc/dom/impl/DOMCDATASectionImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tarkelc/dom/impl/DOMElementImpl.hpp>
#include <tarkelc/dom/impl/DOMElementNSImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityReferenceImpl.hpp>
#include <tarkelc/dom/impl/DOMNamedNodeMapImpl.hpp>
#include <tarkelc/dom/impl/DOMNodeIDMap.hpp>
#include <tarkelc/dom/impl/DOMNotationImpl.hpp>
#include <tarkelc/dom/impl/DOMParsedNodes.hpp>
#include <tarkelc/dom/impl/DOMProcessingInstructionImpl.hpp>
#include <tarkelc/dom/impl/DOMTextImpl.hpp>
#include <tarkelc/dom/impl/DOMTypeInfoImpl.hpp>
#include <tarkelc/dom/DOMComment.hpp>
#include <tarkelc/dom/DOMProcessingInstruction.hpp>
#include <tarkelc/framework/XMLAttDefList.hpp>
#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/framework/XMLNotationDecl.hpp>
#include <tarkelc/framework/XMLPScanToken.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/internal/XMLScannerResolver.hpp>
#include <tarkelc/parsers/DOMParserNameCache.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/util/IOException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/validators/DTD/DTDAttDef.hpp>
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/DTD/DTDEntityDecl.hpp>
#include <tarkelc/validators/common/GrammarResolver.hpp>

#include <cassert>
#include <cstdint>
#include <cstring>
#include <exception>
#include <type_traits>
#include <typeinfo>


namespace tarkelc_3_1 {

namespace {

const XMLCh kXmlns[] = u"xmlns";
const XMLCh kYes[] = u"yes";
// Text longer than this (the most the document heap puts in a shared block)
// is gathered whole before its node is made.
const XMLSize_t kDeferredTextChars = 128;
// Text of this parser's own nodes up to this length goes into a shared block
// (see makeParsedText), where it can grow, and is not gathered first.
const XMLSize_t kSharedTextChars = 2048;
// The attribute-name key of the parts of a qualified name, apart from any
// namespace (namespace ids are small; no scanner reaches this one).
const unsigned int kAnyURI = ~0u - 1;

// The documents of earlier parses, released with the vector.
class DocumentVector : public BaseRefVectorOf<DOMDocumentImpl> {
public:
    DocumentVector(XMLSize_t slots, MemoryManager* manager)
        : BaseRefVectorOf<DOMDocumentImpl>(slots, true, manager)
    {
    }
    ~DocumentVector() override { releaseAllElements(); }
    void releaseElement(DOMDocumentImpl* doc) override
    {
        doc->setOwner(nullptr);
        doc->release();
    }
};

// The shared DTD type information of an attribute type.
const DOMTypeInfoImpl* dtdTypeInfo(XMLAttDef::AttTypes type)
{
    switch (type) {
    case XMLAttDef::CData: return &DOMTypeInfoImpl::g_DtdValidatedCDATAAttribute;
    case XMLAttDef::ID: return &DOMTypeInfoImpl::g_DtdValidatedIDAttribute;
    case XMLAttDef::IDRef: return &DOMTypeInfoImpl::g_DtdValidatedIDREFAttribute;
    case XMLAttDef::IDRefs: return &DOMTypeInfoImpl::g_DtdValidatedIDREFSAttribute;
    case XMLAttDef::Entity: return &DOMTypeInfoImpl::g_DtdValidatedENTITYAttribute;
    case XMLAttDef::Entities: return &DOMTypeInfoImpl::g_DtdValidatedENTITIESAttribute;
    case XMLAttDef::NmToken: return &DOMTypeInfoImpl::g_DtdValidatedNMTOKENAttribute;
    case XMLAttDef::NmTokens: return &DOMTypeInfoImpl::g_DtdValidatedNMTOKENSAttribute;
    case XMLAttDef::Notation: return &DOMTypeInfoImpl::g_DtdValidatedNOTATIONAttribute;
    case XMLAttDef::Enumeration: return &DOMTypeInfoImpl::g_DtdValidatedENUMERATIONAttribute;
    default: return &DOMTypeInfoImpl::g_DtdNotValidatedAttribute;
    }
}

// After a fatal error the scanner may report a prefix it could not bind.
// The DOM has no prefixed name without a namespace: such a name is known by
// its local part alone, as an element of no namespace is.
bool unboundPrefix(const XMLCh* prefix, const XMLCh* uri)
{
    return prefix && *prefix && !uri && !XMLString::equals(prefix, u"xml")
           && !XMLString::equals(prefix, kXmlns);
}

DOMAttrImpl* asAttrImpl(DOMNode* attr)
{
    return static_cast<DOMAttrImpl*>(static_cast<DOMAttr*>(attr));
}

} // namespace


namespace {
// Equal texts, null standing for the empty one.
inline __attribute__((always_inline)) bool sameText(const XMLCh* a, const XMLCh* b)
{
    if (a == b)
        return true;
    if (!a || !*a)
        return !b || !*b;
    if (!b)
        return false;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
// sameText for a known (not null) text.
inline __attribute__((always_inline)) bool sameName(const XMLCh* known, const XMLCh* text)
{
    if (!text)
        return !*known;
    while (*known == *text) {
        if (!*known)
            return true;
        ++known;
        ++text;
    }
    return false;
}
} // namespace

// Gives pending text to its node when a scanner call returns or throws, so
// that the application always sees whole text nodes.
class AbstractDOMParser::TextFlush {
public:
    explicit TextFlush(AbstractDOMParser& parser) : fParser(parser) {}
    ~TextFlush() noexcept(false)
    {
        // During unwinding a failure to copy must not end the program: the
        // node keeps the text it had.
        if (std::uncaught_exceptions() > fUncaught) {
            try {
                fParser.flushText();
            } catch (...) {
                fParser.fTextPending = false;
                fParser.fTextDeferred = false;
                fParser.fPendingText.reset();
            }
            return;
        }
        fParser.flushText();
    }

private:
    TextFlush(const TextFlush&) = delete;
    TextFlush& operator=(const TextFlush&) = delete;
    AbstractDOMParser& fParser;
    const int fUncaught = std::uncaught_exceptions();
};

// Marks a parse in progress for its lifetime.
class AbstractDOMParser::ParseGuard {
public:
    explicit ParseGuard(AbstractDOMParser& parser) : fParser(parser)
    {
        ParserCore::requireInitialized();
        parser.refuseDuringParse();
        parser.fParseInProgress = true;
    }
    ~ParseGuard()
    {
        fParser.fParseInProgress = false;
        fParser.documentBuilt();
    }

private:
    ParseGuard(const ParseGuard&) = delete;
    ParseGuard& operator=(const ParseGuard&) = delete;
    AbstractDOMParser& fParser;
};

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
AbstractDOMParser::AbstractDOMParser(XMLValidator* const valToAdopt, MemoryManager* const manager,
                                     XMLGrammarPool* const gramPool)
    : fCore(valToAdopt, manager, gramPool), fCreateEntityReferenceNodes(true),
      fIncludeIgnorableWhitespace(true), fWithinElement(false), fParseInProgress(false),
      fCreateCommentNodes(true), fDocumentAdoptedByUser(false), fCreateSchemaInfo(false),
      fDoXInclude(false), fImplementationFeatures(nullptr), fCurrentParent(nullptr),
      fCurrentNode(nullptr), fCurrentEntity(nullptr), fDocument(nullptr), fDocumentType(nullptr),
      fDocumentVector(nullptr), fMemoryManager(manager), fBufMgr(manager),
      fInternalSubset(fBufMgr.bidOnBuffer()), fPSVIHandler(nullptr), fCurrentText(nullptr),
      fPendingText(fBufMgr.bidOnBuffer()), fTextPending(false), fTextDeferred(false),
      fNameCache(nullptr), fElemSlot(nullptr), fNameHint(nullptr), fHintTaken(false),
      fOwnFactories(false), fMemoURIsMoved(false), fManyAttrs(nullptr), fManyAttrsCapacity(0),
      fGeneralPathOnly(false), fBuildingDocument(false)
{
    // The core and the buffers release themselves when anything after them
    // fails; the rest is this class's own.
    try {
        initialize();
    } catch (...) {
        cleanUp();
        throw;
    }
}

AbstractDOMParser::~AbstractDOMParser()
{
    cleanUp();
}

void AbstractDOMParser::initialize()
{
    fNameCache = new (fMemoryManager) NameCache(fMemoryManager);
    fCore.scanner()->setDocHandler(this);
    fCore.scanner()->setDocTypeHandler(this);
    reset();
}

// The scanner (with the validator it owns), the grammar resolver and the URI
// pool go with the core, after the documents.
void AbstractDOMParser::cleanUp()
{
    delete fDocumentVector;
    fDocumentVector = nullptr;
    documentBuilt();
    if (fDocument && !fDocumentAdoptedByUser)
        releaseOwned(fDocument);
    fDocument = nullptr;
    delete fNameCache;
    fNameCache = nullptr;
    fMemoryManager->deallocate(fImplementationFeatures);
    fImplementationFeatures = nullptr;
    fMemoryManager->deallocate(fManyAttrs);
    fManyAttrs = nullptr;
    fManyAttrsCapacity = 0;
}

void AbstractDOMParser::manyAttrSlots(XMLSize_t count)
{
    if (count > fManyAttrsCapacity) {
        DOMNode** slots = static_cast<DOMNode**>(fMemoryManager->allocate(count * sizeof(DOMNode*)));
        fMemoryManager->deallocate(fManyAttrs);
        fManyAttrs = slots;
        fManyAttrsCapacity = count;
    }
}

void AbstractDOMParser::reset()
{
    documentBuilt();
    if (fDocument && !fDocumentAdoptedByUser) {
        if (!fDocumentVector)
            fDocumentVector = new (fMemoryManager) DocumentVector(10, fMemoryManager);
        fDocumentVector->addElement(fDocument);
    }
    fDocument = nullptr;
    fDocumentType = nullptr;
    fCurrentParent = nullptr;
    fCurrentNode = nullptr;
    endText();
    fCurrentEntity = nullptr;
    fWithinElement = false;
    fDocumentAdoptedByUser = false;
    fInternalSubset.reset();
}

void AbstractDOMParser::resetPool()
{
    refuseDuringParse();
    if (fDocumentVector)
        fDocumentVector->removeAllElements();
    if (fDocument && !fDocumentAdoptedByUser)
        releaseOwned(fDocument);
    fDocument = nullptr;
}

void AbstractDOMParser::releaseOwned(DOMDocumentImpl* doc)
{
    doc->setOwner(nullptr);
    doc->release();
}

// An adopted document is the application's alone once built; the parser
// touches it no more (the application may have released it).
void AbstractDOMParser::documentBuilt()
{
    if (!fBuildingDocument)
        return;
    fBuildingDocument = false;
    if (fDocument && fDocumentAdoptedByUser)
        fDocument->setOwner(nullptr);
}

bool AbstractDOMParser::releasingDocument(DOMDocumentImpl* doc)
{
    if (doc == fDocument) {
        if (fBuildingDocument)
            return false;
        endText();
        fDocument = nullptr;
        fDocumentType = nullptr;
        fCurrentParent = nullptr;
        fCurrentNode = nullptr;
        fDocumentAdoptedByUser = false;
        return true;
    }
    if (fDocumentVector) {
        for (XMLSize_t i = 0; i < fDocumentVector->size(); ++i) {
            if (fDocumentVector->elementAt(i) == doc) {
                fDocumentVector->orphanElementAt(i);
                break;
            }
        }
    }
    return true;
}

void AbstractDOMParser::refuseDuringParse() const
{
    if (fParseInProgress)
        ThrowXMLwithMemMgr(IOException, XMLExcepts::ParsingInProgress, fMemoryManager);
}

// ---------------------------------------------------------------------------
// Documents and settings
// ---------------------------------------------------------------------------
DOMDocument* AbstractDOMParser::getDocument()
{
    return fDocument;
}

DOMDocument* AbstractDOMParser::adoptDocument()
{
    flushText();
    fDocumentAdoptedByUser = true;
    // Still being built (a progressive parse): it stays guarded until the
    // parse ends.
    if (fDocument && !fBuildingDocument)
        fDocument->setOwner(nullptr);
    return fDocument;
}

void AbstractDOMParser::setDocument(DOMDocument* toSet)
{
    endText();
    fDocument = castToDocumentImpl(toSet);
    if (fDocument)
        fDocument->setOwner(this);
    fNameCache->newGeneration();
}

void AbstractDOMParser::useImplementation(const XMLCh* const implementationFeatures)
{
    XMLCh* copy = XMLString::replicate(implementationFeatures, fMemoryManager);
    fMemoryManager->deallocate(fImplementationFeatures);
    fImplementationFeatures = copy;
}

void AbstractDOMParser::useScanner(const XMLCh* const scannerName)
{
    fCore.useScanner(scannerName);
}

void AbstractDOMParser::updatePSVIHandler()
{
    fCore.scanner()->setPSVIHandler(fPSVIHandler || fCreateSchemaInfo ? this : nullptr);
}

void AbstractDOMParser::setCreateSchemaInfo(const bool create)
{
    fCreateSchemaInfo = create;
    updatePSVIHandler();
}

void AbstractDOMParser::setPSVIHandler(PSVIHandler* const handler)
{
    fPSVIHandler = handler;
    updatePSVIHandler();
}

// The on/off settings of the scanner, through the core's one table.
bool AbstractDOMParser::getDoNamespaces() const
{
    return fCore.get(ParserCore::Setting::DoNamespaces);
}
void AbstractDOMParser::setDoNamespaces(const bool newState)
{
    fCore.set(ParserCore::Setting::DoNamespaces, newState);
}
bool AbstractDOMParser::getExitOnFirstFatalError() const
{
    return fCore.get(ParserCore::Setting::ExitOnFirstFatal);
}
void AbstractDOMParser::setExitOnFirstFatalError(const bool newState)
{
    fCore.set(ParserCore::Setting::ExitOnFirstFatal, newState);
}
bool AbstractDOMParser::getValidationConstraintFatal() const
{
    return fCore.get(ParserCore::Setting::ValidationConstraintFatal);
}
void AbstractDOMParser::setValidationConstraintFatal(const bool newState)
{
    fCore.set(ParserCore::Setting::ValidationConstraintFatal, newState);
}
bool AbstractDOMParser::getDoSchema() const
{
    return fCore.get(ParserCore::Setting::DoSchema);
}
void AbstractDOMParser::setDoSchema(const bool newState)
{
    fCore.set(ParserCore::Setting::DoSchema, newState);
}
bool AbstractDOMParser::getValidationSchemaFullChecking() const
{
    return fCore.get(ParserCore::Setting::SchemaFullChecking);
}
void AbstractDOMParser::setValidationSchemaFullChecking(const bool schemaFullChecking)
{
    fCore.set(ParserCore::Setting::SchemaFullChecking, schemaFullChecking);
}
bool AbstractDOMParser::getIdentityConstraintChecking() const
{
    return fCore.get(ParserCore::Setting::IdentityConstraintChecking);
}
void AbstractDOMParser::setIdentityConstraintChecking(const bool identityConstraintChecking)
{
    fCore.set(ParserCore::Setting::IdentityConstraintChecking, identityConstraintChecking);
}
bool AbstractDOMParser::getLoadExternalDTD() const
{
    return fCore.get(ParserCore::Setting::LoadExternalDTD);
}
void AbstractDOMParser::setLoadExternalDTD(const bool newState)
{
    fCore.set(ParserCore::Setting::LoadExternalDTD, newState);
}
bool AbstractDOMParser::getLoadSchema() const
{
    return fCore.get(ParserCore::Setting::LoadSchema);
}
void AbstractDOMParser::setLoadSchema(const bool newState)
{
    fCore.set(ParserCore::Setting::LoadSchema, newState);
}
bool AbstractDOMParser::getCalculateSrcOfs() const
{
    return fCore.get(ParserCore::Setting::CalculateSrcOfs);
}
void AbstractDOMParser::setCalculateSrcOfs(const bool newState)
{
    fCore.set(ParserCore::Setting::CalculateSrcOfs, newState);
}
bool AbstractDOMParser::getStandardUriConformant() const
{
    return fCore.get(ParserCore::Setting::StandardUriConformant);
}
void AbstractDOMParser::setStandardUriConformant(const bool newState)
{
    fCore.set(ParserCore::Setting::StandardUriConformant, newState);
}
bool AbstractDOMParser::getGenerateSyntheticAnnotations() const
{
    return fCore.get(ParserCore::Setting::GenerateSyntheticAnnotations);
}
void AbstractDOMParser::setGenerateSyntheticAnnotations(const bool newValue)
{
    fCore.set(ParserCore::Setting::GenerateSyntheticAnnotations, newValue);
}
bool AbstractDOMParser::getValidateAnnotations() const
{
    return fCore.get(ParserCore::Setting::ValidateAnnotations);
}
void AbstractDOMParser::setValidateAnnotations(const bool newValue)
{
    fCore.set(ParserCore::Setting::ValidateAnnotations, newValue);
}
bool AbstractDOMParser::getIgnoreAnnotations() const
{
    return fCore.get(ParserCore::Setting::IgnoreAnnotations);
}
void AbstractDOMParser::setIgnoreAnnotations(const bool newValue)
{
    fCore.set(ParserCore::Setting::IgnoreAnnotations, newValue);
}
bool AbstractDOMParser::getDisableDefaultEntityResolution() const
{
    return fCore.get(ParserCore::Setting::DisableDefaultEntityResolution);
}
void AbstractDOMParser::setDisableDefaultEntityResolution(const bool newValue)
{
    fCore.set(ParserCore::Setting::DisableDefaultEntityResolution, newValue);
}
bool AbstractDOMParser::getSkipDTDValidation() const
{
    return fCore.get(ParserCore::Setting::SkipDTDValidation);
}
void AbstractDOMParser::setSkipDTDValidation(const bool newValue)
{
    fCore.set(ParserCore::Setting::SkipDTDValidation, newValue);
}
bool AbstractDOMParser::getHandleMultipleImports() const
{
    return fCore.get(ParserCore::Setting::HandleMultipleImports);
}
void AbstractDOMParser::setHandleMultipleImports(const bool newValue)
{
    fCore.set(ParserCore::Setting::HandleMultipleImports, newValue);
}
AbstractDOMParser::ValSchemes AbstractDOMParser::getValidationScheme() const
{
    return static_cast<ValSchemes>(fCore.scanner()->getValidationScheme());
}
void AbstractDOMParser::setValidationScheme(const ValSchemes newScheme)
{
    fCore.scanner()->setValidationScheme(static_cast<XMLScanner::ValSchemes>(newScheme));
}
const XMLCh* AbstractDOMParser::getExternalSchemaLocation() const
{
    return fCore.scanner()->getExternalSchemaLocation();
}
void AbstractDOMParser::setExternalSchemaLocation(const XMLCh* const schemaLocation)
{
    fCore.scanner()->setExternalSchemaLocation(schemaLocation);
}
void AbstractDOMParser::setExternalSchemaLocation(const char* const schemaLocation)
{
    fCore.scanner()->setExternalSchemaLocation(schemaLocation);
}
const XMLCh* AbstractDOMParser::getExternalNoNamespaceSchemaLocation() const
{
    return fCore.scanner()->getExternalNoNamespaceSchemaLocation();
}
void AbstractDOMParser::setExternalNoNamespaceSchemaLocation(const XMLCh* const location)
{
    fCore.scanner()->setExternalNoNamespaceSchemaLocation(location);
}
void AbstractDOMParser::setExternalNoNamespaceSchemaLocation(const char* const location)
{
    fCore.scanner()->setExternalNoNamespaceSchemaLocation(location);
}
SecurityManager* AbstractDOMParser::getSecurityManager() const
{
    return fCore.scanner()->getSecurityManager();
}
void AbstractDOMParser::setSecurityManager(SecurityManager* const securityManager)
{
    refuseDuringParse();
    fCore.scanner()->setSecurityManager(securityManager);
}
XMLSize_t AbstractDOMParser::getLowWaterMark() const { return fCore.scanner()->getLowWaterMark(); }
void AbstractDOMParser::setLowWaterMark(XMLSize_t lwm) { fCore.scanner()->setLowWaterMark(lwm); }
bool AbstractDOMParser::getUntrustedInput() const { return fCore.get(ParserCore::Setting::UntrustedInput); }
void AbstractDOMParser::setUntrustedInput(const bool newState)
{
    fCore.set(ParserCore::Setting::UntrustedInput, newState);
}
const XMLCh* AbstractDOMParser::getAllowedRoots() const { return fCore.scanner()->getAllowedRoots(); }
void AbstractDOMParser::setAllowedRoots(const XMLCh* const roots) { fCore.scanner()->setAllowedRoots(roots); }
bool AbstractDOMParser::getEntityAmplificationLimit() const
{
    return fCore.get(ParserCore::Setting::EntityAmplificationLimit);
}
void AbstractDOMParser::setEntityAmplificationLimit(const bool newState)
{
    fCore.set(ParserCore::Setting::EntityAmplificationLimit, newState);
}
XMLUInt64 AbstractDOMParser::getEntityAmplificationFactor() const
{
    return fCore.scanner()->getEntityAmplificationFactor();
}
void AbstractDOMParser::setEntityAmplificationFactor(const XMLUInt64 factor)
{
    fCore.scanner()->setEntityAmplificationFactor(factor);
}
XMLUInt64 AbstractDOMParser::getEntityAmplificationAllowance() const
{
    return fCore.scanner()->getEntityAmplificationAllowance();
}
void AbstractDOMParser::setEntityAmplificationAllowance(const XMLUInt64 chars)
{
    fCore.scanner()->setEntityAmplificationAllowance(chars);
}
XMLSize_t AbstractDOMParser::getErrorCount() const
{
    return static_cast<XMLSize_t>(fCore.scanner()->getErrorCount());
}
XMLValidator* AbstractDOMParser::getValidator() const
{
    return fCore.scanner()->getValidator();
}

// ---------------------------------------------------------------------------
// Parse entry points
// ---------------------------------------------------------------------------
void AbstractDOMParser::parse(const InputSource& source)
{
    ParseGuard guard(*this);
    TextFlush flush(*this);
    fCore.scanner()->scanDocument(source);
}

void AbstractDOMParser::parse(const XMLCh* const systemId)
{
    ParseGuard guard(*this);
    TextFlush flush(*this);
    fCore.scanner()->scanDocument(systemId);
}

void AbstractDOMParser::parse(const char* const systemId)
{
    ParseGuard guard(*this);
    TextFlush flush(*this);
    fCore.scanner()->scanDocument(systemId);
}

// A step of a progressive parse: pending text reaches its node, and a step
// that ends the parse (false, or an exception) ends the building of the
// document.
template <class Scan>
bool AbstractDOMParser::progressiveStep(Scan scan)
{
    bool more = false;
    struct EndsBuilding {
        AbstractDOMParser& parser;
        const bool& more;
        ~EndsBuilding()
        {
            if (!more)
                parser.documentBuilt();
        }
    } ends{*this, more};
    TextFlush flush(*this);
    more = scan();
    return more;
}

bool AbstractDOMParser::parseFirst(const InputSource& source, XMLPScanToken& toFill)
{
    ParserCore::requireInitialized();
    refuseDuringParse();
    return progressiveStep([&] { return fCore.scanner()->scanFirst(source, toFill); });
}

bool AbstractDOMParser::parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill)
{
    ParserCore::requireInitialized();
    refuseDuringParse();
    return progressiveStep([&] { return fCore.scanner()->scanFirst(systemId, toFill); });
}

bool AbstractDOMParser::parseFirst(const char* const systemId, XMLPScanToken& toFill)
{
    ParserCore::requireInitialized();
    refuseDuringParse();
    return progressiveStep([&] { return fCore.scanner()->scanFirst(systemId, toFill); });
}

bool AbstractDOMParser::parseNext(XMLPScanToken& token)
{
    ParserCore::requireInitialized();
    return progressiveStep([&] { return fCore.scanner()->scanNext(token); });
}

void AbstractDOMParser::parseReset(XMLPScanToken& token)
{
    fCore.scanner()->scanReset(token);
    reset();
}

// ---------------------------------------------------------------------------
// Node factories
// ---------------------------------------------------------------------------
namespace {
bool isHint(const DOMPooledNames* hint, const XMLCh* namespaceURI, const XMLCh* prefix,
            const XMLCh* localName, const XMLCh* qName)
{
    return hint && hint->qname == qName && hint->local == localName && hint->prefix == prefix &&
           hint->uri == namespaceURI;
}
} // namespace

inline __attribute__((always_inline)) DOMElementImpl* AbstractDOMParser::makeParsedElement(const DOMPooledNames* names,
                                                           const bool doNamespaces)
{
    if (doNamespaces)
        return new (fDocument->heapAllocate(sizeof(DOMElementNSImpl),
                                            DOMMemoryManager::ELEMENT_NS_OBJECT))
            DOMElementNSImpl(fDocument, names, fDocument->hasDoctype());
    return new (fDocument->heapAllocate(sizeof(DOMElementImpl), DOMMemoryManager::ELEMENT_OBJECT))
        DOMElementImpl(fDocument, *names, fDocument->hasDoctype());
}

inline __attribute__((always_inline)) DOMAttrImpl* AbstractDOMParser::makeParsedAttr(const DOMPooledNames* names,
                                                     const bool doNamespaces)
{
    if (doNamespaces)
        return new (fDocument->heapAllocate(sizeof(DOMAttrNSImpl), DOMMemoryManager::ATTR_NS_OBJECT))
            DOMAttrNSImpl(fDocument, names);
    return new (fDocument->heapAllocate(sizeof(DOMAttrImpl), DOMMemoryManager::ATTR_OBJECT))
        DOMAttrImpl(fDocument, *names);
}

// The first and the last sizeof(Word) bytes of a copy of bytes (at least
// sizeof(Word), at most twice that) bytes, which cover them all.
template <class Word>
inline void copyEnds(char* d, const char* s, XMLSize_t bytes)
{
    Word head, tail;
    std::memcpy(&head, s, sizeof(Word));
    std::memcpy(&tail, s + bytes - sizeof(Word), sizeof(Word));
    std::memcpy(d, &head, sizeof(Word));
    std::memcpy(d + bytes - sizeof(Word), &tail, sizeof(Word));
}

// memcpy of a few bytes, without the call.
inline void copyShort(void* to, const void* from, XMLSize_t bytes)
{
    struct Word16 {
        std::uint64_t a, b;
    };
    char* d = static_cast<char*>(to);
    const char* s = static_cast<const char*>(from);
    if (bytes > 32)
        std::memcpy(d, s, bytes);
    else if (bytes >= 16)
        copyEnds<Word16>(d, s, bytes);
    else if (bytes >= 8)
        copyEnds<std::uint64_t>(d, s, bytes);
    else if (bytes >= 4)
        copyEnds<std::uint32_t>(d, s, bytes);
    else
        std::memcpy(d, s, bytes);
}

template <class Attr>
inline __attribute__((always_inline)) Attr* newParsedAttr(void* mem, DOMDocumentImpl* doc,
                                                          const DOMPooledNames* names,
                                                          DOMNode* owner, bool specified)
{
    if constexpr (std::is_same<Attr, DOMAttrNSImpl>::value)
        return new (mem) Attr(doc, names, owner, specified);
    else
        return new (mem) Attr(doc, *names, owner, specified);
}

template <class Attr>
inline __attribute__((always_inline)) DOMAttrImpl* parsedAttrWithValue(
    DOMDocumentImpl* doc, const DOMPooledNames* names, DOMNode* owner, bool specified,
    const XMLCh* value, XMLSize_t valueBytes)
{
    // The value right behind the node, as the two would lie one after the
    // other anyway: one bump of the heap for both.
    // valueBytes is at most the room attrValueRoom gives: node and rounded
    // value fit in a shared piece of the heap.
    const XMLSize_t nodeBytes = (sizeof(Attr) + 7) & ~XMLSize_t(7);
    char* mem = static_cast<char*>(
        doc->heapAllocateShared(nodeBytes + ((valueBytes + 7) & ~XMLSize_t(7))));
    Attr* attr = newParsedAttr<Attr>(mem, doc, names, owner, specified);
    XMLCh* copy = reinterpret_cast<XMLCh*>(mem + nodeBytes);
    copyShort(copy, value, valueBytes);
    DOMParsedNodes::setValue(attr, copy);
    return attr;
}

inline XMLSize_t AbstractDOMParser::attrValueRoom(const bool doNamespaces) const
{
    // Released nodes are reused one by one; a value too large for a shared
    // heap block goes apart, as it always has.
    return fDocument->hasReleasedNodes() ? 0 : sharedAttrValueRoom(doNamespaces);
}

inline XMLSize_t AbstractDOMParser::sharedAttrValueRoom(const bool doNamespaces)
{
    const XMLSize_t nodeBytes = doNamespaces ? (sizeof(DOMAttrNSImpl) + 7) & ~XMLSize_t(7)
                                             : (sizeof(DOMAttrImpl) + 7) & ~XMLSize_t(7);
    // A multiple of 8, so that a value within it still fits once rounded.
    const XMLSize_t limit = XMLInitializer::fgDOMHeapMaxSubAllocSize & ~XMLSize_t(7);
    return limit < nodeBytes ? 0 : limit - nodeBytes;
}

inline __attribute__((always_inline)) DOMAttrImpl* AbstractDOMParser::makeParsedAttrValued(
    const DOMPooledNames* names, const bool doNamespaces, const XMLAttr& source, DOMNode* owner,
    const XMLSize_t valueRoom)
{
    if (const XMLCh* value = source.getValue())
        return makeParsedAttrSized(names, doNamespaces, source, owner, valueRoom,
                                   (XMLString::stringLen(value) + 1) * sizeof(XMLCh));
    return makeParsedAttrSized(names, doNamespaces, source, owner, valueRoom, 0);
}

inline __attribute__((always_inline)) DOMAttrImpl* AbstractDOMParser::makeParsedAttrSized(
    const DOMPooledNames* names, const bool doNamespaces, const XMLAttr& source, DOMNode* owner,
    const XMLSize_t valueRoom, const XMLSize_t valueBytes)
{
    const XMLCh* value = source.getValue();
    const bool specified = source.getSpecified();
    if (value && valueBytes <= valueRoom) {
        if (doNamespaces)
            return parsedAttrWithValue<DOMAttrNSImpl>(fDocument, names, owner, specified, value,
                                                      valueBytes);
        return parsedAttrWithValue<DOMAttrImpl>(fDocument, names, owner, specified, value,
                                                valueBytes);
    }
    DOMAttrImpl* attr =
        doNamespaces
            ? static_cast<DOMAttrImpl*>(newParsedAttr<DOMAttrNSImpl>(
                  fDocument->heapAllocate(sizeof(DOMAttrNSImpl), DOMMemoryManager::ATTR_NS_OBJECT),
                  fDocument, names, owner, specified))
            : newParsedAttr<DOMAttrImpl>(
                  fDocument->heapAllocate(sizeof(DOMAttrImpl), DOMMemoryManager::ATTR_OBJECT),
                  fDocument, names, owner, specified);
    if (value) {
        XMLCh* copy = static_cast<XMLCh*>(fDocument->heapAllocate(valueBytes));
        std::memcpy(copy, value, valueBytes);
        DOMParsedNodes::setValue(attr, copy);
    }
    return attr;
}

DOMElement* AbstractDOMParser::createElementNS(const XMLCh* namespaceURI, const XMLCh* elemPrefix,
                                               const XMLCh* localName, const XMLCh* qName)
{
    if (isHint(fNameHint, namespaceURI, elemPrefix, localName, qName))
        return makeParsedElement(fNameHint, true);
    return new (fDocument, DOMMemoryManager::ELEMENT_NS_OBJECT)
        DOMElementNSImpl(fDocument, namespaceURI, elemPrefix, localName, qName);
}

DOMElement* AbstractDOMParser::createElement(const XMLCh* name)
{
    if (fNameHint && fNameHint->qname == name)
        return makeParsedElement(fNameHint, false);
    return new (fDocument, DOMMemoryManager::ELEMENT_OBJECT) DOMElementImpl(fDocument, name);
}

DOMAttrImpl* AbstractDOMParser::createAttrNS(const XMLCh* namespaceURI, const XMLCh* elemPrefix,
                                             const XMLCh* localName, const XMLCh* qName)
{
    if (isHint(fNameHint, namespaceURI, elemPrefix, localName, qName)) {
        fHintTaken = true;
        return makeParsedAttr(fNameHint, true);
    }
    return new (fDocument, DOMMemoryManager::ATTR_NS_OBJECT)
        DOMAttrNSImpl(fDocument, namespaceURI, elemPrefix, localName, qName);
}

DOMAttrImpl* AbstractDOMParser::createAttr(const XMLCh* name)
{
    if (fNameHint && fNameHint->qname == name) {
        fHintTaken = true;
        return makeParsedAttr(fNameHint, false);
    }
    return new (fDocument, DOMMemoryManager::ATTR_OBJECT) DOMAttrImpl(fDocument, name);
}

template <class Node>
inline __attribute__((always_inline)) Node* AbstractDOMParser::makeParsedChars(const XMLCh* s,
                                                                               XMLSize_t len,
                                                                               int objectType)
{
    if (!fDocument->hasReleasedNodes() && !fDocument->hasReleasedBuffers() &&
        len <= DOMBuffer::maxChars()) {
        // Node and text in one piece of the heap, the text last. A piece
        // larger than the heap shares is grown from the node where the
        // current block has room, so that the text can grow there too.
        const XMLSize_t nodeBytes = (sizeof(Node) + 7) & ~XMLSize_t(7);
        const XMLSize_t bytes = nodeBytes + (len + 1) * sizeof(XMLCh);
        char* mem;
        if (bytes <= XMLInitializer::fgDOMHeapMaxSubAllocSize) {
            mem = static_cast<char*>(fDocument->heapAllocate(bytes));
        } else {
            mem = static_cast<char*>(fDocument->heapAllocate(nodeBytes));
            if (!fDocument->growInPlace(mem, nodeBytes, bytes))
                mem = static_cast<char*>(fDocument->heapAllocate(bytes));
        }
        return new (mem) Node(fDocument, reinterpret_cast<XMLCh*>(mem + nodeBytes), s, len);
    }
    return new (fDocument->heapAllocate(
        sizeof(Node), static_cast<DOMMemoryManager::NodeObjectType>(objectType)))
        Node(fDocument, s, len);
}

inline __attribute__((always_inline)) DOMTextImpl* AbstractDOMParser::makeParsedText(
    const XMLCh* s, XMLSize_t len)
{
    return makeParsedChars<DOMTextImpl>(s, len, DOMMemoryManager::TEXT_OBJECT);
}

DOMText* AbstractDOMParser::createText(const XMLCh* s, XMLSize_t len)
{
    return makeParsedText(s, len);
}

DOMCDATASection* AbstractDOMParser::createCDATASection(const XMLCh* s, XMLSize_t len)
{
    return new (fDocument, DOMMemoryManager::CDATA_SECTION_OBJECT)
        DOMCDATASectionImpl(fDocument, s, len);
}

void AbstractDOMParser::appendToCurrentParent(DOMNode* node)
{
    castToParentImpl(fCurrentParent)->appendChildFast(fCurrentParent, node);
}

inline __attribute__((always_inline)) void AbstractDOMParser::appendParsedChild(
    DOMNode* child, DOMNodeImpl& node, DOMChildNode& kid)
{
    DOMNode* parent = fCurrentParent;
    NameCache::KidSlot& known = fNameCache->kidSlot(parent);
    if (known.gen == fNameCache->generation() && known.parent == parent) {
        DOMParentNode* parentPart = known.parentPart;
        DOMNode* first = parentPart->fFirstChild;
        if (!first) {
            node.attachTo(parent);
            node.isFirstChild(true);
            kid.nextSibling = nullptr;
            kid.previousSibling = child;
            parentPart->fFirstChild = child;
            known.first = child;
            known.firstPart = &kid;
            known.last = child;
            known.lastPart = &kid;
            return;
        }
        // The links are as the last append left them (the application may
        // have changed the children since): link after the known last child.
        if (first == known.first && known.firstPart->previousSibling == known.last) {
            node.attachTo(parent);
            kid.nextSibling = nullptr;
            kid.previousSibling = known.last;
            known.lastPart->nextSibling = child;
            known.firstPart->previousSibling = child;
            known.last = child;
            known.lastPart = &kid;
            return;
        }
    }
    appendUnknownChild(child, node, kid);
}

void AbstractDOMParser::appendUnknownChild(DOMNode* child, DOMNodeImpl& node, DOMChildNode& kid)
{
    DOMNode* parent = fCurrentParent;
    NameCache::KidSlot& known = fNameCache->kidSlot(parent);
    DOMParentNode* parentPart = castToParentImpl(parent);
    parentPart->appendChildParts(parent, child, node, kid);
    DOMNode* first = parentPart->fFirstChild;
    known = NameCache::KidSlot{fNameCache->generation(), parent, parentPart, first,
                               first == child ? &kid : castToChildImpl(first), child, &kid,
                               nullptr};
}

// ---------------------------------------------------------------------------
// Document callbacks
// ---------------------------------------------------------------------------
void AbstractDOMParser::resetDocument()
{
    reset();
}

void AbstractDOMParser::startDocument()
{
    DOMImplementation* impl = fImplementationFeatures
                                  ? DOMImplementationRegistry::getDOMImplementation(fImplementationFeatures)
                                  : DOMImplementation::getImplementation();
    if (!impl)
        impl = DOMImplementation::getImplementation();
    fDocument = castToDocumentImpl(impl->createDocument(fMemoryManager));
    fDocument->setOwner(this);
    fBuildingDocument = true;
    fNameCache->newGeneration();
    fOwnFactories = !fGeneralPathOnly && typeid(*this) == typeid(TarkelDOMParser);
    // This parser's own text handling takes chunks in a row as one; a
    // subclass may look at each.
    fCore.scanner()->setCharDataMerger(fOwnFactories ? this : nullptr);
    fCurrentParent = fDocument;
    fCurrentNode = fDocument;
    endText();
    // The scanner has checked what the document's checks would.
    fDocument->setErrorChecking(false);
    fDocument->setDocumentURI(fCore.scanner()->getLocator()->getSystemId());
    fDocument->setInputEncoding(fCore.scanner()->getReaderMgr()->getCurrentEncodingStr());
}

void AbstractDOMParser::endDocument()
{
    documentBuilt();
    endText();
    fDocument->setErrorChecking(true);
    if (fDocumentType && fCore.scanner()->getDoNamespaces())
        fDocumentType->setReadOnly(true, true);
}

void AbstractDOMParser::XMLDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr,
                                const XMLCh* const standaloneStr, const XMLCh* const actualEncStr)
{
    fDocument->setXmlStandalone(XMLString::equals(standaloneStr, kYes));
    // Any other version was reported by the scanner; the document cannot hold it.
    if (XMLString::equals(versionStr, XMLUni::fgVersion1_0) ||
        XMLString::equals(versionStr, XMLUni::fgVersion1_1))
        fDocument->setXmlVersion(versionStr);
    fDocument->setXmlEncoding(encodingStr);
    fDocument->setInputEncoding(actualEncStr);
}

const XMLCh* AbstractDOMParser::pooledURI(unsigned int uriId)
{
    NameCache::UriSlot* slot = fNameCache->uriSlot(uriId);
    if (slot && slot->gen == fNameCache->generation())
        return slot->uri;
    const XMLCh* uri = fDocument->getPooledString(fCore.scanner()->getURIText(uriId));
    if (slot) {
        slot->gen = fNameCache->generation();
        slot->uri = uri;
    }
    return uri;
}

inline __attribute__((always_inline)) const DOMPooledNames* AbstractDOMParser::elementNames(const XMLElementDecl& elemDecl,
                                                             const unsigned int urlId,
                                                             const XMLCh* const elemPrefix,
                                                             const bool doNamespaces)
{
    // getBaseName and getFullName, without the calls.
    const QName* declName = elemDecl.getElementName();
    const XMLCh* name =
        declName ? (doNamespaces ? declName->getLocalPart() : declName->getRawName()) : nullptr;
    NameCache::ElemSlot& slot = fNameCache->elemSlot(&elemDecl);
    fElemSlot = &slot;
    if (fNameCache->isCurrent(slot) && slot.declName == name && slot.uriId == urlId &&
        slot.namespaces == doNamespaces && sameText(slot.keyPrefix, elemPrefix))
        return slot.names;
    return newElementNames(slot, elemDecl, name, urlId, elemPrefix, doNamespaces);
}

const DOMPooledNames* AbstractDOMParser::newElementNames(ElemSlot& slot,
                                                         const XMLElementDecl& elemDecl,
                                                         const XMLCh* const name,
                                                         const unsigned int urlId,
                                                         const XMLCh* const elemPrefix,
                                                         const bool doNamespaces)
{
    // The same declaration and tag prefix: at most the namespace changed.
    const bool sameName = fNameCache->isCurrent(slot) &&
                          (slot.declName == name || sameText(slot.keyName, name)) &&
                          sameText(slot.keyPrefix, elemPrefix);
    if (sameName && slot.uriId == urlId && slot.namespaces == doNamespaces)
        return slot.names;

    DOMPooledNames names;
    const XMLCh* keyName = sameName ? slot.keyName : fDocument->getPooledString(name);
    const XMLCh* keyPrefix = sameName ? slot.keyPrefix
                             : elemPrefix && *elemPrefix ? fDocument->getPooledString(elemPrefix)
                                                         : nullptr;
    if (!doNamespaces || urlId == fCore.scanner()->getEmptyNamespaceId()) {
        // Without a namespace the element is known by its local name alone.
        names = DOMPooledNames{keyName, keyName, nullptr, nullptr, 0};
    } else {
        const XMLCh* text = pooledURI(urlId);
        const XMLCh* uri = text && *text ? text : nullptr;
        if (keyPrefix && !unboundPrefix(keyPrefix, uri)) {
            // A prefixed name made before is prefix:local already.
            names.qname = sameName && slot.names->prefix
                              ? slot.names->qname
                              : fDocument->getQualifiedName(keyPrefix, keyName);
            names.local = keyName;
            names.prefix = keyPrefix;
        } else {
            names = DOMPooledNames{keyName, keyName, nullptr, nullptr, 0};
        }
        names.uri = pooledMapped(names.prefix, uri, DOMNode::ELEMENT_NODE);
    }
    // The attributes remembered for the element's places are kept under
    // their own namespace ids: a new namespace of the element leaves them.
    if (!sameName || slot.namespaces != doNamespaces) {
        fNameCache->claim(slot, &elemDecl);
        for (XMLSize_t i = 0; i < NameCache::kAttrMemo; ++i)
            slot.lastAttrs[i] = nullptr;
        slot.orderCount = 0;
        fNameCache->clearTable(slot);
    }
    slot.uriId = urlId;
    slot.namespaces = doNamespaces;
    slot.keyName = keyName;
    slot.keyPrefix = keyPrefix;
    slot.declName = name;
    slot.names = fDocument->makeNames(names.qname, names.local, names.prefix, names.uri);
    return slot.names;
}

inline __attribute__((always_inline)) const DOMPooledNames* AbstractDOMParser::attributeNames(const XMLAttr& attr,
                                                              const XMLSize_t index,
                                                              const bool doNamespaces)
{
    const unsigned int memoURI = doNamespaces ? attr.getURIId() : ~0u;
    if (index < NameCache::kAttrMemo && fElemSlot) {
        const DOMPooledNames* last = fElemSlot->lastAttrs[index];
        if (last && fElemSlot->lastAttrURIs[index] == memoURI && sameName(last->qname, attr.getQName()))
            return last;
    }
    return otherAttributeNames(attr, index, memoURI, doNamespaces);
}

const DOMPooledNames* AbstractDOMParser::otherAttributeNames(const XMLAttr& attr,
                                                            const XMLSize_t index,
                                                            const unsigned int memoURI,
                                                            const bool doNamespaces)
{
    const XMLCh* qname = attr.getQName();
    ElemSlot* memo = index < NameCache::kAttrMemo ? fElemSlot : nullptr;
    // A name met lately, in whatever place of whatever tag.
    XMLUInt32 length = 0;
    while (qname[length])
        ++length;
    // The name in this place before, in another namespace: its parts hold,
    // and so does the order of the tag's attributes by qualified name.
    const DOMPooledNames* parts = nullptr;
    if (memo && doNamespaces) {
        const DOMPooledNames* last = memo->lastAttrs[index];
        if (last && sameText(last->qname, qname))
            parts = last;
    }
    const DOMPooledNames* found = nullptr;
    NameCache::RecentSlot* recent = length ? fNameCache->recentSlots(qname, length) : nullptr;
    if (recent) {
        if (fNameCache->holds(recent[0], qname, length, memoURI))
            found = recent[0].names;
        else if (fNameCache->holds(recent[1], qname, length, memoURI))
            found = recent[1].names;
    }
    if (!found) {
        found = lookUpAttributeNames(attr, doNamespaces, parts);
        if (recent) {
            recent[1] = recent[0];
            recent[0] = NameCache::RecentSlot{fNameCache->generation(), memoURI, length, found};
        }
    }
    if (memo) {
        memo->lastAttrs[index] = found;
        memo->lastAttrURIs[index] = memoURI;
        // A new namespace may make two names of the tag one expanded name:
        // the tag checks before it takes the order (see startElement).
        if (parts)
            fMemoURIsMoved = true;
        else
            memo->orderCount = 0;
    }
    return found;
}

const XMLCh* AbstractDOMParser::pooledMapped(const XMLCh* prefix, const XMLCh* uri,
                                             const short nodeType)
{
    // The URI the node stores is the one given (pooled already) unless a
    // reserved prefix maps it to its own.
    const XMLCh* mapped = DOMNodeImpl::mapPrefix(prefix, uri, nodeType);
    return mapped == uri ? uri : fDocument->getPooledString(mapped);
}

const DOMPooledNames* AbstractDOMParser::qualifiedNameParts(const XMLAttr& attr, const XMLCh* qname,
                                                           const XMLUInt32 length,
                                                           const XMLUInt32 hash)
{
    {
        NameCache::AttrSlot& slot = fNameCache->attrSlot(qname, length, hash, kAnyURI);
        if (fNameCache->isCurrent(slot))
            return slot.names;
    }
    const XMLCh* pooledQName = fDocument->getPooledNString(qname, length);
    const XMLCh* prefix = attr.getPrefix();
    const DOMPooledNames* parts =
        prefix && *prefix
            ? fDocument->makeNames(pooledQName, fDocument->getPooledString(attr.getName()),
                                   fDocument->getPooledString(prefix), nullptr)
            : fDocument->makeNames(pooledQName, pooledQName, nullptr, nullptr);
    NameCache::AttrSlot& slot = fNameCache->attrSlot(qname, length, hash, kAnyURI);
    fNameCache->claim(slot);
    slot.uriId = kAnyURI;
    slot.hash = hash;
    slot.length = length;
    slot.names = parts;
    return parts;
}

const DOMPooledNames* AbstractDOMParser::lookUpAttributeNames(const XMLAttr& attr,
                                                             const bool doNamespaces,
                                                             const DOMPooledNames* parts)
{
    const XMLCh* qname = attr.getQName();
    XMLUInt32 length = 0;
    const XMLUInt32 hash = fNameCache->hashName(qname, length);
    // Without namespaces the qualified name is the whole key.
    const unsigned int uriId = doNamespaces ? attr.getURIId() : ~0u;
    const NameCache::UriSlot* keyed = doNamespaces ? fNameCache->uriSlot(uriId) : nullptr;
    if (!keyed || keyed->attrGen == fNameCache->generation()) {
        NameCache::AttrSlot& slot = fNameCache->attrSlot(qname, length, hash, uriId);
        if (fNameCache->isCurrent(slot))
            return slot.names;
    }

    DOMPooledNames names;
    if (doNamespaces) {
        // The parts of the qualified name, whatever its namespace, are kept
        // under the name alone: a name seen in many namespaces splits once.
        names = parts ? *parts : *qualifiedNameParts(attr, qname, length, hash);
        const XMLCh* prefix = attr.getPrefix();
        unsigned int attrURIId = uriId;
        if ((!prefix || !*prefix) && XMLString::equals(attr.getName(), kXmlns))
            attrURIId = fCore.scanner()->getXMLNSNamespaceId();
        const XMLCh* text =
            attrURIId == fCore.scanner()->getEmptyNamespaceId() ? nullptr : pooledURI(attrURIId);
        const XMLCh* uri = text && *text ? text : nullptr;
        if (unboundPrefix(names.prefix, uri)) {
            names.prefix = nullptr;
            names.qname = names.local;
        }
        names.uri = pooledMapped(names.prefix, uri, DOMNode::ATTRIBUTE_NODE);
    } else {
        names.qname = fDocument->getPooledNString(qname, length);
        names.local = names.qname;
        names.prefix = nullptr;
        names.uri = nullptr;
    }
    // Found again: the look-ups above may have moved the table.
    NameCache::AttrSlot& slot = fNameCache->attrSlot(qname, length, hash, uriId);
    fNameCache->claim(slot);
    slot.uriId = uriId;
    slot.hash = hash;
    slot.length = length;
    slot.names = fDocument->makeNames(names.qname, names.local, names.prefix, names.uri);
    // Looked up again: pooledURI may have moved the slots.
    if (NameCache::UriSlot* marked = doNamespaces ? fNameCache->uriSlot(uriId) : nullptr)
        marked->attrGen = fNameCache->generation();
    return slot.names;
}

// Two of the names (with namespaces) have the same local name and URI.
bool AbstractDOMParser::sharedExpandedName(const DOMPooledNames* const* names,
                                           const XMLSize_t count)
{
    for (XMLSize_t i = 1; i < count; ++i) {
        for (XMLSize_t j = 0; j < i; ++j) {
            if (names[i]->local == names[j]->local && names[i]->uri == names[j]->uri)
                return true;
        }
    }
    return false;
}

// Clears the name hint whatever way the factory call ends.
namespace {
class HintScope {
public:
    HintScope(const DOMPooledNames*& hint, const DOMPooledNames* names) : fHint(hint)
    {
        hint = names;
    }
    ~HintScope() { fHint = nullptr; }

private:
    HintScope(const HintScope&) = delete;
    HintScope& operator=(const HintScope&) = delete;
    const DOMPooledNames*& fHint;
};
} // namespace

inline __attribute__((always_inline)) void AbstractDOMParser::appendParsedElement(
    DOMElement* elem, DOMElementImpl* elemImpl)
{
    // At document level the document's child rules apply (one root element).
    // A parse that goes on after a fatal error may start another element
    // there: it is built apart from the document, which keeps its root.
    if (fCurrentParent == fDocument) {
        if (!fDocument->getDocumentElement())
            fCurrentParent->appendChild(elem);
    } else
        appendParsedChild(elem, elemImpl->fNode, elemImpl->fChild);
}

inline __attribute__((always_inline)) void AbstractDOMParser::enterParsedElement(
    DOMElement* elem, DOMElementImpl* elemImpl)
{
    // The new element has no children yet.
    fNameCache->kidSlot(elem) = NameCache::KidSlot{fNameCache->generation(), elem,
                                                   &elemImpl->fParent, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr};
    fCurrentParent = elem;
    fCurrentNode = elem;
    fWithinElement = true;
}

// Attributes of the declaration with a default value, kept as the
// element's defaults.
__attribute__((noinline)) void AbstractDOMParser::addDeclaredDefaults(
    const XMLElementDecl& elemDecl, DOMElementImpl* elemImpl, const bool doNamespaces)
{
    const unsigned int emptyId = fCore.scanner()->getEmptyNamespaceId();
    XMLAttDefList& defs = elemDecl.getAttDefList();
    const XMLSize_t defCount = defs.getAttDefCount();
    for (XMLSize_t i = 0; i < defCount; ++i) {
        const XMLAttDef& def = defs.getAttDef(i);
        const XMLAttDef::DefAttTypes defType = def.getDefaultType();
        if (defType != XMLAttDef::Default && defType != XMLAttDef::Fixed)
            continue;
        DOMAttrImpl* defAttr;
        DOMNode* replaced;
        if (doNamespaces) {
            const XMLCh* fullName = def.getFullName();
            unsigned int uriId;
            if (XMLString::equals(fullName, kXmlns)) {
                uriId = fCore.scanner()->getXMLNSNamespaceId();
            } else {
                XMLBufBid prefixBuf(&fBufMgr);
                int colonPos = -1;
                uriId = fCore.scanner()->resolveQName(fullName, prefixBuf.getBuffer(),
                                               ElemStack::AttributeMode, colonPos);
            }
            const XMLCh* uri = uriId == emptyId ? nullptr : fCore.scanner()->getURIText(uriId);
            defAttr = asAttrImpl(fDocument->createAttributeNS(uri, fullName));
            replaced = elemImpl->setDefaultAttributeNodeNS(defAttr);
        } else {
            defAttr = asAttrImpl(fDocument->createAttribute(def.getFullName()));
            replaced = elemImpl->setDefaultAttributeNode(defAttr);
        }
        if (replaced)
            replaced->release();
        if (def.getValue())
            defAttr->setValueFast(def.getValue());
        defAttr->setSpecified(false);
        if (fCreateSchemaInfo)
            defAttr->setSchemaTypeInfo(dtdTypeInfo(def.getType()));
    }
}

#ifndef NDEBUG
bool AbstractDOMParser::agreesWithGeneralPath(const DOMElementImpl* elemImpl,
                                              const XMLElementDecl& elemDecl,
                                              const unsigned int urlId,
                                              const XMLCh* const elemPrefix,
                                              const RefVectorOf<XMLAttr>& attrList,
                                              const XMLSize_t attrCount,
                                              const bool doNamespaces) const
{
    // The repeat check below compares each name with every other: a tag of
    // more attributes than this is left to the tests of the many-attribute
    // placement against one-by-one insertion, so that a debug build stays
    // linear on tags of tens of thousands of attributes.
    constexpr XMLSize_t kCheckedAttrs = 256;
    if (attrCount > kCheckedAttrs)
        return true;
    const XMLScanner* scanner = fCore.scanner();
    auto uriOf = [scanner](unsigned int id) -> const XMLCh* {
        if (id == scanner->getEmptyNamespaceId())
            return nullptr;
        const XMLCh* text = scanner->getURIText(id);
        return text && *text ? text : nullptr;
    };
    auto same = [](const XMLCh* a, const XMLCh* b) {
        return XMLString::equals(a && *a ? a : nullptr, b && *b ? b : nullptr);
    };
    const DOMElement* elem = elemImpl;
    if (!doNamespaces) {
        if (!same(elem->getTagName(), elemDecl.getFullName()))
            return false;
    } else {
        const XMLCh* uri = uriOf(urlId);
        const XMLCh* prefix = uri && elemPrefix && *elemPrefix && !unboundPrefix(elemPrefix, uri)
                                  ? elemPrefix
                                  : nullptr;
        if (!same(elem->getLocalName(), elemDecl.getBaseName()) || !same(elem->getPrefix(), prefix)
            || !same(elem->getNamespaceURI(), DOMNodeImpl::mapPrefix(prefix, uri, DOMNode::ELEMENT_NODE)))
            return false;
    }
    auto uriIdOf = [scanner](const XMLAttr& source) {
        const XMLCh* prefix = source.getPrefix();
        if ((!prefix || !*prefix) && XMLString::equals(source.getName(), kXmlns))
            return scanner->getXMLNSNamespaceId();
        return source.getURIId();
    };
    // After an error the scanner may report a name twice (or, with
    // namespaces, one expanded name under two prefixes): one of them then
    // takes the other's place, and only the names that stand alone are
    // checked one by one.
    // The namespace a name has in the tree (none for a prefix left unbound).
    auto treeURI = [&](const XMLAttr& source) {
        const XMLCh* uri = uriOf(uriIdOf(source));
        return unboundPrefix(source.getPrefix(), uri) ? nullptr : uri;
    };
    auto repeated = [&](XMLSize_t index) {
        const XMLAttr& one = *attrList.elementAt(index);
        for (XMLSize_t other = 0; other < attrCount; ++other) {
            const XMLAttr& two = *attrList.elementAt(other);
            if (other != index
                && (XMLString::equals(one.getQName(), two.getQName())
                    || (doNamespaces && same(treeURI(one), treeURI(two))
                        && XMLString::equals(one.getName(), two.getName()))))
                return true;
        }
        return false;
    };
    XMLSize_t alone = 0;
    for (XMLSize_t index = 0; index < attrCount; ++index)
        alone += !repeated(index);
    const DOMAttrMapImpl* map = DOMParsedNodes::attributes(elemImpl);
    const XMLSize_t held = map ? map->length() : 0;
    // Each owned by the element.
    for (XMLSize_t i = 0; i < held; ++i) {
        if (static_cast<const DOMAttr*>(map->item(i))->getOwnerElement() != elem)
            return false;
    }
    // A repeated name takes the place of the first, under its own name, so
    // the map need not be sorted then: the trees of both paths are compared
    // whole by the fuzz target.
    if (alone != attrCount)
        return true;
    // Sorted by qualified name.
    if (held < attrCount || (held > attrCount && !elemDecl.hasAttDefs()))
        return false;
    for (XMLSize_t i = 1; i < held; ++i) {
        if (XMLString::compareString(map->item(i - 1)->getNodeName(), map->item(i)->getNodeName()) >= 0)
            return false;
    }
    for (XMLSize_t index = 0; index < attrCount; ++index) {
        if (repeated(index))
            continue;
        const XMLAttr& source = *attrList.elementAt(index);
        const XMLCh* written = source.getPrefix();
        const bool unbound = doNamespaces && unboundPrefix(written, uriOf(uriIdOf(source)));
        const DOMNode* attr = map->getNamedItem(unbound ? source.getName() : source.getQName());
        if (!attr || !same(attr->getNodeValue(), source.getValue())
            || static_cast<const DOMAttr*>(attr)->getSpecified() != source.getSpecified())
            return false;
        if (doNamespaces) {
            const XMLCh* prefix = unbound ? nullptr : source.getPrefix();
            if (!same(attr->getLocalName(), source.getName())
                || !same(attr->getNamespaceURI(),
                         DOMNodeImpl::mapPrefix(prefix && *prefix ? prefix : nullptr,
                                                uriOf(uriIdOf(source)), DOMNode::ATTRIBUTE_NODE)))
                return false;
        }
    }
    return true;
}
#endif

// The element as the scanner names it, through the factories.
DOMElement* AbstractDOMParser::makeGeneralElement(const XMLElementDecl& elemDecl,
                                                  const unsigned int urlId,
                                                  const XMLCh* const elemPrefix,
                                                  const bool doNamespaces)
{
    if (!doNamespaces)
        return createElement(elemDecl.getFullName());
    const XMLCh* local = elemDecl.getBaseName();
    if (urlId == fCore.scanner()->getEmptyNamespaceId())
        return createElementNS(nullptr, nullptr, local, local);
    const XMLCh* text = fCore.scanner()->getURIText(urlId);
    const XMLCh* uri = text && *text ? text : nullptr;
    if (!elemPrefix || !*elemPrefix || unboundPrefix(elemPrefix, uri))
        return createElementNS(uri, nullptr, local, local);
    XMLBufBid qname(&fBufMgr);
    qname.set(elemPrefix);
    qname.append(u':');
    qname.append(local);
    return createElementNS(uri, elemPrefix, local, qname.getRawBuffer());
}

// Each attribute through the factories and into the map on its own, as the
// map's unchecked setters place it.
void AbstractDOMParser::addGeneralAttributes(const RefVectorOf<XMLAttr>& attrList,
                                             const XMLSize_t attrCount,
                                             DOMElementImpl* elemImpl, const bool doNamespaces)
{
    DOMAttrMapImpl* map = elemImpl->parsedAttributeMap(fDocument, attrCount);
    XMLScanner* scanner = fCore.scanner();
    for (XMLSize_t index = 0; index < attrCount; ++index) {
        const XMLAttr& source = *attrList.elementAt(index);
        DOMAttrImpl* attr;
        if (doNamespaces) {
            const XMLCh* prefix = source.getPrefix();
            unsigned int uriId = source.getURIId();
            if ((!prefix || !*prefix) && XMLString::equals(source.getName(), kXmlns))
                uriId = scanner->getXMLNSNamespaceId();
            const XMLCh* text =
                uriId == scanner->getEmptyNamespaceId() ? nullptr : scanner->getURIText(uriId);
            const XMLCh* uri = text && *text ? text : nullptr;
            if (unboundPrefix(prefix, uri))
                attr = createAttrNS(nullptr, nullptr, source.getName(), source.getName());
            else
                attr = createAttrNS(uri, prefix && *prefix ? prefix : nullptr, source.getName(),
                                    source.getQName());
        } else {
            attr = createAttr(source.getQName());
        }
        attr->setValueFast(source.getValue());
        attr->setSpecified(source.getSpecified());
        const XMLAttDef::AttTypes type = source.getType();
        if (type == XMLAttDef::ID) {
            fDocument->getOrCreateNodeIDMap()->add(attr);
            attr->fNode.isIdAttr(true);
        }
        if (fCreateSchemaInfo)
            attr->setSchemaTypeInfo(dtdTypeInfo(type));
        if (doNamespaces)
            map->setNamedItemNSFast(attr);
        else
            map->setNamedItemFast(attr);
    }
}

__attribute__((noinline)) void AbstractDOMParser::startOtherElement(
    const XMLElementDecl& elemDecl, const unsigned int urlId, const XMLCh* const elemPrefix,
    const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, const bool isEmpty,
    const bool isRoot)
{
    endText();
    const bool doNamespaces = fCore.scanner()->getDoNamespaces();
    const bool ownFactories = fOwnFactories;
    DOMElement* elem;
    DOMElementImpl* elemImpl;
    if (fGeneralPathOnly) {
        elem = makeGeneralElement(elemDecl, urlId, elemPrefix, doNamespaces);
        elemImpl = static_cast<DOMElementImpl*>(elem);
    } else {
        const DOMPooledNames* names = elementNames(elemDecl, urlId, elemPrefix, doNamespaces);
        if (ownFactories) {
            elemImpl = makeParsedElement(names, doNamespaces);
            elem = elemImpl;
        } else {
            HintScope hint(fNameHint, names);
            elem = doNamespaces
                       ? createElementNS(names->uri, names->prefix, names->local, names->qname)
                       : createElement(names->qname);
            elemImpl = static_cast<DOMElementImpl*>(elem);
        }
    }

    if (attrCount && fGeneralPathOnly) {
        addGeneralAttributes(attrList, attrCount, elemImpl, doNamespaces);
    } else if (attrCount) {
        DOMAttrMapImpl* map = elemImpl->parsedAttributeMap(fDocument, attrCount);
        // The attributes of a start tag go into the map together.
        const XMLSize_t kBatch = 64;
        DOMNode* made[kBatch];
        const DOMPooledNames* madeNames[kBatch];
        bool allPooled = true;
        const bool batch = attrCount <= kBatch && map->length() == 0;
        // Tags of more attributes than the memo holds find them, and their
        // order, in the element's table.
        DOMParserNameCache::AttrTable* table = batch && fElemSlot && attrCount > NameCache::kAttrMemo
                               ? &fNameCache->attrTable(*fElemSlot)
                               : nullptr;
        const DOMParserNameCache::AttrTable::Entry* entries[kBatch];
        bool ranked = table != nullptr;
        // Ranks as found; a name added to the table during the tag may move
        // them, and they are read again at the end.
        unsigned char ranks[kBatch];
        bool tableGrown = false;
        bool twins = false;
        fMemoURIsMoved = false;
        // Other tags' attributes go into the map together at the end too.
        if (!batch)
            manyAttrSlots(attrCount);
        // The loop in four forms: for the parser's own factories (nodes made
        // here, owned and valued as made) or derived ones, with namespaces
        // or without.
        auto addAll = [&](auto ownTag, auto namespacesTag) {
            constexpr bool kOwn = decltype(ownTag)::value;
            constexpr bool kNamespaces = decltype(namespacesTag)::value;
            // Nothing in the loop releases nodes.
            const XMLSize_t valueRoom = kOwn ? attrValueRoom(kNamespaces) : 0;
            for (XMLSize_t index = 0; index < attrCount; ++index) {
                const XMLAttr* oneAttrib = attrList.elementAt(index);
                const DOMPooledNames* names;
                if (table) {
                    const unsigned int uriId = kNamespaces ? oneAttrib->getURIId() : ~0u;
                    const XMLCh* qname = oneAttrib->getQName();
                    const DOMParserNameCache::AttrTable::Entry* entry = table->find(qname, uriId);
                    if (entry) {
                        names = entry->names;
                        ranks[index] = entry->rank;
                        twins |= entry->twin;
                    } else {
                        names = attributeNames(*oneAttrib, index, kNamespaces);
                        entry = table->add(uriId, names, kNamespaces);
                        ranked = ranked && entry;
                        tableGrown = true;
                    }
                    entries[index] = entry;
                } else {
                    names = attributeNames(*oneAttrib, index, kNamespaces);
                }
                DOMAttrImpl* attr;
                if constexpr (kOwn) {
                    attr = makeParsedAttrValued(names, kNamespaces, *oneAttrib, elemImpl,
                                                valueRoom);
                } else {
                    HintScope hint(fNameHint, names);
                    fHintTaken = false;
                    attr = kNamespaces
                               ? createAttrNS(names->uri, names->prefix, names->local, names->qname)
                               : createAttr(names->qname);
                }
                if (!batch) {
                    fManyAttrs[index] = attr;
                } else {
                    made[index] = attr;
                    madeNames[index] = names;
                    if constexpr (!kOwn)
                        allPooled = allPooled && fHintTaken;
                }
                if constexpr (!kOwn) {
                    // A node of this library's own, fresh from the factory,
                    // takes its value as a string directly.
                    if (fHintTaken) {
                        if (const XMLCh* value = oneAttrib->getValue()) {
                            const XMLSize_t bytes = (XMLString::stringLen(value) + 1) * sizeof(XMLCh);
                            XMLCh* copy = static_cast<XMLCh*>(fDocument->heapAllocate(bytes));
                            std::memcpy(copy, value, bytes);
                            DOMParsedNodes::setValue(attr, copy);
                        }
                    } else {
                        attr->setValueFast(oneAttrib->getValue());
                    }
                }
                const XMLAttDef::AttTypes type = oneAttrib->getType();
                if (type == XMLAttDef::ID) {
                    fDocument->getOrCreateNodeIDMap()->add(attr);
                    attr->fNode.isIdAttr(true);
                }
                if constexpr (!kOwn) {
                    if (fHintTaken)
                        attr->fNode.isSpecified(oneAttrib->getSpecified());
                    else
                        attr->setSpecified(oneAttrib->getSpecified());
                }
                if (fCreateSchemaInfo)
                    attr->setSchemaTypeInfo(dtdTypeInfo(type));
            }
        };
        if (ownFactories) {
            if (doNamespaces)
                addAll(std::true_type(), std::true_type());
            else
                addAll(std::true_type(), std::false_type());
            fHintTaken = true;
        } else if (doNamespaces) {
            addAll(std::false_type(), std::true_type());
        } else {
            addAll(std::false_type(), std::false_type());
        }
        ElemSlot* slot = fElemSlot;
        const bool urisMoved = fMemoURIsMoved;
        fMemoURIsMoved = false;
        // The order of the memo holds for a tag of its names alone, unless a
        // name of the memo took a new namespace and two names now share one
        // expanded name.
        const bool inMemoOrder = batch && allPooled && slot && !(ranked && allPooled) &&
                                 attrCount <= NameCache::kAttrMemo &&
                                 slot->orderCount == attrCount &&
                                 !(urisMoved && sharedExpandedName(madeNames, attrCount));
        if (urisMoved && slot && !inMemoOrder)
            slot->orderCount = 0;
        DOMAttrMapImpl::ParsedTag tag{batch ? made : fManyAttrs, attrCount, doNamespaces,
                                      ownFactories, nullptr, nullptr, nullptr, false};
        if (batch && allPooled)
            tag.names = madeNames;
        // The element's memo gives or learns the order of tags it holds
        // whole (the table's ranks serve larger ones).
        const bool memoOrder = batch && allPooled && slot && attrCount <= NameCache::kAttrMemo
                               && !(ranked && allPooled);
        if (ranked && allPooled) {
            if (tableGrown) {
                for (XMLSize_t index = 0; index < attrCount && ranked; ++index) {
                    ranked = !entries[index]->twin;
                    ranks[index] = entries[index]->rank;
                }
            } else {
                ranked = !twins;
            }
            if (ranked)
                tag.ranks = ranks;
        } else if (memoOrder) {
            tag.order = slot->order;
            tag.orderKnown = inMemoOrder;
        }
        const DOMAttrMapImpl::Placed placed = map->adoptParsed(tag);
        if (memoOrder && placed != DOMAttrMapImpl::Placed::ByKnownOrder)
            slot->orderCount =
                placed == DOMAttrMapImpl::Placed::OrderLearnt ? static_cast<XMLUInt32>(attrCount) : 0;
    }

    // Defaults of the declaration come back when a defaulted attribute is removed.
    if (elemDecl.hasAttDefs())
        addDeclaredDefaults(elemDecl, elemImpl, doNamespaces);
    assert(agreesWithGeneralPath(elemImpl, elemDecl, urlId, elemPrefix, attrList, attrCount,
                                 doNamespaces));

    appendParsedElement(elem, elemImpl);
    if (isEmpty && ownFactories) {
        // What endElement (this class's own: the parser's type overrides
        // nothing) would do at once: the parent stays current.
        fCurrentNode = elem;
        fWithinElement = fCurrentParent != fDocument;
        return;
    }
    enterParsedElement(elem, elemImpl);
    if (isEmpty)
        endElement(elemDecl, urlId, isRoot, elemPrefix);
}

template <bool kNamespaces>
inline __attribute__((always_inline)) DOMAttrImpl* AbstractDOMParser::makeOwnAttribute(
    const XMLAttr& source, const XMLSize_t index, DOMElementImpl* elemImpl,
    const XMLSize_t valueRoom, const DOMPooledNames*& names)
{
    names = attributeNames(source, index, kNamespaces);
    const XMLCh* value = source.getValue();
    DOMAttrImpl* attr =
        makeParsedAttrSized(names, kNamespaces, source, elemImpl, valueRoom,
                            value ? (XMLString::stringLen(value) + 1) * sizeof(XMLCh) : 0);
    if (source.getType() == XMLAttDef::ID) {
        fDocument->getOrCreateNodeIDMap()->add(attr);
        attr->fNode.isIdAttr(true);
    }
    return attr;
}

template <bool kNamespaces>
inline __attribute__((always_inline)) void AbstractDOMParser::addOwnAttributes(
    const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, DOMElementImpl* elemImpl,
    DOMAttrMapImpl* map, const XMLSize_t valueRoom)
{
    ElemSlot* slot = fElemSlot;
    fMemoURIsMoved = false;
    if (attrCount == 1) {
        // The order of one attribute is known.
        const DOMPooledNames* names;
        map->adoptParsed(makeOwnAttribute<kNamespaces>(*attrList.elementAt(0), 0, elemImpl,
                                                       valueRoom, names));
        slot->order[0] = 0;
        slot->orderCount = 1;
        fMemoURIsMoved = false;
        return;
    }
    DOMNode* made[NameCache::kAttrMemo];
    const DOMPooledNames* madeNames[NameCache::kAttrMemo];
    for (XMLSize_t index = 0; index < attrCount; ++index)
        made[index] = makeOwnAttribute<kNamespaces>(*attrList.elementAt(index), index, elemImpl,
                                                    valueRoom, madeNames[index]);
    const bool urisMoved = fMemoURIsMoved;
    fMemoURIsMoved = false;
    // The memo's order, as in startOtherElement.
    const bool inMemoOrder = slot->orderCount == attrCount &&
                             !(urisMoved && sharedExpandedName(madeNames, attrCount));
    if (urisMoved && !inMemoOrder)
        slot->orderCount = 0;
    const DOMAttrMapImpl::Placed placed = map->adoptParsed(
        {made, attrCount, kNamespaces, true, madeNames, nullptr, slot->order, inMemoOrder});
    if (placed != DOMAttrMapImpl::Placed::ByKnownOrder)
        slot->orderCount =
            placed == DOMAttrMapImpl::Placed::OrderLearnt ? static_cast<XMLUInt32>(attrCount) : 0;
}

void AbstractDOMParser::startElement(const XMLElementDecl& elemDecl, const unsigned int urlId,
                                     const XMLCh* const elemPrefix,
                                     const RefVectorOf<XMLAttr>& attrList,
                                     const XMLSize_t attrCount, const bool isEmpty,
                                     const bool isRoot)
{
    // Anything else than the usual tag takes the general way, which does
    // what this does for the usual one.
    if (!fOwnFactories || attrCount > NameCache::kAttrMemo || fCreateSchemaInfo ||
        fDocument->hasDoctype()) {
        startOtherElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
        return;
    }
    endText();
    const bool doNamespaces = fCore.scanner()->getDoNamespaces();
    const DOMPooledNames* names = elementNames(elemDecl, urlId, elemPrefix, doNamespaces);
    DOMElementImpl* elemImpl;
    // The room for attribute values beside their nodes; nothing of the tag
    // releases nodes.
    XMLSize_t valueRoom = 0;
    if (!attrCount) {
        elemImpl = makeParsedElement(names, doNamespaces);
    } else {
        elemImpl = DOMParsedNodes::elementWithMap(fDocument, names, doNamespaces, attrCount);
        valueRoom = attrValueRoom(doNamespaces);
    }
    DOMElement* elem = elemImpl;
    if (attrCount) {
        if (doNamespaces)
            addOwnAttributes<true>(attrList, attrCount, elemImpl,
                                   DOMParsedNodes::attributes(elemImpl), valueRoom);
        else
            addOwnAttributes<false>(attrList, attrCount, elemImpl,
                                    DOMParsedNodes::attributes(elemImpl), valueRoom);
        fHintTaken = true;
    }
    if (elemDecl.hasAttDefs())
        addDeclaredDefaults(elemDecl, elemImpl, doNamespaces);
    assert(agreesWithGeneralPath(elemImpl, elemDecl, urlId, elemPrefix, attrList, attrCount,
                                 doNamespaces));

    appendParsedElement(elem, elemImpl);
    if (isEmpty) {
        fCurrentNode = elem;
        fWithinElement = fCurrentParent != fDocument;
        return;
    }
    enterParsedElement(elem, elemImpl);
}

inline __attribute__((always_inline)) void AbstractDOMParser::endCurrentParent()
{
    endText();
    fCurrentNode = fCurrentParent;
    fCurrentParent = fCurrentNode->getParentNode();
    if (!fCurrentParent && fDocument) {
        if (fCurrentNode != fDocument) {
            // An element built apart from the document ended (see
            // appendParsedElement): back at document level.
            fCurrentParent = fDocument;
        } else {
            // More ends than starts (a parse going on after errors): stay at
            // the root, or at the document when there is none yet.
            fCurrentNode = fDocument->getDocumentElement();
            if (!fCurrentNode)
                fCurrentNode = fDocument;
            fCurrentParent = fCurrentNode;
        }
    }
}

void AbstractDOMParser::endElement(const XMLElementDecl&, const unsigned int, const bool,
                                   const XMLCh* const)
{
    endCurrentParent();
    if (fCurrentParent == fDocument)
        fWithinElement = false;
}

void AbstractDOMParser::docCharacters(const XMLCh* const chars, const XMLSize_t length,
                                      const bool cdataSection)
{
    if (!fWithinElement)
        return;
    if (cdataSection) {
        endText();
        if (fOwnFactories) {
            DOMCDATASectionImpl* node = makeParsedChars<DOMCDATASectionImpl>(
                chars, length, DOMMemoryManager::CDATA_SECTION_OBJECT);
            appendParsedChild(node, node->fNode, node->fChild);
            fCurrentNode = node;
            return;
        }
        DOMCDATASection* node = createCDATASection(chars, length);
        appendToCurrentParent(node);
        fCurrentNode = node;
        return;
    }
    // Consecutive chunks (text, a character reference, text...) make one node.
    if (fTextDeferred) {
        fPendingText.append(chars, length);
        return;
    }
    if (fCurrentText && fCurrentNode == static_cast<DOMNode*>(fCurrentText)) {
        appendToText(chars, length);
        return;
    }
    if (length > (fOwnFactories ? kSharedTextChars : kDeferredTextChars)) {
        // Long text is gathered before its node is made: its array would
        // have a heap block of its own, which cannot grow where it lies.
        fPendingText.set(chars, length);
        fTextPending = true;
        fTextDeferred = true;
        return;
    }
    DOMText* node = fOwnFactories ? makeParsedText(chars, length) : createText(chars, length);
    fCurrentNode = node;
    if (fOwnFactories || node->getNodeType() == DOMNode::TEXT_NODE) {
        DOMTextImpl* text = static_cast<DOMTextImpl*>(node);
        appendParsedChild(node, text->fNode, text->fChild);
        fCurrentText = text;
    } else {
        appendToCurrentParent(node);
        fCurrentText = nullptr;
    }
}

void AbstractDOMParser::appendToText(const XMLCh* const chars, const XMLSize_t length)
{
    if (fTextPending) {
        fPendingText.append(chars, length);
        return;
    }
    if (fCurrentText->appendDataInPlace(chars, length))
        return;
    // The text no longer grows where it lies: gather the run and copy it
    // once at its end, rather than regrowing the node's array chunk by chunk.
    fPendingText.set(fCurrentText->getData(), fCurrentText->getLength());
    fPendingText.append(chars, length);
    fTextPending = true;
}

void AbstractDOMParser::flushPendingText()
{
    fTextPending = false;
    if (fTextDeferred) {
        fTextDeferred = false;
        DOMText* node = createText(fPendingText.getRawBuffer(), fPendingText.getLen());
        fPendingText.reset();
        appendToCurrentParent(node);
        fCurrentNode = node;
        fCurrentText = node->getNodeType() == DOMNode::TEXT_NODE ? static_cast<DOMTextImpl*>(node)
                                                                  : nullptr;
        return;
    }
    fCurrentText->setParsedData(fPendingText.getRawBuffer(), fPendingText.getLen());
    fPendingText.reset();
}

void AbstractDOMParser::ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length,
                                            const bool)
{
    if (!fWithinElement || !fIncludeIgnorableWhitespace)
        return;
    if (fTextDeferred) {
        fPendingText.append(chars, length);
        return;
    }
    if (fCurrentText && fCurrentNode == static_cast<DOMNode*>(fCurrentText)) {
        appendToText(chars, length);
        return;
    }
    DOMTextImpl* node =
        new (fDocument, DOMMemoryManager::TEXT_OBJECT) DOMTextImpl(fDocument, chars, length);
    node->setIgnorableWhitespace(true);
    appendToCurrentParent(node);
    fCurrentNode = node;
    fCurrentText = node;
}

void AbstractDOMParser::docComment(const XMLCh* const comment)
{
    if (!fCreateCommentNodes)
        return;
    endText();
    DOMNode* node = fDocument->createComment(comment);
    appendToCurrentParent(node);
    fCurrentNode = node;
}

void AbstractDOMParser::docPI(const XMLCh* const target, const XMLCh* const data)
{
    endText();
    // The scanner has checked the target by the document's own XML version,
    // which the document may not know (a declaration with an error): no
    // second check by the document's rules.
    DOMNode* node = new (fDocument, DOMMemoryManager::PROCESSING_INSTRUCTION_OBJECT)
        DOMProcessingInstructionImpl(fDocument, target, data);
    appendToCurrentParent(node);
    fCurrentNode = node;
}

void AbstractDOMParser::startEntityReference(const XMLEntityDecl& entDecl)
{
    const XMLCh* entName = entDecl.getName();
    DOMEntityImpl* entity = nullptr;
    if (fDocumentType) {
        DOMNode* found = fDocumentType->getEntities()->getNamedItem(entName);
        entity = found ? static_cast<DOMEntityImpl*>(static_cast<DOMEntity*>(found)) : nullptr;
    }
    if (entity)
        entity->setInputEncoding(fCore.scanner()->getReaderMgr()->getCurrentEncodingStr());
    fCurrentEntity = entity;
    if (!fCreateEntityReferenceNodes)
        return;
    endText();
    DOMEntityReference* ref = fDocument->createEntityReferenceByParser(entName);
    // Writable while its replacement text is added; read-only again at its end.
    static_cast<DOMEntityReferenceImpl*>(ref)->setReadOnly(false, true);
    appendToCurrentParent(ref);
    fCurrentParent = ref;
    fCurrentNode = ref;
    if (entity)
        entity->setEntityRef(ref);
}

void AbstractDOMParser::endEntityReference(const XMLEntityDecl&)
{
    if (!fCreateEntityReferenceNodes)
        return;
    DOMNode* ref = fCurrentParent;
    endCurrentParent();
    if (ref && ref->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE)
        static_cast<DOMEntityReferenceImpl*>(static_cast<DOMEntityReference*>(ref))
            ->setReadOnly(true, true);
}

// ---------------------------------------------------------------------------
// Entity handler defaults
// ---------------------------------------------------------------------------
void AbstractDOMParser::endInputSource(const InputSource&) {}
bool AbstractDOMParser::expandSystemId(const XMLCh* const, XMLBuffer&) { return false; }
void AbstractDOMParser::resetEntities() {}
InputSource* AbstractDOMParser::resolveEntity(XMLResourceIdentifier*) { return nullptr; }
void AbstractDOMParser::startInputSource(const InputSource&) {}

// ---------------------------------------------------------------------------
// DTD callbacks
// ---------------------------------------------------------------------------
// Literals of the rebuilt internal subset. An id is quoted with the quote it
// does not contain. An entity value or attribute default is written so that
// reading the subset again gives the same value: markup characters, white
// space other than a space, and the characters line-end handling or the
// XML 1.1 rules would change or refuse raw, as character references.
void AbstractDOMParser::appendQuoted(const XMLCh* text, bool escapeValue)
{
    if (escapeValue) {
        fInternalSubset.append(u'"');
        for (const XMLCh* p = text; p && *p; ++p) {
            const XMLCh c = *p;
            const bool asRef = c == u'&' || c == u'%' || c == u'<' || c == u'"' || c < 0x20 ||
                               (c >= 0x7F && c <= 0x9F) || c == 0x2028;
            if (!asRef) {
                fInternalSubset.append(c);
                continue;
            }
            XMLCh digits[8];
            XMLString::binToText(static_cast<unsigned int>(c), digits, 7, 10, fMemoryManager);
            fInternalSubset.append(u"&#");
            fInternalSubset.append(digits);
            fInternalSubset.append(u';');
        }
        fInternalSubset.append(u'"');
        return;
    }
    const XMLCh quote = XMLString::indexOf(text ? text : u"", u'"') >= 0 ? u'\'' : u'"';
    fInternalSubset.append(quote);
    if (text)
        fInternalSubset.append(text);
    fInternalSubset.append(quote);
}

// A null system id has no literal; an empty one (external entity, or a
// notation without public id) is written as "".
void AbstractDOMParser::appendExternalIds(const XMLCh* publicId, const XMLCh* systemId)
{
    if (publicId && *publicId) {
        fInternalSubset.append(u" PUBLIC ");
        appendQuoted(publicId, false);
        if (systemId) {
            fInternalSubset.append(u' ');
            appendQuoted(systemId, false);
        }
    } else if (systemId) {
        fInternalSubset.append(u" SYSTEM ");
        appendQuoted(systemId, false);
    }
}

void AbstractDOMParser::doctypeDecl(const DTDElementDecl& elemDecl, const XMLCh* const publicId,
                                    const XMLCh* const systemId, const bool, const bool)
{
    DOMDocumentType* doctype =
        fDocument->createDocumentType(elemDecl.getFullName(), publicId, systemId);
    fDocumentType = static_cast<DOMDocumentTypeImpl*>(doctype);
    fDocument->setDocumentType(doctype);
}

void AbstractDOMParser::startIntSubset()
{
    if (fDocumentType)
        fDocumentType->setIntSubsetReading(true);
}

void AbstractDOMParser::endIntSubset()
{
    if (!fDocumentType)
        return;
    fDocumentType->setInternalSubset(fInternalSubset.getRawBuffer());
    fDocumentType->setIntSubsetReading(false);
}

void AbstractDOMParser::startExtSubset() {}
void AbstractDOMParser::endExtSubset() {}
void AbstractDOMParser::resetDocType() {}

void AbstractDOMParser::doctypeWhitespace(const XMLCh* const chars, const XMLSize_t length)
{
    if (fDocumentType && fDocumentType->isIntSubsetReading())
        fInternalSubset.append(chars, length);
}

void AbstractDOMParser::doctypeComment(const XMLCh* const comment)
{
    if (!comment || !fDocumentType || !fDocumentType->isIntSubsetReading())
        return;
    fInternalSubset.append(u"<!--");
    fInternalSubset.append(comment);
    fInternalSubset.append(u"-->");
}

void AbstractDOMParser::doctypePI(const XMLCh* const target, const XMLCh* const data)
{
    if (!fDocumentType || !fDocumentType->isIntSubsetReading())
        return;
    fInternalSubset.append(u"<?");
    fInternalSubset.append(target);
    fInternalSubset.append(u' ');
    if (data)
        fInternalSubset.append(data);
    fInternalSubset.append(u"?>");
}

void AbstractDOMParser::elementDecl(const DTDElementDecl& decl, const bool)
{
    if (!fDocumentType || !fDocumentType->isIntSubsetReading())
        return;
    fInternalSubset.append(u"<!ELEMENT ");
    fInternalSubset.append(decl.getFullName());
    const XMLCh* model = decl.getFormattedContentModel();
    if (model && *model) {
        fInternalSubset.append(u' ');
        fInternalSubset.append(model);
    }
    fInternalSubset.append(u'>');
}

void AbstractDOMParser::startAttList(const DTDElementDecl& elemDecl)
{
    if (!fDocumentType || !fDocumentType->isIntSubsetReading())
        return;
    fInternalSubset.append(u"<!ATTLIST ");
    fInternalSubset.append(elemDecl.getFullName());
}

void AbstractDOMParser::attDef(const DTDElementDecl& elemDecl, const DTDAttDef& attDef, const bool)
{
    if (!fDocumentType || !fDocumentType->isIntSubsetReading() || !elemDecl.hasAttDefs())
        return;
    // The white space before the name came through doctypeWhitespace.
    fInternalSubset.append(attDef.getFullName());
    static const XMLCh* const kTypes[] = {u"CDATA",    u"ID",       u"IDREF",    u"IDREFS",
                                          u"ENTITY",   u"ENTITIES", u"NMTOKEN",  u"NMTOKENS",
                                          u"NOTATION"};
    const XMLAttDef::AttTypes type = attDef.getType();
    if (type <= XMLAttDef::Notation) {
        fInternalSubset.append(u' ');
        fInternalSubset.append(kTypes[type]);
    }
    // An enumeration, and the notations a NOTATION attribute allows, in parentheses.
    if (type == XMLAttDef::Enumeration || type == XMLAttDef::Notation) {
        fInternalSubset.append(u" (");
        for (const XMLCh* p = attDef.getEnumeration(); p && *p; ++p)
            fInternalSubset.append(*p == u' ' ? u'|' : *p);
        fInternalSubset.append(u')');
    }
    switch (attDef.getDefaultType()) {
    case XMLAttDef::Fixed: fInternalSubset.append(u" #FIXED"); break;
    case XMLAttDef::Required: fInternalSubset.append(u" #REQUIRED"); break;
    case XMLAttDef::Implied: fInternalSubset.append(u" #IMPLIED"); break;
    default: break;
    }
    if (attDef.getValue()) {
        fInternalSubset.append(u' ');
        appendQuoted(attDef.getValue(), true);
    }
}

void AbstractDOMParser::endAttList(const DTDElementDecl& elemDecl)
{
    if (fDocumentType && fDocumentType->isIntSubsetReading())
        fInternalSubset.append(u'>');
    if (!fDocumentType || !elemDecl.hasAttDefs())
        return;

    // An element of the declared name holding the defaults; elements the
    // document makes later take their default attributes from it.
    const bool doNamespaces = fCore.scanner()->getDoNamespaces();
    DOMElement* defElem = fDocument->createElementNoCheck(elemDecl.getFullName());
    XMLAttDefList& defs = elemDecl.getAttDefList();
    const XMLSize_t count = defs.getAttDefCount();
    for (XMLSize_t i = 0; i < count; ++i) {
        const XMLAttDef& def = defs.getAttDef(i);
        if (!def.getValue())
            continue;
        const XMLCh* name = def.getFullName();
        DOMAttrImpl* attr;
        DOMNode* replaced;
        if (doNamespaces) {
            const int colon = XMLString::indexOf(name, u':');
            const XMLCh* uri = nullptr;
            if (colon < 0) {
                if (XMLString::equals(name, kXmlns))
                    uri = XMLUni::fgXMLNSURIName;
            } else {
                // Namespaces are not known in the DTD: a prefixed name is
                // put in the xml namespace unless it is a declaration.
                uri = XMLString::equalsN(name, kXmlns, 5) && colon == 5 ? XMLUni::fgXMLNSURIName : XMLUni::fgXMLURIName;
            }
            attr = asAttrImpl(fDocument->createAttributeNS(uri, name));
            replaced = defElem->setAttributeNodeNS(attr);
        } else {
            attr = asAttrImpl(fDocument->createAttribute(name));
            replaced = defElem->setAttributeNode(attr);
        }
        if (replaced)
            replaced->release();
        attr->setValueFast(def.getValue());
        attr->setSpecified(false);
    }
    DOMNode* older = fDocumentType->getElements()->setNamedItem(defElem);
    if (older)
        older->release();
}

void AbstractDOMParser::entityDecl(const DTDEntityDecl& entityDecl, const bool isPEDecl, const bool)
{
    if (!fDocumentType)
        return;
    DOMEntityImpl* entity =
        static_cast<DOMEntityImpl*>(fDocument->createEntity(entityDecl.getName()));
    entity->setPublicId(entityDecl.getPublicId());
    entity->setSystemId(entityDecl.getSystemId());
    entity->setNotationName(entityDecl.getNotationName());
    entity->setBaseURI(entityDecl.getBaseURI());
    DOMNode* replaced = fDocumentType->getEntities()->setNamedItem(entity);
    if (replaced)
        replaced->release();

    if (!fDocumentType->isIntSubsetReading())
        return;
    fInternalSubset.append(u"<!ENTITY ");
    if (isPEDecl)
        fInternalSubset.append(u"% ");
    fInternalSubset.append(entityDecl.getName());
    const XMLCh* entitySystemId = entityDecl.getSystemId();
    appendExternalIds(entityDecl.getPublicId(),
                      entitySystemId || !entityDecl.isExternal() ? entitySystemId : u"");
    if (entityDecl.getNotationName()) {
        fInternalSubset.append(u" NDATA ");
        fInternalSubset.append(entityDecl.getNotationName());
    }
    if (entityDecl.getValue()) {
        fInternalSubset.append(u' ');
        appendQuoted(entityDecl.getValue(), true);
    }
    fInternalSubset.append(u'>');
}

void AbstractDOMParser::notationDecl(const XMLNotationDecl& notDecl, const bool)
{
    if (!fDocumentType)
        return;
    DOMNotationImpl* notation =
        static_cast<DOMNotationImpl*>(fDocument->createNotation(notDecl.getName()));
    notation->setPublicId(notDecl.getPublicId());
    notation->setSystemId(notDecl.getSystemId());
    notation->setBaseURI(notDecl.getBaseURI());
    DOMNode* replaced = fDocumentType->getNotations()->setNamedItem(notation);
    if (replaced)
        replaced->release();

    if (!fDocumentType->isIntSubsetReading())
        return;
    fInternalSubset.append(u"<!NOTATION ");
    fInternalSubset.append(notDecl.getName());
    const XMLCh* notationPublicId = notDecl.getPublicId();
    const XMLCh* notationSystemId = notDecl.getSystemId();
    appendExternalIds(notationPublicId, notationSystemId || (notationPublicId && *notationPublicId)
                                            ? notationSystemId
                                            : u"");
    fInternalSubset.append(u'>');
}

void AbstractDOMParser::TextDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr)
{
    if (!fCurrentEntity)
        return;
    fCurrentEntity->setXmlVersion(versionStr);
    fCurrentEntity->setXmlEncoding(encodingStr);
}

// ---------------------------------------------------------------------------
// PSVI callbacks
// ---------------------------------------------------------------------------
void AbstractDOMParser::handleElementPSVI(const XMLCh* const localName, const XMLCh* const uri,
                                          PSVIElement* elementInfo)
{
    if (fPSVIHandler)
        fPSVIHandler->handleElementPSVI(localName, uri, elementInfo);
}

void AbstractDOMParser::handlePartialElementPSVI(const XMLCh* const localName,
                                                 const XMLCh* const uri, PSVIElement* elementInfo)
{
    if (fPSVIHandler)
        fPSVIHandler->handlePartialElementPSVI(localName, uri, elementInfo);
}

void AbstractDOMParser::handleAttributesPSVI(const XMLCh* const localName, const XMLCh* const uri,
                                             PSVIAttributeList* psviAttributes)
{
    if (fPSVIHandler)
        fPSVIHandler->handleAttributesPSVI(localName, uri, psviAttributes);
}

} // namespace tarkelc_3_1
