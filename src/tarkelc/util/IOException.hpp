/*
 * Generates the IOException type with the shared MakeXMLException macro.
 */
#ifndef TARKELC_IOEXCEPTION_HPP
#define TARKELC_IOEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(IOException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
