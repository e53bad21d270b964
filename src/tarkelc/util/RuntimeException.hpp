/*
 * Generates one exported exception class by expanding the shared MakeXMLException macro.
 */
#ifndef TARKELC_RUNTIMEEXCEPTION_HPP
#define TARKELC_RUNTIMEEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(RuntimeException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
