// The library's UTF-8 decoder, driven the way the character reader drives it:
// blocks of output code units with their per-unit byte sizes.
#include "harness.hpp"
#include "tarkelc_utf8_headers.hpp"

namespace bench {
namespace {

using namespace tarkelc;

constexpr XMLSize_t kBlockUnits = 16384;

class Utf8Mode : public Mode {
public:
    Utf8Mode()
    {
        XMLPlatformUtils::Initialize();
        trans_ = new XMLUTF8Transcoder(u"UTF-8", kBlockUnits, XMLPlatformUtils::fgMemoryManager);
    }
    ~Utf8Mode() override
    {
        delete trans_;
        XMLPlatformUtils::Terminate();
    }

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
        Counts c;
        c.unitHash = kHashSeed;
        XMLSize_t pos = 0;
        try {
            while (pos < in.size) {
                XMLSize_t used = 0;
                XMLSize_t n = trans_->transcodeFrom(in.data + pos, in.size - pos, out_, kBlockUnits,
                                                    used, sizes_);
                if (used == 0)
                    throw ModeError("the decoder consumed nothing at byte " + std::to_string(pos));
                pos += used;
                c.units += n;
                if (hash) {
                    c.chars += utf16Chars(out_, n);
                    c.unitHash = hashUnits(c.unitHash, out_, n);
                }
            }
        } catch (const XMLException& e) {
            throw ModeError("tarkelc: " + narrow(e.getMessage()));
        }
        return c;
    }

    XMLUTF8Transcoder* trans_ = nullptr;
    XMLCh out_[kBlockUnits];
    unsigned char sizes_[kBlockUnits];
    const Input* in_ = nullptr;
};

Register<Utf8Mode> reg("tarkelc-utf8", Group::Decode, false);

} // namespace
} // namespace bench
