/*
 * Defines the exception type XSerializationException by means of the shared MakeXMLException
 * macro.
 */
#ifndef TARKELC_XSERIALIZATIONEXCEPTION_HPP
#define TARKELC_XSERIALIZATIONEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(XSerializationException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
