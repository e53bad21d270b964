// Does-nothing SAX 1 handlers to derive from: an application overrides only
// the events it wants. A fatal error is thrown on, so a parse left with this
// error handling stops at the first one.
#ifndef TARKELC_HANDLERBASE_HPP
#define TARKELC_HANDLERBASE_HPP

#include <tarkelc/sax/DTDHandler.hpp>
#include <tarkelc/sax/DocumentHandler.hpp>
#include <tarkelc/sax/EntityResolver.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT HandlerBase : public EntityResolver,
                                   public DTDHandler,
                                   public DocumentHandler,
                                   public ErrorHandler {
public:
    HandlerBase() {}
    ~HandlerBase() override {}

    // EntityResolver
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override { return nullptr; }

    // DTDHandler
    void notationDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void unparsedEntityDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                            const XMLCh* const) override
    {
    }
    void resetDocType() override {}

    // DocumentHandler
    void characters(const XMLCh* const, const XMLSize_t) override {}
    void endDocument() override {}
    void endElement(const XMLCh* const) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t) override {}
    void processingInstruction(const XMLCh* const, const XMLCh* const) override {}
    void resetDocument() override {}
    void setDocumentLocator(const Locator* const) override {}
    void startDocument() override {}
    void startElement(const XMLCh* const, AttributeList&) override {}

    // ErrorHandler
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException& exc) override { throw exc; }
    void resetErrors() override {}

private:
    HandlerBase(const HandlerBase&) = delete;
    HandlerBase& operator=(const HandlerBase&) = delete;
};

} // namespace tarkelc_3_1

#endif
