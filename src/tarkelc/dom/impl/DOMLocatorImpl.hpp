// A position (line, column, offsets), a related node and a URI for a DOMError.
#ifndef TARKELC_DOMLOCATORIMPL_HPP
#define TARKELC_DOMLOCATORIMPL_HPP

#include <tarkelc/dom/DOMLocator.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

// Plain holder of values. The node and the URI text are borrowed, so both must outlive the locator
// or be replaced in it before they go. The setters do not affect one another: a locator refilled
// for a new position keeps its old offsets, node and URI until each is set again.
class TARKELC_EXPORT DOMLocatorImpl : public XMemory, public DOMLocator {
public:
    // All bits set, because 0 is a real offset, that of the very first position. Compare with this
    // constant before using an offset.
    static constexpr XMLFilePos kUnknownOffset = ~static_cast<XMLFilePos>(0);

    DOMLocatorImpl();
    // The URI is not copied.
    DOMLocatorImpl(XMLFileLoc lineNum, XMLFileLoc columnNum, DOMNode* const errorNode,
                   const XMLCh* const uri, XMLFilePos offset = kUnknownOffset,
                   XMLFilePos utf16Offset = kUnknownOffset);
    // Frees neither the node nor the URI, since the locator never took them over.
    ~DOMLocatorImpl() override {}

    XMLFileLoc getLineNumber() const override { return fLineNum; }
    XMLFileLoc getColumnNumber() const override { return fColumnNum; }
    XMLFilePos getByteOffset() const override { return fByteOffset; }
    XMLFilePos getUtf16Offset() const override { return fUtf16Offset; }
    DOMNode* getRelatedNode() const override { return fRelatedNode; }
    const XMLCh* getURI() const override { return fURI; }

    void setLineNumber(XMLFileLoc lineNumber) { fLineNum = lineNumber; }
    void setColumnNumber(XMLFileLoc columnNumber) { fColumnNum = columnNumber; }
    void setByteOffset(XMLFilePos offset) { fByteOffset = offset; }
    void setUtf16Offset(XMLFilePos offset) { fUtf16Offset = offset; }
    void setRelatedNode(DOMNode* const errorNode) { fRelatedNode = errorNode; }
    void setURI(const XMLCh* const uri) { fURI = uri; }

private:
    DOMLocatorImpl(const DOMLocatorImpl&) = delete;
    DOMLocatorImpl& operator=(const DOMLocatorImpl&) = delete;

    XMLFileLoc fLineNum;
    XMLFileLoc fColumnNum;
    XMLFilePos fByteOffset;
    XMLFilePos fUtf16Offset;
    DOMNode* fRelatedNode;
    const XMLCh* fURI;
};

} // namespace tarkelc_3_1

#endif
