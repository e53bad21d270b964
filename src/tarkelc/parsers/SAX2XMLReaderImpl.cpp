/*
 * Connects a SAX-style reader to the scanner held by fCore. The reader registers itself as the
 * scanner's callback target and turns the scanner's callbacks into calls on the user's handlers
 * and on a list of advanced handlers. Settings go to the scanner or to a few flags kept here, and
 * setFeature and setProperty refuse changes while fParseInProgress is set. A parse call sets that
 * flag through ParseGuard, then runs the scanner, which calls back into this object. Prefix
 * mappings opened in startElement are kept on stacks until the element ends, and resetDocument
 * clears such per-document state.
 */
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>

#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/framework/XMLEntityDecl.hpp>
#include <tarkelc/framework/XMLNotationDecl.hpp>
#include <tarkelc/framework/XMLResourceIdentifier.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/sax/ContentHandler.hpp>
#include <tarkelc/sax/DTDHandler.hpp>
#include <tarkelc/sax/DeclHandler.hpp>
#include <tarkelc/sax/EntityResolver.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/LexicalHandler.hpp>
#include <tarkelc/sax/SAXException.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/framework/XMLEntityResolver.hpp>
#include <tarkelc/util/IOException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/validators/DTD/DTDAttDef.hpp>
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/DTD/DTDEntityDecl.hpp>
#include <tarkelc/validators/common/GrammarResolver.hpp>

namespace tarkelc_3_1 {

namespace {

// Passed where a handler expects text but there is none: the prefix of a default namespace
// declaration, and the URI and local name when namespace processing is off. Handlers thus get a
// terminated string and not a null pointer.
const XMLCh kEmpty[] = {0};

// The text is "xmlns"; most names differ in their first character.
inline bool isXMLNS(const XMLCh* text)
{
    // The tests run left to right and stop at the first mismatch, so a shorter text such as "xml"
    // fails at its terminator and nothing past it is read. The last test rejects longer names such
    // as "xmlnsx". A null pointer gives false.
    return text && text[0] == u'x' && text[1] == u'm' && text[2] == u'l' && text[3] == u'n'
           && text[4] == u's' && !text[5];
}
// The name under which startExtSubset and endExtSubset report the external DTD subset as an entity
// to the lexical handler.
const XMLCh kDTDEntityName[] = u"[dtd]";
const XMLCh kNotationPrefix[] = u"NOTATION ";
const XMLCh kNoMode[] = u"null";

// Starting capacity of the advanced handler list; installAdvDocHandler enlarges the list when it
// is full.
const XMLSize_t kAdvHandlerListSize = 32;

// The features the reader keeps itself; every other one is a setting of
// the scanner (ParserCore::findFeature). The names are compared without
// regard to ASCII letter case.
enum class ReaderFeature { NamespacePrefixes, Validation, Dynamic, None };

ReaderFeature findReaderFeature(const XMLCh* name)
{
    // A null name yields None, as an unmatched name does, and the callers then go on to
    // ParserCore::findFeature with it.
    if (name) {
        if (XMLString::compareIStringASCII(name, XMLUni::fgSAX2CoreNameSpacePrefixes) == 0)
            return ReaderFeature::NamespacePrefixes;
        if (XMLString::compareIStringASCII(name, XMLUni::fgSAX2CoreValidation) == 0)
            return ReaderFeature::Validation;
        if (XMLString::compareIStringASCII(name, XMLUni::fgTarkelDynamic) == 0)
            return ReaderFeature::Dynamic;
    }
    return ReaderFeature::None;
}

enum class Property {
    ExternalSchemaLocation,
    ExternalNoNamespaceSchemaLocation,
    SecurityManager,
    LowWaterMark,
    ScannerName,
    AllowedRoots,
    EntityAmplificationFactor,
    EntityAmplificationAllowance,
    Unknown
};

// The scanner name is matched exactly, the other names in any ASCII case.
Property findProperty(const XMLCh* name)
{
    // Unknown covers a null name as well as an unmatched one, and both setProperty and getProperty
    // answer it with SAXNotRecognizedException.
    if (!name)
        return Property::Unknown;
    if (XMLString::equals(name, XMLUni::fgTarkelScannerName))
        return Property::ScannerName;
    if (XMLString::compareIStringASCII(name, XMLUni::fgTarkelSchemaExternalSchemaLocation) == 0)
        return Property::ExternalSchemaLocation;
    if (XMLString::compareIStringASCII(name, XMLUni::fgTarkelSchemaExternalNoNameSpaceSchemaLocation) == 0)
        return Property::ExternalNoNamespaceSchemaLocation;
    if (XMLString::compareIStringASCII(name, XMLUni::fgTarkelSecurityManager) == 0)
        return Property::SecurityManager;
    if (XMLString::compareIStringASCII(name, XMLUni::fgTarkelLowWaterMark) == 0)
        return Property::LowWaterMark;
    if (XMLString::compareIStringASCII(name, XMLUni::fgTarkelAllowedRoots) == 0)
        return Property::AllowedRoots;
    if (XMLString::compareIStringASCII(name, XMLUni::fgTarkelEntityAmplificationFactor) == 0)
        return Property::EntityAmplificationFactor;
    if (XMLString::compareIStringASCII(name, XMLUni::fgTarkelEntityAmplificationAllowance) == 0)
        return Property::EntityAmplificationAllowance;
    return Property::Unknown;
}

} // namespace

// Marks a parse in progress for its lifetime. After an out-of-memory
// exception the flag is left set: the reader is not in a state to go on.
class SAX2XMLReaderImpl::ParseGuard {
public:
    explicit ParseGuard(SAX2XMLReaderImpl& reader) : fReader(&reader)
    {
        // Both checks come before the flag is set. If either throws, the object was never
        // constructed and its destructor does not run, so a nested parse call from a handler
        // leaves the outer parse's flag in place.
        ParserCore::requireInitialized();
        if (reader.fParseInProgress)
            ThrowXMLwithMemMgr(IOException, XMLExcepts::ParsingInProgress, reader.fMemoryManager);
        reader.fParseInProgress = true;
    }
    ~ParseGuard()
    {
        // fReader is null after keepFlag, and the flag then stays set. On other exits, normal or
        // by exception, the flag is cleared so that the reader can be used again.
        if (fReader)
            fReader->fParseInProgress = false;
    }
    void keepFlag() { fReader = nullptr; }

private:
    SAX2XMLReaderImpl* fReader;
};

// ---------------------------------------------------------------------------
//  Construction
// ---------------------------------------------------------------------------
SAX2XMLReaderImpl::SAX2XMLReaderImpl(MemoryManager* const manager, XMLGrammarPool* const gramPool)
    : fCore(nullptr, manager, gramPool), fNamespacePrefix(false), fAutoValidation(false),
      fValidation(false), fParseInProgress(false), fHasExternalSubset(false), fElemDepth(0),
      fCachedURIId(0), fCachedURIText(nullptr), fAdvDHCount(0),
      fAdvDHListSize(kAdvHandlerListSize), fDocHandler(nullptr),
      fTempAttrVec(nullptr), fPrefixes(nullptr), fPrefixesStorage(nullptr),
      fPrefixCounts(nullptr), fOpenMappingCounts(0), fTempQName(nullptr), fDTDHandler(nullptr),
      fEntityResolver(nullptr), fXMLEntityResolver(nullptr), fErrorHandler(nullptr),
      fPSVIHandler(nullptr), fLexicalHandler(nullptr), fDeclHandler(nullptr),
      fAdvDHList(nullptr), fMemoryManager(manager),
      fLowWaterMarkCopy(0), fAmplificationCopy(0)
{
    try {
        // The destructor does not run for an object whose constructor throws, so partly built
        // state is released here. The initializer list has already set the owned pointers to null,
        // which lets cleanUp run at whatever point initialize stopped.
        initialize();
    } catch (...) {
        cleanUp();
        throw;
    }
}

SAX2XMLReaderImpl::~SAX2XMLReaderImpl()
{
    cleanUp();
}

void SAX2XMLReaderImpl::initialize()
{
    // Document errors always come here, so that a fatal one without an error
    // handler can be thrown to the caller.
    fCore.scanner()->setErrorReporter(this);
    // Namespace and schema processing start switched on; setDoNamespaces and setDoSchema change
    // them later.
    fCore.scanner()->setDoNamespaces(true);
    fCore.scanner()->setDoSchema(true);

    fAdvDHList = static_cast<XMLDocumentHandler**>(
        fMemoryManager->allocate(fAdvDHListSize * sizeof(XMLDocumentHandler*)));
    // Slots from fAdvDHCount upward are kept null, here as well as when the list grows or a
    // handler is removed.
    for (XMLSize_t i = 0; i < fAdvDHListSize; ++i)
        fAdvDHList[i] = nullptr;
    fPrefixes = new (fMemoryManager) XMLStringPool(109, fMemoryManager);
    fPrefixesStorage = new (fMemoryManager) ValueStackOf<unsigned int>(30, fMemoryManager);
    fPrefixCounts = new (fMemoryManager) ValueStackOf<XMLSize_t>(10, fMemoryManager);
    // The false means that the vector does not own its elements. It only borrows attributes from
    // the scanner's list, so emptying or deleting it must not delete them.
    fTempAttrVec = new (fMemoryManager) RefVectorOf<XMLAttr>(10, false, fMemoryManager);
    fTempQName = new (fMemoryManager) XMLBuffer(32, fMemoryManager);
}

// The scanner, grammar resolver and URI pool go with the core.
void SAX2XMLReaderImpl::cleanUp()
{
    // The list's storage is released but not the handlers in it, which stay the property of
    // whoever installed them.
    fMemoryManager->deallocate(fAdvDHList);
    delete fPrefixes;
    delete fPrefixCounts;
    delete fTempAttrVec;
    delete fPrefixesStorage;
    delete fTempQName;
    fAdvDHList = nullptr;
    fPrefixes = nullptr;
    fPrefixCounts = nullptr;
    fTempAttrVec = nullptr;
    fPrefixesStorage = nullptr;
    fTempQName = nullptr;
}

// ---------------------------------------------------------------------------
//  Features and properties
// ---------------------------------------------------------------------------
void SAX2XMLReaderImpl::applyValidationScheme()
{
    // fValidation decides first and fAutoValidation only refines it. Turning on Dynamic while
    // Validation is off therefore still gives ValNever; the choice is remembered, and turning on
    // Validation afterwards gives ValAuto. Both flags must be up to date before this is called.
    if (!fValidation)
        fCore.scanner()->setValidationScheme(XMLScanner::ValNever);
    else if (fAutoValidation)
        fCore.scanner()->setValidationScheme(XMLScanner::ValAuto);
    else
        fCore.scanner()->setValidationScheme(XMLScanner::ValAlways);
}

void SAX2XMLReaderImpl::setFeature(const XMLCh* const name, const bool value)
{
    // The check comes before the name is looked up, so during a parse even an unknown name gives
    // the "not supported" exception and not the "not recognized" one.
    if (fParseInProgress)
        throw SAXNotSupportedException("Feature modification is not supported during parse.",
                                       fMemoryManager);
    // The names the reader keeps itself are tried first, and ParserCore is asked only about the
    // rest.
    switch (findReaderFeature(name)) {
    case ReaderFeature::NamespacePrefixes: fNamespacePrefix = value; return;
    case ReaderFeature::Validation:
        fValidation = value;
        applyValidationScheme();
        return;
    case ReaderFeature::Dynamic:
        fAutoValidation = value;
        applyValidationScheme();
        return;
    case ReaderFeature::None: break;
    }
    const ParserCore::FeatureSetting* feature = ParserCore::findFeature(name);
    if (!feature)
        throw SAXNotRecognizedException("Unknown Feature", fMemoryManager);
    // Some features have the opposite sense of the scanner setting behind them. Comparing with
    // inverted flips the value just for those: true with inverted set stores false, and true with
    // inverted clear stores true.
    fCore.set(feature->setting, value != feature->inverted);
}

bool SAX2XMLReaderImpl::getFeature(const XMLCh* const name) const
{
    switch (findReaderFeature(name)) {
    case ReaderFeature::NamespacePrefixes: return fNamespacePrefix;
    case ReaderFeature::Validation: return fValidation;
    case ReaderFeature::Dynamic: return fAutoValidation;
    case ReaderFeature::None: break;
    }
    const ParserCore::FeatureSetting* feature = ParserCore::findFeature(name);
    if (!feature)
        throw SAXNotRecognizedException("Unknown Feature", fMemoryManager);
    // The same comparison as in setFeature undoes the flip: a stored false with inverted set reads
    // back as true, so a caller gets the value it set.
    return fCore.get(feature->setting) != feature->inverted;
}

void SAX2XMLReaderImpl::setProperty(const XMLCh* const name, void* value)
{
    if (fParseInProgress)
        throw SAXNotSupportedException("Property modification is not supported during parse.",
                                       fMemoryManager);
    // The void pointer is cast by property name alone, with no check of its type. The caller must
    // pass what the name calls for: text for locations, roots and scanner name, a SecurityManager,
    // an XMLSize_t for the low water mark, or an XMLUInt64 for the amplification values.
    switch (findProperty(name)) {
    case Property::ExternalSchemaLocation:
        fCore.scanner()->setExternalSchemaLocation(static_cast<const XMLCh*>(value));
        break;
    case Property::ExternalNoNamespaceSchemaLocation:
        fCore.scanner()->setExternalNoNamespaceSchemaLocation(static_cast<const XMLCh*>(value));
        break;
    case Property::SecurityManager:
        fCore.scanner()->setSecurityManager(static_cast<SecurityManager*>(value));
        break;
    case Property::LowWaterMark:
        // A null pointer carries no value and changes nothing.
        if (value)
            fCore.scanner()->setLowWaterMark(*static_cast<const XMLSize_t*>(value));
        break;
    case Property::ScannerName: fCore.useScanner(static_cast<const XMLCh*>(value)); break;
    case Property::AllowedRoots:
        fCore.scanner()->setAllowedRoots(static_cast<const XMLCh*>(value));
        break;
    // XMLUInt64 values; a null pointer changes nothing.
    case Property::EntityAmplificationFactor:
        // XMLUInt64 and XMLSize_t may differ in width, so the pointer must refer to a full
        // XMLUInt64 and not to a size variable.
        if (value)
            fCore.scanner()->setEntityAmplificationFactor(*static_cast<const XMLUInt64*>(value));
        break;
    case Property::EntityAmplificationAllowance:
        if (value)
            fCore.scanner()->setEntityAmplificationAllowance(*static_cast<const XMLUInt64*>(value));
        break;
    case Property::Unknown: throw SAXNotRecognizedException("Unknown Property", fMemoryManager);
    }
}

void* SAX2XMLReaderImpl::getProperty(const XMLCh* const name) const
{
    switch (findProperty(name)) {
    case Property::ExternalSchemaLocation:
        // The const is cast away only to fit the void* return type. The text belongs to the
        // scanner and is not the caller's to change or free.
        return const_cast<XMLCh*>(fCore.scanner()->getExternalSchemaLocation());
    case Property::ExternalNoNamespaceSchemaLocation:
        return const_cast<XMLCh*>(fCore.scanner()->getExternalNoNamespaceSchemaLocation());
    case Property::SecurityManager: return fCore.scanner()->getSecurityManager();
    case Property::LowWaterMark:
        // The scanner gives its value, not its address: hand out a copy
        // that lives as long as the reader.
        fLowWaterMarkCopy = fCore.scanner()->getLowWaterMark();
        return &fLowWaterMarkCopy;
    case Property::ScannerName: return const_cast<XMLCh*>(fCore.scanner()->getName());
    case Property::AllowedRoots: return const_cast<XMLCh*>(fCore.scanner()->getAllowedRoots());
    case Property::EntityAmplificationFactor:
        // The two amplification properties share one member for their copy, so a returned pointer
        // shows the value of whichever was queried last. Read the value before asking for the
        // other property.
        fAmplificationCopy = fCore.scanner()->getEntityAmplificationFactor();
        return &fAmplificationCopy;
    case Property::EntityAmplificationAllowance:
        fAmplificationCopy = fCore.scanner()->getEntityAmplificationAllowance();
        return &fAmplificationCopy;
    case Property::Unknown: break;
    }
    // Throwing after the switch also gives the function an end for the Unknown case, which only
    // breaks.
    throw SAXNotRecognizedException("Unknown Property", fMemoryManager);
}

void SAX2XMLReaderImpl::setValidationScheme(const ValSchemes newScheme)
{
    // ValNever gives both flags false, ValAuto gives both true, and any other scheme gives
    // validation on with auto off. getFeature thus reports a state that matches the scheme set
    // here.
    fValidation = newScheme != ValNever;
    fAutoValidation = newScheme == ValAuto;
    applyValidationScheme();
}

void SAX2XMLReaderImpl::setDoNamespaces(const bool newState)
{
    fCore.scanner()->setDoNamespaces(newState);
}

bool SAX2XMLReaderImpl::getDoNamespaces() const
{
    return fCore.scanner()->getDoNamespaces();
}

void SAX2XMLReaderImpl::setDoSchema(const bool newState)
{
    fCore.scanner()->setDoSchema(newState);
}

bool SAX2XMLReaderImpl::getDoSchema() const
{
    return fCore.scanner()->getDoSchema();
}

// ---------------------------------------------------------------------------
//  Handlers
// ---------------------------------------------------------------------------
// The reader receives document callbacks while anything wants them: the
// content handler, the lexical handler (comments, CDATA bounds and entity
// bounds come as document callbacks) or an advanced handler.
void SAX2XMLReaderImpl::updateDocHandler()
{
    // An unset target spares the scanner callbacks that nobody would receive. The answer depends
    // on three separate members, so a setter that touches one of them has to call this afterwards.
    const bool wanted = fDocHandler || fLexicalHandler || fAdvDHCount;
    fCore.scanner()->setDocHandler(wanted ? this : nullptr);
}

// DocType callbacks are wanted while any of the three handlers they feed is
// set.
void SAX2XMLReaderImpl::updateDocTypeHandler()
{
    const bool wanted = fDTDHandler || fLexicalHandler || fDeclHandler;
    fCore.scanner()->setDocTypeHandler(wanted ? this : nullptr);
}

void SAX2XMLReaderImpl::updateEntityHandler()
{
    // With neither resolver set the scanner has no entity handler at all and resolveEntity is not
    // called.
    const bool wanted = fEntityResolver || fXMLEntityResolver;
    fCore.scanner()->setEntityHandler(wanted ? this : nullptr);
}

void SAX2XMLReaderImpl::setContentHandler(ContentHandler* const handler)
{
    fDocHandler = handler;
    updateDocHandler();
}

void SAX2XMLReaderImpl::setDTDHandler(DTDHandler* const handler)
{
    fDTDHandler = handler;
    updateDocTypeHandler();
}

void SAX2XMLReaderImpl::setLexicalHandler(LexicalHandler* const handler)
{
    fLexicalHandler = handler;
    // The lexical handler is fed from both sides: DTD bounds and DTD comments come as doctype
    // callbacks, the rest as document callbacks. Both registrations must therefore be recomputed.
    updateDocTypeHandler();
    updateDocHandler();
}

void SAX2XMLReaderImpl::setDeclarationHandler(DeclHandler* const handler)
{
    fDeclHandler = handler;
    updateDocTypeHandler();
}

void SAX2XMLReaderImpl::setEntityResolver(EntityResolver* const resolver)
{
    fEntityResolver = resolver;
    // The two kinds of resolver exclude each other, so setting one drops the other. Passing null
    // clears only this kind and leaves an installed XMLEntityResolver in use.
    if (resolver)
        fXMLEntityResolver = nullptr;
    updateEntityHandler();
}

void SAX2XMLReaderImpl::setXMLEntityResolver(XMLEntityResolver* const resolver)
{
    fXMLEntityResolver = resolver;
    // The mirror image of setEntityResolver: a non-null resolver replaces the plain one, while
    // null leaves the plain one alone.
    if (resolver)
        fEntityResolver = nullptr;
    updateEntityHandler();
}

void SAX2XMLReaderImpl::setErrorHandler(ErrorHandler* const handler)
{
    fErrorHandler = handler;
    // The scanner is given the handler too, but its error reporter stays this reader, whose
    // error() does the forwarding.
    fCore.scanner()->setErrorHandler(handler);
}

void SAX2XMLReaderImpl::setPSVIHandler(PSVIHandler* const handler)
{
    fPSVIHandler = handler;
    fCore.scanner()->setPSVIHandler(handler);
}

void SAX2XMLReaderImpl::setValidator(XMLValidator* valueToAdopt)
{
    fCore.setValidator(valueToAdopt);
}

XMLValidator* SAX2XMLReaderImpl::getValidator() const
{
    return fCore.scanner()->getValidator();
}

void SAX2XMLReaderImpl::installAdvDocHandler(XMLDocumentHandler* const toInstall)
{
    if (!toInstall)
        return;
    // Capacity grows by half, from 32 to 48 and then to 72. The new array is allocated before the
    // old one is freed, so a failed allocation throws with the old list and its size unchanged.
    if (fAdvDHCount == fAdvDHListSize) {
        const XMLSize_t newSize = static_cast<XMLSize_t>(fAdvDHListSize * 1.5);
        XMLDocumentHandler** newList = static_cast<XMLDocumentHandler**>(
            fMemoryManager->allocate(newSize * sizeof(XMLDocumentHandler*)));
        for (XMLSize_t i = 0; i < newSize; ++i)
            newList[i] = i < fAdvDHCount ? fAdvDHList[i] : nullptr;
        fMemoryManager->deallocate(fAdvDHList);
        fAdvDHList = newList;
        fAdvDHListSize = newSize;
    }
    // Handlers are called in the order they were installed. One installed twice takes two slots
    // and is called twice for an event.
    fAdvDHList[fAdvDHCount++] = toInstall;
    updateDocHandler();
}

bool SAX2XMLReaderImpl::removeAdvDocHandler(XMLDocumentHandler* const toRemove)
{
    // Finds the first match only, so a handler installed twice needs two removals. A null or
    // unknown pointer is not found and gives false with nothing changed.
    XMLSize_t index = 0;
    while (index < fAdvDHCount && fAdvDHList[index] != toRemove)
        ++index;
    if (index == fAdvDHCount)
        return false;
    // Later entries move down one place, which keeps the calling order and leaves no gap. Removing
    // B from A, B, C gives A, C and a null in the third slot.
    for (; index + 1 < fAdvDHCount; ++index)
        fAdvDHList[index] = fAdvDHList[index + 1];
    fAdvDHList[--fAdvDHCount] = nullptr;
    // Removing the last advanced handler can leave nobody listening, in which case the scanner
    // stops calling back.
    updateDocHandler();
    return true;
}

// ---------------------------------------------------------------------------
//  Pass-throughs
// ---------------------------------------------------------------------------
XMLSize_t SAX2XMLReaderImpl::getErrorCount() const
{
    return static_cast<XMLSize_t>(fCore.scanner()->getErrorCount());
}

bool SAX2XMLReaderImpl::getExitOnFirstFatalError() const
{
    return fCore.scanner()->getExitOnFirstFatal();
}

bool SAX2XMLReaderImpl::getValidationConstraintFatal() const
{
    return fCore.scanner()->getValidationConstraintFatal();
}

void SAX2XMLReaderImpl::setExitOnFirstFatalError(const bool newState)
{
    fCore.scanner()->setExitOnFirstFatal(newState);
}

void SAX2XMLReaderImpl::setValidationConstraintFatal(const bool newState)
{
    fCore.scanner()->setValidationConstraintFatal(newState);
}

Grammar* SAX2XMLReaderImpl::getGrammar(const XMLCh* const nameSpaceKey)
{
    return fCore.getGrammar(nameSpaceKey);
}

Grammar* SAX2XMLReaderImpl::getRootGrammar()
{
    return fCore.getRootGrammar();
}

const XMLCh* SAX2XMLReaderImpl::getURIText(unsigned int uriId) const
{
    return fCore.getURIText(uriId);
}

XMLFilePos SAX2XMLReaderImpl::getSrcOffset() const
{
    return fCore.getSrcOffset();
}

void SAX2XMLReaderImpl::setInputBufferSize(const XMLSize_t bufferSize)
{
    fCore.scanner()->setInputBufferSize(bufferSize);
}

void SAX2XMLReaderImpl::resetCachedGrammarPool()
{
    fCore.resetCachedGrammarPool();
}

// ---------------------------------------------------------------------------
//  Parsing
// ---------------------------------------------------------------------------
namespace {
// Runs a scanner call under the parse-in-progress guard; an out-of-memory
// exception passes through with the flag left set.
template <class Guard, class Call>
auto whileParsing(Guard& guard, Call call) -> decltype(call())
{
    // The guard's type is a template parameter, so this free function need not name the reader's
    // nested class. Returning the call directly works for void scans and for grammar loads alike.
    // Exceptions other than OutOfMemoryException unwind normally, and the guard then clears the
    // flag.
    try {
        return call();
    } catch (const OutOfMemoryException&) {
        guard.keepFlag();
        throw;
    }
}
} // namespace

void SAX2XMLReaderImpl::refuseDuringParse() const
{
    // Only tests the flag. The parseFirst overloads use it to refuse a start from inside a running
    // parse without marking one themselves.
    if (fParseInProgress)
        ThrowXMLwithMemMgr(IOException, XMLExcepts::ParsingInProgress, fMemoryManager);
}

void SAX2XMLReaderImpl::parse(const InputSource& source)
{
    // The guard must be built before the scanner starts, as handlers called during the scan may
    // call setFeature or parse on this same reader and have to find the flag set.
    ParseGuard guard(*this);
    whileParsing(guard, [&] { return fCore.scanner()->scanDocument(source); });
}

void SAX2XMLReaderImpl::parse(const XMLCh* const systemId)
{
    ParseGuard guard(*this);
    whileParsing(guard, [&] { return fCore.scanner()->scanDocument(systemId); });
}

void SAX2XMLReaderImpl::parse(const char* const systemId)
{
    ParseGuard guard(*this);
    whileParsing(guard, [&] { return fCore.scanner()->scanDocument(systemId); });
}

bool SAX2XMLReaderImpl::parseFirst(const InputSource& source, XMLPScanToken& toFill)
{
    // A progressive parse returns to the caller between steps, so no guard can span it. toFill
    // receives the token that parseNext and parseReset need to identify this scan.
    ParserCore::requireInitialized();
    refuseDuringParse();
    return fCore.scanner()->scanFirst(source, toFill);
}

bool SAX2XMLReaderImpl::parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill)
{
    ParserCore::requireInitialized();
    refuseDuringParse();
    return fCore.scanner()->scanFirst(systemId, toFill);
}

bool SAX2XMLReaderImpl::parseFirst(const char* const systemId, XMLPScanToken& toFill)
{
    ParserCore::requireInitialized();
    refuseDuringParse();
    return fCore.scanner()->scanFirst(systemId, toFill);
}

bool SAX2XMLReaderImpl::parseNext(XMLPScanToken& token)
{
    ParserCore::requireInitialized();
    // Works on the scan identified by a token from parseFirst. The progress flag is not consulted
    // here.
    return fCore.scanner()->scanNext(token);
}

void SAX2XMLReaderImpl::parseReset(XMLPScanToken& token)
{
    fCore.scanner()->scanReset(token);
}

Grammar* SAX2XMLReaderImpl::loadGrammar(const InputSource& source,
                                        const Grammar::GrammarType grammarType, const bool toCache)
{
    // Loading a grammar uses the same scanner as parsing, so it takes the same guard and cannot
    // run inside a parse or have one started within it.
    ParseGuard guard(*this);
    return whileParsing(guard, [&] { return fCore.scanner()->loadGrammar(source, grammarType, toCache); });
}

Grammar* SAX2XMLReaderImpl::loadGrammar(const XMLCh* const systemId,
                                        const Grammar::GrammarType grammarType, const bool toCache)
{
    ParseGuard guard(*this);
    return whileParsing(guard, [&] { return fCore.scanner()->loadGrammar(systemId, grammarType, toCache); });
}

Grammar* SAX2XMLReaderImpl::loadGrammar(const char* const systemId,
                                        const Grammar::GrammarType grammarType, const bool toCache)
{
    ParseGuard guard(*this);
    return whileParsing(guard, [&] { return fCore.scanner()->loadGrammar(systemId, grammarType, toCache); });
}

// ---------------------------------------------------------------------------
//  Document callbacks
// ---------------------------------------------------------------------------
void SAX2XMLReaderImpl::startDocument()
{
    if (fDocHandler) {
        // The locator is handed over before startDocument, as SAX requires, so that the handler
        // can already ask for positions in its first event.
        fDocHandler->setDocumentLocator(fCore.scanner()->getLocator());
        fDocHandler->startDocument();
    }
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->startDocument();
}

void SAX2XMLReaderImpl::endDocument()
{
    if (fDocHandler)
        fDocHandler->endDocument();
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->endDocument();
}

void SAX2XMLReaderImpl::resetDocument()
{
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->resetDocument();
    // An earlier parse may have been cut short by an exception with elements still open, so depth
    // and mappings are set back here and not assumed to have balanced out.
    fElemDepth = 0;
    // A null text marks the URI cache as empty and makes the next uriText call ask the scanner
    // again, even for an id equal to fCachedURIId.
    fCachedURIText = nullptr;
    fPrefixCounts->removeAllElements();
    fOpenMappingCounts = 0;
    // The stack holds ids handed out by fPrefixes, so the two are cleared together; an id kept
    // past flushAll would no longer name its prefix.
    fPrefixesStorage->removeAllElements();
    fPrefixes->flushAll();
}

// The qualified name as the document wrote it: the local part without a
// prefix, the declaration's own raw name when the prefix is the one it was
// declared with, otherwise the prefix and the local part joined.
const XMLCh* SAX2XMLReaderImpl::qualifiedName(const XMLElementDecl& elemDecl, const XMLCh* elemPrefix)
{
    const QName* name = elemDecl.getElementName();
    if (!elemPrefix || !*elemPrefix)
        return name->getLocalPart();
    // The declaration is shared by uses of the element whose prefixes may differ. If it was
    // declared as "a:item", a use as "a:item" takes the stored raw name, while "b:item" has to be
    // joined in the buffer.
    if (XMLString::equals(elemPrefix, name->getPrefix()))
        return name->getRawName();
    // The result lives in fTempQName and holds only until that buffer is next written. attDef and
    // entityDecl write to it too.
    fTempQName->set(elemPrefix);
    fTempQName->append(u':');
    fTempQName->append(name->getLocalPart());
    return fTempQName->getRawBuffer();
}

inline const XMLCh* SAX2XMLReaderImpl::uriText(unsigned int uriId)
{
    // Remembers only the last id, which spares a lookup for runs of elements in the same
    // namespace. The null test is needed because fCachedURIId starts at 0, which could equal a
    // requested id.
    if (!fCachedURIText || uriId != fCachedURIId) {
        fCachedURIText = fCore.scanner()->getURIText(uriId);
        fCachedURIId = uriId;
    }
    return fCachedURIText;
}

// Ends the mappings of the element being closed, the last declared first.
void SAX2XMLReaderImpl::endTopMappings()
{
    // startElement pushed the element's level first and the number of mappings second, so the
    // number comes off first and the level is dropped. With 2 recorded, two prefix ids are popped
    // and reported. The caller must have made sure that the top record belongs to the closing
    // element and that fDocHandler is set.
    XMLSize_t count = fPrefixCounts->pop();
    fPrefixCounts->pop();
    for (; count; --count)
        fDocHandler->endPrefixMapping(fPrefixes->getValueForId(fPrefixesStorage->pop()));
}

void SAX2XMLReaderImpl::startElement(const XMLElementDecl& elemDecl, const unsigned int uriId,
                                     const XMLCh* const elemPrefix,
                                     const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount,
                                     const bool isEmpty, const bool isRoot)
{
    // An empty element holds no content and gets no separate endElement callback to lower the
    // depth again, so it is not counted.
    if (!isEmpty)
        ++fElemDepth;

    if (fDocHandler) {
        if (fCore.scanner()->getDoNamespaces()) {
            const XMLCh* localName = elemDecl.getElementName()->getLocalPart();
            const XMLCh* qName = qualifiedName(elemDecl, elemPrefix);

            // Without the namespace-prefixes feature the declarations are
            // left out of the attributes; the list is only copied once one
            // turns up.
            XMLSize_t mapped = 0;
            // For attributes id, xmlns:p and lang with the feature off, the loop meets the
            // declaration at index 1, copies id into fTempAttrVec, and then adds lang when it gets
            // there. The handler sees id and lang. If there is no declaration, or the feature is
            // on, the scanner's own list is passed without copying.
            bool filtered = false;
            for (XMLSize_t i = 0; i < attrCount; ++i) {
                const XMLAttr* attr = attrList.elementAt(i);
                const XMLCh* prefix = attr->getPrefix();
                const XMLCh* declared = nullptr;
                // With prefix "xmlns" the attribute's local name is the declared prefix, so
                // xmlns:p declares "p". A plain xmlns attribute has no prefix and declares the
                // default namespace, reported with an empty prefix.
                if (isXMLNS(prefix))
                    declared = attr->getName();
                else if ((!prefix || !*prefix) && isXMLNS(attr->getName()))
                    declared = kEmpty;

                if (declared) {
                    // Mappings are announced while the attributes are being walked, which puts
                    // them before the startElement call as SAX prescribes.
                    fDocHandler->startPrefixMapping(declared, attr->getValue());
                    // Storing pool ids avoids keeping pointers into the attribute list. addOrFind
                    // gives a repeated prefix the same id, so an inner redeclaration just pushes
                    // that id again and each level ends its own mapping.
                    fPrefixesStorage->push(fPrefixes->addOrFind(declared));
                    ++mapped;
                    // The copy is started at the first declaration only. Later declarations find
                    // filtered already set and are simply not added.
                    if (!fNamespacePrefix && !filtered) {
                        filtered = true;
                        fTempAttrVec->removeAllElements();
                        for (XMLSize_t before = 0; before < i; ++before)
                            fTempAttrVec->addElement(const_cast<XMLAttr*>(attrList.elementAt(before)));
                    }
                } else if (filtered) {
                    fTempAttrVec->addElement(const_cast<XMLAttr*>(attr));
                }
            }
            if (mapped) {
                // The level lies beneath the count, the order endTopMappings relies on. A root
                // with two declarations pushes 0 and then 2; its child with one declaration pushes
                // 1 and then 1. Elements without declarations push nothing.
                fPrefixCounts->push(fOpenMappingCounts);
                fPrefixCounts->push(mapped);
            }
            // Raised for elements without declarations and for empty ones too, unlike fElemDepth,
            // because endPrefixMappings is called for those as well. It must come after the
            // pushes, which record the level before this element.
            ++fOpenMappingCounts;

            // fAttrList is a single object refilled for each element and refers to the vector
            // without copying it, so handlers may use the attributes only during the startElement
            // call.
            if (filtered)
                fAttrList.setVector(fTempAttrVec, fTempAttrVec->size(), fCore.scanner());
            else
                fAttrList.setVector(&attrList, attrCount, fCore.scanner());

            const XMLCh* uri = uriText(uriId);
            fDocHandler->startElement(uri, localName, qName, fAttrList);
            if (isEmpty) {
                // The scanner reports an empty element in one callback, while SAX expects a start
                // and an end. The end is supplied here, and the mappings are closed after it so
                // that the prefixes are still in force during endElement.
                fDocHandler->endElement(uri, localName, qName);
                endPrefixMappings();
            }
        } else {
            // Without namespace processing, declarations are ordinary attributes, so nothing is
            // filtered and no mapping is recorded. Only the full name carries information; URI and
            // local name are empty.
            fAttrList.setVector(&attrList, attrCount, fCore.scanner());
            const XMLCh* rawName = elemDecl.getFullName();
            fDocHandler->startElement(kEmpty, kEmpty, rawName, fAttrList);
            if (isEmpty)
                fDocHandler->endElement(kEmpty, kEmpty, rawName);
        }
    }

    // Advanced handlers get the scanner's arguments as they are: declarations stay in the
    // attribute list, and an empty element is shown by isEmpty with no endElement call to follow
    // from here.
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->startElement(elemDecl, uriId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
}

void SAX2XMLReaderImpl::endElement(const XMLElementDecl& elemDecl, const unsigned int uriId,
                                   const bool isRoot, const XMLCh* const elemPrefix)
{
    if (fDocHandler) {
        // The setting is asked for again here, so it must be the same as when the element started.
        // Otherwise startElement's recorded mappings and the endPrefixMappings call would not pair
        // up.
        if (fCore.scanner()->getDoNamespaces()) {
            fDocHandler->endElement(uriText(uriId),
                                    elemDecl.getElementName()->getLocalPart(),
                                    qualifiedName(elemDecl, elemPrefix));
            endPrefixMappings();
        } else {
            fDocHandler->endElement(kEmpty, kEmpty, elemDecl.getFullName());
        }
    }

    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->endElement(elemDecl, uriId, isRoot, elemPrefix);

    // Lowered after the handlers have run. The test keeps the unsigned depth from wrapping around
    // below zero.
    if (fElemDepth)
        --fElemDepth;
}

void SAX2XMLReaderImpl::docCharacters(const XMLCh* const chars, const XMLSize_t length,
                                      const bool cdataSection)
{
    // Character data outside the root element is not reported.
    if (fElemDepth) {
        // The bounds are sent around each call, so a CDATA section that arrives in several pieces
        // is reported as several sections.
        if (cdataSection && fLexicalHandler)
            fLexicalHandler->startCDATA();
        if (fDocHandler)
            fDocHandler->characters(chars, length);
        if (cdataSection && fLexicalHandler)
            fLexicalHandler->endCDATA();
    }
    // The depth test above does not cover the advanced handlers, which also receive text outside
    // the root element.
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->docCharacters(chars, length, cdataSection);
}

void SAX2XMLReaderImpl::ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length,
                                            const bool cdataSection)
{
    // Unlike docCharacters, this returns before the advanced handlers, so nobody is told of
    // whitespace outside the root.
    if (!fElemDepth)
        return;
    if (fDocHandler)
        fDocHandler->ignorableWhitespace(chars, length);
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->ignorableWhitespace(chars, length, cdataSection);
}

void SAX2XMLReaderImpl::docPI(const XMLCh* const target, const XMLCh* const data)
{
    if (fDocHandler)
        fDocHandler->processingInstruction(target, data);
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->docPI(target, data);
}

void SAX2XMLReaderImpl::docComment(const XMLCh* const comment)
{
    // Comments belong to the lexical handler and not the content handler. The length is computed
    // here because the scanner passes only terminated text, while the handler takes a length as
    // well.
    if (fLexicalHandler)
        fLexicalHandler->comment(comment, XMLString::stringLen(comment));
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->docComment(comment);
}

void SAX2XMLReaderImpl::startEntityReference(const XMLEntityDecl& entDecl)
{
    if (fLexicalHandler)
        fLexicalHandler->startEntity(entDecl.getName());
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->startEntityReference(entDecl);
}

void SAX2XMLReaderImpl::endEntityReference(const XMLEntityDecl& entDecl)
{
    if (fLexicalHandler)
        fLexicalHandler->endEntity(entDecl.getName());
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->endEntityReference(entDecl);
}

void SAX2XMLReaderImpl::XMLDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr,
                                const XMLCh* const standaloneStr,
                                const XMLCh* const actualEncodingStr)
{
    // Only advanced handlers are told of the XML declaration.
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->XMLDecl(versionStr, encodingStr, standaloneStr, actualEncodingStr);
}

// ---------------------------------------------------------------------------
//  Errors and entities
// ---------------------------------------------------------------------------
void SAX2XMLReaderImpl::error(const unsigned int, const XMLCh* const,
                              const XMLErrorReporter::ErrTypes errType, const XMLCh* const errorText,
                              const XMLCh* const systemId, const XMLCh* const publicId,
                              const XMLFileLoc lineNum, const XMLFileLoc colNum)
{
    // Without an error handler, warnings and ordinary errors are dropped before an exception
    // object is built.
    if (!fErrorHandler && errType != XMLErrorReporter::ErrFatal)
        return;
    SAXParseException toThrow(errorText, publicId, systemId, lineNum, colNum, fMemoryManager);
    // A fatal error with nobody to receive it is thrown, and so travels through the scanner and
    // out of the parse call to the user. With a handler, the exception object is only passed
    // along, and whether to throw is the handler's choice.
    if (!fErrorHandler)
        throw toThrow;
    if (errType == XMLErrorReporter::ErrWarning)
        fErrorHandler->warning(toThrow);
    else if (errType == XMLErrorReporter::ErrFatal)
        fErrorHandler->fatalError(toThrow);
    else
        fErrorHandler->error(toThrow);
}

void SAX2XMLReaderImpl::resetErrors()
{
    if (fErrorHandler)
        fErrorHandler->resetErrors();
}

InputSource* SAX2XMLReaderImpl::resolveEntity(XMLResourceIdentifier* resourceIdentifier)
{
    // The plain resolver takes just the public and system ids, in that order, while the
    // XMLEntityResolver gets the whole identifier. The setters keep at most one of the two
    // non-null, so the order of the tests does not matter.
    if (fEntityResolver)
        return fEntityResolver->resolveEntity(resourceIdentifier->getPublicId(),
                                              resourceIdentifier->getSystemId());
    if (fXMLEntityResolver)
        return fXMLEntityResolver->resolveEntity(resourceIdentifier);
    return nullptr;
}

bool SAX2XMLReaderImpl::expandSystemId(const XMLCh* const, XMLBuffer&)
{
    return false;
}

void SAX2XMLReaderImpl::startInputSource(const InputSource&) {}

void SAX2XMLReaderImpl::endInputSource(const InputSource&) {}

void SAX2XMLReaderImpl::resetEntities() {}

// ---------------------------------------------------------------------------
//  DocType callbacks
// ---------------------------------------------------------------------------
void SAX2XMLReaderImpl::startExtSubset()
{
    if (fLexicalHandler)
        fLexicalHandler->startEntity(kDTDEntityName);
}

void SAX2XMLReaderImpl::endExtSubset()
{
    if (fLexicalHandler) {
        // The external subset is the last part of a DTD, so the DTD ends here, after the closing
        // of the "[dtd]" entity that startExtSubset opened.
        fLexicalHandler->endEntity(kDTDEntityName);
        fLexicalHandler->endDTD();
    }
}

void SAX2XMLReaderImpl::endIntSubset()
{
    // endDTD must be sent once. When an external subset follows, endExtSubset sends it, and this
    // call stays silent.
    if (fLexicalHandler && !fHasExternalSubset)
        fLexicalHandler->endDTD();
}

void SAX2XMLReaderImpl::doctypeComment(const XMLCh* const comment)
{
    if (fLexicalHandler)
        fLexicalHandler->comment(comment, XMLString::stringLen(comment));
}

void SAX2XMLReaderImpl::resetDocType()
{
    // Cleared so that a document with only an internal subset does not inherit the flag from an
    // earlier one and lose its endDTD.
    fHasExternalSubset = false;
    if (fDTDHandler)
        fDTDHandler->resetDocType();
}

void SAX2XMLReaderImpl::notationDecl(const XMLNotationDecl& notDecl, const bool isIgnored)
{
    if (fDTDHandler && !isIgnored)
        fDTDHandler->notationDecl(notDecl.getName(), notDecl.getPublicId(), notDecl.getSystemId());
}

void SAX2XMLReaderImpl::doctypeDecl(const DTDElementDecl& elemDecl, const XMLCh* const publicId,
                                    const XMLCh* const systemId, const bool hasIntSubset,
                                    const bool hasExtSubset)
{
    // A document type declaration with neither subset produces no startDTD, since no end-of-subset
    // callback would follow to send the matching endDTD.
    if (fLexicalHandler && (hasIntSubset || hasExtSubset))
        fLexicalHandler->startDTD(elemDecl.getFullName(), publicId, systemId);
    // Kept up to date even without a lexical handler, because endIntSubset reads it later and a
    // handler could be set in between.
    fHasExternalSubset = hasExtSubset;
}

void SAX2XMLReaderImpl::elementDecl(const DTDElementDecl& decl, const bool isIgnored)
{
    // Ignored declarations are not reported, here and in the other declaration callbacks.
    if (fDeclHandler && !isIgnored)
        fDeclHandler->elementDecl(decl.getFullName(), decl.getFormattedContentModel());
}

// The type is its text, except for NOTATION and enumerated types, which
// list their values: "NOTATION (a|b)", "(x|y)". The mode names the default
// kind for #FIXED, #IMPLIED and #REQUIRED and is "null" otherwise.
void SAX2XMLReaderImpl::attDef(const DTDElementDecl& elemDecl, const DTDAttDef& attDef,
                               const bool ignoring)
{
    if (!fDeclHandler || ignoring)
        return;

    const XMLAttDef::AttTypes type = attDef.getType();
    const XMLCh* typeText;
    if (type == XMLAttDef::Notation || type == XMLAttDef::Enumeration) {
        // The buffer is emptied first, as it may still hold an earlier element name or entity
        // name.
        fTempQName->reset();
        if (type == XMLAttDef::Notation)
            fTempQName->append(kNotationPrefix);
        fTempQName->append(u'(');
        // The enumeration separates its values with spaces, which become bars: "a b" gives
        // "(a|b)". A null or empty enumeration gives "()".
        for (const XMLCh* p = attDef.getEnumeration(); p && *p; ++p)
            fTempQName->append(*p == u' ' ? u'|' : *p);
        fTempQName->append(u')');
        // The text stays in fTempQName until attributeDecl has returned, so nothing in between may
        // write to that buffer.
        typeText = fTempQName->getRawBuffer();
    } else {
        typeText = XMLAttDef::getAttTypeString(type, fMemoryManager);
    }

    const XMLAttDef::DefAttTypes defType = attDef.getDefaultType();
    // Starts as "null" so that an attribute with a plain default value, or none of the three
    // keyword kinds, still gives the handler a readable mode.
    const XMLCh* mode = kNoMode;
    if (defType == XMLAttDef::Fixed || defType == XMLAttDef::Implied
        || defType == XMLAttDef::Required)
        mode = XMLAttDef::getDefAttTypeString(defType, fMemoryManager);

    fDeclHandler->attributeDecl(elemDecl.getFullName(), attDef.getFullName(), typeText, mode,
                                attDef.getValue());
}

void SAX2XMLReaderImpl::entityDecl(const DTDEntityDecl& entityDecl, const bool isPEDecl,
                                   const bool isIgnored)
{
    if (isIgnored)
        return;
    // Unparsed entities concern only the DTD handler. The return applies even when none is set, so
    // they are not passed to the declaration handler instead.
    if (entityDecl.isUnparsed()) {
        if (fDTDHandler)
            fDTDHandler->unparsedEntityDecl(entityDecl.getName(), entityDecl.getPublicId(),
                                            entityDecl.getSystemId(), entityDecl.getNotationName());
        return;
    }
    if (!fDeclHandler)
        return;
    const XMLCh* name = entityDecl.getName();
    // Parameter entities have a name space of their own, so SAX marks them with a percent sign: a
    // parameter entity "x" is reported as "%x" and a general one as "x".
    if (isPEDecl) {
        fTempQName->set(u"%");
        fTempQName->append(name);
        name = fTempQName->getRawBuffer();
    }
    if (entityDecl.isExternal())
        fDeclHandler->externalEntityDecl(name, entityDecl.getPublicId(), entityDecl.getSystemId());
    else
        fDeclHandler->internalEntityDecl(name, entityDecl.getValue());
}

// Attributes are reported one at a time through attDef, so the bounds of an attribute list carry
// nothing to pass on.
void SAX2XMLReaderImpl::startAttList(const DTDElementDecl&) {}

void SAX2XMLReaderImpl::endAttList(const DTDElementDecl&) {}

void SAX2XMLReaderImpl::doctypePI(const XMLCh* const, const XMLCh* const) {}

void SAX2XMLReaderImpl::doctypeWhitespace(const XMLCh* const, const XMLSize_t) {}

// Nothing to send here: doctypeDecl has already reported the start of the DTD.
void SAX2XMLReaderImpl::startIntSubset() {}

void SAX2XMLReaderImpl::TextDecl(const XMLCh* const, const XMLCh* const) {}

} // namespace tarkelc_3_1
