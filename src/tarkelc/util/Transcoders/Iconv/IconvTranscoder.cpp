#include <tarkelc/util/Transcoders/Iconv/IconvTranscoder.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvCodePage.hpp>
#include <tarkelc/util/TranscodingException.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace tarkelc_3_1 {

namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
// No character of any iconv encoding is longer than this, shift sequences
// included.
const XMLSize_t kMaxSequence = 8;

iconv_t cd(void* d)
{
    return static_cast<iconv_t>(d);
}

bool isHighSurrogate(XMLCh c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(XMLCh c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

IconvTranscoder* IconvTranscoder::create(const XMLCh* const encodingName, const IconvCodePage& page,
                                         const XMLSize_t blockSize, MemoryManager* const manager)
{
    iconv_t toWide = iconv_open(IconvCodePage::wideName(), page.getIconvName());
    if (toWide == kNoDescriptor)
        return nullptr;
    iconv_t fromWide = iconv_open(page.getIconvName(), IconvCodePage::wideName());
    if (fromWide == kNoDescriptor) {
        iconv_close(toWide);
        return nullptr;
    }
    try {
        return new (manager) IconvTranscoder(encodingName, page, blockSize, toWide, fromWide, manager);
    } catch (...) {
        iconv_close(toWide);
        iconv_close(fromWide);
        throw;
    }
}

IconvTranscoder::IconvTranscoder(const XMLCh* const encodingName, const IconvCodePage& page,
                                 const XMLSize_t blockSize, void* toWide, void* fromWide,
                                 MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager)
    , fPage(page)
    , fToWide(toWide)
    , fFromWide(fromWide)
    , fCheck(kNoDescriptor)
    , fCanCache(nullptr)
{
}

IconvTranscoder::~IconvTranscoder()
{
    iconv_close(cd(fToWide));
    iconv_close(cd(fFromWide));
    if (cd(fCheck) != kNoDescriptor)
        iconv_close(cd(fCheck));
    getMemoryManager()->deallocate(fCanCache);
}

void IconvTranscoder::throwInvalidBytes(const XMLByte* const bytes, XMLSize_t count,
                                        const XMLCh* const encodingName, MemoryManager* const manager)
{
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    if (count > kMaxSequence)
        count = kMaxSequence;
    XMLCh hex[2 * kMaxSequence + 1];
    for (XMLSize_t i = 0; i < count; ++i) {
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    hex[2 * count] = 0;
    ThrowXMLwithMemMgr2(TranscodingException, XMLExcepts::CodePoint0xIsInvalidFor, hex,
                        encodingName, manager);
}

// The bytes shown: a lead byte with the byte after it, or the one byte.
void IconvTranscoder::invalidAt(const XMLByte* const at, const XMLSize_t avail, XMLSize_t count)
{
    // A later call (after the caller has dealt with the error) starts clean.
    iconv(cd(fToWide), nullptr, nullptr, nullptr, nullptr);
    if (!count) {
        count = 1;
        if (fPage.hasLengths() && fPage.charLength(at, 1) == IconvCodePage::kNeedMore)
            count = 2;
    }
    if (count > avail)
        count = avail;
    throwInvalidBytes(at, count, getEncodingName(), getMemoryManager());
}

XMLSize_t IconvTranscoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                         XMLCh* const toFill, const XMLSize_t maxChars,
                                         XMLSize_t& bytesEaten, unsigned char* const charSizes)
{
    bytesEaten = 0;
    if (!srcCount || !maxChars)
        return 0;
    if (fPage.isDoubleByte())
        return decodeDoubleByte(srcData, srcCount, toFill, maxChars, bytesEaten, charSizes);
    if (!fPage.hasLengths())
        return decodeByChar(srcData, srcCount, toFill, maxChars, bytesEaten, charSizes);

    char* in = const_cast<char*>(reinterpret_cast<const char*>(srcData));
    size_t inLeft = srcCount;
    char* out = reinterpret_cast<char*>(toFill);
    size_t outLeft = maxChars * sizeof(XMLCh);
    const bool failed = iconv(cd(fToWide), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1);
    const int err = failed ? errno : 0;
    const XMLSize_t used = srcCount - inLeft;
    const XMLSize_t units = maxChars - outLeft / sizeof(XMLCh);
    if (!units) {
        // Nothing at all: an invalid sequence right here, or a character cut
        // short by the end of the input (left for the next call), or no room.
        if (err == EILSEQ)
            invalidAt(srcData + used, srcCount - used, 0);
        bytesEaten = used;
        return 0;
    }
    if (!fillSizes(srcData, used, toFill, units, charSizes)) {
        // The lengths do not explain this block (they come from probes of
        // single characters, which a context-dependent decoding could
        // belie): redo it one character at a time. Without shift states the
        // descriptor is back in its initial state.
        iconv(cd(fToWide), nullptr, nullptr, nullptr, nullptr);
        return decodeByChar(srcData, srcCount, toFill, maxChars, bytesEaten, charSizes);
    }
    bytesEaten = used;
    return units;
}

// The decoding iconv would do, by table: runs of one-byte characters (the
// ASCII part of most documents) first, then a pair or a stop.
XMLSize_t IconvTranscoder::decodeDoubleByte(const XMLByte* const srcData, const XMLSize_t srcCount,
                                            XMLCh* const toFill, const XMLSize_t maxChars,
                                            XMLSize_t& bytesEaten, unsigned char* const charSizes)
{
    const unsigned char* const lengths = fPage.lengths();
    const XMLCh* const singles = fPage.singles();
    const XMLCh* const pairs = fPage.pairs();
    XMLSize_t i = 0;
    XMLSize_t k = 0;
    while (i < srcCount && k < maxChars) {
        XMLSize_t run = 0;
        const XMLSize_t room = std::min(srcCount - i, maxChars - k);
        while (run < room && lengths[srcData[i + run]] == 1) {
            toFill[k + run] = singles[srcData[i + run]];
            ++run;
        }
        if (run) {
            if (charSizes)
                std::memset(charSizes + k, 1, run);
            i += run;
            k += run;
            continue;
        }
        if (lengths[srcData[i]] != 2) {
            if (k)
                break;
            invalidAt(srcData + i, srcCount - i, 1);
        }
        if (srcCount - i < 2)
            break;
        const XMLCh c = pairs[srcData[i] * 256u + srcData[i + 1]];
        if (c == IconvCodePage::kUndefined) {
            if (k)
                break;
            invalidAt(srcData + i, srcCount - i, 2);
        }
        toFill[k] = c;
        if (charSizes)
            charSizes[k] = 2;
        ++k;
        i += 2;
    }
    bytesEaten = i;
    return k;
}

bool IconvTranscoder::fillSizes(const XMLByte* const srcData, const XMLSize_t used,
                                const XMLCh* const units, const XMLSize_t count,
                                unsigned char* const charSizes) const
{
    XMLSize_t i = 0;
    XMLSize_t k = 0;
    while (i < used) {
        const unsigned len = fPage.charLength(srcData + i, used - i);
        if (!len || len > used - i || k >= count)
            return false;
        if (charSizes)
            charSizes[k] = static_cast<unsigned char>(len);
        ++k;
        if (isHighSurrogate(units[k - 1])) {
            if (k >= count)
                return false;
            if (charSizes)
                charSizes[k] = 0;
            ++k;
        }
        i += len;
    }
    return k == count;
}

// One character per iconv call: the shortest run of bytes that converts is
// the character. Bytes that convert to nothing (shift sequences) count
// towards the size of the character after them.
XMLSize_t IconvTranscoder::decodeByChar(const XMLByte* const srcData, const XMLSize_t srcCount,
                                        XMLCh* const toFill, const XMLSize_t maxChars,
                                        XMLSize_t& bytesEaten, unsigned char* const charSizes)
{
    XMLSize_t i = 0;
    XMLSize_t k = 0;
    XMLSize_t pending = 0;
    // A character may need two units; with less room than that it waits for
    // the next call, unless nothing has been written yet.
    while (i < srcCount && (k + 2 <= maxChars || (!k && k < maxChars))) {
        XMLSize_t n = 1;
        while (true) {
            if (n > srcCount - i) {
                // Cut short by the end of the input: left for the next call.
                bytesEaten = i;
                return k;
            }
            char* in = const_cast<char*>(reinterpret_cast<const char*>(srcData + i));
            size_t inLeft = n;
            char* out = reinterpret_cast<char*>(toFill + k);
            size_t outLeft = (maxChars - k) * sizeof(XMLCh);
            const bool failed =
                iconv(cd(fToWide), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1);
            const int err = failed ? errno : 0;
            const XMLSize_t consumed = n - inLeft;
            const XMLSize_t produced = maxChars - k - outLeft / sizeof(XMLCh);
            if (produced) {
                if (charSizes) {
                    const XMLSize_t size = pending + consumed;
                    charSizes[k] = static_cast<unsigned char>(size > 255 ? 255 : size);
                    for (XMLSize_t j = 1; j < produced; ++j)
                        charSizes[k + j] = 0;
                }
                k += produced;
                pending = 0;
            } else {
                pending += consumed;
            }
            i += consumed;
            if (!failed || (err == EINVAL && consumed) || (err == EILSEQ && produced))
                break;
            if (err == EINVAL) {
                if (n >= kMaxSequence)
                    invalidAt(srcData + i, srcCount - i, n);
                ++n;
                continue;
            }
            if (err == EILSEQ && !k && !pending)
                invalidAt(srcData + i, srcCount - i, n);
            // No room left, or an invalid sequence after what this call
            // delivers: the next call starts at it.
            bytesEaten = i;
            return k;
        }
    }
    bytesEaten = i;
    return k;
}

XMLSize_t IconvTranscoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                       XMLByte* const toFill, const XMLSize_t maxBytes,
                                       XMLSize_t& charsEaten, const UnRepOpts options)
{
    charsEaten = 0;
    if (!srcCount || !maxBytes)
        return 0;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(srcData));
    size_t inLeft = srcCount * sizeof(XMLCh);
    char* out = reinterpret_cast<char*>(toFill);
    size_t outLeft = maxBytes;
    while (inLeft) {
        if (iconv(cd(fFromWide), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            break;
        // E2BIG: no room; EINVAL: a high surrogate at the end, left for the
        // next call.
        if (errno != EILSEQ)
            break;
        const XMLSize_t at = srcCount - inLeft / sizeof(XMLCh);
        // What went before is delivered first; the next call starts here.
        if (outLeft != maxBytes)
            break;
        XMLUInt32 ch = srcData[at];
        XMLSize_t width = 1;
        if (isHighSurrogate(srcData[at]) && at + 1 < srcCount && isLowSurrogate(srcData[at + 1])) {
            ch = ((ch - 0xD800) << 10) + (srcData[at + 1] - 0xDC00) + 0x10000;
            width = 2;
        }
        if (options == UnRep_Throw)
            throwUnrepresentable(ch);
        static const XMLCh kRep[] = u"?";
        char* repIn = const_cast<char*>(reinterpret_cast<const char*>(kRep));
        size_t repLeft = sizeof(XMLCh);
        if (iconv(cd(fFromWide), &repIn, &repLeft, &out, &outLeft) == static_cast<size_t>(-1))
            break;
        in += width * sizeof(XMLCh);
        inLeft -= width * sizeof(XMLCh);
    }
    // When all is converted, the characters iconv holds back (those that
    // may combine with the next) are written and the shift state returns to
    // the initial one, so that each call's output stands complete. Without
    // room for that, the state stays for the next call.
    if (!inLeft && outLeft >= kMaxSequence)
        iconv(cd(fFromWide), nullptr, nullptr, &out, &outLeft);
    charsEaten = srcCount - inLeft / sizeof(XMLCh);
    return maxBytes - outLeft;
}

bool IconvTranscoder::canTranscodeTo(const unsigned int toCheck)
{
    if (toCheck > 0x10FFFF || (toCheck >= 0xD800 && toCheck <= 0xDFFF))
        return false;
    if (toCheck <= 0xFFFF && fCanCache && fCanCache[toCheck])
        return fCanCache[toCheck] == 2;
    if (cd(fCheck) == kNoDescriptor) {
        fCheck = iconv_open(fPage.getIconvName(), IconvCodePage::wideName());
        if (cd(fCheck) == kNoDescriptor)
            return false;
    }
    XMLCh units[2];
    size_t count = 1;
    if (toCheck > 0xFFFF) {
        units[0] = static_cast<XMLCh>(0xD800 + ((toCheck - 0x10000) >> 10));
        units[1] = static_cast<XMLCh>(0xDC00 + (toCheck & 0x3FF));
        count = 2;
    } else {
        units[0] = static_cast<XMLCh>(toCheck);
    }
    iconv(cd(fCheck), nullptr, nullptr, nullptr, nullptr);
    char* in = reinterpret_cast<char*>(units);
    size_t inLeft = count * sizeof(XMLCh);
    char scratch[64];
    char* out = scratch;
    size_t outLeft = sizeof(scratch);
    const bool ok = iconv(cd(fCheck), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
                    iconv(cd(fCheck), nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1) &&
                    outLeft != sizeof(scratch);
    if (toCheck <= 0xFFFF) {
        if (!fCanCache) {
            fCanCache = static_cast<unsigned char*>(getMemoryManager()->allocate(0x10000));
            std::memset(fCanCache, 0, 0x10000);
        }
        fCanCache[toCheck] = ok ? 2 : 1;
    }
    return ok;
}

} // namespace tarkelc_3_1
