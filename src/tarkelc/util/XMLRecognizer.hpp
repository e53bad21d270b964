// Guesses the encoding family of a document from its first bytes, before any
// encoding declaration has been read, and maps names to families.
#ifndef TARKELC_XMLRECOGNIZER_HPP
#define TARKELC_XMLRECOGNIZER_HPP

#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

class TARKELC_EXPORT XMLRecognizer {
public:
    enum Encodings {
        EBCDIC = 0,
        UCS_4B = 1,
        UCS_4L = 2,
        US_ASCII = 3,
        UTF_8 = 4,
        UTF_16B = 5,
        UTF_16L = 6,
        TARKEL_XMLCH = 7,

        Encodings_Count = 8,
        Encodings_Min = EBCDIC,
        Encodings_Max = TARKEL_XMLCH,

        OtherEncoding = 999
    };

    static Encodings basicEncodingProbe(const XMLByte* const rawBuffer, const XMLSize_t rawByteCount);
    static Encodings encodingForName(const XMLCh* const theEncName);
    // Throws RuntimeException for a value outside the intrinsic families.
    static const XMLCh* nameForEncoding(const Encodings theEncoding,
                                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // "<?xml " in the byte forms the probe looks for.
    static const XMLByte fgASCIIPre[];
    static const XMLSize_t fgASCIIPreLen;
    static const XMLByte fgEBCDICPre[];
    static const XMLSize_t fgEBCDICPreLen;
    static const XMLByte fgUTF16BPre[];
    static const XMLByte fgUTF16LPre[];
    static const XMLSize_t fgUTF16PreLen;
    static const XMLByte fgUCS4BPre[];
    static const XMLByte fgUCS4LPre[];
    static const XMLSize_t fgUCS4PreLen;
    static const XMLByte fgUTF8BOM[];
    static const XMLSize_t fgUTF8BOMLen;

private:
    XMLRecognizer() = delete;
};

} // namespace tarkelc_3_1

#endif
