// SAX 1 document events.
#ifndef TARKELC_DOCUMENTHANDLER_HPP
#define TARKELC_DOCUMENTHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class AttributeList;
class Locator;

// Elements are identified by raw name alone, with no URI and no prefix mapping events, so a
// handler that cares about namespaces has to track the xmlns attributes itself.
class TARKELC_EXPORT DocumentHandler {
public:
    virtual ~DocumentHandler() {}

    virtual void characters(const XMLCh* const chars, const XMLSize_t length) = 0;
    virtual void endDocument() = 0;
    // No attributes are passed at this point, so anything needed from the start tag must have been
    // copied during startElement.
    virtual void endElement(const XMLCh* const name) = 0;
    virtual void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) = 0;
    virtual void processingInstruction(const XMLCh* const target, const XMLCh* const data) = 0;
    // Called before every parse.
    virtual void resetDocument() = 0;
    virtual void setDocumentLocator(const Locator* const locator) = 0;
    virtual void startDocument() = 0;
    // The attribute list is valid during the call only.
    virtual void startElement(const XMLCh* const name, AttributeList& attrs) = 0;

protected:
    DocumentHandler() {}

private:
    DocumentHandler(const DocumentHandler&) = delete;
    DocumentHandler& operator=(const DocumentHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
