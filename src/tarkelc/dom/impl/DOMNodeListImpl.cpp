#include <tarkelc/dom/impl/DOMNodeListImpl.hpp>

#include <tarkelc/dom/impl/DOMParentNode.hpp>

namespace tarkelc_3_1 {

DOMNode* DOMNodeListImpl::item(XMLSize_t index) const
{
    if (!fNode)
        return nullptr;
    DOMNode* n = fNode->fFirstChild;
    for (; n && index; --index)
        n = n->getNextSibling();
    return n;
}

XMLSize_t DOMNodeListImpl::getLength() const
{
    if (!fNode)
        return 0;
    XMLSize_t count = 0;
    for (DOMNode* n = fNode->fFirstChild; n; n = n->getNextSibling())
        ++count;
    return count;
}

} // namespace tarkelc_3_1
