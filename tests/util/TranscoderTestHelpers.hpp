// Shared pieces of the transcoder tests: a fixture that initialises the
// library, whole-buffer decode/encode loops, iconv as an independent oracle,
// and a check for the exception a call raises.
#ifndef TARKELC_TESTS_TRANSCODERTESTHELPERS_HPP
#define TARKELC_TESTS_TRANSCODERTESTHELPERS_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/XMLException.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <memory>
#include <string>
#include <vector>

namespace transcoder_test {

using namespace tarkelc;

using Bytes = std::vector<XMLByte>;
using Units = std::u16string;

// The library is set up once per suite, not once per test, so settings a test changes stay in
// force for the next one unless it restores them.
class TranscoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }

    // For names that must be known. Failed expectations here do not stop the test, so the result
    // can be null, and a caller unsure of the name should check it.
    static std::unique_ptr<XMLTranscoder> make(const XMLCh* name, XMLSize_t blockSize = 1024)
    {
        // Starts as a failure, so Ok has to come from the factory.
        XMLTransService::Codes res = XMLTransService::InternalFailure;
        XMLTranscoder* t = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name, res, blockSize);
        EXPECT_EQ(res, XMLTransService::Ok);
        EXPECT_NE(t, nullptr);
        return std::unique_ptr<XMLTranscoder>(t);
    }
};

struct Decoded {
    Units units;
    // One entry per unit: the number of input bytes it came from. It is 0 for the second half of a
    // surrogate pair decoded from a single UCS-4 value.
    std::vector<unsigned char> sizes;
    // Less than the input size when decoding stopped early, so tests compare the two to find
    // leftover bytes.
    XMLSize_t bytesUsed = 0;
};

// Decodes in calls of at most `block` units, as a reader would, until a call
// makes no progress.
inline Decoded decodeAll(XMLTranscoder& t, const Bytes& in, XMLSize_t block = 4096)
{
    Decoded d;
    std::vector<XMLCh> buf(block);
    std::vector<unsigned char> sizes(block);
    while (d.bytesUsed < in.size()) {
        XMLSize_t eaten = 0;
        const XMLSize_t n = t.transcodeFrom(in.data() + d.bytesUsed, in.size() - d.bytesUsed,
                                            buf.data(), block, eaten, sizes.data());
        d.units.append(buf.data(), n);
        d.sizes.insert(d.sizes.end(), sizes.begin(), sizes.begin() + static_cast<long>(n));
        d.bytesUsed += eaten;
        // Without this stop a partial sequence at the end would loop for ever.
        if (eaten == 0)
            break;
    }
    return d;
}

// The mirror image of decodeAll. It also ends at a call that consumes nothing, and then returns
// what was encoded so far without an error.
inline Bytes encodeAll(XMLTranscoder& t, const Units& in,
                       XMLTranscoder::UnRepOpts opts = XMLTranscoder::UnRep_Throw,
                       XMLSize_t block = 4096)
{
    Bytes out;
    std::vector<XMLByte> buf(block);
    XMLSize_t done = 0;
    while (done < in.size()) {
        XMLSize_t eaten = 0;
        const XMLSize_t n = t.transcodeTo(in.data() + done, in.size() - done, buf.data(), block,
                                          eaten, opts);
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<long>(n));
        done += eaten;
        if (eaten == 0)
            break;
    }
    return out;
}

// Converts with glibc iconv; false when iconv refuses any of the input.
inline bool iconvConvert(const char* from, const char* to, const Bytes& in, Bytes& out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Room for four output bytes per input byte and 16 spare, so one byte gets 20.
    out.assign(in.size() * 4 + 16, 0);
    char* inp = const_cast<char*>(reinterpret_cast<const char*>(in.data()));
    size_t inLeft = in.size();
    char* outp = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    // Trims to the bytes written. After a refusal, out still holds what was converted before it.
    out.resize(out.size() - outLeft);
    return r != static_cast<size_t>(-1);
}

inline Bytes unitsToBytesLE(const Units& u)
{
    Bytes b;
    for (XMLCh c : u) {
        b.push_back(static_cast<XMLByte>(c & 0xFF));
        b.push_back(static_cast<XMLByte>(c >> 8));
    }
    return b;
}

inline Units bytesLEToUnits(const Bytes& b)
{
    Units u;
    // Comparing i + 1 avoids the wrap that size() - 1 would suffer on an empty vector, and drops
    // an odd last byte.
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        u.push_back(static_cast<XMLCh>(b[i] | (b[i + 1] << 8)));
    return u;
}

// Every Unicode scalar value (no surrogate code points) as UTF-16.
inline Units allScalarValues()
{
    Units u;
    for (XMLUInt32 c = 0; c < 0x110000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c < 0x10000) {
            u.push_back(static_cast<XMLCh>(c));
        } else {
            // For U+1F600 the offset is 0xF600: its upper bits 0x3D give 0xD83D, its lower ten
            // bits 0x200 give 0xDE00.
            u.push_back(static_cast<XMLCh>(0xD800 + ((c - 0x10000) >> 10)));
            u.push_back(static_cast<XMLCh>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return u;
}

// Runs f, which must throw Exc with the given code and message.
template <class Exc, class F>
void expectThrows(F&& f, XMLExcepts::Codes code, const Units& message)
{
    try {
        f();
        ADD_FAILURE() << "no exception (expected code " << code << ")";
    } catch (const Exc& e) {
        EXPECT_EQ(e.getCode(), code);
        EXPECT_EQ(Units(e.getMessage()), message);
    }
}

} // namespace transcoder_test

#endif
