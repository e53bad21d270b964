#include <tarkelc/util/XMLFloat.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/XMLString.hpp>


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
    convertTo<float>(text, len);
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
