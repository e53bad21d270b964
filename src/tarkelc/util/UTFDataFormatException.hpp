/*
 * Declares the UTFDataFormatException class by expanding the shared MakeXMLException macro.
 */
#ifndef TARKELC_UTFDATAFORMATEXCEPTION_HPP
#define TARKELC_UTFDATAFORMATEXCEPTION_HPP

#include <tarkelc/util/XMLException.hpp>

namespace tarkelc_3_1 {

MakeXMLException(UTFDataFormatException, TARKELC_EXPORT)

} // namespace tarkelc_3_1

#endif
