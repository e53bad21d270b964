#include <tarkelc/util/XMLUTF8Transcoder.hpp>
#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/UTFDataFormatException.hpp>

#include <tarkelc/util/TranscoderRuns.hpp>

#include <algorithm>

namespace tarkelc_3_1 {

namespace {

// Trailing byte count by lead byte: 00-C1: 0, C2-DF: 1, E0-EF: 2, F0-F7: 3,
// F8-FB: 4, FC-FF: 5. Leads 80-C1 and FE-FF fail the lead check.
const unsigned char kTrailingBytes[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5,
};

// Lead-byte check (mask, expected) by trailing count.
const XMLByte kLeadMask[6] = {0x80, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
const XMLByte kLeadExpected[6] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

inline bool isTrailing(XMLByte b)
{
    return (b & 0xC0) == 0x80;
}

// Texts of the UTF-8 error messages: a byte in hexadecimal (0xFF: never the
// raw byte, which would put a broken character in the message), a count as
// one decimal digit.
struct ByteText {
    explicit ByteText(XMLByte b)
        : text{ u'0', u'x', hexDigit(b >> 4), hexDigit(b & 0xF), 0 }
    {
    }
    static XMLCh hexDigit(const unsigned int d)
    {
        return static_cast<XMLCh>(d < 10 ? u'0' + d : u'A' + d - 10);
    }
    XMLCh text[5];
};
struct DigitText {
    explicit DigitText(unsigned d) : text{static_cast<XMLCh>(u'0' + d), 0} {}
    XMLCh text[2];
};

[[noreturn]] void throwBadByte(unsigned position, XMLByte b, unsigned seqLen, MemoryManager* mm)
{
    ThrowXMLwithMemMgr3(UTFDataFormatException, XMLExcepts::InvalidByteAtPositionOfA,
                        DigitText(position).text, ByteText(b).text, DigitText(seqLen).text, mm);
}

// Reports a sequence that the fast checks rejected, with the error the
// checks give in their documented order: the lead byte, the range of the
// second byte for E0, ED, F0 and F4, then each trailing byte. The sequence
// is complete (t trailing bytes follow the lead).
[[noreturn]] void throwBadSequence(const XMLByte* seq, unsigned t, MemoryManager* mm)
{
    const XMLByte lead = seq[0];
    if ((lead & kLeadMask[t]) != kLeadExpected[t])
        throwBadByte(1, lead, t + 1, mm);
    if (t >= 4)
        ThrowXMLwithMemMgr2(UTFDataFormatException, XMLExcepts::ExceededByteLimitAtByteIn,
                            ByteText(lead).text, DigitText(t + 1).text, mm);
    if (t == 2 && lead == 0xE0 && seq[1] < 0xA0)
        ThrowXMLwithMemMgr2(UTFDataFormatException, XMLExcepts::InvalidBytesAndOfA3,
                            ByteText(lead).text, ByteText(seq[1]).text, mm);
    if (t == 3 && ((lead == 0xF0 && seq[1] < 0x90) || (lead == 0xF4 && seq[1] >= 0x90)))
        ThrowXMLwithMemMgr2(UTFDataFormatException, XMLExcepts::InvalidBytesAndOfA4,
                            ByteText(lead).text, ByteText(seq[1]).text, mm);
    for (unsigned i = 1; i <= t; ++i) {
        if (!isTrailing(seq[i]))
            throwBadByte(i + 1, seq[i], t + 1, mm);
    }
    // Only an encoded surrogate is left.
    ThrowXMLwithMemMgr2(UTFDataFormatException, XMLExcepts::IrregularBytesAndOfA3,
                        ByteText(lead).text, ByteText(seq[1]).text, mm);
}

// Decoding loop; charSizes is written only when WithSizes. A bad sequence
// after characters already decoded in this call ends the call there: the
// next call, which starts at it, reports it. So the reader has handed out
// every character before it when the error comes, and the error carries the
// line and column of the bad bytes, not those of the start of the block.
template <bool WithSizes>
XMLSize_t decodeUTF8(const XMLByte* const src, const XMLSize_t count, XMLCh* const out,
                     const XMLSize_t outMax, XMLSize_t& bytesEaten, unsigned char* const sizes,
                     MemoryManager* const mm)
{
    const XMLByte* p = src;
    const XMLByte* const end = src + count;
    XMLCh* o = out;
    XMLCh* const oEnd = out + outMax;
    unsigned char* sz = sizes;

    while (p < end && o < oEnd) {
        const XMLByte b0 = *p;
        if (b0 < 0x80) {
            const XMLSize_t room = std::min(end - p, oEnd - o);
            const XMLSize_t n = TranscoderRuns::widenAsciiPrefix<WithSizes>(p, o, sz, room);
            p += n;
            o += n;
            if (WithSizes)
                sz += n;
            continue;
        }
        {
            const XMLByte lead = *p;
            const unsigned t = kTrailingBytes[lead];
            // An incomplete sequence waits for the next call, unless its
            // lead is bad already (FE, FF).
            if (static_cast<XMLSize_t>(end - p) <= t) {
                if ((lead & kLeadMask[t]) != kLeadExpected[t] && o == out)
                    throwBadByte(1, lead, t + 1, mm);
                break;
            }

            if (t == 1) {
                const XMLByte b1 = p[1];
                if (!isTrailing(b1)) {
                    if (o != out)
                        break;
                    throwBadSequence(p, t, mm);
                }
                *o++ = static_cast<XMLCh>(((lead & 0x1F) << 6) | (b1 & 0x3F));
                if (WithSizes)
                    *sz++ = 2;
                p += 2;
            } else if (t == 2) {
                const XMLByte b1 = p[1];
                const XMLByte b2 = p[2];
                // E0 needs A0-BF (no overlong form), ED needs 80-9F (no surrogate).
                const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;
                const unsigned hi = lead == 0xED ? 0x9F : 0xBF;
                if (static_cast<unsigned>(b1 - lo) > hi - lo || !isTrailing(b2)) {
                    if (o != out)
                        break;
                    throwBadSequence(p, t, mm);
                }
                *o++ = static_cast<XMLCh>(((lead & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
                if (WithSizes)
                    *sz++ = 3;
                p += 3;
            } else if (t == 3) {
                const XMLByte b1 = p[1];
                const XMLByte b2 = p[2];
                const XMLByte b3 = p[3];
                // F0 needs 90-BF (no overlong form), F4 needs 80-8F (not above U+10FFFF).
                const unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
                const unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;
                if (static_cast<unsigned>(b1 - lo) > hi - lo || !isTrailing(b2)
                    || !isTrailing(b3)) {
                    if (o != out)
                        break;
                    throwBadSequence(p, t, mm);
                }
                const XMLUInt32 value = (static_cast<XMLUInt32>(lead & 0x07) << 18)
                                        | (static_cast<XMLUInt32>(b1 & 0x3F) << 12)
                                        | (static_cast<XMLUInt32>(b2 & 0x3F) << 6) | (b3 & 0x3F);
                if (value > 0x10FFFF) {
                    // Leads F5-F7.
                    if (o != out)
                        break;
                    ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence, mm);
                }
                if (oEnd - o < 2)
                    break;
                const XMLUInt32 v = value - 0x10000;
                o[0] = static_cast<XMLCh>(0xD800 + (v >> 10));
                o[1] = static_cast<XMLCh>(0xDC00 + (v & 0x3FF));
                o += 2;
                if (WithSizes) {
                    sz[0] = 4;
                    sz[1] = 0;
                    sz += 2;
                }
                p += 4;
            } else {
                // 80-C1 and FE-FF fail the lead check; F8-FD are 5- and 6-byte forms.
                if (o != out)
                    break;
                throwBadSequence(p, t, mm);
            }
        }
    }

    bytesEaten = static_cast<XMLSize_t>(p - src);
    return static_cast<XMLSize_t>(o - out);
}

} // namespace

XMLUTF8Transcoder::XMLUTF8Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                     MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager)
{
}

XMLUTF8Transcoder::~XMLUTF8Transcoder()
{
}

XMLSize_t XMLUTF8Transcoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                           XMLCh* const toFill, const XMLSize_t maxChars,
                                           XMLSize_t& bytesEaten, unsigned char* const charSizes)
{
    bytesEaten = 0;
    if (!srcCount || !maxChars)
        return 0;
    if (charSizes)
        return decodeUTF8<true>(srcData, srcCount, toFill, maxChars, bytesEaten, charSizes,
                                getMemoryManager());
    return decodeUTF8<false>(srcData, srcCount, toFill, maxChars, bytesEaten, nullptr,
                             getMemoryManager());
}

XMLSize_t XMLUTF8Transcoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                         XMLByte* const toFill, const XMLSize_t maxBytes,
                                         XMLSize_t& charsEaten, const UnRepOpts options)
{
    charsEaten = 0;
    if (!srcCount || !maxBytes)
        return 0;

    const XMLCh* s = srcData;
    const XMLCh* const sEnd = srcData + srcCount;
    XMLByte* o = toFill;
    XMLByte* const oEnd = toFill + maxBytes;

    while (s < sEnd && o < oEnd) {
        XMLUInt32 c = *s;
        if (c < 0x80) {
            const XMLSize_t room = std::min(sEnd - s, oEnd - o);
            const XMLSize_t n = TranscoderRuns::narrowPrefixBelow(s, o, room, 0x80);
            s += n;
            o += n;
            continue;
        }

        XMLSize_t unitsUsed = 1;
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF) {
                // A high surrogate at the very end waits for its partner.
                if (s + 1 == sEnd)
                    break;
                const XMLUInt32 next = s[1];
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    c = (c << 10) + next - 0x035FDC00;
                    unitsUsed = 2;
                } else {
                    unitsUsed = 0;
                }
            } else {
                unitsUsed = 0;
            }
            // An unpaired surrogate has no UTF-8 form.
            if (!unitsUsed) {
                if (options == UnRep_Throw)
                    throwUnrepresentable(c);
                *o++ = 0x20;
                ++s;
                continue;
            }
        }

        const unsigned n = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (static_cast<XMLSize_t>(oEnd - o) < n)
            break;
        if (n == 2) {
            o[0] = static_cast<XMLByte>(0xC0 | (c >> 6));
            o[1] = static_cast<XMLByte>(0x80 | (c & 0x3F));
        } else if (n == 3) {
            o[0] = static_cast<XMLByte>(0xE0 | (c >> 12));
            o[1] = static_cast<XMLByte>(0x80 | ((c >> 6) & 0x3F));
            o[2] = static_cast<XMLByte>(0x80 | (c & 0x3F));
        } else {
            o[0] = static_cast<XMLByte>(0xF0 | (c >> 18));
            o[1] = static_cast<XMLByte>(0x80 | ((c >> 12) & 0x3F));
            o[2] = static_cast<XMLByte>(0x80 | ((c >> 6) & 0x3F));
            o[3] = static_cast<XMLByte>(0x80 | (c & 0x3F));
        }
        o += n;
        s += unitsUsed;
    }

    charsEaten = static_cast<XMLSize_t>(s - srcData);
    return static_cast<XMLSize_t>(o - toFill);
}

bool XMLUTF8Transcoder::canTranscodeTo(const unsigned int toCheck)
{
    // Surrogate code points have no UTF-8 form.
    return toCheck < 0x110000 && (toCheck < 0xD800 || toCheck > 0xDFFF);
}

} // namespace tarkelc_3_1
