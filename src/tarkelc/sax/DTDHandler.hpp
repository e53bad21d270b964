// The notations and unparsed entities a DTD declares.
#ifndef TARKELC_DTDHANDLER_HPP
#define TARKELC_DTDHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Serves both SAX generations: HandlerBase and DefaultHandler each inherit it.
class TARKELC_EXPORT DTDHandler {
public:
    virtual ~DTDHandler() {}

    virtual void notationDecl(const XMLCh* const name, const XMLCh* const publicId,
                              const XMLCh* const systemId) = 0;
    // The notationName refers to a notation that notationDecl reports. A DTD may declare the two
    // in either order, so match them up after the DTD has ended.
    virtual void unparsedEntityDecl(const XMLCh* const name, const XMLCh* const publicId,
                                    const XMLCh* const systemId,
                                    const XMLCh* const notationName) = 0;
    // Called before every parse.
    virtual void resetDocType() = 0;

protected:
    DTDHandler() {}

private:
    DTDHandler(const DTDHandler&) = delete;
    DTDHandler& operator=(const DTDHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
