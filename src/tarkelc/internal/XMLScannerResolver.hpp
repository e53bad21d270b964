// Makes a scanner by name, and the default scanner of the parsers.
#ifndef TARKELC_XMLSCANNERRESOLVER_HPP
#define TARKELC_XMLSCANNERRESOLVER_HPP

#include <tarkelc/internal/XMLScanner.hpp>

namespace tarkelc_3_1 {

// Turns a scanner name into a newly made scanner, or gives the parsers their default one without a
// name. The class has static functions only, and its deleted constructor keeps it from being
// instantiated. Each scanner comes from the given memory manager and is handed to the caller, who
// has to delete it.
class TARKELC_EXPORT XMLScannerResolver {
public:
    // Null for a name that is not a scanner's.
    static XMLScanner* resolveScanner(const XMLCh* scannerName, XMLValidator* valToAdopt,
                                      GrammarResolver* grammarResolver,
                                      MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // Gives the scanner its handlers at construction; the shorter form leaves them to be set
    // later.
    static XMLScanner* resolveScanner(const XMLCh* scannerName, XMLDocumentHandler* docHandler,
                                      DocTypeHandler* docTypeHandler,
                                      XMLEntityHandler* entityHandler,
                                      XMLErrorReporter* errReporter, XMLValidator* valToAdopt,
                                      GrammarResolver* grammarResolver,
                                      MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static XMLScanner* getDefaultScanner(XMLValidator* valToAdopt,
                                         GrammarResolver* grammarResolver,
                                         MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);

private:
    XMLScannerResolver() = delete;
};

} // namespace tarkelc_3_1

#endif
