/*
 * Builds, copies, splits and releases comment nodes, leaving the text work to the embedded
 * character-data part. The owner document provides the storage for clones and takes it back on
 * release.
 */
#include <tarkelc/dom/impl/DOMCommentImpl.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

namespace tarkelc_3_1 {

namespace {
const XMLCh kName[] = u"#comment";
}

DOMCommentImpl::DOMCommentImpl(DOMDocument* ownerDoc, const XMLCh* data)
    : fNode(ownerDoc), fChild(), fCharacterData(castToDocumentImpl(ownerDoc), data)
{
    fNode.setIsLeafNode(true);
}

DOMCommentImpl::DOMCommentImpl(const DOMCommentImpl& other)
    : DOMCharacterDataBase<DOMComment, DOMCommentImpl>(other),
      fNode(other.fNode, other.fNode.getLeafOwnerDocument()), fChild(other.fChild),
      fCharacterData(other.fCharacterData, documentOf(&other))
{
}

const XMLCh* DOMCommentImpl::getNodeName() const
{
    return kName;
}

// The depth flag is ignored, since a comment has no children. Handlers are called once the copy is
// fully built.
DOMNode* DOMCommentImpl::cloneNode(bool) const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fNode.getLeafOwnerDocument());
    DOMCommentImpl* copy = new (doc, DOMMemoryManager::COMMENT_OBJECT) DOMCommentImpl(*this);
    DOMNodeImpl::callUserDataHandlers(this, DOMUserDataHandler::NODE_CLONED, this, copy);
    return copy;
}

void DOMCommentImpl::release()
{
    // The storage goes back here, so nothing may touch the object afterwards.
    fCharacterData.releaseNode(this, fNode)->release(this, DOMMemoryManager::COMMENT_OBJECT);
}

DOMComment* DOMCommentImpl::splitText(XMLSize_t offset)
{
    fCharacterData.checkSplit(this, offset);
    // The tail must be read before finishSplit cuts it off.
    DOMComment* newNode = getOwnerDocument()->createComment(getData() + offset);
    fCharacterData.finishSplit(this, newNode, offset);
    return newNode;
}

} // namespace tarkelc_3_1
