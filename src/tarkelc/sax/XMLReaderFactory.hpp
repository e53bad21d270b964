// Makes SAX 2 readers.
#ifndef TARKELC_XMLREADERFACTORY_HPP
#define TARKELC_XMLREADERFACTORY_HPP

#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class XMLGrammarPool;

class TARKELC_EXPORT XMLReaderFactory {
public:
    // A new SAX2XMLReaderImpl, owned by the caller. The grammar pool, when
    // given, is not owned by the reader.
    static SAX2XMLReader* createXMLReader(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
                                          XMLGrammarPool* const gramPool = nullptr);
    // Readers of other classes cannot be made: always throws
    // SAXNotSupportedException.
    static SAX2XMLReader* createXMLReader(const XMLCh* className);

private:
    XMLReaderFactory() = delete;
};

} // namespace tarkelc_3_1

#endif
