/*
 * Extends the namespace-aware element with a line and column fixed at construction. Everything
 * else is inherited, apart from copying and release, which must know the concrete class.
 */
#include <tarkelc/dom/impl/XSDElementNSImpl.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

namespace tarkelc_3_1 {

XSDElementNSImpl::XSDElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI,
                                   const XMLCh* qualifiedName, XMLFileLoc lineNo,
                                   XMLFileLoc columnNo)
    : DOMElementNSImpl(ownerDoc, namespaceURI, qualifiedName), fLineNo(lineNo), fColumnNo(columnNo)
{
}

// The position is carried over, so a copy reports where the original began.
XSDElementNSImpl::XSDElementNSImpl(const XSDElementNSImpl& other)
    : DOMElementNSImpl(other), fLineNo(other.fLineNo), fColumnNo(other.fColumnNo)
{
}

DOMElementImpl* XSDElementNSImpl::copyElement() const
{
    DOMDocumentImpl* doc = castToDocumentImpl(fParent.fOwnerDocument);
    // Allocates without naming an object kind, in keeping with release, which does not recycle the
    // storage.
    return new (doc) XSDElementNSImpl(*this);
}

void XSDElementNSImpl::release()
{
    // Its storage is not recycled: no other kind has its size.
    releaseParts();
}

} // namespace tarkelc_3_1
