/*
 * Defines the exception type XPathException through the shared MakeXMLException macro.
 */
#ifndef TARKELC_XPATHEXCEPTION_HPP
#define TARKELC_XPATHEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(XPathException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
