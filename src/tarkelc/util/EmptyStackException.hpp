/*
 * Declares EmptyStackException through the shared exception macro; ExceptionTypes.cpp defines its
 * getType().
 */
#ifndef TARKELC_EMPTYSTACKEXCEPTION_HPP
#define TARKELC_EMPTYSTACKEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(EmptyStackException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
