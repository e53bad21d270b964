/*
 * Declares the TranscodingException class by expanding the shared MakeXMLException macro.
 */
#ifndef TARKELC_TRANSCODINGEXCEPTION_HPP
#define TARKELC_TRANSCODINGEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(TranscodingException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
