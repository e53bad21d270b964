#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

XMLSize_t XMLInitializer::fgDOMHeapInitialAllocSize = 0x4000;
XMLSize_t XMLInitializer::fgDOMHeapMaxAllocSize = 0x80000;
XMLSize_t XMLInitializer::fgDOMHeapMaxSubAllocSize = 0x100;

void XMLInitializer::initializeDOMHeap(XMLSize_t initialAllocSize, XMLSize_t maxAllocSize,
                                       XMLSize_t maxSubAllocSize)
{
    fgDOMHeapInitialAllocSize = initialAllocSize;
    fgDOMHeapMaxAllocSize = maxAllocSize;
    fgDOMHeapMaxSubAllocSize = maxSubAllocSize;
}

// The subsystem initialisers run in this order and are undone in reverse.
void XMLInitializer::initializeStaticData()
{
    try {
        initializeEncodingValidator();
        initializeXMLException();
        initializeXMLScanner();
        initializeXMLValidator();
        initializeRangeTokenMap();
        initializeRegularExpression();
        initializeDTDGrammar();
        initializeDOMImplementationRegistry();
        initializeDOMImplementationImpl();
        initializeDOMDocumentTypeImpl();
        initializeDOMNodeListImpl();
        initializeDOMHeapBlockCache();
    } catch (...) {
        XMLPlatformUtils::panic(PanicHandler::Panic_StaticInitFailed);
    }
}

void XMLInitializer::terminateStaticData()
{
    terminateDOMHeapBlockCache();
    terminateDOMNodeListImpl();
    terminateDOMDocumentTypeImpl();
    terminateDOMImplementationImpl();
    terminateDOMImplementationRegistry();
    terminateDTDGrammar();
    terminateRegularExpression();
    terminateRangeTokenMap();
    terminateXMLValidator();
    terminateXMLScanner();
    terminateXMLException();
    terminateEncodingValidator();
}

} // namespace tarkelc_3_1
