// Receives the errors of a serializer, an LS parser or a normalization.
#ifndef TARKELC_DOMERRORHANDLER_HPP
#define TARKELC_DOMERRORHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class DOMError;

class TARKELC_EXPORT DOMErrorHandler {
public:
    virtual ~DOMErrorHandler() {}

    // True to go on with the operation that reported the error.
    virtual bool handleError(const DOMError& domError) = 0;

protected:
    DOMErrorHandler() {}

private:
    DOMErrorHandler(const DOMErrorHandler&) = delete;
    DOMErrorHandler& operator=(const DOMErrorHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
