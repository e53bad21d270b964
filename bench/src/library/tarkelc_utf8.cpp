// The library's UTF-8 decoder, driven the way the character reader drives it:
// blocks of output code units with their per-unit byte sizes.
#include "harness.hpp"
#include "tarkelc_utf8_headers.hpp"

namespace bench {
namespace {

using namespace tarkelc;

class Utf8Mode : public DecodeMode {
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

protected:
    std::size_t decodeBlock(const unsigned char* src, std::size_t left, char16_t* out,
                            std::size_t& used) override
    {
        try {
            XMLSize_t eaten = 0;
            XMLSize_t n = trans_->transcodeFrom(src, left, out, kBlockUnits, eaten, sizes_);
            used = eaten;
            return n;
        } catch (const XMLException& e) {
            throw ModeError("tarkelc: " + narrow(e.getMessage()));
        }
    }

private:
    XMLUTF8Transcoder* trans_ = nullptr;
    unsigned char sizes_[kBlockUnits];
};

Register<Utf8Mode> reg("tarkelc-utf8", Group::Decode, false);

} // namespace
} // namespace bench
