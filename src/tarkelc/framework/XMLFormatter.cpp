/*
 * Turns UTF-16 text into bytes of one output encoding, escaping characters on the way, and passes
 * them to a target. init picks the transcoder and fills lookup tables that the later calls consult
 * for each character. formatBuf settles the flags and splits text into runs, which are copied as
 * bytes, transcoded in chunks or replaced by entity and character references. These paths append
 * to fTmpBuf and advance fOutLen, calling flushOut when room runs out, so bytes reach the target
 * in the order they were formatted. Unless output is being held, formatBuf also empties the buffer
 * before it returns.
 */
#include <tarkelc/framework/XMLFormatter.hpp>

#include <tarkelc/framework/XMLFormatTarget.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/XMLChTranscoder.hpp>
#include <tarkelc/util/XML88591Transcoder.hpp>
#include <tarkelc/util/XMLASCIITranscoder.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUCS4Transcoder.hpp>
#include <tarkelc/util/XMLUTF16Transcoder.hpp>
#include <tarkelc/util/XMLUTF8Transcoder.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/util/XMLWin1252Transcoder.hpp>

#include <tarkelc/util/HotPath.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {

// Indexed by the reference numbers of the escape tables, less one.
const XMLCh* const kEntityRefs[] = {u"&quot;", u"&amp;", u"&apos;", u"&lt;", u"&gt;"};

bool isHighSurrogate(XMLCh c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(XMLCh c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Joins a surrogate pair into its code point; both halves must have been checked first. The
// constant takes away both surrogate bases and adds 0x10000 in one step: 0x3600000 + 0xDC00 -
// 0x10000 = 0x35FDC00. For D83D DE00 this gives 0x360F400 + 0xDE00 - 0x35FDC00 = 0x1F600.
XMLUInt32 combine(XMLCh high, XMLCh low)
{
    return (static_cast<XMLUInt32>(high) << 10) + low - 0x35FDC00;
}

} // namespace

// Entry 0 is empty because 0 in an escape table means a plain character, so a reference number can
// be used as the index without subtracting one. The order has to match kEntityRefs.
const XMLByte XMLFormatter::kAsciiRefs[kRefCount + 1][8] = {
    {0}, {'&', 'q', 'u', 'o', 't', ';'}, {'&', 'a', 'm', 'p', ';'}, {'&', 'a', 'p', 'o', 's', ';'},
    {'&', 'l', 't', ';'}, {'&', 'g', 't', ';'}};
// Byte counts of the entries above without their zero padding; "&quot;" is 6.
const unsigned char XMLFormatter::kAsciiRefLens[kRefCount + 1] = {0, 6, 5, 6, 4, 4};

XMLFormatter::XMLFormatter(const XMLCh* const outEncoding, const XMLCh* const docVersion,
                           XMLFormatTarget* const target, const EscapeFlags escapeFlags,
                           const UnRepFlags unrepFlags, MemoryManager* const manager)
    : fEscapeFlags(escapeFlags), fOutEncoding(nullptr), fTarget(target), fUnRepFlags(unrepFlags),
      fXCoder(nullptr), fOutLen(0), fFlushCount(0), fIsXML11(false), fAllRepresentable(false),
      fAsciiCompatible(false), fHold(false), fRefuse(false), fRefused(0), fIllegalFrom(0x10000),
      fMemoryManager(manager)
{
    // If init throws, the destructor does not run, so init has to free what it has made by then.
    init(outEncoding, docVersion);
}

XMLFormatter::XMLFormatter(const char* const outEncoding, const char* docVersion,
                           XMLFormatTarget* const target, const EscapeFlags escapeFlags,
                           const UnRepFlags unrepFlags, MemoryManager* const manager)
    : fEscapeFlags(escapeFlags), fOutEncoding(nullptr), fTarget(target), fUnRepFlags(unrepFlags),
      fXCoder(nullptr), fOutLen(0), fFlushCount(0), fIsXML11(false), fAllRepresentable(false),
      fAsciiCompatible(false), fHold(false), fRefuse(false), fRefused(0), fIllegalFrom(0x10000),
      fMemoryManager(manager)
{
    XMLCh* enc = XMLString::transcode(outEncoding, manager);
    // The janitors free the converted texts even when init throws. Nothing may keep a pointer to
    // them: init makes its own copy of the encoding name and only compares the version.
    ArrayJanitor<XMLCh> janEnc(enc, manager);
    XMLCh* ver = XMLString::transcode(docVersion, manager);
    ArrayJanitor<XMLCh> janVer(ver, manager);
    init(enc, ver);
}

XMLFormatter::XMLFormatter(const XMLCh* const outEncoding, XMLFormatTarget* const target,
                           const EscapeFlags escapeFlags, const UnRepFlags unrepFlags,
                           MemoryManager* const manager)
    : fEscapeFlags(escapeFlags), fOutEncoding(nullptr), fTarget(target), fUnRepFlags(unrepFlags),
      fXCoder(nullptr), fOutLen(0), fFlushCount(0), fIsXML11(false), fAllRepresentable(false),
      fAsciiCompatible(false), fHold(false), fRefuse(false), fRefused(0), fIllegalFrom(0x10000),
      fMemoryManager(manager)
{
    init(outEncoding, nullptr);
}

XMLFormatter::XMLFormatter(const char* const outEncoding, XMLFormatTarget* const target,
                           const EscapeFlags escapeFlags, const UnRepFlags unrepFlags,
                           MemoryManager* const manager)
    : fEscapeFlags(escapeFlags), fOutEncoding(nullptr), fTarget(target), fUnRepFlags(unrepFlags),
      fXCoder(nullptr), fOutLen(0), fFlushCount(0), fIsXML11(false), fAllRepresentable(false),
      fAsciiCompatible(false), fHold(false), fRefuse(false), fRefused(0), fIllegalFrom(0x10000),
      fMemoryManager(manager)
{
    XMLCh* enc = XMLString::transcode(outEncoding, manager);
    ArrayJanitor<XMLCh> janEnc(enc, manager);
    init(enc, nullptr);
}

void XMLFormatter::init(const XMLCh* outEncoding, const XMLCh* docVersion)
{
    // A null entry tells writeEntityRef that this reference has not been encoded yet.
    for (unsigned i = 0; i < kRefCount; ++i) {
        fRefs[i] = nullptr;
        fRefLens[i] = 0;
    }
    // A null name is handled as an empty one: no transcoder is looked up, and the exception below
    // is thrown.
    const XMLCh* const encName = outEncoding ? outEncoding : u"";
    XMLTransService::Codes res = XMLTransService::Ok;
    if (*encName)
        fXCoder = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(encName, res, kTmpBufSize,
                                                                         fMemoryManager);
    if (!fXCoder)
        ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableToCreateConverterForEncoding,
                            encName, fMemoryManager);
    try {
        fOutEncoding = XMLString::replicate(encName, fMemoryManager);
    } catch (...) {
        // The destructor will not run for an object whose constructor throws, so the transcoder
        // has to be deleted here.
        delete fXCoder;
        throw;
    }
    fIsXML11 = XMLString::equals(docVersion, XMLUni::fgVersion1_1);

    // The Unicode encodings represent every code point; the others are asked
    // once for the first 256 and then one by one.
    fAllRepresentable = dynamic_cast<XMLUTF8Transcoder*>(fXCoder) ||
                        dynamic_cast<XMLUTF16Transcoder*>(fXCoder) ||
                        dynamic_cast<XMLUCS4Transcoder*>(fXCoder) ||
                        dynamic_cast<XMLChTranscoder*>(fXCoder);
    // Caching these answers spares a virtual call for each low character in formatBuf and
    // isRepresentable.
    for (unsigned c = 0; c < 256; ++c)
        fRepresentableLow[c] = fAllRepresentable || fXCoder->canTranscodeTo(c);
    // In these encodings a character below 0x80 is one byte of the same value, which lets
    // formatAsciiRun and writeCharRef store bytes without the transcoder.
    fAsciiCompatible = dynamic_cast<XMLUTF8Transcoder*>(fXCoder) ||
                       dynamic_cast<XMLASCIITranscoder*>(fXCoder) ||
                       dynamic_cast<XML88591Transcoder*>(fXCoder) ||
                       dynamic_cast<XMLWin1252Transcoder*>(fXCoder);

    // Zero means the character is written as it is. A kRef value names an entity reference, and
    // kCharRef asks for a numeric one.
    std::memset(fEscapes, 0, sizeof(fEscapes));
    unsigned char* stdEsc = fEscapes[EscapeStd];
    stdEsc[u'&'] = kRefAmp;
    stdEsc[u'>'] = kRefGT;
    stdEsc[u'"'] = kRefQuot;
    stdEsc[u'<'] = kRefLT;
    stdEsc[u'\''] = kRefApos;
    unsigned char* attr = fEscapes[EscapeAttr];
    attr[u'&'] = kRefAmp;
    attr[u'<'] = kRefLT;
    attr[u'"'] = kRefQuot;
    // Attribute-value normalization turns raw tabs and line ends into spaces when the document is
    // read; written as references they survive.
    attr[0x0A] = kCharRef;
    attr[0x0D] = kCharRef;
    attr[0x09] = kCharRef;
    unsigned char* chr = fEscapes[EscapeChar];
    chr[u'&'] = kRefAmp;
    chr[u'<'] = kRefLT;
    chr[u'>'] = kRefGT;
    // A raw carriage return would come back as a line feed when the text is read again.
    chr[0x0D] = kCharRef;
    if (fIsXML11) {
        // Control characters, and the XML 1.1 line ends NEL (and LSEP, in the
        // runs below), which a reader would turn into line feeds.
        for (unsigned mode = EscapeStd; mode < EscapeFlags_Count; ++mode) {
            fEscapes[mode][0x85] = kCharRef;
            // NUL is left out because XML 1.1 does not allow it even as a reference;
            // setRefuseIllegal decides what happens to it.
            for (unsigned c = 1; c < kEscTableSize; ++c) {
                const XMLCh ch = static_cast<XMLCh>(c);
                // Entries set above are kept, and white space stays raw unless its mode has
                // already asked for a reference.
                if (!fEscapes[mode][c] && XMLChar1_1::isControlChar(ch) &&
                    !XMLChar1_1::isWhitespace(ch))
                    fEscapes[mode][c] = kCharRef;
            }
        }
    }
}

// The target is not deleted, as it belongs to the caller. Bytes still held in the buffer are not
// written here, so buffering must be turned off before the formatter goes away.
XMLFormatter::~XMLFormatter()
{
    for (unsigned i = 0; i < kRefCount; ++i)
        fMemoryManager->deallocate(fRefs[i]);
    fMemoryManager->deallocate(fOutEncoding);
    delete fXCoder;
}

// Takes a whole code point, so a pair has to be combined first. A surrogate value by itself is
// never representable, nor is anything from 0x110000 up in the Unicode encodings.
bool XMLFormatter::isRepresentable(XMLUInt32 codePoint)
{
    if (codePoint < 256)
        return fRepresentableLow[codePoint] != 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return false;
    return fAllRepresentable ? codePoint < 0x110000 : fXCoder->canTranscodeTo(codePoint);
}

void XMLFormatter::formatBuf(const XMLCh* const toFormat, const XMLSize_t count,
                             const EscapeFlags escapeFlags, const UnRepFlags unrepFlags)
{
    // The Default values stand for the formatter's current settings; from here on only the
    // resolved flags are used.
    const EscapeFlags esc = escapeFlags == DefaultEscape ? fEscapeFlags : escapeFlags;
    const UnRepFlags unrep = unrepFlags == DefaultUnRep ? fUnRepFlags : unrepFlags;
    if (!count)
        return;

    // Without UnRepCharRef there is no need to look for unrepresentable characters beforehand: the
    // transcoder throws or substitutes when it meets one.
    if (unrep != UnRepCharRef) {
        formatRun(toFormat, count, esc, unrep);
        if (!fHold)
            flushOut();
        return;
    }
    if (fAllRepresentable && fAsciiCompatible) {
        // UTF-8 represents everything but lone surrogates, which the run
        // itself turns into references.
        formatAsciiRun(toFormat, count, esc, UnRepFail, true);
        if (!fHold)
            flushOut();
        return;
    }

    // Runs the encoding can represent are formatted as they are; every other
    // character (a surrogate pair counting as one) becomes a reference.
    const XMLCh* p = toFormat;
    const XMLCh* const end = toFormat + count;
    // In ISO 8859-1, for example, "aé€b" is written as the run "aé", then "&#x20AC;" for the euro
    // sign, then the run "b".
    while (p < end) {
        const XMLCh* const runStart = p;
        while (p < end) {
            const XMLCh c = *p;
            if (c < 256) {
                if (!fRepresentableLow[c])
                    break;
                ++p;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                // A pair is tested and passed over as a unit; splitting it would make two
                // characters that cannot be encoded out of one that perhaps can.
                if (!isHighSurrogate(c) || p + 1 == end || !isLowSurrogate(p[1]) ||
                    !isRepresentable(combine(c, p[1])))
                    break;
                p += 2;
            } else {
                // With refusal on, fIllegalFrom is 0xFFFE, so U+FFFE and U+FFFF leave the run and
                // reach writeCharRef, which drops them. Otherwise it is 0x10000, which no XMLCh
                // can reach.
                if (!isRepresentable(c) || c >= fIllegalFrom)
                    break;
                ++p;
            }
        }
        if (p > runStart)
            formatRun(runStart, static_cast<XMLSize_t>(p - runStart), esc, UnRepFail);
        if (p == end)
            break;
        // One unrepresentable character (or pair); the loop comes back for more.
        if (isHighSurrogate(*p) && p + 1 < end && isLowSurrogate(p[1])) {
            writeCharRef(combine(p[0], p[1]));
            p += 2;
        } else {
            writeCharRef(*p);
            ++p;
        }
    }
    if (!fHold)
        flushOut();
}

// Formats a run, leaving unrepresentable characters to the transcoder as unrep says. In encodings
// that are not ASCII-compatible, the stretches between escaped characters go through the
// transcoder, and so do the references.
void XMLFormatter::formatRun(const XMLCh* src, XMLSize_t count, EscapeFlags esc, UnRepFlags unrep)
{
    if (fAsciiCompatible) {
        formatAsciiRun(src, count, esc, unrep, false);
        return;
    }
    if (esc == EscapeNone) {
        transcodeChunks(src, count, unrep);
        return;
    }
    const unsigned char* const table = fEscapes[esc];
    const XMLCh* p = src;
    const XMLCh* const end = src + count;
    while (p < end) {
        const XMLCh* const runStart = p;
        // Characters past the end of the table are plain, except U+2028 in XML 1.1, a line end
        // that a reader would turn into a line feed.
        while (p < end && (*p >= kEscTableSize ? !(fIsXML11 && *p == 0x2028) : !table[*p]))
            ++p;
        if (p > runStart)
            transcodeChunks(runStart, static_cast<XMLSize_t>(p - runStart), unrep);
        if (p == end)
            break;
        // U+2028 has no table entry, so its action is supplied here.
        const unsigned char what = *p < kEscTableSize ? table[*p] : static_cast<unsigned char>(kCharRef);
        if (what == kCharRef)
            writeCharRef(*p);
        else
            writeEntityRef(what);
        ++p;
    }
}

// Alternates between copying plain ASCII, writing references and encoding stretches of other
// characters. With loneSurrogatesAsRefs set, an unpaired surrogate goes to writeCharRef; otherwise
// it stays in the run and the transcoder deals with it.
void XMLFormatter::formatAsciiRun(const XMLCh* src, XMLSize_t count, EscapeFlags esc,
                                  UnRepFlags unrep, bool loneSurrogatesAsRefs)
{
    const unsigned char* const table = fEscapes[esc];
    const XMLCh* p = src;
    const XMLCh* const end = src + count;
    while (p < end) {
        // Plain characters below 0x80 are copied as bytes.
        if (fOutLen == kTmpBufSize)
            flushOut();
        // The flush above leaves room for at least one byte, so every pass either copies something
        // or handles the character that stopped the copy.
        const XMLSize_t room = kTmpBufSize - fOutLen;
        const XMLSize_t left = static_cast<XMLSize_t>(end - p);
        const XMLSize_t n = left < room ? left : room;
        const XMLSize_t copied = copyPlainAscii(p, n, fTmpBuf + fOutLen, table);
        fOutLen += copied;
        p += copied;
        if (p == end)
            break;
        if (copied == n)
            continue;  // the buffer is full
        const XMLCh c = *p;
        if (c < kEscTableSize && table[c]) {
            if (table[c] == kCharRef)
                writeCharRef(c);
            else
                writeEntityRef(table[c]);
            ++p;
            continue;
        }
        // A run of other characters goes through the transcoder.
        const XMLCh* q = p;
        bool surrogates = false;
        // The run ends before anything that needs other handling: ASCII, an escaped character,
        // U+2028 in XML 1.1 or an illegal character. If the first character already ends it, q
        // stays at p and that character goes to writeCharRef below.
        while (q < end) {
            const XMLCh d = *q;
            if (d < 0x80 || (d < kEscTableSize && table[d]) ||
                (d == 0x2028 && fIsXML11 && esc != EscapeNone) || d >= fIllegalFrom)
                break;
            if (d >= 0xD800 && d <= 0xDFFF)
                surrogates = true;
            if (loneSurrogatesAsRefs && d >= 0xD800 && d <= 0xDFFF) {
                // Both halves are stepped over together, so the low one is not taken for a lone
                // surrogate on the next pass.
                if (isHighSurrogate(d) && q + 1 < end && isLowSurrogate(q[1])) {
                    q += 2;
                    continue;
                }
                break;
            }
            ++q;
        }
        if (q > p) {
            if (fAllRepresentable && !surrogates) {
                // UTF-8 without surrogates: two or three bytes per
                // character, encoded in place (a run with surrogates goes
                // to the transcoder, which alone decides what they become).
                XMLByte* o = fTmpBuf + fOutLen;
                for (; p < q; ++p) {
                    const XMLCh d = *p;
                    // Three bytes are the most a character needs here, so that much room is
                    // required even for a two-byte one. fOutLen has to be brought up to date
                    // before the flush, which writes only that many bytes.
                    if (o + 3 > fTmpBuf + kTmpBufSize) {
                        fOutLen = static_cast<XMLSize_t>(o - fTmpBuf);
                        flushOut();
                        o = fTmpBuf;
                    }
                    // U+00E9 becomes C3 A9 here, and U+20AC becomes E2 82 AC in the other branch.
                    // No one-byte case is needed, since the run holds nothing below 0x80.
                    if (d < 0x800) {
                        o[0] = static_cast<XMLByte>(0xC0 | (d >> 6));
                        o[1] = static_cast<XMLByte>(0x80 | (d & 0x3F));
                        o += 2;
                    } else {
                        o[0] = static_cast<XMLByte>(0xE0 | (d >> 12));
                        o[1] = static_cast<XMLByte>(0x80 | ((d >> 6) & 0x3F));
                        o[2] = static_cast<XMLByte>(0x80 | (d & 0x3F));
                        o += 3;
                    }
                }
                fOutLen = static_cast<XMLSize_t>(o - fTmpBuf);
                continue;
            }
            transcodeChunks(p, static_cast<XMLSize_t>(q - p), unrep);
            p = q;
        } else {
            writeCharRef(*p);
            ++p;
        }
    }
}

// Narrows plain characters into dst until the first one that needs other handling and returns how
// many were copied. dst must have room for all n bytes: whole blocks are stored before they are
// checked, so bytes past the returned count may be overwritten with values that do not count.
XMLSize_t XMLFormatter::copyPlainAscii(const XMLCh* src, XMLSize_t n, XMLByte* dst,
                                       const unsigned char* table)
{
    XMLSize_t i = 0;
#if TARKELC_SSE2
    // Eight units at a time are surely plain when they are printable ASCII
    // other than the five characters some escape mode replaces; a block
    // holding anything else goes on one unit at a time through the table.
    const HotPath::Block amp = HotPath::units(u'&');
    const HotPath::Block lt = HotPath::units(u'<');
    const HotPath::Block gt = HotPath::units(u'>');
    const HotPath::Block quot = HotPath::units(u'"');
    const HotPath::Block apos = HotPath::units(u'\'');
    while (n >= 8 && i < n) {
        // The last block may overlap units already done: they count as plain.
        const XMLSize_t base = i + 8 <= n ? i : n - 8;
        // Two mask bits stand for each unit. With n = 11 and i = 8 the block starts at 3, and five
        // units are done: (1 << 10) - 1 = 0x3FF. Without this, a '>' that the attribute table had
        // already let through would stop the block again and send i backwards.
        const unsigned done = (1u << (2 * (i - base))) - 1;
        const HotPath::Block v = HotPath::load(src + base);
        const HotPath::Block special = HotPath::either(
            HotPath::either(HotPath::equal(v, amp), HotPath::equal(v, lt)),
            HotPath::either(HotPath::either(HotPath::equal(v, gt), HotPath::equal(v, quot)),
                            HotPath::equal(v, apos)));
        const unsigned plain = done | HotPath::printableExcept(v, special);
        HotPath::storeNarrow(dst + base, v);
        if (plain == 0xFFFF) {
            i = base + 8;
            continue;
        }
        // This unit is only suspect; the table of the current mode decides. An apostrophe in
        // EscapeChar mode, for instance, is plain, so it is copied and the blocks resume just
        // after it.
        i = base + HotPath::leadingLanes(plain);
        const XMLCh c = src[i];
        if (c >= 0x80 || table[c])
            return i;
        dst[i] = static_cast<XMLByte>(c);
        ++i;
    }
#endif
    // Handles texts shorter than eight units, and everything where SSE2 is not available.
    for (; i < n; ++i) {
        const XMLCh c = src[i];
        if (c >= 0x80 || table[c])
            break;
        dst[i] = static_cast<XMLByte>(c);
    }
    return i;
}

// Markup is not escaped, and a character the encoding lacks is an error, because XML recognizes no
// character references inside names.
void XMLFormatter::formatMarkupRest(const XMLCh* toFormat)
{
    formatBuf(toFormat, XMLString::stringLen(toFormat), EscapeNone, UnRepFail);
}

void XMLFormatter::formatContentRest(const XMLCh* toFormat, XMLSize_t count, EscapeFlags escapeFlags)
{
    // What formatBuf does with UnRepCharRef while buffering, less its setup.
    if (fAllRepresentable)
        formatAsciiRun(toFormat, count, escapeFlags, UnRepFail, true);
    else
        formatBuf(toFormat, count, escapeFlags, UnRepCharRef);
}

// Encodes text that needs no more escaping, flushing whenever the buffer fills. Any unrep value
// other than UnRepReplace makes the transcoder throw for a character it cannot encode.
void XMLFormatter::transcodeChunks(const XMLCh* src, XMLSize_t count, UnRepFlags unrep)
{
    const XMLTranscoder::UnRepOpts opts =
        unrep == UnRepReplace ? XMLTranscoder::UnRep_RepChar : XMLTranscoder::UnRep_Throw;
    while (count) {
        const XMLSize_t chunk = count < XMLSize_t(kTmpBufSize) ? count : XMLSize_t(kTmpBufSize);
        XMLSize_t eaten = 0;
        // The transcoder may stop early when the output room runs out; eaten tells how far it got,
        // and the loop carries on from there.
        const XMLSize_t bytes = fXCoder->transcodeTo(src, chunk, fTmpBuf + fOutLen,
                                                     kTmpBufSize - fOutLen, eaten, opts);
        fOutLen += bytes;
        src += eaten;
        count -= eaten;
        if (!count)
            break;
        if (eaten == 0) {
            if (fOutLen) {
                // No room for the next character: make room and try again.
                flushOut();
                continue;
            }
            // Only a high surrogate with nothing after it stops a transcoder
            // with an empty buffer: it cannot be encoded.
            if (unrep == UnRepFail) {
                XMLCh hex[16];
                XMLString::binToText(static_cast<unsigned int>(*src), hex, 15, 16, fMemoryManager);
                ThrowXMLwithMemMgr2(TranscodingException, XMLExcepts::Char0xIsNotRepresentableIn,
                                    hex, fOutEncoding, fMemoryManager);
            }
            // For an encoding that is not ASCII-compatible this comes back into transcodeChunks,
            // but only once, since the reference consists of ASCII characters.
            writeCharRef(*src);
            ++src;
            --count;
        }
    }
}

// Writes one of the five predefined entity references, numbered from 1 as in the escape tables.
// Its bytes in the output encoding are made on first use and kept until the destructor.
void XMLFormatter::writeEntityRef(unsigned which)
{
    const unsigned index = which - 1;
    if (!fRefs[index]) {
        const XMLCh* const text = kEntityRefs[index];
        const XMLSize_t len = XMLString::stringLen(text);
        // At most four bytes per character in any encoding.
        XMLByte tmp[32];
        XMLSize_t eaten = 0;
        // The longest text, "&quot;", takes at most 6 * 4 = 24 bytes, so one call encodes it
        // whole.
        const XMLSize_t bytes =
            fXCoder->transcodeTo(text, len, tmp, sizeof(tmp), eaten, XMLTranscoder::UnRep_Throw);
        XMLByte* copy = static_cast<XMLByte*>(fMemoryManager->allocate(bytes));
        std::memcpy(copy, tmp, bytes);
        // Stored only after the allocation has succeeded, so a failure leaves the entry null and
        // the next call tries again.
        fRefs[index] = copy;
        fRefLens[index] = bytes;
    }
    const XMLSize_t len = fRefLens[index];
    if (fOutLen + len > kTmpBufSize)
        flushOut();
    // A few bytes: copied in place rather than through a library call.
    const XMLByte* from = fRefs[index];
    XMLByte* to = fTmpBuf + fOutLen;
    for (XMLSize_t i = 0; i < len; ++i)
        to[i] = from[i];
    fOutLen += len;
}

// Writes a code point as a hexadecimal reference. With refusal on, a character that XML does not
// allow even in this form is left out and counted in fRefused.
void XMLFormatter::writeCharRef(XMLUInt32 codePoint)
{
    if (fRefuse) {
        // The characters XML allows, as references: XML 1.1 adds the
        // control characters other than NUL.
        const bool allowed =
            (codePoint >= 0x20 && codePoint < 0xD800) || (codePoint >= 0xE000 && codePoint < 0xFFFE) ||
            (codePoint >= 0x10000 && codePoint < 0x110000) || codePoint == 0x09 ||
            codePoint == 0x0A || codePoint == 0x0D || (fIsXML11 && codePoint >= 0x01 && codePoint < 0x20);
        if (!allowed) {
            ++fRefused;
            return;
        }
    }
    if (fAsciiCompatible) {
        // "&#x", at most eight hex digits and ';' are bytes of the same value.
        if (fOutLen + 16 > kTmpBufSize)
            flushOut();
        XMLByte* o = fTmpBuf + fOutLen;
        *o++ = '&';
        *o++ = '#';
        *o++ = 'x';
        // Skips leading zero digits but always leaves the last one. For 0x1F600 the shift falls
        // from 28 to 16, giving "&#x1F600;"; 0x0D gives "&#xD;".
        int shift = 28;
        while (shift > 0 && !((codePoint >> shift) & 0xF))
            shift -= 4;
        for (; shift >= 0; shift -= 4)
            *o++ = static_cast<XMLByte>("0123456789ABCDEF"[(codePoint >> shift) & 0xF]);
        *o++ = ';';
        fOutLen = static_cast<XMLSize_t>(o - fTmpBuf);
        return;
    }
    XMLCh buf[16];
    buf[0] = u'&';
    buf[1] = u'#';
    buf[2] = u'x';
    XMLString::binToText(static_cast<unsigned int>(codePoint), buf + 3, 10, 16, fMemoryManager);
    const XMLSize_t len = XMLString::stringLen(buf);
    // The semicolon replaces the terminator, so the length has to be passed on explicitly.
    buf[len] = u';';
    transcodeChunks(buf, len + 1, UnRepFail);
}

// Chooses whether illegal characters are dropped or passed through, and can be switched either way
// at any time. The count in fRefused is not reset.
void XMLFormatter::setRefuseIllegal(bool refuse)
{
    fRefuse = refuse;
    fIllegalFrom = refuse ? 0xFFFE : 0x10000;
    // The control characters a version forbids go to writeCharRef, which
    // leaves them out; without refusal XML 1.0 writes them as they are.
    for (unsigned mode = EscapeStd; mode < EscapeFlags_Count; ++mode) {
        // Tab, line feed and carriage return are never touched, so the references EscapeAttr and
        // EscapeChar use for them stay. In XML 1.0 with refusal, 0x01 is marked kCharRef here, and
        // writeCharRef then drops it; turning refusal off puts the entry back to 0.
        for (unsigned c = 0; c < 0x20; ++c) {
            const bool forbidden =
                fIsXML11 ? c == 0 : (c != 0x09 && c != 0x0A && c != 0x0D);
            if (forbidden)
                fEscapes[mode][c] = refuse || (fIsXML11 && c != 0) ? kCharRef : 0;
        }
    }
}

// While output is held, it reaches the target only when the buffer fills or writeBOM is called.
// Turning holding off writes what has gathered.
void XMLFormatter::setBuffering(bool hold)
{
    fHold = hold;
    if (!hold)
        flushOut();
}

void XMLFormatter::flushOut()
{
    if (!fOutLen)
        return;
    // Keeps the promise to targets of four zero bytes after the data; fTmpBuf therefore needs four
    // bytes beyond kTmpBufSize.
    std::memset(fTmpBuf + fOutLen, 0, 4);
    const XMLSize_t n = fOutLen;
    // Emptied before the call, so if the target throws, a later flush does not send the same bytes
    // again.
    fOutLen = 0;
    ++fFlushCount;
    fTarget->writeChars(fTmpBuf, n, this);
}

XMLFormatter& XMLFormatter::operator<<(const XMLCh* const toFormat)
{
    formatBuf(toFormat, XMLString::stringLen(toFormat), fEscapeFlags, fUnRepFlags);
    return *this;
}

// Each call stands alone, so the halves of a surrogate pair sent one after the other are not
// joined; send a pair as a text instead.
XMLFormatter& XMLFormatter::operator<<(const XMLCh toFormat)
{
    formatBuf(&toFormat, 1, fEscapeFlags, fUnRepFlags);
    return *this;
}

// Applies to later text until changed again. It should name a real mode: DefaultEscape refers to
// this very setting and would resolve to itself.
XMLFormatter& XMLFormatter::operator<<(const EscapeFlags newFlags)
{
    fEscapeFlags = newFlags;
    return *this;
}

XMLFormatter& XMLFormatter::operator<<(const UnRepFlags newFlags)
{
    fUnRepFlags = newFlags;
    return *this;
}

// Sends the bytes as they are, with no escaping or transcoding. Pending output goes first to keep
// the order, and the bytes are written at once even while output is held.
void XMLFormatter::writeBOM(const XMLByte* const toFormat, const XMLSize_t count)
{
    flushOut();
    XMLSize_t done = 0;
    while (done < count) {
        const XMLSize_t n = count - done < XMLSize_t(kTmpBufSize) ? count - done : XMLSize_t(kTmpBufSize);
        // Copying through fTmpBuf lets flushOut put the zero bytes after each piece, which the
        // caller's array may have no room for.
        std::memcpy(fTmpBuf, toFormat + done, n);
        fOutLen = n;
        flushOut();
        done += n;
    }
}

} // namespace tarkelc_3_1
