// The node-iterator and tree-walker factories of a document.
#ifndef TARKELC_DOMDOCUMENTTRAVERSAL_HPP
#define TARKELC_DOMDOCUMENTTRAVERSAL_HPP

#include <tarkelc/dom/DOMNodeFilter.hpp>

namespace tarkelc_3_1 {

// Supplies the two traversal factories as a separate base, both taking a root, a mask of node
// types and a filter.
class DOMNode;
class DOMNodeIterator;
class DOMTreeWalker;

class TARKELC_EXPORT DOMDocumentTraversal {
public:
    virtual ~DOMDocumentTraversal() {}

    // The mask is tested before the filter, so the filter is not asked about node types that the
    // mask hides.
    virtual DOMNodeIterator* createNodeIterator(DOMNode* root, DOMNodeFilter::ShowType whatToShow,
                                                DOMNodeFilter* filter,
                                                bool entityReferenceExpansion) = 0;
    virtual DOMTreeWalker* createTreeWalker(DOMNode* root, DOMNodeFilter::ShowType whatToShow,
                                            DOMNodeFilter* filter,
                                            bool entityReferenceExpansion) = 0;

protected:
    DOMDocumentTraversal() {}
    DOMDocumentTraversal(const DOMDocumentTraversal&) {}

private:
    // Deleting this also deletes the implicit copy assignment of derived classes.
    DOMDocumentTraversal& operator=(const DOMDocumentTraversal&) = delete;
};

} // namespace tarkelc_3_1

#endif
