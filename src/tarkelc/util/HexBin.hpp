// Hexadecimal encoding of byte strings, as used by the hexBinary datatype.
#ifndef TARKELC_HEXBIN_HPP
#define TARKELC_HEXBIN_HPP

#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT HexBin {
public:
    // Half the length of a valid value; -1 otherwise.
    static int getDataLength(const XMLCh* const hexData);

    // True for null or empty text, false for an odd length, else true when
    // every character is a hex digit.
    static bool isArrayByteHex(const XMLCh* const hexData);

    // A copy with the digits a-f upper-cased; null when the value is invalid.
    static XMLCh* getCanonicalRepresentation(
        const XMLCh* const hexData, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // The bytes followed by one zero byte; null for null, empty, odd-length
    // or non-hex input.
    static XMLByte* decodeToXMLByte(const XMLCh* const hexData,
                                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

private:
    HexBin() = delete;

    static const XMLByte hexNumberTable[256];
};

} // namespace tarkelc_3_1

#endif
