// The live list of elements below a root that match a tag name, or a
// namespace URI and local name. It keeps a cursor so that ascending item()
// calls walk the tree once, and restarts when the document changed.
#ifndef TARKELC_DOMDEEPNODELISTIMPL_HPP
#define TARKELC_DOMDEEPNODELISTIMPL_HPP

#include <tarkelc/dom/DOMNodeList.hpp>

#include <cstddef>

namespace tarkelc_3_1 {

class DOMDocumentImpl;

class TARKELC_EXPORT DOMDeepNodeListImpl : public DOMNodeList {
public:
    DOMDeepNodeListImpl(const DOMNode* rootNode, const XMLCh* tagName);
    DOMDeepNodeListImpl(const DOMNode* rootNode, const XMLCh* namespaceURI, const XMLCh* localName);
    ~DOMDeepNodeListImpl() override {}

    void* operator new(std::size_t size, DOMDocumentImpl* doc);
    void operator delete(void*, DOMDocumentImpl*) {}
    void operator delete(void*) {}

    DOMNode* item(XMLSize_t index) const override;
    XMLSize_t getLength() const override;

    const DOMNode* getRootNode() const { return fRootNode; }
    const XMLCh* getTagName() const { return fTagName; }
    const XMLCh* getNamespaceURI() const { return fNamespaceURI; }
    bool isMatchAllURI() const { return fMatchAllURI; }
    bool isNamespaceAware() const { return fMatchURIandTagname; }

private:
    DOMDeepNodeListImpl(const DOMDeepNodeListImpl&) = delete;
    DOMDeepNodeListImpl& operator=(const DOMDeepNodeListImpl&) = delete;
    DOMNode* nextMatchingElementAfter(DOMNode* current) const;
    bool matches(const DOMNode* n) const;

    const DOMNode* fRootNode;
    const XMLCh* fTagName;
    const XMLCh* fNamespaceURI;
    mutable DOMNode* fCurrentNode;
    mutable XMLSize_t fCurrentIndexPlus1;
    mutable int fChanges;
    bool fMatchAll;
    bool fMatchAllURI;
    bool fMatchURIandTagname;
};

} // namespace tarkelc_3_1

#endif
