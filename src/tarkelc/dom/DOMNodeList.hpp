// An ordered, live list of nodes.
#ifndef TARKELC_DOMNODELIST_HPP
#define TARKELC_DOMNODELIST_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class DOMNode;

class TARKELC_EXPORT DOMNodeList {
public:
    virtual ~DOMNodeList() {}

    // Null past the end.
    virtual DOMNode* item(XMLSize_t index) const = 0;
    virtual XMLSize_t getLength() const = 0;

protected:
    DOMNodeList() {}

private:
    DOMNodeList(const DOMNodeList&) = delete;
    DOMNodeList& operator=(const DOMNodeList&) = delete;
};

} // namespace tarkelc_3_1

#endif
