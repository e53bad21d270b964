#include <tarkelc/internal/WFXMLScanner.hpp>

#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/framework/XMLDocumentHandler.hpp>
#include <tarkelc/internal/EndOfEntityException.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/SecurityManager.hpp>
#include <tarkelc/util/UnexpectedEOFException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/DTD/DTDGrammar.hpp>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace tarkelc_3_1 {

// ---------------------------------------------------------------------------
//  Construction
// ---------------------------------------------------------------------------
WFXMLScanner::WFXMLScanner(XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                           MemoryManager* manager)
    : WFXMLScanner(nullptr, nullptr, nullptr, nullptr, valToAdopt, grammarResolver, manager)
{
}

WFXMLScanner::WFXMLScanner(XMLDocumentHandler* docHandler, DocTypeHandler* docTypeHandler,
                           XMLEntityHandler* entityHandler, XMLErrorReporter* errReporter,
                           XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                           MemoryManager* manager)
    : XMLScanner(docHandler, docTypeHandler, entityHandler, errReporter, valToAdopt,
                 grammarResolver, manager)
    , fEntityTable(nullptr)
    , fPredefinedEntities(false)
{
    // On failure the base, already made, cleans up after this (the adopted
    // validator included).
    try {
        commonInit();
    } catch (...) {
        cleanUp();
        throw;
    }
}

void WFXMLScanner::commonInit()
{
    // The predefined entities. The keys are the names held by the
    // process-wide pool, which outlives every scanner.
    fEntityTable = new (fMemoryManager) ValueHashTableOf<XMLCh>(11, fMemoryManager);
    if (const NameIdPool<DTDEntityDecl>* defaults = DTDGrammar::getDefaultEntities()) {
        for (XMLSize_t id = 1; id <= defaults->getIdCount(); ++id) {
            const DTDEntityDecl* decl = defaults->getById(id);
            fEntityTable->put(decl->getName(), decl->getValue()[0]);
        }
        fPredefinedEntities = true;
    }
}

WFXMLScanner::~WFXMLScanner()
{
    cleanUp();
}

void WFXMLScanner::cleanUp()
{
    delete fEntityTable;
    fEntityTable = nullptr;
    fMemoryManager->deallocate(fTextRun);
    fTextRun = nullptr;
}

const XMLCh* WFXMLScanner::getName() const
{
    return XMLUni::fgWFXMLScanner;
}

Grammar* WFXMLScanner::loadGrammar(const InputSource&, short, bool)
{
    return nullptr;
}

InputSource* WFXMLScanner::resolveSystemId(const XMLCh*, const XMLCh*)
{
    return nullptr;
}

// ---------------------------------------------------------------------------
//  Parsing
// ---------------------------------------------------------------------------
void WFXMLScanner::scanReset(const InputSource& src)
{
    resetForParse();
    fValidationWarned = false;
    fDocumentEnded = false;
    fStartTags.reset();

    XMLReader* newReader =
        fReaderMgr.createReader(src, true, XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                XMLReader::External, fCalculateSrcOfs, fLowWaterMark);
    if (!newReader) {
        if (src.getIssueFatalErrorIfNotFound())
            ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToOpenPrimaryDocumentEntity_66,
                                src.getSystemId(), fMemoryManager);
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToOpenPrimaryDocumentEntity,
                            src.getSystemId(), fMemoryManager);
    }
    fReaderMgr.pushReader(newReader, nullptr);

    if (fSecurityManager) {
        fEntityExpansionLimit = fSecurityManager->getEntityExpansionLimit();
        fEntityExpansionCount = 0;
    }
    fTextRunRefs = plainEntityRefs();
}

void WFXMLScanner::scanDocument(const InputSource& src)
{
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

bool WFXMLScanner::scanNext(XMLPScanToken& token)
{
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
            while (true) {
                try {
                    curToken = senseNextToken(orgReader);
                    break;
                } catch (const EndOfEntityException& toCatch) {
                    if (fDocHandler)
                        fDocHandler->endEntityReference(*toCatch.getEntity());
                }
            }

            if (curToken == CharDataToken) {
                scanCharData(fCDataBuf);
                return;
            }
            if (curToken == EOFToken) {
                retVal = false;
                if (!fElemStack.isEmpty()) {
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
            scanMarkup(curToken, gotData);
            if (orgReader != fReaderMgr.getCurrentReaderNum())
                emitError(XMLErrs::PartialMarkupInEntityValue);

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
    if (!ok)
        retVal = false;
    if (!retVal)
        fReaderMgr.reset();
    return retVal;
}

bool WFXMLScanner::scanContent()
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

                inMarkup = true;
                // Plain start tags and end tags without the calls between.
                if (curToken == StartTagToken) {
                    fStartTags.scanStartTag(*this, fDoNamespaces, gotData);
                } else if (curToken == EndTagToken) {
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

void WFXMLScanner::scanMarkup(XMLTokens curToken, bool& gotData)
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
        if (fDoNamespaces)
            scanStartTagNS(gotData);
        else
            scanStartTag(gotData);
        break;
    default:
        // Recover at the next markup.
        fReaderMgr.skipUntilIn(u"<");
        break;
    }
}

// ---------------------------------------------------------------------------
//  Start tags
// ---------------------------------------------------------------------------
bool WFXMLScanner::scanStartTag(bool& gotData)
{
    return fStartTags.scanStartTag(*this, false, gotData);
}

bool WFXMLScanner::scanStartTagNS(bool& gotData)
{
    return fStartTags.scanStartTag(*this, true, gotData);
}


// ---------------------------------------------------------------------------
//  End tags
// ---------------------------------------------------------------------------
// No call but the handler's, so that it stays inline in the content loop.
TARKELC_ALWAYS_INLINE bool WFXMLScanner::scanPlainEndTag(bool& gotData)
{
    const ElemStack::StackElem* topElem = fElemStack.peekTop();
    if (!topElem || topElem->fMapCount)
        return false;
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

void WFXMLScanner::scanEndTag(bool& gotData)
{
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

// ---------------------------------------------------------------------------
//  Attribute values, character data and CDATA sections
// ---------------------------------------------------------------------------

void WFXMLScanner::sendCharData(XMLBuffer& toSend)
{
    if (toSend.isEmpty())
        return;
    if (fDocHandler)
        fDocHandler->docCharacters(toSend.getRawBuffer(), toSend.getLen(), false);
    toSend.reset();
}

// True when the text ended at markup and went to the handler. Otherwise the
// general code goes on from where the handler and toUse stand as they would
// after it had read the same characters: what came before the last
// reference sent, the rest in toUse (an error report may look at the tree).
inline bool WFXMLScanner::scanMergedCharData(XMLBuffer& toUse, XMLReader& reader)
{
    if (!fTextRun)
        fTextRun = static_cast<XMLCh*>(
            fMemoryManager->allocate((XMLReader::kCharBufSize + 17) * sizeof(XMLCh)));
    XMLSize_t lastRef;
    const XMLSize_t len = reader.takeContentWithRefs(fTextRun, fTextRunRefs, lastRef);
    if (reader.nextInBufferIs(u'<')) {
        if (len)
            fDocHandler->docCharacters(fTextRun, len, false);
        return true;
    }
    if (lastRef)
        fDocHandler->docCharacters(fTextRun, lastRef, false);
    toUse.append(fTextRun + lastRef, len - lastRef);
    return false;
}

void WFXMLScanner::scanCharData(XMLBuffer& toUse)
{
    toUse.reset();
    if (XMLReader* reader = fReaderMgr.getCurrentReader()) {
        if (mergesCharData()) {
            if (scanMergedCharData(toUse, *reader))
                return;
        } else {
            // A run that ends at markup in the buffer goes to the handler
            // from there.
            const XMLCh* run;
            const XMLSize_t count = reader->takePlainContentChars(run);
            if (count && reader->charsLeftInBuffer() && run[count] == u'<') {
                if (fDocHandler)
                    fDocHandler->docCharacters(run, count, false);
                return;
            }
            toUse.append(run, count);
        }
    }
    scanCharDataOn(toUse);
}

// The text goes on past what toUse holds.
void WFXMLScanner::scanCharDataOn(XMLBuffer& toUse)
{
    // The end of an entity inside the text must surface here.
    ThrowEOEJanitor janEOE(&fReaderMgr, true);

    // Length of the current run of ']' (capped at 2), for the ']]>' check.
    unsigned int bracketRun = 0;
    bool gotLeadingSurrogate = false;
    while (true) {
        try {
            while (true) {
                if (!bracketRun && !gotLeadingSurrogate)
                    fReaderMgr.movePlainContentChars(toUse);

                // A reference the buffer shows whole goes as scanEntityRef
                // would take it.
                XMLCh refFirst;
                XMLCh refSecond;
                XMLReader* reader = fReaderMgr.getCurrentReader();
                if (reader && reader->takePlainReference(plainEntityRefs(), refFirst, refSecond)) {
                    sendCharData(toUse);
                    bracketRun = 0;
                    toUse.append(refFirst);
                    if (refSecond)
                        toUse.append(refSecond);
                    continue;
                }

                XMLCh nextCh;
                if (!fReaderMgr.getNextCharIfNot(u'<', nextCh))
                    break;

                XMLCh secondCh = 0;
                bool escaped = false;
                if (nextCh == u'&') {
                    sendCharData(toUse);
                    ThrowEOEJanitor janRef(&fReaderMgr, false);
                    if (scanEntityRef(false, nextCh, secondCh, escaped) != EntityReturned) {
                        gotLeadingSurrogate = false;
                        continue;
                    }
                } else {
                    checkDataChar(nextCh, gotLeadingSurrogate);
                }

                if (escaped) {
                    bracketRun = 0;
                } else if (nextCh == u']') {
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
            sendCharData(toUse);
            if (fDocHandler)
                fDocHandler->endEntityReference(*toCatch.getEntity());
        }
    }

    if (gotLeadingSurrogate)
        emitError(XMLErrs::LeadingSurrogateCharacterIsNotFollowed);
    sendCharData(toUse);
}

void WFXMLScanner::scanCDSection()
{
    // After "<![CDATA".
    if (!fReaderMgr.skippedChar(u'[')) {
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
        if (nextCh == u']' && fReaderMgr.skippedString(u"]>")) {
            if (gotLeadingSurrogate && !emittedError)
                emitError(XMLErrs::LeadingSurrogateCharacterIsNotFollowed);
            break;
        }

        if (!emittedError)
            emittedError = !checkDataChar(nextCh, gotLeadingSurrogate);
        text.append(nextCh);
    }

    if (fDocHandler)
        fDocHandler->docCharacters(text.getRawBuffer(), text.getLen(), true);
}

// ---------------------------------------------------------------------------
//  References and the DOCTYPE
// ---------------------------------------------------------------------------
XMLScanner::EntityExpRes WFXMLScanner::scanEntityRef(bool, XMLCh& firstCh, XMLCh& secondCh,
                                                     bool& escaped)
{
    secondCh = 0;
    escaped = false;
    const XMLSize_t curReader = fReaderMgr.getCurrentReaderNum();

    if (fReaderMgr.skippedChar(u'#')) {
        if (!scanCharRef(firstCh, secondCh))
            return EntityFailed;
        escaped = true;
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

    if (fEntityTable->containsKey(name)) {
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
    return EntityFailed;
}

void WFXMLScanner::scanDocTypeDecl()
{
    // Validation asked for a document with a DOCTYPE: said once per parse,
    // as this scanner checks well-formedness only and no validating scanner
    // exists yet.
    if (fValScheme != ValNever && !fValidationWarned) {
        fValidationWarned = true;
        emitError(XMLErrs::Message,
                  u"validation is not available yet: the document is checked for "
                  u"well-formedness only");
    }
    // Skipped unread: up to '[' or '>', over the internal subset to its ']',
    // then past the closing '>'.
    if (fReaderMgr.skipUntilIn(u"[>") == u'[')
        fReaderMgr.skipPastChar(u']');
    fReaderMgr.skipPastChar(u'>');
}

} // namespace tarkelc_3_1
