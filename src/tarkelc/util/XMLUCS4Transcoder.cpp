/*
 * Converts between 32-bit code units, in host or opposite byte order, and UTF-16 text, one block
 * at a time. Both directions stop at input that is incomplete or no longer fits and report how
 * much they consumed, so the caller has to present the remainder again. The byte order flag set at
 * construction is the only state this code adds to its base class.
 */
#include <tarkelc/util/XMLUCS4Transcoder.hpp>
#include <tarkelc/util/TranscodingException.hpp>

#include <cstring>

namespace tarkelc_3_1 {

XMLUCS4Transcoder::XMLUCS4Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                     const bool swapped, MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager), fSwapped(swapped)
{
}

XMLUCS4Transcoder::~XMLUCS4Transcoder()
{
}

XMLSize_t XMLUCS4Transcoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                           XMLCh* const toFill, const XMLSize_t maxChars,
                                           XMLSize_t& bytesEaten, unsigned char* const charSizes)
{
    // Whole 4-byte units only; a partial unit stays for the next call.
    const XMLByte* p = srcData;
    const XMLByte* const end = srcData + (srcCount & ~XMLSize_t(3));
    XMLCh* o = toFill;
    XMLCh* const oEnd = toFill + maxChars;
    unsigned char* sz = charSizes;

    while (p < end && o < oEnd) {
        XMLUInt32 value;
        std::memcpy(&value, p, sizeof(value));
        if (fSwapped)
            value = __builtin_bswap32(value);

        if (value < 0x10000) {
            *o++ = static_cast<XMLCh>(value);
            if (sz)
                *sz++ = 4;
        } else {
            // With more than 32 units written, the loop ends in front of the bad value, and a next
            // call starting there throws at once. With 32 or fewer the throw comes now and no
            // counts are returned.
            if (value > 0x10FFFF) {
                // Beyond Unicode: no surrogate pair can stand for it. As for
                // UTF-8, what came before is delivered first.
                if (o - toFill > 32)
                    break;
                ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence,
                                   getMemoryManager());
            }
            // A pair is never split: with one slot left, the four bytes stay unconsumed.
            if (oEnd - o < 2)
                break;
            // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset in the same addition.
            // For 0x1F600 the high unit is 0x7D + 0xD7C0 = 0xD83D and the low unit is 0xDC00 |
            // 0x200 = 0xDE00.
            o[0] = static_cast<XMLCh>((value >> 10) + 0xD7C0);
            o[1] = static_cast<XMLCh>(0xDC00 | (value & 0x3FF));
            o += 2;
            if (sz) {
                sz[0] = 4;
                // The first unit accounts for all four bytes, so the sizes still add up to
                // bytesEaten.
                sz[1] = 0;
                sz += 2;
            }
        }
        p += 4;
    }

    bytesEaten = static_cast<XMLSize_t>(p - srcData);
    return static_cast<XMLSize_t>(o - toFill);
}

XMLSize_t XMLUCS4Transcoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                         XMLByte* const toFill, const XMLSize_t maxBytes,
                                         XMLSize_t& charsEaten, const UnRepOpts)
{
    const XMLCh* s = srcData;
    const XMLCh* const sEnd = srcData + srcCount;
    XMLByte* o = toFill;
    // Rounding the room down to a multiple of four means that o < oEnd guarantees space for a
    // whole unit.
    XMLByte* const oEnd = toFill + (maxBytes & ~XMLSize_t(3));

    while (s < sEnd && o < oEnd) {
        XMLUInt32 value = *s;
        if (value >= 0xD800 && value <= 0xDBFF) {
            // A high surrogate needs its partner.
            if (s + 1 == sEnd)
                break;
            const XMLUInt32 low = s[1];
            if (low < 0xDC00 || low > 0xDFFF)
                ThrowXMLwithMemMgr(TranscodingException,
                                   XMLExcepts::LeadingSurrogateFollowedByInvalidTrailing,
                                   getMemoryManager());
            // The constant removes both surrogate bases and adds 0x10000 in one step: 0xD83D and
            // 0xDE00 give 0x360F400 + 0xDE00 - 0x35FDC00 = 0x1F600.
            value = (value << 10) + low - 0x035FDC00;
            s += 2;
        } else {
            ++s;
        }
        if (fSwapped)
            value = __builtin_bswap32(value);
        std::memcpy(o, &value, sizeof(value));
        o += 4;
    }

    charsEaten = static_cast<XMLSize_t>(s - srcData);
    return static_cast<XMLSize_t>(o - toFill);
}

bool XMLUCS4Transcoder::canTranscodeTo(const unsigned int)
{
    return true;
}

} // namespace tarkelc_3_1
