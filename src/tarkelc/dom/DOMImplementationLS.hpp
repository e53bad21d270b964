// Load and save factories of a DOM implementation.
#ifndef TARKELC_DOMIMPLEMENTATIONLS_HPP
#define TARKELC_DOMIMPLEMENTATIONLS_HPP

#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

// Abstract factory for both directions of document traffic: parsers with their inputs, and
// serializers with their outputs. Each create method accepts a memory manager and falls back to
// the platform-wide one. Copying is deleted, so the factory is shared by pointer or reference.
class DOMLSInput;
class DOMLSOutput;
class DOMLSParser;
class DOMLSSerializer;
class XMLGrammarPool;

class TARKELC_EXPORT DOMImplementationLS {
public:
    enum DOMImplementationLSMode { MODE_SYNCHRONOUS = 1, MODE_ASYNCHRONOUS = 2 };

    virtual ~DOMImplementationLS() {}

    // The pool is the last defaulted argument, so passing one means naming the manager too. The
    // default manager is read from the static variable at each call.
    virtual DOMLSParser* createLSParser(
        const DOMImplementationLSMode mode, const XMLCh* const schemaType,
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
        XMLGrammarPool* const gramPool = nullptr) = 0;
    virtual DOMLSSerializer* createLSSerializer(
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) = 0;
    virtual DOMLSInput* createLSInput(
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) = 0;
    virtual DOMLSOutput* createLSOutput(
        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) = 0;

protected:
    DOMImplementationLS() {}

private:
    DOMImplementationLS(const DOMImplementationLS&) = delete;
    DOMImplementationLS& operator=(const DOMImplementationLS&) = delete;
};

} // namespace tarkelc_3_1

#endif
