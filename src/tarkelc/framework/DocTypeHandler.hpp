// What the DTD scanner reports about a document type declaration: the
// DOCTYPE itself, the subsets, and every markup declaration, comment,
// processing instruction and text declaration inside them.
#ifndef TARKELC_DOCTYPEHANDLER_HPP
#define TARKELC_DOCTYPEHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Forward declarations are enough, because the interface uses these types only by reference.
class DTDAttDef;
class DTDElementDecl;
class DTDEntityDecl;
class XMLNotationDecl;

// A pure callback interface: it keeps no state, and an implementation has to define every
// callback, even those it has no use for. Declarations arrive by const reference, so a handler can
// read but not alter them through these calls.
class TARKELC_EXPORT DocTypeHandler {
public:
    virtual ~DocTypeHandler() {}

    virtual void attDef(const DTDElementDecl& elemDecl, const DTDAttDef& attDef, bool ignoring) = 0;
    virtual void doctypeComment(const XMLCh* comment) = 0;
    // The default for hasExtSubset is taken from the static type of the call, so an override that
    // declares another default would behave differently when called directly.
    virtual void doctypeDecl(const DTDElementDecl& elemDecl, const XMLCh* publicId,
                             const XMLCh* systemId, bool hasIntSubset,
                             bool hasExtSubset = false) = 0;
    virtual void doctypePI(const XMLCh* target, const XMLCh* data) = 0;
    // The length is passed along, so use it instead of looking for a terminating null.
    virtual void doctypeWhitespace(const XMLCh* chars, XMLSize_t length) = 0;
    virtual void elementDecl(const DTDElementDecl& decl, bool isIgnored) = 0;
    virtual void endAttList(const DTDElementDecl& elemDecl) = 0;
    virtual void endIntSubset() = 0;
    virtual void endExtSubset() = 0;
    // One callback serves both general and parameter entities, and isPEDecl tells them apart.
    virtual void entityDecl(const DTDEntityDecl& entityDecl, bool isPEDecl, bool isIgnored) = 0;
    virtual void resetDocType() = 0;
    virtual void notationDecl(const XMLNotationDecl& notDecl, bool isIgnored) = 0;
    virtual void startAttList(const DTDElementDecl& elemDecl) = 0;
    virtual void startIntSubset() = 0;
    virtual void startExtSubset() = 0;
    virtual void TextDecl(const XMLCh* versionStr, const XMLCh* encodingStr) = 0;

protected:
    // Protected, as only derived handlers can be constructed.
    DocTypeHandler() {}

private:
    DocTypeHandler(const DocTypeHandler&) = delete;
    DocTypeHandler& operator=(const DocTypeHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
