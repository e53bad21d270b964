#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

// Defaults of 16384, 524288 and 256, in force until initializeDOMHeap replaces all three.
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

namespace {
// The subsystem initialisers run in this order and are undone in reverse.
// Every terminator tolerates a subsystem that was never (or only partly)
// set up, so that a failed start can be undone with the same table.
struct StaticDataStep {
    void (*init)();
    void (*term)();
};
const StaticDataStep kStaticData[] = {
    {XMLInitializer::initializeEncodingValidator, XMLInitializer::terminateEncodingValidator},
    {XMLInitializer::initializeXMLException, XMLInitializer::terminateXMLException},
    {XMLInitializer::initializeXMLScanner, XMLInitializer::terminateXMLScanner},
    {XMLInitializer::initializeXMLValidator, XMLInitializer::terminateXMLValidator},
    {XMLInitializer::initializeRangeTokenMap, XMLInitializer::terminateRangeTokenMap},
    {XMLInitializer::initializeRegularExpression, XMLInitializer::terminateRegularExpression},
    {XMLInitializer::initializeDTDGrammar, XMLInitializer::terminateDTDGrammar},
    {XMLInitializer::initializeDOMImplementationRegistry,
     XMLInitializer::terminateDOMImplementationRegistry},
    {XMLInitializer::initializeDOMImplementationImpl, XMLInitializer::terminateDOMImplementationImpl},
    {XMLInitializer::initializeDOMDocumentTypeImpl, XMLInitializer::terminateDOMDocumentTypeImpl},
    {XMLInitializer::initializeDOMNodeListImpl, XMLInitializer::terminateDOMNodeListImpl},
    {XMLInitializer::initializeDOMHeapBlockCache, XMLInitializer::terminateDOMHeapBlockCache},
};
constexpr XMLSize_t kStaticDataCount = sizeof(kStaticData) / sizeof(kStaticData[0]);
} // namespace

// A step that fails (memory running out) is undone with those before it,
// and the failure is passed on: Initialize then fails as a whole.
void XMLInitializer::initializeStaticData()
{
    XMLSize_t done = 0;
    try {
        for (; done < kStaticDataCount; ++done)
            kStaticData[done].init();
    } catch (...) {
        for (XMLSize_t i = done + 1; i-- > 0;)
            kStaticData[i].term();
        throw;
    }
}

void XMLInitializer::terminateStaticData()
{
    for (XMLSize_t i = kStaticDataCount; i-- > 0;)
        kStaticData[i].term();
}

} // namespace tarkelc_3_1
