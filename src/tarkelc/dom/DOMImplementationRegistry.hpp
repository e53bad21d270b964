// Finds DOM implementations by features among the registered sources.
#ifndef TARKELC_DOMIMPLEMENTATIONREGISTRY_HPP
#define TARKELC_DOMIMPLEMENTATIONREGISTRY_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class DOMImplementation;
class DOMImplementationList;
class DOMImplementationSource;

class TARKELC_EXPORT DOMImplementationRegistry {
public:
    static DOMImplementation* getDOMImplementation(const XMLCh* features);
    // A new list the caller releases.
    static DOMImplementationList* getDOMImplementationList(const XMLCh* features);
    // The source is not owned; it must outlive the library's use of it.
    static void addSource(DOMImplementationSource* source);

private:
    DOMImplementationRegistry() = delete;
};

} // namespace tarkelc_3_1

#endif
