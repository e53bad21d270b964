/*
 * Feeds a scanner one stream of characters drawn from nested readers, each paired with its entity
 * or null. A create method makes a reader and pushReader takes it over, moving the current pair
 * onto two parallel stacks; once the new reader runs out, popReader brings the outer pair back.
 * Character operations retry across that boundary through three templates, while names and strings
 * stay within the current reader. An entity's end is passed silently, thrown, or recorded for
 * takeEndedEntity, as the flags say. Storage of finished readers is reused by createIntEntReader,
 * and location queries look past internal entities.
 */
#include <tarkelc/internal/ReaderMgr.hpp>

#include <tarkelc/framework/LocalFileInputSource.hpp>
#include <tarkelc/framework/URLInputSource.hpp>
#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/framework/XMLEntityDecl.hpp>
#include <tarkelc/framework/XMLEntityHandler.hpp>
#include <tarkelc/framework/XMLResourceIdentifier.hpp>
#include <tarkelc/internal/EndOfEntityException.hpp>
#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/util/BinMemInputStream.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLURL.hpp>
#include <tarkelc/util/XMLUri.hpp>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test for the feature is nested inside the test for __has_feature itself, because a
// preprocessor without that operator could not parse both on one line.
#define TARKELC_READERMGR_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TARKELC_READERMGR_ASAN)
#include <sanitizer/asan_interface.h>
#else
// Without the sanitizer both macros still evaluate their arguments, cast to void, so callers
// compile the same way and leave no unused variables.
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace tarkelc_3_1 {

namespace {

// Stands in for a missing system or public id, so that location queries made before there is a
// reader return a terminated string and not null.
const XMLCh kEmptyString[] = {0};

// Marker the scanners put into entity values; never part of a system id.
constexpr XMLCh kEntityMarker = 0xFFFF;

// The list ends at its first 0, so a ch of 0 is never found in it.
inline bool inList(const XMLCh* list, const XMLCh ch)
{
    for (; *list; ++list) {
        if (*list == ch)
            return true;
    }
    return false;
}

} // namespace

// Allocates nothing: the two stacks are made by the first pushReader, which is why other methods
// test them for null. Reader numbers start at 1, leaving 0 for getCurrentReaderNum to return when
// there is no reader.
ReaderMgr::ReaderMgr(MemoryManager* const manager)
    : fCurEntity(nullptr), fCurReader(nullptr), fEntityHandler(nullptr), fEntityStack(nullptr),
      fNextReaderNum(1), fReaderStack(nullptr), fThrowEOE(false), fReturnAtEnd(false),
      fEndedEntity(nullptr), fEndedReaderNum(0), fXMLVersion(XMLReader::V1_0),
      fStandardUriConformant(false), fSpareReaders(), fSpareCount(0), fMemoryManager(manager)
{
}

ReaderMgr::~ReaderMgr()
{
    delete fCurReader;
    delete fReaderStack;
    // The entity stack was created as non-owning, so this frees the vector and leaves the
    // declarations to their owner.
    delete fEntityStack;
    freeSpareReaders();
}

// ---------------------------------------------------------------------------
//  Spare readers
// ---------------------------------------------------------------------------
void ReaderMgr::releaseReader(XMLReader* const reader)
{
    if (!reader)
        return;
    // With all 16 slots taken the reader is destroyed and freed in the ordinary way; keepSpare
    // itself does not check for room.
    if (fSpareCount == kSpareReaders) {
        delete reader;
        return;
    }
    // Only the destructor runs here, so what the reader held is released while its raw storage
    // stays allocated for createIntEntReader.
    reader->~XMLReader();
    keepSpare(reader);
}

// Takes raw storage holding no live reader: either its destructor has run or its constructor
// failed. The caller must have made sure that a slot is free.
void ReaderMgr::keepSpare(void* const storage)
{
    // A stale pointer into a spare is caught under the address sanitizer
    // as one into a freed reader would be.
    ASAN_POISON_MEMORY_REGION(storage, sizeof(XMLReader));
    fSpareReaders[fSpareCount++] = storage;
}

void ReaderMgr::freeSpareReaders()
{
    while (fSpareCount) {
        void* const storage = fSpareReaders[--fSpareCount];
        // The region has to be accessible again before it goes back to the memory manager. Only
        // operator delete follows, since the reader in it was already destroyed.
        ASAN_UNPOISON_MEMORY_REGION(storage, sizeof(XMLReader));
        XMLReader::operator delete(storage);
    }
}

// ---------------------------------------------------------------------------
//  Crossing entity ends
// ---------------------------------------------------------------------------
bool ReaderMgr::popReader()
{
    while (true) {
        // Nothing lies below, so the exhausted reader stays current. That keeps atEOF and the
        // location queries working after the last character.
        if (!fReaderStack || !fReaderStack->size())
            return false;

        // These three are read before the reader is released and the outer pair takes its place;
        // afterwards they could no longer be had.
        XMLEntityDecl* const endedEntity = fCurEntity;
        const bool readerThrowsAtEnd = fCurReader->getThrowAtEnd();
        const XMLSize_t readerNum = fCurReader->getReaderNum();

        releaseReader(fCurReader);
        // Both stacks are popped together, because an index must name the same reader and entity
        // in each. Orphaning hands the reader over without deleting it.
        fCurReader = fReaderStack->orphanElementAt(fReaderStack->size() - 1);
        fCurEntity = fEntityStack->orphanElementAt(fEntityStack->size() - 1);

        // Readers pushed without an entity, such as the document's, never signal an end. By this
        // point the outer reader is already current, so whoever catches the exception or gets
        // false can go on reading there.
        if (endedEntity && (fThrowEOE || readerThrowsAtEnd)) {
            if (!fReturnAtEnd)
                throw EndOfEntityException(endedEntity, readerNum);
            // Left for takeEndedEntity to collect. The false result makes the calling operation
            // stop as it would at the end of all input.
            fEndedEntity = endedEntity;
            fEndedReaderNum = readerNum;
            return false;
        }

        // A reader that ended right at the reference just finished has
        // nothing left either: pop on through it.
        if (fCurReader->charsLeftInBuffer() || fCurReader->refreshCharBuffer())
            return true;
    }
}

// Tells an entity's end apart from a plain end of input, both of which make peekNextChar yield 0:
// the first returns the entity, the second null.
XMLEntityDecl* ReaderMgr::peekNextCharOrEnd(XMLCh& ch, XMLSize_t* const readerNum)
{
    {
        // The inner scope puts the old flag back as soon as the peek is over, also when the peek
        // throws.
        ReturnAtEndJanitor returnAtEnd(*this);
        ch = peekNextChar();
    }
    XMLSize_t endedNum;
    XMLEntityDecl* const ended = takeEndedEntity(endedNum);
    if (ended && readerNum)
        *readerNum = endedNum;
    return ended;
}

// The three shapes every entity-crossing operation takes: ask the current
// reader, and when its entity has run out, pop and ask again.

// Operations that yield a character (0 once all input is consumed).
template <class Op>
XMLCh ReaderMgr::charAcrossEntities(Op op)
{
    if (!fCurReader)
        return 0;
    XMLCh chRet;
    // The operation sets chRet only when it answers true, so the 0 for exhausted input is returned
    // separately. One popReader call may cross several ends: if b ends right where a's value ends
    // too, it pops both, unless b's end is to be signalled.
    while (!op(*fCurReader, chRet)) {
        if (!popReader())
            return 0;
    }
    return chRet;
}

// Matches: a false answer counts as the end of the entity only when the
// reader has nothing more.
template <class Op>
bool ReaderMgr::matchAcrossEntities(Op op)
{
    if (!fCurReader)
        return false;
    while (!op(*fCurReader)) {
        // The order matters: a mismatch with input left, such as asking for '<' in front of 'a',
        // must return false without popping. Only an exhausted reader is popped and the question
        // put to the next one.
        if (!fCurReader->getNoMoreFlag() || !popReader())
            return false;
    }
    return true;
}

// Runs that report false exactly when the entity ran out.
template <class Op>
void ReaderMgr::runAcrossEntities(Op op)
{
    if (!fCurReader)
        return;
    // The operation is run again on the outer reader with the same captured buffer, so a run can
    // span entities. Callers therefore empty the buffer once, before coming here, and not inside
    // the operation.
    while (!op(*fCurReader)) {
        if (!popReader())
            return;
    }
}

XMLCh ReaderMgr::getNextCharSlow()
{
    return charAcrossEntities([](XMLReader& r, XMLCh& ch) { return r.getNextChar(ch); });
}

XMLCh ReaderMgr::peekNextCharSlow()
{
    return charAcrossEntities([](XMLReader& r, XMLCh& ch) { return r.peekNextChar(ch); });
}

void ReaderMgr::skipPastSpacesSlow(bool& skippedSomething, const bool inDecl)
{
    runAcrossEntities([&](XMLReader& r) { return r.skipSpaces(skippedSomething, inDecl); });
}

bool ReaderMgr::skippedCharSlow(const XMLCh toSkip)
{
    return matchAcrossEntities([=](XMLReader& r) { return r.skippedChar(toSkip); });
}

bool ReaderMgr::skippedSpace()
{
    return matchAcrossEntities([](XMLReader& r) { return r.skippedSpace(); });
}

bool ReaderMgr::skipIfQuoteSlow(XMLCh& chGotten)
{
    return matchAcrossEntities([&](XMLReader& r) { return r.skipIfQuote(chGotten); });
}

void ReaderMgr::getSpaces(XMLBuffer& toFill)
{
    toFill.reset();
    runAcrossEntities([&](XMLReader& r) { return r.getSpaces(toFill); });
}

void ReaderMgr::getUpToCharOrWS(XMLBuffer& toFill, const XMLCh toCheck)
{
    toFill.reset();
    runAcrossEntities([&](XMLReader& r) { return r.getUpToCharOrWS(toFill, toCheck); });
}

bool ReaderMgr::lookingAtSpace()
{
    // The peek comes first because it may pop readers; the character is then classified by the
    // reader that is current afterwards.
    const XMLCh ch = peekNextChar();
    return fCurReader && fCurReader->isWhitespace(ch);
}

// Consumes input up to and including toSkip. If it never turns up, everything left is consumed, or
// everything up to an entity end that is being signalled.
void ReaderMgr::skipPastChar(const XMLCh toSkip)
{
    XMLCh nextCh;
    while (fCurReader) {
        if (!fCurReader->getNextChar(nextCh)) {
            if (!popReader())
                return;
        } else if (nextCh == toSkip) {
            return;
        }
    }
}

void ReaderMgr::skipToChar(const XMLCh toSkipTo)
{
    // The character looked for is consumed as well, so reading goes on behind it.
    skipPastChar(toSkipTo);
}

void ReaderMgr::skipQuotedString(const XMLCh quoteCh)
{
    // The opening quote must already have been read; otherwise the skipping would stop at it and
    // not at the closing one.
    skipPastChar(quoteCh);
}

// Peeks before consuming, so the character that stops the skip is returned and still unread. A
// result of 0 means that the input ended or that a signalled entity end stopped the search.
XMLCh ReaderMgr::skipUntil(const XMLCh* const listToSkip, const bool orSpace)
{
    XMLCh nextCh;
    while (fCurReader) {
        if (!fCurReader->peekNextChar(nextCh)) {
            if (!popReader())
                return 0;
            continue;
        }
        if (inList(listToSkip, nextCh) || (orSpace && fCurReader->isWhitespace(nextCh)))
            return nextCh;
        // Takes the character just peeked, which was neither in the list nor a space that counts.
        fCurReader->getNextChar(nextCh);
    }
    return 0;
}

XMLCh ReaderMgr::skipUntilIn(const XMLCh* const listToSkip)
{
    return skipUntil(listToSkip, false);
}

XMLCh ReaderMgr::skipUntilInOrWS(const XMLCh* const listToSkip)
{
    return skipUntil(listToSkip, true);
}

// ---------------------------------------------------------------------------
//  Current reader only
// ---------------------------------------------------------------------------
bool ReaderMgr::getNameToken(XMLBuffer& toFill)
{
    toFill.reset();
    // The flag asks for a name token, where getName passes false for a full name. Popping is not
    // attempted, so a token cannot begin in one entity and end in another.
    return fCurReader && fCurReader->getName(toFill, true);
}

bool ReaderMgr::skippedStringLong(const XMLCh* const toSkip)
{
    return fCurReader && fCurReader->skippedStringLong(toSkip);
}

bool ReaderMgr::peekString(const XMLCh* const toPeek)
{
    return fCurReader && fCurReader->peekString(toPeek);
}

XMLFilePos ReaderMgr::getSrcOffset() const
{
    // This is the offset in the current reader, even inside an internal entity, unlike the line
    // and column, which come from the nearest external one.
    return fCurReader ? fCurReader->getSrcOffset() : 0;
}

// ---------------------------------------------------------------------------
//  Reader creation
// ---------------------------------------------------------------------------
XMLReader* ReaderMgr::createReader(const InputSource& src, const bool, const XMLReader::RefFrom refFrom,
                                   const XMLReader::Types type, const XMLReader::Sources source,
                                   const bool calcSrcOfs, XMLSize_t lowWaterMark)
{
    // The stream belongs to this method until a reader has been built around it, and to the reader
    // from then on. A null stream is reported as a null reader, not as an exception.
    BinInputStream* const newStream = src.makeStream();
    if (!newStream)
        return nullptr;

    XMLReader* retVal = nullptr;
    try {
        // An encoding set on the source is passed on to the reader; without one the constructor
        // that takes no encoding is used.
        if (src.getEncoding()) {
            retVal = new (fMemoryManager)
                XMLReader(src.getPublicId(), src.getSystemId(), newStream, src.getEncoding(), refFrom,
                          type, source, false, calcSrcOfs, lowWaterMark, fXMLVersion, fMemoryManager);
        } else {
            retVal = new (fMemoryManager)
                XMLReader(src.getPublicId(), src.getSystemId(), newStream, refFrom, type, source,
                          false, calcSrcOfs, lowWaterMark, fXMLVersion, fMemoryManager);
        }
    } catch (...) {
        // A reader that failed to build did not take the stream. Deleting it
        // allocates nothing, so even an out-of-memory exception passes on as is.
        delete newStream;
        throw;
    }
    retVal->setReaderNum(fNextReaderNum++);
    return retVal;
}

XMLReader* ReaderMgr::createReader(const XMLCh* const sysId, const XMLCh* const pubId,
                                   const bool xmlDecl, const XMLReader::RefFrom refFrom,
                                   const XMLReader::Types type, const XMLReader::Sources source,
                                   InputSource*& srcToFill, const bool calcSrcOfs,
                                   XMLSize_t lowWaterMark, const bool disableDefaultEntityResolution)
{
    // The false says that no base was given, so the handler is told the system id of the innermost
    // external entity instead.
    return resolveAndCreate(nullptr, false, sysId, pubId, xmlDecl, refFrom, type, source, srcToFill,
                            calcSrcOfs, lowWaterMark, disableDefaultEntityResolution);
}

XMLReader* ReaderMgr::createReader(const XMLCh* const baseURI, const XMLCh* const sysId,
                                   const XMLCh* const pubId, const bool xmlDecl,
                                   const XMLReader::RefFrom refFrom, const XMLReader::Types type,
                                   const XMLReader::Sources source, InputSource*& srcToFill,
                                   const bool calcSrcOfs, XMLSize_t lowWaterMark,
                                   const bool disableDefaultEntityResolution)
{
    return resolveAndCreate(baseURI, true, sysId, pubId, xmlDecl, refFrom, type, source, srcToFill,
                            calcSrcOfs, lowWaterMark, disableDefaultEntityResolution);
}

XMLReader* ReaderMgr::resolveAndCreate(const XMLCh* const baseURI, const bool baseGiven,
                                       const XMLCh* const sysId, const XMLCh* const pubId,
                                       const bool xmlDecl, const XMLReader::RefFrom refFrom,
                                       const XMLReader::Types type,
                                       const XMLReader::Sources source, InputSource*& srcToFill,
                                       const bool calcSrcOfs, XMLSize_t lowWaterMark,
                                       const bool disableDefaultEntityResolution)
{
    // Cleared first, so that a caller finds null here when resolution is refused or throws before
    // a source exists.
    srcToFill = nullptr;

    XMLBuffer cleanedId(1023, fMemoryManager);
    XMLString::removeChar(sysId, kEntityMarker, cleanedId);

    XMLBuffer expSysId(1023, fMemoryManager);
    // The handler may rewrite the id; without a handler, or when it declines, the cleaned id is
    // used unchanged.
    if (!fEntityHandler || !fEntityHandler->expandSystemId(cleanedId.getRawBuffer(), expSysId))
        expSysId.set(cleanedId.getRawBuffer());

    LastExtEntityInfo lastInfo;
    // These strings belong to a reader on the stack and are used as a base below, so that reader
    // must not be popped before this method is done.
    getLastExtEntityInfo(lastInfo);
    // A base the caller gave reaches the handler as it is, even if null. The default resolution
    // further down is different: there a null or empty base gives way to the current system id.
    const XMLCh* const handlerBase = baseGiven ? baseURI : lastInfo.systemId;

    if (fEntityHandler) {
        XMLResourceIdentifier resourceIdentifier(XMLResourceIdentifier::ExternalEntityResource,
                                                 expSysId.getRawBuffer(), kEmptyString, pubId,
                                                 handlerBase, this);
        // A non-null result is used as it stands and ends up with the caller through srcToFill;
        // null asks for the default resolution.
        srcToFill = fEntityHandler->resolveEntity(&resourceIdentifier);
    }

    if (!srcToFill) {
        if (disableDefaultEntityResolution)
            return nullptr;

        const XMLCh* const base = (baseGiven && baseURI && *baseURI) ? baseURI : lastInfo.systemId;
        XMLURL urlTmp(fMemoryManager);
        // An id that gives no absolute URL is taken as a local path. For example, "chap.dtd" with
        // an absolute URL as base becomes a URLInputSource, but with an empty base it stays
        // relative and becomes a LocalFileInputSource. In conformant mode the second case throws.
        if (!urlTmp.setURL(base, expSysId.getRawBuffer(), urlTmp) || urlTmp.isRelative()) {
            if (fStandardUriConformant)
                ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::MalformedURL, fMemoryManager);
            XMLBuffer normalizedURI(1023, fMemoryManager);
            XMLUri::normalizeURI(expSysId.getRawBuffer(), normalizedURI);
            srcToFill = new (fMemoryManager)
                LocalFileInputSource(base, normalizedURI.getRawBuffer(), fMemoryManager);
        } else {
            if (fStandardUriConformant && urlTmp.hasInvalidChar())
                ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::MalformedURL, fMemoryManager);
            srcToFill = new (fMemoryManager) URLInputSource(urlTmp, fMemoryManager);
        }
    }

    XMLReader* retVal = nullptr;
    try {
        // If no stream can be made this yields null while srcToFill stays set, so the caller has a
        // source to delete even without a reader.
        retVal = createReader(*srcToFill, xmlDecl, refFrom, type, source, calcSrcOfs, lowWaterMark);
    } catch (...) {
        // The caller gets no source it would have to clean up.
        delete srcToFill;
        srcToFill = nullptr;
        throw;
    }
    if (retVal)
        retVal->setReaderNum(fNextReaderNum++);
    return retVal;
}

XMLReader* ReaderMgr::createIntEntReader(const XMLCh* const entityName,
                                         const XMLReader::RefFrom refFrom,
                                         const XMLReader::Types type, const XMLCh* const dataBuf,
                                         const XMLSize_t dataLen, const bool copyBuf,
                                         const bool calcSrcOfs, XMLSize_t lowWaterMark)
{
    // The stream counts bytes, so the length is scaled: 5 characters of two bytes each make 10.
    // Without copyBuf the stream only refers to dataBuf, which must then outlive the reader.
    BinMemInputStream* const newStream = new (fMemoryManager) BinMemInputStream(
        reinterpret_cast<const XMLByte*>(dataBuf), dataLen * sizeof(XMLCh),
        copyBuf ? BinMemInputStream::BufOpt_Copy : BinMemInputStream::BufOpt_Reference,
        fMemoryManager);

    // A spare's storage, or new storage as operator new of XMemory gives it.
    void* storage = nullptr;
    XMLReader* retVal = nullptr;
    try {
        if (fSpareCount) {
            storage = fSpareReaders[--fSpareCount];
            ASAN_UNPOISON_MEMORY_REGION(storage, sizeof(XMLReader));
        } else {
            // Storage is obtained apart from construction so that new and spare storage are
            // treated alike, and either can later go back through XMLReader's operator delete.
            storage = XMLReader::operator new(sizeof(XMLReader), fMemoryManager);
        }
        // The text is already in XMLCh form, so the encoding is stated outright and need not be
        // detected.
        retVal = new (storage)
            XMLReader(entityName, nullptr, newStream, XMLRecognizer::TARKEL_XMLCH, refFrom, type,
                      XMLReader::Internal, false, calcSrcOfs, lowWaterMark, fXMLVersion,
                      fMemoryManager);
    } catch (...) {
        // The storage becomes a spare (there is room: it was one, or there
        // were none).
        if (storage)
            keepSpare(storage);
        // The reader was never completed, so the stream is still owned here.
        delete newStream;
        throw;
    }
    retVal->setReaderNum(fNextReaderNum++);
    return retVal;
}

// ---------------------------------------------------------------------------
//  The stack
// ---------------------------------------------------------------------------
bool ReaderMgr::pushReader(XMLReader* const reader, XMLEntityDecl* const entity)
{
    // An entity already being expanded further down may not be expanded again.
    if (entity && fEntityStack) {
        const XMLSize_t count = fEntityStack->size();
        for (XMLSize_t index = 0; index < count; ++index) {
            const XMLEntityDecl* const curEntity = fEntityStack->elementAt(index);
            // Entities are compared by name, not by pointer; null entries, left by readers that
            // have no entity, are passed over.
            if (curEntity && XMLString::equals(curEntity->getName(), entity->getName())) {
                // The reader is gone after a refusal too. Whatever the outcome, the caller gives
                // it up and must not touch it after the call.
                releaseReader(reader);
                return false;
            }
        }
    }

    try {
        if (!fReaderStack) {
            // The reader stack owns its elements and the entity stack does not, hence the
            // differing flags.
            fReaderStack = new (fMemoryManager) RefVectorOf<XMLReader>(16, true, fMemoryManager);
            fEntityStack = new (fMemoryManager) RefVectorOf<XMLEntityDecl>(16, false, fMemoryManager);
        }
        // The first reader pushed has nothing to save, so the stacks stay empty while the document
        // alone is being read; isEmpty relies on this.
        if (fCurReader) {
            // Room is made in both stacks before either is changed. An allocation failure then
            // leaves them equally long, with the current reader not yet on the stack.
            fReaderStack->ensureExtraCapacity(1);
            fEntityStack->ensureExtraCapacity(1);
            fReaderStack->addElement(fCurReader);
            fEntityStack->addElement(fCurEntity);
        }
    } catch (...) {
        delete reader;
        throw;
    }

    fCurReader = reader;
    fCurEntity = entity;
    return true;
}

// Drops readers until the numbered one is current, signalling no entity ends. If the number is not
// found, the stack has been emptied down to its last reader by the time the exception is thrown.
void ReaderMgr::cleanStackBackTo(const XMLSize_t readerNum)
{
    while (!fCurReader || fCurReader->getReaderNum() != readerNum) {
        if (!fReaderStack || !fReaderStack->size())
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ReaderIdNotFound, fMemoryManager);
        releaseReader(fCurReader);
        fCurReader = fReaderStack->orphanElementAt(fReaderStack->size() - 1);
        fCurEntity = fEntityStack->orphanElementAt(fEntityStack->size() - 1);
    }
}

// Makes the manager ready for another parse. The handler, XML version and URI setting are kept,
// and so is the reader count, so numbers from the last parse do not come up again at once.
void ReaderMgr::reset()
{
    fThrowEOE = false;
    fReturnAtEnd = false;
    fEndedEntity = nullptr;
    delete fCurReader;
    fCurReader = nullptr;
    fCurEntity = nullptr;
    // The vectors themselves are kept, empty, for the next parse.
    if (fReaderStack)
        fReaderStack->removeAllElements();
    if (fEntityStack)
        fEntityStack->removeAllElements();
    freeSpareReaders();
}

XMLSize_t ReaderMgr::getReaderDepth() const
{
    if (!fEntityStack)
        return 0;
    // Two entities open inside the document give two stacked readers plus the current one, a depth
    // of 3.
    return fEntityStack->size() + (fCurReader ? 1 : 0);
}

const XMLCh* ReaderMgr::getCurrentEncodingStr() const
{
    const XMLEntityDecl* theEntity;
    // An internal entity's text is in XMLCh form, so the encoding is asked of the reader that has
    // a place in a file.
    const XMLReader* const theReader = getLastExtEntity(theEntity);
    return theReader ? theReader->getEncodingStr() : nullptr;
}

bool ReaderMgr::isEmpty() const
{
    return !fReaderStack || !fReaderStack->size();
}

bool ReaderMgr::atEOF() const
{
    return isEmpty() && (!fCurReader || fCurReader->getNoMoreFlag());
}

bool ReaderMgr::isEntityOpen(const XMLCh* const name) const
{
    if (fCurEntity && XMLString::equals(fCurEntity->getName(), name))
        return true;
    if (fEntityStack) {
        for (XMLSize_t index = 0; index < fEntityStack->size(); ++index) {
            const XMLEntityDecl* const entity = fEntityStack->elementAt(index);
            if (entity && XMLString::equals(entity->getName(), name))
                return true;
        }
    }
    return false;
}

bool ReaderMgr::isScanningPERefOutOfLiteral() const
{
    // An entity is only ever current together with its reader, so testing the entity also covers
    // the reader.
    return fCurEntity && fCurReader->getType() == XMLReader::ParameterEntity
           && fCurReader->getRefFrom() == XMLReader::NonLiteral;
}

void ReaderMgr::setXMLVersion(const XMLReader::XMLVersion version)
{
    // Kept for readers created later; the current one is told directly, while those further down
    // the stack are left as they are.
    fXMLVersion = version;
    if (fCurReader)
        fCurReader->setXMLVersion(version);
}

// ---------------------------------------------------------------------------
//  Location
// ---------------------------------------------------------------------------
const XMLReader* ReaderMgr::getLastExtEntity(const XMLEntityDecl*& itsEntity) const
{
    const XMLReader* theReader = fCurReader;
    itsEntity = fCurEntity;

    // Inside an internal entity the position that matters is that of the
    // nearest entity below it that has a place in a file.
    if (fCurEntity && !fCurEntity->isExternal() && fEntityStack) {
        // Searches from the top of the stack outwards; a null entity, as the document has, also
        // ends the search. With entities [null, e] stacked below an internal one, index 1 answers
        // if e is external, and otherwise index 0, the document.
        XMLSize_t index = fEntityStack->size();
        while (index > 0) {
            --index;
            itsEntity = fEntityStack->elementAt(index);
            if (!itsEntity || itsEntity->isExternal()) {
                theReader = fReaderStack->elementAt(index);
                break;
            }
        }
    }
    return theReader;
}

void ReaderMgr::getLastExtEntityInfo(LastExtEntityInfo& lastInfo) const
{
    // Before the first push, and after a reset, there is no position to give, so the ids are empty
    // and the numbers 0.
    if (!fReaderStack || !fCurReader) {
        lastInfo.systemId = kEmptyString;
        lastInfo.publicId = kEmptyString;
        lastInfo.lineNumber = 0;
        lastInfo.colNumber = 0;
        return;
    }
    const XMLEntityDecl* theEntity;
    const XMLReader* const theReader = getLastExtEntity(theEntity);
    // The ids are the reader's own strings and are good only until that reader is popped; a caller
    // that needs them longer must copy them.
    lastInfo.systemId = theReader->getSystemId();
    lastInfo.publicId = theReader->getPublicId();
    lastInfo.lineNumber = theReader->getLineNumber();
    lastInfo.colNumber = theReader->getColumnNumber();
}

// This and the three getters below each repeat the whole search, so code that wants several values
// does better to call getLastExtEntityInfo once.
const XMLCh* ReaderMgr::getPublicId() const
{
    LastExtEntityInfo lastInfo;
    getLastExtEntityInfo(lastInfo);
    return lastInfo.publicId;
}

const XMLCh* ReaderMgr::getSystemId() const
{
    LastExtEntityInfo lastInfo;
    getLastExtEntityInfo(lastInfo);
    return lastInfo.systemId;
}

XMLFileLoc ReaderMgr::getLineNumber() const
{
    LastExtEntityInfo lastInfo;
    getLastExtEntityInfo(lastInfo);
    return lastInfo.lineNumber;
}

XMLFileLoc ReaderMgr::getColumnNumber() const
{
    LastExtEntityInfo lastInfo;
    getLastExtEntityInfo(lastInfo);
    return lastInfo.colNumber;
}

} // namespace tarkelc_3_1
