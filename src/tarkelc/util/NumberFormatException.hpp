/*
 * Generates the NumberFormatException type by handing its name to the MakeXMLException macro.
 */
#ifndef TARKELC_NUMBERFORMATEXCEPTION_HPP
#define TARKELC_NUMBERFORMATEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(NumberFormatException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
