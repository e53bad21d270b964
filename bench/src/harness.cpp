// Parts of the harness that the modes link against.
#include "harness.hpp"

namespace bench {

std::vector<ModeInfo>& modeRegistry()
{
    static std::vector<ModeInfo> modes;
    return modes;
}

std::string narrow(const char16_t* s)
{
    std::string out;
    if (!s)
        return out;
    for (; *s; ++s) {
        std::uint32_t c = *s;
        if ((c & 0xFC00) == 0xD800 && (s[1] & 0xFC00) == 0xDC00) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
            ++s;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace bench
