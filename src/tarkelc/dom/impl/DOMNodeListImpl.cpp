/*
 * Answers index and length queries on a parent's children by walking from the parent's first child
 * along getNextSibling. The first step is pointer arithmetic from the list back to the part around
 * it, so a query reflects the chain as it stands at that moment.
 */
#include <tarkelc/dom/impl/DOMNodeListImpl.hpp>

#include <tarkelc/dom/impl/DOMParentNode.hpp>

#include <cstddef>

namespace tarkelc_3_1 {

// Valid just for a list that is the fChildNodeList member of a DOMParentNode; for one created on
// its own the subtraction would yield a pointer to no such object.
const DOMParentNode* DOMNodeListImpl::owner() const
{
    // The list is a member of a parent part, at a fixed offset.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    const std::size_t offset = offsetof(DOMParentNode, fChildNodeList);
#pragma GCC diagnostic pop
    return reinterpret_cast<const DOMParentNode*>(reinterpret_cast<const char*>(this) - offset);
}

DOMNode* DOMNodeListImpl::item(XMLSize_t index) const
{
    // An index past the end runs the walk out and gives null: with two children, item(2) steps
    // twice and n is null. The cost grows with the index, so a loop over item(i) is quadratic.
    DOMNode* n = owner()->fFirstChild;
    for (; n && index; --index)
        n = n->getNextSibling();
    return n;
}

XMLSize_t DOMNodeListImpl::getLength() const
{
    XMLSize_t count = 0;
    for (DOMNode* n = owner()->fFirstChild; n; n = n->getNextSibling())
        ++count;
    return count;
}

} // namespace tarkelc_3_1
