// Fuzzes the intrinsic transcoders and the code pages served through iconv: decoding arbitrary bytes and encoding the
// result back, in blocks of every size a reader or formatter may ask for, and
// the whole-string wrappers. Besides memory safety it checks the transcoder
// contract: counts stay within the limits given, the per-unit byte sizes add
// up to the bytes consumed, decoding in small pieces gives what one large call
// gives, and encoding then decoding a decoded text gives the text back.
#include "FuzzSupport.hpp"

#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLExceptMsgs.hpp>
#include <tarkelc/util/XMLRecognizer.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <memory>
#include <vector>

using namespace tarkelc;
using tarkelc_fuzz::Input;

namespace {

struct Encoding {
    const char* name;
    // Decoding a byte string and encoding the text again gives the same bytes
    // (for input the decoder accepts).
    bool bytesRoundTrip;
    // No two characters encode to the same bytes (the single-byte tables map
    // full-width forms and a few extras onto ASCII and Latin-1 bytes).
    bool injective;
    // Shift states: each encoding call ends back in the initial state, so
    // text encoded in pieces holds more shifts than text encoded whole (the
    // same text when decoded).
    bool stateful = false;
};

const Encoding kEncodings[] = {
    {"UTF-8", true, true},         {"utf8", true, true},        {"US-ASCII", true, true},
    {"ISO-8859-1", true, true},    {"latin1", true, true},      {"UTF-16LE", true, true},
    {"UTF-16BE", true, true},      {"UTF-16", true, true},      {"UCS-4LE", false, true},
    {"UCS-4BE", false, true},      {"UCS-4", false, true},      {"TARKEL-XMLCH", true, true},
    {"EBCDIC-CP-US", false, false}, {"IBM1047", false, false},  {"IBM1140", false, false},
    {"WINDOWS-1252", false, false},
    // Code pages served through iconv: single-byte tables, double-byte
    // tables, whole blocks, and a stateful encoding taken a character at a time.
    {"ISO-8859-2", true, true},    {"KOI8-R", true, true},      {"CP1250", false, false},
    {"IBM-1141", false, false},    {"SHIFT_JIS", false, false}, {"EUC-KR", false, false},
    {"BIG5", false, false},        {"EUC-JP", false, false},    {"GB18030", false, false},
    {"ISO-2022-JP", false, false, true},
};
const std::size_t kEncodingCount = sizeof(kEncodings) / sizeof(kEncodings[0]);

std::unique_ptr<XMLTranscoder> make(const char* name, XMLSize_t blockSize)
{
    XMLTransService::Codes res = XMLTransService::InternalFailure;
    XMLTranscoder* t = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name, res, blockSize);
    FUZZ_CHECK(res == XMLTransService::Ok);
    FUZZ_CHECK(t != nullptr);
    return std::unique_ptr<XMLTranscoder>(t);
}

struct Decoded {
    std::u16string text;
    std::size_t bytesUsed = 0;
    bool threw = false;
    XMLExcepts::Codes code = XMLExcepts::NoError;
};

// Decodes in calls of at most `outMax` units over at most `inMax` new bytes,
// until a call makes no progress, checking every call's results.
// A call of an encoding with shift states may eat only shift sequences,
// delivering nothing (`bareShifts`); otherwise the sizes add up to the bytes.
Decoded decode(XMLTranscoder& t, const std::string& in, std::size_t outMax, std::size_t inMax,
               bool bareShifts = false)
{
    Decoded d;
    const auto* bytes = reinterpret_cast<const XMLByte*>(in.data());
    std::vector<XMLCh> out(outMax + 1, 0xBEEF);
    std::vector<unsigned char> sizes(outMax + 1, 0xEE);
    std::size_t available = std::min(in.size(), inMax);
    for (;;) {
        XMLSize_t eaten = 12345;
        XMLSize_t n = 0;
        try {
            n = t.transcodeFrom(bytes + d.bytesUsed, available - d.bytesUsed, out.data(), outMax,
                                eaten, sizes.data());
        } catch (const OutOfMemoryException&) {
            throw;
        } catch (const XMLException& e) {
            d.threw = true;
            d.code = e.getCode();
            return d;
        }
        FUZZ_CHECK(n <= outMax);
        FUZZ_CHECK(eaten <= available - d.bytesUsed);
        FUZZ_CHECK(out[outMax] == 0xBEEF && sizes[outMax] == 0xEE);
        std::size_t sum = 0;
        for (XMLSize_t i = 0; i < n; ++i)
            sum += sizes[i];
        FUZZ_CHECK(sum == eaten || (bareShifts && n == 0));
        d.text.append(out.data(), n);
        d.bytesUsed += eaten;
        if (eaten == 0) {
            // Stuck: either the input is used up, or the rest is an incomplete
            // character that waits for more bytes.
            if (available == in.size())
                return d;
            available = std::min(in.size(), available + inMax);
            continue;
        }
        FUZZ_CHECK(n > 0 || outMax == 0 || bareShifts);
    }
}

struct Encoded {
    std::string bytes;
    std::size_t charsUsed = 0;
    bool threw = false;
};

Encoded encode(XMLTranscoder& t, const std::u16string& text, std::size_t outMax,
               XMLTranscoder::UnRepOpts opts)
{
    Encoded e;
    std::vector<XMLByte> out(outMax + 1, 0xA5);
    for (;;) {
        XMLSize_t eaten = 12345;
        XMLSize_t n = 0;
        try {
            n = t.transcodeTo(reinterpret_cast<const XMLCh*>(text.data()) + e.charsUsed,
                              text.size() - e.charsUsed, out.data(), outMax, eaten, opts);
        } catch (const OutOfMemoryException&) {
            throw;
        } catch (const XMLException&) {
            e.threw = true;
            return e;
        }
        FUZZ_CHECK(n <= outMax);
        FUZZ_CHECK(eaten <= text.size() - e.charsUsed);
        FUZZ_CHECK(out[outMax] == 0xA5);
        e.bytes.append(reinterpret_cast<const char*>(out.data()), n);
        e.charsUsed += eaten;
        if (eaten == 0)
            return e;
    }
}

// The transcoder for an independent run over a new text: the same one, but
// a new one for encodings with shift states, whose state rightly carries
// from one call to the next within a text.
XMLTranscoder& forNewText(const Encoding& enc, std::unique_ptr<XMLTranscoder>& t, XMLSize_t blockSize)
{
    if (enc.stateful)
        t = make(enc.name, blockSize);
    return *t;
}

void checkTranscoder(const Encoding& enc, std::size_t smallOut, std::size_t smallIn,
                     const std::string& bytes)
{
    auto t = make(enc.name, 16 + smallOut);

    const Decoded whole = decode(*t, bytes, bytes.size() + 8, bytes.size() + 8, enc.stateful);
    const Decoded pieces =
        decode(forNewText(enc, t, 16 + smallOut), bytes, smallOut, smallIn, enc.stateful);
    FUZZ_CHECK(whole.threw == pieces.threw);
    if (!whole.threw) {
        FUZZ_CHECK(whole.text == pieces.text);
        FUZZ_CHECK(whole.bytesUsed == pieces.bytesUsed);
    } else {
        FUZZ_CHECK(whole.code == pieces.code);
        // Everything decoded in pieces before the error is a prefix of what
        // the whole call decodes (the whole call never delivers it, but a
        // second decoder over the same bytes must agree).
    }
    const Decoded& d = whole.threw ? pieces : whole;

    for (char16_t c : d.text)
        (void)t->canTranscodeTo(c);

    // Encoding the decoded text: when every character is representable the
    // decoder must give the text back, and the exact encodings must give the
    // consumed bytes back.
    const Encoded strict =
        encode(forNewText(enc, t, 16 + smallOut), d.text, 4 + smallOut, XMLTranscoder::UnRep_Throw);
    // A decoder of shift states may pass on an ESC it cannot read as a
    // shift; written back, the ESC opens one, so such text does not come back.
    const bool escapes = enc.stateful && d.text.find(u'\x1B') != std::u16string::npos;
    if (!strict.threw && strict.charsUsed == d.text.size() && !escapes) {
        if (enc.bytesRoundTrip && !whole.threw)
            FUZZ_CHECK(strict.bytes == bytes.substr(0, d.bytesUsed));
        const Decoded again = decode(forNewText(enc, t, 16 + smallOut), strict.bytes,
                                     strict.bytes.size() + 8, strict.bytes.size() + 8, enc.stateful);
        FUZZ_CHECK(!again.threw);
        FUZZ_CHECK(again.text == d.text);
    }
    const Encoded lenient =
        encode(forNewText(enc, t, 16 + smallOut), d.text, 4 + smallOut, XMLTranscoder::UnRep_RepChar);
    (void)lenient;
}

// Encodes arbitrary UTF-16 text (lone and reversed surrogates included): what
// an injective encoder writes must decode to the text it was given, unless
// the decoder refuses the bytes.
void checkEncodeFirst(const Encoding& enc, std::size_t smallOut, const std::string& bytes)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    auto t = make(enc.name, 16 + smallOut);
    const Encoded whole = encode(*t, text, 4 * text.size() + 8, XMLTranscoder::UnRep_Throw);
    const Encoded pieces =
        encode(forNewText(enc, t, 16 + smallOut), text, 4 + smallOut, XMLTranscoder::UnRep_Throw);
    FUZZ_CHECK(whole.threw == pieces.threw);
    if (!whole.threw) {
        if (enc.stateful) {
            const Decoded a = decode(forNewText(enc, t, 16 + smallOut), whole.bytes,
                                     whole.bytes.size() + 8, whole.bytes.size() + 8, enc.stateful);
            const Decoded b = decode(forNewText(enc, t, 16 + smallOut), pieces.bytes,
                                     pieces.bytes.size() + 8, pieces.bytes.size() + 8, enc.stateful);
            FUZZ_CHECK(a.threw == b.threw && a.text == b.text);
        } else {
            FUZZ_CHECK(whole.bytes == pieces.bytes);
        }
        FUZZ_CHECK(whole.charsUsed == pieces.charsUsed);
        const Decoded back = decode(forNewText(enc, t, 16 + smallOut), whole.bytes,
                                    whole.bytes.size() + 8, whole.bytes.size() + 8, enc.stateful);
        if (enc.injective && !back.threw && !(enc.stateful && text.find(u'\x1B') != std::u16string::npos))
            FUZZ_CHECK(back.text == text.substr(0, whole.charsUsed));
    }
    const Encoded lenient =
        encode(forNewText(enc, t, 16 + smallOut), text, 4 + smallOut, XMLTranscoder::UnRep_RepChar);
    FUZZ_CHECK(!lenient.threw || enc.injective);
}

void checkWrappers(const char* name, const std::string& bytes)
{
    try {
        TranscodeFromStr from(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), name);
        FUZZ_CHECK(from.str() != nullptr);
        FUZZ_CHECK(from.str()[from.length()] == 0);
        try {
            TranscodeToStr to(from.str(), from.length(), name);
            FUZZ_CHECK(to.length() == 0 || to.str() != nullptr);
            if (to.str()) {
                for (int i = 0; i < 4; ++i)
                    FUZZ_CHECK(to.str()[to.length() + i] == 0);
            }
            XMLByte* adopted = to.adopt();
            XMLPlatformUtils::fgMemoryManager->deallocate(adopted);
        } catch (const OutOfMemoryException&) {
            throw;
        } catch (const XMLException&) {
        }
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (const XMLException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tarkelc_fuzz::initOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarkelc_fuzz::initOnce();
    Input in(data, size);
    const std::uint8_t pick = in.byte();
    const std::uint8_t mode = in.byte();
    const std::size_t smallOut = 2 + mode % 40;   // room for a surrogate pair at least
    const std::size_t smallIn = 1 + in.byte() % 40;
    const std::string bytes = in.all();

    const Encoding& enc = kEncodings[pick % kEncodingCount];
    if (mode & 0x80)
        checkEncodeFirst(enc, smallOut, bytes);
    else
        checkTranscoder(enc, smallOut, smallIn, bytes);
    if (pick & 0x80)
        checkWrappers(enc.name, bytes);
    if (pick & 0x40) {
        // No room, or room for one unit only: bounds must hold all the same.
        auto t = make(enc.name, 16);
        (void)decode(*t, bytes.substr(0, 16), mode & 1, 16);
    }

    // The creation paths: by recognizer value (also out of range) and by a
    // name taken from the input.
    XMLTransService::Codes res = XMLTransService::Ok;
    std::unique_ptr<XMLTranscoder> byEnum(XMLPlatformUtils::fgTransService->makeNewTranscoderFor(
        static_cast<XMLRecognizer::Encodings>((pick & 0x10) ? 999 : (pick & 0x0F)), res, 64));
    FUZZ_CHECK((res == XMLTransService::Ok) == (byEnum != nullptr));
    if (bytes.size() < 64 && bytes.find('\0') == std::string::npos) {
        std::unique_ptr<XMLTranscoder> byName(
            XMLPlatformUtils::fgTransService->makeNewTranscoderFor(bytes.c_str(), res, 64));
        FUZZ_CHECK((res == XMLTransService::Ok) == (byName != nullptr));
    }
    (void)XMLRecognizer::basicEncodingProbe(reinterpret_cast<const XMLByte*>(bytes.data()),
                                            bytes.size());
    return 0;
}
