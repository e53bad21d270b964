/*
 * Supplies the out-of-line name by which the scanner identifies itself.
 */
#include <tarkelc/internal/IGXMLScanner.hpp>

#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

const XMLCh* IGXMLScanner::getName() const
{
    return XMLUni::fgIGXMLScanner;
}

} // namespace tarkelc_3_1
