// Lexical detail a SAX 2 parser can report besides the content: comments,
// CDATA section bounds, the DOCTYPE and the bounds of entities.
#ifndef TARKELC_LEXICALHANDLER_HPP
#define TARKELC_LEXICALHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT LexicalHandler {
public:
    virtual ~LexicalHandler() {}

    virtual void comment(const XMLCh* const chars, const XMLSize_t length) = 0;
    virtual void endCDATA() = 0;
    virtual void endDTD() = 0;
    virtual void endEntity(const XMLCh* const name) = 0;
    virtual void startCDATA() = 0;
    virtual void startDTD(const XMLCh* const name, const XMLCh* const publicId,
                          const XMLCh* const systemId) = 0;
    virtual void startEntity(const XMLCh* const name) = 0;

protected:
    LexicalHandler() {}

private:
    LexicalHandler(const LexicalHandler&) = delete;
    LexicalHandler& operator=(const LexicalHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
