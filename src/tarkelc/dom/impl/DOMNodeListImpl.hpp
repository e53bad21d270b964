// The child list of a parent part, embedded in it (the part is found from
// the list's own address, so the list holds no pointer). Nothing is
// materialised: item and getLength walk the sibling chain.
#ifndef TARKELC_DOMNODELISTIMPL_HPP
#define TARKELC_DOMNODELISTIMPL_HPP

#include <tarkelc/dom/DOMNodeList.hpp>

namespace tarkelc_3_1 {

class DOMParentNode;

class TARKELC_EXPORT DOMNodeListImpl : public DOMNodeList {
public:
    DOMNodeListImpl() {}
    ~DOMNodeListImpl() override {}

    DOMNode* item(XMLSize_t index) const override;
    XMLSize_t getLength() const override;

private:
    DOMNodeListImpl(const DOMNodeListImpl&) = delete;
    DOMNodeListImpl& operator=(const DOMNodeListImpl&) = delete;
    const DOMParentNode* owner() const;
};

} // namespace tarkelc_3_1

#endif
