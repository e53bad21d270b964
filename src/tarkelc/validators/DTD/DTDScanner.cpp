#include <tarkelc/validators/DTD/DTDScanner.hpp>

#include <tarkelc/framework/DocTypeHandler.hpp>
#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/framework/XMLEntityHandler.hpp>
#include <tarkelc/framework/XMLValidator.hpp>
#include <tarkelc/internal/EndOfEntityException.hpp>
#include <tarkelc/internal/EntityExpansionGuard.hpp>
#include <tarkelc/internal/ReaderMgr.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/util/UnexpectedEOFException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <utility>
#include <tarkelc/validators/common/ContentSpecNode.hpp>

namespace tarkelc_3_1 {

namespace {

// The scanner-core steps the DTD shares with the document scan (the
// character reference, the check for a text declaration, '=' and the
// character checks of markup) are protected members of XMLScanner; these
// member pointers reach them through a class that only re-exports them.
struct CoreSteps : public XMLScanner {
    using XMLScanner::checkMarkupChar;
    using XMLScanner::checkXMLDecl;
    using XMLScanner::scanCharRef;
    using XMLScanner::scanEq;
};

bool coreCheckXMLDecl(XMLScanner* scanner, bool startWithAngle)
{
    bool (XMLScanner::*step)(bool) = &CoreSteps::checkXMLDecl;
    return (scanner->*step)(startWithAngle);
}

bool coreScanCharRef(XMLScanner* scanner, XMLCh& first, XMLCh& second)
{
    bool (XMLScanner::*step)(XMLCh&, XMLCh&) = &CoreSteps::scanCharRef;
    return (scanner->*step)(first, second);
}

bool coreScanEq(XMLScanner* scanner)
{
    bool (XMLScanner::*step)(bool) = &CoreSteps::scanEq;
    return (scanner->*step)(true);
}

[[noreturn]] void throwEOF(MemoryManager* manager)
{
    ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndOfInput, manager);
}

void formatHex(XMLCh ch, XMLCh* toFill)
{
    static const XMLCh kDigits[] = u"0123456789ABCDEF";
    XMLCh tmp[8];
    int n = 0;
    unsigned int value = ch;
    do {
        tmp[n++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value);
    for (int i = 0; i < n; ++i)
        toFill[i] = tmp[n - 1 - i];
    toFill[n] = 0;
}

bool isHighSurrogate(XMLCh ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool isLowSurrogate(XMLCh ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// Sets a flag for a scope.
class FlagJanitor {
public:
    FlagJanitor(bool& flag, bool value) : fFlag(flag), fOld(flag) { fFlag = value; }
    ~FlagJanitor() { fFlag = fOld; }

private:
    FlagJanitor(const FlagJanitor&) = delete;
    FlagJanitor& operator=(const FlagJanitor&) = delete;
    bool& fFlag;
    bool fOld;
};

// Deletes a partial content specification unless released.
class SpecJanitor {
public:
    explicit SpecJanitor(ContentSpecNode* node) : fNode(node) {}
    ~SpecJanitor() { delete fNode; }
    ContentSpecNode* release()
    {
        ContentSpecNode* node = fNode;
        fNode = nullptr;
        return node;
    }
    ContentSpecNode* get() const { return fNode; }
    void reset(ContentSpecNode* node) { fNode = node; }

private:
    SpecJanitor(const SpecJanitor&) = delete;
    SpecJanitor& operator=(const SpecJanitor&) = delete;
    ContentSpecNode* fNode;
};

} // namespace

// ---------------------------------------------------------------------------
//  Construction
// ---------------------------------------------------------------------------
DTDScanner::DTDScanner(DTDGrammar* dtdGrammar, DocTypeHandler* docTypeHandler,
                       MemoryManager* grammarPoolMemoryManager, MemoryManager* manager)
    : fMemoryManager(manager)
    , fGrammarPoolMemoryManager(grammarPoolMemoryManager)
    , fDocTypeHandler(docTypeHandler)
    , fDumAttDef(nullptr)
    , fDumElemDecl(nullptr)
    , fDumEntityDecl(nullptr)
    , fInternalSubset(false)
    , fNextAttrId(1)
    , fDTDGrammar(dtdGrammar)
    , fBufMgr(nullptr)
    , fReaderMgr(nullptr)
    , fScanner(nullptr)
    , fPEntityDeclPool(nullptr)
    , fEmptyNamespaceId(0)
    , fDocTypeReaderId(0)
    , fExpansionGuard(nullptr)
{
    fPEntityDeclPool = new (fMemoryManager) NameIdPool<DTDEntityDecl>(109, 128, fMemoryManager);
}

DTDScanner::~DTDScanner()
{
    delete fDumAttDef;
    delete fDumElemDecl;
    delete fDumEntityDecl;
    if (fOwnsPEntityDeclPool)
        delete fPEntityDeclPool;
}

void DTDScanner::usePEntityDeclPool(NameIdPool<DTDEntityDecl>* pool)
{
    if (fOwnsPEntityDeclPool)
        delete fPEntityDeclPool;
    fPEntityDeclPool = pool;
    fOwnsPEntityDeclPool = false;
}

void DTDScanner::setScannerInfo(XMLScanner* owningScanner, ReaderMgr* readerMgr,
                                XMLBufferMgr* bufMgr)
{
    fScanner = owningScanner;
    fReaderMgr = readerMgr;
    fBufMgr = bufMgr;
    fEmptyNamespaceId = fScanner->getDoNamespaces() ? fScanner->getEmptyNamespaceId() : 0;
    fDocTypeReaderId = fReaderMgr->getCurrentReaderNum();
}

// ---------------------------------------------------------------------------
//  Helpers
// ---------------------------------------------------------------------------
bool DTDScanner::isReadingExternalEntity() const
{
    return fReaderMgr->getCurrentReaderNum() != fDocTypeReaderId;
}

bool DTDScanner::validating() const
{
    return fScanner->getValidationScheme() == XMLScanner::ValAlways && fScanner->getValidator();
}

void DTDScanner::emitValidity(XMLValid::Codes code, const XMLCh* text1, const XMLCh* text2,
                              const XMLCh* text3)
{
    if (validating())
        fScanner->getValidator()->emitError(code, text1, text2, text3);
}

void DTDScanner::emitCharError(XMLErrs::Codes code, XMLCh ch, const XMLCh* text0)
{
    XMLCh hex[8];
    formatHex(ch, hex);
    if (text0)
        fScanner->emitError(code, text0, hex);
    else
        fScanner->emitError(code, hex);
}

void DTDScanner::checkChar(XMLCh ch, bool& gotLeadingSurrogate, XMLErrs::Codes invalidCode,
                           const XMLCh* valueText)
{
    if (isHighSurrogate(ch)) {
        if (gotLeadingSurrogate)
            fScanner->emitError(XMLErrs::LeadingSurrogateCharacterIsNotFollowed);
        gotLeadingSurrogate = true;
        return;
    }
    if (isLowSurrogate(ch)) {
        if (!gotLeadingSurrogate)
            fScanner->emitError(XMLErrs::UnexpectedTrailingSurrogateCharacter);
        gotLeadingSurrogate = false;
        return;
    }
    if (gotLeadingSurrogate)
        fScanner->emitError(XMLErrs::LeadingSurrogateCharacterIsNotFollowed);
    gotLeadingSurrogate = false;
    // The text of an internal entity holds XML 1.1's restricted characters
    // only where character references put them: they are allowed there.
    const XMLReader* reader = fReaderMgr->getCurrentReader();
    if (!reader->isXMLChar(ch)
        && !(reader->getSource() == XMLReader::Internal && reader->isControlChar(ch)))
        emitCharError(invalidCode, ch, valueText);
}

const XMLCh* DTDScanner::lastExtEntitySystemId() const
{
    ReaderMgr::LastExtEntityInfo info;
    fReaderMgr->getLastExtEntityInfo(info);
    return info.systemId;
}

void DTDScanner::chargeExpansion(const DTDEntityDecl& decl)
{
    if (fExpansionGuard)
        fExpansionGuard->chargeOrStop(*fScanner, decl.isExternal() ? EntityExpansionGuard::kExternalCost
                                                                    : decl.getValueLen());
}

bool DTDScanner::requireSpace()
{
    if (checkForPERef(false, true))
        return true;
    fScanner->emitError(XMLErrs::WhitespaceExpected);
    return false;
}

bool DTDScanner::scanDeclName(XMLBuffer& toFill, XMLErrs::Codes missingCode)
{
    if (!requireSpace()) {
        fReaderMgr->skipPastChar(u'>');
        return false;
    }
    if (!fReaderMgr->getName(toFill)) {
        fScanner->emitError(missingCode);
        fReaderMgr->skipPastChar(u'>');
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
//  Parameter entities
// ---------------------------------------------------------------------------
bool DTDScanner::checkForPERef(bool inLiteral, bool inMarkup)
{
    bool gotSpace = fReaderMgr->skipPastSpaces();
    while (fReaderMgr->peekNextChar() == u'%') {
        fReaderMgr->getNextChar();
        if (!expandPERef(false, inLiteral, inMarkup, false)) {
            fScanner->emitError(XMLErrs::ExpectedEntityNameForReference);
            break;
        }
        // The padding of the replacement text counts as white space.
        if (fReaderMgr->skipPastSpaces())
            gotSpace = true;
    }
    return gotSpace;
}

XMLReader* DTDScanner::createExternalReader(const DTDEntityDecl& decl, XMLReader::RefFrom refFrom,
                                            XMLReader::Types type, Janitor<InputSource>& srcOut)
{
    InputSource* srcUsed = nullptr;
    XMLReader* reader = fReaderMgr->createReader(
        decl.getBaseURI(), decl.getSystemId(), decl.getPublicId(), false, refFrom, type,
        XMLReader::External, srcUsed, fScanner->getCalculateSrcOfs(), fScanner->getLowWaterMark(),
        fScanner->getDisableDefaultEntityResolution());
    srcOut.reset(srcUsed);
    if (!reader)
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToOpenExternalEntity,
                            srcUsed ? srcUsed->getSystemId() : decl.getSystemId(), fMemoryManager);
    return reader;
}

bool DTDScanner::expandPERef(bool scanExternal, bool inLiteral, bool inMarkup,
                             bool throwEndOfEntity)
{
    fScanner->setHasNoDTD(false);
    if (fInternalSubset && inMarkup)
        fScanner->emitError(XMLErrs::ParameterEntityReferencesAreNotAllowed);

    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::ParameterEntityNameExpected);
        fReaderMgr->skippedChar(u';');
        return false;
    }
    const XMLCh* name = bbName.getRawBuffer();
    if (!fReaderMgr->skippedChar(u';'))
        fScanner->emitError(XMLErrs::UnterminatedEntityReference, name);

    DTDEntityDecl* decl = fPEntityDeclPool->getByKey(name);
    if (!decl) {
        if (fScanner->getStandalone())
            fScanner->emitError(XMLErrs::EntityNotFound, name);
        else
            emitValidity(XMLValid::EntityNotFound, name);
        return false;
    }
    if (fScanner->getStandalone() && !decl->getDeclaredInIntSubset())
        emitValidity(XMLValid::ReferenceToExternalEntityDeclarationIs, name);

    const XMLReader::RefFrom refFrom = inLiteral ? XMLReader::Literal : XMLReader::NonLiteral;
    if (decl->isExternal()) {
        // Refused before anything is resolved or opened.
        if (fReaderMgr->isEntityOpen(name)) {
            fScanner->emitError(XMLErrs::RecursiveEntityExpansion, name);
            if (fExpansionGuard)
                fExpansionGuard->chargeOrStop(*fScanner, 0);
            return false;
        }
        Janitor<InputSource> janSrc(nullptr);
        XMLReader* reader = createExternalReader(*decl, refFrom, XMLReader::ParameterEntity, janSrc);
        InputSource* srcUsed = janSrc.get();
        reader->setThrowAtEnd(throwEndOfEntity);
        if (!fReaderMgr->pushReader(reader, decl)) {
            fScanner->emitError(XMLErrs::RecursiveEntityExpansion, name);
            return false;
        }
        chargeExpansion(*decl);

        if (scanExternal) {
            // Declarations between markup: the entity is read as a piece of
            // the external subset, to its end.
            XMLEntityHandler* handler = fScanner->getEntityHandler();
            const XMLSize_t prevReader = fReaderMgr->getCurrentReaderNum();
            if (handler)
                handler->startInputSource(*srcUsed);
            try {
                scanExtSubsetDecl(false, false);
            } catch (...) {
                // Back to the reader that referenced the entity.
                try {
                    fReaderMgr->cleanStackBackTo(prevReader);
                } catch (const XMLException&) {
                }
                if (handler)
                    handler->endInputSource(*srcUsed);
                throw;
            }
            if (handler)
                handler->endInputSource(*srcUsed);
        } else if (refFrom == XMLReader::NonLiteral
                   && fReaderMgr->peekString(u" <?xml")) {
            // Past the padding space to the text declaration.
            fReaderMgr->getNextChar();
            if (coreCheckXMLDecl(fScanner, true))
                scanTextDecl();
        } else if (coreCheckXMLDecl(fScanner, true)) {
            scanTextDecl();
        }
        return true;
    }

    XMLReader* reader = fReaderMgr->createIntEntReader(
        name, refFrom, XMLReader::ParameterEntity, decl->getValue(), decl->getValueLen(), false,
        fScanner->getCalculateSrcOfs(), fScanner->getLowWaterMark());
    reader->setThrowAtEnd(throwEndOfEntity);
    if (!fReaderMgr->pushReader(reader, decl)) {
        fScanner->emitError(XMLErrs::RecursiveEntityExpansion, name);
        return false;
    }
    chargeExpansion(*decl);
    return true;
}

// ---------------------------------------------------------------------------
//  Subsets
// ---------------------------------------------------------------------------
bool DTDScanner::scanCommonSubsetItem(XMLCh nextCh, bool parseTextDecl, SubsetState& state)
{
    state.openedInclude = false;
    if (nextCh == u'<') {
        const XMLSize_t orgReader = fReaderMgr->getCurrentReaderNum();
        const bool fromPE =
            fReaderMgr->getCurrentReader()->getType() == XMLReader::ParameterEntity;
        fReaderMgr->getNextChar();
        state.inMarkup = true;
        const MarkupResult result = scanMarkupDecl(parseTextDecl);
        state.inMarkup = false;
        if (result == Markup_Include) {
            state.openedInclude = true;
        } else if (fReaderMgr->getCurrentReaderNum() != orgReader) {
            if (fromPE)
                fScanner->emitError(XMLErrs::PartialMarkupInParameterEntityReplacement);
            else
                emitValidity(XMLValid::PartialMarkupInParameterEntityReplacement);
        }
        return true;
    }
    if (nextCh == u'%') {
        fReaderMgr->getNextChar();
        expandPERef(true, false, false, true);
        return true;
    }
    if (nextCh && fReaderMgr->getCurrentReader()->isWhitespace(nextCh)) {
        // An entity that ends in the spaces ends them; the subset loop
        // takes its end.
        ReaderMgr::ReturnAtEndJanitor returnAtEnd(*fReaderMgr);
        if (fDocTypeHandler) {
            state.inSpaces = true;
            fReaderMgr->getSpaces(*state.spaces);
            state.inSpaces = false;
            fDocTypeHandler->doctypeWhitespace(state.spaces->getRawBuffer(),
                                               state.spaces->getLen());
        } else {
            fReaderMgr->skipPastSpaces();
        }
        return true;
    }
    return false;
}

// The next character of a subset loop, or true when an entity ended first,
// in the spaces just read or at this peek (the ends an EndOfEntityException
// would signal, without one).
bool DTDScanner::endedEntityHere(XMLCh& nextCh, XMLSize_t* const readerNum)
{
    XMLSize_t endedReader;
    if (fReaderMgr->takeEndedEntity(endedReader)) {
        if (readerNum)
            *readerNum = endedReader;
        nextCh = 0;
        return true;
    }
    return fReaderMgr->peekNextCharOrEnd(nextCh, readerNum) != nullptr;
}

void DTDScanner::endOfEntityInSubset(SubsetState& state)
{
    if (state.inMarkup)
        fScanner->emitError(XMLErrs::PartialMarkupInEntityValue);
    if (state.inSpaces && fDocTypeHandler)
        fDocTypeHandler->doctypeWhitespace(state.spaces->getRawBuffer(), state.spaces->getLen());
    state.inMarkup = false;
    state.inSpaces = false;
}

bool DTDScanner::scanInternalSubset()
{
    FlagJanitor internal(fInternalSubset, true);

    if (fDocTypeHandler)
        fDocTypeHandler->startIntSubset();

    XMLBufBid bbSpace(fBufMgr);
    SubsetState state{ false, false, false, &bbSpace.getBuffer() };
    bool noErrors = true;
    bool done = false;
    while (!done) {
        try {
            while (true) {
                XMLCh nextCh;
                if (endedEntityHere(nextCh)) {
                    endOfEntityInSubset(state);
                    continue;
                }
                if (!nextCh && fReaderMgr->atEOF())
                    return false;
                if (nextCh == u']') {
                    fReaderMgr->getNextChar();
                    done = true;
                    break;
                }
                if (scanCommonSubsetItem(nextCh, false, state))
                    continue;
                fReaderMgr->getNextChar();
                emitCharError(XMLErrs::InvalidCharacter0xInInternalSubset, nextCh);
                if (nextCh == u'>') {
                    noErrors = false;
                    done = true;
                    break;
                }
                fReaderMgr->skipUntilInOrWS(u"%]<");
            }
        } catch (const EndOfEntityException&) {
            endOfEntityInSubset(state);
        }
    }

    if (fDocTypeHandler)
        fDocTypeHandler->endIntSubset();
    return noErrors;
}

void DTDScanner::scanExtSubsetDecl(bool inIncludeSect, bool isDTD)
{
    FlagJanitor internal(fInternalSubset, false);

    bool parseTextDecl = !inIncludeSect;
    const bool reportSubset = fDocTypeHandler && isDTD && !inIncludeSect;
    if (reportSubset)
        fDocTypeHandler->startExtSubset();

    if (!inIncludeSect && fReaderMgr->isScanningPERefOutOfLiteral()) {
        fReaderMgr->skippedSpace();
        if (coreCheckXMLDecl(fScanner, true))
            scanTextDecl();
        parseTextDecl = false;
    }

    scanSubsetLoop(inIncludeSect, parseTextDecl);

    if (reportSubset)
        fDocTypeHandler->endExtSubset();
}

// The loop of one external subset or external parameter entity. INCLUDE
// sections opened on the way are kept on a stack of the reader numbers at
// their '[' rather than in nested calls.
void DTDScanner::scanSubsetLoop(bool inIncludeSect, bool parseTextDecl)
{
    const XMLSize_t ownReader = fReaderMgr->getCurrentReaderNum();
    ValueVectorOf<XMLSize_t> includes(8, fMemoryManager);
    if (inIncludeSect)
        includes.addElement(ownReader);

    XMLBufBid bbSpace(fBufMgr);
    SubsetState state{ false, false, false, &bbSpace.getBuffer() };
    while (true) {
        try {
            while (true) {
                XMLCh nextCh;
                XMLSize_t endedReader;
                if (endedEntityHere(nextCh, &endedReader)) {
                    endOfEntityInSubset(state);
                    parseTextDecl = false;
                    if (endedReader == ownReader) {
                        if (includes.size())
                            fScanner->emitError(XMLErrs::ExpectedSequenceToEndConditionalSection);
                        return;
                    }
                    continue;
                }
                if (!nextCh && fReaderMgr->atEOF()) {
                    if (includes.size())
                        fScanner->emitError(XMLErrs::ExpectedSequenceToEndConditionalSection);
                    return;
                }
                if (scanCommonSubsetItem(nextCh, parseTextDecl, state)) {
                    if (state.openedInclude)
                        includes.addElement(fReaderMgr->getCurrentReaderNum());
                } else if (nextCh == u']' && includes.size()) {
                    fReaderMgr->getNextChar();
                    if (!fReaderMgr->skippedChar(u']') || !fReaderMgr->skippedChar(u'>')) {
                        fScanner->emitError(XMLErrs::ExpectedSequenceToEndConditionalSection);
                        fReaderMgr->skipPastChar(u'>');
                    }
                    const XMLSize_t openedIn = includes.elementAt(includes.size() - 1);
                    includes.removeElementAt(includes.size() - 1);
                    if (openedIn != fReaderMgr->getCurrentReaderNum())
                        emitValidity(XMLValid::PartialMarkupInParameterEntityReplacement);
                    if (inIncludeSect && !includes.size())
                        return;
                } else {
                    fReaderMgr->getNextChar();
                    if (fReaderMgr->getCurrentReader()->isXMLChar(nextCh))
                        fScanner->emitError(XMLErrs::InvalidDocumentStructure);
                    else
                        emitCharError(XMLErrs::InvalidCharacter0x, nextCh);
                    fReaderMgr->skipUntilInOrWS(u"%]<");
                }
                parseTextDecl = false;
            }
        } catch (const EndOfEntityException& toCatch) {
            endOfEntityInSubset(state);
            parseTextDecl = false;
            if (toCatch.getReaderNum() == ownReader) {
                if (includes.size())
                    fScanner->emitError(XMLErrs::ExpectedSequenceToEndConditionalSection);
                return;
            }
        }
    }
}

// ---------------------------------------------------------------------------
//  Markup declarations
// ---------------------------------------------------------------------------
DTDScanner::MarkupResult DTDScanner::scanMarkupDecl(bool parseTextDecl)
{
    if (fReaderMgr->skippedChar(u'?')) {
        if (coreCheckXMLDecl(fScanner, false)) {
            if (parseTextDecl) {
                scanTextDecl();
            } else {
                fScanner->emitError(XMLErrs::TEXTDeclarationIsIllegalAtThis);
                fReaderMgr->skipPastChar(u'>');
            }
        } else {
            scanPI();
        }
        return Markup_Done;
    }

    if (!fReaderMgr->skippedChar(u'!')) {
        fScanner->emitError(XMLErrs::MarkupDeclarationExpected);
        fReaderMgr->skipPastChar(u'>');
        return Markup_Done;
    }

    if (fReaderMgr->skippedChar(u'-')) {
        if (!fReaderMgr->skippedChar(u'-')) {
            fScanner->emitError(XMLErrs::CommentMustStartWith);
            fReaderMgr->skipPastChar(u'>');
        } else {
            scanComment();
        }
        return Markup_Done;
    }

    if (fReaderMgr->skippedChar(u'[')) {
        if (fInternalSubset) {
            fScanner->emitError(XMLErrs::ConditionalSectionInInternalSubset);
            fReaderMgr->skipPastChar(u'>');
            return Markup_Done;
        }
        checkForPERef(false, true);
        if (fReaderMgr->skippedString(u"INCLUDE")) {
            checkForPERef(false, true);
            if (!fReaderMgr->skippedChar(u'[')) {
                fScanner->emitError(XMLErrs::ExpectedToFollowINCLUDEOrIGNORE);
                fReaderMgr->skipPastChar(u'>');
                return Markup_Done;
            }
            // The subset loop reads the section to its "]]>", noting the
            // reader that holds the '['.
            return Markup_Include;
        }
        if (fReaderMgr->skippedString(u"IGNORE")) {
            checkForPERef(false, true);
            if (!fReaderMgr->skippedChar(u'[')) {
                fScanner->emitError(XMLErrs::ExpectedToFollowINCLUDEOrIGNORE);
                fReaderMgr->skipPastChar(u'>');
                return Markup_Done;
            }
            const XMLSize_t orgReader = fReaderMgr->getCurrentReaderNum();
            skipIgnoredSection();
            if (orgReader != fReaderMgr->getCurrentReaderNum())
                emitValidity(XMLValid::PartialMarkupInParameterEntityReplacement);
            return Markup_Done;
        }
        fScanner->emitError(XMLErrs::ExpectedINCLUDEOrIGNOREAtThis);
        fReaderMgr->skipPastChar(u'>');
        return Markup_Done;
    }

    if (fReaderMgr->skippedString(u"ATTLIST"))
        scanAttListDecl();
    else if (fReaderMgr->skippedString(u"ELEMENT"))
        scanElementDecl();
    else if (fReaderMgr->skippedString(u"ENTITY"))
        scanEntityDecl();
    else if (fReaderMgr->skippedString(u"NOTATION"))
        scanNotationDecl();
    else {
        fScanner->emitError(XMLErrs::MarkupDeclarationExpected);
        fReaderMgr->skipPastChar(u'>');
    }
    return Markup_Done;
}

void DTDScanner::skipIgnoredSection()
{
    unsigned int depth = 1;
    bool gotLeadingSurrogate = false;
    while (true) {
        const XMLCh nextCh = fReaderMgr->getNextChar();
        if (!nextCh && fReaderMgr->atEOF())
            throwEOF(fMemoryManager);
        if (nextCh == u'<') {
            if (fReaderMgr->skippedChar(u'!') && fReaderMgr->skippedChar(u'['))
                ++depth;
        } else if (nextCh == u']') {
            if (fReaderMgr->skippedChar(u']')) {
                while (fReaderMgr->skippedChar(u']')) {
                }
                if (fReaderMgr->skippedChar(u'>') && --depth == 0)
                    return;
            }
        } else {
            checkChar(nextCh, gotLeadingSurrogate, XMLErrs::InvalidCharacter0x);
        }
    }
}

// ---------------------------------------------------------------------------
//  Element declarations and content specifications
// ---------------------------------------------------------------------------
DTDElementDecl* DTDScanner::findOrMakeElement(const XMLCh* name,
                                              XMLElementDecl::CreateReasons reason)
{
    DTDElementDecl* decl =
        static_cast<DTDElementDecl*>(fDTDGrammar->getElemDecl(fEmptyNamespaceId, nullptr, name, 0));
    if (decl)
        return decl;
    decl = new (fGrammarPoolMemoryManager)
        DTDElementDecl(name, fEmptyNamespaceId, DTDElementDecl::Any, fGrammarPoolMemoryManager);
    decl->setCreateReason(reason);
    decl->setExternalElemDeclaration(isReadingExternalEntity());
    fDTDGrammar->putElemDecl(decl);
    return decl;
}

void DTDScanner::scanElementDecl()
{
    XMLBufBid bbName(fBufMgr);
    if (!scanDeclName(bbName.getBuffer(), XMLErrs::ElementNameExpected))
        return;
    const XMLCh* name = bbName.getRawBuffer();

    DTDElementDecl* decl =
        static_cast<DTDElementDecl*>(fDTDGrammar->getElemDecl(fEmptyNamespaceId, nullptr, name, 0));
    if (decl && decl->isDeclared()) {
        emitValidity(XMLValid::ElementHasAlreadyBeenDeclared, name);
        if (!fDumElemDecl)
            fDumElemDecl = new (fMemoryManager)
                DTDElementDecl(name, fEmptyNamespaceId, DTDElementDecl::Any, fMemoryManager);
        else
            fDumElemDecl->setElementName(name, fEmptyNamespaceId);
        fDumElemDecl->setContentSpec(nullptr);
        decl = fDumElemDecl;
    } else if (!decl) {
        decl = new (fGrammarPoolMemoryManager)
            DTDElementDecl(name, fEmptyNamespaceId, DTDElementDecl::Any, fGrammarPoolMemoryManager);
        fDTDGrammar->putElemDecl(decl);
    }
    decl->setExternalElemDeclaration(isReadingExternalEntity());
    decl->setCreateReason(XMLElementDecl::Declared);

    if (!requireSpace()) {
        fReaderMgr->skipPastChar(u'>');
        return;
    }
    if (!scanContentSpec(*decl)) {
        fReaderMgr->skipPastChar(u'>');
        return;
    }
    checkForPERef(false, true);
    if (!fReaderMgr->skippedChar(u'>')) {
        fScanner->emitError(XMLErrs::UnterminatedElementDeclaration, decl->getFullName());
        fReaderMgr->skipPastChar(u'>');
    }
    if (fDocTypeHandler)
        fDocTypeHandler->elementDecl(*decl, decl == fDumElemDecl);
}

bool DTDScanner::scanContentSpec(DTDElementDecl& toFill)
{
    if (fReaderMgr->skippedString(u"EMPTY")) {
        toFill.setModelType(DTDElementDecl::Empty);
        return true;
    }
    if (fReaderMgr->skippedString(u"ANY")) {
        toFill.setModelType(DTDElementDecl::Any);
        return true;
    }
    if (!fReaderMgr->skippedChar(u'(')) {
        fScanner->emitError(XMLErrs::ExpectedContentSpecificationForElement,
                            toFill.getFullName());
        return false;
    }

    const XMLSize_t orgReader = fReaderMgr->getCurrentReaderNum();
    checkForPERef(false, true);
    bool status;
    if (fReaderMgr->skippedString(u"#PCDATA")) {
        toFill.setModelType(DTDElementDecl::Mixed_Simple);
        status = scanMixed(toFill);
    } else {
        toFill.setModelType(DTDElementDecl::Children);
        XMLBufBid bbTmp(fBufMgr);
        ContentSpecNode* spec = scanChildren(toFill, bbTmp.getBuffer());
        status = spec != nullptr;
        if (status)
            toFill.setContentSpec(spec);
    }
    if (status && orgReader != fReaderMgr->getCurrentReaderNum())
        emitValidity(XMLValid::PartialMarkupInParameterEntityReplacement);
    return status;
}

ContentSpecNode* DTDScanner::makeLeaf(const XMLCh* name, XMLBuffer&)
{
    DTDElementDecl* decl = findOrMakeElement(name, XMLElementDecl::InContentModel);
    return new (fGrammarPoolMemoryManager)
        ContentSpecNode(decl->getElementName(), fGrammarPoolMemoryManager);
}

bool DTDScanner::scanMixed(DTDElementDecl& toFill)
{
    XMLBufBid bbName(fBufMgr);
    XMLBuffer& nameBuf = bbName.getBuffer();
    QName pcdata(u"", u"", XMLElementDecl::fgPCDataElemId, fMemoryManager);
    SpecJanitor root(new (fGrammarPoolMemoryManager)
                         ContentSpecNode(&pcdata, fGrammarPoolMemoryManager));
    ContentSpecNode* curNode = nullptr;
    bool gotNames = false;
    // Names seen so far, for the duplicate check.
    RefHashTableOf<XMLCh, SeededStringHasher> seen(29, false, fMemoryManager);
    bool duplicate = false;

    while (true) {
        const XMLCh nextCh = fReaderMgr->peekNextChar();
        if (nextCh == u'%') {
            checkForPERef(false, true);
        } else if (nextCh == u'*') {
            fReaderMgr->getNextChar();
            fScanner->emitError(XMLErrs::IllegalRepetitionOfElementsInMixed);
        } else if (nextCh && fReaderMgr->getCurrentReader()->isWhitespace(nextCh)) {
            fReaderMgr->skipPastSpaces();
        } else if (nextCh == u'|') {
            fReaderMgr->getNextChar();
            checkForPERef(false, true);
            if (!fReaderMgr->getName(nameBuf)) {
                fScanner->emitError(XMLErrs::ElementNameExpected);
                return false;
            }
            const XMLCh* name = nameBuf.getRawBuffer();
            if (seen.containsKey(name))
                duplicate = true;
            ContentSpecNode* leaf = makeLeaf(name, nameBuf);
            const XMLCh* key = leaf->getElement()->getRawName();
            seen.put(key, const_cast<XMLCh*>(key));
            if (!curNode) {
                curNode = new (fGrammarPoolMemoryManager) ContentSpecNode(
                    ContentSpecNode::Choice, root.release(), leaf, true, true,
                    fGrammarPoolMemoryManager);
                root.reset(curNode);
            } else {
                ContentSpecNode* oldSecond = curNode->orphanSecond();
                ContentSpecNode* choice = new (fGrammarPoolMemoryManager) ContentSpecNode(
                    ContentSpecNode::Choice, oldSecond, leaf, true, true,
                    fGrammarPoolMemoryManager);
                curNode->setSecond(choice);
                curNode->setAdoptSecond(true);
                curNode = choice;
            }
            gotNames = true;
        } else if (nextCh == u')') {
            fReaderMgr->getNextChar();
            const bool starred = fReaderMgr->skippedChar(u'*');
            if (!starred && gotNames)
                fScanner->emitError(XMLErrs::Expected);
            if (gotNames || starred) {
                ContentSpecNode* wrapped = new (fGrammarPoolMemoryManager)
                    ContentSpecNode(ContentSpecNode::ZeroOrMore, root.release(), nullptr, true,
                                    true, fGrammarPoolMemoryManager);
                root.reset(wrapped);
            }
            toFill.setContentSpec(root.release());
            if (duplicate)
                emitValidity(XMLValid::ElementTypesCannotBeDuplicatedIn);
            return true;
        } else {
            fScanner->emitError(XMLErrs::MixedContentModelNotTerminatedProperly,
                                toFill.getElementName()->getLocalPart());
            return false;
        }
    }
}

// Children content: one loop over an explicit stack of open groups. Each
// group is a right-leaning chain of its operator's nodes; `tail` is the
// last operator node, whose second child is still missing.
ContentSpecNode* DTDScanner::scanChildren(const DTDElementDecl& elemDecl, XMLBuffer& bufToUse)
{
    struct Group {
        ContentSpecNode* head; // the group so far (owned here until it closes)
        ContentSpecNode* tail;
        ContentSpecNode* beforeTail; // the operator node whose second is tail
        XMLCh op;
        XMLSize_t readerNum;
    };
    ValueVectorOf<Group> groups(8, fMemoryManager);
    // Whatever is open is deleted on failure or exception.
    struct Cleanup {
        ValueVectorOf<Group>& groups;
        ContentSpecNode* pending = nullptr;
        ~Cleanup()
        {
            delete pending;
            for (XMLSize_t i = 0; i < groups.size(); ++i)
                delete groups.elementAt(i).head;
        }
    } cleanup{ groups };

    auto wrapSuffix = [&](ContentSpecNode* node, bool spaceBefore) -> ContentSpecNode* {
        ContentSpecNode::NodeTypes type;
        const XMLCh ch = fReaderMgr->peekNextChar();
        if (ch == u'?')
            type = ContentSpecNode::ZeroOrOne;
        else if (ch == u'*')
            type = ContentSpecNode::ZeroOrMore;
        else if (ch == u'+')
            type = ContentSpecNode::OneOrMore;
        else
            return node;
        fReaderMgr->getNextChar();
        if (spaceBefore)
            fScanner->emitError(XMLErrs::UnexpectedWhitespace);
        return new (fGrammarPoolMemoryManager)
            ContentSpecNode(type, node, nullptr, true, true, fGrammarPoolMemoryManager);
    };

    groups.addElement(Group{ nullptr, nullptr, nullptr, 0, fReaderMgr->getCurrentReaderNum() });
    while (true) {
        // An item: a nested group or a name with its suffix.
        checkForPERef(false, true);
        if (fReaderMgr->skippedChar(u'(')) {
            groups.addElement(
                Group{ nullptr, nullptr, nullptr, 0, fReaderMgr->getCurrentReaderNum() });
            continue;
        }
        if (!fReaderMgr->getName(bufToUse)) {
            fScanner->emitError(XMLErrs::ElementNameExpected);
            return nullptr;
        }
        cleanup.pending = makeLeaf(bufToUse.getRawBuffer(), bufToUse);
        {
            const bool spaced = checkForPERef(false, true);
            cleanup.pending = wrapSuffix(cleanup.pending, spaced);
        }

        // Attach the item to its group, then read separators and closings
        // until the next item is due.
        bool needItem = false;
        while (!needItem) {
            Group& group = groups.elementAt(groups.size() - 1);
            ContentSpecNode* item = cleanup.pending;
            cleanup.pending = nullptr;
            if (!group.head) {
                group.head = item;
            } else {
                ContentSpecNode* node = new (fGrammarPoolMemoryManager)
                    ContentSpecNode(group.tail->getType(), item, nullptr, true, true,
                                    fGrammarPoolMemoryManager);
                group.tail->setSecond(node);
                group.tail->setAdoptSecond(true);
                group.beforeTail = group.tail;
                group.tail = node;
            }

            checkForPERef(false, true);
            const XMLCh nextCh = fReaderMgr->peekNextChar();
            if (nextCh == u')') {
                fReaderMgr->getNextChar();
                if (group.tail) {
                    // The last operator node has no second child: its first
                    // child takes its place.
                    ContentSpecNode* last = group.tail->orphanFirst();
                    if (group.beforeTail) {
                        group.beforeTail->orphanSecond();
                        group.beforeTail->setSecond(last);
                        group.beforeTail->setAdoptSecond(true);
                        delete group.tail;
                    } else {
                        delete group.head;
                        group.head = last;
                    }
                }
                const XMLSize_t openedIn = group.readerNum;
                // Held by the clean-up while the suffix is read: reading may
                // throw (a decoding error, the end of an entity).
                cleanup.pending = group.head;
                group.head = nullptr;
                groups.removeElementAt(groups.size() - 1);
                cleanup.pending = wrapSuffix(cleanup.pending, false);
                if (!groups.size())
                    return std::exchange(cleanup.pending, nullptr);
                if (openedIn != fReaderMgr->getCurrentReaderNum())
                    emitValidity(XMLValid::PartialMarkupInParameterEntityReplacement);
                // The closed group is the next item of the enclosing one.
                continue;
            }
            if (nextCh == u',' || nextCh == u'|') {
                if (!group.op) {
                    group.op = nextCh;
                    group.head = new (fGrammarPoolMemoryManager) ContentSpecNode(
                        nextCh == u',' ? ContentSpecNode::Sequence : ContentSpecNode::Choice,
                        group.head, nullptr, true, true, fGrammarPoolMemoryManager);
                    group.tail = group.head;
                    group.beforeTail = nullptr;
                } else if (nextCh != group.op) {
                    if (group.op == u',')
                        fScanner->emitError(XMLErrs::ExpectedOr_214);
                    else
                        fScanner->emitError(XMLErrs::ExpectedOrInContentModelOf,
                                            elemDecl.getFullName());
                    return nullptr;
                }
                fReaderMgr->getNextChar();
                needItem = true;
                continue;
            }
            if (!group.op)
                fScanner->emitError(XMLErrs::ExpectedOr);
            else if (group.op == u',')
                fScanner->emitError(XMLErrs::ExpectedOr_214);
            else
                fScanner->emitError(XMLErrs::ExpectedOrInContentModelOf, elemDecl.getFullName());
            return nullptr;
        }
    }
}

// ---------------------------------------------------------------------------
//  Attribute-list declarations
// ---------------------------------------------------------------------------
void DTDScanner::scanAttListDecl()
{
    XMLBufBid bbName(fBufMgr);
    if (!scanDeclName(bbName.getBuffer(), XMLErrs::ElementNameExpected))
        return;
    DTDElementDecl* elemDecl = findOrMakeElement(bbName.getRawBuffer(), XMLElementDecl::AttList);
    if (fDocTypeHandler)
        fDocTypeHandler->startAttList(*elemDecl);

    XMLBufBid bbSpace(fBufMgr);
    XMLBufBid bbTmp(fBufMgr);
    bool seenId = false;
    while (true) {
        const XMLCh nextCh = fReaderMgr->peekNextChar();
        if (!nextCh && fReaderMgr->atEOF())
            throwEOF(fMemoryManager);
        if (nextCh == u'>') {
            fReaderMgr->getNextChar();
            break;
        }
        if (fReaderMgr->getCurrentReader()->isWhitespace(nextCh)) {
            if (fDocTypeHandler) {
                fReaderMgr->getSpaces(bbSpace.getBuffer());
                fDocTypeHandler->doctypeWhitespace(bbSpace.getRawBuffer(), bbSpace.getLen());
            } else {
                fReaderMgr->skipPastSpaces();
            }
        } else if (nextCh == u'%') {
            fReaderMgr->getNextChar();
            expandPERef(false, false, true, false);
        } else {
            DTDAttDef* attDef = scanAttDef(*elemDecl, bbTmp.getBuffer());
            if (!attDef) {
                fReaderMgr->skipPastChar(u'>');
                break;
            }
            if (attDef->getType() == XMLAttDef::ID && attDef != fDumAttDef) {
                if (seenId)
                    emitValidity(XMLValid::ElementHasMoreThanOneID, elemDecl->getFullName());
                seenId = true;
            }
        }
    }
    if (fDocTypeHandler)
        fDocTypeHandler->endAttList(*elemDecl);
}

DTDAttDef* DTDScanner::scanAttDef(DTDElementDecl& parentElem, XMLBuffer& bufToUse)
{
    checkForPERef(false, true);
    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::AttributeNameExpected);
        return nullptr;
    }
    const XMLCh* attName = bbName.getRawBuffer();

    DTDAttDef* decl;
    if (parentElem.getAttDef(attName)) {
        fScanner->emitError(XMLErrs::AttributeHasAlreadyBeenDeclaredFor, attName,
                            parentElem.getFullName());
        if (!fDumAttDef) {
            fDumAttDef = new (fMemoryManager) DTDAttDef(attName, XMLAttDef::CData,
                                                        XMLAttDef::Implied, fMemoryManager);
            fDumAttDef->setId(fNextAttrId++);
        } else {
            fDumAttDef->setName(attName);
        }
        fDumAttDef->setType(XMLAttDef::CData);
        fDumAttDef->setDefaultType(XMLAttDef::Implied);
        fDumAttDef->setEnumeration(nullptr);
        fDumAttDef->setValue(nullptr);
        decl = fDumAttDef;
    } else {
        decl = new (fGrammarPoolMemoryManager) DTDAttDef(
            attName, XMLAttDef::CData, XMLAttDef::Implied, fGrammarPoolMemoryManager);
        decl->setId(fNextAttrId++);
        decl->setExternalAttDeclaration(isReadingExternalEntity());
        parentElem.addAttDef(decl);
    }

    if (!requireSpace())
        return nullptr;

    // The type.
    if (fReaderMgr->skippedString(u"CDATA")) {
        decl->setType(XMLAttDef::CData);
    } else if (fReaderMgr->skippedString(u"ID")) {
        if (!fReaderMgr->skippedString(u"REF"))
            decl->setType(XMLAttDef::ID);
        else if (!fReaderMgr->skippedChar(u'S'))
            decl->setType(XMLAttDef::IDRef);
        else
            decl->setType(XMLAttDef::IDRefs);
    } else if (fReaderMgr->skippedString(u"ENTIT")) {
        if (fReaderMgr->skippedChar(u'Y')) {
            decl->setType(XMLAttDef::Entity);
        } else if (fReaderMgr->skippedString(u"IES")) {
            decl->setType(XMLAttDef::Entities);
        } else {
            fScanner->emitError(XMLErrs::ExpectedTypeForAttributeOfElement, attName,
                                parentElem.getFullName());
            return nullptr;
        }
    } else if (fReaderMgr->skippedString(u"NMTOKEN")) {
        decl->setType(fReaderMgr->skippedChar(u'S') ? XMLAttDef::NmTokens : XMLAttDef::NmToken);
    } else if (fReaderMgr->skippedString(u"NOTATION")) {
        if (!requireSpace())
            return nullptr;
        decl->setType(XMLAttDef::Notation);
        if (!scanEnumeration(*decl, bufToUse, true))
            return nullptr;
        decl->setEnumeration(bufToUse.getRawBuffer());
    } else if (fReaderMgr->peekNextChar() == u'(') {
        decl->setType(XMLAttDef::Enumeration);
        if (!scanEnumeration(*decl, bufToUse, false))
            return nullptr;
        decl->setEnumeration(bufToUse.getRawBuffer());
    } else {
        fScanner->emitError(XMLErrs::ExpectedTypeForAttributeOfElement, attName,
                            parentElem.getFullName());
        return nullptr;
    }

    // The default.
    if (!requireSpace())
        return nullptr;
    if (fReaderMgr->skippedString(u"#REQUIRED")) {
        decl->setDefaultType(XMLAttDef::Required);
    } else if (fReaderMgr->skippedString(u"#IMPLIED")) {
        decl->setDefaultType(XMLAttDef::Implied);
    } else {
        if (fReaderMgr->skippedString(u"#FIXED")) {
            decl->setDefaultType(XMLAttDef::Fixed);
            if (!requireSpace())
                return nullptr;
        } else {
            decl->setDefaultType(XMLAttDef::Default);
        }
        checkForPERef(false, true);
        if (!scanAttValue(attName, bufToUse, decl->getType())) {
            fScanner->emitError(XMLErrs::DefaultAttributeDeclarationExpected);
            return nullptr;
        }
        decl->setValue(bufToUse.getRawBuffer());
    }

    if (validating()) {
        if (decl->getType() == XMLAttDef::ID && decl->getDefaultType() != XMLAttDef::Implied
            && decl->getDefaultType() != XMLAttDef::Required)
            emitValidity(XMLValid::IDAttributeMustBeIMPLIEDOr, attName);
        if (XMLString::equals(attName, u"xml:space")) {
            const XMLCh* values = decl->getEnumeration();
            const bool good =
                decl->getType() == XMLAttDef::Enumeration && values
                && (XMLString::equals(values, u"default") || XMLString::equals(values, u"preserve")
                    || XMLString::equals(values, u"default preserve")
                    || XMLString::equals(values, u"preserve default"));
            if (!good)
                emitValidity(XMLValid::IllegalXmlSpaceDeclaration);
        }
    }

    if (fDocTypeHandler)
        fDocTypeHandler->attDef(parentElem, *decl, decl == fDumAttDef);
    return decl;
}

bool DTDScanner::scanEnumeration(const DTDAttDef& attDef, XMLBuffer& toFill, bool notation)
{
    toFill.reset();
    checkForPERef(false, true);
    if (!fReaderMgr->skippedChar(u'(')) {
        if (notation)
            fScanner->emitError(XMLErrs::Expected_220);
        else
            return false;
    }
    XMLBufBid bbName(fBufMgr);
    while (true) {
        checkForPERef(false, true);
        const bool got = notation ? fReaderMgr->getName(bbName.getBuffer())
                                  : fReaderMgr->getNameToken(bbName.getBuffer());
        if (!got) {
            fScanner->emitError(XMLErrs::ExpectedEnumerationValueForAttribute,
                                attDef.getFullName());
            return false;
        }
        toFill.append(bbName.getRawBuffer(), bbName.getLen());
        checkForPERef(false, true);
        if (fReaderMgr->skippedChar(u')'))
            return true;
        toFill.append(u' ');
        if (!fReaderMgr->skippedChar(u'|')) {
            fScanner->emitError(XMLErrs::ExpectedOr_217);
            return false;
        }
    }
}

bool DTDScanner::scanAttValue(const XMLCh* attrName, XMLBuffer& toFill, XMLAttDef::AttTypes type)
{
    toFill.reset();
    XMLCh quoteCh;
    if (!fReaderMgr->skipIfQuote(quoteCh))
        return false;
    const XMLSize_t curReader = fReaderMgr->getCurrentReaderNum();
    const bool collapse = type != XMLAttDef::CData;
    bool gotLeadingSurrogate = false;
    // Collapsing: a space is owed once a non-space follows.
    bool pendingSpace = false;
    bool seenNonSpace = false;

    XMLBufBid bbTemp(fBufMgr);
    while (true) {
        XMLCh nextCh;
        XMLCh secondCh = 0;
        bool escaped = false;
        try {
            nextCh = fReaderMgr->getNextChar();
            if (!nextCh && fReaderMgr->atEOF())
                throwEOF(fMemoryManager);
            if (nextCh == quoteCh) {
                const XMLSize_t nowReader = fReaderMgr->getCurrentReaderNum();
                if (nowReader == curReader)
                    break;
                if (nowReader < curReader) {
                    fScanner->emitError(XMLErrs::PartialMarkupInEntityValue);
                    return false;
                }
            }
            if (nextCh == u'&') {
                const EntityExpRes res = scanEntityRef(nextCh, secondCh, escaped);
                if (res == EntityExp_Failed)
                    continue;
                if (res == EntityExp_Pushed) {
                    // The entity's text is read from the next round on.
                    continue;
                }
            } else if (nextCh == u'<') {
                fScanner->emitError(XMLErrs::CharacterCannotBeUsedInAttribute, attrName);
            }
        } catch (const EndOfEntityException&) {
            gotLeadingSurrogate = false;
            continue;
        }

        if (!escaped)
            checkChar(nextCh, gotLeadingSurrogate, XMLErrs::InvalidCharacter0xInAttributeValue,
                      toFill.getRawBuffer());

        // White space written as such becomes a space; a referenced tab or
        // line end stays what it is, also for the tokenised types.
        const bool isSpace =
            nextCh == u' ' || (!escaped && (nextCh == u'\t' || nextCh == u'\n' || nextCh == u'\r'));
        if (collapse) {
            if (isSpace) {
                if (seenNonSpace)
                    pendingSpace = true;
                continue;
            }
            if (pendingSpace)
                toFill.append(u' ');
            pendingSpace = false;
            seenNonSpace = true;
        } else if (isSpace) {
            nextCh = u' ';
        }
        toFill.append(nextCh);
        if (secondCh)
            toFill.append(secondCh);
    }
    return true;
}

DTDScanner::EntityExpRes DTDScanner::scanEntityRef(XMLCh& firstCh, XMLCh& secondCh, bool& escaped)
{
    firstCh = 0;
    secondCh = 0;
    escaped = false;
    const XMLSize_t curReader = fReaderMgr->getCurrentReaderNum();

    if (fReaderMgr->skippedChar(u'#')) {
        if (!scanCharRef(firstCh, secondCh))
            return EntityExp_Failed;
        if (curReader != fReaderMgr->getCurrentReaderNum())
            fScanner->emitError(XMLErrs::PartialMarkupInEntityValue);
        escaped = true;
        return EntityExp_Returned;
    }

    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::ExpectedEntityNameForReference);
        return EntityExp_Failed;
    }
    const XMLCh* name = bbName.getRawBuffer();
    if (!fReaderMgr->skippedChar(u';'))
        fScanner->emitError(XMLErrs::UnterminatedEntityReference, name);
    if (curReader != fReaderMgr->getCurrentReaderNum())
        fScanner->emitError(XMLErrs::PartialMarkupInEntityValue);

    DTDEntityDecl* decl = fDTDGrammar->getEntityDecl(name);
    if (!decl) {
        if (fScanner->getStandalone() || fScanner->getHasNoDTD())
            fScanner->emitError(XMLErrs::EntityNotFound, name);
        else
            emitValidity(XMLValid::EntityNotFound, name);
        return EntityExp_Failed;
    }
    if (fScanner->getStandalone() && !decl->getDeclaredInIntSubset())
        fScanner->emitError(XMLErrs::ReferenceToExternalEntityDeclarationIs, name);

    if (decl->getIsSpecialChar()) {
        firstCh = decl->getValue()[0];
        escaped = true;
        return EntityExp_Returned;
    }
    if (decl->isUnparsed()) {
        fScanner->emitError(XMLErrs::UnparsedEntityReferenceIsInvalidAt, name);
        return EntityExp_Failed;
    }
    if (decl->isExternal()) {
        fScanner->emitError(XMLErrs::ExternalEntityCannotBeReferredTo);
        if (fReaderMgr->isEntityOpen(name)) {
            fScanner->emitError(XMLErrs::RecursiveEntityExpansion, name);
            if (fExpansionGuard)
                fExpansionGuard->chargeOrStop(*fScanner, 0);
            return EntityExp_Failed;
        }
        Janitor<InputSource> janSrc(nullptr);
        XMLReader* reader =
            createExternalReader(*decl, XMLReader::NonLiteral, XMLReader::GeneralEntity, janSrc);
        if (!fReaderMgr->pushReader(reader, decl)) {
            fScanner->emitError(XMLErrs::RecursiveEntityExpansion, name);
            return EntityExp_Failed;
        }
        chargeExpansion(*decl);
        if (coreCheckXMLDecl(fScanner, true))
            scanTextDecl();
        return EntityExp_Pushed;
    }

    XMLReader* reader = fReaderMgr->createIntEntReader(
        name, XMLReader::Literal, XMLReader::GeneralEntity, decl->getValue(), decl->getValueLen(),
        false, fScanner->getCalculateSrcOfs(), fScanner->getLowWaterMark());
    if (!fReaderMgr->pushReader(reader, decl)) {
        fScanner->emitError(XMLErrs::RecursiveEntityExpansion, name);
        return EntityExp_Failed;
    }
    chargeExpansion(*decl);
    return EntityExp_Pushed;
}

bool DTDScanner::scanCharRef(XMLCh& first, XMLCh& second)
{
    return coreScanCharRef(fScanner, first, second);
}

// ---------------------------------------------------------------------------
//  Entity declarations
// ---------------------------------------------------------------------------
void DTDScanner::scanEntityDecl()
{
    // Plain white space: a '%' here starts a parameter-entity declaration.
    if (!fReaderMgr->skipPastSpaces()) {
        fScanner->emitError(XMLErrs::WhitespaceExpected);
        fReaderMgr->skipPastChar(u'>');
        return;
    }

    bool isPEDecl = false;
    if (fReaderMgr->skippedChar(u'%')) {
        if (fReaderMgr->lookingAtSpace()) {
            isPEDecl = true;
            if (!requireSpace()) {
                fReaderMgr->skipPastChar(u'>');
                return;
            }
        } else {
            // A reference: its text holds the general entity's name.
            while (true) {
                if (!expandPERef(false, false, true, false))
                    fScanner->emitError(XMLErrs::ExpectedEntityNameForReference);
                fReaderMgr->skipPastSpaces();
                if (!fReaderMgr->skippedChar(u'%'))
                    break;
            }
        }
    }

    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::ParameterEntityNameExpected);
        fReaderMgr->skipPastChar(u'>');
        return;
    }
    const XMLCh* name = bbName.getRawBuffer();
    if (fScanner->getDoNamespaces() && XMLString::indexOf(name, u':') != -1)
        fScanner->emitError(XMLErrs::ColonIsIllegalInNamesWhen);

    DTDEntityDecl* decl =
        isPEDecl ? fPEntityDeclPool->getByKey(name) : fDTDGrammar->getEntityDecl(name);
    if (decl) {
        // The first declaration wins; this one is parsed into the dummy.
        if (!fDumEntityDecl)
            fDumEntityDecl = new (fMemoryManager) DTDEntityDecl(fMemoryManager);
        fDumEntityDecl->setName(name);
        fDumEntityDecl->setValue(nullptr);
        fDumEntityDecl->setPublicId(nullptr);
        fDumEntityDecl->setSystemId(nullptr);
        fDumEntityDecl->setBaseURI(nullptr);
        fDumEntityDecl->setNotationName(nullptr);
        fDumEntityDecl->setIsExternal(false);
        decl = fDumEntityDecl;
    } else {
        decl = new (fGrammarPoolMemoryManager)
            DTDEntityDecl(name, false, fGrammarPoolMemoryManager);
        decl->setDeclaredInIntSubset(fInternalSubset);
        try {
            if (isPEDecl)
                fPEntityDeclPool->put(decl);
            else
                fDTDGrammar->putEntityDecl(decl);
        } catch (...) {
            delete decl;
            throw;
        }
    }
    decl->setIsParameter(isPEDecl);

    if (!requireSpace()) {
        fReaderMgr->skipPastChar(u'>');
        return;
    }

    const bool hadNoDTD = fScanner->getHasNoDTD();
    if (isPEDecl)
        fScanner->setHasNoDTD(false);
    if (!scanEntityDef(*decl, isPEDecl)) {
        fReaderMgr->skipPastChar(u'>');
        fScanner->setHasNoDTD(true);
        fScanner->emitError(XMLErrs::ExpectedLiteralEntityValueOrPublic);
        return;
    }
    if (hadNoDTD)
        fScanner->setHasNoDTD(true);

    checkForPERef(false, true);
    if (!fReaderMgr->skippedChar(u'>')) {
        fScanner->emitError(XMLErrs::UnterminatedEntityDeclaration, name);
        fReaderMgr->skipPastChar(u'>');
    }
    if (fDocTypeHandler)
        fDocTypeHandler->entityDecl(*decl, isPEDecl, decl == fDumEntityDecl);
}

bool DTDScanner::scanEntityDef(DTDEntityDecl& decl, bool isPEDecl)
{
    const XMLCh nextCh = fReaderMgr->peekNextChar();
    if (nextCh == u'"' || nextCh == u'\'') {
        XMLBufBid bbValue(fBufMgr);
        if (!scanEntityLiteral(bbValue.getBuffer()))
            return false;
        decl.setValue(bbValue.getRawBuffer());
        return true;
    }

    XMLBufBid bbPubId(fBufMgr);
    XMLBufBid bbSysId(fBufMgr);
    if (!scanId(bbPubId.getBuffer(), bbSysId.getBuffer(), IDType_External))
        return false;
    decl.setIsExternal(true);
    decl.setPublicId(bbPubId.isEmpty() ? nullptr : bbPubId.getRawBuffer());
    decl.setSystemId(bbSysId.isEmpty() ? nullptr : bbSysId.getRawBuffer());
    decl.setBaseURI(lastExtEntitySystemId());

    const bool gotSpace = checkForPERef(false, true);
    if (isPEDecl) {
        if (!gotSpace)
            return true;
        if (fReaderMgr->skippedString(u"NDATA")) {
            // Reported, and the notation name read past.
            fScanner->emitError(XMLErrs::NDATAIsIllegalForParameterEntities);
            XMLBufBid bbName(fBufMgr);
            if (checkForPERef(false, true))
                fReaderMgr->getName(bbName.getBuffer());
        }
        return true;
    }
    if (fReaderMgr->lookingAtChar(u'>'))
        return true;
    if (!gotSpace) {
        fScanner->emitError(XMLErrs::WhitespaceExpected);
        return false;
    }
    if (!fReaderMgr->skippedString(u"NDATA")) {
        fScanner->emitError(XMLErrs::NDATAExpected);
        return false;
    }
    if (!requireSpace())
        return false;
    XMLBufBid bbName(fBufMgr);
    if (!fReaderMgr->getName(bbName.getBuffer())) {
        fScanner->emitError(XMLErrs::NotationNameExpected);
        return false;
    }
    decl.setNotationName(bbName.getRawBuffer());
    return true;
}

bool DTDScanner::scanEntityLiteral(XMLBuffer& toFill)
{
    toFill.reset();
    XMLCh quoteCh;
    if (!fReaderMgr->skipIfQuote(quoteCh))
        return false;
    const XMLSize_t curReader = fReaderMgr->getCurrentReaderNum();
    bool gotLeadingSurrogate = false;
    XMLBufBid bbName(fBufMgr);
    while (true) {
        const XMLCh nextCh = fReaderMgr->getNextChar();
        if (!nextCh && fReaderMgr->atEOF()) {
            fScanner->emitError(XMLErrs::UnterminatedEntityLiteral);
            throwEOF(fMemoryManager);
        }
        if (nextCh == quoteCh && fReaderMgr->getCurrentReaderNum() == curReader)
            break;
        if (nextCh == u'%') {
            expandPERef(false, true, true, false);
            continue;
        }
        if (nextCh == u'&') {
            if (fReaderMgr->skippedChar(u'#')) {
                XMLCh first = 0;
                XMLCh second = 0;
                if (scanCharRef(first, second)) {
                    toFill.append(first);
                    if (second)
                        toFill.append(second);
                }
                continue;
            }
            if (!fReaderMgr->getName(bbName.getBuffer())) {
                fScanner->emitError(XMLErrs::ExpectedEntityNameForReference);
                toFill.append(u'&');
                continue;
            }
            toFill.append(u'&');
            toFill.append(bbName.getRawBuffer(), bbName.getLen());
            if (fReaderMgr->skippedChar(u';'))
                toFill.append(u';');
            else
                fScanner->emitError(XMLErrs::UnterminatedEntityReference, bbName.getRawBuffer());
            continue;
        }
        if (!isHighSurrogate(nextCh) && !isLowSurrogate(nextCh)
            && !fReaderMgr->getCurrentReader()->isXMLChar(nextCh)) {
            emitCharError(XMLErrs::InvalidCharacter0x, nextCh);
            fReaderMgr->skipPastChar(quoteCh);
            return false;
        }
        checkChar(nextCh, gotLeadingSurrogate, XMLErrs::InvalidCharacter0x);
        toFill.append(nextCh);
    }
    return true;
}

bool DTDScanner::scanId(XMLBuffer& pubIdToFill, XMLBuffer& sysIdToFill, IDTypes whatKind)
{
    pubIdToFill.reset();
    sysIdToFill.reset();

    if (fReaderMgr->skippedString(u"SYSTEM")) {
        if (whatKind == IDType_Public) {
            fScanner->emitError(XMLErrs::PublicIdExpected);
            return false;
        }
        if (!fReaderMgr->skipPastSpaces()) {
            fScanner->emitError(XMLErrs::WhitespaceExpected);
            return false;
        }
        return scanSystemLiteral(sysIdToFill);
    }
    if (!fReaderMgr->skippedString(u"PUBLIC")) {
        fScanner->emitError(XMLErrs::SystemOrPublicIdExpected);
        return false;
    }
    if (!fReaderMgr->skipPastSpaces()) {
        fScanner->emitError(XMLErrs::WhitespaceExpected);
        const XMLCh ch = fReaderMgr->peekNextChar();
        if (ch != u'"' && ch != u'\'')
            return false;
    }
    if (!scanPublicLiteral(pubIdToFill))
        return false;
    if (whatKind == IDType_Public)
        return true;

    const bool gotSpace = fReaderMgr->skipPastSpaces();
    const XMLCh ch = fReaderMgr->peekNextChar();
    const bool quoteNext = ch == u'"' || ch == u'\'';
    if (!gotSpace) {
        if (whatKind == IDType_External) {
            fScanner->emitError(XMLErrs::WhitespaceExpected);
            if (!quoteNext)
                return false;
        } else {
            if (!quoteNext)
                return true;
            fScanner->emitError(XMLErrs::WhitespaceExpected);
        }
    }
    if (!quoteNext) {
        if (whatKind == IDType_External) {
            fScanner->emitError(XMLErrs::QuotedStringExpected);
            return false;
        }
        return true;
    }
    return scanSystemLiteral(sysIdToFill);
}

bool DTDScanner::scanPublicLiteral(XMLBuffer& toFill)
{
    return scanIdLiteral(toFill, true);
}

bool DTDScanner::scanSystemLiteral(XMLBuffer& toFill)
{
    return scanIdLiteral(toFill, false);
}

bool DTDScanner::scanIdLiteral(XMLBuffer& toFill, bool publicId)
{
    toFill.reset();
    XMLCh quoteCh;
    if (!fReaderMgr->skipIfQuote(quoteCh)) {
        fScanner->emitError(XMLErrs::QuotedStringExpected);
        return false;
    }
    while (true) {
        const XMLCh nextCh = fReaderMgr->getNextChar();
        if (!nextCh && fReaderMgr->atEOF())
            throwEOF(fMemoryManager);
        if (nextCh == quoteCh)
            return true;
        // Reported, and kept.
        if (publicId && !fReaderMgr->getCurrentReader()->isPublicIdChar(nextCh))
            emitCharError(XMLErrs::InvalidCharacter0xInPublicId, nextCh);
        toFill.append(nextCh);
    }
}

// ---------------------------------------------------------------------------
//  Notations, text declarations, processing instructions, comments
// ---------------------------------------------------------------------------
void DTDScanner::scanNotationDecl()
{
    XMLBufBid bbName(fBufMgr);
    if (!scanDeclName(bbName.getBuffer(), XMLErrs::NotationNameExpected))
        return;
    const XMLCh* name = bbName.getRawBuffer();
    if (fScanner->getDoNamespaces() && XMLString::indexOf(name, u':') != -1)
        fScanner->emitError(XMLErrs::ColonIsIllegalInNamesWhen);
    if (!requireSpace()) {
        fReaderMgr->skipPastChar(u'>');
        return;
    }

    XMLBufBid bbPubId(fBufMgr);
    XMLBufBid bbSysId(fBufMgr);
    if (!scanId(bbPubId.getBuffer(), bbSysId.getBuffer(), IDType_Either)) {
        fReaderMgr->skipPastChar(u'>');
        return;
    }
    checkForPERef(false, true);

    XMLNotationDecl* decl = fDTDGrammar->getNotationDecl(name);
    const bool ignored = decl != nullptr;
    if (ignored) {
        fScanner->emitError(XMLErrs::NotationHasAlreadyBeenDeclared, name);
    } else {
        decl = new (fGrammarPoolMemoryManager) XMLNotationDecl(
            name, bbPubId.isEmpty() ? nullptr : bbPubId.getRawBuffer(),
            bbSysId.isEmpty() ? nullptr : bbSysId.getRawBuffer(), lastExtEntitySystemId(),
            fGrammarPoolMemoryManager);
        try {
            fDTDGrammar->putNotationDecl(decl);
        } catch (...) {
            delete decl;
            throw;
        }
    }
    if (fDocTypeHandler)
        fDocTypeHandler->notationDecl(*decl, ignored);

    checkForPERef(false, true);
    if (!fReaderMgr->skippedChar(u'>')) {
        fScanner->emitError(XMLErrs::UnterminatedNotationDeclaration);
        fReaderMgr->skipPastChar(u'>');
    }
}

// However the text declaration ends, the reader then decodes whole blocks.
void DTDScanner::scanTextDecl()
{
    scanTextDeclParts();
    fReaderMgr->declarationScanned();
}

void DTDScanner::scanTextDeclParts()
{
    XMLBufBid bbVersion(fBufMgr);
    XMLBufBid bbEncoding(fBufMgr);
    XMLBuffer& version = bbVersion.getBuffer();
    XMLBuffer& encoding = bbEncoding.getBuffer();

    fReaderMgr->skipPastSpaces(true);
    if (fReaderMgr->skippedString(XMLUni::fgVersionString)) {
        if (!coreScanEq(fScanner)) {
            fScanner->emitError(XMLErrs::EqualSignExpected);
            fReaderMgr->skipPastChar(u'>');
            return;
        }
        XMLCh quoteCh;
        if (!fReaderMgr->skipIfQuote(quoteCh)) {
            fScanner->emitError(XMLErrs::InvalidXMLVersionDeclaration);
            fReaderMgr->skipPastChar(u'>');
            return;
        }
        while (true) {
            const XMLCh ch = fReaderMgr->getNextChar();
            if (!ch && fReaderMgr->atEOF())
                throwEOF(fMemoryManager);
            if (ch == quoteCh)
                break;
            version.append(ch);
        }
        const XMLCh* text = version.getRawBuffer();
        const bool accepted =
            XMLString::equals(text, XMLUni::fgVersion1_0)
            || (XMLString::equals(text, XMLUni::fgVersion1_1)
                && fScanner->getXMLVersion() == XMLReader::V1_1);
        if (!accepted)
            fScanner->emitError(XMLErrs::UnsupportedXMLVersion, text);
    }

    fReaderMgr->skipPastSpaces(true);
    if (!fReaderMgr->skippedString(XMLUni::fgEncodingString)) {
        fScanner->emitError(XMLErrs::EncodingDeclarationIsRequiredInTEXT);
        fReaderMgr->skipPastChar(u'>');
        return;
    }
    if (!coreScanEq(fScanner)) {
        fScanner->emitError(XMLErrs::EqualSignExpected);
        fReaderMgr->skipPastChar(u'>');
        return;
    }
    XMLCh quoteCh;
    if (fReaderMgr->skipIfQuote(quoteCh)) {
        while (true) {
            const XMLCh ch = fReaderMgr->getNextChar();
            if (!ch && fReaderMgr->atEOF())
                throwEOF(fMemoryManager);
            if (ch == quoteCh)
                break;
            encoding.append(ch);
        }
    }
    if (encoding.isEmpty() || !XMLString::isValidEncName(encoding.getRawBuffer())) {
        fScanner->emitError(XMLErrs::InvalidXMLEncodingDeclaration, encoding.getRawBuffer());
        fReaderMgr->skipPastChar(u'>');
        return;
    }

    fReaderMgr->skipPastSpaces(true);
    if (!fReaderMgr->skippedString(u"?>")) {
        fScanner->emitError(XMLErrs::UnterminatedXMLDeclaration);
        fReaderMgr->skipPastChar(u'>');
    }

    if (fDocTypeHandler)
        fDocTypeHandler->TextDecl(version.getRawBuffer(), encoding.getRawBuffer());
    if (!fReaderMgr->getCurrentReader()->setEncoding(encoding.getRawBuffer()))
        fScanner->emitError(XMLErrs::EncodingFromXMLDeclarationOrManually,
                            encoding.getRawBuffer());
}

void DTDScanner::scanPI()
{
    if (fReaderMgr->lookingAtSpace()) {
        fScanner->emitError(XMLErrs::ProcessingInstructionNameExpected);
        fReaderMgr->skipPastSpaces();
    }
    XMLBufBid bbTarget(fBufMgr);
    if (!fReaderMgr->getName(bbTarget.getBuffer())) {
        fScanner->emitError(XMLErrs::ProcessingInstructionNameExpected);
        fReaderMgr->skipPastChar(u'>');
        return;
    }
    const XMLCh* target = bbTarget.getRawBuffer();
    if (bbTarget.getLen() == 3 && !XMLString::compareIStringASCII(target, XMLUni::fgXMLString))
        fScanner->emitError(XMLErrs::ProcessingInstructionCannotStartWithXml);
    if (fScanner->getDoNamespaces() && XMLString::indexOf(target, u':') != -1)
        fScanner->emitError(XMLErrs::ColonIsIllegalInNamesWhen);

    XMLBufBid bbData(fBufMgr);
    if (fReaderMgr->skipPastSpaces()) {
        XMLBuffer& data = bbData.getBuffer();
        bool gotLeadingSurrogate = false;
        while (true) {
            const XMLCh nextCh = fReaderMgr->getNextChar();
            if (!nextCh && fReaderMgr->atEOF()) {
                fScanner->emitError(XMLErrs::UnterminatedProcessingInstruction);
                throwEOF(fMemoryManager);
            }
            if (nextCh == u'?' && fReaderMgr->skippedChar(u'>'))
                break;
            checkChar(nextCh, gotLeadingSurrogate, XMLErrs::InvalidCharacter0x);
            data.append(nextCh);
        }
    } else if (!fReaderMgr->skippedString(u"?>")) {
        fScanner->emitError(XMLErrs::UnterminatedProcessingInstruction);
        fReaderMgr->skipPastChar(u'>');
        return;
    }
    if (fDocTypeHandler)
        fDocTypeHandler->doctypePI(target, bbData.getRawBuffer());
}

void DTDScanner::scanComment()
{
    XMLBufBid bbComment(fBufMgr);
    XMLBuffer& text = bbComment.getBuffer();
    bool gotLeadingSurrogate = false;
    while (true) {
        const XMLCh nextCh = fReaderMgr->getNextChar();
        if (!nextCh && fReaderMgr->atEOF()) {
            fScanner->emitError(XMLErrs::UnterminatedComment);
            throwEOF(fMemoryManager);
        }
        if (nextCh == u'-' && fReaderMgr->skippedChar(u'-')) {
            if (!fReaderMgr->skippedChar(u'>')) {
                fScanner->emitError(XMLErrs::SequenceIsIllegalInComment);
                fReaderMgr->skipPastChar(u'>');
                return;
            }
            break;
        }
        checkChar(nextCh, gotLeadingSurrogate, XMLErrs::InvalidCharacter0x);
        text.append(nextCh);
    }
    if (fDocTypeHandler)
        fDocTypeHandler->doctypeComment(text.getRawBuffer());
}

} // namespace tarkelc_3_1
