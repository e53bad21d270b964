// Creates and destroys the static data of every subsystem, in a fixed order.
#ifndef TARKELC_XMLINITIALIZER_HPP
#define TARKELC_XMLINITIALIZER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Holds only static members: the subsystem pairs are public so that a table of function pointers
// can name them, while the functions that drive the whole start and stop stay private.
class TARKELC_EXPORT XMLInitializer {
public:
    // DOM heap sizes given to the seven-argument Initialize.
    static XMLSize_t fgDOMHeapInitialAllocSize;
    static XMLSize_t fgDOMHeapMaxAllocSize;
    static XMLSize_t fgDOMHeapMaxSubAllocSize;

private:
    // Gives the platform class access to the private start and stop functions below.
    friend class XMLPlatformUtils;

    // Overwrites all three sizes at once; without this call they stay at 0x4000, 0x80000 and
    // 0x100.
    static void initializeDOMHeap(XMLSize_t initialAllocSize, XMLSize_t maxAllocSize,
                                  XMLSize_t maxSubAllocSize);
    static void initializeTransService();
    static void terminateTransService();
    // Runs the table's initialisers in order. If the third throws, terminators three, two and one
    // run, and the exception is passed on.
    static void initializeStaticData();
    // Runs every terminator in the table, last subsystem first.
    static void terminateStaticData();

public:
    // One pair per subsystem; each lives in its subsystem's source file.
    static void initializeEncodingValidator();
    static void terminateEncodingValidator();
    // Second in the table, after the encoding validator; exceptions raised earlier carry a fixed
    // text.
    static void initializeXMLException();
    static void terminateXMLException();
    static void initializeXMLScanner();
    static void terminateXMLScanner();
    static void initializeXMLValidator();
    static void terminateXMLValidator();
    static void initializeRangeTokenMap();
    static void terminateRangeTokenMap();
    static void initializeRegularExpression();
    static void terminateRegularExpression();
    static void initializeDTDGrammar();
    static void terminateDTDGrammar();
    static void initializeDatatypeValidatorFactory();
    static void terminateDatatypeValidatorFactory();
    static void initializeXSValue();
    static void terminateXSValue();

    // DOM
    static void initializeDOMImplementationRegistry();
    static void terminateDOMImplementationRegistry();
    static void initializeDOMImplementationImpl();
    static void terminateDOMImplementationImpl();
    static void initializeDOMDocumentTypeImpl();
    static void terminateDOMDocumentTypeImpl();
    static void initializeDOMNodeListImpl();
    static void terminateDOMNodeListImpl();
    static void initializeDOMHeapBlockCache();
    // First terminator to run, as its pair is last in the table.
    static void terminateDOMHeapBlockCache();
};

} // namespace tarkelc_3_1

#endif
