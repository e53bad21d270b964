// Parts of the harness that the modes link against.
#include "harness.hpp"
#include "utf8.hpp"

namespace bench {

// Holds the tables of modes and reports, the conversion of UTF-16 messages, and the block loop
// that drives a decoder. The tables are function-local statics, so they exist at the first
// registration whatever order static objects are constructed in.
std::vector<ModeInfo>& modeRegistry()
{
    static std::vector<ModeInfo> modes;
    return modes;
}

std::vector<ReportInfo>& reportRegistry()
{
    static std::vector<ReportInfo> reports;
    return reports;
}

std::string narrow(const char16_t* s)
{
    std::string out;
    if (!s)
        return out;
    for (; *s; ++s) {
        std::uint32_t c = *s;
        // Reading s[1] is fine, as at worst it is the terminator, which fails the test. D83D DE00
        // gives U+1F600.
        if ((c & 0xFC00) == 0xD800 && (s[1] & 0xFC00) == 0xDC00) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
            ++s;
        }
        appendUTF8(out, c);
    }
    return out;
}

Counts DecodeMode::decode(const Input& in, bool hash)
{
    restart();
    Counts c;
    c.unitHash = kHashSeed;
    std::size_t pos = 0;
    while (pos < in.size) {
        std::size_t used = 0;
        std::size_t n = decodeBlock(in.data + pos, in.size - pos, out_, used);
        // Progress on either side is enough; with neither, the loop would never end.
        if (used == 0 && n == 0)
            throw ModeError("the decoder made no progress at byte " + std::to_string(pos));
        pos += used;
        c.units += n;
        if (hash) {
            c.chars += utf16Chars(out_, n);
            c.unitHash = hashUnits(c.unitHash, out_, n);
        }
    }
    return c;
}

} // namespace bench
