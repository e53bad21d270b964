/*
 * Implements a text node as a leaf whose characters live in a buffer part. Construction, cloning
 * and splitting all work through the owner document, which supplies the storage and creates the
 * second node of a split. Release first detaches the node's parts and then hands its storage back
 * under the text kind.
 */
#include <tarkelc/dom/impl/DOMTextImpl.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

namespace tarkelc_3_1 {

namespace {
const XMLCh kName[] = u"#text";
}

DOMTextImpl::DOMTextImpl(DOMDocument* ownerDoc, const XMLCh* data)
    : fNode(ownerDoc), fChild(), fCharacterData(castToDocumentImpl(ownerDoc), data)
{
    fNode.setIsLeafNode(true);
}

// Takes the length explicitly, so data need not end in a null after n characters.
DOMTextImpl::DOMTextImpl(DOMDocument* ownerDoc, const XMLCh* data, XMLSize_t n)
    : fNode(ownerDoc), fChild(), fCharacterData(DOMDocumentImpl::of(ownerDoc), data, n)
{
    fNode.setIsLeafNode(true);
}

DOMTextImpl::DOMTextImpl(const DOMTextImpl& other)
    : DOMTextBase<DOMText, DOMTextImpl>(other), fNode(other.fNode, other.fNode.getLeafOwnerDocument()),
      fChild(other.fChild), fCharacterData(other.fCharacterData, documentOf(&other))
{
}

const XMLCh* DOMTextImpl::getNodeName() const
{
    return kName;
}

DOMNode* DOMTextImpl::cloneNode(bool) const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fNode.getLeafOwnerDocument());
    // The copy is placed in the document's storage under the same kind that release names.
    DOMTextImpl* copy = new (doc, DOMMemoryManager::TEXT_OBJECT) DOMTextImpl(*this);
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, copy);
    return copy;
}

void DOMTextImpl::release()
{
    fCharacterData.releaseNode(this, fNode)->release(this, DOMMemoryManager::TEXT_OBJECT);
}

DOMText* DOMTextImpl::splitText(XMLSize_t offset)
{
    // Must come first, since the next line adds the offset to the data pointer unchecked.
    fCharacterData.checkSplit(this, offset);
    // For "hello" split at 2 the new node receives "llo"; finishSplit then gets both nodes and the
    // offset to complete the split.
    DOMText* newText = getOwnerDocument()->createTextNode(getData() + offset);
    fCharacterData.finishSplit(this, newText, offset);
    return newText;
}

} // namespace tarkelc_3_1
