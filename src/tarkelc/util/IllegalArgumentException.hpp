/*
 * Generates the IllegalArgumentException type with the MakeXMLException macro, adding no members
 * here.
 */
#ifndef TARKELC_ILLEGALARGUMENTEXCEPTION_HPP
#define TARKELC_ILLEGALARGUMENTEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(IllegalArgumentException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
