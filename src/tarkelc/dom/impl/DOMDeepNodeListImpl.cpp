/*
 * Answers indexed lookups by walking the tree forward from the last match found. The cursor is a
 * pair: fCurrentNode is match number fCurrentIndexPlus1, and zero means that no match is held.
 * Both constructors record the document's change count, and item() compares it before relying on
 * the cursor.
 */
#include <tarkelc/dom/impl/DOMDeepNodeListImpl.hpp>

#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/impl/DOMCasts.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMTreeWalk.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {
const XMLCh kStar[] = u"*";
}

// The list lives in document memory, and its operator delete does nothing, so deleting a list does
// not give this storage back.
void* DOMDeepNodeListImpl::operator new(std::size_t size, DOMDocumentImpl* doc)
{
    return doc->allocate(size);
}

DOMDeepNodeListImpl::DOMDeepNodeListImpl(const DOMNode* rootNode, const XMLCh* tagName)
    : fRootNode(rootNode), fTagName(nullptr), fNamespaceURI(nullptr), fCurrentNode(nullptr),
      fCurrentIndexPlus1(0), fChanges(0), fMatchAll(XMLString::equals(tagName, kStar)),
      fMatchAllURI(false), fMatchURIandTagname(false)
{
    DOMDocumentImpl* doc = documentOf(rootNode);
    fTagName = doc->getPooledString(tagName);
    fChanges = doc->changes();
}

// With "*" as the URI and "item" as the local name, fMatchAllURI is true and fMatchAll false, so
// only local names are compared.
DOMDeepNodeListImpl::DOMDeepNodeListImpl(const DOMNode* rootNode, const XMLCh* namespaceURI,
                                         const XMLCh* localName)
    : fRootNode(rootNode), fTagName(nullptr), fNamespaceURI(nullptr), fCurrentNode(nullptr),
      fCurrentIndexPlus1(0), fChanges(0), fMatchAll(XMLString::equals(localName, kStar)),
      fMatchAllURI(XMLString::equals(namespaceURI, kStar)), fMatchURIandTagname(true)
{
    DOMDocumentImpl* doc = documentOf(rootNode);
    fTagName = doc->getPooledString(localName);
    fNamespaceURI = doc->getPooledString(namespaceURI);
    fChanges = doc->changes();
}

XMLSize_t DOMDeepNodeListImpl::getLength() const
{
    item(0);
    // An index this large drives the walk past the last match, where the cursor stays. Three
    // matches leave fCurrentIndexPlus1 at 3, and none leave it at 0. A lower index asked for next
    // has to start over.
    item(0x7FFFFFFF);
    return fCurrentIndexPlus1;
}

DOMNode* DOMDeepNodeListImpl::item(XMLSize_t index) const
{
    const int changes = documentOf(fRootNode)->changes();
    if (changes != fChanges) {
        fChanges = changes;
        fCurrentIndexPlus1 = 0;
        fCurrentNode = nullptr;
    }
    // The walk only goes forward, so an earlier index means starting again from the root.
    if (index + 1 < fCurrentIndexPlus1) {
        fCurrentIndexPlus1 = 0;
        fCurrentNode = nullptr;
    }
    if (index + 1 == fCurrentIndexPlus1)
        return fCurrentNode;

    // The root is only a starting point and is not tested itself, as the search begins with the
    // node after it.
    DOMNode* node = fCurrentIndexPlus1 ? fCurrentNode : const_cast<DOMNode*>(fRootNode);
    while (fCurrentIndexPlus1 < index + 1) {
        DOMNode* next = nextMatchingElementAfter(node);
        // The cursor is left on the last match found, which getLength relies on.
        if (!next)
            return nullptr;
        node = next;
        fCurrentNode = node;
        ++fCurrentIndexPlus1;
    }
    return fCurrentNode;
}

bool DOMDeepNodeListImpl::matches(const DOMNode* n) const
{
    if (n->getNodeType() != DOMNode::ELEMENT_NODE)
        return false;
    // Without namespaces the full tag name is compared, prefix included; the namespace-aware path
    // below uses the URI and the local name.
    if (!fMatchURIandTagname)
        return fMatchAll || XMLString::equals(static_cast<const DOMElement*>(n)->getTagName(), fTagName);
    if (!fMatchAllURI && !XMLString::equals(n->getNamespaceURI(), fNamespaceURI))
        return false;
    return fMatchAll || XMLString::equals(n->getLocalName(), fTagName);
}

DOMNode* DOMDeepNodeListImpl::nextMatchingElementAfter(DOMNode* current) const
{
    for (DOMNode* n = DOMTreeWalk::next(current, fRootNode); n; n = DOMTreeWalk::next(n, fRootNode)) {
        if (matches(n))
            return n;
    }
    return nullptr;
}

} // namespace tarkelc_3_1
