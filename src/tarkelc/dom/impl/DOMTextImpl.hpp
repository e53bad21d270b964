// A text node.
#ifndef TARKELC_DOMTEXTIMPL_HPP
#define TARKELC_DOMTEXTIMPL_HPP

#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/impl/DOMCharacterDataImpl.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMTextImpl : public DOMTextBase<DOMText, DOMTextImpl> {
public:
    static constexpr bool kParentPart = false;
    static constexpr bool kChildPart = true;

    DOMTextImpl(DOMDocument* ownerDoc, const XMLCh* data);
    DOMTextImpl(DOMDocument* ownerDoc, const XMLCh* data, XMLSize_t n);
    // Parser use: the count characters go into array, made for them.
    DOMTextImpl(DOMDocument* ownerDoc, XMLCh* array, const XMLCh* chars, XMLSize_t count)
        : fNode(ownerDoc), fChild(), fCharacterData(array, chars, count)
    {
        fNode.setIsLeafNode(true);
    }
    DOMTextImpl(const DOMTextImpl& other);
    ~DOMTextImpl() override {}

    const XMLCh* getNodeName() const override;
    NodeType getNodeType() const override { return TEXT_NODE; }
    DOMNode* cloneNode(bool deep) const override;
    void release() override;
    DOMText* splitText(XMLSize_t offset) override;

    // Set by the parser for text it reported as ignorable white space.
    void setIgnorableWhitespace(bool ignorable) { fNode.ignorableWhitespace(ignorable); }
    // Parser use: appends to the data without the read-only check.
    void appendData(const XMLCh* arg, XMLSize_t n)
    {
        fCharacterData.fDataBuf.appendParsed(documentOf(this), arg, n);
    }
    using DOMCharacterDataBase<DOMText, DOMTextImpl>::appendData;
    // Parser use: appendData when the text can grow where it lies.
    bool appendDataInPlace(const XMLCh* arg, XMLSize_t n)
    {
        return fCharacterData.fDataBuf.appendInPlace(documentOf(this), arg, n);
    }
    // Parser use: the whole data, in exactly the room it needs.
    void setParsedData(const XMLCh* arg, XMLSize_t n)
    {
        fCharacterData.fDataBuf.setExact(documentOf(this), arg, n);
    }

    DOMNodeImpl fNode;
    DOMChildNode fChild;
    DOMCharacterDataImpl fCharacterData;

private:
    DOMTextImpl& operator=(const DOMTextImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
