// SAX 2 document events, with namespace URIs, local names and prefix
// mappings.
#ifndef TARKELC_CONTENTHANDLER_HPP
#define TARKELC_CONTENTHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class Attributes;
class Locator;

class TARKELC_EXPORT ContentHandler {
public:
    virtual ~ContentHandler() {}

    // Text comes as a pointer and a count, so a handler should stop at length and not look for a
    // terminating null. One run of text may arrive in several calls, so append the pieces until a
    // different event comes.
    virtual void characters(const XMLCh* const chars, const XMLSize_t length) = 0;
    virtual void endDocument() = 0;
    virtual void endElement(const XMLCh* const uri, const XMLCh* const localname,
                            const XMLCh* const qname) = 0;
    virtual void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) = 0;
    virtual void processingInstruction(const XMLCh* const target, const XMLCh* const data) = 0;
    // Under SAX this comes before startDocument, and the locator's answers are meaningful only
    // while events are being delivered.
    virtual void setDocumentLocator(const Locator* const locator) = 0;
    virtual void startDocument() = 0;
    // The attributes are valid during the call only.
    virtual void startElement(const XMLCh* const uri, const XMLCh* const localname,
                              const XMLCh* const qname, const Attributes& attrs) = 0;
    // Mappings for an element are announced before its startElement and ended after its
    // endElement.
    virtual void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) = 0;
    virtual void endPrefixMapping(const XMLCh* const prefix) = 0;
    virtual void skippedEntity(const XMLCh* const name) = 0;

protected:
    ContentHandler() {}

private:
    ContentHandler(const ContentHandler&) = delete;
    ContentHandler& operator=(const ContentHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
