// Base64 encoding and decoding of byte strings (the alphabet of RFC 2045),
// as used by the base64Binary datatype and the HTTP client.
//
// Every result is allocated from the manager passed in and belongs to the
// caller. With a null manager the result comes from new[] and is released
// with delete[].
#ifndef TARKELC_BASE64_HPP
#define TARKELC_BASE64_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

class TARKELC_EXPORT Base64 {
public:
    // How white space inside an encoded value is treated when decoding.
    enum Conformance {
        // Every XML white-space character is dropped wherever it occurs.
        RFC2045Conformance = 0,
        // Single spaces may separate characters; anything else is invalid.
        SchemaConformance = 1
    };

    // The base64 text of the input, 60 characters a line, each line ending
    // in a line feed, zero-terminated; *outputLength counts everything but
    // the terminator. Null for null input, a zero length or a null
    // outputLength.
    static XMLByte* encode(const XMLByte* const inputData, const XMLSize_t inputLength,
                           XMLSize_t* outputLength, MemoryManager* const memMgr = nullptr);

    // The decoded bytes followed by one zero byte; *decodedLength receives
    // the byte count. Null when the input is null, empty or not base64.
    static XMLByte* decode(const XMLByte* const inputData, XMLSize_t* decodedLength,
                           MemoryManager* const memMgr = nullptr,
                           Conformance conform = RFC2045Conformance);
    static XMLByte* decodeToXMLByte(const XMLCh* const inputData, XMLSize_t* decodedLength,
                                    MemoryManager* const memMgr = nullptr,
                                    Conformance conform = RFC2045Conformance);

    // The number of bytes the value decodes to; -1 when it is not base64.
    static int getDataLength(const XMLCh* const inputData, MemoryManager* const memMgr = nullptr,
                             Conformance conform = RFC2045Conformance);

    // The value without its white space, or null when it is not base64.
    static XMLCh* getCanonicalRepresentation(const XMLCh* const inputData,
                                             MemoryManager* const memMgr = nullptr,
                                             Conformance conform = RFC2045Conformance);

private:
    friend class Base64Decoder;
    Base64() = delete;

    static const XMLByte base64Alphabet[];
    static const XMLByte base64Padding;
    static const XMLByte base64Inverse[256];
    static const unsigned int quadsPerLine;
};

} // namespace tarkelc_3_1

#endif
