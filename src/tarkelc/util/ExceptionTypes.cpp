// getType() of every exception class.
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/EmptyStackException.hpp>
#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/InvalidCastException.hpp>
#include <tarkelc/util/IOException.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/NullPointerException.hpp>
#include <tarkelc/util/XMLPlatformUtilsException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/UnexpectedEOFException.hpp>
#include <tarkelc/util/UnsupportedEncodingException.hpp>
#include <tarkelc/util/UTFDataFormatException.hpp>
#include <tarkelc/util/NetAccessorException.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/ParseException.hpp>
#include <tarkelc/util/InvalidDatatypeFacetException.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/SchemaDateTimeException.hpp>
#include <tarkelc/util/XPathException.hpp>
#include <tarkelc/util/XSerializationException.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

// Each line expands to the getType() definition of one class, whose header must be included above.
// The definitions sit in a source file rather than in the headers so that the program holds
// exactly one of each, however many files include the exception headers. When adding an exception
// class, add both its include and its line here: without the line, uses of its getType() fail at
// link time, and a second line for the same class is a redefinition error. The lines take no
// semicolon and do not depend on each other, so their order is free.
DefineXMLExceptionType(ArrayIndexOutOfBoundsException)
DefineXMLExceptionType(EmptyStackException)
DefineXMLExceptionType(IllegalArgumentException)
DefineXMLExceptionType(InvalidCastException)
DefineXMLExceptionType(IOException)
DefineXMLExceptionType(NoSuchElementException)
DefineXMLExceptionType(NullPointerException)
DefineXMLExceptionType(XMLPlatformUtilsException)
DefineXMLExceptionType(RuntimeException)
DefineXMLExceptionType(TranscodingException)
DefineXMLExceptionType(UnexpectedEOFException)
DefineXMLExceptionType(UnsupportedEncodingException)
DefineXMLExceptionType(UTFDataFormatException)
DefineXMLExceptionType(NetAccessorException)
DefineXMLExceptionType(MalformedURLException)
DefineXMLExceptionType(NumberFormatException)
DefineXMLExceptionType(ParseException)
DefineXMLExceptionType(InvalidDatatypeFacetException)
DefineXMLExceptionType(InvalidDatatypeValueException)
DefineXMLExceptionType(SchemaDateTimeException)
DefineXMLExceptionType(XPathException)
DefineXMLExceptionType(XSerializationException)

} // namespace tarkelc_3_1
