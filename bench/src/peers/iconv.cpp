// glibc iconv from UTF-8 to UTF-16LE, in the same output blocks as the library's decoder.
#include "harness.hpp"

#include <cerrno>
#include <iconv.h>

namespace bench {
namespace {

constexpr std::size_t kBlockUnits = 16384;

class IconvMode : public Mode {
public:
    IconvMode()
    {
        cd_ = iconv_open("UTF-16LE", "UTF-8");
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw ModeError("iconv_open UTF-8 to UTF-16LE failed");
    }
    ~IconvMode() override { iconv_close(cd_); }

    bool accepts(const Input& in) const override { return in.isUTF8; }

    void run(const Input& in) override
    {
        decode(in, false);
        in_ = &in;
    }

    // The hashing pass is separate so that the timed pass does only the decoding.
    Counts counts() override { return decode(*in_, true); }

private:
    Counts decode(const Input& in, bool hash)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(reinterpret_cast<const char*>(in.data));
        std::size_t left = in.size;
        Counts c;
        c.unitHash = kHashSeed;
        while (left > 0) {
            char* dst = reinterpret_cast<char*>(out_);
            std::size_t room = sizeof out_;
            std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            std::size_t units = (sizeof out_ - room) / 2;
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG)
                throw ModeError("iconv: invalid or incomplete UTF-8");
            c.units += units;
            if (hash) {
                c.chars += utf16Chars(out_, units);
                c.unitHash = hashUnits(c.unitHash, out_, units);
            }
        }
        return c;
    }

    iconv_t cd_;
    char16_t out_[kBlockUnits];
    const Input* in_ = nullptr;
};

Register<IconvMode> reg("iconv-utf8", Group::Decode, false);

} // namespace
} // namespace bench
