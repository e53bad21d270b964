// A document error as SAX reports it: the message and where it happened.
#ifndef TARKELC_SAXPARSEEXCEPTION_HPP
#define TARKELC_SAXPARSEEXCEPTION_HPP

#include <tarkelc/sax/SAXException.hpp>

namespace tarkelc_3_1 {

// A forward declaration is enough, since this header only takes a Locator by reference.
class Locator;

class TARKELC_EXPORT SAXParseException : public SAXException {
public:
    // The locator's four values are copied now.
    SAXParseException(const XMLCh* const message, const Locator& locator,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // For callers that hold the position as separate values instead of a Locator.
    SAXParseException(const XMLCh* const message, const XMLCh* const publicId,
                      const XMLCh* const systemId, const XMLFileLoc lineNumber,
                      const XMLFileLoc columnNumber,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Declared because the ids are raw pointers: a memberwise copy would leave two exceptions
    // pointing at the same strings.
    SAXParseException(const SAXParseException& toCopy);
    ~SAXParseException() override;

    SAXParseException& operator=(const SAXParseException& toAssign);

    XMLFileLoc getColumnNumber() const { return fColumnNumber; }
    XMLFileLoc getLineNumber() const { return fLineNumber; }
    // Hands out the member pointer itself, not a copy, so the caller must not free it.
    const XMLCh* getPublicId() const { return fPublicId; }
    const XMLCh* getSystemId() const { return fSystemId; }

private:
    void setIds(const XMLCh* publicId, const XMLCh* systemId);
    void releaseIds();

    XMLFileLoc fColumnNumber;
    XMLFileLoc fLineNumber;
    // Writable pointers, while the getters expose them as const.
    XMLCh* fPublicId;
    XMLCh* fSystemId;
};

} // namespace tarkelc_3_1

#endif
