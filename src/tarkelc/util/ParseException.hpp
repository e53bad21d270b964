/*
 * Generates the ParseException type through the MakeXMLException macro from XMLException.hpp.
 */
#ifndef TARKELC_PARSEEXCEPTION_HPP
#define TARKELC_PARSEEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(ParseException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
