#include <tarkelc/internal/XMLScannerResolver.hpp>
#include <tarkelc/internal/IGXMLScanner.hpp>
#include <tarkelc/internal/WFXMLScanner.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

// "SGXMLScanner" and "DGXMLScanner" are answered like any unknown name,
// with null, until those scanners are written.
XMLScanner* XMLScannerResolver::resolveScanner(const XMLCh* scannerName, XMLValidator* valToAdopt,
                                               GrammarResolver* grammarResolver,
                                               MemoryManager* manager)
{
    if (XMLString::equals(scannerName, XMLUni::fgWFXMLScanner))
        return new (manager) WFXMLScanner(valToAdopt, grammarResolver, manager);
    if (XMLString::equals(scannerName, XMLUni::fgIGXMLScanner))
        return new (manager) IGXMLScanner(valToAdopt, grammarResolver, manager);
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
    return nullptr;
}

// The default is meant to be the integrated validating scanner
// (IGXMLScanner). Until it exists the well-formedness scanner stands in;
// switch this when it arrives.
XMLScanner* XMLScannerResolver::getDefaultScanner(XMLValidator* valToAdopt,
                                                  GrammarResolver* grammarResolver,
                                                  MemoryManager* manager)
{
    return new (manager) WFXMLScanner(valToAdopt, grammarResolver, manager);
}

} // namespace tarkelc_3_1
