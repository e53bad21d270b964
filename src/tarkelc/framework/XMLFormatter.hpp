// Turns text into bytes of an output encoding, escaping the characters each
// context needs escaped and writing characters the encoding lacks as
// character references. The bytes go to an XMLFormatTarget.
#ifndef TARKELC_XMLFORMATTER_HPP
#define TARKELC_XMLFORMATTER_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

#include <cstring>

namespace tarkelc_3_1 {

class XMLFormatTarget;
class XMLTranscoder;

class TARKELC_EXPORT XMLFormatter : public XMemory {
public:
    // Which characters are replaced by references:
    //   EscapeStd   & > " < '
    //   EscapeAttr  & < " and line feed, carriage return, tab
    //   EscapeChar  & < > and carriage return
    // DefaultEscape stands for the formatter's current setting.
    enum EscapeFlags {
        EscapeNone = 0,
        EscapeStd = 1,
        EscapeAttr = 2,
        EscapeChar = 3,
        EscapeFlags_Count = 4,
        DefaultEscape = 999
    };

    // What happens to a character the output encoding cannot represent.
    enum UnRepFlags {
        UnRepFail = 0,      // TranscodingException
        UnRepCharRef = 1,   // hexadecimal character reference
        UnRepReplace = 2,   // the encoding's replacement character
        DefaultUnRep = 999
    };

    // Throws TranscodingException when the encoding has no transcoder. A
    // docVersion of "1.1" also escapes the XML 1.1 control characters.
    XMLFormatter(const XMLCh* const outEncoding, const XMLCh* const docVersion,
                 XMLFormatTarget* const target, const EscapeFlags escapeFlags = EscapeNone,
                 const UnRepFlags unrepFlags = UnRepFail,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLFormatter(const char* const outEncoding, const char* docVersion,
                 XMLFormatTarget* const target, const EscapeFlags escapeFlags = EscapeNone,
                 const UnRepFlags unrepFlags = UnRepFail,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLFormatter(const XMLCh* const outEncoding, XMLFormatTarget* const target,
                 const EscapeFlags escapeFlags = EscapeNone, const UnRepFlags unrepFlags = UnRepFail,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLFormatter(const char* const outEncoding, XMLFormatTarget* const target,
                 const EscapeFlags escapeFlags = EscapeNone, const UnRepFlags unrepFlags = UnRepFail,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLFormatter();

    // Formats count characters; DefaultEscape / DefaultUnRep use the current
    // settings. The bytes reach the target before the call returns.
    void formatBuf(const XMLCh* const toFormat, const XMLSize_t count,
                   const EscapeFlags escapeFlags = DefaultEscape,
                   const UnRepFlags unrepFlags = DefaultUnRep);

    // formatBuf with EscapeNone and UnRepFail, for markup: ASCII text goes
    // straight into the buffer of an ASCII-compatible encoding.
    void formatMarkup(const XMLCh* const toFormat, const XMLSize_t count)
    {
        if (fAsciiCompatible && fHold && count <= kTmpBufSize - fOutLen) {
            XMLByte* o = fTmpBuf + fOutLen;
            XMLSize_t i = 0;
            for (; i < count && toFormat[i] < 0x80; ++i)
                o[i] = static_cast<XMLByte>(toFormat[i]);
            fOutLen += i;
            if (i == count)
                return;
            formatBuf(toFormat + i, count - i, EscapeNone, UnRepFail);
            return;
        }
        formatBuf(toFormat, count, EscapeNone, UnRepFail);
    }

    // formatMarkup for a NUL-terminated text (a null pointer writes nothing),
    // measured while it is copied.
    void formatMarkup(const XMLCh* const toFormat)
    {
        if (fAsciiCompatible && fHold && toFormat) {
            XMLByte* o = fTmpBuf + fOutLen;
            XMLByte* const limit = fTmpBuf + kTmpBufSize;
            const XMLCh* p = toFormat;
            for (; o < limit; ++o, ++p) {
                const XMLCh c = *p;
                if (c >= 0x80)
                    break;
                if (!c) {
                    fOutLen = static_cast<XMLSize_t>(o - fTmpBuf);
                    return;
                }
                *o = static_cast<XMLByte>(c);
            }
            fOutLen = static_cast<XMLSize_t>(o - fTmpBuf);
            formatMarkupRest(p);
            return;
        }
        formatMarkupRest(toFormat);
    }

    // formatBuf with UnRepCharRef, for character data and attribute values:
    // in an encoding that writes characters below 0x80 as bytes of the same
    // value, a short text's ASCII characters and their references go
    // straight into the buffer, and a longer one goes to the ASCII run.
    void formatContent(const XMLCh* const toFormat, const XMLSize_t count, const EscapeFlags escapeFlags)
    {
        if (fAsciiCompatible && fHold && escapeFlags < EscapeFlags_Count) {
            // Six bytes at most per character, and eight for the fixed-size copy of a reference.
            if (count <= kShortText && count * 6 + 8 <= kTmpBufSize - fOutLen) {
                const unsigned char* const table = fEscapes[escapeFlags];
                XMLByte* o = fTmpBuf + fOutLen;
                XMLSize_t i = 0;
                if (count >= kBlockText) {
                    i = copyPlainAscii(toFormat, count, o, table);
                    o += i;
                }
                for (; i < count; ++i) {
                    const XMLCh c = toFormat[i];
                    if (c >= 0x80)
                        break;
                    const unsigned char what = table[c];
                    if (!what) {
                        *o++ = static_cast<XMLByte>(c);
                    } else if (what != kCharRef) {
                        std::memcpy(o, kAsciiRefs[what], 8);
                        o += kAsciiRefLens[what];
                    } else {
                        fOutLen = static_cast<XMLSize_t>(o - fTmpBuf);
                        writeCharRef(c);
                        o = fTmpBuf + fOutLen;
                    }
                }
                fOutLen = static_cast<XMLSize_t>(o - fTmpBuf);
                if (i == count)
                    return;
                formatContentRest(toFormat + i, count - i, escapeFlags);
                return;
            }
            formatContentRest(toFormat, count, escapeFlags);
            return;
        }
        formatBuf(toFormat, count, escapeFlags, UnRepCharRef);
    }

    // While buffering in an encoding that writes characters below 0x80 as
    // bytes of the same value: room for count (at most 64) such bytes at the
    // end of the buffer, to be followed by commitAscii with the number
    // written. Null otherwise.
    XMLByte* reserveAscii(const XMLSize_t count)
    {
        if (!fAsciiCompatible || !fHold)
            return nullptr;
        if (count > kTmpBufSize - fOutLen)
            flushOut();
        return fTmpBuf + fOutLen;
    }
    void commitAscii(const XMLSize_t count) { fOutLen += count; }
    // Whether the output encoding is UTF-8, so that bytes written through
    // reserveAscii may also be UTF-8 sequences.
    bool writesUTF8() const { return fAllRepresentable && fAsciiCompatible; }
    // How many times bytes have been handed to the target.
    XMLSize_t getFlushCount() const { return fFlushCount; }

    XMLFormatter& operator<<(const XMLCh* const toFormat);
    XMLFormatter& operator<<(const XMLCh toFormat);
    XMLFormatter& operator<<(const EscapeFlags newFlags);
    XMLFormatter& operator<<(const UnRepFlags newFlags);

    // Raw bytes (a byte order mark) straight to the target.
    void writeBOM(const XMLByte* const toFormat, const XMLSize_t count);

    const XMLCh* getEncodingName() const { return fOutEncoding; }
    XMLTranscoder* getTranscoder() const { return fXCoder; }
    EscapeFlags getEscapeFlags() const { return fEscapeFlags; }
    UnRepFlags getUnRepFlags() const { return fUnRepFlags; }
    void setEscapeFlags(const EscapeFlags newFlags) { fEscapeFlags = newFlags; }
    void setUnRepFlags(const UnRepFlags newFlags) { fUnRepFlags = newFlags; }

    // Whether the output encoding can represent the code point.
    bool isRepresentable(XMLUInt32 codePoint);

    // While buffering, formatted bytes stay in the formatter's buffer until
    // it is full (or writeBOM runs) instead of reaching the target at the end
    // of every call; turning it off hands them over. A writer that makes many
    // small calls saves a target call per piece.
    void setBuffering(bool hold);
    bool isBuffering() const { return fHold; }

    // With refusal on, a character of content (an escaping mode other than
    // EscapeNone) that the document's XML version cannot hold, as itself or
    // as a reference (a forbidden control character, a lone surrogate,
    // U+FFFE, U+FFFF), is left out and counted instead of written.
    // refusedAny tells whether any was since its last answer of true.
    void setRefuseIllegal(bool refuse);
    bool refusedAny()
    {
        if (!fRefused)
            return false;
        fRefused = 0;
        return true;
    }

private:
    XMLFormatter(const XMLFormatter&) = delete;
    XMLFormatter& operator=(const XMLFormatter&) = delete;

    enum { kTmpBufSize = 16 * 1024, kEscTableSize = 0xA0, kShortText = 32, kBlockText = 8 };
    // Entries of the escape tables: 0 plain, 1..5 an entity reference, 6 a
    // character reference.
    enum { kRefQuot = 1, kRefAmp, kRefApos, kRefLT, kRefGT, kCharRef, kRefCount = 5 };

    // The entity references as ASCII, by the numbers of the escape tables,
    // padded to eight bytes.
    static const XMLByte kAsciiRefs[kRefCount + 1][8];
    static const unsigned char kAsciiRefLens[kRefCount + 1];

    void init(const XMLCh* outEncoding, const XMLCh* docVersion);
    void formatRun(const XMLCh* src, XMLSize_t count, EscapeFlags esc, UnRepFlags unrep);
    // formatRun for encodings that write characters below 0x80 as one byte
    // of the same value; lone surrogates become references when asked.
    void formatAsciiRun(const XMLCh* src, XMLSize_t count, EscapeFlags esc, UnRepFlags unrep,
                        bool loneSurrogatesAsRefs);
    void formatMarkupRest(const XMLCh* toFormat);
    void formatContentRest(const XMLCh* toFormat, XMLSize_t count, EscapeFlags escapeFlags);
    // Copies the leading characters of src[0..n) below 0x80 that the table
    // leaves plain into dst (room for n bytes, all of which may be written)
    // and returns how many there were.
    static XMLSize_t copyPlainAscii(const XMLCh* src, XMLSize_t n, XMLByte* dst,
                                    const unsigned char* table);
    void transcodeChunks(const XMLCh* src, XMLSize_t count, UnRepFlags unrep);
    void writeEntityRef(unsigned which);
    void writeCharRef(XMLUInt32 codePoint);
    void flushOut();

    EscapeFlags fEscapeFlags;
    XMLCh* fOutEncoding;
    XMLFormatTarget* fTarget;
    UnRepFlags fUnRepFlags;
    XMLTranscoder* fXCoder;
    XMLByte fTmpBuf[kTmpBufSize + 4];
    XMLSize_t fOutLen;
    XMLSize_t fFlushCount;
    // The five entity references in the output encoding, made on first use.
    XMLByte* fRefs[kRefCount];
    XMLSize_t fRefLens[kRefCount];
    bool fIsXML11;
    // Every code point but lone surrogates is representable (the Unicode encodings).
    bool fAllRepresentable;
    // Characters below 0x80 are bytes of the same value (UTF-8, ASCII, Latin-1, Windows-1252).
    bool fAsciiCompatible;
    bool fHold;
    bool fRefuse;
    XMLSize_t fRefused;
    // The first unit of the BMP's tail that is refused (U+FFFE when refusing,
    // past every unit otherwise).
    unsigned int fIllegalFrom;
    unsigned char fRepresentableLow[256];
    unsigned char fEscapes[EscapeFlags_Count][kEscTableSize];
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
