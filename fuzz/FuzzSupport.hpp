// Shared pieces of the fuzz targets: one-time library start-up, reading the
// fuzzer's bytes as a small stream of choices and texts, and the check that
// turns a broken invariant into a crash the fuzzer records.
#ifndef TARKELC_FUZZ_FUZZSUPPORT_HPP
#define TARKELC_FUZZ_FUZZSUPPORT_HPP

#include <tarkelc/util/PlatformUtils.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tarkelc_fuzz {

// Starts the library once per process; the fuzzers never terminate it, so
// its static data stays reachable and is not reported as a leak.
inline void initOnce()
{
    static const bool started = [] {
        tarkelc::XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)started;
}

// A broken invariant: print what was expected and abort, which libFuzzer
// records as a crash together with the input.
[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(cond)                                      \
    do {                                                      \
        if (!(cond))                                          \
            ::tarkelc_fuzz::fail(#cond, __FILE__, __LINE__);  \
    } while (0)

// Consumes the fuzzer's bytes front to back: single choices first, the rest
// as texts.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : fData(data), fSize(size) {}

    bool empty() const { return fPos >= fSize; }
    std::size_t remaining() const { return fSize - fPos; }
    const std::uint8_t* rest() const { return fData + fPos; }

    std::uint8_t byte()
    {
        return fPos < fSize ? fData[fPos++] : 0;
    }

    // A 16-bit value, little-endian; 0 past the end.
    std::uint16_t word()
    {
        const std::uint16_t lo = byte();
        return static_cast<std::uint16_t>(lo | (byte() << 8));
    }

    // Up to the next 0x00 byte (not included) or the end.
    std::string field()
    {
        std::string s;
        while (fPos < fSize && fData[fPos] != 0)
            s.push_back(static_cast<char>(fData[fPos++]));
        if (fPos < fSize)
            ++fPos;
        return s;
    }

    std::string all()
    {
        std::string s(reinterpret_cast<const char*>(fData + fPos), fSize - fPos);
        fPos = fSize;
        return s;
    }

private:
    const std::uint8_t* fData;
    std::size_t fSize;
    std::size_t fPos = 0;
};

// Bytes to UTF-16 text: ASCII stays, 0xF0..0xFF pick characters that are
// interesting to the parsers (non-ASCII letters, surrogates, specials), and
// the remaining high bytes map to Latin-1. No zero units come out, so the
// result is one zero-terminated string.
inline std::u16string toText(const std::string& bytes)
{
    static const char16_t special[16] = {
        u'\u00E9', u'\u0130', u'\u2028', u'\uFEFF', u'\uFFFE', u'\uFFFF', char16_t(0xD800), char16_t(0xDC00),
        char16_t(0xDBFF), char16_t(0xDFFF), u'\u3000', u'\u00A0', u'\u0085', u'\u4E00', u'\uFF0F', u'\u0301'};
    std::u16string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c == 0)
            out.push_back(u' ');
        else if (c >= 0xF0)
            out.push_back(special[c - 0xF0]);
        else
            out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

} // namespace tarkelc_fuzz

#endif
