// A notation declared in the document type.
#ifndef TARKELC_DOMNOTATION_HPP
#define TARKELC_DOMNOTATION_HPP

#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMNotation : public DOMNode {
public:
    ~DOMNotation() override {}

    virtual const XMLCh* getPublicId() const = 0;
    virtual const XMLCh* getSystemId() const = 0;

protected:
    DOMNotation() {}
    DOMNotation(const DOMNotation& other) : DOMNode(other) {}
};

} // namespace tarkelc_3_1

#endif
