// An element of a schema document that remembers where it began.
#ifndef TARKELC_XSDELEMENTNSIMPL_HPP
#define TARKELC_XSDELEMENTNSIMPL_HPP

#include <tarkelc/dom/impl/DOMElementNSImpl.hpp>

namespace tarkelc_3_1 {

// The position has getters but no setters, so it stays as the constructor received it.
class TARKELC_EXPORT XSDElementNSImpl : public DOMElementNSImpl {
public:
    XSDElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI,
                     const XMLCh* qualifiedName, XMLFileLoc lineNo, XMLFileLoc columnNo);
    XSDElementNSImpl(const XSDElementNSImpl& other);
    ~XSDElementNSImpl() override {}

    // Overridden so that copying yields this class; the inherited version would not know about the
    // two position fields.
    DOMElementImpl* copyElement() const override;
    void release() override;

    XMLFileLoc getLineNo() const { return fLineNo; }
    XMLFileLoc getColumnNo() const { return fColumnNo; }

private:
    XSDElementNSImpl& operator=(const XSDElementNSImpl&) = delete;

    // Both are set by each constructor, from its arguments or from the copied element.
    XMLFileLoc fLineNo;
    XMLFileLoc fColumnNo;
};

} // namespace tarkelc_3_1

#endif
