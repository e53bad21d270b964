#include <tarkelc/internal/XMLScannerResolver.hpp>
#include <tarkelc/framework/XMLValidator.hpp>
#include <tarkelc/internal/DGXMLScanner.hpp>
#include <tarkelc/internal/IGXMLScanner.hpp>
#include <tarkelc/internal/WFXMLScanner.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <new>
#include <utility>

namespace tarkelc_3_1 {

namespace {

// A scanner of type T from the manager. It adopts valToAdopt: when not even
// its memory can be had, the validator is deleted here, as the scanner's
// own construction does when it fails.
// args are the constructor's, up to the manager.
template <class T, class... Args>
XMLScanner* newScanner(XMLValidator* valToAdopt, MemoryManager* manager, Args&&... args)
{
    void* place;
    try {
        place = XMemory::operator new(sizeof(T), manager);
    } catch (...) {
        delete valToAdopt;
        throw;
    }
    try {
        return ::new (place) T(std::forward<Args>(args)..., manager);
    } catch (...) {
        XMemory::operator delete(place, manager);
        throw;
    }
}

// The scanner of that name, or null for a name none has; SGXMLScanner is
// not written yet.
template <class... Args>
XMLScanner* byName(const XMLCh* scannerName, XMLValidator* valToAdopt, MemoryManager* manager,
                   Args&&... args)
{
    if (XMLString::equals(scannerName, XMLUni::fgWFXMLScanner))
        return newScanner<WFXMLScanner>(valToAdopt, manager, std::forward<Args>(args)...);
    if (XMLString::equals(scannerName, XMLUni::fgIGXMLScanner))
        return newScanner<IGXMLScanner>(valToAdopt, manager, std::forward<Args>(args)...);
    if (XMLString::equals(scannerName, XMLUni::fgDGXMLScanner))
        return newScanner<DGXMLScanner>(valToAdopt, manager, std::forward<Args>(args)...);
    return nullptr;
}

} // namespace

XMLScanner* XMLScannerResolver::resolveScanner(const XMLCh* scannerName, XMLValidator* valToAdopt,
                                               GrammarResolver* grammarResolver,
                                               MemoryManager* manager)
{
    return byName(scannerName, valToAdopt, manager, valToAdopt, grammarResolver);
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
    return byName(scannerName, valToAdopt, manager, docHandler, docTypeHandler, entityHandler,
                  errReporter, valToAdopt, grammarResolver);
}

// The integrated scanner: it reads the DOCTYPE.
XMLScanner* XMLScannerResolver::getDefaultScanner(XMLValidator* valToAdopt,
                                                  GrammarResolver* grammarResolver,
                                                  MemoryManager* manager)
{
    return newScanner<IGXMLScanner>(valToAdopt, manager, valToAdopt, grammarResolver);
}

} // namespace tarkelc_3_1
