/*
 * Declares through the shared macro the exception BaseRefVectorOf throws for bad indexes.
 */
#ifndef TARKELC_ARRAYINDEXOUTOFBOUNDSEXCEPTION_HPP
#define TARKELC_ARRAYINDEXOUTOFBOUNDSEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(ArrayIndexOutOfBoundsException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
