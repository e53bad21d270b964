/*
 * Converts zero-terminated strings between host-order UTF-16 and one code set through a pair of
 * iconv descriptors, one per direction. All sizing and conversion goes through convert, which
 * either counts output bytes or writes them. The overloads that allocate run it twice, first to
 * size the buffer and then to fill it. Input that iconv rejects is replaced rather than reported,
 * so a false result from transcode means that the buffer was too small.
 */
#include <tarkelc/util/Transcoders/Iconv/IconvLCPTranscoder.hpp>
#include <tarkelc/util/MemoryManager.hpp>
#include <tarkelc/util/Mutexes.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace tarkelc_3_1 {

namespace {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
// The byte order is named explicitly so that iconv neither emits nor expects a byte-order mark.
const char kHostUTF16[] = "UTF-16BE";
// U+FFFD in host byte order, because convert copies these bytes into the output unchanged.
const char kWideRepl[] = {'\xFF', '\xFD'};
#else
const char kHostUTF16[] = "UTF-16LE";
const char kWideRepl[] = {'\xFD', '\xFF'};
#endif
const char kNarrowRepl[] = {'?'};

// iconv_open reports failure with this value, so a null test would miss it.
const iconv_t kBadDescriptor = reinterpret_cast<iconv_t>(-1);

inline iconv_t desc(void* p)
{
    return static_cast<iconv_t>(p);
}
} // namespace

IconvLCPTranscoder* IconvLCPTranscoder::create(const char* const codeset, MemoryManager* const manager)
{
    iconv_t toWide = iconv_open(kHostUTF16, codeset);
    if (toWide == kBadDescriptor)
        return nullptr;
    iconv_t fromWide = iconv_open(codeset, kHostUTF16);
    if (fromWide == kBadDescriptor) {
        iconv_close(toWide);
        return nullptr;
    }
    try {
        // The constructor allocates a mutex and may throw. The destructor does not run in that
        // case, so the handler has to close both descriptors.
        return new (manager) IconvLCPTranscoder(toWide, fromWide, manager);
    } catch (...) {
        iconv_close(toWide);
        iconv_close(fromWide);
        throw;
    }
}

IconvLCPTranscoder::IconvLCPTranscoder(void* toWide, void* fromWide, MemoryManager* manager)
    : fToWide(toWide), fFromWide(fromWide), fMutex(new (manager) XMLMutex(manager))
{
}

IconvLCPTranscoder::~IconvLCPTranscoder()
{
    iconv_close(desc(fToWide));
    iconv_close(desc(fFromWide));
    delete fMutex;
}

// Returns the bytes produced, excluding any terminator. A null out selects counting, where outCap
// is ignored and complete stays true. inUnit is the number of input bytes skipped for each
// replacement.
XMLSize_t IconvLCPTranscoder::convert(void* cd, const char* in, XMLSize_t inLen, char* out,
                                      XMLSize_t outCap, XMLSize_t inUnit, const char* repl,
                                      XMLSize_t replLen, bool& complete)
{
    // A descriptor carries shift state between iconv calls, so a whole conversion must run under
    // the lock.
    XMLMutexLock lock(fMutex);
    // Returns the descriptor to its initial state, since an earlier call may have stopped midway
    // for lack of room.
    iconv(desc(cd), nullptr, nullptr, nullptr, nullptr);

    char scratch[256];
    // Counting reuses scratch for each chunk: 600 ASCII characters widen to 1200 bytes, counted as
    // four chunks of 256 and one of 176.
    const bool counting = out == nullptr;
    char* inp = const_cast<char*>(in);
    size_t inLeft = inLen;
    XMLSize_t produced = 0;
    complete = true;
    for (;;) {
        char* outp = counting ? scratch : out + produced;
        size_t outLeft = counting ? sizeof(scratch) : outCap - produced;
        const size_t room = outLeft;
        // With the input used up, a last call writes any closing shift sequence.
        const bool flushing = inLeft == 0;
        const size_t r = flushing ? iconv(desc(cd), nullptr, nullptr, &outp, &outLeft)
                                  : iconv(desc(cd), &inp, &inLeft, &outp, &outLeft);
        produced += room - outLeft;
        if (r != static_cast<size_t>(-1)) {
            if (flushing)
                return produced;
            // All input is consumed now, so the next pass flushes.
            continue;
        }
        if (errno == E2BIG) {
            if (counting)
                continue;
            complete = false;
            return produced;
        }
        // Undecodable or unrepresentable input, or a sequence cut by the end:
        // stand in the replacement for one input unit.
        if (!counting) {
            // A replacement is written whole or not at all, so wide output cannot end in half a
            // unit.
            if (outCap - produced < replLen) {
                complete = false;
                return produced;
            }
            std::memcpy(out + produced, repl, replLen);
        }
        produced += replLen;
        const size_t skip = std::min(inUnit, inLeft);
        inp += skip;
        inLeft -= skip;
    }
}

XMLSize_t IconvLCPTranscoder::calcRequiredSize(const XMLCh* srcText, MemoryManager*)
{
    if (!srcText)
        return 0;
    bool complete;
    return convert(fFromWide, reinterpret_cast<const char*>(srcText),
                   XMLString::stringLen(srcText) * sizeof(XMLCh), nullptr, 0, sizeof(XMLCh),
                   kNarrowRepl, sizeof(kNarrowRepl), complete);
}

XMLSize_t IconvLCPTranscoder::calcRequiredSize(const char* srcText, MemoryManager*)
{
    if (!srcText)
        return 0;
    bool complete;
    // convert counts bytes, while callers expect code units.
    return convert(fToWide, srcText, std::strlen(srcText), nullptr, 0, 1, kWideRepl,
                   sizeof(kWideRepl), complete)
           / sizeof(XMLCh);
}

bool IconvLCPTranscoder::transcode(const XMLCh* toTranscode, char* toFill, XMLSize_t maxChars,
                                   MemoryManager*)
{
    if (!toTranscode) {
        toFill[0] = 0;
        return true;
    }
    bool complete;
    const XMLSize_t n = convert(fFromWide, reinterpret_cast<const char*>(toTranscode),
                                XMLString::stringLen(toTranscode) * sizeof(XMLCh), toFill, maxChars,
                                sizeof(XMLCh), kNarrowRepl, sizeof(kNarrowRepl), complete);
    // The terminator lies outside maxChars, so toFill needs maxChars + 1 elements. It is written
    // even when the text was cut short.
    toFill[n] = 0;
    return complete;
}

bool IconvLCPTranscoder::transcode(const char* toTranscode, XMLCh* toFill, XMLSize_t maxChars,
                                   MemoryManager*)
{
    if (!toTranscode) {
        toFill[0] = 0;
        return true;
    }
    bool complete;
    const XMLSize_t n = convert(fToWide, toTranscode, std::strlen(toTranscode),
                                reinterpret_cast<char*>(toFill), maxChars * sizeof(XMLCh), 1,
                                kWideRepl, sizeof(kWideRepl), complete);
    // With maxChars 3, "abcde" yields 6 bytes, the terminator goes to index 3, and the result is
    // false.
    toFill[n / sizeof(XMLCh)] = 0;
    return complete;
}

XMLCh* IconvLCPTranscoder::transcode(const char* toTranscode, MemoryManager* manager)
{
    if (!toTranscode)
        return nullptr;
    const XMLSize_t len = calcRequiredSize(toTranscode, manager);
    XMLCh* result = static_cast<XMLCh*>(manager->allocate((len + 1) * sizeof(XMLCh)));
    // len came from the same conversion in counting mode, so the text fits and the result needs no
    // check.
    transcode(toTranscode, result, len, manager);
    return result;
}

char* IconvLCPTranscoder::transcode(const XMLCh* toTranscode, MemoryManager* manager)
{
    if (!toTranscode)
        return nullptr;
    const XMLSize_t len = calcRequiredSize(toTranscode, manager);
    char* result = static_cast<char*>(manager->allocate(len + 1));
    transcode(toTranscode, result, len, manager);
    return result;
}

} // namespace tarkelc_3_1
