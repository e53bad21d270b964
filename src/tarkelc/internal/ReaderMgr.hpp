// The stack of character readers of one scanner, presented as one stream of
// characters. Creates readers for documents, external entities and internal
// entity values, pops exhausted ones (signalling entity ends on request) and
// answers location questions about the innermost external entity.
#ifndef TARKELC_READERMGR_HPP
#define TARKELC_READERMGR_HPP

#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/internal/XMLReader.hpp>
#include <tarkelc/sax/Locator.hpp>
#include <tarkelc/util/RefVectorOf.hpp>

namespace tarkelc_3_1 {

class InputSource;
class XMLBuffer;
class XMLEntityDecl;
class XMLEntityHandler;

class TARKELC_EXPORT ReaderMgr : public XMemory, public Locator {
public:
    // Where the innermost external entity stands; the strings belong to its reader.
    struct LastExtEntityInfo : public XMemory {
        const XMLCh* systemId;
        const XMLCh* publicId;
        XMLFileLoc lineNumber;
        XMLFileLoc colNumber;
    };

    explicit ReaderMgr(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~ReaderMgr() override;

    // Character operations; they cross entity ends by popping exhausted readers.
    XMLCh getNextChar();
    XMLCh peekNextChar();
    bool skipPastSpaces(const bool inDecl = false);
    void skipPastSpaces(bool& skippedSomething, const bool inDecl);
    bool skippedChar(const XMLCh toSkip);
    bool skippedSpace();
    bool skipIfQuote(XMLCh& chGotten);
    void getSpaces(XMLBuffer& toFill);
    void getUpToCharOrWS(XMLBuffer& toFill, const XMLCh toCheck);
    bool lookingAtChar(const XMLCh toCheck);
    bool lookingAtSpace();
    // Takes the character it looks for as well, so scanning goes on behind it.
    void skipPastChar(const XMLCh toSkip);
    void skipToChar(const XMLCh toSkipTo);
    void skipQuotedString(const XMLCh quoteCh);
    // Returns the character it stopped at and leaves it unread. scanDocTypeDecl depends on this:
    // when the stop is '>', its following skipPastChar call still has to find that '>'.
    XMLCh skipUntilIn(const XMLCh* const listToSkip);
    XMLCh skipUntilInOrWS(const XMLCh* const listToSkip);

    // Operations on the current reader alone.
    bool getName(XMLBuffer& toFill);
    bool getNameToken(XMLBuffer& toFill);
    bool getQName(XMLBuffer& toFill, int& colonPosition);
    // False leaves the stop character in place, so the content scanner can end a text run at '<'
    // and still find the markup there.
    bool getNextCharIfNot(const XMLCh chNotToGet, XMLCh& chGotten);
    bool skippedString(const XMLCh* const toSkip);
    bool skippedStringLong(const XMLCh* const toSkip);
    // True can also mean that a longer name merely begins with this one. With the element a open,
    // the end tag </ab> passes here, and the scanner notices it only by the missing '>' after the
    // a.
    bool skippedName(const XMLCh* const name)
    {
        return fCurReader && fCurReader->skippedName(name);
    }
    bool peekString(const XMLCh* const toPeek);
    void movePlainContentChars(XMLBuffer& dest);
    void movePlainAttValueChars(XMLBuffer& dest, const XMLCh quoteCh);
    XMLFilePos getSrcOffset() const;

    // Reader creation; the caller pushes the result.
    XMLReader* createReader(const InputSource& src, const bool xmlDecl,
                            const XMLReader::RefFrom refFrom, const XMLReader::Types type,
                            const XMLReader::Sources source, const bool calcSrcOfs = true,
                            XMLSize_t lowWaterMark = 100);
    XMLReader* createReader(const XMLCh* const sysId, const XMLCh* const pubId, const bool xmlDecl,
                            const XMLReader::RefFrom refFrom, const XMLReader::Types type,
                            const XMLReader::Sources source, InputSource*& srcToFill,
                            const bool calcSrcOfs = true, XMLSize_t lowWaterMark = 100,
                            const bool disableDefaultEntityResolution = false);
    XMLReader* createReader(const XMLCh* const baseURI, const XMLCh* const sysId,
                            const XMLCh* const pubId, const bool xmlDecl,
                            const XMLReader::RefFrom refFrom, const XMLReader::Types type,
                            const XMLReader::Sources source, InputSource*& srcToFill,
                            const bool calcSrcOfs = true, XMLSize_t lowWaterMark = 100,
                            const bool disableDefaultEntityResolution = false);
    XMLReader* createIntEntReader(const XMLCh* const entityName, const XMLReader::RefFrom refFrom,
                                  const XMLReader::Types type, const XMLCh* const dataBuf,
                                  const XMLSize_t dataLen, const bool copyBuf,
                                  const bool calcSrcOfs = true, XMLSize_t lowWaterMark = 100);

    // The stack.
    bool pushReader(XMLReader* const reader, XMLEntityDecl* const entity);
    void cleanStackBackTo(const XMLSize_t readerNum);
    void reset();

    XMLSize_t getReaderDepth() const;
    XMLReader* getCurrentReader() { return fCurReader; }
    const XMLReader* getCurrentReader() const { return fCurReader; }
    XMLSize_t getCurrentReaderNum() const;
    XMLEntityDecl* getCurrentEntity() { return fCurEntity; }
    const XMLEntityDecl* getCurrentEntity() const { return fCurEntity; }
    const XMLCh* getCurrentEncodingStr() const;
    // The current entity's leading declaration is scanned (see
    // XMLReader::declarationScanned).
    void declarationScanned()
    {
        if (fCurReader)
            fCurReader->declarationScanned();
    }
    // No readers below the current one.
    bool isEmpty() const;
    bool atEOF() const;
    bool isScanningPERefOutOfLiteral() const;
    // An entity of this name is being read (current or further down): a
    // scanner asks before resolving an external entity it would refuse.
    bool isEntityOpen(const XMLCh* const name) const;

    // Settings.
    void setEntityHandler(XMLEntityHandler* const newHandler) { fEntityHandler = newHandler; }
    void setThrowEOE(const bool newValue) { fThrowEOE = newValue; }
    bool getThrowEOE() const { return fThrowEOE; }

    // Entity ends without an exception. While return-at-entity-end is on,
    // an end that would throw EndOfEntityException ends the operation as
    // the end of all input would (0, false, or nothing more taken), the
    // reader already popped; takeEndedEntity then gives the entity (and the
    // number of its reader) once, and null when no end stopped anything.
    void setReturnAtEntityEnd(const bool newValue) { fReturnAtEnd = newValue; }
    bool getReturnAtEntityEnd() const { return fReturnAtEnd; }
    XMLEntityDecl* takeEndedEntity(XMLSize_t& readerNum)
    {
        XMLEntityDecl* const ended = fEndedEntity;
        readerNum = fEndedReaderNum;
        fEndedEntity = nullptr;
        return ended;
    }
    // peekNextChar under return-at-entity-end: the entity whose end stopped
    // it (ch 0, its reader number in readerNum when given), or null.
    XMLEntityDecl* peekNextCharOrEnd(XMLCh& ch, XMLSize_t* const readerNum = nullptr);

    // Sets return-at-entity-end for a scope.
    class ReturnAtEndJanitor {
    public:
        explicit ReturnAtEndJanitor(ReaderMgr& mgr) : fMgr(mgr), fOld(mgr.fReturnAtEnd)
        {
            fMgr.fReturnAtEnd = true;
        }
        ~ReturnAtEndJanitor() { fMgr.fReturnAtEnd = fOld; }

    private:
        ReturnAtEndJanitor(const ReturnAtEndJanitor&) = delete;
        ReturnAtEndJanitor& operator=(const ReturnAtEndJanitor&) = delete;
        ReaderMgr& fMgr;
        bool fOld;
    };

    void setXMLVersion(const XMLReader::XMLVersion version);
    void setStandardUriConformant(const bool newValue) { fStandardUriConformant = newValue; }

    // Location of the innermost external entity.
    const XMLReader* getLastExtEntity(const XMLEntityDecl*& itsEntity) const;
    void getLastExtEntityInfo(LastExtEntityInfo& lastInfo) const;

    // Locator
    const XMLCh* getPublicId() const override;
    const XMLCh* getSystemId() const override;
    XMLFileLoc getLineNumber() const override;
    XMLFileLoc getColumnNumber() const override;

private:
    // A copy would hold the same raw pointers to the stacks and the current reader.
    ReaderMgr(const ReaderMgr&) = delete;
    ReaderMgr& operator=(const ReaderMgr&) = delete;

    bool popReader();
    // Readers leave through here: the storage of a few is kept for the next
    // internal entities, so that an expansion costs no reader allocation
    // (and its buffers stay mapped). The spares never outlive a parse.
    void releaseReader(XMLReader* const reader);
    void keepSpare(void* const storage);
    void freeSpareReaders();
    template <class Op> XMLCh charAcrossEntities(Op op);
    template <class Op> bool matchAcrossEntities(Op op);
    template <class Op> void runAcrossEntities(Op op);
    XMLCh skipUntil(const XMLCh* const listToSkip, const bool orSpace);
    XMLCh getNextCharSlow();
    XMLCh peekNextCharSlow();
    void skipPastSpacesSlow(bool& skippedSomething, const bool inDecl);
    bool skippedCharSlow(const XMLCh toSkip);
    bool skipIfQuoteSlow(XMLCh& chGotten);
    XMLReader* resolveAndCreate(const XMLCh* const baseURI, const bool baseGiven,
                                const XMLCh* const sysId, const XMLCh* const pubId,
                                const bool xmlDecl, const XMLReader::RefFrom refFrom,
                                const XMLReader::Types type, const XMLReader::Sources source,
                                InputSource*& srcToFill, const bool calcSrcOfs,
                                XMLSize_t lowWaterMark, const bool disableDefaultEntityResolution);

    XMLEntityDecl* fCurEntity;
    XMLReader* fCurReader;
    XMLEntityHandler* fEntityHandler;
    RefVectorOf<XMLEntityDecl>* fEntityStack;
    XMLSize_t fNextReaderNum;
    RefVectorOf<XMLReader>* fReaderStack;
    bool fThrowEOE;
    bool fReturnAtEnd;
    // The end that stopped an operation under fReturnAtEnd.
    XMLEntityDecl* fEndedEntity;
    XMLSize_t fEndedReaderNum;
    XMLReader::XMLVersion fXMLVersion;
    bool fStandardUriConformant;
    // Storage of readers gone, as operator new of XMemory gave it; enough
    // for the nesting of ordinary documents.
    static constexpr XMLSize_t kSpareReaders = 16;
    void* fSpareReaders[kSpareReaders];
    XMLSize_t fSpareCount;
    MemoryManager* fMemoryManager;
};

// The common case stays inline: the current reader has the character.
inline XMLCh ReaderMgr::getNextChar()
{
    // Has no value until the reader returns true, so it is returned only in that case.
    XMLCh chRet;
    if (fCurReader && fCurReader->getNextChar(chRet))
        return chRet;
    return getNextCharSlow();
}

inline XMLCh ReaderMgr::peekNextChar()
{
    XMLCh chRet;
    // Nothing is consumed: a following getNextChar gives the same character again.
    if (fCurReader && fCurReader->peekNextChar(chRet))
        return chRet;
    return peekNextCharSlow();
}

// The common cases stay in the current reader's buffer: no entity can end.
inline bool ReaderMgr::skipPastSpaces(const bool inDecl)
{
    // A non-space in the buffer settles the answer whatever inDecl says. Anything else, a missing
    // reader included, takes the slow path.
    if (fCurReader && fCurReader->atNonSpace())
        return false;
    bool skippedSomething = false;
    skipPastSpacesSlow(skippedSomething, inDecl);
    return skippedSomething;
}

inline void ReaderMgr::skipPastSpaces(bool& skippedSomething, const bool inDecl)
{
    // Cleared before the early return, or a true left from the caller's previous use would be
    // taken for skipped space.
    skippedSomething = false;
    if (fCurReader && fCurReader->atNonSpace())
        return;
    skipPastSpacesSlow(skippedSomething, inDecl);
}

inline bool ReaderMgr::skippedChar(const XMLCh toSkip)
{
    // A character in the buffer decides alone, even when it does not match: with 'a' next and '>'
    // wanted, this returns false without trying the slow path. Only an empty buffer or a missing
    // reader leads there.
    if (fCurReader && fCurReader->charsLeftInBuffer())
        return fCurReader->skippedChar(toSkip);
    return skippedCharSlow(toSkip);
}

inline bool ReaderMgr::skipIfQuote(XMLCh& chGotten)
{
    // As in skippedChar, a buffered character that is no quote is a final no. chGotten should be
    // read only after true.
    if (fCurReader && fCurReader->charsLeftInBuffer())
        return fCurReader->skipIfQuote(chGotten);
    return skipIfQuoteSlow(chGotten);
}

inline bool ReaderMgr::getName(XMLBuffer& toFill)
{
    // Emptied even when there is no reader, so text from an earlier name cannot pass for this one.
    toFill.reset();
    return fCurReader && fCurReader->getName(toFill, false);
}

inline bool ReaderMgr::getQName(XMLBuffer& toFill, int& colonPosition)
{
    // After a failure, the scanner tells an invalid name from a missing one by whether the buffer
    // holds text, so it must start empty.
    toFill.reset();
    // Stays -1 for a name without a colon and when there is no reader. Callers test for >= 0, as a
    // colon's position counts from 0: a:b gives 1.
    colonPosition = -1;
    return fCurReader && fCurReader->getQName(toFill, colonPosition);
}

inline bool ReaderMgr::getNextCharIfNot(const XMLCh chNotToGet, XMLCh& chGotten)
{
    // False has two causes, chNotToGet being next or no reader at all, and chGotten is not to be
    // used after either.
    return fCurReader && fCurReader->getNextCharIfNot(chNotToGet, chGotten);
}

inline bool ReaderMgr::skippedString(const XMLCh* const toSkip)
{
    // The whole string has to come from the current reader; there is no slow path to carry a match
    // into the containing entity.
    return fCurReader && fCurReader->skippedString(toSkip);
}

inline void ReaderMgr::movePlainContentChars(XMLBuffer& dest)
{
    // Moves one run at most and may move nothing, so callers go on with an ordinary read, which
    // also deals with the end of the buffer.
    if (fCurReader && fCurReader->atPlainContentChar()) {
        const XMLCh* run;
        const XMLSize_t count = fCurReader->takePlainContentChars(run);
        // The run lies in the reader's own buffer, so it is copied before anything else is read.
        dest.append(run, count);
    }
}

inline void ReaderMgr::movePlainAttValueChars(XMLBuffer& dest, const XMLCh quoteCh)
{
    // The closing quote is left for the caller, which must compare reader numbers to tell whether
    // it ends the value or is data from a deeper entity.
    if (fCurReader)
        fCurReader->movePlainAttValueChars(dest, quoteCh);
}

inline XMLSize_t ReaderMgr::getCurrentReaderNum() const
{
    // Scanners compare this before and after a construct to find markup that crosses an entity
    // boundary. The order counts too: at a quote, scanAttValue takes a lower number than at the
    // start of the value to mean that the entity it began in has ended. 0 stands for no reader.
    return fCurReader ? fCurReader->getReaderNum() : 0;
}

inline bool ReaderMgr::lookingAtChar(const XMLCh toCheck)
{
    // Goes through peekNextChar, so at the end of a reader the answer can come from the slow path.
    return peekNextChar() == toCheck;
}

} // namespace tarkelc_3_1

#endif
