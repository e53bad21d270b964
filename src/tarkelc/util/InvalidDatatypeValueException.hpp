/*
 * Generates the InvalidDatatypeValueException type with the MakeXMLException macro; no behaviour
 * is added here.
 */
#ifndef TARKELC_INVALIDDATATYPEVALUEEXCEPTION_HPP
#define TARKELC_INVALIDDATATYPEVALUEEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(InvalidDatatypeValueException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
