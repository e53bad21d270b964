#include <tarkelc/internal/XMLScannerResolver.hpp>
#include <tarkelc/framework/XMLValidator.hpp>
#include <tarkelc/internal/WFXMLScanner.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <new>
#include <utility>

namespace tarkelc_3_1 {

namespace {

// A well-formedness scanner from the manager. It adopts valToAdopt: when
// not even its memory can be had, the validator is deleted here, as the
// scanner's own construction does when it fails.
// args are the constructor's, up to the manager.
template <class... Args>
XMLScanner* newWFXMLScanner(XMLValidator* valToAdopt, MemoryManager* manager, Args&&... args)
{
    void* place;
    try {
        place = XMemory::operator new(sizeof(WFXMLScanner), manager);
    } catch (...) {
        delete valToAdopt;
        throw;
    }
    try {
        return ::new (place) WFXMLScanner(std::forward<Args>(args)..., manager);
    } catch (...) {
        XMemory::operator delete(place, manager);
        throw;
    }
}

} // namespace

// Only the well-formedness scanner exists so far. The names of the
// validating scanners ("IGXMLScanner", "SGXMLScanner", "DGXMLScanner") are
// answered like any unknown name, with null, until those scanners are
// written; each then gets its branch here.
XMLScanner* XMLScannerResolver::resolveScanner(const XMLCh* scannerName, XMLValidator* valToAdopt,
                                               GrammarResolver* grammarResolver,
                                               MemoryManager* manager)
{
    if (XMLString::equals(scannerName, XMLUni::fgWFXMLScanner))
        return newWFXMLScanner(valToAdopt, manager, valToAdopt, grammarResolver);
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
        return newWFXMLScanner(valToAdopt, manager, docHandler, docTypeHandler, entityHandler,
                               errReporter, valToAdopt, grammarResolver);
    return nullptr;
}

// The default is meant to be the integrated validating scanner
// (IGXMLScanner). Until it exists the well-formedness scanner stands in;
// switch this when it arrives.
XMLScanner* XMLScannerResolver::getDefaultScanner(XMLValidator* valToAdopt,
                                                  GrammarResolver* grammarResolver,
                                                  MemoryManager* manager)
{
    return newWFXMLScanner(valToAdopt, manager, valToAdopt, grammarResolver);
}

} // namespace tarkelc_3_1
