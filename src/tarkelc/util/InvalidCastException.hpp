/*
 * Generates the InvalidCastException type with the MakeXMLException macro, adding no members here.
 */
#ifndef TARKELC_INVALIDCASTEXCEPTION_HPP
#define TARKELC_INVALIDCASTEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(InvalidCastException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
