/*
 * Validates hexadecimal text and measures it in octets. HexBin decides whether the text is well
 * formed and how many octets it encodes; checkValueSpace turns a negative answer into an
 * exception, while getLength turns it into zero. compare works on the digits themselves, without
 * decoding them and without regard to case.
 */
#include <tarkelc/validators/datatype/HexBinaryDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/HexBin.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

HexBinaryDatatypeValidator::HexBinaryDatatypeValidator(MemoryManager* const manager)
    : AbstractStringValidator(nullptr, nullptr, 0, HexBinary, manager)
{
}

HexBinaryDatatypeValidator::HexBinaryDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : AbstractStringValidator(baseValidator, facets, finalSet, HexBinary, manager)
{
    init(enums, manager);
}

HexBinaryDatatypeValidator::~HexBinaryDatatypeValidator() = default;

DatatypeValidator* HexBinaryDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    return new (manager) HexBinaryDatatypeValidator(this, facets, enums, finalSet, manager);
}

void HexBinaryDatatypeValidator::checkValueSpace(const XMLCh* const content,
                                                 MemoryManager* const manager)
{
    // A negative length is how HexBin reports text that is not valid hexBinary; zero is accepted.
    if (HexBin::getDataLength(content) < 0)
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException,
                            XMLExcepts::ValueIsInvalidHexEncodedBinary, content, manager);
}

XMLSize_t HexBinaryDatatypeValidator::getLength(const XMLCh* const content,
                                                MemoryManager* const) const
{
    const int len = HexBin::getDataLength(content);
    // Cast directly, -1 would become a huge unsigned length, so malformed text counts as 0 octets.
    // "0FB7" gives 2.
    return len < 0 ? 0 : static_cast<XMLSize_t>(len);
}

const XMLCh* HexBinaryDatatypeValidator::getCanonicalRepresentation(const XMLCh* const rawData,
                                                                    MemoryManager* const memMgr,
                                                                    bool toValidate) const
{
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    if (toValidate && !isValidQuietly(rawData, toUse))
        return nullptr;
    return HexBin::getCanonicalRepresentation(rawData, toUse);
}

int HexBinaryDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                                       MemoryManager* const)
{
    // Digits in either case are one value.
    const XMLSize_t len1 = XMLString::stringLen(value1);
    // Length decides first: "FF" sorts before "0000" because 2 digits are fewer than 4.
    if (len1 != XMLString::stringLen(value2))
        return len1 < XMLString::stringLen(value2) ? -1 : 1;
    for (XMLSize_t i = 0; i < len1; ++i) {
        XMLCh a = value1[i], b = value2[i];
        // Folds a to f onto A to F: 'b' is 98, and 98 - 97 + 65 = 66, which is 'B'. "0a" and "0A"
        // therefore end up equal.
        if (a >= u'a' && a <= u'f')
            a = static_cast<XMLCh>(a - u'a' + u'A');
        if (b >= u'a' && b <= u'f')
            b = static_cast<XMLCh>(b - u'a' + u'A');
        // Code unit order matches digit order after folding, since '0' to '9' (48 to 57) come
        // before 'A' to 'F' (65 to 70).
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

} // namespace tarkelc_3_1
