/*
 * Generates the NoSuchElementException type by expanding the MakeXMLException macro from
 * XMLException.hpp.
 */
#ifndef TARKELC_NOSUCHELEMENTEXCEPTION_HPP
#define TARKELC_NOSUCHELEMENTEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(NoSuchElementException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
