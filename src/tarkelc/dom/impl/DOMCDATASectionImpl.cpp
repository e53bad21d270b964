/*
 * Creates, copies, splits and releases CDATA section nodes. A node is put together from a general
 * node part, a child part and a character-data part, and the text work of splitting and releasing
 * is handed to the last of these.
 */
#include <tarkelc/dom/impl/DOMCDATASectionImpl.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

namespace tarkelc_3_1 {

namespace {
const XMLCh kName[] = u"#cdata-section";
}

DOMCDATASectionImpl::DOMCDATASectionImpl(DOMDocument* ownerDoc, const XMLCh* data)
    : fNode(ownerDoc), fChild(), fCharacterData(castToDocumentImpl(ownerDoc), data)
{
    fNode.setIsLeafNode(true);
}

DOMCDATASectionImpl::DOMCDATASectionImpl(DOMDocument* ownerDoc, const XMLCh* data, XMLSize_t n)
    : fNode(ownerDoc), fChild(), fCharacterData(castToDocumentImpl(ownerDoc), data, n)
{
    fNode.setIsLeafNode(true);
}

// The node part and the text part are both given the source's document, so a clone belongs to the
// same document.
DOMCDATASectionImpl::DOMCDATASectionImpl(const DOMCDATASectionImpl& other)
    : DOMTextBase<DOMCDATASection, DOMCDATASectionImpl>(other),
      fNode(other.fNode, other.fNode.getLeafOwnerDocument()), fChild(other.fChild),
      fCharacterData(other.fCharacterData, documentOf(&other))
{
}

const XMLCh* DOMCDATASectionImpl::getNodeName() const
{
    return kName;
}

DOMNode* DOMCDATASectionImpl::cloneNode(bool) const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fNode.getLeafOwnerDocument());
    DOMCDATASectionImpl* copy =
        new (doc, DOMMemoryManager::CDATA_SECTION_OBJECT) DOMCDATASectionImpl(*this);
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, copy);
    return copy;
}

void DOMCDATASectionImpl::release()
{
    fCharacterData.releaseNode(this, fNode)->release(this, DOMMemoryManager::CDATA_SECTION_OBJECT);
}

DOMText* DOMCDATASectionImpl::splitText(XMLSize_t offset)
{
    // Must come first, since the next line points offset characters into the text. Splitting
    // abcdef at 2 creates the new node from cdef, read up to the closing zero.
    fCharacterData.checkSplit(this, offset);
    DOMCDATASection* newNode = getOwnerDocument()->createCDATASection(getData() + offset);
    fCharacterData.finishSplit(this, newNode, offset);
    return newNode;
}

} // namespace tarkelc_3_1
