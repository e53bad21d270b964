// The library's DOM implementation: one instance per process.
#ifndef TARKELC_DOMIMPLEMENTATIONIMPL_HPP
#define TARKELC_DOMIMPLEMENTATIONIMPL_HPP

#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/dom/DOMImplementationSource.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

// A forward declaration is enough, as only pointers to the loader appear here.
class XMLMsgLoader;

// Holds no data of its own, so the const queries and the factory methods depend only on their
// arguments and on the process-wide message loader and managers. It acts as its own source: asked
// for an implementation, it can only offer itself.
class TARKELC_EXPORT DOMImplementationImpl : public XMemory,
                                             public DOMImplementation,
                                             public DOMImplementationSource {
public:
    ~DOMImplementationImpl() override {}

    // DOMImplementationLS
    DOMLSParser* createLSParser(const DOMImplementationLSMode mode, const XMLCh* const schemaType,
                                MemoryManager* const manager, XMLGrammarPool* const gramPool) override;
    DOMLSSerializer* createLSSerializer(MemoryManager* const manager) override;
    DOMLSInput* createLSInput(MemoryManager* const manager) override;
    DOMLSOutput* createLSOutput(MemoryManager* const manager) override;

    // DOMImplementation
    bool hasFeature(const XMLCh* feature, const XMLCh* version) const override;
    // Raises INVALID_CHARACTER_ERR when the qualified name is not a valid XML 1.0 name.
    DOMDocumentType* createDocumentType(const XMLCh* qualifiedName, const XMLCh* publicId,
                                        const XMLCh* systemId) override;
    DOMDocument* createDocument(MemoryManager* const manager) override;
    DOMDocument* createDocument(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                DOMDocumentType* doctype, MemoryManager* const manager) override;
    // Gives null for every feature.
    void* getFeature(const XMLCh* feature, const XMLCh* version) const override;

    // DOMImplementationSource
    DOMImplementation* getDOMImplementation(const XMLCh* features) const override;
    // Makes a new list for each call; the caller must release it.
    DOMImplementationList* getDOMImplementationList(const XMLCh* features) const override;

    // Null outside the time between initialization and termination of the library.
    static DOMImplementationImpl* getDOMImplementationImpl();
    static XMLMsgLoader* getMsgLoader4DOM();

private:
    // The constructor is private so that XMLInitializer, as a friend, controls when the single
    // instance comes into being.
    friend class XMLInitializer;
    DOMImplementationImpl() {}
    DOMImplementationImpl(const DOMImplementationImpl&) = delete;
    DOMImplementationImpl& operator=(const DOMImplementationImpl&) = delete;
};

} // namespace tarkelc_3_1

#endif
