// A lightweight container of nodes; inserting it moves its children.
#ifndef TARKELC_DOMDOCUMENTFRAGMENT_HPP
#define TARKELC_DOMDOCUMENTFRAGMENT_HPP

#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMDocumentFragment : public DOMNode {
public:
    ~DOMDocumentFragment() override {}

protected:
    DOMDocumentFragment() {}
    DOMDocumentFragment(const DOMDocumentFragment& other) : DOMNode(other) {}
};

} // namespace tarkelc_3_1

#endif
