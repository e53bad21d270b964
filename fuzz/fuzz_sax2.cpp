// Fuzzes SAX 2 parsing with the well-formedness scanner. The first input
// byte chooses the settings (namespaces, namespace prefixes, continuing
// after fatal errors, a progressive parse, small buffers); the rest is the
// document. Besides memory safety, leaks and hangs it checks the event
// stream (see SaxEventLog), that no entity is ever resolved (this scanner
// reads nothing but the document), that nothing but out-of-memory escapes
// parse(), and that parsing the same bytes again with the same reader, or
// with other buffer sizes, gives the same events.
#include "FuzzSupport.hpp"
#include "SaxEventLog.hpp"

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLPScanToken.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <memory>

using namespace tarkelc;
using tarkelc_fuzz::Input;
using tarkelc_fuzz::SaxEventLog;

namespace {

[[noreturn]] void broken(const char* what)
{
    tarkelc_fuzz::fail(what, __FILE__, __LINE__);
}

struct Settings {
    bool namespaces;
    bool prefixes;
    bool continueAfterFatal;
    bool progressive;
    XMLSize_t bufferSize;   // 0: the default
    XMLSize_t lowWaterMark; // 0: the default
};

std::unique_ptr<SAX2XMLReader> makeReader(const Settings& s, SaxEventLog& log)
{
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    reader->setProperty(XMLUni::fgTarkelScannerName, (void*)XMLUni::fgWFXMLScanner);
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, s.namespaces);
    reader->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, s.prefixes);
    reader->setFeature(XMLUni::fgTarkelContinueAfterFatalError, s.continueAfterFatal);
    if (s.bufferSize)
        reader->setInputBufferSize(s.bufferSize);
    if (s.lowWaterMark) {
        XMLSize_t mark = s.lowWaterMark;
        reader->setProperty(XMLUni::fgTarkelLowWaterMark, &mark);
    }
    reader->setContentHandler(&log);
    reader->setErrorHandler(&log);
    reader->setLexicalHandler(&log);
    reader->setEntityResolver(&log);
    return reader;
}

void parseOnce(SAX2XMLReader& reader, const Settings& s, const std::string& doc, SaxEventLog& log)
{
    log.reset();
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "fuzz-input");
    try {
        if (s.progressive) {
            XMLPScanToken token;
            if (reader.parseFirst(src, token)) {
                // One event per call; the document is at most a few hundred
                // thousand events, so this bound only stops a runaway loop.
                std::size_t calls = 0;
                while (reader.parseNext(token)) {
                    if (++calls > 4 * doc.size() + 64)
                        broken("parseNext never ends");
                }
            }
            reader.parseReset(token);
        } else {
            reader.parse(src);
        }
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (const XMLException&) {
        // Only the progressive start may pass the reset's exceptions on.
        if (!s.progressive)
            broken("an XMLException escaped parse()");
    }
    if (log.resolverCalls() != 0)
        broken("the well-formedness scanner asked for an entity");
    if (!s.progressive) {
        // A primary entity that cannot even be opened or decoded ends the
        // parse before startDocument.
        if (log.documentsStarted() > 1 || (log.documentsStarted() == 0 && log.fatals() == 0))
            broken("startDocument not called exactly once");
        log.checkComplete();
        if (log.fatals() == 0 && log.documentsEnded() != 1)
            broken("endDocument missing after a parse without fatal errors");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tarkelc_fuzz::initOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarkelc_fuzz::initOnce();
    Input in(data, size);
    const std::uint8_t opts = in.byte();
    const std::string doc = in.all();

    Settings s{};
    s.namespaces = !(opts & 1);
    s.prefixes = opts & 2;
    s.continueAfterFatal = opts & 4;
    s.progressive = opts & 8;

    SaxEventLog first(broken);
    auto reader = makeReader(s, first);
    parseOnce(*reader, s, doc, first);

    if (opts & 0x10) {
        // The same reader again: nothing of the first parse may leak into it.
        SaxEventLog second(broken);
        reader->setContentHandler(&second);
        reader->setErrorHandler(&second);
        reader->setLexicalHandler(&second);
        reader->setEntityResolver(&second);
        parseOnce(*reader, s, doc, second);
        if (second.log() != first.log())
            broken("a second parse of the same bytes gave other events");
    }
    if ((opts & 0x20) && !s.progressive) {
        // Tiny buffers move every boundary; a well-formed document must give
        // the same events. (A document with encoding errors may not: how
        // much text is delivered before a bad byte depends on the blocks.)
        Settings small = s;
        small.bufferSize = 1 + (opts >> 6);
        small.lowWaterMark = 1 + (opts >> 6) * 3;
        SaxEventLog other(broken);
        auto smallReader = makeReader(small, other);
        parseOnce(*smallReader, small, doc, other);
        if ((first.fatals() == 0) != (other.fatals() == 0))
            broken("buffer sizes changed whether the document is well formed");
        if (first.fatals() == 0 && other.log() != first.log())
            broken("buffer sizes changed the events of a well-formed document");
    }
    return 0;
}
