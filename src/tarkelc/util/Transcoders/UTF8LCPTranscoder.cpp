/*
 * Converts between null-terminated UTF-8 and UTF-16 text one code point at a time, without any
 * library converter. Each direction pairs a reader, which turns malformed input into U+FFFD, with
 * a length function and a writer. The sizing methods and the bounded conversions use the same
 * readers and lengths, so a computed size fits the converted text exactly. The allocating
 * overloads rely on this: they measure, allocate one unit more for the terminator, then convert.
 */
#include <tarkelc/util/Transcoders/UTF8LCPTranscoder.hpp>
#include <tarkelc/util/MemoryManager.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {
const XMLUCS4Ch kReplacement = 0xFFFD;

// Decodes one code point at s (s[0] != 0); advances s past what it used.
XMLUCS4Ch decodeOne(const unsigned char*& s)
{
    const unsigned char b0 = *s++;
    if (b0 < 0x80)
        return b0;
    int trail;
    XMLUCS4Ch cp;
    XMLUCS4Ch min;
    // The lead byte gives the number of trail bytes, its own payload bits and the smallest value
    // that needs this length. For E2 82 AC, cp starts at 2, becomes 0x82 and ends as 0x20AC. A
    // stray trail byte or a lead from F8 up is replaced on its own.
    if ((b0 & 0xE0) == 0xC0) { trail = 1; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { trail = 2; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { trail = 3; cp = b0 & 0x07; min = 0x10000; }
    else return kReplacement;
    for (int i = 0; i < trail; ++i) {
        // The offending byte is not consumed, so E2 41 yields U+FFFD and then 'A'. The terminator
        // fails this test too, which keeps s from running past the end of a cut-off sequence.
        if ((*s & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (*s++ & 0x3F);
    }
    // Overlong forms, surrogates and values above U+10FFFF are refused after the whole sequence is
    // consumed: C0 80 gives a single U+FFFD, not a null character.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

// Code point at p (p[0] != 0); advances p.
XMLUCS4Ch nextCodePoint(const XMLCh*& p)
{
    XMLUCS4Ch c = *p++;
    if (c >= 0xD800 && c <= 0xDBFF) {
        // D83D DE00 combines to 0x10000 + 0xF400 + 0x200 = 0x1F600. After an unpaired high
        // surrogate the next unit stays unread, so a terminator there still ends the caller's
        // loop.
        if (*p >= 0xDC00 && *p <= 0xDFFF)
            return 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
        return kReplacement;
    }
    if (c >= 0xDC00 && c <= 0xDFFF)
        return kReplacement;
    return c;
}

// Must agree with the number of bytes putUtf8 writes, since buffers are sized and bounds checked
// by it.
inline XMLSize_t utf8Length(XMLUCS4Ch c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Does no bounds check; the caller makes sure of utf8Length(c) free bytes.
inline char* putUtf8(XMLUCS4Ch c, char* out)
{
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

inline XMLSize_t utf16Length(XMLUCS4Ch c)
{
    return c >= 0x10000 ? 2 : 1;
}

// Undoes the pairing in nextCodePoint: 0x1F600 less 0x10000 is 0xF600, written as D83D and DE00.
inline XMLCh* putUtf16(XMLUCS4Ch c, XMLCh* out)
{
    if (c >= 0x10000) {
        c -= 0x10000;
        *out++ = static_cast<XMLCh>(0xD800 + (c >> 10));
        *out++ = static_cast<XMLCh>(0xDC00 + (c & 0x3FF));
    } else {
        *out++ = static_cast<XMLCh>(c);
    }
    return out;
}
} // namespace

XMLSize_t UTF8LCPTranscoder::calcRequiredSize(const XMLCh* srcText, MemoryManager*)
{
    if (!srcText)
        return 0;
    XMLSize_t n = 0;
    while (*srcText)
        n += utf8Length(nextCodePoint(srcText));
    return n;
}

XMLSize_t UTF8LCPTranscoder::calcRequiredSize(const char* srcText, MemoryManager*)
{
    if (!srcText)
        return 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(srcText);
    XMLSize_t n = 0;
    while (*s)
        n += utf16Length(decodeOne(s));
    return n;
}

// maxChars leaves out the terminator, so toFill needs maxChars + 1 bytes.
bool UTF8LCPTranscoder::transcode(const XMLCh* toTranscode, char* toFill, XMLSize_t maxChars,
                                  MemoryManager*)
{
    if (!toTranscode) {
        toFill[0] = 0;
        return true;
    }
    char* out = toFill;
    char* const end = toFill + maxChars;
    while (*toTranscode) {
        const XMLUCS4Ch c = nextCodePoint(toTranscode);
        // A character that does not fit whole is not started, so on false the output is still
        // terminated and ends at a character boundary.
        if (static_cast<XMLSize_t>(end - out) < utf8Length(c)) {
            *out = 0;
            return false;
        }
        out = putUtf8(c, out);
    }
    *out = 0;
    return true;
}

bool UTF8LCPTranscoder::transcode(const char* toTranscode, XMLCh* toFill, XMLSize_t maxChars,
                                  MemoryManager*)
{
    if (!toTranscode) {
        toFill[0] = 0;
        return true;
    }
    const unsigned char* s = reinterpret_cast<const unsigned char*>(toTranscode);
    XMLCh* out = toFill;
    XMLCh* const end = toFill + maxChars;
    while (*s) {
        const XMLUCS4Ch c = decodeOne(s);
        // A surrogate pair needs two free units, so it is never split at the end of the buffer.
        if (static_cast<XMLSize_t>(end - out) < utf16Length(c)) {
            *out = 0;
            return false;
        }
        out = putUtf16(c, out);
    }
    *out = 0;
    return true;
}

XMLCh* UTF8LCPTranscoder::transcode(const char* toTranscode, MemoryManager* manager)
{
    if (!toTranscode)
        return nullptr;
    const XMLSize_t len = calcRequiredSize(toTranscode, manager);
    XMLCh* result = static_cast<XMLCh*>(manager->allocate((len + 1) * sizeof(XMLCh)));
    // The result can be ignored because len was measured with the same decoder.
    transcode(toTranscode, result, len, manager);
    return result;
}

char* UTF8LCPTranscoder::transcode(const XMLCh* toTranscode, MemoryManager* manager)
{
    if (!toTranscode)
        return nullptr;
    const XMLSize_t len = calcRequiredSize(toTranscode, manager);
    char* result = static_cast<char*>(manager->allocate(len + 1));
    transcode(toTranscode, result, len, manager);
    return result;
}

} // namespace tarkelc_3_1
