// A reference to an entity; holds a read-only copy of the entity's content.
#ifndef TARKELC_DOMENTITYREFERENCE_HPP
#define TARKELC_DOMENTITYREFERENCE_HPP

#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMEntityReference : public DOMNode {
public:
    ~DOMEntityReference() override {}

protected:
    DOMEntityReference() {}
    DOMEntityReference(const DOMEntityReference& other) : DOMNode(other) {}
};

} // namespace tarkelc_3_1

#endif
