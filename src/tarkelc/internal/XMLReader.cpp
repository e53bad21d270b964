#include <tarkelc/internal/XMLReader.hpp>

#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/util/BinInputStream.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/XMLEBCDICTranscoder.hpp>
#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/UTFDataFormatException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <tarkelc/util/HotPath.hpp>

#include <cassert>
#include <cstdint>
#include <cstring>

namespace tarkelc_3_1 {

namespace {

// Enough raw bytes to see any byte order mark plus the longest declaration
// prefix the encoding probe looks for.
constexpr XMLSize_t kMinProbeBytes = 32;

inline bool isHighSurrogateForName(const XMLCh ch)
{
    return ch >= 0xD800 && ch <= 0xDB7F;
}

inline bool isLowSurrogate(const XMLCh ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

inline XMLUInt32 swap32(const XMLUInt32 v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

inline XMLUInt16 swap16(const XMLUInt16 v)
{
    return static_cast<XMLUInt16>((v >> 8) | (v << 8));
}

bool isOneOf(const XMLCh* const name, const XMLCh* const* const list, const XMLSize_t count)
{
    for (XMLSize_t i = 0; i < count; ++i) {
        if (XMLString::equals(name, list[i]))
            return true;
    }
    return false;
}

// Names that say "UTF-16" or "UCS-4" without fixing the byte order.
bool isGenericUTF16Name(const XMLCh* const name)
{
    static const XMLCh* const names[] = {
        XMLUni::fgUTF16EncodingString,  XMLUni::fgUTF16EncodingString2,
        XMLUni::fgUTF16EncodingString3, XMLUni::fgUTF16EncodingString4,
        XMLUni::fgUTF16EncodingString5, XMLUni::fgUTF16EncodingString6,
        XMLUni::fgUTF16EncodingString7};
    return isOneOf(name, names, sizeof(names) / sizeof(names[0]));
}

bool isGenericUCS4Name(const XMLCh* const name)
{
    static const XMLCh* const names[] = {
        XMLUni::fgUCS4EncodingString,  XMLUni::fgUCS4EncodingString2,
        XMLUni::fgUCS4EncodingString3, XMLUni::fgUCS4EncodingString4,
        XMLUni::fgUCS4EncodingString5};
    return isOneOf(name, names, sizeof(names) / sizeof(names[0]));
}

const XMLByte kUCS4BBOM[] = {0x00, 0x00, 0xFE, 0xFF};
const XMLByte kUCS4LBOM[] = {0xFF, 0xFE, 0x00, 0x00};

} // namespace

// ---------------------------------------------------------------------------
//  Construction
// ---------------------------------------------------------------------------
#define TARKELC_READER_INIT_FIELDS                                                             \
    fCharIndex(0), fCharsAvail(0), fCurCol(1), fCurLine(1), fEncoding(XMLRecognizer::UTF_8),  \
        fEncodingStr(nullptr), fForcedEncoding(false), fUTF8BOM(false), fNoMore(false), fPublicId(nullptr),    \
        fRawBufIndex(0), fRawBytesAvail(0), fLowWaterMark(lowWaterMark),                      \
        fReaderNum(~XMLSize_t(0)), fRefFrom(from), fSentTrailingSpace(false), fDeclarationOpen(false), fSource(source), \
        fSrcOfsBase(0), fBytesRead(0), fSrcOfsSupported(false), fCalculateSrcOfs(calculateSrcOfs),           \
        fSystemId(nullptr), fStream(streamToAdopt), fSwapped(false), fThrowAtEnd(throwAtEnd), \
        fTranscoder(nullptr), fType(type), fgCharCharsTable(nullptr), fNEL(false),            \
        fXMLVersion(version), fMemoryManager(manager)

XMLReader::XMLReader(const XMLCh* const pubId, const XMLCh* const sysId,
                     BinInputStream* const streamToAdopt, const RefFrom from, const Types type,
                     const Sources source, const bool throwAtEnd, const bool calculateSrcOfs,
                     XMLSize_t lowWaterMark, const XMLVersion version,
                     MemoryManager* const manager)
    : TARKELC_READER_INIT_FIELDS
{
    try {
        initCommon(pubId, sysId, version);
        fEncoding = XMLRecognizer::basicEncodingProbe(fRawByteBuf, fRawBytesAvail);
        if (fEncoding < XMLRecognizer::EBCDIC || fEncoding > XMLRecognizer::TARKEL_XMLCH)
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InvalidAutoEncodingValue, fMemoryManager);
        fEncodingStr = XMLString::replicate(XMLRecognizer::nameForEncoding(fEncoding, fMemoryManager),
                                            fMemoryManager);
        checkForSwapped();
        doInitDecode();
    } catch (...) {
        // The creator still owns the stream when construction fails.
        releaseOwned();
        throw;
    }
}

XMLReader::XMLReader(const XMLCh* const pubId, const XMLCh* const sysId,
                     BinInputStream* const streamToAdopt, const XMLCh* const encodingStr,
                     const RefFrom from, const Types type, const Sources source,
                     const bool throwAtEnd, const bool calculateSrcOfs, XMLSize_t lowWaterMark,
                     const XMLVersion version, MemoryManager* const manager)
    : TARKELC_READER_INIT_FIELDS
{
    try {
        initCommon(pubId, sysId, version);
        fEncodingStr = XMLString::replicate(encodingStr, fMemoryManager);
        XMLString::upperCaseASCII(fEncodingStr);
        fForcedEncoding = true;
        fEncoding = XMLRecognizer::encodingForName(fEncodingStr);

        // Skip a byte order mark. A name that leaves the byte order open
        // ("UTF-16", "UCS-4", ...) takes the order the mark shows.
        const XMLSize_t avail = fRawBytesAvail;
        const bool genericUTF16 = isGenericUTF16Name(fEncodingStr);
        const bool genericUCS4 = !genericUTF16 && isGenericUCS4Name(fEncodingStr);
        if (genericUCS4 || fEncoding == XMLRecognizer::UCS_4B || fEncoding == XMLRecognizer::UCS_4L) {
            if (avail >= 5) {
                if (std::memcmp(fRawByteBuf, kUCS4BBOM, 4) == 0) {
                    fRawBufIndex = 4;
                    if (genericUCS4)
                        fEncoding = XMLRecognizer::UCS_4B;
                } else if (std::memcmp(fRawByteBuf, kUCS4LBOM, 4) == 0) {
                    fRawBufIndex = 4;
                    if (genericUCS4)
                        fEncoding = XMLRecognizer::UCS_4L;
                }
            }
        } else if (fEncoding == XMLRecognizer::UTF_8) {
            if (avail > 3 && std::memcmp(fRawByteBuf, XMLRecognizer::fgUTF8BOM, XMLRecognizer::fgUTF8BOMLen) == 0) {
                fRawBufIndex = XMLRecognizer::fgUTF8BOMLen;
                fUTF8BOM = true;
            }
        } else if (genericUTF16 || fEncoding == XMLRecognizer::UTF_16B
                   || fEncoding == XMLRecognizer::UTF_16L) {
            if (avail >= 2) {
                if (fRawByteBuf[0] == 0xFE && fRawByteBuf[1] == 0xFF) {
                    fRawBufIndex = 2;
                    if (genericUTF16)
                        fEncoding = XMLRecognizer::UTF_16B;
                } else if (fRawByteBuf[0] == 0xFF && fRawByteBuf[1] == 0xFE) {
                    fRawBufIndex = 2;
                    if (genericUTF16)
                        fEncoding = XMLRecognizer::UTF_16L;
                }
            }
        }
        finishForcedSetup();
    } catch (...) {
        releaseOwned();
        throw;
    }
}

XMLReader::XMLReader(const XMLCh* const pubId, const XMLCh* const sysId,
                     BinInputStream* const streamToAdopt, XMLRecognizer::Encodings encodingEnum,
                     const RefFrom from, const Types type, const Sources source,
                     const bool throwAtEnd, const bool calculateSrcOfs, XMLSize_t lowWaterMark,
                     const XMLVersion version, MemoryManager* const manager)
    : TARKELC_READER_INIT_FIELDS
{
    try {
        initCommon(pubId, sysId, version);
        fEncoding = encodingEnum;
        fEncodingStr = XMLString::replicate(XMLRecognizer::nameForEncoding(fEncoding, fMemoryManager),
                                            fMemoryManager);
        fForcedEncoding = true;
        finishForcedSetup();
    } catch (...) {
        releaseOwned();
        throw;
    }
}

#undef TARKELC_READER_INIT_FIELDS

XMLReader::~XMLReader()
{
    releaseOwned();
    delete fStream;
}

void XMLReader::releaseOwned()
{
    fMemoryManager->deallocate(fEncodingStr);
    fEncodingStr = nullptr;
    fMemoryManager->deallocate(fPublicId);
    fPublicId = nullptr;
    fMemoryManager->deallocate(fSystemId);
    fSystemId = nullptr;
    delete fTranscoder;
    fTranscoder = nullptr;
}

void XMLReader::initCommon(const XMLCh* const pubId, const XMLCh* const sysId,
                           const XMLVersion version)
{
    fPublicId = XMLString::replicate(pubId, fMemoryManager);
    fSystemId = XMLString::replicate(sysId, fMemoryManager);
    setXMLVersion(version);

    // One block from the stream; streams that dribble (pipes, sockets, test
    // streams) are read on until the encoding probe has enough bytes.
    fRawBytesAvail = fStream->readBytes(fRawByteBuf, kRawBufSize);
    fBytesRead += fRawBytesAvail;
    if (fRawBytesAvail)
        fillRawAtLeast(kMinProbeBytes);

    XMLTransService* const service = XMLPlatformUtils::fgTransService;
    fSrcOfsSupported = service && service->supportsSrcOfs();
}

void XMLReader::fillRawAtLeast(const XMLSize_t wanted)
{
    while (fRawBytesAvail < wanted) {
        const XMLSize_t got = fStream->readBytes(fRawByteBuf + fRawBytesAvail,
                                                 kRawBufSize - fRawBytesAvail);
        fBytesRead += got;
        if (!got)
            break;
        fRawBytesAvail += got;
    }
}

void XMLReader::finishForcedSetup()
{
    checkForSwapped();
    makeTranscoder(fEncoding);

    // A parameter entity referenced outside a literal starts with a space.
    if (fType == ParameterEntity && fRefFrom == NonLiteral) {
        fCharBuf[0] = u' ';
        fCharSizeBuf[0] = 0;
        fCharOfsBuf[0] = 0;
        fCharsAvail = 1;
    }
}

// By family, or by the encoding string for a name outside the intrinsic
// families.
void XMLReader::makeTranscoder(const XMLRecognizer::Encodings family)
{
    XMLTransService::Codes failReason;
    XMLTransService* const service = XMLPlatformUtils::fgTransService;
    fTranscoder = family == XMLRecognizer::OtherEncoding
                      ? service->makeNewTranscoderFor(fEncodingStr, failReason, kCharBufSize, fMemoryManager)
                      : service->makeNewTranscoderFor(family, failReason, kCharBufSize, fMemoryManager);
    if (!fTranscoder) {
        ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableToCreateConverterForEncoding,
                            fEncodingStr, fMemoryManager);
    }
}

void XMLReader::checkForSwapped()
{
    fSwapped = false;
    if (XMLPlatformUtils::fgXMLChBigEndian)
        fSwapped = fEncoding == XMLRecognizer::UTF_16L || fEncoding == XMLRecognizer::UCS_4L;
    else
        fSwapped = fEncoding == XMLRecognizer::UTF_16B || fEncoding == XMLRecognizer::UCS_4B;
}

void XMLReader::setXMLVersion(const XMLVersion version)
{
    fXMLVersion = version;
    if (version == V1_1) {
        fNEL = true;
        fgCharCharsTable = XMLChar1_1::fgCharCharsTable1_1;
    } else {
        fNEL = XMLChar1_0::enableNEL;
        fgCharCharsTable = XMLChar1_0::fgCharCharsTable1_0;
    }
}

// ---------------------------------------------------------------------------
//  First line: before a transcoder exists, the declaration is decoded in the
//  detected family so that the scanner can read its encoding.
// ---------------------------------------------------------------------------
// Makes sure count undecoded bytes are there, reading more from the stream
// as long as the raw buffer has room (it is not compacted before the first
// line is done).
bool XMLReader::haveFirstLineBytes(const XMLSize_t count)
{
    while (fRawBytesAvail - fRawBufIndex < count) {
        if (fRawBytesAvail == kRawBufSize)
            return false;
        const XMLSize_t got = fStream->readBytes(fRawByteBuf + fRawBytesAvail,
                                                 kRawBufSize - fRawBytesAvail);
        fBytesRead += got;
        if (!got)
            return false;
        fRawBytesAvail += got;
    }
    return true;
}

void XMLReader::doInitDecode()
{
    // One slot stays free for the leading space of a parameter entity.
    const XMLSize_t maxFirstLine = kCharBufSize - 1;

    switch (fEncoding) {
    case XMLRecognizer::EBCDIC:
        while (fCharsAvail < maxFirstLine && haveFirstLineBytes(1)) {
            const XMLCh ch = XMLEBCDICTranscoder::xlatThisOne(fRawByteBuf[fRawBufIndex++]);
            fCharSizeBuf[fCharsAvail] = 1;
            fCharBuf[fCharsAvail++] = ch;
            if (ch == u'>')
                break;
        }
        break;

    case XMLRecognizer::UCS_4B:
    case XMLRecognizer::UCS_4L:
        if (fRawBytesAvail >= 4
            && (std::memcmp(fRawByteBuf, kUCS4BBOM, 4) == 0
                || std::memcmp(fRawByteBuf, kUCS4LBOM, 4) == 0)) {
            std::memmove(fRawByteBuf, fRawByteBuf + 4, fRawBytesAvail - 4);
            fRawBytesAvail -= 4;
        }
        while (fCharsAvail < maxFirstLine && haveFirstLineBytes(4)) {
            XMLUInt32 unit;
            std::memcpy(&unit, fRawByteBuf + fRawBufIndex, 4);
            if (fSwapped)
                unit = swap32(unit);
            if (unit > 0xFFFF) {
                ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableToDecodeFirstLineIn,
                                    fSystemId, fMemoryManager);
            }
            fRawBufIndex += 4;
            fCharSizeBuf[fCharsAvail] = 4;
            fCharBuf[fCharsAvail++] = static_cast<XMLCh>(unit);
            if (unit == u'>')
                break;
        }
        break;

    case XMLRecognizer::UTF_8:
        if (fRawBytesAvail > 3
            && std::memcmp(fRawByteBuf, XMLRecognizer::fgUTF8BOM, XMLRecognizer::fgUTF8BOMLen) == 0) {
            fRawBufIndex = XMLRecognizer::fgUTF8BOMLen;
            fUTF8BOM = true;
        }
        if (fRawBytesAvail - fRawBufIndex >= XMLRecognizer::fgASCIIPreLen
            && std::memcmp(fRawByteBuf + fRawBufIndex, XMLRecognizer::fgASCIIPre,
                           XMLRecognizer::fgASCIIPreLen) == 0) {
            while (fCharsAvail < maxFirstLine && haveFirstLineBytes(1)) {
                const XMLByte byte = fRawByteBuf[fRawBufIndex];
                if (byte > 0x7F) {
                    ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableToDecodeFirstLineIn,
                                        fSystemId, fMemoryManager);
                }
                ++fRawBufIndex;
                fCharSizeBuf[fCharsAvail] = 1;
                fCharBuf[fCharsAvail++] = byte;
                if (byte == '>')
                    break;
            }
            // Until the scanner is done with the declaration, refills stop
            // at each '>', so that what follows it waits for the encoding it
            // may name. Only the scanner knows where a malformed declaration
            // ends: a '?>' may sit inside a quoted value or a broken name.
            fDeclarationOpen = true;
        }
        break;

    case XMLRecognizer::UTF_16B:
    case XMLRecognizer::UTF_16L: {
        if (fRawBytesAvail < 2)
            break;
        XMLUInt16 first;
        std::memcpy(&first, fRawByteBuf, 2);
        const XMLSize_t afterMark = (first == 0xFEFF || first == 0xFFFE) ? 2 : 0;
        fRawBufIndex = afterMark;
        const XMLByte* const prefix = fEncoding == XMLRecognizer::UTF_16B ? XMLRecognizer::fgUTF16BPre
                                                                          : XMLRecognizer::fgUTF16LPre;
        if (fRawBytesAvail - afterMark < XMLRecognizer::fgUTF16PreLen
            || std::memcmp(fRawByteBuf + afterMark, prefix, XMLRecognizer::fgUTF16PreLen) != 0)
            break;
        while (fCharsAvail < maxFirstLine && haveFirstLineBytes(2)) {
            XMLUInt16 unit;
            std::memcpy(&unit, fRawByteBuf + fRawBufIndex, 2);
            if (fSwapped)
                unit = swap16(unit);
            fRawBufIndex += 2;
            fCharSizeBuf[fCharsAvail] = 2;
            fCharBuf[fCharsAvail++] = unit;
            if (unit == u'>')
                break;
        }
        break;
    }

    default:
        ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidAutoEncodingValue, fMemoryManager);
    }

    if (fType == ParameterEntity && fRefFrom == NonLiteral) {
        fCharSizeBuf[fCharsAvail] = 0;
        fCharBuf[fCharsAvail++] = u' ';
    }
    if (fCalculateSrcOfs)
        rebuildCharOfsBuf();
}

// ---------------------------------------------------------------------------
//  Decoding
// ---------------------------------------------------------------------------
bool XMLReader::refreshCharBuffer()
{
    if (fNoMore)
        return false;

    const XMLSize_t charsLeft = fCharsAvail - fCharIndex;
    if (charsLeft == kCharBufSize)
        return true;

    if (!fTranscoder) {
        if (fEncoding == XMLRecognizer::EBCDIC) {
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::EBCDICFileMustProvideEncodingDeclaration,
                               fMemoryManager);
        }
        makeTranscoder(XMLRecognizer::OtherEncoding);
    }

    // The offset table holds the running sum of the sizes, so the bytes of
    // everything handed out are the last handed-out entry plus its size.
    if (fCalculateSrcOfs && fCharIndex)
        fSrcOfsBase += fCharOfsBuf[fCharIndex - 1] + fCharSizeBuf[fCharIndex - 1];

    if (charsLeft && fCharIndex) {
        std::memmove(fCharBuf, fCharBuf + fCharIndex, charsLeft * sizeof(XMLCh));
        if (fCalculateSrcOfs)
            std::memmove(fCharSizeBuf, fCharSizeBuf + fCharIndex, charsLeft);
    }

    // Consistent before decoding, so that a decoding error leaves a reader
    // that still holds its unread characters.
    fCharIndex = 0;
    fCharsAvail = charsLeft;
    try {
        // The sizes of the characters serve only the source offsets: without
        // them the transcoder is spared a store per character.
        fCharsAvail += xcodeMoreChars(fCharBuf + charsLeft,
                                      fCalculateSrcOfs ? fCharSizeBuf + charsLeft : nullptr,
                                      kCharBufSize - charsLeft);
    } catch (const TranscodingException&) {
        if (!keepLookAheadOnDecodingError(charsLeft))
            throw;
    } catch (const UTFDataFormatException&) {
        if (!keepLookAheadOnDecodingError(charsLeft))
            throw;
    } catch (...) {
        if (fCalculateSrcOfs)
            rebuildCharOfsBuf();
        throw;
    }

    // A parameter entity referenced outside a literal ends with a space.
    if (!fCharsAvail && fType == ParameterEntity && fRefFrom == NonLiteral && !fSentTrailingSpace) {
        fCharBuf[0] = u' ';
        fCharSizeBuf[0] = 0;
        fCharsAvail = 1;
        fSentTrailingSpace = true;
    }

    if (!fCharsAvail)
        fNoMore = true;
    if (fCalculateSrcOfs)
        rebuildCharOfsBuf();
    return fCharsAvail != 0;
}

// Bad bytes met while a scanner looks ahead wait until it has taken the
// characters before them: the next refresh decodes them again, and the
// error then carries their line and column. True when characters are left.
bool XMLReader::keepLookAheadOnDecodingError(const XMLSize_t charsLeft)
{
    if (fCalculateSrcOfs)
        rebuildCharOfsBuf();
    return charsLeft != 0;
}

XMLSize_t XMLReader::xcodeMoreChars(XMLCh* const bufToFill, unsigned char* const charSizes,
                                    const XMLSize_t maxChars)
{
    bool ateNothing = false;
    while (true) {
        const XMLSize_t bytesLeft = fRawBytesAvail - fRawBufIndex;
        if (ateNothing || !bytesLeft || bytesLeft < fLowWaterMark) {
            if (fRawBufIndex && bytesLeft)
                std::memmove(fRawByteBuf, fRawByteBuf + fRawBufIndex, bytesLeft);
            fRawBufIndex = 0;
            fRawBytesAvail = bytesLeft;
            const XMLSize_t got = fStream->readBytes(fRawByteBuf + bytesLeft, kRawBufSize - bytesLeft);
            fBytesRead += got;
            fRawBytesAvail += got;
            if (!fRawBytesAvail)
                return 0;
            // The stream is done and the transcoder cannot use what is left:
            // a sequence cut short by the end of the entity.
            if (ateNothing && !got) {
                ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence,
                                   fMemoryManager);
            }
        }

        XMLSize_t bytesEaten = 0;
        XMLSize_t srcCount = fRawBytesAvail - fRawBufIndex;
        if (TARKELC_UNLIKELY(fDeclarationOpen)) {
            if (const void* const gt = std::memchr(fRawByteBuf + fRawBufIndex, '>', srcCount))
                srcCount = static_cast<XMLSize_t>(static_cast<const XMLByte*>(gt) - (fRawByteBuf + fRawBufIndex)) + 1;
        }
        const XMLSize_t produced = fTranscoder->transcodeFrom(
            fRawByteBuf + fRawBufIndex, srcCount, bufToFill, maxChars, bytesEaten, charSizes);
        fRawBufIndex += bytesEaten;
        if (produced)
            return produced;
        ateNothing = bytesEaten == 0;
    }
}

void XMLReader::rebuildCharOfsBuf()
{
    unsigned int ofs = 0;
    for (XMLSize_t i = 0; i < fCharsAvail; ++i) {
        fCharOfsBuf[i] = ofs;
        ofs += fCharSizeBuf[i];
    }
}

XMLFilePos XMLReader::getSrcOffset() const
{
    if (!fSrcOfsSupported || !fCalculateSrcOfs) {
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::CurrentTranscodingServiceDoesNotSupport,
                           fMemoryManager);
    }
    if (!fCharIndex)
        return fSrcOfsBase;
    if (fCharIndex < fCharsAvail)
        return fSrcOfsBase + fCharOfsBuf[fCharIndex];
    return fSrcOfsBase + fCharOfsBuf[fCharsAvail - 1] + fCharSizeBuf[fCharsAvail - 1];
}

// Grows the unread part of the buffer to at least count characters, as far
// as the entity has them.
bool XMLReader::ensureChars(const XMLSize_t count)
{
    while (charsLeftInBuffer() < count) {
        const XMLSize_t before = charsLeftInBuffer();
        if (!refreshCharBuffer() || charsLeftInBuffer() == before)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
//  Switching to the declared encoding
// ---------------------------------------------------------------------------
bool XMLReader::setEncoding(const XMLCh* const newEncoding)
{
    if (fForcedEncoding)
        return true;

    XMLCh* upName = XMLString::replicate(newEncoding, fMemoryManager);
    if (!upName)
        return false;
    XMLString::upperCaseASCII(upName);

    XMLRecognizer::Encodings newBase;
    const XMLCh* newName = upName;
    const bool utf16Name = isGenericUTF16Name(upName);
    if (utf16Name || isGenericUCS4Name(upName)) {
        // Only the byte order found in the bytes can be meant.
        const bool familyFits = utf16Name ? fEncoding == XMLRecognizer::UTF_16L || fEncoding == XMLRecognizer::UTF_16B
                                          : fEncoding == XMLRecognizer::UCS_4L || fEncoding == XMLRecognizer::UCS_4B;
        if (!familyFits) {
            fMemoryManager->deallocate(upName);
            return false;
        }
        newBase = fEncoding;
        newName = XMLRecognizer::nameForEncoding(fEncoding, fMemoryManager);
    } else {
        newBase = XMLRecognizer::encodingForName(upName);
    }

    if (newName != upName) {
        fMemoryManager->deallocate(upName);
        upName = XMLString::replicate(newName, fMemoryManager);
    }
    fMemoryManager->deallocate(fEncodingStr);
    fEncodingStr = upName;

    // A transcoder made by an early refill (a first line longer than what was
    // decoded ahead) is replaced: the rest of the bytes are in the new encoding.
    delete fTranscoder;
    fTranscoder = nullptr;
    makeTranscoder(newBase);
    fEncoding = newBase;
    fDeclarationOpen = false;
    return true;
}

// ---------------------------------------------------------------------------
//  End-of-line handling
// ---------------------------------------------------------------------------
void XMLReader::handleEOL(XMLCh& curCh, const bool inDecl)
{
    switch (curCh) {
    case u'\n':
        fCurCol = 1;
        ++fCurLine;
        break;

    case u'\r':
        fCurCol = 1;
        ++fCurLine;
        if (fSource == External) {
            // CR LF (and CR NEL where NEL is a line end) is one line end.
            if (fCharIndex < fCharsAvail || refreshCharBuffer()) {
                const XMLCh next = fCharBuf[fCharIndex];
                if (next == u'\n' || (next == 0x85 && fNEL))
                    ++fCharIndex;
            }
            curCh = u'\n';
        }
        break;

    case 0x85:
    case 0x2028:
        if (inDecl && fXMLVersion == V1_1) {
            ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::XMLOrTEXTDeclarationCannotHave,
                                fSystemId, fMemoryManager);
        }
        if (fNEL && fSource == External) {
            fCurCol = 1;
            ++fCurLine;
            curCh = u'\n';
        } else {
            // An ordinary character here (XML 1.0 without NEL, or an
            // internal entity): it takes a column, as in the runs the
            // reader moves in bulk.
            ++fCurCol;
        }
        break;

    default:
        ++fCurCol;
        break;
    }
}

// ---------------------------------------------------------------------------
//  Character tests
// ---------------------------------------------------------------------------
bool XMLReader::isPublicIdChar(const XMLCh toCheck) const
{
    return fXMLVersion == V1_1 ? XMLChar1_1::isPublicIdChar(toCheck)
                               : XMLChar1_0::isPublicIdChar(toCheck);
}

bool XMLReader::isAllSpaces(const XMLCh* const toCheck, const XMLSize_t count) const
{
    for (XMLSize_t i = 0; i < count; ++i) {
        if (!(fgCharCharsTable[toCheck[i]] & kWhitespace))
            return false;
    }
    return true;
}

bool XMLReader::containsWhiteSpace(const XMLCh* const toCheck, const XMLSize_t count) const
{
    for (XMLSize_t i = 0; i < count; ++i) {
        if (fgCharCharsTable[toCheck[i]] & kWhitespace)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
//  Skipping and matching
// ---------------------------------------------------------------------------
bool XMLReader::skippedSpace()
{
    if (fCharIndex == fCharsAvail && !refreshCharBuffer())
        return false;
    XMLCh ch = fCharBuf[fCharIndex];
    if (!(fgCharCharsTable[ch] & kWhitespace))
        return false;
    ++fCharIndex;
    countChar(ch, false);
    return true;
}

bool XMLReader::skipSpaces(bool& skippedSomething, bool inDecl)
{
    while (true) {
        while (fCharIndex < fCharsAvail) {
            XMLCh ch = fCharBuf[fCharIndex];
            if (!(fgCharCharsTable[ch] & kWhitespace))
                return true;
            ++fCharIndex;
            skippedSomething = true;
            if (ch == u'\n') {
                fCurCol = 1;
                ++fCurLine;
            } else {
                countChar(ch, inDecl);
            }
        }
        if (!refreshCharBuffer())
            return false;
    }
}

bool XMLReader::skippedString(const XMLCh* const toSkip)
{
    const XMLSize_t len = XMLString::stringLen(toSkip);
    if (len > kCharBufSize || !ensureChars(len))
        return false;
    if (std::memcmp(fCharBuf + fCharIndex, toSkip, len * sizeof(XMLCh)) != 0)
        return false;
    fCharIndex += len;
    fCurCol += len;
    return true;
}

bool XMLReader::skippedNameSlow(const XMLCh* const name)
{
    return XMLString::stringLen(name) < kCharBufSize ? skippedString(name)
                                                     : skippedStringLong(name);
}

bool XMLReader::skippedStringLong(const XMLCh* const toSkip)
{
    const XMLSize_t len = XMLString::stringLen(toSkip);
    XMLSize_t done = 0;
    while (done < len) {
        if (fCharIndex == fCharsAvail && !refreshCharBuffer())
            return false;
        XMLSize_t chunk = fCharsAvail - fCharIndex;
        if (chunk > len - done)
            chunk = len - done;
        if (std::memcmp(fCharBuf + fCharIndex, toSkip + done, chunk * sizeof(XMLCh)) != 0)
            return false;
        fCharIndex += chunk;
        fCurCol += chunk;
        done += chunk;
    }
    return true;
}

bool XMLReader::peekString(const XMLCh* const toPeek)
{
    const XMLSize_t len = XMLString::stringLen(toPeek);
    if (len > kCharBufSize || !ensureChars(len))
        return false;
    return std::memcmp(fCharBuf + fCharIndex, toPeek, len * sizeof(XMLCh)) == 0;
}

// ---------------------------------------------------------------------------
//  Runs moved into buffers
// ---------------------------------------------------------------------------

// Names are taken in chunks straight from the character buffer; a chunk is
// appended (and added to the column) before every refill.
bool XMLReader::scanName(XMLBuffer& toFill, const NameKind kind)
{
    if (fCharIndex == fCharsAvail && !refreshCharBuffer())
        return false;

    const XMLSize_t lenBefore = toFill.getLen();
    const bool v11 = fXMLVersion == V1_1;
    const XMLByte restMask = kind == NCNameOnly ? kNCNameChar : kNameChar;

    if (kind != NameToken) {
        const XMLCh first = fCharBuf[fCharIndex];
        if (fgCharCharsTable[first] & kFirstNameChar) {
            if (kind == NCNameOnly && first == u':')
                return false;
        } else if (v11 && isHighSurrogateForName(first)) {
            if (!ensureChars(2) || !isLowSurrogate(fCharBuf[fCharIndex + 1]))
                return false;
        } else {
            return false;
        }
    }

    XMLSize_t start = fCharIndex;
    while (true) {
        bool splitPair = false;
        while (fCharIndex < fCharsAvail) {
            const XMLCh ch = fCharBuf[fCharIndex];
            if (fgCharCharsTable[ch] & restMask) {
                ++fCharIndex;
                continue;
            }
            if (v11 && isHighSurrogateForName(ch)) {
                if (fCharIndex + 1 == fCharsAvail) {
                    splitPair = true;
                    break;
                }
                if (isLowSurrogate(fCharBuf[fCharIndex + 1])) {
                    fCharIndex += 2;
                    continue;
                }
            }
            goto done;
        }

        // The buffer ran out inside the name (possibly between the two halves
        // of a pair): hand over what we have and refill.
        if (fCharIndex != start) {
            toFill.append(fCharBuf + start, fCharIndex - start);
            fCurCol += fCharIndex - start;
        }
        if (!refreshCharBuffer())
            return toFill.getLen() != lenBefore;
        start = fCharIndex;
        if (splitPair && charsLeftInBuffer() < 2)
            goto done;
    }

done:
    if (fCharIndex != start) {
        toFill.append(fCharBuf + start, fCharIndex - start);
        fCurCol += fCharIndex - start;
    }
    return toFill.getLen() != lenBefore;
}

bool XMLReader::getName(XMLBuffer& toFill, const bool token)
{
    return scanName(toFill, token ? NameToken : FullName);
}

bool XMLReader::getNCName(XMLBuffer& toFill)
{
    return scanName(toFill, NCNameOnly);
}

bool XMLReader::getQName(XMLBuffer& toFill, int& colonPosition)
{
    colonPosition = -1;
    if (!scanName(toFill, NCNameOnly))
        return false;
    if (fCharIndex == fCharsAvail && !refreshCharBuffer())
        return true;
    if (fCharBuf[fCharIndex] != u':')
        return true;

    colonPosition = static_cast<int>(toFill.getLen());
    toFill.append(u':');
    ++fCharIndex;
    ++fCurCol;
    return scanName(toFill, NCNameOnly);
}

bool XMLReader::getSpaces(XMLBuffer& toFill)
{
    while (true) {
        XMLSize_t start = fCharIndex;
        while (fCharIndex < fCharsAvail) {
            XMLCh ch = fCharBuf[fCharIndex];
            if (!(fgCharCharsTable[ch] & kWhitespace)) {
                if (fCharIndex != start)
                    toFill.append(fCharBuf + start, fCharIndex - start);
                return true;
            }
            if (ch == u' ' || ch == u'\t') {
                ++fCurCol;
                ++fCharIndex;
            } else if (ch == u'\n') {
                // LF is delivered as is and can stay in the chunk.
                fCurCol = 1;
                ++fCurLine;
                ++fCharIndex;
            } else {
                // CR, NEL, LSEP may be translated or swallow a partner.
                if (fCharIndex != start)
                    toFill.append(fCharBuf + start, fCharIndex - start);
                ++fCharIndex;
                handleEOL(ch, false);
                toFill.append(ch);
                start = fCharIndex;
            }
        }
        if (fCharIndex != start)
            toFill.append(fCharBuf + start, fCharIndex - start);
        if (!refreshCharBuffer())
            return false;
    }
}

bool XMLReader::getUpToCharOrWS(XMLBuffer& toFill, const XMLCh toCheck)
{
    while (true) {
        const XMLSize_t start = fCharIndex;
        while (fCharIndex < fCharsAvail) {
            const XMLCh ch = fCharBuf[fCharIndex];
            if (ch == toCheck || (fgCharCharsTable[ch] & kWhitespace)) {
                if (fCharIndex != start) {
                    toFill.append(fCharBuf + start, fCharIndex - start);
                    fCurCol += fCharIndex - start;
                }
                return true;
            }
            ++fCharIndex;
        }
        if (fCharIndex != start) {
            toFill.append(fCharBuf + start, fCharIndex - start);
            fCurCol += fCharIndex - start;
        }
        if (!refreshCharBuffer())
            return false;
    }
}

namespace {

// Four UTF-16 units as one little- or big-endian word, as memcpy reads them.
constexpr XMLUInt64 refWord(char16_t a, char16_t b, char16_t c, char16_t d)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return (XMLUInt64(a) << 48) | (XMLUInt64(b) << 32) | (XMLUInt64(c) << 16) | XMLUInt64(d);
#else
    return XMLUInt64(a) | (XMLUInt64(b) << 16) | (XMLUInt64(c) << 32) | (XMLUInt64(d) << 48);
#endif
}
constexpr XMLUInt64 kRefLt = refWord(u'&', u'l', u't', u';');
constexpr XMLUInt64 kRefGt = refWord(u'&', u'g', u't', u';');
constexpr XMLUInt64 kRefAmp = refWord(u'&', u'a', u'm', u'p');
constexpr XMLUInt64 kRefQuot = refWord(u'&', u'q', u'u', u'o');
constexpr XMLUInt64 kRefApos = refWord(u'&', u'a', u'p', u'o');

} // namespace

#if TARKELC_SSE2
// Debug check of the block test: every unit it takes is plain content in
// the table in force, or a line feed of feeds.
bool XMLReader::blockTakesOnlyPlain(const XMLCh* const units, const unsigned int lanes,
                                    const unsigned int feeds) const
{
    for (unsigned int i = 0; i < lanes; ++i) {
        if (!(fgCharCharsTable[units[i]] & kPlainContent) && !((feeds >> i) & 1))
            return false;
    }
    return true;
}
#endif

// Line feeds are delivered as they are, so they stay in the run; other line
// ends end it. Printable ASCII other than '&', '<' and ']', and line feeds,
// are taken sixteen characters at a time (narrowed to bytes, where anything
// above 0xFF becomes 0 or 0xFF, neither of them printable), with the units
// above 0x9F that are plain in every table; other plain characters one by
// one. Returns where the run ends. With Copy, the run is copied to `to`
// too: the blocks are stored whole before they are looked at, so `to`
// needs sixteen characters of room beyond the run.
template <bool Copy>
TARKELC_ALWAYS_INLINE XMLSize_t XMLReader::takePlainRun(XMLSize_t index, XMLCh*& to,
                                                        XMLSize_t& lineStart,
                                                        bool& sawLineFeed)
{
    const XMLCh* const buf = fCharBuf;
    const XMLSize_t avail = fCharsAvail;
#if TARKELC_SSE2
    const HotPath::Block amp = HotPath::bytes('&');
    const HotPath::Block lt = HotPath::bytes('<');
    const HotPath::Block bracket = HotPath::bytes(']');
    const HotPath::Block lineFeed = HotPath::bytes('\n');
#endif
    while (true) {
#if TARKELC_SSE2
        while (index + 16 <= avail) {
            const HotPath::Block low = HotPath::load(buf + index);
            const HotPath::Block high = HotPath::load(buf + index + 8);
            if (Copy) {
                HotPath::store(to, low);
                HotPath::store(to + 8, high);
            }
            const HotPath::Block bytes = HotPath::narrowPair(low, high);
            const HotPath::Block special = HotPath::either(
                HotPath::equalBytes(bytes, amp),
                HotPath::either(HotPath::equalBytes(bytes, lt), HotPath::equalBytes(bytes, bracket)));
            const unsigned int plain = HotPath::printableBytesExcept(bytes, special);
            if (plain == 0xFFFF) {
                index += 16;
                if (Copy)
                    to += 16;
                continue;
            }
            const unsigned int feeds = HotPath::laneMask(HotPath::equalBytes(bytes, lineFeed));
            unsigned int taken = plain | feeds;
            // Text of other scripts, where one stops the block: units that
            // are plain in every table.
            if (taken != 0xFFFF && buf[index + HotPath::lowestBit(~taken)] >= 0xA0)
                taken |= HotPath::plainWideUnits(low, high);
            const unsigned int lanes = taken == 0xFFFF ? 16 : HotPath::lowestBit(~taken);
            assert(blockTakesOnlyPlain(buf + index, lanes, feeds));
            const unsigned int feedBits = feeds & ((1u << lanes) - 1);
            if (feedBits)
                takeBlockLineFeeds(feedBits, 0, index, lineStart, sawLineFeed);
            index += lanes;
            if (Copy)
                to += lanes;
            if (lanes != 16)
                break;
        }
#endif
        // Markup ends most runs, and references most of the copied ones.
        if (index >= avail || buf[index] == u'<' || (Copy && buf[index] == u'&'))
            return index;
        // Up to sixteen characters one by one: what stopped the blocks and
        // the plain ones they do not take, or the buffer's last ones.
        const XMLSize_t stop = avail - index > 16 ? index + 16 : avail;
        while (index < stop) {
            const XMLCh ch = buf[index];
            if (fgCharCharsTable[ch] & kPlainContent)
                ++index;
            else if (ch == u'\n')
                takeRunLineFeed(index, lineStart, sawLineFeed);
            else
                return index;
            if (Copy)
                *to++ = ch;
        }
        if (index >= avail)
            return index;
    }
}

XMLSize_t XMLReader::takePlainContentChars(const XMLCh*& run)
{
    const XMLSize_t start = fCharIndex;
    XMLSize_t lineStart = 0;
    bool sawLineFeed = false;
    XMLCh* none = nullptr;
    const XMLSize_t index = takePlainRun<false>(start, none, lineStart, sawLineFeed);
    run = fCharBuf + start;
    endRunAt(index, lineStart, sawLineFeed);
    return index - start;
}

// The run copied to out, then each reference and the text after it.
XMLSize_t XMLReader::takeContentWithRefs(const XMLCh*& run, const XMLSize_t taken,
                                          XMLCh* const out, const bool entityRefs,
                                          XMLSize_t& lastRef, bool& spaceFromRef)
{
    const XMLCh* const buf = fCharBuf;
    const XMLSize_t avail = fCharsAvail;
    XMLSize_t index = fCharIndex;
    XMLSize_t lineStart = 0;
    bool sawLineFeed = false;
    std::memcpy(out, run, taken * sizeof(XMLCh));
    XMLCh* to = out + taken;
    // Kept here, not in lastRef, which the compiler must assume may be one
    // of this reader's fields.
    XMLSize_t last = 0;
    bool space = false;
    while (index < avail && buf[index] == u'&') {
        XMLCh first;
        XMLCh second = 0;
        const XMLCh* const at = buf + index;
        const XMLCh* end = nullptr;
        if (entityRefs && avail - index >= 6) {
            // The predefined entities, four characters compared at once.
            XMLUInt64 head;
            std::memcpy(&head, at, sizeof(head));
            if (head == kRefLt || head == kRefGt) {
                first = at[1] == u'l' ? u'<' : u'>';
                end = at + 4;
            } else if (head == kRefAmp && at[4] == u';') {
                first = u'&';
                end = at + 5;
            } else if (head == kRefQuot && at[4] == u't' && at[5] == u';') {
                first = u'"';
                end = at + 6;
            } else if (head == kRefApos && at[4] == u's' && at[5] == u';') {
                first = u'\'';
                end = at + 6;
            }
        }
        if (!end)
            end = plainReference(fgCharCharsTable, at, buf + avail, entityRefs, first, second);
        if (!end)
            break;
        // References hold no line ends and are never shorter than what they
        // stand for.
        index += static_cast<XMLSize_t>(end - at);
        last = static_cast<XMLSize_t>(to - out);
        space |= first <= 0x20;
        *to++ = first;
        if (second)
            *to++ = second;
        index = takePlainRun<true>(index, to, lineStart, sawLineFeed);
    }
    endRunAt(index, lineStart, sawLineFeed);
    run = out;
    lastRef = last;
    spaceFromRef = space;
    return static_cast<XMLSize_t>(to - out);
}

XMLSize_t XMLReader::takeCDataChars(const XMLCh*& run)
{
    const XMLCh* const buf = fCharBuf;
    const XMLSize_t avail = fCharsAvail;
    const XMLSize_t start = fCharIndex;
    XMLSize_t index = start;
    XMLSize_t lineStart = 0;
    bool sawLineFeed = false;
    while (index < avail) {
        const XMLCh ch = buf[index];
        if ((fgCharCharsTable[ch] & kPlainContent) || ch == u'<' || ch == u'&') {
            ++index;
        } else if (ch == u'\n') {
            takeRunLineFeed(index, lineStart, sawLineFeed);
        } else {
            break;
        }
    }
    run = buf + start;
    endRunAt(index, lineStart, sawLineFeed);
    return index - start;
}

void XMLReader::movePlainContentChars(XMLBuffer& dest)
{
    const XMLCh* run;
    const XMLSize_t count = takePlainContentChars(run);
    if (count)
        dest.append(run, count);
}

// ---------------------------------------------------------------------------
//  References taken in place
// ---------------------------------------------------------------------------
// A reference at `at` (its '&') that the general code takes without a
// report: a character reference to a character allowed here, or one of the
// five predefined entities. Returns where it ends, null for anything else.
const XMLCh* XMLReader::plainReference(const XMLByte* const table, const XMLCh* at,
                                       const XMLCh* end, const bool entityRefs, XMLCh& first,
                                       XMLCh& second)
{
    second = 0;
    ++at;
    if (end - at < 3)
        return nullptr;
    if (*at != u'#') {
        if (!entityRefs)
            return nullptr;
        // end - at >= 3 here, so the first three characters may be read.
        const XMLSize_t left = static_cast<XMLSize_t>(end - at);
        switch (at[0]) {
        case u'l':
        case u'g':
            if (at[1] == u't' && at[2] == u';') {
                first = at[0] == u'l' ? u'<' : u'>';
                return at + 3;
            }
            return nullptr;
        case u'a':
            if (at[1] == u'm') {
                if (left >= 4 && at[2] == u'p' && at[3] == u';') {
                    first = u'&';
                    return at + 4;
                }
            } else if (at[1] == u'p') {
                if (left >= 5 && at[2] == u'o' && at[3] == u's' && at[4] == u';') {
                    first = u'\'';
                    return at + 5;
                }
            }
            return nullptr;
        case u'q':
            if (left >= 5 && at[1] == u'u' && at[2] == u'o' && at[3] == u't' && at[4] == u';') {
                first = u'"';
                return at + 5;
            }
            return nullptr;
        default:
            return nullptr;
        }
    }

    ++at;
    unsigned int value = 0;
    const XMLCh* digits;
    if (*at == u'x') {
        digits = ++at;
        for (;; ++at) {
            if (at == end)
                return nullptr;
            const unsigned int ch = *at;
            unsigned int digit = ch - u'0';
            if (digit > 9) {
                // Both cases of the letters at once.
                digit = (ch | 0x20) - u'a';
                if (digit > 5)
                    break;
                digit += 10;
            }
            value = value * 16 + digit;
            if (value > 0x10FFFF)
                return nullptr;
        }
    } else {
        digits = at;
        for (;; ++at) {
            if (at == end)
                return nullptr;
            const unsigned int digit = static_cast<unsigned int>(*at) - u'0';
            if (digit > 9)
                break;
            value = value * 10 + digit;
            if (value > 0x10FFFF)
                return nullptr;
        }
    }
    if (at == digits || *at != u';')
        return nullptr;
    if (value >= 0x10000) {
        value -= 0x10000;
        first = static_cast<XMLCh>(0xD800 + (value >> 10));
        second = static_cast<XMLCh>(0xDC00 + (value & 0x3FF));
    } else if (value <= 0xFFFD && (table[value] & (kXMLChar | kControlChar))) {
        first = static_cast<XMLCh>(value);
    } else {
        return nullptr;
    }
    return at + 1;
}

bool XMLReader::takeReferenceAtIndex(const bool entityRefs, XMLCh& first, XMLCh& second)
{
    const XMLCh* const at = fCharBuf + fCharIndex;
    const XMLCh* const end = plainReference(fgCharCharsTable, at, fCharBuf + fCharsAvail, entityRefs, first, second);
    if (!end)
        return false;
    // References hold no line ends.
    const XMLSize_t len = static_cast<XMLSize_t>(end - at);
    fCharIndex += len;
    fCurCol += len;
    return true;
}

// The run of an attribute value that needs no test: plain content up to the
// quote, with tabs normalised to spaces.
void XMLReader::movePlainAttValueChars(XMLBuffer& dest, const XMLCh quoteCh)
{
    const XMLSize_t first = fCharIndex;
    XMLSize_t start = fCharIndex;
    XMLSize_t index = fCharIndex;
    while (index < fCharsAvail) {
        const XMLCh ch = fCharBuf[index];
        if (!(fgCharCharsTable[ch] & kPlainContent) || ch == quoteCh)
            break;
        if (ch == u'\t') {
            dest.append(fCharBuf + start, index - start);
            dest.append(u' ');
            start = index + 1;
        }
        ++index;
    }
    dest.append(fCharBuf + start, index - start);
    fCurCol += index - first;
    fCharIndex = index;
}

} // namespace tarkelc_3_1
