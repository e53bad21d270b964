// An error, warning or fatal error reported to a DOMErrorHandler.
#ifndef TARKELC_DOMERROR_HPP
#define TARKELC_DOMERROR_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Carries one reported problem to its receiver through pure virtual getters; copying is deleted,
// so it is handed over by reference or pointer.
class DOMLocator;

class TARKELC_EXPORT DOMError {
public:
    // The values rise with gravity, so severities compare by order: a fatal error (3) is greater
    // than a warning (1).
    enum ErrorSeverity {
        DOM_SEVERITY_WARNING = 1,
        DOM_SEVERITY_ERROR = 2,
        DOM_SEVERITY_FATAL_ERROR = 3
    };

    virtual ~DOMError() {}

    virtual ErrorSeverity getSeverity() const = 0;
    virtual const XMLCh* getMessage() const = 0;
    virtual DOMLocator* getLocation() const = 0;
    virtual void* getRelatedException() const = 0;
    virtual const XMLCh* getType() const = 0;
    virtual void* getRelatedData() const = 0;

protected:
    DOMError() {}

private:
    DOMError(const DOMError&) = delete;
    DOMError& operator=(const DOMError&) = delete;
};

} // namespace tarkelc_3_1

#endif
