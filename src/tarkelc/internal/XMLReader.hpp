// One entity's character reader: pulls raw bytes from a stream, decodes them
// into a window of XMLCh, applies the XML end-of-line rules, tracks line and
// column, and offers the scanning primitives the scanners are built on.
#ifndef TARKELC_XMLREADER_HPP
#define TARKELC_XMLREADER_HPP

#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/UnitCompare.hpp>
#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/util/XMLRecognizer.hpp>

#include <cstring>

namespace tarkelc_3_1 {

class BinInputStream;
class XMLBuffer;
class XMLTranscoder;

class TARKELC_EXPORT XMLReader : public XMemory {
public:
    enum Sizes {
        kCharBufSize = 16 * 1024,
        kRawBufSize = 48 * 1024
    };

    enum Types {
        ParameterEntity = 0,
        GeneralEntity = 1
    };

    enum RefFrom {
        Literal = 0,
        NonLiteral = 1
    };

    enum Sources {
        Internal = 0,
        External = 1
    };

    enum XMLVersion {
        V1_0 = 0,
        V1_1 = 1
    };

    // Auto-detects the encoding from the first bytes.
    XMLReader(const XMLCh* const pubId, const XMLCh* const sysId, BinInputStream* const streamToAdopt,
              const RefFrom from, const Types type, const Sources source,
              const bool throwAtEnd = false, const bool calculateSrcOfs = true,
              XMLSize_t lowWaterMark = 100, const XMLVersion version = V1_0,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // Forced encoding, by name.
    XMLReader(const XMLCh* const pubId, const XMLCh* const sysId, BinInputStream* const streamToAdopt,
              const XMLCh* const encodingStr, const RefFrom from, const Types type,
              const Sources source, const bool throwAtEnd = false,
              const bool calculateSrcOfs = true, XMLSize_t lowWaterMark = 100,
              const XMLVersion version = V1_0,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // Forced encoding, by family (internal entities use the XMLCh family).
    XMLReader(const XMLCh* const pubId, const XMLCh* const sysId, BinInputStream* const streamToAdopt,
              XMLRecognizer::Encodings encodingEnum, const RefFrom from, const Types type,
              const Sources source, const bool throwAtEnd = false,
              const bool calculateSrcOfs = true, XMLSize_t lowWaterMark = 100,
              const XMLVersion version = V1_0,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    ~XMLReader();

    // Character classes of the table in force.
    bool isWhitespace(const XMLCh toCheck) const { return (fgCharCharsTable[toCheck] & kWhitespace) != 0; }
    bool isXMLChar(const XMLCh toCheck) const { return (fgCharCharsTable[toCheck] & kXMLChar) != 0; }
    bool isControlChar(const XMLCh toCheck) const { return (fgCharCharsTable[toCheck] & kControlChar) != 0; }
    bool isSpecialStartTagChar(const XMLCh toCheck) const
    {
        return (fgCharCharsTable[toCheck] & kSpecialStartTag) != 0;
    }
    bool isPlainContentChar(const XMLCh toCheck) const
    {
        return (fgCharCharsTable[toCheck] & kPlainContent) != 0;
    }
    bool isNameChar(const XMLCh toCheck) const { return (fgCharCharsTable[toCheck] & kNameChar) != 0; }
    bool isFirstNameChar(const XMLCh toCheck) const
    {
        return (fgCharCharsTable[toCheck] & kFirstNameChar) != 0;
    }
    bool isNCNameChar(const XMLCh toCheck) const { return (fgCharCharsTable[toCheck] & kNCNameChar) != 0; }
    bool isFirstNCNameChar(const XMLCh toCheck) const
    {
        return (fgCharCharsTable[toCheck] & kFirstNameChar) != 0 && toCheck != u':';
    }
    bool isXMLLetter(const XMLCh toCheck) const
    {
        return (fgCharCharsTable[toCheck] & kFirstNameChar) != 0 && toCheck != u':' && toCheck != u'_';
    }
    bool isPublicIdChar(const XMLCh toCheck) const;
    bool isAllSpaces(const XMLCh* const toCheck, const XMLSize_t count) const;
    bool containsWhiteSpace(const XMLCh* const toCheck, const XMLSize_t count) const;

    // Single characters; false means the entity has no more characters.
    bool getNextChar(XMLCh& chGotten);
    bool getNextCharIfNot(const XMLCh chNotToGet, XMLCh& chGotten);
    bool peekNextChar(XMLCh& chGotten);
    bool skippedChar(const XMLCh toSkip);
    bool skippedSpace();
    bool skipIfQuote(XMLCh& chGotten)
    {
        if (fCharIndex == fCharsAvail && !refreshCharBuffer())
            return false;
        const XMLCh ch = fCharBuf[fCharIndex];
        if (ch != u'"' && ch != u'\'')
            return false;
        chGotten = ch;
        ++fCharIndex;
        ++fCurCol;
        return true;
    }
    // True when the next character is in the buffer and is not white space:
    // a skip of spaces would do nothing.
    bool atNonSpace() const
    {
        return fCharIndex < fCharsAvail && !(fgCharCharsTable[fCharBuf[fCharIndex]] & kWhitespace);
    }
    bool skipSpaces(bool& skippedSomething, bool inDecl = false);
    bool skippedString(const XMLCh* const toSkip);
    bool skippedStringLong(const XMLCh* const toSkip);
    // An end tag's name: compared in place while the buffer holds it, and
    // taken only when it matches whole. Names the buffer cannot show at once
    // go through skippedString or skippedStringLong.
    bool skippedName(const XMLCh* const name)
    {
        // A 0 after the characters stops the comparison at the buffer's end.
        fCharBuf[fCharsAvail] = 0;
        const XMLCh* const at = fCharBuf + fCharIndex;
        XMLSize_t count = 0;
        while (name[count] && at[count] == name[count])
            ++count;
        if (name[count])
            return fCharIndex + count == fCharsAvail && skippedNameSlow(name);
        fCharIndex += count;
        fCurCol += count;
        return true;
    }
    bool peekString(const XMLCh* const toPeek);
    // An end tag's name of len characters and its '>' right after, when the
    // buffer holds them: taken. False, with nothing taken, otherwise.
    bool skippedEndTagName(const XMLCh* const name, const XMLSize_t len)
    {
        if (fCharsAvail - fCharIndex <= len)
            return false;
        const XMLCh* const at = fCharBuf + fCharIndex;
        if (at[len] != u'>')
            return false;
        if (!UnitCompare::equal(at, name, len))
            return false;
        fCharIndex += len + 1;
        fCurCol += static_cast<XMLFileLoc>(len + 1);
        return true;
    }

    // Runs appended to a buffer (never reset here).
    bool getName(XMLBuffer& toFill, const bool token);
    bool getNCName(XMLBuffer& toFill);
    bool getQName(XMLBuffer& toFill, int& colonPosition);
    bool getSpaces(XMLBuffer& toFill);
    bool getUpToCharOrWS(XMLBuffer& toFill, const XMLCh toCheck);
    void movePlainContentChars(XMLBuffer& dest);
    void movePlainAttValueChars(XMLBuffer& dest, const XMLCh quoteCh);
    // The run movePlainContentChars would move, taken without a copy: it
    // stays in the buffer until the reader next reads. Returns its length.
    XMLSize_t takePlainContentChars(const XMLCh*& run);
    // True when the next character in the buffer would start such a run.
    bool atPlainContentChar() const
    {
        if (fCharIndex >= fCharsAvail)
            return false;
        const XMLCh ch = fCharBuf[fCharIndex];
        return (fgCharCharsTable[ch] & kPlainContent) || ch == u'\n';
    }

    // A reference the buffer shows whole that the general code takes
    // without a report (see plainReference): taken, with the one or two
    // characters it stands for. False, with nothing taken, otherwise.
    bool takePlainReference(const bool entityRefs, XMLCh& first, XMLCh& second)
    {
        return fCharIndex < fCharsAvail && fCharBuf[fCharIndex] == u'&'
               && takeReferenceAtIndex(entityRefs, first, second);
    }

    // Text content that goes on past a run takePlainContentChars took
    // (run, taken characters; the buffer is after it): the references that
    // takePlainReference takes and the runs after them, each reference
    // replaced by its characters. Stops at anything else and at the
    // buffer's end. The whole text is copied to out, which has room for
    // taken + charsLeftInBuffer() + 16 characters, and run is set to it.
    // Returns the count; lastRef is where the characters of the last
    // reference start (0 without one); spaceFromRef tells whether a
    // reference stood for white space (which element content may not hold).
    XMLSize_t takeContentWithRefs(const XMLCh*& run, XMLSize_t taken, XMLCh* out,
                                  const bool entityRefs, XMLSize_t& lastRef, bool& spaceFromRef);
    // CDATA section content: plain content, '&', '<' and line feeds, up to
    // anything else (']' among them) or the buffer's end. The run stays in
    // the buffer until the reader next reads; returns its length.
    XMLSize_t takeCDataChars(const XMLCh*& run);
    // True when the buffer holds a next character and it is ch.
    bool nextInBufferIs(const XMLCh ch) const
    {
        return fCharIndex < fCharsAvail && fCharBuf[fCharIndex] == ch;
    }

    // The characters the buffer holds from the current one, for a construct
    // read in place by a scanner (StartTagScanner), which classifies them
    // by charTable(). A 0 follows the last character, so that a scan stops
    // at the buffer's end by itself. The window is valid until the reader
    // next reads or moves. (Two pointers: it travels in registers.)
    struct Window {
        const XMLCh* at;
        const XMLCh* end;
    };
    Window window()
    {
        fCharBuf[fCharsAvail] = 0;
        return Window{ fCharBuf + fCharIndex, fCharBuf + fCharsAvail };
    }
    const XMLByte* charTable() const { return fgCharCharsTable; }
    // Moves past what a scan of the window took, up to `to`: lineFeeds line
    // feeds, the last one just before lineStart (null without any).
    void takeWindow(const XMLCh* const to, const XMLCh* const lineStart,
                    const XMLFileLoc lineFeeds)
    {
        if (lineStart) {
            fCurLine += lineFeeds;
            fCurCol = 1 + static_cast<XMLFileLoc>(to - lineStart);
        } else {
            fCurCol += static_cast<XMLFileLoc>(to - (fCharBuf + fCharIndex));
        }
        fCharIndex = static_cast<XMLSize_t>(to - fCharBuf);
    }

    // A reference at `at` (its '&', before end) that the general code takes
    // without a report: a character reference to a character allowed by the
    // table, or (with entityRefs) one of the five predefined entities.
    // Returns where it ends, with the one or two characters it stands for;
    // null for anything else.
    static const XMLCh* plainReference(const XMLByte* table, const XMLCh* at, const XMLCh* end,
                                       const bool entityRefs, XMLCh& first, XMLCh& second);

    // Bits of the character-class tables.
    enum ClassBits {
        kNCNameChar = 0x01,
        kFirstNameChar = 0x02,
        kNameChar = 0x04,
        kPlainContent = 0x08,
        kSpecialStartTag = 0x10,
        kControlChar = 0x20,
        kXMLChar = 0x40,
        kWhitespace = 0x80
    };

    // Markup ahead: when the buffer holds at least two characters, the
    // first one and the second (through `second`); else 0.
    XMLCh peekTwo(XMLCh& second) const
    {
        if (fCharsAvail - fCharIndex < 2)
            return 0;
        second = fCharBuf[fCharIndex + 1];
        return fCharBuf[fCharIndex];
    }
    // Steps over characters just peeked that are no line ends.
    void skipPeeked(const XMLSize_t count)
    {
        fCharIndex += count;
        fCurCol += count;
    }

    // State.
    XMLSize_t charsLeftInBuffer() const { return fCharsAvail - fCharIndex; }
    XMLFileLoc getColumnNumber() const { return fCurCol; }
    XMLFileLoc getLineNumber() const { return fCurLine; }
    const XMLCh* getEncodingStr() const { return fEncodingStr; }
    bool getNoMoreFlag() const { return fNoMore; }
    const XMLCh* getPublicId() const { return fPublicId; }
    const XMLCh* getSystemId() const { return fSystemId; }
    XMLSize_t getReaderNum() const { return fReaderNum; }
    void setReaderNum(const XMLSize_t newNum) { fReaderNum = newNum; }
    RefFrom getRefFrom() const { return fRefFrom; }
    Sources getSource() const { return fSource; }
    bool getThrowAtEnd() const { return fThrowAtEnd; }
    void setThrowAtEnd(const bool newValue) { fThrowAtEnd = newValue; }
    Types getType() const { return fType; }
    XMLVersion getXMLVersion() const { return fXMLVersion; }
    XMLFilePos getSrcOffset() const;
    // The bytes read from the entity's stream so far (decoded or not).
    XMLFilePos getBytesRead() const { return fBytesRead; }

    void setXMLVersion(const XMLVersion version);
    bool setEncoding(const XMLCh* const newEncoding);
    // The scanner is done with the declaration the entity began with (it
    // named no encoding, or was too broken to): refills go back to whole
    // blocks. setEncoding does this too.
    void declarationScanned() { fDeclarationOpen = false; }
    // Whether the entity began with the UTF-8 byte order mark, after which no
    // declaration may name another encoding.
    bool startedWithUTF8BOM() const { return fUTF8BOM && !fForcedEncoding; }
    bool refreshCharBuffer();

private:
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;


    // A character with any of these bits set is none of CR, LF, NEL, LSEP.
    static constexpr XMLCh kNotLineEndMask = 0xDF50;

    enum NameKind { NameToken, FullName, NCNameOnly };

    void initCommon(const XMLCh* const pubId, const XMLCh* const sysId, const XMLVersion version);
    void finishForcedSetup();
    void releaseOwned();
    void makeTranscoder(const XMLRecognizer::Encodings family);
    void checkForSwapped();
    void doInitDecode();
    bool haveFirstLineBytes(const XMLSize_t count);
    void fillRawAtLeast(const XMLSize_t wanted);
    bool keepLookAheadOnDecodingError(const XMLSize_t charsLeft);
#if TARKELC_SSE2
    bool blockTakesOnlyPlain(const XMLCh* const units, const unsigned int lanes,
                             const unsigned int feeds) const;
#endif
    XMLSize_t xcodeMoreChars(XMLCh* const bufToFill, unsigned char* const charSizes,
                             const XMLSize_t maxChars);
    void rebuildCharOfsBuf();
    bool skippedNameSlow(const XMLCh* const name);
    bool takeReferenceAtIndex(const bool entityRefs, XMLCh& first, XMLCh& second);
    // The content scan of takePlainContentChars and takeContentWithRefs:
    // the run from index, copied to `to` with Copy.
    template <bool Copy>
    XMLSize_t takePlainRun(XMLSize_t index, XMLCh*& to, XMLSize_t& lineStart, bool& sawLineFeed);
    // A line feed at index, inside a run: counted, and the line starts
    // after it.
    void takeRunLineFeed(XMLSize_t& index, XMLSize_t& lineStart, bool& sawLineFeed)
    {
        ++fCurLine;
        lineStart = ++index;
        sawLineFeed = true;
    }
    // The line feeds of a block of characters at index, marked in feedBits
    // by the first of the 1 << laneShift bits of their lane: counted, and
    // the line starts after the last one.
    void takeBlockLineFeeds(const unsigned int feedBits, const unsigned int laneShift,
                            const XMLSize_t index, XMLSize_t& lineStart, bool& sawLineFeed)
    {
        for (unsigned int fed = laneShift ? feedBits & 0x5555u : feedBits; fed; fed &= fed - 1)
            ++fCurLine;
        lineStart = index + (HotPath::highestBit(feedBits) >> laneShift) + 1;
        sawLineFeed = true;
    }
    // The position moved to index after a run from fCharIndex, which held
    // line feeds when sawLineFeed, the last one just before lineStart.
    void endRunAt(const XMLSize_t index, const XMLSize_t lineStart, const bool sawLineFeed)
    {
        if (index == fCharIndex)
            return;
        fCurCol = sawLineFeed ? 1 + (index - lineStart) : fCurCol + (index - fCharIndex);
        fCharIndex = index;
    }
    void handleEOL(XMLCh& curCh, const bool inDecl);
    // Counts a character just taken: the column for most, handleEOL for
    // CR, LF, NEL and LSEP. The mask lets most characters through at once;
    // the rest it passes on (space, quotes, '/'...) are sorted out inline.
    void countChar(XMLCh& ch, const bool inDecl)
    {
        if ((ch & kNotLineEndMask)
            || (ch != u'\n' && ch != u'\r' && ch != 0x85 && ch != 0x2028))
            ++fCurCol;
        else
            handleEOL(ch, inDecl);
    }
    bool scanName(XMLBuffer& toFill, const NameKind kind);
    bool ensureChars(const XMLSize_t count);

    XMLSize_t fCharIndex;
    // One more than the buffer holds, for the 0 that window() and
    // skippedName put after the characters.
    XMLCh fCharBuf[kCharBufSize + 1];
    XMLSize_t fCharsAvail;
    unsigned char fCharSizeBuf[kCharBufSize];
    unsigned int fCharOfsBuf[kCharBufSize];
    XMLFileLoc fCurCol;
    XMLFileLoc fCurLine;
    XMLRecognizer::Encodings fEncoding;
    XMLCh* fEncodingStr;
    bool fForcedEncoding;
    // The bytes began with the UTF-8 byte order mark.
    bool fUTF8BOM;
    bool fNoMore;
    XMLCh* fPublicId;
    XMLSize_t fRawBufIndex;
    XMLByte fRawByteBuf[kRawBufSize];
    XMLSize_t fRawBytesAvail;
    XMLSize_t fLowWaterMark;
    XMLSize_t fReaderNum;
    RefFrom fRefFrom;
    bool fSentTrailingSpace;
    // The entity began with a declaration the scanner has not finished:
    // refills stop at the next '>' (see doInitDecode).
    bool fDeclarationOpen;
    Sources fSource;
    XMLFilePos fSrcOfsBase;
    // Bytes taken from the stream so far.
    XMLFilePos fBytesRead;
    bool fSrcOfsSupported;
    bool fCalculateSrcOfs;
    XMLCh* fSystemId;
    BinInputStream* fStream;
    bool fSwapped;
    bool fThrowAtEnd;
    XMLTranscoder* fTranscoder;
    Types fType;
    const XMLByte* fgCharCharsTable;
    bool fNEL;
    XMLVersion fXMLVersion;
    MemoryManager* fMemoryManager;
};

// ---------------------------------------------------------------------------
//  The per-character path. Every ordinary character costs one compare for the
//  buffer end and one mask test for line ends.
// ---------------------------------------------------------------------------
inline bool XMLReader::getNextChar(XMLCh& chGotten)
{
    if (fCharIndex == fCharsAvail && !refreshCharBuffer())
        return false;
    chGotten = fCharBuf[fCharIndex++];
    countChar(chGotten, false);
    return true;
}

inline bool XMLReader::getNextCharIfNot(const XMLCh chNotToGet, XMLCh& chGotten)
{
    if (fCharIndex == fCharsAvail && !refreshCharBuffer())
        return false;
    chGotten = fCharBuf[fCharIndex];
    if (chGotten == chNotToGet)
        return false;
    ++fCharIndex;
    countChar(chGotten, false);
    return true;
}

inline bool XMLReader::peekNextChar(XMLCh& chGotten)
{
    if (fCharIndex == fCharsAvail && !refreshCharBuffer()) {
        chGotten = 0;
        return false;
    }
    chGotten = fCharBuf[fCharIndex];
    // Report what getNextChar will deliver for a line end of an external entity.
    if (!(chGotten & kNotLineEndMask) && fSource == External
        && (chGotten == u'\r' || (fNEL && (chGotten == 0x85 || chGotten == 0x2028))))
        chGotten = u'\n';
    return true;
}

inline bool XMLReader::skippedChar(const XMLCh toSkip)
{
    if (fCharIndex == fCharsAvail && !refreshCharBuffer())
        return false;
    if (fCharBuf[fCharIndex] != toSkip)
        return false;
    ++fCharIndex;
    ++fCurCol;
    return true;
}

} // namespace tarkelc_3_1

#endif
