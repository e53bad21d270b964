/*
 * Generates the NullPointerException type, exported from the library, through the MakeXMLException
 * macro.
 */
#ifndef TARKELC_NULLPOINTEREXCEPTION_HPP
#define TARKELC_NULLPOINTEREXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(NullPointerException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
