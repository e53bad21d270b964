// The document type node. One made by DOMImplementation has no owner document
// until a document takes it; until then its strings and maps live on a shared
// holding document.
#ifndef TARKELC_DOMDOCUMENTTYPEIMPL_HPP
#define TARKELC_DOMDOCUMENTTYPEIMPL_HPP

#include <tarkelc/dom/DOMDocumentType.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>

namespace tarkelc_3_1 {

class DOMNamedNodeMapImpl;
class MemoryManager;

class TARKELC_EXPORT DOMDocumentTypeImpl : public DOMNodeBase<DOMDocumentType, DOMDocumentTypeImpl> {
public:
    static constexpr bool kParentPart = true;
    static constexpr bool kChildPart = true;

    DOMDocumentTypeImpl(DOMDocument* ownerDoc, const XMLCh* name, bool heap);
    // Checks the qualified name (NAMESPACE_ERR).
    DOMDocumentTypeImpl(DOMDocument* ownerDoc, const XMLCh* qualifiedName, const XMLCh* publicId,
                        const XMLCh* systemId, bool heap);
    DOMDocumentTypeImpl(const DOMDocumentTypeImpl& other, bool heap);
    ~DOMDocumentTypeImpl() override {}

    // Free-standing document types come from a memory manager and delete
    // themselves; the others live on their document's heap.
    using DOMNodeBase<DOMDocumentType, DOMDocumentTypeImpl>::operator new;
    void* operator new(std::size_t size, MemoryManager* manager);
    void operator delete(void* p, MemoryManager*);
    void operator delete(void* p);
    using DOMNodeBase<DOMDocumentType, DOMDocumentTypeImpl>::operator delete;

    // DOMNode
    const XMLCh* getNodeName() const override { return fName; }
    NodeType getNodeType() const override { return DOCUMENT_TYPE_NODE; }
    DOMNode* cloneNode(bool deep) const override;
    bool isEqualNode(const DOMNode* arg) const override;
    void* getFeature(const XMLCh* feature, const XMLCh* version) const override;
    void* setUserData(const XMLCh* key, void* data, DOMUserDataHandler* handler) override;
    void* getUserData(const XMLCh* key) const override;
    void release() override;

    // DOMDocumentType
    const XMLCh* getName() const override { return fName; }
    DOMNamedNodeMap* getEntities() const override;
    DOMNamedNodeMap* getNotations() const override;
    const XMLCh* getPublicId() const override { return fPublicId; }
    const XMLCh* getSystemId() const override { return fSystemId; }
    const XMLCh* getInternalSubset() const override { return fInternalSubset; }

    // Implementation
    DOMNamedNodeMapImpl* getElements() const { return fElements; }
    void setPublicId(const XMLCh* value);
    void setSystemId(const XMLCh* value);
    void setInternalSubset(const XMLCh* value);
    bool isIntSubsetReading() const { return fIntSubsetReading; }
    void setIntSubsetReading(bool value) { fIntSubsetReading = value; }
    // Joins a document; a free-standing one copies its content into it.
    void setOwnerDocument(DOMDocument* doc);
    void setReadOnly(bool readOnly, bool deep);
    bool isCreatedFromHeap() const { return fIsCreatedFromHeap; }

    // The shared holding document of free-standing document types.
    static DOMDocumentImpl* getHoldingDocument();

    DOMNodeImpl fNode;
    DOMParentNode fParent;
    DOMChildNode fChild;
    const XMLCh* fName;
    DOMNamedNodeMapImpl* fEntities;
    DOMNamedNodeMapImpl* fNotations;
    DOMNamedNodeMapImpl* fElements;
    const XMLCh* fPublicId;
    const XMLCh* fSystemId;
    const XMLCh* fInternalSubset;
    bool fIntSubsetReading;
    bool fIsCreatedFromHeap;

private:
    DOMDocumentTypeImpl& operator=(const DOMDocumentTypeImpl&) = delete;
    void makeMaps(DOMDocumentImpl* doc);
    const XMLCh* copyString(const XMLCh* value) const;
};

} // namespace tarkelc_3_1

#endif
