/*
 * Implements a processing-instruction node as a leaf built from three parts: node state, child
 * links and a character buffer. The target and base URI sit beside them as strings cloned by the
 * owner document. Most calls pass the node itself to one of the parts, which does the work.
 */
#include <tarkelc/dom/impl/DOMProcessingInstructionImpl.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

namespace tarkelc_3_1 {

DOMProcessingInstructionImpl::DOMProcessingInstructionImpl(DOMDocument* ownerDoc,
                                                           const XMLCh* target, const XMLCh* data)
    : fNode(ownerDoc), fChild(), fCharacterData(castToDocumentImpl(ownerDoc), data),
      fTarget(nullptr), fBaseURI(nullptr)
{
    fNode.setIsLeafNode(true);
    // The clone lets the caller's target string go away once the constructor returns.
    fTarget = castToDocumentImpl(ownerDoc)->cloneString(target);
}

// Target and base URI are shared with the original, not cloned again, since the copy has the same
// owner document.
DOMProcessingInstructionImpl::DOMProcessingInstructionImpl(const DOMProcessingInstructionImpl& other)
    : DOMNodeBase<DOMProcessingInstruction, DOMProcessingInstructionImpl>(other),
      fNode(other.fNode, other.fNode.getLeafOwnerDocument()), fChild(other.fChild),
      fCharacterData(other.fCharacterData, documentOf(&other)), fTarget(other.fTarget), fBaseURI(other.fBaseURI)
{
}

DOMNode* DOMProcessingInstructionImpl::cloneNode(bool) const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fNode.getLeafOwnerDocument());
    DOMProcessingInstructionImpl* copy =
        new (doc, DOMMemoryManager::PROCESSING_INSTRUCTION_OBJECT) DOMProcessingInstructionImpl(*this);
    // Handlers run last, so they are handed a finished copy.
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, copy);
    return copy;
}

const XMLCh* DOMProcessingInstructionImpl::getBaseURI() const
{
    // A URI set on this node wins over the one its owner node reports.
    if (fBaseURI)
        return fBaseURI;
    return fNode.fOwnerNode ? fNode.fOwnerNode->getBaseURI() : nullptr;
}

void DOMProcessingInstructionImpl::setBaseURI(const XMLCh* baseURI)
{
    fBaseURI = castToDocumentImpl(fNode.getLeafOwnerDocument())->cloneString(baseURI);
}

void DOMProcessingInstructionImpl::release()
{
    // The kind named here must match the one cloneNode allocates with.
    fCharacterData.releaseNode(this, fNode)
        ->release(this, DOMMemoryManager::PROCESSING_INSTRUCTION_OBJECT);
}

DOMProcessingInstruction* DOMProcessingInstructionImpl::splitText(XMLSize_t offset)
{
    // The offset is checked before it is added to the data pointer.
    fCharacterData.checkSplit(this, offset);
    // With data "abcdef" and offset 2, the new node gets "cdef" and the same target.
    DOMProcessingInstruction* newNode =
        getOwnerDocument()->createProcessingInstruction(fTarget, getData() + offset);
    fCharacterData.finishSplit(this, newNode, offset);
    return newNode;
}

} // namespace tarkelc_3_1
