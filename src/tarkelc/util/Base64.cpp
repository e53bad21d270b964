/*
 * Turns bytes into line-broken base64 text and back. Encoding is one pass over the input into a
 * buffer sized beforehand. The decoding operations go through Base64Decoder: strip() copies the
 * text without its white space and rejects foreign characters, then decodeGroups() checks the
 * groups of four and either writes the bytes or only counts them. The order matters, because
 * decodeGroups() expects the groups to lie back to back. Working buffers are held by janitors, so
 * an early return frees them.
 */
#include <tarkelc/util/Base64.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/MemoryManager.hpp>
#include <tarkelc/util/XMLChar.hpp>

#include <climits>

namespace tarkelc_3_1 {

const XMLByte Base64::base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const XMLByte Base64::base64Padding = '=';
const unsigned int Base64::quadsPerLine = 15;

// The 6-bit value of each alphabet character; 0xFF for every other byte.
const XMLByte Base64::base64Inverse[256] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3E, 0xFF, 0xFF, 0xFF, 0x3F,
    0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E,
    0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28,
    0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};

namespace {

// A janitor over such an array must be given the same memMgr, since memory from a manager and
// memory from new[] are released in different ways.
template <class T>
T* allocArray(MemoryManager* memMgr, XMLSize_t count)
{
    return memMgr ? static_cast<T*>(memMgr->allocate(count * sizeof(T))) : new T[count];
}

} // namespace

// ---------------------------------------------------------------------------
// Decoding, shared by every decoding operation
// ---------------------------------------------------------------------------
// The steps: strip white space as the conformance says into a new byte
// string, check the groups of four, then (if asked) write the bytes.
class Base64Decoder {
public:
    // The stripped text (owned by the caller) and its length, or null when
    // the input holds something that can never be part of a valid value.
    template <class Ch>
    static XMLByte* strip(const Ch* input, XMLSize_t& strippedLen, MemoryManager* memMgr,
                          Base64::Conformance conform)
    {
        XMLSize_t inputLen = 0;
        while (input[inputLen])
            ++inputLen;
        // Stripping can only shorten the text, so the input length plus a terminator is enough.
        XMLByte* out = allocArray<XMLByte>(memMgr, inputLen + 1);
        ArrayJanitor<XMLByte> janOut(out, memMgr);
        XMLSize_t n = 0;
        bool afterSpace = false;
        for (XMLSize_t i = 0; i < inputLen; ++i) {
            const auto ch = input[i];
            // Nothing above U+007F can be base64 data or one of its separators.
            if (ch > 0x7F)
                return nullptr;
            const XMLByte b = static_cast<XMLByte>(ch);
            // Padding counts as data here, so a misplaced '=' passes this step and is left for
            // decodeGroups() to reject.
            if (isData(b)) {
                out[n++] = b;
                afterSpace = false;
            } else if (conform == Base64::SchemaConformance) {
                // Single spaces between characters only.
                if (b != ' ' || n == 0 || afterSpace)
                    return nullptr;
                afterSpace = true;
            } else if (!XMLChar1_0::isWhitespace(b)) {
                return nullptr;
            }
        }
        // Only the schema branch sets this flag, so the value ended in a space: "TW Fu" is
        // accepted, "TWFu " is not.
        if (afterSpace)
            return nullptr;
        out[n] = 0;
        strippedLen = n;
        return janOut.release();
    }

    // Checks the groups of the stripped text and returns the decoded length,
    // or -1. With out set, writes the bytes there.
    static long long decodeGroups(const XMLByte* text, XMLSize_t len, XMLByte* out)
    {
        // Under RFC2045Conformance, text of nothing but white space strips to length 0 and is
        // refused here.
        if (len == 0 || len % 4)
            return -1;
        const XMLByte* inv = Base64::base64Inverse;
        const XMLSize_t groups = len / 4;
        XMLSize_t o = 0;
        for (XMLSize_t g = 0; g + 1 < groups; ++g, text += 4) {
            const XMLByte v0 = inv[text[0]], v1 = inv[text[1]], v2 = inv[text[2]],
                          v3 = inv[text[3]];
            // Valid values use only the low six bits, so the OR reaches 0xFF only if one lookup
            // gave 0xFF. Padding looks up as 0xFF too, which bars it from every group but the
            // last.
            if ((v0 | v1 | v2 | v3) == 0xFF)
                return -1;
            if (out) {
                // Each byte is joined from two neighbouring six-bit values, and the cast drops the
                // excess high bits. "TWFu" looks up as 19, 22, 5, 46 and gives the bytes 77, 97,
                // 110.
                out[o] = static_cast<XMLByte>(v0 << 2 | v1 >> 4);
                out[o + 1] = static_cast<XMLByte>(v1 << 4 | v2 >> 2);
                out[o + 2] = static_cast<XMLByte>(v2 << 6 | v3);
            }
            // Advances without an output buffer too, which is how a caller gets the length alone.
            o += 3;
        }

        // The loop stopped one group short, so text now points at the last group, the only one
        // that may hold padding. Its first two characters must be data, as even a single byte
        // needs bits from both.
        const XMLByte v0 = inv[text[0]], v1 = inv[text[1]];
        if (v0 == 0xFF || v1 == 0xFF)
            return -1;
        const XMLByte c2 = text[2], c3 = text[3];
        const XMLByte v2 = inv[c2], v3 = inv[c3];
        XMLSize_t last;
        if (v2 != 0xFF && v3 != 0xFF) {
            last = 3;
        } else if (c2 == Base64::base64Padding && c3 == Base64::base64Padding) {
            // One byte: the bits of v1 past the byte must be zero.
            if (v1 & 0x0F)
                return -1;
            last = 1;
        } else if (v2 != 0xFF && c3 == Base64::base64Padding) {
            // The second byte takes only the upper four bits of v2, so the lower two must be zero.
            // "TWE=" passes because E is 4; "TWF=" fails because F is 5.
            if (v2 & 0x03)
                return -1;
            last = 2;
        } else {
            // Catches data after padding, as in "TW=u".
            return -1;
        }
        if (out) {
            out[o] = static_cast<XMLByte>(v0 << 2 | v1 >> 4);
            if (last > 1)
                out[o + 1] = static_cast<XMLByte>(v1 << 4 | v2 >> 2);
            if (last > 2)
                out[o + 2] = static_cast<XMLByte>(v2 << 6 | v3);
        }
        return static_cast<long long>(o + last);
    }

    // The decoded bytes plus a zero byte, or null.
    template <class Ch>
    static XMLByte* decode(const Ch* input, XMLSize_t* decodedLength, MemoryManager* memMgr,
                           Base64::Conformance conform)
    {
        if (!input || !*input)
            return nullptr;
        XMLSize_t len = 0;
        XMLByte* stripped = strip(input, len, memMgr, conform);
        if (!stripped)
            return nullptr;
        ArrayJanitor<XMLByte> janStripped(stripped, memMgr);
        // Tested before the output is allocated, although decodeGroups() checks the same
        // condition.
        if (len == 0 || len % 4)
            return nullptr;
        // Three bytes a group is an upper bound when the last group is padded, and one more holds
        // the closing zero: "TWFuTQ==" gets 7 bytes and uses 5.
        XMLByte* out = allocArray<XMLByte>(memMgr, len / 4 * 3 + 1);
        ArrayJanitor<XMLByte> janOut(out, memMgr);
        const long long n = decodeGroups(stripped, len, out);
        if (n < 0)
            return nullptr;
        out[n] = 0;
        // The length is optional and is written only on success.
        if (decodedLength)
            *decodedLength = static_cast<XMLSize_t>(n);
        return janOut.release();
    }

private:
    static bool isData(XMLByte b)
    {
        return Base64::base64Inverse[b] != 0xFF || b == Base64::base64Padding;
    }
};

// ---------------------------------------------------------------------------
// Public operations
// ---------------------------------------------------------------------------
XMLByte* Base64::encode(const XMLByte* const inputData, const XMLSize_t inputLength,
                        XMLSize_t* outputLength, MemoryManager* const memMgr)
{
    if (!inputData || !outputLength || !inputLength)
        return nullptr;
    // Both divisions round up. For 46 input bytes there are 16 groups on 2 lines, so 64
    // characters, 2 line feeds and the terminator make 67 bytes.
    const XMLSize_t quads = (inputLength + 2) / 3;
    const XMLSize_t lines = (quads + quadsPerLine - 1) / quadsPerLine;
    XMLByte* out = allocArray<XMLByte>(memMgr, quads * 4 + lines + 1);

    const XMLByte* in = inputData;
    XMLSize_t o = 0;
    // Stops before the last group, so in[1] and in[2] are within the input on each pass.
    for (XMLSize_t q = 1; q < quads; ++q, in += 3) {
        out[o++] = base64Alphabet[in[0] >> 2];
        out[o++] = base64Alphabet[(in[0] & 0x03) << 4 | in[1] >> 4];
        out[o++] = base64Alphabet[(in[1] & 0x0F) << 2 | in[2] >> 6];
        out[o++] = base64Alphabet[in[2] & 0x3F];
        // Here q is below quads, so a last line that is exactly full gets its one line feed after
        // the final group and not a second one from this loop.
        if (q % quadsPerLine == 0)
            out[o++] = '\n';
    }

    // The last group: one, two or three bytes.
    const XMLSize_t rest = inputLength - (quads - 1) * 3;
    const XMLByte b0 = in[0];
    // Missing bytes count as zero, which leaves the unused low bits clear, as decodeGroups()
    // requires of a padded group.
    const XMLByte b1 = rest > 1 ? in[1] : 0;
    const XMLByte b2 = rest > 2 ? in[2] : 0;
    out[o++] = base64Alphabet[b0 >> 2];
    out[o++] = base64Alphabet[(b0 & 0x03) << 4 | b1 >> 4];
    out[o++] = rest > 1 ? base64Alphabet[(b1 & 0x0F) << 2 | b2 >> 6] : base64Padding;
    out[o++] = rest > 2 ? base64Alphabet[b2 & 0x3F] : base64Padding;
    out[o++] = '\n';
    out[o] = 0;
    *outputLength = o;
    return out;
}

XMLByte* Base64::decode(const XMLByte* const inputData, XMLSize_t* decodedLength,
                        MemoryManager* const memMgr, Conformance conform)
{
    return Base64Decoder::decode(inputData, decodedLength, memMgr, conform);
}

XMLByte* Base64::decodeToXMLByte(const XMLCh* const inputData, XMLSize_t* decodedLength,
                                 MemoryManager* const memMgr, Conformance conform)
{
    // Cleared first, so the length reads 0 after a failure, whereas decode() leaves it untouched.
    if (decodedLength)
        *decodedLength = 0;
    return Base64Decoder::decode(inputData, decodedLength, memMgr, conform);
}

int Base64::getDataLength(const XMLCh* const inputData, MemoryManager* const memMgr,
                          Conformance conform)
{
    if (!inputData || !*inputData)
        return -1;
    XMLSize_t len = 0;
    XMLByte* stripped = Base64Decoder::strip(inputData, len, memMgr, conform);
    if (!stripped)
        return -1;
    ArrayJanitor<XMLByte> janStripped(stripped, memMgr);
    // The null output asks for a count only; -1 for invalid text passes unchanged through the
    // range check.
    const long long n = Base64Decoder::decodeGroups(stripped, len, nullptr);
    // A length that does not fit the result counts as invalid.
    return n > INT_MAX ? -1 : static_cast<int>(n);
}

XMLCh* Base64::getCanonicalRepresentation(const XMLCh* const inputData,
                                          MemoryManager* const memMgr, Conformance conform)
{
    if (!inputData || !*inputData)
        return nullptr;
    XMLSize_t len = 0;
    XMLByte* stripped = Base64Decoder::strip(inputData, len, memMgr, conform);
    if (!stripped)
        return nullptr;
    ArrayJanitor<XMLByte> janStripped(stripped, memMgr);
    // Since stray low bits in a padded group are refused, two accepted texts for the same bytes
    // yield the same result.
    if (Base64Decoder::decodeGroups(stripped, len, nullptr) < 0)
        return nullptr;
    XMLCh* out = allocArray<XMLCh>(memMgr, len + 1);
    // The inclusive bound copies the terminating zero as well.
    for (XMLSize_t i = 0; i <= len; ++i)
        out[i] = stripped[i];
    return out;
}

} // namespace tarkelc_3_1
