// A provider of DOM implementations for the registry.
#ifndef TARKELC_DOMIMPLEMENTATIONSOURCE_HPP
#define TARKELC_DOMIMPLEMENTATIONSOURCE_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class DOMImplementation;
class DOMImplementationList;

class TARKELC_EXPORT DOMImplementationSource {
public:
    virtual ~DOMImplementationSource() {}

    // Features are white-space separated names, each optionally followed by
    // a version; null when this source has no implementation for them.
    virtual DOMImplementation* getDOMImplementation(const XMLCh* features) const = 0;
    // A new list the caller releases.
    virtual DOMImplementationList* getDOMImplementationList(const XMLCh* features) const = 0;

protected:
    DOMImplementationSource() {}

private:
    DOMImplementationSource(const DOMImplementationSource&) = delete;
    DOMImplementationSource& operator=(const DOMImplementationSource&) = delete;
};

} // namespace tarkelc_3_1

#endif
