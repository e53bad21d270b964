// The child list of a parent part. Nothing is materialised: item and
// getLength walk the sibling chain.
#ifndef TARKELC_DOMNODELISTIMPL_HPP
#define TARKELC_DOMNODELISTIMPL_HPP

#include <tarkelc/dom/DOMNodeList.hpp>

namespace tarkelc_3_1 {

class DOMParentNode;

class TARKELC_EXPORT DOMNodeListImpl : public DOMNodeList {
public:
    explicit DOMNodeListImpl(DOMParentNode* node) : fNode(node) {}
    ~DOMNodeListImpl() override {}

    DOMNode* item(XMLSize_t index) const override;
    XMLSize_t getLength() const override;

private:
    friend class DOMParentNode;
    DOMParentNode* fNode;
};

} // namespace tarkelc_3_1

#endif
