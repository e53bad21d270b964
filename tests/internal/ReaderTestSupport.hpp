// Helpers for the reader tests: a byte stream that hands out its bytes in
// chosen block sizes, and encoders that turn UTF-16 test text into the byte
// forms the reader has to decode.
#ifndef TARKELC_TESTS_READERTESTSUPPORT_HPP
#define TARKELC_TESTS_READERTESTSUPPORT_HPP

#include <tarkelc/util/BinInputStream.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace tarkelc_tests {

using Bytes = std::vector<unsigned char>;

// Delivers its bytes in blocks whose sizes cycle through `blocks`
// (for example {1} for one byte at a time, {7, 3, 11} for odd blocks).
class ChunkedStream : public tarkelc::BinInputStream {
public:
    // `deleted`, when given, is set by the destructor.
    ChunkedStream(Bytes data, std::vector<std::size_t> blocks, bool* deleted = nullptr)
        : fData(std::move(data)), fBlocks(std::move(blocks)), fDeleted(deleted)
    {
    }

    // Lets a test check that the stream's owner has really deleted it.
    ~ChunkedStream() override
    {
        if (fDeleted)
            *fDeleted = true;
    }

    tarkelc::XMLFilePos curPos() const override { return fPos; }

    // Gives the smallest of what is left, the current block and maxToRead; zero means the end. Ten
    // bytes with blocks {7, 3, 11} and a large buffer arrive as 7, then 3, then 0.
    tarkelc::XMLSize_t readBytes(tarkelc::XMLByte* const toFill, const tarkelc::XMLSize_t maxToRead) override
    {
        std::size_t n = fData.size() - fPos;
        // An empty list has to be kept away from the modulo below, which would divide by zero.
        if (!fBlocks.empty()) {
            // The index moves on with each call, even when the buffer cuts the block short. Sizes
            // must be above zero, as a zero block would look like the end of the data.
            const std::size_t block = fBlocks[fNextBlock++ % fBlocks.size()];
            if (n > block)
                n = block;
        }
        if (n > maxToRead)
            n = maxToRead;
        if (n)
            std::memcpy(toFill, fData.data() + fPos, n);
        fPos += n;
        return n;
    }

    const tarkelc::XMLCh* getContentType() const override { return nullptr; }

private:
    // The stream's own copy, so it does not depend on the source that made it.
    Bytes fData;
    std::vector<std::size_t> fBlocks;
    bool* fDeleted;
    std::size_t fPos = 0;
    std::size_t fNextBlock = 0;
};

// The ways every multi-byte test document is fed to the reader.
inline const std::vector<std::vector<std::size_t>>& chunkings()
{
    // The empty list delivers whole buffers and {1} splits any multi-byte character. The uneven
    // sizes put block ends at changing offsets: {2, 5} ends blocks after 2, 7, 9 and 14 bytes.
    static const std::vector<std::vector<std::size_t>> all = {{}, {1}, {7, 3, 11}, {2, 5}};
    return all;
}

inline Bytes ascii(const char* text)
{
    // Copies up to the first zero byte without conversion, so escaped bytes above 0x7F pass
    // through as they are.
    return Bytes(text, text + std::strlen(text));
}

// Code points of a UTF-16 text (pairs joined).
inline std::vector<char32_t> codePoints(const std::u16string& text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Text has to hold proper pairs: the unit after a high surrogate is taken as its low half.
        // A high surrogate at the very end is passed on alone.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            // For D83D DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

inline Bytes utf8(const std::u16string& text)
{
    Bytes out;
    // Works on joined code points, since a surrogate pair must become one four-byte sequence:
    // U+1F600 gives F0 9F 98 80.
    for (char32_t c : codePoints(text)) {
        if (c < 0x80) {
            out.push_back(static_cast<unsigned char>(c));
        } else if (c < 0x800) {
            // For U+00E9 the top bits give 0xC3 and the low six bits 0xA9.
            out.push_back(static_cast<unsigned char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // For U+20AC the bytes are E2 82 AC.
            out.push_back(static_cast<unsigned char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<unsigned char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

inline Bytes utf16(const std::u16string& text, bool bigEndian, bool bom)
{
    Bytes out;
    // Writes single UTF-16 units, so surrogate pairs need no joining here.
    auto put = [&](char16_t u) {
        if (bigEndian) {
            out.push_back(static_cast<unsigned char>(u >> 8));
            out.push_back(static_cast<unsigned char>(u & 0xFF));
        } else {
            out.push_back(static_cast<unsigned char>(u & 0xFF));
            out.push_back(static_cast<unsigned char>(u >> 8));
        }
    };
    // The mark goes through put like the text, so its bytes follow the chosen order: FE FF or FF
    // FE.
    if (bom)
        put(0xFEFF);
    for (char16_t u : text)
        put(u);
    return out;
}

inline Bytes ucs4(const std::u16string& text, bool bigEndian, bool bom)
{
    Bytes out;
    auto put = [&](char32_t c) {
        for (int i = 0; i < 4; ++i) {
            // The shifts run 24, 16, 8, 0 for big-endian and 0, 8, 16, 24 for little-endian, so
            // 'A' becomes 00 00 00 41 or 41 00 00 00.
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            out.push_back(static_cast<unsigned char>((c >> shift) & 0xFF));
        }
    };
    if (bom)
        put(0xFEFF);
    // Pairs are joined first, because UCS-4 stores a character in a single four-byte unit.
    for (char32_t c : codePoints(text))
        put(c);
    return out;
}

inline Bytes latin1(const std::u16string& text)
{
    Bytes out;
    // Keeps the low byte of a unit, so the result is exact only up to U+00FF.
    for (char16_t u : text)
        out.push_back(static_cast<unsigned char>(u));
    return out;
}

// EBCDIC code page 037 for the characters the tests use.
inline Bytes ebcdic037(const std::u16string& text)
{
    Bytes out;
    for (char16_t u : text) {
        // The value kept by characters that no branch below handles.
        unsigned char b = 0x6F; // '?'
        // EBCDIC letters lie in three runs with gaps between them: 'i' is 0x89 but 'j' is 0x91.
        // One offset for the whole alphabet would therefore be wrong.
        if (u >= u'a' && u <= u'i') b = static_cast<unsigned char>(0x81 + (u - u'a'));
        else if (u >= u'j' && u <= u'r') b = static_cast<unsigned char>(0x91 + (u - u'j'));
        else if (u >= u's' && u <= u'z') b = static_cast<unsigned char>(0xA2 + (u - u's'));
        else if (u >= u'A' && u <= u'I') b = static_cast<unsigned char>(0xC1 + (u - u'A'));
        else if (u >= u'J' && u <= u'R') b = static_cast<unsigned char>(0xD1 + (u - u'J'));
        else if (u >= u'S' && u <= u'Z') b = static_cast<unsigned char>(0xE2 + (u - u'S'));
        else if (u >= u'0' && u <= u'9') b = static_cast<unsigned char>(0xF0 + (u - u'0'));
        else {
            switch (u) {
            case u' ': b = 0x40; break;
            case u'.': b = 0x4B; break;
            case u'<': b = 0x4C; break;
            case u'/': b = 0x61; break;
            case u'-': b = 0x60; break;
            case u'>': b = 0x6E; break;
            case u'?': b = 0x6F; break;
            case u'=': b = 0x7E; break;
            case u'"': b = 0x7F; break;
            case u'\n': b = 0x25; break;
            default: break;
            }
        }
        out.push_back(b);
    }
    return out;
}

// ASCII view of a library string, for messages and comparisons.
inline std::string narrow(const tarkelc::XMLCh* s)
{
    std::string out;
    // A null pointer gives an empty string, so tests that care about null check the pointer
    // itself. Units above 0x7F become '?', so different characters can compare equal.
    for (; s && *s; ++s)
        out += *s < 0x80 ? static_cast<char>(*s) : '?';
    return out;
}

// The first argument is taken by value: the caller's bytes stay unchanged, and passing the same
// vector twice works.
inline Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace tarkelc_tests

#endif
