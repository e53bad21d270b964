// Does-nothing SAX 2 handlers to derive from: an application overrides only
// the events it wants. A fatal error is thrown on, so a parse left with this
// error handling stops at the first one.
#ifndef TARKELC_DEFAULTHANDLER_HPP
#define TARKELC_DEFAULTHANDLER_HPP

#include <tarkelc/sax/ContentHandler.hpp>
#include <tarkelc/sax/DTDHandler.hpp>
#include <tarkelc/sax/DeclHandler.hpp>
#include <tarkelc/sax/EntityResolver.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/LexicalHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>

namespace tarkelc_3_1 {

// Six interfaces in one object, so the same instance can be given to each matching setter of a
// SAX2XMLReader. When deriving, mark each method override: a signature that differs slightly would
// otherwise declare a new method, and the event would still go to the empty one here.
class TARKELC_EXPORT DefaultHandler : public EntityResolver,
                                      public DTDHandler,
                                      public ContentHandler,
                                      public ErrorHandler,
                                      public LexicalHandler,
                                      public DeclHandler {
public:
    DefaultHandler() {}
    ~DefaultHandler() override {}

    // EntityResolver
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override { return nullptr; }

    // DTDHandler
    void notationDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void unparsedEntityDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                            const XMLCh* const) override
    {
    }
    // Nothing to clear, since the class has no fields. A derived handler that gathers declarations
    // should clear them here, or a second parse adds to the results of the first.
    void resetDocType() override {}

    // ContentHandler
    void characters(const XMLCh* const, const XMLSize_t) override {}
    void endDocument() override {}
    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t) override {}
    void processingInstruction(const XMLCh* const, const XMLCh* const) override {}
    // The locator is not kept, so a derived class that wants line numbers in its content events
    // must store it itself.
    void setDocumentLocator(const Locator* const) override {}
    void startDocument() override {}
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const Attributes&) override
    {
    }
    void startPrefixMapping(const XMLCh* const, const XMLCh* const) override {}
    void endPrefixMapping(const XMLCh* const) override {}
    void skippedEntity(const XMLCh* const) override {}

    // ErrorHandler
    void warning(const SAXParseException&) override {}
    // Errors that are not fatal, such as a broken validity constraint, leave no trace unless this
    // is overridden, because it returns normally and throws nothing.
    void error(const SAXParseException&) override {}
    // Throwing exc makes a copy through the SAXParseException copy constructor, so the exception
    // has its own message and ids after the argument is gone. The copy's type is SAXParseException
    // even if exc belongs to a derived class.
    void fatalError(const SAXParseException& exc) override { throw exc; }
    void resetErrors() override {}

    // LexicalHandler
    void comment(const XMLCh* const, const XMLSize_t) override {}
    void endCDATA() override {}
    void endDTD() override {}
    void endEntity(const XMLCh* const) override {}
    void startCDATA() override {}
    void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void startEntity(const XMLCh* const) override {}

    // DeclHandler
    void elementDecl(const XMLCh* const, const XMLCh* const) override {}
    void attributeDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                       const XMLCh* const, const XMLCh* const) override
    {
    }
    void internalEntityDecl(const XMLCh* const, const XMLCh* const) override {}
    void externalEntityDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}

private:
    DefaultHandler(const DefaultHandler&) = delete;
    DefaultHandler& operator=(const DefaultHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
