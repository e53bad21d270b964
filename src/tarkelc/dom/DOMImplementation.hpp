// Creates documents and document types and answers feature queries.
#ifndef TARKELC_DOMIMPLEMENTATION_HPP
#define TARKELC_DOMIMPLEMENTATION_HPP

#include <tarkelc/dom/DOMImplementationLS.hpp>

namespace tarkelc_3_1 {

class DOMDocument;
class DOMDocumentType;

class TARKELC_EXPORT DOMImplementation : public DOMImplementationLS {
public:
    ~DOMImplementation() override {}

    virtual bool hasFeature(const XMLCh* feature, const XMLCh* version) const = 0;
    // A free-standing document type; it joins a document through createDocument
    // or insertion, and must be released by the caller otherwise.
    virtual DOMDocumentType* createDocumentType(const XMLCh* qualifiedName,
                                                const XMLCh* publicId,
                                                const XMLCh* systemId) = 0;
    virtual DOMDocument* createDocument(
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) = 0;
    virtual DOMDocument* createDocument(
        const XMLCh* namespaceURI, const XMLCh* qualifiedName, DOMDocumentType* doctype,
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) = 0;
    virtual void* getFeature(const XMLCh* feature, const XMLCh* version) const = 0;

    // The library's own implementation.
    static DOMImplementation* getImplementation();

    // Loads the text of a DOM code into toFill (at most maxChars units).
    static bool loadDOMExceptionMsg(const short msgToLoad, XMLCh* const toFill,
                                    const XMLSize_t maxChars);

protected:
    DOMImplementation() {}
};

} // namespace tarkelc_3_1

#endif
