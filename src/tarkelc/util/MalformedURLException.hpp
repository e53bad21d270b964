/*
 * Generates the MalformedURLException type with the MakeXMLException macro, adding no members
 * here.
 */
#ifndef TARKELC_MALFORMEDURLEXCEPTION_HPP
#define TARKELC_MALFORMEDURLEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(MalformedURLException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
