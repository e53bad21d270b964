// Where a SAX parser sends the warnings, errors and fatal errors it finds in
// a document. An exception thrown from here ends the parse and reaches the
// caller of parse.
#ifndef TARKELC_ERRORHANDLER_HPP
#define TARKELC_ERRORHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class SAXParseException;

class TARKELC_EXPORT ErrorHandler {
public:
    virtual ~ErrorHandler() {}

    virtual void warning(const SAXParseException& exc) = 0;
    virtual void error(const SAXParseException& exc) = 0;
    virtual void fatalError(const SAXParseException& exc) = 0;
    // Called before every parse.
    virtual void resetErrors() = 0;

protected:
    ErrorHandler() {}

private:
    ErrorHandler(const ErrorHandler&) = delete;
    ErrorHandler& operator=(const ErrorHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
