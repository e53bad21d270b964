// The element, attribute-list and entity declarations of a DTD.
#ifndef TARKELC_DECLHANDLER_HPP
#define TARKELC_DECLHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DeclHandler {
public:
    virtual ~DeclHandler() {}

    virtual void elementDecl(const XMLCh* const name, const XMLCh* const model) = 0;
    // One call covers one attribute: an attribute list for element a that declares b and c gives
    // two calls, both with eName a, the first with aName b and the second with c.
    virtual void attributeDecl(const XMLCh* const eName, const XMLCh* const aName,
                               const XMLCh* const type, const XMLCh* const mode,
                               const XMLCh* const value) = 0;
    // In SAX, a parameter entity's name starts with a percent sign here, which keeps it apart from
    // a general entity of the same name.
    virtual void internalEntityDecl(const XMLCh* const name, const XMLCh* const value) = 0;
    virtual void externalEntityDecl(const XMLCh* const name, const XMLCh* const publicId,
                                    const XMLCh* const systemId) = 0;

protected:
    DeclHandler() {}

private:
    DeclHandler(const DeclHandler&) = delete;
    DeclHandler& operator=(const DeclHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
