#include <tarkelc/util/XMLFloat.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <charconv>
#include <limits>

namespace tarkelc_3_1 {

XMLFloat::XMLFloat(const XMLCh* const strValue, MemoryManager* const manager)
    : XMLAbstractDoubleFloat(manager)
{
    fIsFloat = true;
    init(strValue);
}

XMLFloat::~XMLFloat() = default;

void XMLFloat::checkBoundary(const char* text, XMLSize_t len)
{
    // Converted straight to float: going through double first could round
    // twice and miss the nearest float.
    float value = 0;
    const std::from_chars_result r = std::from_chars(text, text + len, value);
    if (r.ptr != text + len || r.ec == std::errc::invalid_argument)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                           fMemoryManager);
    const bool negative = text[0] == '-';
    if (r.ec == std::errc::result_out_of_range) {
        fDataConverted = true;
        if (isTiny(text, len)) {
            value = negative ? -0.0f : 0.0f;
        } else {
            fDataOverflowed = true;
            fType = negative ? NegINF : PosINF;
            value = negative ? -std::numeric_limits<float>::infinity()
                             : std::numeric_limits<float>::infinity();
        }
    } else if (value == std::numeric_limits<float>::infinity() ||
               value == -std::numeric_limits<float>::infinity()) {
        fDataConverted = true;
        fDataOverflowed = true;
        fType = negative ? NegINF : PosINF;
    }
    fValue = value;
}

XMLCh* XMLFloat::getCanonicalRepresentation(const XMLCh* const rawData, MemoryManager* const memMgr)
{
    try {
        XMLFloat value(rawData, memMgr);
        return XMLString::replicate(value.getFormattedString(), memMgr);
    } catch (const NumberFormatException&) {
        return nullptr;
    }
}

} // namespace tarkelc_3_1
