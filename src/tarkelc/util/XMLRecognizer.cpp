/*
 * Makes a first guess at a document's encoding by comparing its opening bytes with byte order
 * marks and with the start of an XML declaration in several encodings. When nothing matches, the
 * guess is UTF_8, so the probe has no failure result. Two further functions translate between
 * encoding names and the same enum values. They are not exact inverses, since several names share
 * one value and some names depend on the machine's byte order.
 */
#include <tarkelc/util/XMLRecognizer.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <cstring>

namespace tarkelc_3_1 {

// Each length constant must match its array: six characters take 6 bytes here, 12 in the two-byte
// forms and 24 in the four-byte forms.
const XMLByte XMLRecognizer::fgASCIIPre[] = {0x3C, 0x3F, 0x78, 0x6D, 0x6C, 0x20};
const XMLSize_t XMLRecognizer::fgASCIIPreLen = 6;
const XMLByte XMLRecognizer::fgEBCDICPre[] = {0x4C, 0x6F, 0xA7, 0x94, 0x93, 0x40};
const XMLSize_t XMLRecognizer::fgEBCDICPreLen = 6;
const XMLByte XMLRecognizer::fgUTF16BPre[] = {0x00, 0x3C, 0x00, 0x3F, 0x00, 0x78,
                                              0x00, 0x6D, 0x00, 0x6C, 0x00, 0x20};
const XMLByte XMLRecognizer::fgUTF16LPre[] = {0x3C, 0x00, 0x3F, 0x00, 0x78, 0x00,
                                              0x6D, 0x00, 0x6C, 0x00, 0x20, 0x00};
const XMLSize_t XMLRecognizer::fgUTF16PreLen = 12;
const XMLByte XMLRecognizer::fgUCS4BPre[] = {0x00, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x3F,
                                             0x00, 0x00, 0x00, 0x78, 0x00, 0x00, 0x00, 0x6D,
                                             0x00, 0x00, 0x00, 0x6C, 0x00, 0x00, 0x00, 0x20};
const XMLByte XMLRecognizer::fgUCS4LPre[] = {0x3C, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00,
                                             0x78, 0x00, 0x00, 0x00, 0x6D, 0x00, 0x00, 0x00,
                                             0x6C, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00};
const XMLSize_t XMLRecognizer::fgUCS4PreLen = 24;
// The probe does not test for this mark; such input reaches its UTF_8 default, and the mark is
// still in the buffer.
const XMLByte XMLRecognizer::fgUTF8BOM[] = {0xEF, 0xBB, 0xBF};
const XMLSize_t XMLRecognizer::fgUTF8BOMLen = 3;

namespace {
bool startsWith(const XMLByte* buf, XMLSize_t count, const XMLByte* prefix, XMLSize_t len)
{
    // The count is tested first, so memcmp never reads past the end of a short buffer.
    return count >= len && std::memcmp(buf, prefix, len) == 0;
}
} // namespace

XMLRecognizer::Encodings XMLRecognizer::basicEncodingProbe(const XMLByte* const rawBuffer,
                                                           const XMLSize_t rawByteCount)
{
    // This start is shared by many ASCII-based encodings, so UTF_8 is a working guess that lets
    // the declaration be read.
    if (startsWith(rawBuffer, rawByteCount, fgASCIIPre, fgASCIIPreLen))
        return UTF_8;
    if (rawByteCount < 2)
        return UTF_8;

    const XMLByte b0 = rawBuffer[0];
    const XMLByte b1 = rawBuffer[1];
    // With two or three bytes only the two-byte marks can be tested; the code below reads
    // rawBuffer[3].
    if (rawByteCount < 4) {
        if (b0 == 0xFE && b1 == 0xFF)
            return UTF_16B;
        if (b0 == 0xFF && b1 == 0xFE)
            return UTF_16L;
        return UTF_8;
    }

    // The four-byte marks must come before the two-byte ones: FF FE 00 00 also starts with FF FE
    // and would otherwise be taken for UTF_16L.
    if (b0 == 0x00 && b1 == 0x00 && rawBuffer[2] == 0xFE && rawBuffer[3] == 0xFF)
        return UCS_4B;
    if (b0 == 0xFF && b1 == 0xFE && rawBuffer[2] == 0x00 && rawBuffer[3] == 0x00)
        return UCS_4L;
    if (b0 == 0xFE && b1 == 0xFF)
        return UTF_16B;
    if (b0 == 0xFF && b1 == 0xFE)
        return UTF_16L;

    // The four prefixes below begin with one of these two bytes, so other input skips the
    // comparisons. A whole prefix is needed: 20 bytes of unmarked UCS-4 text match none and end as
    // UTF_8.
    if (b0 == 0x00 || b0 == 0x3C) {
        if (startsWith(rawBuffer, rawByteCount, fgUCS4BPre, fgUCS4PreLen))
            return UCS_4B;
        if (startsWith(rawBuffer, rawByteCount, fgUCS4LPre, fgUCS4PreLen))
            return UCS_4L;
        if (startsWith(rawBuffer, rawByteCount, fgUTF16BPre, fgUTF16PreLen))
            return UTF_16B;
        if (startsWith(rawBuffer, rawByteCount, fgUTF16LPre, fgUTF16PreLen))
            return UTF_16L;
    }

    // One byte more than the prefix must be there.
    if (rawByteCount > fgEBCDICPreLen && startsWith(rawBuffer, rawByteCount, fgEBCDICPre, fgEBCDICPreLen))
        return EBCDIC;

    // Also reached by a buffer that holds exactly the six EBCDIC prefix bytes, since that test
    // asks for at least seven.
    return UTF_8;
}

XMLRecognizer::Encodings XMLRecognizer::encodingForName(const XMLCh* const theEncName)
{
    // The pointer comparison is a shortcut for callers that pass the constant itself.
    if (theEncName == XMLUni::fgXMLChEncodingString
        || XMLString::equals(theEncName, XMLUni::fgXMLChEncodingString))
        return TARKEL_XMLCH;
    if (XMLString::equals(theEncName, XMLUni::fgUTF8EncodingString)
        || XMLString::equals(theEncName, XMLUni::fgUTF8EncodingString2))
        return UTF_8;
    if (XMLString::equals(theEncName, XMLUni::fgUSASCIIEncodingString)
        || XMLString::equals(theEncName, XMLUni::fgUSASCIIEncodingString2)
        || XMLString::equals(theEncName, XMLUni::fgUSASCIIEncodingString3)
        || XMLString::equals(theEncName, XMLUni::fgUSASCIIEncodingString4))
        return US_ASCII;
    if (XMLString::equals(theEncName, XMLUni::fgUTF16LEncodingString)
        || XMLString::equals(theEncName, XMLUni::fgUTF16LEncodingString2))
        return UTF_16L;
    if (XMLString::equals(theEncName, XMLUni::fgUTF16BEncodingString)
        || XMLString::equals(theEncName, XMLUni::fgUTF16BEncodingString2))
        return UTF_16B;
    // The name gives no byte order, so the machine's own XMLCh order decides.
    if (XMLString::equals(theEncName, XMLUni::fgUTF16EncodingString))
        return XMLPlatformUtils::fgXMLChBigEndian ? UTF_16B : UTF_16L;
    if (XMLString::equals(theEncName, XMLUni::fgUCS4LEncodingString)
        || XMLString::equals(theEncName, XMLUni::fgUCS4LEncodingString2))
        return UCS_4L;
    if (XMLString::equals(theEncName, XMLUni::fgUCS4BEncodingString)
        || XMLString::equals(theEncName, XMLUni::fgUCS4BEncodingString2))
        return UCS_4B;
    if (XMLString::equals(theEncName, XMLUni::fgUCS4EncodingString))
        return XMLPlatformUtils::fgXMLChBigEndian ? UCS_4B : UCS_4L;
    // Not an error here, but nameForEncoding throws if it is given this value. EBCDIC is never
    // returned by this function, only by the probe.
    return OtherEncoding;
}

const XMLCh* XMLRecognizer::nameForEncoding(const Encodings theEncoding, MemoryManager* const manager)
{
    // Returns one fixed name per value, so an alias does not survive a round trip: the name in
    // fgUTF16EncodingString comes back as the big- or little-endian one. The strings are shared
    // constants that callers must not free.
    switch (theEncoding) {
    case EBCDIC: return XMLUni::fgEBCDICEncodingString;
    case UCS_4B: return XMLUni::fgUCS4BEncodingString;
    case UCS_4L: return XMLUni::fgUCS4LEncodingString;
    case US_ASCII: return XMLUni::fgUSASCIIEncodingString;
    case UTF_8: return XMLUni::fgUTF8EncodingString;
    case UTF_16B: return XMLUni::fgUTF16BEncodingString;
    case UTF_16L: return XMLUni::fgUTF16LEncodingString;
    case TARKEL_XMLCH: return XMLUni::fgXMLChEncodingString;
    // OtherEncoding and Encodings_Count both land here and go on to the throw.
    default: break;
    }
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownRecognizerEncoding, manager);
}

} // namespace tarkelc_3_1
