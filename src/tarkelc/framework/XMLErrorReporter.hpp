// Where scanners and validators send document errors.
#ifndef TARKELC_XMLERRORREPORTER_HPP
#define TARKELC_XMLERRORREPORTER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Abstract callback interface for document problems: error() receives one problem with its code,
// domain, severity, text, ids and position, and resetErrors() is the separate call for starting
// afresh. Both must be implemented by a derived class, and instances cannot be copied.
class TARKELC_EXPORT XMLErrorReporter {
public:
    enum ErrTypes {
        ErrWarning = 0,
        ErrError = 1,
        ErrFatal = 2,
        ErrUnknown = 3
    };

    virtual ~XMLErrorReporter() {}

    virtual void error(unsigned int errCode, const XMLCh* errDomain, ErrTypes type,
                       const XMLCh* errorText, const XMLCh* systemId, const XMLCh* publicId,
                       XMLFileLoc lineNum, XMLFileLoc colNum) = 0;
    virtual void resetErrors() = 0;

protected:
    XMLErrorReporter() {}

private:
    XMLErrorReporter(const XMLErrorReporter&) = delete;
    XMLErrorReporter& operator=(const XMLErrorReporter&) = delete;
};

} // namespace tarkelc_3_1

#endif
