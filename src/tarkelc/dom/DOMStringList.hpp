// An ordered list of strings, such as the parameter names of a configuration.
#ifndef TARKELC_DOMSTRINGLIST_HPP
#define TARKELC_DOMSTRINGLIST_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMStringList {
public:
    virtual ~DOMStringList() {}

    // Null past the end.
    virtual const XMLCh* item(XMLSize_t index) const = 0;
    virtual XMLSize_t getLength() const = 0;
    virtual bool contains(const XMLCh* str) const = 0;
    virtual void release() = 0;

protected:
    DOMStringList() {}

private:
    DOMStringList(const DOMStringList&) = delete;
    DOMStringList& operator=(const DOMStringList&) = delete;
};

} // namespace tarkelc_3_1

#endif
