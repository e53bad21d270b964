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
#include <cstring>

namespace tarkelc_3_1 {

namespace {

// Past this many attributes in one tag the duplicate checks use hash tables
// instead of comparing pairs.
constexpr XMLSize_t kDupCheckThreshold = 100;
constexpr XMLSize_t kInitialElementSlots = 128;
// A look-up that meets this many other names in a row switches the element
// table to the seeded hash. At most half the slots are used, so honest
// names almost never come near it.
constexpr XMLSize_t kMaxElementProbes = 48;
// Declarations with attribute lists of their own.
constexpr XMLSize_t kElementAttrLists = 256;

// The name hash spread over the slots by a multiplication.
inline XMLSize_t slotFor(const unsigned int hash, const XMLSize_t capacity)
{
    return static_cast<XMLSize_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & (capacity - 1);
}

} // namespace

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
    , fElementIndex(0)
    , fElements(nullptr)
    , fEntityTable(nullptr)
    , fAttrNameHashList(nullptr)
    , fAttrNSList(nullptr)
    , fAttrQNameRegistry(nullptr)
    , fElementSlots(nullptr)
    , fElementSlotCapacity(0)
    , fElementSlotCount(0)
    , fPlainTag(nullptr)
    , fElementAttrLists(nullptr)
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
    fElements = new (fMemoryManager) RefVectorOf<XMLElementDecl>(32, true, fMemoryManager);
    fAttrNameHashList = new (fMemoryManager) ValueVectorOf<unsigned int>(16, fMemoryManager);
    fAttrNSList = new (fMemoryManager) ValueVectorOf<XMLAttr*>(8, fMemoryManager);
    fElementSlots = static_cast<ElementSlot*>(
        fMemoryManager->allocate(kInitialElementSlots * sizeof(ElementSlot)));
    fElementSlotCapacity = kInitialElementSlots;
    clearElementSlots();
    fPlainTag = static_cast<StartTagScanner::PlainStartTag*>(
        fMemoryManager->allocate(sizeof(StartTagScanner::PlainStartTag)));
    fElementAttrLists =
        new (fMemoryManager) RefVectorOf<RefVectorOf<XMLAttr>>(16, true, fMemoryManager);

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
    delete fAttrNameHashList;
    fAttrNameHashList = nullptr;
    delete fAttrNSList;
    fAttrNSList = nullptr;
    fMemoryManager->deallocate(fElementSlots);
    fElementSlots = nullptr;
    fElementSlotCapacity = 0;
    fMemoryManager->deallocate(fPlainTag);
    fPlainTag = nullptr;
    fMemoryManager->deallocate(fTextRun);
    fTextRun = nullptr;
    delete fElementAttrLists;
    fElementAttrLists = nullptr;
    fMemoryManager->deallocate(fOpenNames);
    fOpenNames = nullptr;
    fOpenNameCapacity = 0;
    delete fAttrQNameRegistry;
    fAttrQNameRegistry = nullptr;
    delete fElements;
    fElements = nullptr;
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
    fElementIndex = 0;
    clearElementSlots();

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
                if (!fElemStack.isEmpty()) {
                    const ElemStack::StackElem* topElem = fElemStack.popTop();
                    emitError(XMLErrs::InputEndedBeforeAllStartedTags,
                              topElem->fThisElement->getFullName());
                }
                retVal = false;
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
                    if (TARKELC_UNLIKELY(fStartTagHook != nullptr))
                        fDoNamespaces ? scanStartTagImpl<true, true>(gotData)
                                      : scanStartTagImpl<false, true>(gotData);
                    else if (fDoNamespaces ? !scanPlainStartTag<true, false>(gotData)
                                           : !scanPlainStartTag<false, false>(gotData))
                        fDoNamespaces ? scanGeneralStartTag<true, false>(gotData)
                                      : scanGeneralStartTag<false, false>(gotData);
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
void WFXMLScanner::clearElementSlots()
{
    std::memset(static_cast<void*>(fElementSlots), 0, fElementSlotCapacity * sizeof(ElementSlot));
    fElementSlotCount = 0;
    fElementSlotsSeeded = false;
    // The prefix ids are those of this parse too.
    std::memset(static_cast<void*>(fPrefixCache), 0, sizeof(fPrefixCache));
}

void WFXMLScanner::growElementSlots()
{
    const XMLSize_t newCapacity = fElementSlotCapacity * 2;
    ElementSlot* fresh =
        static_cast<ElementSlot*>(fMemoryManager->allocate(newCapacity * sizeof(ElementSlot)));
    std::memset(static_cast<void*>(fresh), 0, newCapacity * sizeof(ElementSlot));
    for (XMLSize_t index = 0; index < fElementSlotCapacity; ++index) {
        const ElementSlot& slot = fElementSlots[index];
        if (!slot.decl)
            continue;
        XMLSize_t to = slotFor(slot.hash, newCapacity);
        while (fresh[to].decl)
            to = (to + 1) & (newCapacity - 1);
        fresh[to] = slot;
    }
    fMemoryManager->deallocate(fElementSlots);
    fElementSlots = fresh;
    fElementSlotCapacity = newCapacity;
}

// The look-up stays inline in the start-tag code; a new name takes the call.
// The table is keyed by the tags' own name hash, which costs nothing more
// to get but has no secret: a document can be built whose names all share
// it. A probe sequence that grows past kMaxElementProbes is the sign of
// one: the table then switches to the seeded hash (seedElementSlots), where
// no document can force long sequences, for the rest of the parse. A name
// found is right whatever the key (its text is compared), so the flag is
// looked at only on the way out of a search that found nothing.
TARKELC_ALWAYS_INLINE WFXMLScanner::ElementSlot&
WFXMLScanner::elementFor(const XMLCh* name, XMLSize_t len,
                          unsigned int hash, bool namespaces)
{
    const XMLSize_t mask = fElementSlotCapacity - 1;
    XMLSize_t index = slotFor(hash, fElementSlotCapacity);
    for (XMLSize_t probes = 0; fElementSlots[index].decl; index = (index + 1) & mask) {
        ElementSlot& slot = fElementSlots[index];
        if (slot.hash == hash && slot.len == len
            && UnitCompare::equal(slot.name, name, len))
            return slot;
        if (TARKELC_UNLIKELY(++probes == kMaxElementProbes))
            return seededElementFor(name, len, namespaces);
    }
    if (TARKELC_UNLIKELY(fElementSlotsSeeded))
        return seededElementFor(name, len, namespaces);
    return addElement(name, len, hash, namespaces, index);
}

WFXMLScanner::ElementSlot& WFXMLScanner::seededElementFor(const XMLCh* name, XMLSize_t len,
                                                          bool namespaces)
{
    if (!fElementSlotsSeeded)
        seedElementSlots();
    const unsigned int hash = seededNameHash(name, len);
    const XMLSize_t mask = fElementSlotCapacity - 1;
    XMLSize_t index = slotFor(hash, fElementSlotCapacity);
    for (; fElementSlots[index].decl; index = (index + 1) & mask) {
        ElementSlot& slot = fElementSlots[index];
        if (slot.hash == hash && slot.len == len && UnitCompare::equal(slot.name, name, len))
            return slot;
    }
    return addElement(name, len, hash, namespaces, index);
}

unsigned int WFXMLScanner::seededNameHash(const XMLCh* name, XMLSize_t len) const
{
    return static_cast<unsigned int>(SeededStringHasher::hashUnits(name, len, fElementSeed));
}

void WFXMLScanner::seedElementSlots()
{
    fElementSeed = SeededStringHasher::seed();
    // Rehashed in place of growing: the same capacity, new homes.
    ElementSlot* fresh = static_cast<ElementSlot*>(
        fMemoryManager->allocate(fElementSlotCapacity * sizeof(ElementSlot)));
    std::memset(static_cast<void*>(fresh), 0, fElementSlotCapacity * sizeof(ElementSlot));
    const XMLSize_t mask = fElementSlotCapacity - 1;
    for (XMLSize_t index = 0; index < fElementSlotCapacity; ++index) {
        ElementSlot slot = fElementSlots[index];
        if (!slot.decl)
            continue;
        slot.hash = seededNameHash(slot.name, slot.len);
        XMLSize_t to = slotFor(slot.hash, fElementSlotCapacity);
        while (fresh[to].decl)
            to = (to + 1) & mask;
        fresh[to] = slot;
    }
    fMemoryManager->deallocate(fElementSlots);
    fElementSlots = fresh;
    fElementSlotsSeeded = true;
}

WFXMLScanner::ElementSlot& WFXMLScanner::addElement(const XMLCh* name, XMLSize_t len,
                                                    unsigned int hash, bool namespaces,
                                                    XMLSize_t index)
{
    // Declarations are reused from parse to parse; the pool only grows.
    XMLElementDecl* elemDecl;
    if (fElementIndex < fElements->size()) {
        elemDecl = fElements->elementAt(fElementIndex);
    } else {
        elemDecl = new (fMemoryManager) DTDElementDecl(fMemoryManager);
        fElements->addElement(elemDecl);
    }
    RefVectorOf<XMLAttr>* attrs = fAttrList;
    AttrRecords* records = nullptr;
    if (fElementIndex < kElementAttrLists) {
        if (fElementIndex == fElementAttrLists->size())
            fElementAttrLists->addElement(new (fMemoryManager) AttrRecords(fMemoryManager));
        // Every list there is made here.
        records = static_cast<AttrRecords*>(fElementAttrLists->elementAt(fElementIndex));
        attrs = records;
    }
    ++fElementIndex;

    // The name may still be in the reader's buffer.
    const XMLCh* qName = fQNameBuf.getRawBuffer();
    if (name != qName) {
        fQNameBuf.set(name, len);
        qName = fQNameBuf.getRawBuffer();
    }
    if (namespaces) {
        if (XMLString::startsWith(qName, XMLUni::fgXMLNSColonString))
            emitError(XMLErrs::ElementCannotHaveXmlnsAsIts, qName);
        elemDecl->setElementName(qName, fEmptyNamespaceId);
    } else {
        elemDecl->setElementName(u"", qName, fEmptyNamespaceId);
    }

    if ((fElementSlotCount + 1) * 2 > fElementSlotCapacity) {
        growElementSlots();
        index = slotFor(hash, fElementSlotCapacity);
        while (fElementSlots[index].decl)
            index = (index + 1) & (fElementSlotCapacity - 1);
    }
    ElementSlot& slot = fElementSlots[index];
    slot.name = elemDecl->getFullName();
    slot.len = len;
    slot.hash = hash;
    slot.decl = elemDecl;
    slot.attrs = attrs;
    slot.records = records;
    slot.prefixId = 0;
    ++fElementSlotCount;
    return slot;
}

bool WFXMLScanner::checkRepeatedQName(RefVectorOf<XMLAttr>& attrList, const XMLCh* attName,
                                      unsigned int attHash, XMLSize_t attCount,
                                      const XMLCh* elemName,
                                      StartTagScanner::RepeatFilter& repeats)
{
    if (attCount < kDupCheckThreshold) {
        if (!repeats.mayRepeat(attHash))
            return false;
        const unsigned int* hashes = fAttrNameHashList->getRawBuffer();
        for (XMLSize_t index = 0; index < attCount; ++index) {
            if (hashes[index] == attHash
                && XMLString::equals(attrList.elementAt(index)->getQName(), attName)) {
                emitError(XMLErrs::AttributeIsAlreadySpecifiedForElement, attName, elemName);
                return true;
            }
        }
        return false;
    }

    // Many attributes: a table of the names seen so far, filled here once
    // and then by the caller with each attribute it stores.
    if (attCount == kDupCheckThreshold) {
        if (!fAttrQNameRegistry)
            fAttrQNameRegistry = new (fMemoryManager)
                RefHashTableOf<XMLAttr, SeededStringHasher>(2 * kDupCheckThreshold + 1, false,
                                                            fMemoryManager);
        else
            fAttrQNameRegistry->removeAll();
        for (XMLSize_t index = 0; index < attCount; ++index) {
            XMLAttr* seen = attrList.elementAt(index);
            fAttrQNameRegistry->put(seen->getQName(), seen);
        }
    }
    if (!fAttrQNameRegistry->containsKey(attName))
        return false;
    emitError(XMLErrs::AttributeIsAlreadySpecifiedForElement, attName, elemName);
    return true;
}

void WFXMLScanner::checkExpandedNames(RefVectorOf<XMLAttr>& attrList, XMLSize_t attCount,
                                      const XMLElementDecl& elemDecl)
{
    if (attCount <= kDupCheckThreshold) {
        for (XMLSize_t index = 1; index < attCount; ++index) {
            const XMLAttr* curAtt = attrList.elementAt(index);
            for (XMLSize_t prior = 0; prior < index; ++prior) {
                const XMLAttr* priorAtt = attrList.elementAt(prior);
                if (priorAtt->getURIId() == curAtt->getURIId()
                    && XMLString::equals(priorAtt->getName(), curAtt->getName())) {
                    emitError(XMLErrs::AttributeIsAlreadySpecifiedForElement, curAtt->getName(),
                              elemDecl.getFullName());
                    break;
                }
            }
        }
        return;
    }

    // Many attributes: sorted by expanded name, so that many of one local
    // name in different namespaces cost no long search. Each attribute after
    // the first of its expanded name is reported, in the tag's order.
    XMLSize_t* order = static_cast<XMLSize_t*>(fMemoryManager->allocate(attCount * sizeof(XMLSize_t)));
    ArrayJanitor<XMLSize_t> janOrder(order, fMemoryManager);
    for (XMLSize_t index = 0; index < attCount; ++index)
        order[index] = index;
    const auto compare = [&attrList](XMLSize_t a, XMLSize_t b) {
        const XMLAttr* left = attrList.elementAt(a);
        const XMLAttr* right = attrList.elementAt(b);
        if (left->getURIId() != right->getURIId())
            return left->getURIId() < right->getURIId() ? -1 : 1;
        return XMLString::compareString(left->getName(), right->getName());
    };
    std::sort(order, order + attCount, [&compare](XMLSize_t a, XMLSize_t b) {
        const int c = compare(a, b);
        return c ? c < 0 : a < b;
    });
    // The repeats, moved to the front of order, then into the tag's order.
    XMLSize_t repeats = 0;
    for (XMLSize_t at = 1; at < attCount; ++at) {
        if (compare(order[at - 1], order[at]) == 0)
            order[repeats++] = order[at];
    }
    std::sort(order, order + repeats);
    for (XMLSize_t i = 0; i < repeats; ++i) {
        const XMLAttr* curAtt = attrList.elementAt(order[i]);
        emitError(XMLErrs::AttributeIsAlreadySpecifiedForElement, curAtt->getName(),
                  elemDecl.getFullName());
    }
}

bool WFXMLScanner::scanStartTag(bool& gotData)
{
    return fStartTagHook ? scanStartTagImpl<false, true>(gotData)
                         : scanStartTagImpl<false, false>(gotData);
}

bool WFXMLScanner::scanStartTagNS(bool& gotData)
{
    return fStartTagHook ? scanStartTagImpl<true, true>(gotData)
                         : scanStartTagImpl<true, false>(gotData);
}

XMLAttr* WFXMLScanner::attrAt(ElementSlot& element, XMLSize_t index, unsigned int attHash)
{
    // Attributes are taken in order, so the index is at most one past the end.
    if (index < fAttrNameHashList->size())
        fAttrNameHashList->setElementAt(attHash, index);
    else
        fAttrNameHashList->addElement(attHash);
    if (element.records)
        return element.records->take(index, attHash);
    RefVectorOf<XMLAttr>& attrList = *element.attrs;
    if (index < attrList.size())
        return attrList.elementAt(index);
    XMLAttr* curAtt = new (fMemoryManager) XMLAttr(fMemoryManager);
    attrList.addElement(curAtt);
    return curAtt;
}

void WFXMLScanner::reportDeclarationErrors(const bool prefixed, const XMLCh* local,
                                           const XMLCh* value, const XMLCh* qName)
{
    XMLErrs::Codes errors[2];
    const unsigned int count = StartTagScanner::declarationErrors(
        prefixed, local, local ? XMLString::stringLen(local) : 0, value, XMLString::stringLen(value),
        fXMLVersion == XMLReader::V1_1, errors);
    for (unsigned int index = 0; index < count; ++index) {
        if (errors[index] == XMLErrs::InvalidNamespaceValueInPrefixNamespace)
            emitError(errors[index], qName);
        else
            emitError(errors[index]);
    }
}

void WFXMLScanner::bindAttribute(XMLAttr* curAtt)
{
    const XMLCh* attPrefix = curAtt->getPrefix();
    const XMLCh* attLocal = curAtt->getName();
    const XMLCh* attValue = curAtt->getValue();
    if (*attPrefix) {
        if (XMLString::equals(attPrefix, XMLUni::fgXMLString)) {
            curAtt->setURIId(fXMLNamespaceId);
        } else if (XMLString::equals(attPrefix, XMLUni::fgXMLNSString)) {
            reportDeclarationErrors(true, attLocal, attValue, curAtt->getQName());
            fElemStack.addPrefix(attLocal, fURIStringPool->addOrFind(attValue));
            curAtt->setURIId(fXMLNSNamespaceId);
        } else {
            fAttrNSList->addElement(curAtt);
        }
    } else if (XMLString::equals(attLocal, XMLUni::fgXMLNSString)) {
        reportDeclarationErrors(false, nullptr, attValue, curAtt->getQName());
        fElemStack.addPrefix(u"", fURIStringPool->addOrFind(attValue));
    }
}

void WFXMLScanner::bindAppended(RefVectorOf<XMLAttr>& attrList, const XMLSize_t from,
                                const XMLSize_t to)
{
    for (XMLSize_t index = from; index < to; ++index)
        bindAttribute(attrList.elementAt(index));
}

void WFXMLScanner::growOpenNames(XMLSize_t depth)
{
    XMLSize_t capacity = fOpenNameCapacity ? fOpenNameCapacity : 16;
    while (capacity <= depth)
        capacity *= 2;
    OpenName* fresh = static_cast<OpenName*>(fMemoryManager->allocate(capacity * sizeof(OpenName)));
    std::memset(static_cast<void*>(fresh), 0, capacity * sizeof(OpenName));
    if (fOpenNameCapacity)
        std::memcpy(static_cast<void*>(fresh), fOpenNames, fOpenNameCapacity * sizeof(OpenName));
    fMemoryManager->deallocate(fOpenNames);
    fOpenNames = fresh;
    fOpenNameCapacity = capacity;
}

// Both stay inline in finishStartTag, their one caller.
TARKELC_ALWAYS_INLINE unsigned int
WFXMLScanner::attributePrefixURI(const XMLCh* prefix)
{
    XMLUInt64 key = 0;
    XMLSize_t len = 0;
    for (; len < 4 && prefix[len]; ++len)
        key |= XMLUInt64(prefix[len]) << (16 * len);
    if (len == 4 && prefix[4])
        return resolvePrefix(prefix, ElemStack::AttributeMode);
    PrefixCacheEntry& entry =
        fPrefixCache[(key * 0x9E3779B97F4A7C15ull) >> (64 - kPrefixCacheBits)];
    // While the id has a binding in scope, that is what resolvePrefix gives.
    unsigned int uriId;
    if (entry.key == key && fElemStack.boundURI(entry.prefixId, uriId))
        return uriId;
    uriId = resolvePrefix(prefix, ElemStack::AttributeMode);
    if (const unsigned int prefixId = fElemStack.getPrefixId(prefix)) {
        entry.key = key;
        entry.prefixId = prefixId;
    }
    return uriId;
}

// The URI of a prefixed element's name. The prefix's id in the element
// stack is kept with the element once the prefix is known there: while the
// id has a binding in scope, that is the URI resolvePrefix would give.
TARKELC_ALWAYS_INLINE unsigned int
WFXMLScanner::elementPrefixURI(const XMLCh* prefix, unsigned int& prefixId)
{
    unsigned int uriId;
    if (prefixId && fElemStack.boundURI(prefixId, uriId)
        && !(fXMLVersion == XMLReader::V1_1 && uriId == fEmptyNamespaceId))
        return uriId;
    if (!prefixId && !XMLString::equals(prefix, XMLUni::fgXMLString)
        && !XMLString::equals(prefix, XMLUni::fgXMLNSString))
        prefixId = fElemStack.getPrefixId(prefix);
    return resolvePrefix(prefix, ElemStack::ElementMode);
}

template <bool Namespaces, bool Hooked>
TARKELC_ALWAYS_INLINE bool
WFXMLScanner::finishStartTag(ElementSlot& element, XMLSize_t attCount, bool expandedCheckNeeded,
                             bool isEmpty, bool isRoot, bool& gotData)
{
    XMLElementDecl* elemDecl = element.decl;
    RefVectorOf<XMLAttr>& attrList = *element.attrs;
    if (Hooked) {
        const XMLSize_t total = fStartTagHook->tagEnd(*elemDecl, attrList, attCount, isEmpty);
        if (total > attCount) {
            if (Namespaces)
                bindAppended(attrList, attCount, total);
            expandedCheckNeeded = true;
            attCount = total;
        }
    }
    unsigned int uriId = fEmptyNamespaceId;
    const XMLCh* elemPrefix = nullptr;
    if (Namespaces) {
        // Declarations may follow the attributes that use them.
        const XMLSize_t toResolve = fAttrNSList->size();
        for (XMLSize_t index = 0; index < toResolve; ++index) {
            XMLAttr* curAtt = fAttrNSList->elementAt(index);
            curAtt->setURIId(attributePrefixURI(curAtt->getPrefix()));
        }
        // One attribute repeats nothing.
        if (attCount > 1 && expandedCheckNeeded)
            checkExpandedNames(attrList, attCount, *elemDecl);

        elemPrefix = elemDecl->getElementName()->getPrefix();
        if (elemPrefix && *elemPrefix)
            uriId = elementPrefixURI(elemPrefix, element.prefixId);
        else if (!fElemStack.defaultNamespace(uriId))
            uriId = resolvePrefix(elemPrefix, ElemStack::ElementMode);
        fElemStack.setCurrentURI(uriId);
    }

    if (isEmpty) {
        fElemStack.popTop();
        if (isRoot)
            gotData = false;
    }

    if (fDocHandler)
        fDocHandler->startElement(*elemDecl, uriId, elemPrefix, attrList, attCount, isEmpty,
                                  isRoot);
    return true;
}

template <bool Namespaces>
TARKELC_ALWAYS_INLINE void
WFXMLScanner::setPlainAttr(const StartTagScanner::PlainTagAttr& att, XMLAttr* curAtt)
{
    const XMLCh* value = att.value;
    XMLSize_t valueLen = att.valueLen;
    if (att.coded) {
        // Decoded text is never longer than its source.
        fAttValueBuf.reset();
        if (valueLen > fAttValueBuf.getCapacity())
            fAttValueBuf.ensureCapacity(valueLen);
        XMLCh* decoded = fAttValueBuf.getRawBuffer();
        valueLen = StartTagScanner::decodePlainValue(att, decoded);
        value = decoded;
    }
    curAtt->set(Namespaces ? fEmptyNamespaceId : 0, att.name, att.nameLen,
                Namespaces ? att.colonPos : -1, value, valueLen);
    curAtt->setSpecified(true);
    if (!Namespaces)
        return;
    // What bindAttribute does, for what StartTagScanner::plainTagAccepted lets
    // through: declarations that raise no error. Unprefixed names other
    // than xmlns need no namespace work; other prefixes are resolved once
    // the tag is read.
    if (att.colonPos < 0) {
        if (att.nameLen == 5 && StartTagScanner::spanIs(att.name, 5, XMLUni::fgXMLNSString))
            fElemStack.addPrefix(u"", fURIStringPool->addOrFind(curAtt->getValue()));
    } else if (att.colonPos == 5 && StartTagScanner::spanIs(att.name, 5, XMLUni::fgXMLNSString)) {
        fElemStack.addPrefix(curAtt->getName(), fURIStringPool->addOrFind(curAtt->getValue()));
        curAtt->setURIId(fXMLNSNamespaceId);
    } else if (att.colonPos == 3 && StartTagScanner::spanIs(att.name, 3, XMLUni::fgXMLString)) {
        curAtt->setURIId(fXMLNamespaceId);
    } else {
        fAttrNSList->addElement(curAtt);
    }
}

template <bool Namespaces, bool Hooked>
bool WFXMLScanner::scanPlainStartTag(bool& gotData)
{
    XMLReader* reader = fReaderMgr.getCurrentReader();
    if (!reader)
        return false;
    StartTagScanner::PlainStartTag& tag = *fPlainTag;
    if (!StartTagScanner::scanPlain<Namespaces>(reader->window(), reader->charTable(), tag,
                                                fTextRunRefs))
        return false;
    // What the general code would report goes its way, so that the report
    // comes where it finds it.
    bool prefixed;
    if (!StartTagScanner::plainTagAccepted<Namespaces>(tag, fXMLVersion == XMLReader::V1_1,
                                                       prefixed))
        return false;
    const XMLSize_t attCount = tag.attCount;

    const bool isRoot = fElemStack.isEmpty();
    ElementSlot& element = elementFor(tag.name, tag.nameLen, tag.hash, Namespaces);
    XMLElementDecl* elemDecl = element.decl;
    if (Hooked && !fStartTagHook->acceptsPlainTag(*elemDecl))
        return false;
    reader->takeWindow(tag.end, tag.lineStart, tag.lineFeeds);
    gotData = true;
    RefVectorOf<XMLAttr>* attrList = element.attrs;
    noteOpen(fElemStack.addNameLevel(elemDecl, reader->getReaderNum()), element);
    if (Namespaces)
        fAttrNSList->removeAllElements();

    // The names of the last tag of the element again at the same places:
    // the records the list holds serve as they are.
    if (AttrRecords* const records = element.records) {
        if (records->sameShape(attCount, [&](XMLSize_t at) { return tag.attrs[at].hash; })) {
            for (XMLSize_t index = 0; index < attCount; ++index)
                setPlainAttr<Namespaces>(tag.attrs[index], records->lastAt(index));
        } else {
            for (XMLSize_t index = 0; index < attCount; ++index)
                setPlainAttr<Namespaces>(tag.attrs[index],
                                         records->take(index, tag.attrs[index].hash));
            records->noteShape(attCount);
        }
    } else {
        for (XMLSize_t index = 0; index < attCount; ++index) {
            const StartTagScanner::PlainTagAttr& att = tag.attrs[index];
            setPlainAttr<Namespaces>(att, index < attrList->size()
                                              ? attrList->elementAt(index)
                                              : attrAt(element, index, att.hash));
        }
    }
    if (Hooked) {
        for (XMLSize_t index = 0; index < attCount; ++index)
            fStartTagHook->attribute(*elemDecl, *attrList->elementAt(index), index);
    }
    return finishStartTag<Namespaces, Hooked>(element, attCount, prefixed, tag.isEmpty, isRoot,
                                              gotData);
}

// Both start-tag forms, after the '<'. The namespace form reads qualified
// names, binds the xmlns attributes on the element's level and resolves
// the prefixes once every declaration of the tag has been seen.
template <bool Namespaces, bool Hooked>
bool WFXMLScanner::scanStartTagImpl(bool& gotData)
{
    return scanPlainStartTag<Namespaces, Hooked>(gotData)
           || scanGeneralStartTag<Namespaces, Hooked>(gotData);
}

template <bool Namespaces, bool Hooked>
bool WFXMLScanner::scanGeneralStartTag(bool& gotData)
{
    gotData = true;

    int colonPosition = -1;
    const bool validName = Namespaces ? fReaderMgr.getQName(fQNameBuf, colonPosition)
                                      : fReaderMgr.getName(fQNameBuf);
    if (!validName) {
        if (Namespaces && !fQNameBuf.isEmpty())
            emitError(XMLErrs::InvalidElementName, fQNameBuf.getRawBuffer());
        else
            emitError(XMLErrs::ElementNameExpected);
        fReaderMgr.skipUntilIn(u"<");
        return false;
    }

    const bool isRoot = fElemStack.isEmpty();
    if (Namespaces)
        fReaderMgr.skipPastSpaces();

    const XMLCh* qName = fQNameBuf.getRawBuffer();
    ElementSlot& element = elementFor(qName, fQNameBuf.getLen(),
                                      StartTagScanner::hashName(qName, fQNameBuf.getLen()), Namespaces);
    XMLElementDecl* elemDecl = element.decl;
    RefVectorOf<XMLAttr>* attrList = element.attrs;
    const XMLCh* elemName = elemDecl->getFullName();
    noteOpen(fElemStack.addLevel(elemDecl, fReaderMgr.getCurrentReaderNum()), element);
    if (!Namespaces)
        fReaderMgr.skipPastSpaces();
    if (Namespaces)
        fAttrNSList->removeAllElements();

    bool isEmpty = false;
    XMLSize_t attCount = 0;
    // Unprefixed attributes all have the empty namespace, so their expanded
    // names repeat only where their qualified names do, and a repeat there
    // is reported by both checks; a tag with neither skips the second one.
    bool expandedCheckNeeded = false;
    StartTagScanner::RepeatFilter repeats;
    while (true) {
        XMLCh nextCh = fReaderMgr.peekNextChar();

        if (attCount && nextCh != u'/' && nextCh != u'>') {
            if (fReaderMgr.getCurrentReader()->isWhitespace(nextCh))
                fReaderMgr.skipPastSpaces();
            else
                emitError(XMLErrs::WhitespaceExpected);
            nextCh = fReaderMgr.peekNextChar();
        }

        if (!fReaderMgr.getCurrentReader()->isSpecialStartTagChar(nextCh)) {
            // An attribute.
            const bool validAttName = Namespaces ? fReaderMgr.getQName(fAttNameBuf, colonPosition)
                                                 : fReaderMgr.getName(fAttNameBuf);
            if (!validAttName) {
                if (Namespaces && !fAttNameBuf.isEmpty())
                    emitError(XMLErrs::InvalidAttributeName, fAttNameBuf.getRawBuffer());
                else
                    emitError(XMLErrs::AttributeNameExpected);
                fReaderMgr.skipPastChar(u'>');
                return false;
            }
            const XMLCh* attName = fAttNameBuf.getRawBuffer();

            if (!scanEq()) {
                emitError(XMLErrs::EqualSignExpected);
                const XMLCh chFound = fReaderMgr.skipUntilInOrWS(u"'\"></");
                if (chFound == u'>' || chFound == u'/')
                    continue;
                if (chFound != u'\'' && chFound != u'"'
                    && !fReaderMgr.getCurrentReader()->isWhitespace(chFound)) {
                    if (chFound == u'<')
                        emitError(XMLErrs::UnterminatedStartTag, elemName);
                    return false;
                }
            }

            const unsigned int attHash = StartTagScanner::hashName(attName, fAttNameBuf.getLen());
            if (checkRepeatedQName(*attrList, attName, attHash, attCount, elemName, repeats))
                expandedCheckNeeded = true;
            if (colonPosition >= 0)
                expandedCheckNeeded = true;

            fReaderMgr.skipPastSpaces();
            if (!scanAttValue(attName, fAttValueBuf)) {
                emitError(XMLErrs::AttributeValueExpected);
                const XMLCh chFound = fReaderMgr.skipUntilInOrWS(u"></");
                if (chFound != u'>' && chFound != u'/'
                    && !fReaderMgr.getCurrentReader()->isWhitespace(chFound)) {
                    if (chFound == u'<')
                        emitError(XMLErrs::UnterminatedStartTag, elemName);
                    return false;
                }
                // The attribute is kept with what was read.
            }

            // Reuse the attribute objects of earlier tags.
            XMLAttr* curAtt = attrAt(element, attCount, attHash);
            // Without namespaces a colon is just part of the name.
            curAtt->set(Namespaces ? fEmptyNamespaceId : 0, attName, fAttNameBuf.getLen(),
                        Namespaces ? colonPosition : -1, fAttValueBuf.getRawBuffer(),
                        fAttValueBuf.getLen());
            curAtt->setSpecified(true);
            if (attCount >= kDupCheckThreshold)
                fAttrQNameRegistry->put(curAtt->getQName(), curAtt);

            if (Namespaces)
                bindAttribute(curAtt);
            if (Hooked)
                fStartTagHook->attribute(*elemDecl, *curAtt, attCount);
            ++attCount;
            continue;
        }

        if (atEndOfInput(nextCh))
            ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndOfInput,
                               fMemoryManager);

        if (nextCh == u'/') {
            fReaderMgr.getNextChar();
            isEmpty = true;
            if (!fReaderMgr.skippedChar(u'>'))
                emitError(XMLErrs::UnterminatedStartTag, elemName);
            break;
        }
        if (nextCh == u'>') {
            fReaderMgr.getNextChar();
            break;
        }
        if (nextCh == u'<') {
            // The next markup starts here.
            emitError(XMLErrs::UnterminatedStartTag, elemName);
            break;
        }
        if (nextCh == u'\'' || nextCh == u'"') {
            emitError(XMLErrs::AttributeNameExpected);
            fReaderMgr.getNextChar();
            fReaderMgr.skipQuotedString(nextCh);
            fReaderMgr.skipPastSpaces();
            continue;
        }
        // Any other special character (U+0000) cannot be part of a tag;
        // step over it so the loop moves on.
        XMLCh hex[16];
        formatHex(nextCh, hex, 15);
        emitError(XMLErrs::InvalidCharacter0x, hex);
        fReaderMgr.getNextChar();
    }

    return finishStartTag<Namespaces, Hooked>(element, attCount, expandedCheckNeeded, isEmpty, isRoot,
                                      gotData);
}

template bool WFXMLScanner::scanGeneralStartTag<false, false>(bool&);
template bool WFXMLScanner::scanGeneralStartTag<true, false>(bool&);
template bool WFXMLScanner::scanGeneralStartTag<false, true>(bool&);
template bool WFXMLScanner::scanGeneralStartTag<true, true>(bool&);

template bool WFXMLScanner::scanStartTagImpl<false, false>(bool&);
template bool WFXMLScanner::scanStartTagImpl<true, false>(bool&);
template bool WFXMLScanner::scanStartTagImpl<false, true>(bool&);
template bool WFXMLScanner::scanStartTagImpl<true, true>(bool&);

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
    if (depth >= fOpenNameCapacity || fOpenNames[depth].decl != elemDecl || !reader
        || topElem->fReaderNum != reader->getReaderNum()
        || !reader->skippedEndTagName(fOpenNames[depth].name, fOpenNames[depth].len))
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
    const bool taken = depth < fOpenNameCapacity && fOpenNames[depth].decl == elemDecl && reader
                       && topElem->fReaderNum == reader->getReaderNum()
                       && reader->skippedEndTagName(fOpenNames[depth].name,
                                                    fOpenNames[depth].len);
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
bool WFXMLScanner::scanAttValue(const XMLCh* attrName, XMLBuffer& toFill)
{
    toFill.reset();
    XMLCh quoteCh;
    if (!fReaderMgr.skipIfQuote(quoteCh))
        return false;

    const XMLSize_t curReader = fReaderMgr.getCurrentReaderNum();
    bool gotLeadingSurrogate = false;
    while (true) {
        try {
            while (true) {
                // Runs that need no test are moved in bulk.
                if (!gotLeadingSurrogate)
                    fReaderMgr.movePlainAttValueChars(toFill, quoteCh);
                XMLCh nextCh = fReaderMgr.getNextChar();

                // Fast path: plain content needs no test (it holds no '&',
                // '<', line end, surrogate or illegal character); of white
                // space only the tab can be in it.
                if (!gotLeadingSurrogate && nextCh != quoteCh
                    && fReaderMgr.getCurrentReader()->isPlainContentChar(nextCh)) {
                    toFill.append(nextCh == u'\t' ? u' ' : nextCh);
                    continue;
                }

                XMLCh secondCh = 0;
                bool escaped = false;

                if (nextCh == quoteCh) {
                    const XMLSize_t atReader = fReaderMgr.getCurrentReaderNum();
                    if (atReader == curReader) {
                        if (gotLeadingSurrogate)
                            emitError(XMLErrs::LeadingSurrogateCharacterIsNotFollowed);
                        return true;
                    }
                    if (atReader < curReader) {
                        // The entity the value started in has ended.
                        emitError(XMLErrs::PartialMarkupInEntityValue);
                        return false;
                    }
                    // A quote from a deeper entity is data.
                }

                if (nextCh == u'&') {
                    if (scanEntityRef(true, nextCh, secondCh, escaped) != EntityReturned) {
                        gotLeadingSurrogate = false;
                        continue;
                    }
                } else {
                    if (atEndOfInput(nextCh))
                        ThrowXMLwithMemMgr(UnexpectedEOFException,
                                           XMLExcepts::UnexpectedEndOfInput, fMemoryManager);
                    checkDataChar(nextCh, gotLeadingSurrogate, attrName);
                }

                if (!escaped) {
                    if (nextCh == u'<')
                        emitError(XMLErrs::CharacterCannotBeUsedInAttribute, attrName);
                    else if (fReaderMgr.getCurrentReader()->isWhitespace(nextCh))
                        nextCh = u' ';
                }

                toFill.append(nextCh);
                if (secondCh)
                    toFill.append(secondCh);
            }
        } catch (const EndOfEntityException&) {
            // The value goes on in the entity that contained the reference.
        }
    }
}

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
