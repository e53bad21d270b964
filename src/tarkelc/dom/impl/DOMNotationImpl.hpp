// A notation declared in the document type.
#ifndef TARKELC_DOMNOTATIONIMPL_HPP
#define TARKELC_DOMNOTATIONIMPL_HPP

#include <tarkelc/dom/DOMNotation.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>

namespace tarkelc_3_1 {

// A leaf node made of the common node part and four string pointers, with getters that return the
// stored pointers directly. The identifiers and base URI are null until their setters run, and the
// setters replace them with copies held by the owner document.
class TARKELC_EXPORT DOMNotationImpl : public DOMNodeBase<DOMNotation, DOMNotationImpl> {
public:
    // No parent or child part is embedded here, so the node cannot go through the sibling links
    // that DOMParentNode maintains.
    static constexpr bool kParentPart = false;
    static constexpr bool kChildPart = false;

    DOMNotationImpl(DOMDocument* ownerDoc, const XMLCh* name);
    DOMNotationImpl(const DOMNotationImpl& other);
    ~DOMNotationImpl() override {}

    const XMLCh* getNodeName() const override { return fName; }
    NodeType getNodeType() const override { return NOTATION_NODE; }
    DOMNode* cloneNode(bool deep) const override;
    const XMLCh* getBaseURI() const override { return fBaseURI; }
    void release() override;

    const XMLCh* getPublicId() const override { return fPublicId; }
    const XMLCh* getSystemId() const override { return fSystemId; }

    void setPublicId(const XMLCh* value);
    void setSystemId(const XMLCh* value);
    void setBaseURI(const XMLCh* value);

    // Holds the owner link from which document() finds the heap for the strings.
    DOMNodeImpl fNode;
    const XMLCh* fName;
    const XMLCh* fPublicId;
    const XMLCh* fSystemId;
    const XMLCh* fBaseURI;

private:
    DOMNotationImpl& operator=(const DOMNotationImpl&) = delete;
    DOMDocumentImpl* document() const;
};

} // namespace tarkelc_3_1

#endif
