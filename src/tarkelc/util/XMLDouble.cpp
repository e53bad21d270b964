/*
 * Turns a text into a double and offers its canonical text, null when the text is not a number.
 */
#include <tarkelc/util/XMLDouble.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/XMLString.hpp>


namespace tarkelc_3_1 {

XMLDouble::XMLDouble(const XMLCh* const strValue, MemoryManager* const manager)
    : XMLAbstractDoubleFloat(manager)
{
    // Runs in this body because virtual calls reach this class's checkBoundary only once the base
    // is built.
    init(strValue);
}

XMLDouble::~XMLDouble() = default;

void XMLDouble::checkBoundary(const char* text, XMLSize_t len)
{
    convertTo<double>(text, len);
}

XMLCh* XMLAbstractDoubleFloat::getCanonicalRepresentation(const XMLCh* const rawData,
                                                          MemoryManager* const memMgr)
{
    try {
        XMLDouble value(rawData, memMgr);
        // The copy outlives value, which is destroyed on return.
        return XMLString::replicate(value.getFormattedString(), memMgr);
    } catch (const NumberFormatException&) {
        return nullptr;
    }
}

} // namespace tarkelc_3_1
