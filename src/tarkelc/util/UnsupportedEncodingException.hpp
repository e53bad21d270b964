/*
 * Has the MakeXMLException macro generate an exception type named by its first argument.
 */
#ifndef TARKELC_UNSUPPORTEDENCODINGEXCEPTION_HPP
#define TARKELC_UNSUPPORTEDENCODINGEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(UnsupportedEncodingException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
