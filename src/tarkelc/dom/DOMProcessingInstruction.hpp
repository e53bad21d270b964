// A processing-instruction node.
#ifndef TARKELC_DOMPROCESSINGINSTRUCTION_HPP
#define TARKELC_DOMPROCESSINGINSTRUCTION_HPP

#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

// Exposes the target and data of a processing instruction; only the data has a setter, so the
// target cannot be changed through this class.
class TARKELC_EXPORT DOMProcessingInstruction : public DOMNode {
public:
    ~DOMProcessingInstruction() override {}

    virtual const XMLCh* getTarget() const = 0;
    virtual const XMLCh* getData() const = 0;
    virtual void setData(const XMLCh* data) = 0;

protected:
    DOMProcessingInstruction() {}
    DOMProcessingInstruction(const DOMProcessingInstruction& other) : DOMNode(other) {}
};

} // namespace tarkelc_3_1

#endif
