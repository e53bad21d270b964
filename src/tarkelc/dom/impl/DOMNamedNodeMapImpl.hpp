// The hashed map a document type keeps its entities, notations and element
// definitions in.
#ifndef TARKELC_DOMNAMEDNODEMAPIMPL_HPP
#define TARKELC_DOMNAMEDNODEMAPIMPL_HPP

#include <tarkelc/dom/DOMNamedNodeMap.hpp>

#include <cstddef>

namespace tarkelc_3_1 {

class DOMDocumentImpl;
class DOMNodeVector;

class TARKELC_EXPORT DOMNamedNodeMapImpl : public DOMNamedNodeMap {
public:
    enum { MAP_SIZE = 193 };

    explicit DOMNamedNodeMapImpl(DOMNode* ownerNode);
    ~DOMNamedNodeMapImpl() override {}

    // Allocated from the given document's heap.
    void* operator new(std::size_t size, DOMDocumentImpl* doc);
    void operator delete(void*, DOMDocumentImpl*) {}
    void operator delete(void*) {}

    DOMNode* setNamedItem(DOMNode* arg) override;
    DOMNode* item(XMLSize_t index) const override;
    DOMNode* getNamedItem(const XMLCh* name) const override;
    XMLSize_t getLength() const override;
    DOMNode* removeNamedItem(const XMLCh* name) override;
    DOMNode* getNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    DOMNode* setNamedItemNS(DOMNode* arg) override;
    DOMNode* removeNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) override;

    // A map for ownerNode holding deep copies of this map's nodes; it lives in
    // the heap of ownerNode's document.
    virtual DOMNamedNodeMapImpl* cloneMap(DOMNode* ownerNode) const;
    virtual void setReadOnly(bool readOnly, bool deep);

private:
    DOMNamedNodeMapImpl(const DOMNamedNodeMapImpl&) = delete;
    DOMNamedNodeMapImpl& operator=(const DOMNamedNodeMapImpl&) = delete;
    DOMDocumentImpl* document() const;
    bool readOnly() const;
    void checkSettable(DOMNode* arg) const;
    DOMNode* findNS(const XMLCh* namespaceURI, const XMLCh* localName, XMLSize_t* bucket,
                    XMLSize_t* index) const;

    DOMNodeVector* fBuckets[MAP_SIZE];
    DOMNode* fOwnerNode;
};

} // namespace tarkelc_3_1

#endif
