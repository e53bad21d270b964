// A processing-instruction node: a target and data held in a character buffer.
#ifndef TARKELC_DOMPROCESSINGINSTRUCTIONIMPL_HPP
#define TARKELC_DOMPROCESSINGINSTRUCTIONIMPL_HPP

#include <tarkelc/dom/DOMProcessingInstruction.hpp>
#include <tarkelc/dom/impl/DOMCharacterDataImpl.hpp>

namespace tarkelc_3_1 {

// The base template is given this class as an argument, so shared node code can reach the parts
// below by name. They are public members for that reason and must keep their names.
class TARKELC_EXPORT DOMProcessingInstructionImpl
    : public DOMNodeBase<DOMProcessingInstruction, DOMProcessingInstructionImpl> {
public:
    // These two constants mirror the members: there is an fChild but no parent part.
    static constexpr bool kParentPart = false;
    static constexpr bool kChildPart = true;

    DOMProcessingInstructionImpl(DOMDocument* ownerDoc, const XMLCh* target, const XMLCh* data);
    DOMProcessingInstructionImpl(const DOMProcessingInstructionImpl& other);
    // Frees neither fTarget nor fBaseURI, because both are strings cloned by the owner document
    // and may be shared with copies.
    ~DOMProcessingInstructionImpl() override {}

    const XMLCh* getNodeName() const override { return fTarget; }
    NodeType getNodeType() const override { return PROCESSING_INSTRUCTION_NODE; }
    const XMLCh* getNodeValue() const override { return fCharacterData.getNodeValue(); }
    // The node passes itself along because the buffer part is a plain member and is told on each
    // call which node it serves.
    void setNodeValue(const XMLCh* value) override { fCharacterData.setNodeValue(this, value); }
    DOMNode* cloneNode(bool deep) const override;
    const XMLCh* getBaseURI() const override;
    void release() override;

    const XMLCh* getTarget() const override { return fTarget; }
    const XMLCh* getData() const override { return fCharacterData.getData(); }
    void setData(const XMLCh* data) override { fCharacterData.setData(this, data); }

    void setBaseURI(const XMLCh* baseURI);
    // Splits the data like a text node (used by ranges).
    DOMProcessingInstruction* splitText(XMLSize_t offset);

    DOMNodeImpl fNode;
    DOMChildNode fChild;
    DOMCharacterDataImpl fCharacterData;
    const XMLCh* fTarget;
    // Null until setBaseURI is called; getBaseURI then asks the owner node.
    const XMLCh* fBaseURI;

private:
    DOMProcessingInstructionImpl& operator=(const DOMProcessingInstructionImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
