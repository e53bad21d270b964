// An attribute node; its value is held as text and entity-reference children.
#ifndef TARKELC_DOMATTR_HPP
#define TARKELC_DOMATTR_HPP

#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

class DOMElement;
class DOMTypeInfo;

class TARKELC_EXPORT DOMAttr : public DOMNode {
public:
    ~DOMAttr() override {}

    virtual const XMLCh* getName() const = 0;
    virtual bool getSpecified() const = 0;
    virtual const XMLCh* getValue() const = 0;
    virtual void setValue(const XMLCh* value) = 0;
    virtual DOMElement* getOwnerElement() const = 0;
    virtual bool isId() const = 0;
    virtual const DOMTypeInfo* getSchemaTypeInfo() const = 0;

protected:
    DOMAttr() {}
    DOMAttr(const DOMAttr& other) : DOMNode(other) {}
};

} // namespace tarkelc_3_1

#endif
