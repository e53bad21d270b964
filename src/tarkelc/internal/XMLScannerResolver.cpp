#include <tarkelc/internal/XMLScannerResolver.hpp>
#include <tarkelc/internal/DGXMLScanner.hpp>
#include <tarkelc/internal/IGXMLScanner.hpp>
#include <tarkelc/internal/WFXMLScanner.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

// "SGXMLScanner" is answered like any unknown name, with null, until that
// scanner is written.
XMLScanner* XMLScannerResolver::resolveScanner(const XMLCh* scannerName, XMLValidator* valToAdopt,
                                               GrammarResolver* grammarResolver,
                                               MemoryManager* manager)
{
    if (XMLString::equals(scannerName, XMLUni::fgWFXMLScanner))
        return new (manager) WFXMLScanner(valToAdopt, grammarResolver, manager);
    if (XMLString::equals(scannerName, XMLUni::fgIGXMLScanner))
        return new (manager) IGXMLScanner(valToAdopt, grammarResolver, manager);
    if (XMLString::equals(scannerName, XMLUni::fgDGXMLScanner))
        return new (manager) DGXMLScanner(valToAdopt, grammarResolver, manager);
    return nullptr;
}

XMLScanner* XMLScannerResolver::resolveScanner(const XMLCh* scannerName,
                                               XMLDocumentHandler* docHandler,
                                               DocTypeHandler* docTypeHandler,
                                               XMLEntityHandler* entityHandler,
                                               XMLErrorReporter* errReporter,
                                               XMLValidator* valToAdopt,
                                               GrammarResolver* grammarResolver,
                                               MemoryManager* manager)
{
    if (XMLString::equals(scannerName, XMLUni::fgWFXMLScanner))
        return new (manager) WFXMLScanner(docHandler, docTypeHandler, entityHandler, errReporter,
                                          valToAdopt, grammarResolver, manager);
    if (XMLString::equals(scannerName, XMLUni::fgIGXMLScanner))
        return new (manager) IGXMLScanner(docHandler, docTypeHandler, entityHandler, errReporter,
                                          valToAdopt, grammarResolver, manager);
    if (XMLString::equals(scannerName, XMLUni::fgDGXMLScanner))
        return new (manager) DGXMLScanner(docHandler, docTypeHandler, entityHandler, errReporter,
                                          valToAdopt, grammarResolver, manager);
    return nullptr;
}

// The integrated scanner: it reads the DOCTYPE.
XMLScanner* XMLScannerResolver::getDefaultScanner(XMLValidator* valToAdopt,
                                                  GrammarResolver* grammarResolver,
                                                  MemoryManager* manager)
{
    return new (manager) IGXMLScanner(valToAdopt, grammarResolver, manager);
}

} // namespace tarkelc_3_1
