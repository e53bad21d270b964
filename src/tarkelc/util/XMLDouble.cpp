#include <tarkelc/util/XMLDouble.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <charconv>
#include <limits>

namespace tarkelc_3_1 {

XMLDouble::XMLDouble(const XMLCh* const strValue, MemoryManager* const manager)
    : XMLAbstractDoubleFloat(manager)
{
    init(strValue);
}

XMLDouble::~XMLDouble() = default;

void XMLDouble::checkBoundary(const char* text, XMLSize_t len)
{
    double value = 0;
    const std::from_chars_result r = std::from_chars(text, text + len, value);
    if (r.ptr != text + len || r.ec == std::errc::invalid_argument)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered,
                           fMemoryManager);
    const bool negative = text[0] == '-';
    if (r.ec == std::errc::result_out_of_range) {
        fDataConverted = true;
        if (isTiny(text, len)) {
            value = negative ? -0.0 : 0.0;
        } else {
            fDataOverflowed = true;
            fType = negative ? NegINF : PosINF;
            value = negative ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity();
        }
    }
    fValue = value;
}

XMLCh* XMLAbstractDoubleFloat::getCanonicalRepresentation(const XMLCh* const rawData,
                                                          MemoryManager* const memMgr)
{
    try {
        XMLDouble value(rawData, memMgr);
        return XMLString::replicate(value.getFormattedString(), memMgr);
    } catch (const NumberFormatException&) {
        return nullptr;
    }
}

} // namespace tarkelc_3_1
