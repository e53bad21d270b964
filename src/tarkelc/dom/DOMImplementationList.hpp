// A list of DOM implementations handed out by the registry.
#ifndef TARKELC_DOMIMPLEMENTATIONLIST_HPP
#define TARKELC_DOMIMPLEMENTATIONLIST_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Offers indexed, read-only access to a set of implementations; the list cannot be copied, and
// release() is the call that gives it up.
class DOMImplementation;

class TARKELC_EXPORT DOMImplementationList {
public:
    virtual ~DOMImplementationList() {}

    // Indexes start at 0, so the last entry is at getLength() - 1.
    virtual DOMImplementation* item(XMLSize_t index) const = 0;
    virtual XMLSize_t getLength() const = 0;
    virtual void release() = 0;

protected:
    DOMImplementationList() {}

private:
    DOMImplementationList(const DOMImplementationList&) = delete;
    DOMImplementationList& operator=(const DOMImplementationList&) = delete;
};

} // namespace tarkelc_3_1

#endif
