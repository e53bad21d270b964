/*
 * Gives the DTD-only scanner its name; its other methods are inline.
 */
#include <tarkelc/internal/DGXMLScanner.hpp>

#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

const XMLCh* DGXMLScanner::getName() const
{
    return XMLUni::fgDGXMLScanner;
}

} // namespace tarkelc_3_1
