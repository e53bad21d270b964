/*
 * Generates the InvalidDatatypeFacetException type with the MakeXMLException macro; no behaviour
 * is added here.
 */
#ifndef TARKELC_INVALIDDATATYPEFACETEXCEPTION_HPP
#define TARKELC_INVALIDDATATYPEFACETEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(InvalidDatatypeFacetException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
