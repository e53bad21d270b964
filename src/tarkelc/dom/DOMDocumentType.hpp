// The document type node: name, identifiers, internal subset and the maps of
// declared entities and notations.
#ifndef TARKELC_DOMDOCUMENTTYPE_HPP
#define TARKELC_DOMDOCUMENTTYPE_HPP

#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMDocumentType : public DOMNode {
public:
    ~DOMDocumentType() override {}

    virtual const XMLCh* getName() const = 0;
    virtual DOMNamedNodeMap* getEntities() const = 0;
    virtual DOMNamedNodeMap* getNotations() const = 0;
    virtual const XMLCh* getPublicId() const = 0;
    virtual const XMLCh* getSystemId() const = 0;
    virtual const XMLCh* getInternalSubset() const = 0;

protected:
    DOMDocumentType() {}
    DOMDocumentType(const DOMDocumentType& other) : DOMNode(other) {}
};

} // namespace tarkelc_3_1

#endif
