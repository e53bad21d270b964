/*
 * Declares XMLPlatformUtilsException; its getType() needs a DefineXMLExceptionType in one source
 * file.
 */
#ifndef TARKELC_XMLPLATFORMUTILSEXCEPTION_HPP
#define TARKELC_XMLPLATFORMUTILSEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(XMLPlatformUtilsException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
