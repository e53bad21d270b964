// Application filter for node iterators and tree walkers.
#ifndef TARKELC_DOMNODEFILTER_HPP
#define TARKELC_DOMNODEFILTER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Lets an application decide node by node what a traversal shows. A ShowType mask picks node
// kinds, and acceptNode() judges a single node.
class DOMNode;

class TARKELC_EXPORT DOMNodeFilter {
public:
    // In a tree walker, reject drops the node with its whole subtree, while skip drops the node
    // but still visits its children.
    enum FilterAction { FILTER_ACCEPT = 1, FILTER_REJECT = 2, FILTER_SKIP = 3 };

    // Each bit is 1 shifted left by the DOMNode type minus 1: a comment has type 8, giving 0x80.
    // SHOW_ALL covers the 12 kinds with bits to spare.
    enum ShowTypeMasks {
        SHOW_ALL = 0x0000FFFF,
        SHOW_ELEMENT = 0x00000001,
        SHOW_ATTRIBUTE = 0x00000002,
        SHOW_TEXT = 0x00000004,
        SHOW_CDATA_SECTION = 0x00000008,
        SHOW_ENTITY_REFERENCE = 0x00000010,
        SHOW_ENTITY = 0x00000020,
        SHOW_PROCESSING_INSTRUCTION = 0x00000040,
        SHOW_COMMENT = 0x00000080,
        SHOW_DOCUMENT = 0x00000100,
        SHOW_DOCUMENT_TYPE = 0x00000200,
        SHOW_DOCUMENT_FRAGMENT = 0x00000400,
        SHOW_NOTATION = 0x00000800
    };

    typedef unsigned long ShowType;

    virtual ~DOMNodeFilter() {}

    virtual FilterAction acceptNode(const DOMNode* node) const = 0;

protected:
    DOMNodeFilter() {}

private:
    DOMNodeFilter(const DOMNodeFilter&) = delete;
    DOMNodeFilter& operator=(const DOMNodeFilter&) = delete;
};

} // namespace tarkelc_3_1

#endif
