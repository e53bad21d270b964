// An entity declared in the document type.
#ifndef TARKELC_DOMENTITY_HPP
#define TARKELC_DOMENTITY_HPP

#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

// Adds queries for an entity's identifiers, notation name, encodings and XML version to DOMNode,
// with no setters for them.
class TARKELC_EXPORT DOMEntity : public DOMNode {
public:
    ~DOMEntity() override {}

    virtual const XMLCh* getPublicId() const = 0;
    virtual const XMLCh* getSystemId() const = 0;
    // In the DOM standard this is null for a parsed entity.
    virtual const XMLCh* getNotationName() const = 0;
    virtual const XMLCh* getInputEncoding() const = 0;
    virtual const XMLCh* getXmlEncoding() const = 0;
    virtual const XMLCh* getXmlVersion() const = 0;

protected:
    DOMEntity() {}
    DOMEntity(const DOMEntity& other) : DOMNode(other) {}
};

} // namespace tarkelc_3_1

#endif
