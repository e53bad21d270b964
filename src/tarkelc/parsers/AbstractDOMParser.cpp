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
#include <tarkelc/parsers/DOMParserDocumentVector.hpp>
#include <tarkelc/parsers/DOMParserGeneralPath.hpp>
#include <tarkelc/parsers/DOMParserNameCache.hpp>
#include <tarkelc/parsers/DOMParserNodeNames.hpp>
#include <tarkelc/parsers/DOMParserParseGuard.hpp>
#include <tarkelc/parsers/DOMParserTextFlush.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/util/HotPath.hpp>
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
// (see DOMParsedNodes::chars), where it can grow, and is not gathered first.
const XMLSize_t kSharedTextChars = 2048;



DOMAttrImpl* asAttrImpl(DOMNode* attr)
{
    // There is no check at run time: the caller must know that the node is an attribute of this
    // library's own class, as those fresh from the document's create functions are.
    return static_cast<DOMAttrImpl*>(static_cast<DOMAttr*>(attr));
}

} // namespace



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
      fNames(nullptr), fNameHint(nullptr), fHintTaken(false),
      fOwnFactories(false), fManyAttrs(nullptr), fManyAttrsCapacity(0),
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
    fNames = new (fMemoryManager) DOMParserNodeNames(fMemoryManager);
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
    delete fNames;
    fNames = nullptr;
    fMemoryManager->deallocate(fImplementationFeatures);
    fImplementationFeatures = nullptr;
    fMemoryManager->deallocate(fManyAttrs);
    fManyAttrs = nullptr;
    fManyAttrsCapacity = 0;
}

void AbstractDOMParser::manyAttrSlots(XMLSize_t count)
{
    // Makes room for count nodes and keeps nothing of the old contents: a tag fills its slots from
    // the start. The array grows and does not shrink, so later wide tags reuse it. The new one is
    // allocated before the old one goes, so a failure leaves the old one usable.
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
            fDocumentVector = new (fMemoryManager) DOMParserDocumentVector(10, fMemoryManager);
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
    fNames->startDocument(fDocument, fCore.scanner());
}

void AbstractDOMParser::useImplementation(const XMLCh* const implementationFeatures)
{
    // Copied before the old string is freed: the argument may be that string itself, and a failed
    // copy leaves the setting as it was.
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
    DOMParserParseGuard guard(*this);
    DOMParserTextFlush flush(*this);
    fCore.scanner()->scanDocument(source);
}

void AbstractDOMParser::parse(const XMLCh* const systemId)
{
    DOMParserParseGuard guard(*this);
    DOMParserTextFlush flush(*this);
    fCore.scanner()->scanDocument(systemId);
}

void AbstractDOMParser::parse(const char* const systemId)
{
    DOMParserParseGuard guard(*this);
    DOMParserTextFlush flush(*this);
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
    DOMParserTextFlush flush(*this);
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
    // Compares addresses, not text. The start tag passes the hint's own strings to the factory, so
    // a match means that a derived class handed them on unchanged. Changed names simply lead to
    // the general constructor.
    return hint && hint->qname == qName && hint->local == localName && hint->prefix == prefix &&
           hint->uri == namespaceURI;
}
} // namespace



inline XMLSize_t AbstractDOMParser::attrValueRoom(const bool doNamespaces) const
{
    // Released nodes are reused one by one; a value too large for a shared
    // heap block goes apart, as it always has.
    return fDocument->hasReleasedNodes() ? 0 : fSharedValueRoom[doNamespaces];
}


TARKELC_ALWAYS_INLINE DOMAttrImpl* AbstractDOMParser::makeParsedAttrValued(
    const DOMPooledNames* names, const bool doNamespaces, const XMLAttr& source, DOMNode* owner,
    const XMLSize_t valueRoom)
{
    const XMLCh* value = source.getValue();
    return DOMParsedNodes::attrWithValue(fDocument, names, doNamespaces, owner,
                                         source.getSpecified(), value,
                                         value ? (XMLString::stringLen(value) + 1) * sizeof(XMLCh) : 0,
                                         valueRoom);
}

DOMElement* AbstractDOMParser::createElementNS(const XMLCh* namespaceURI, const XMLCh* elemPrefix,
                                               const XMLCh* localName, const XMLCh* qName)
{
    if (isHint(fNameHint, namespaceURI, elemPrefix, localName, qName))
        return DOMParsedNodes::element(fDocument, fNameHint, true);
    return new (fDocument, DOMMemoryManager::ELEMENT_NS_OBJECT)
        DOMElementNSImpl(fDocument, namespaceURI, elemPrefix, localName, qName);
}

DOMElement* AbstractDOMParser::createElement(const XMLCh* name)
{
    if (fNameHint && fNameHint->qname == name)
        return DOMParsedNodes::element(fDocument, fNameHint, false);
    return new (fDocument, DOMMemoryManager::ELEMENT_OBJECT) DOMElementImpl(fDocument, name);
}

DOMAttrImpl* AbstractDOMParser::createAttrNS(const XMLCh* namespaceURI, const XMLCh* elemPrefix,
                                             const XMLCh* localName, const XMLCh* qName)
{
    if (isHint(fNameHint, namespaceURI, elemPrefix, localName, qName)) {
        fHintTaken = true;
        return DOMParsedNodes::attr(fDocument, fNameHint, true);
    }
    return new (fDocument, DOMMemoryManager::ATTR_NS_OBJECT)
        DOMAttrNSImpl(fDocument, namespaceURI, elemPrefix, localName, qName);
}

DOMAttrImpl* AbstractDOMParser::createAttr(const XMLCh* name)
{
    if (fNameHint && fNameHint->qname == name) {
        fHintTaken = true;
        return DOMParsedNodes::attr(fDocument, fNameHint, false);
    }
    return new (fDocument, DOMMemoryManager::ATTR_OBJECT) DOMAttrImpl(fDocument, name);
}

DOMText* AbstractDOMParser::createText(const XMLCh* s, XMLSize_t len)
{
    return DOMParsedNodes::chars<DOMTextImpl>(fDocument, s, len, DOMMemoryManager::TEXT_OBJECT);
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

TARKELC_ALWAYS_INLINE void AbstractDOMParser::appendParsedChild(
    DOMNode* child, DOMNodeImpl& node, DOMChildNode& kid)
{
    DOMNode* parent = fCurrentParent;
    NameCache::KidSlot& known = fNames->cache().kidSlot(parent);
    if (known.gen == fNames->cache().generation() && known.parent == parent) {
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
    NameCache::KidSlot& known = fNames->cache().kidSlot(parent);
    DOMParentNode* parentPart = castToParentImpl(parent);
    parentPart->appendChildParts(parent, child, node, kid);
    DOMNode* first = parentPart->fFirstChild;
    known = NameCache::KidSlot{fNames->cache().generation(), parent, parentPart, first,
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
    fNames->startDocument(fDocument, fCore.scanner());
    fOwnFactories = !fGeneralPathOnly && typeid(*this) == typeid(TarkelDOMParser);
    // The heap's sharing limit holds for the parse.
    fSharedValueRoom[0] = DOMParsedNodes::valueRoom(false);
    fSharedValueRoom[1] = DOMParsedNodes::valueRoom(true);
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
    // Anything but exactly "yes" counts as not standalone.
    fDocument->setXmlStandalone(XMLString::equals(standaloneStr, kYes));
    // Any other version was reported by the scanner; the document cannot hold it.
    if (XMLString::equals(versionStr, XMLUni::fgVersion1_0) ||
        XMLString::equals(versionStr, XMLUni::fgVersion1_1))
        fDocument->setXmlVersion(versionStr);
    fDocument->setXmlEncoding(encodingStr);
    fDocument->setInputEncoding(actualEncStr);
}

// Clears the name hint whatever way the factory call ends.
namespace {
class HintScope {
public:
    HintScope(const DOMPooledNames*& hint, const DOMPooledNames* names) : fHint(hint)
    {
        // Set for the duration of one factory call. A hint left behind would be used for a node
        // the application makes later through the same factory.
        hint = names;
    }
    ~HintScope() { fHint = nullptr; }

private:
    HintScope(const HintScope&) = delete;
    HintScope& operator=(const HintScope&) = delete;
    const DOMPooledNames*& fHint;
};
} // namespace

TARKELC_ALWAYS_INLINE void AbstractDOMParser::appendParsedElement(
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

TARKELC_ALWAYS_INLINE void AbstractDOMParser::enterParsedElement(
    DOMElement* elem, DOMElementImpl* elemImpl)
{
    // The new element has no children yet; the slot's other fields are read
    // only once it has (see appendParsedChild).
    NameCache::KidSlot& kids = fNames->cache().kidSlot(elem);
    kids.gen = fNames->cache().generation();
    kids.parent = elem;
    kids.parentPart = &elemImpl->fParent;
    kids.first = nullptr;
    fCurrentParent = elem;
    fCurrentNode = elem;
    fWithinElement = true;
}

// Attributes of the declaration with a default value, kept as the
// element's defaults.
TARKELC_NOINLINE void AbstractDOMParser::addDeclaredDefaults(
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
            defAttr->setSchemaTypeInfo(DOMParsedNodes::dtdTypeInfo(def.getType()));
    }
}

// A node made by a derived parser's factory, from the names of the tag: with
// its value and specified flag, as a node of this library's own when the
// factory made it from the hint. pooled turns false when it did not.
TARKELC_NOINLINE DOMAttrImpl* AbstractDOMParser::makeFactoryAttr(
    const DOMPooledNames* names, const bool doNamespaces, const XMLAttr& source, bool& pooled)
{
    DOMAttrImpl* attr;
    {
        HintScope hint(fNameHint, names);
        fHintTaken = false;
        attr = doNamespaces ? createAttrNS(names->uri, names->prefix, names->local, names->qname)
                            : createAttr(names->qname);
    }
    if (!fHintTaken) {
        pooled = false;
        attr->setValueFast(source.getValue());
        attr->setSpecified(source.getSpecified());
        return attr;
    }
    // A node of this library's own, fresh from the factory, takes its value
    // as a string directly.
    if (const XMLCh* value = source.getValue()) {
        const XMLSize_t bytes = (XMLString::stringLen(value) + 1) * sizeof(XMLCh);
        XMLCh* copy = static_cast<XMLCh*>(fDocument->heapAllocate(bytes));
        std::memcpy(copy, value, bytes);
        DOMParsedNodes::setValue(attr, copy);
    }
    attr->fNode.isSpecified(source.getSpecified());
    return attr;
}

// The element of a start tag of this parser's own make, with its map of room
// for the tag's attributes in the same piece when the map is made fresh
// (no document type to give it defaults) and the tag is of the usual size.
TARKELC_ALWAYS_INLINE DOMElementImpl* AbstractDOMParser::makeTagElement(
    const DOMPooledNames* names, const bool doNamespaces, const RefVectorOf<XMLAttr>& attrList,
    const XMLSize_t attrCount, DOMAttrMapImpl*& map)
{
    if (TARKELC_UNLIKELY(fDocument->hasDoctype()))
        return makeDefaultedElement(names, doNamespaces, attrList, attrCount, map);
    if (attrCount && attrCount <= NameCache::kAttrMemo) {
        DOMElementImpl* elemImpl =
            DOMParsedNodes::elementWithMap(fDocument, names, doNamespaces, attrCount);
        map = DOMParsedNodes::attributes(elemImpl);
        return elemImpl;
    }
    map = nullptr;
    return DOMParsedNodes::element(fDocument, names, doNamespaces, false);
}

// makeTagElement in a document with a document type: the element keeps the
// defaults declared for it, and its map starts with copies of them, unless
// the tag gives every one of them itself (the scanner adds the defaulted
// ones to the tag), which would replace them all: the map then starts
// empty, given as map when the tag is of the usual size.
TARKELC_NOINLINE DOMElementImpl* AbstractDOMParser::makeDefaultedElement(
    const DOMPooledNames* names, const bool doNamespaces, const RefVectorOf<XMLAttr>& attrList,
    const XMLSize_t attrCount, DOMAttrMapImpl*& map)
{
    map = nullptr;
    DOMElementImpl* elemImpl = DOMParsedNodes::element(fDocument, names, doNamespaces, false);
    const DOMAttrMapImpl* defaults = DOMParsedNodes::defaultsOf(elemImpl);
    if (!defaults)
        return elemImpl;
    if (!tagGivesEveryDefault(*defaults, attrList, attrCount, doNamespaces)) {
        DOMParsedNodes::takeDefaults(fDocument, elemImpl);
        return elemImpl;
    }
    DOMAttrMapImpl* empty = DOMParsedNodes::emptyDefaultedMap(fDocument, elemImpl, attrCount);
    if (attrCount <= NameCache::kAttrMemo)
        map = empty;
    return elemImpl;
}

// Each default attribute has a namesake in the tag that would take its place
// in the map: by name, or with namespaces by URI and local name, which only
// an unprefixed name other than xmlns has alike in the tag and in the
// document type (which knows no namespaces).
bool AbstractDOMParser::tagGivesEveryDefault(const DOMAttrMapImpl& defaults,
                                             const RefVectorOf<XMLAttr>& attrList,
                                             const XMLSize_t attrCount, const bool doNamespaces)
{
    const auto same = &DOMParserNodeNames::sameName;
    const XMLSize_t count = defaults.length();
    if (count > attrCount)
        return false;
    for (XMLSize_t i = 0; i < count; ++i) {
        const XMLCh* name = defaults.item(i)->getNodeName();
        if (doNamespaces) {
            if (same(name, kXmlns))
                return false;
            for (const XMLCh* p = name; *p; ++p) {
                if (*p == u':')
                    return false;
            }
        }
        XMLSize_t index = 0;
        for (; index < attrCount; ++index) {
            const XMLAttr& source = *attrList.elementAt(index);
            if (!doNamespaces) {
                if (same(name, source.getQName()))
                    break;
                continue;
            }
            const XMLCh* prefix = source.getPrefix();
            if ((!prefix || !*prefix) && same(name, source.getName()))
                break;
        }
        if (index == attrCount)
            return false;
    }
    return true;
}

// The element and attributes of a start tag another way than this parser's
// own: the general way (setGeneralPathOnly), or through a derived parser's
// factories, given the pooled names as hints.
TARKELC_NOINLINE DOMElementImpl* AbstractDOMParser::makeOtherTag(
    const XMLElementDecl& elemDecl, const unsigned int urlId, const XMLCh* const elemPrefix,
    const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, const bool doNamespaces)
{
    DOMElementImpl* elemImpl;
    if (fGeneralPathOnly)
        return DOMParserGeneralPath::makeTag(*this, elemDecl, urlId, elemPrefix, attrList,
                                             attrCount, doNamespaces);
    const DOMPooledNames* names = fNames->elementNames(elemDecl, urlId, elemPrefix, doNamespaces);
    {
        HintScope hint(fNameHint, names);
        DOMElement* elem = doNamespaces
                               ? createElementNS(names->uri, names->prefix, names->local, names->qname)
                               : createElement(names->qname);
        elemImpl = static_cast<DOMElementImpl*>(elem);
    }
    if (attrCount) {
        if (doNamespaces)
            addOtherTagAttributes<true>(attrList, attrCount, elemImpl, nullptr);
        else
            addOtherTagAttributes<false>(attrList, attrCount, elemImpl, nullptr);
    }
    return elemImpl;
}

// The node of a tag's attribute with the given names: made here (own) or by
// the derived parser's factory (pooled turns false when it did not take the
// names), entered as an ID, typed when asked.
template <bool kNamespaces>
TARKELC_ALWAYS_INLINE DOMAttrImpl* AbstractDOMParser::makeTagAttr(
    const DOMPooledNames* names, const XMLAttr& source, DOMElementImpl* elemImpl,
    const XMLSize_t valueRoom, const bool own, const bool typed, bool& pooled)
{
    DOMAttrImpl* attr = own ? makeParsedAttrValued(names, kNamespaces, source, elemImpl, valueRoom)
                            : makeFactoryAttr(names, kNamespaces, source, pooled);
    const XMLAttDef::AttTypes type = source.getType();
    if (type == XMLAttDef::ID) {
        fDocument->getOrCreateNodeIDMap()->add(attr);
        attr->fNode.isIdAttr(true);
    }
    if (typed)
        attr->setSchemaTypeInfo(DOMParsedNodes::dtdTypeInfo(type));
    return attr;
}

// The attributes of a start tag, made in the order of the tag and placed in
// the map together. Names come from the element's memo (or, for tags of
// more attributes than it holds, the element's table); the map is given the
// order the memo remembers, or the table's ranks, when those hold. The
// usual tag (no more attributes than the memo, this parser's own nodes, an
// empty map made with the element, no type information) needs none of the
// table's bookkeeping and is built inline.
template <bool kNamespaces>
TARKELC_ALWAYS_INLINE void AbstractDOMParser::addTagAttributes(
    const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, DOMElementImpl* elemImpl,
    DOMAttrMapImpl* map)
{
    if (!map || fCreateSchemaInfo) {
        addOtherTagAttributes<kNamespaces>(attrList, attrCount, elemImpl, map);
        return;
    }
    ElemSlot* slot = fNames->elementSlot();
    fNames->clearMemoURIsMoved();
    // Nothing of the tag releases nodes.
    const XMLSize_t valueRoom = attrValueRoom(kNamespaces);
    bool pooled = true;
    if (attrCount == 1) {
        // The order of one attribute is known.
        const XMLAttr& source = *attrList.elementAt(0);
        map->adoptParsed(makeTagAttr<kNamespaces>(fNames->attributeNames(source, 0, kNamespaces), source,
                                                  elemImpl, valueRoom, true, false, pooled));
        slot->order[0] = 0;
        slot->orderCount = 1;
        fNames->clearMemoURIsMoved();
        return;
    }
    DOMNode* made[NameCache::kAttrMemo];
    const DOMPooledNames* madeNames[NameCache::kAttrMemo];
    for (XMLSize_t index = 0; index < attrCount; ++index) {
        const XMLAttr& source = *attrList.elementAt(index);
        madeNames[index] = fNames->attributeNames(source, index, kNamespaces);
        made[index] = makeTagAttr<kNamespaces>(madeNames[index], source, elemImpl, valueRoom, true,
                                               false, pooled);
    }
    placeInMemoOrder(made, madeNames, attrCount, kNamespaces, true, map, slot);
}

// addTagAttributes for every other tag: more attributes than the memo
// holds, a derived parser's factories, or defaults in the map already.
template <bool kNamespaces>
TARKELC_NOINLINE void AbstractDOMParser::addOtherTagAttributes(
    const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, DOMElementImpl* elemImpl,
    DOMAttrMapImpl* map)
{
    if (!map)
        map = elemImpl->parsedAttributeMap(fDocument, attrCount);
    const bool own = fOwnFactories;
    const bool typed = fCreateSchemaInfo;
    const XMLSize_t valueRoom = own ? attrValueRoom(kNamespaces) : 0;
    ElemSlot* slot = fNames->elementSlot();
    fNames->clearMemoURIsMoved();
    bool pooled = true;
    // Tags of up to a batch of attributes into an empty map; others (and
    // their nodes) in the slots kept for the parser's life.
    const bool batch = attrCount <= kTagBatch && map->length() == 0;
    DOMNode* made[kTagBatch];
    const DOMPooledNames* madeNames[kTagBatch];
    if (!batch)
        manyAttrSlots(attrCount);
    DOMNode** nodes = batch ? made : fManyAttrs;
    DOMParserNameCache::AttrTable* table =
        batch && slot && attrCount > NameCache::kAttrMemo ? &fNames->cache().attrTable(*slot) : nullptr;
    const DOMParserNameCache::AttrTable::Entry* entries[kTagBatch];
    // Ranks as found; a name added to the table during the tag may move
    // them, and they are read again at the end.
    unsigned char ranks[kTagBatch];
    bool ranked = table != nullptr;
    bool tableGrown = false;
    bool twins = false;
    for (XMLSize_t index = 0; index < attrCount; ++index) {
        const XMLAttr& source = *attrList.elementAt(index);
        const DOMPooledNames* names;
        if (!table) {
            names = fNames->attributeNames(source, index, kNamespaces);
        } else {
            const unsigned int uriId = kNamespaces ? source.getURIId() : ~0u;
            const DOMParserNameCache::AttrTable::Entry* entry = table->find(source.getQName(), uriId);
            if (entry) {
                names = entry->names;
                ranks[index] = entry->rank;
                twins |= entry->twin;
            } else {
                names = fNames->attributeNames(source, index, kNamespaces);
                entry = table->add(uriId, names, kNamespaces);
                ranked = ranked && entry;
                tableGrown = true;
            }
            entries[index] = entry;
        }
        nodes[index] = makeTagAttr<kNamespaces>(names, source, elemImpl, valueRoom, own, typed, pooled);
        if (batch)
            madeNames[index] = names;
    }
    DOMAttrMapImpl::ParsedTag tag{nodes, attrCount, kNamespaces, own, nullptr, nullptr, nullptr,
                                  false};
    const bool named = batch && pooled;
    if (named)
        tag.names = madeNames;
    if (named && ranked) {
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
    } else if (named && slot && attrCount <= NameCache::kAttrMemo) {
        placeInMemoOrder(nodes, madeNames, attrCount, kNamespaces, own, map, slot);
        return;
    }
    if (fNames->takeMemoURIsMoved() && slot)
        slot->orderCount = 0;
    map->adoptParsed(tag);
}

// The element's memo gives or learns the order of a tag it holds whole. Its
// order holds for a tag of its names alone, unless a name of the memo took
// a new namespace and two names now share one expanded name.
TARKELC_ALWAYS_INLINE void AbstractDOMParser::placeInMemoOrder(
    DOMNode* const* nodes, const DOMPooledNames* const* names, const XMLSize_t count,
    const bool namespaces, const bool attached, DOMAttrMapImpl* map, ElemSlot* slot)
{
    const bool urisMoved = fNames->takeMemoURIsMoved();
    const bool orderKnown =
        slot->orderCount == count && !(urisMoved && DOMParserNodeNames::sharedExpandedName(names, count));
    const DOMAttrMapImpl::Placed placed = map->adoptParsed(
        {nodes, count, namespaces, attached, names, nullptr, slot->order, orderKnown});
    if (placed != DOMAttrMapImpl::Placed::ByKnownOrder)
        slot->orderCount =
            placed == DOMAttrMapImpl::Placed::OrderLearnt ? static_cast<XMLUInt32>(count) : 0;
}

void AbstractDOMParser::startElement(const XMLElementDecl& elemDecl, const unsigned int urlId,
                                     const XMLCh* const elemPrefix,
                                     const RefVectorOf<XMLAttr>& attrList,
                                     const XMLSize_t attrCount, const bool isEmpty,
                                     const bool isRoot)
{
    endText();
    const bool doNamespaces = fCore.scanner()->getDoNamespaces();
    DOMElementImpl* elemImpl;
    bool hasDefs;
    if (fOwnFactories) {
        const DOMPooledNames* names = fNames->elementNames(elemDecl, urlId, elemPrefix, doNamespaces);
        hasDefs = fNames->elementSlot()->hasDefs;
        DOMAttrMapImpl* map;
        elemImpl = makeTagElement(names, doNamespaces, attrList, attrCount, map);
        if (attrCount) {
            if (doNamespaces)
                addTagAttributes<true>(attrList, attrCount, elemImpl, map);
            else
                addTagAttributes<false>(attrList, attrCount, elemImpl, map);
        }
    } else {
        elemImpl = makeOtherTag(elemDecl, urlId, elemPrefix, attrList, attrCount, doNamespaces);
        hasDefs = elemDecl.hasAttDefs();
    }
    // Defaults of the declaration come back when a defaulted attribute is removed.
    if (hasDefs)
        addDeclaredDefaults(elemDecl, elemImpl, doNamespaces);
    assert(DOMParserGeneralPath::agrees(*this, elemImpl, elemDecl, urlId, elemPrefix, attrList,
                                        attrCount, doNamespaces));

    DOMElement* elem = elemImpl;
    appendParsedElement(elem, elemImpl);
    if (isEmpty && fOwnFactories) {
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

TARKELC_ALWAYS_INLINE void AbstractDOMParser::endCurrentParent()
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
    // Reached when the root element has ended. Text from then on is dropped by docCharacters.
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
            DOMCDATASectionImpl* node = DOMParsedNodes::chars<DOMCDATASectionImpl>(
                fDocument, chars, length, DOMMemoryManager::CDATA_SECTION_OBJECT);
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
    DOMText* node = fOwnFactories ? DOMParsedNodes::chars<DOMTextImpl>(fDocument, chars, length,
                                                                      DOMMemoryManager::TEXT_OBJECT)
                                  : createText(chars, length);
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
    // Once a run is being gathered, later chunks go to the buffer, even if the node could grow
    // again. Its own text is out of date until the flush.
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

void AbstractDOMParser::dropPendingText()
{
    fTextPending = false;
    fTextDeferred = false;
    fPendingText.reset();
}

void AbstractDOMParser::flushPendingText()
{
    // Cleared before anything that may throw, so that a failed flush is not tried a second time
    // with the same text.
    fTextPending = false;
    if (fTextDeferred) {
        fTextDeferred = false;
        // The node of a deferred run has not existed until now. It goes to the current parent,
        // which is why text must be ended before the parent changes.
        DOMText* node = createText(fPendingText.getRawBuffer(), fPendingText.getLen());
        fPendingText.reset();
        appendToCurrentParent(node);
        fCurrentNode = node;
        // Keeps the run open when the node is a plain text node: after a flush between two scan
        // steps, the next chunk still extends it.
        fCurrentText = node->getNodeType() == DOMNode::TEXT_NODE ? static_cast<DOMTextImpl*>(node)
                                                                  : nullptr;
        return;
    }
    // The other case: the node is in the tree already and gets the gathered text in place of its
    // own.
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
        fOwnFactories
            ? DOMParsedNodes::chars<DOMTextImpl>(fDocument, chars, length, DOMMemoryManager::TEXT_OBJECT)
            : new (fDocument, DOMMemoryManager::TEXT_OBJECT) DOMTextImpl(fDocument, chars, length);
    node->setIgnorableWhitespace(true);
    // Appended as text is, so that the parent's last child stays known.
    appendParsedChild(node, node->fNode, node->fChild);
    fCurrentNode = node;
    fCurrentText = node;
}

void AbstractDOMParser::docComment(const XMLCh* const comment)
{
    // Returns before the text is ended, so the text on both sides of a dropped comment stays one
    // node.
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
    // Taken before the call below moves the current parent up. The type is checked, because after
    // errors the current parent may be some other node.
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
// These defaults do nothing and claim nothing: false and null leave the system id and the entity
// to the scanner.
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
    // Kept besides the document's own reference, because the following DTD callbacks add to it.
    // While it is null they do nothing.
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
    // The subset is rebuilt from the declarations as they are reported, not copied from the input.
    // It is handed over whole at the end of the subset.
    fDocumentType->setInternalSubset(fInternalSubset.getRawBuffer());
    fDocumentType->setIntSubsetReading(false);
}

void AbstractDOMParser::startExtSubset() {}
void AbstractDOMParser::endExtSubset() {}
void AbstractDOMParser::resetDocType() {}

void AbstractDOMParser::doctypeWhitespace(const XMLCh* const chars, const XMLSize_t length)
{
    // Keeps the line breaks and spaces between declarations. Like the other text of the subset, it
    // is collected only while the internal one is read, so the external subset does not get into
    // it.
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
    // The space is written even without data, so a lone target gives "<?target ?>".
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
    // A declaration without a model is written with its name alone. Otherwise the result is, for
    // instance, <!ELEMENT note (#PCDATA)>.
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
    // Left open here: attDef adds one attribute at a time and endAttList writes the closing
    // bracket.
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
    // The entity is the one set by startEntityReference. When it is null, there is no entity node
    // to hold the version and encoding, and both are dropped.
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
    // The scanner may report here for the sake of schema information alone, with no handler of the
    // application installed. The event then ends here.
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
