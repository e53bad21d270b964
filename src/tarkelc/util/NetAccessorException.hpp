/*
 * Generates the NetAccessorException type with the MakeXMLException macro, adding no members here.
 */
#ifndef TARKELC_NETACCESSOREXCEPTION_HPP
#define TARKELC_NETACCESSOREXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(NetAccessorException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
