// A CDATA section node.
#ifndef TARKELC_DOMCDATASECTIONIMPL_HPP
#define TARKELC_DOMCDATASECTIONIMPL_HPP

#include <tarkelc/dom/DOMCDATASection.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/impl/DOMCharacterDataImpl.hpp>

namespace tarkelc_3_1 {

// The class passes itself to DOMTextBase as a template argument, so the shared text code is
// compiled against this concrete type.
class TARKELC_EXPORT DOMCDATASectionImpl
    : public DOMTextBase<DOMCDATASection, DOMCDATASectionImpl> {
public:
    // These constants mirror the members below: there is an fChild but no parent part, as a CDATA
    // section has no children.
    static constexpr bool kParentPart = false;
    static constexpr bool kChildPart = true;

    DOMCDATASectionImpl(DOMDocument* ownerDoc, const XMLCh* data);
    DOMCDATASectionImpl(DOMDocument* ownerDoc, const XMLCh* data, XMLSize_t n);
    // Parser use: the count characters go into array, made for them.
    DOMCDATASectionImpl(DOMDocument* ownerDoc, XMLCh* array, const XMLCh* chars, XMLSize_t count)
        : fNode(ownerDoc), fChild(), fCharacterData(array, chars, count)
    {
        fNode.setIsLeafNode(true);
    }
    DOMCDATASectionImpl(const DOMCDATASectionImpl& other);
    ~DOMCDATASectionImpl() override {}

    const XMLCh* getNodeName() const override;
    NodeType getNodeType() const override { return CDATA_SECTION_NODE; }
    // The deep flag makes no difference, as there are no children to copy.
    DOMNode* cloneNode(bool deep) const override;
    void release() override;
    // The new node is a CDATA section too, returned through its text interface.
    DOMText* splitText(XMLSize_t offset) override;

    void setIgnorableWhitespace(bool ignorable) { fNode.ignorableWhitespace(ignorable); }

    // C++ builds the members in this order, and the constructors' initialiser lists follow it.
    DOMNodeImpl fNode;
    DOMChildNode fChild;
    DOMCharacterDataImpl fCharacterData;

private:
    DOMCDATASectionImpl& operator=(const DOMCDATASectionImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
