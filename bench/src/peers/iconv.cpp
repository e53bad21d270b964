// glibc iconv from UTF-8 to UTF-16LE, in the same output blocks as the library's decoder.
#include "harness.hpp"

#include <cerrno>
#include <iconv.h>

namespace bench {
namespace {

// Converts UTF-8 to UTF-16LE one output block at a time through a single iconv descriptor, opened
// in the constructor and closed in the destructor. The descriptor keeps conversion state between
// blocks, and restart puts it back to its initial state.
class IconvMode : public DecodeMode {
public:
    IconvMode()
    {
        cd_ = iconv_open("UTF-16LE", "UTF-8");
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw ModeError("iconv_open UTF-8 to UTF-16LE failed");
    }
    ~IconvMode() override { iconv_close(cd_); }

protected:
    void restart() override { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    std::size_t decodeBlock(const unsigned char* src, std::size_t left, char16_t* out,
                            std::size_t& used) override
    {
        char* in = const_cast<char*>(reinterpret_cast<const char*>(src));
        char* dst = reinterpret_cast<char*>(out);
        std::size_t room = kBlockUnits * 2;
        std::size_t r = iconv(cd_, &in, &left, &dst, &room);
        // E2BIG means that the output block is full, not that the input is bad: iconv stops before
        // the character that did not fit, and used tells the caller where to resume.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG)
            throw ModeError("iconv: invalid or incomplete UTF-8");
        used = static_cast<std::size_t>(in - reinterpret_cast<const char*>(src));
        return (kBlockUnits * 2 - room) / 2;
    }

private:
    iconv_t cd_;
};

Register<IconvMode> reg("iconv-utf8", Group::Decode, false);

} // namespace
} // namespace bench
