/*
 * Generates SchemaDateTimeException, an exported exception class, by expanding the shared
 * MakeXMLException macro.
 */
#ifndef TARKELC_SCHEMADATETIMEEXCEPTION_HPP
#define TARKELC_SCHEMADATETIMEEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(SchemaDateTimeException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
