/*
 * Declares the UnexpectedEOFException class by expanding the shared MakeXMLException macro.
 */
#ifndef TARKELC_UNEXPECTEDEOFEXCEPTION_HPP
#define TARKELC_UNEXPECTEDEOFEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(UnexpectedEOFException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
