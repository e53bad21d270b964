/*
 * Creates SAX2XMLReaderImpl objects with the caller's memory manager and grammar pool, and refuses
 * requests for a reader by class name.
 */
#include <tarkelc/sax/XMLReaderFactory.hpp>

#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/sax/SAXException.hpp>

namespace tarkelc_3_1 {

SAX2XMLReader* XMLReaderFactory::createXMLReader(MemoryManager* const manager,
                                                 XMLGrammarPool* const gramPool)
{
    return new (manager) SAX2XMLReaderImpl(manager, gramPool);
}

SAX2XMLReader* XMLReaderFactory::createXMLReader(const XMLCh*)
{
    throw SAXNotSupportedException();
}

} // namespace tarkelc_3_1
