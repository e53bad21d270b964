/*
 * Builds a locator either blank, with line and column 0, unknown offsets and no node or URI, or
 * filled from the caller's values, with both pointers stored as given.
 */
#include <tarkelc/dom/impl/DOMLocatorImpl.hpp>

namespace tarkelc_3_1 {

DOMLocatorImpl::DOMLocatorImpl()
    : fLineNum(0), fColumnNum(0), fByteOffset(kUnknownOffset), fUtf16Offset(kUnknownOffset),
      fRelatedNode(nullptr), fURI(nullptr)
{
}

DOMLocatorImpl::DOMLocatorImpl(XMLFileLoc lineNum, XMLFileLoc columnNum, DOMNode* const errorNode,
                               const XMLCh* const uri, XMLFilePos offset, XMLFilePos utf16Offset)
    : fLineNum(lineNum), fColumnNum(columnNum), fByteOffset(offset), fUtf16Offset(utf16Offset),
      fRelatedNode(errorNode), fURI(uri)
{
}

} // namespace tarkelc_3_1
