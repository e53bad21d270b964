// The benchmark harness: what a mode is, what it counts, and how modes register.
//
// One process runs one mode on one document. The harness reads the whole file
// into memory, then calls prepare (untimed), run (timed) and finish (untimed)
// as often as asked. A mode's counts are what the run saw, so that every parser
// must do the same work and the runner can check them against each other.
#ifndef TARKELC_BENCH_HARNESS_HPP
#define TARKELC_BENCH_HARNESS_HPP

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

struct Input {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::string path;
    bool isUTF8 = true;   // no UTF-16 byte order mark at the start, no other encoding declared
    std::string encoding; // the declared encoding, upper case; empty when none
};

// What a parse delivers. chars and attrChars are Unicode code points, so that
// parsers reporting UTF-8 and parsers reporting UTF-16 can be compared.
struct Counts {
    std::uint64_t elements = 0;
    std::uint64_t attributes = 0;   // without namespace declarations
    std::uint64_t nsDecls = 0;
    std::uint64_t chars = 0;        // character data inside the root element
    std::uint64_t attrChars = 0;    // attribute values, declarations excluded
    // Decoding modes: UTF-16 code units produced and a hash of them.
    std::uint64_t units = 0;
    std::uint64_t unitHash = 0;
};

// The groups whose counts must agree on one document.
enum class Group { Parse, Serialize, Decode };

class Mode {
public:
    virtual ~Mode() = default;
    virtual bool accepts(const Input&) const { return true; }
    virtual void prepare(const Input&) {}
    virtual void run(const Input& in) = 0;
    virtual void finish() {}
    // Counts of the last run (for serializers: of their output parsed again).
    virtual Counts counts() = 0;
};

// A decoder from UTF-8 to UTF-16 run over the whole document in output blocks,
// the way a character reader drives it.
class DecodeMode : public Mode {
public:
    static constexpr std::size_t kBlockUnits = 16384;

    bool accepts(const Input& in) const override { return in.isUTF8; }
    void run(const Input& in) override
    {
        decode(in, false);
        in_ = &in;
    }
    // The hashing pass is separate so that the timed pass does only the decoding.
    Counts counts() override { return decode(*in_, true); }

protected:
    virtual void restart() {}
    // Decodes from at most `left` bytes into `out` (kBlockUnits units); returns the
    // units written and sets `used` to the bytes consumed.
    virtual std::size_t decodeBlock(const unsigned char* src, std::size_t left, char16_t* out,
                                    std::size_t& used) = 0;

private:
    Counts decode(const Input& in, bool hash);

    char16_t out_[kBlockUnits];
    const Input* in_ = nullptr;
};

struct ModeInfo {
    const char* name;
    Group group;
    bool isDOM;   // peak memory is measured for these
    std::unique_ptr<Mode> (*make)();
};

std::vector<ModeInfo>& modeRegistry();

// A measurement that reads no document: it builds what it measures, prints one
// JSON line and returns the exit status; quick asks for a smaller run.
struct ReportInfo {
    const char* name;
    int (*run)(bool quick);
};

std::vector<ReportInfo>& reportRegistry();

struct RegisterReport {
    RegisterReport(const char* name, int (*run)(bool quick)) { reportRegistry().push_back({name, run}); }
};

// A library mode that was not built, and why (the table is generated at configure time).
struct Unavailable {
    const char* name;
    const char* group;
    int isDOM;
    const char* reason;
};

template <typename T>
struct Register {
    Register(const char* name, Group group, bool isDOM)
    {
        modeRegistry().push_back({name, group, isDOM, [] { return std::unique_ptr<Mode>(new T()); }});
    }
};

// Counts the parse of a serializer's output; implemented with the reference peer.
Counts recount(const unsigned char* data, std::size_t size);

// Code points in UTF-8: every byte that is not a continuation byte.
inline std::uint64_t utf8Chars(const char* s, std::size_t n)
{
    std::uint64_t c = 0;
    for (std::size_t i = 0; i < n; ++i)
        c += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    return c;
}

inline std::uint64_t utf8Chars(const char* s)
{
    std::uint64_t c = 0;
    for (; *s; ++s)
        c += (static_cast<unsigned char>(*s) & 0xC0) != 0x80;
    return c;
}

// Code points in UTF-16: every unit that is not a low surrogate.
inline std::uint64_t utf16Chars(const char16_t* s, std::size_t n)
{
    std::uint64_t c = 0;
    for (std::size_t i = 0; i < n; ++i)
        c += (s[i] & 0xFC00) != 0xDC00;
    return c;
}

inline std::uint64_t utf16Chars(const char16_t* s)
{
    std::uint64_t c = 0;
    for (; *s; ++s)
        c += (*s & 0xFC00) != 0xDC00;
    return c;
}

// FNV-1a over 16-bit units, carried across chunks.
inline std::uint64_t hashUnits(std::uint64_t h, const char16_t* s, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        h ^= s[i];
        h *= 0x100000001B3ull;
    }
    return h;
}
constexpr std::uint64_t kHashSeed = 0xCBF29CE484222325ull;

// A UTF-16 text as UTF-8, for messages.
std::string narrow(const char16_t* s);

// Why a run failed, with the library's own message.
class ModeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace bench

#endif
