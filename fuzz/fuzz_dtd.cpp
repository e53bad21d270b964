// Fuzzes DTD processing through the default scanner with validation on:
// internal subsets, parameter entities, conditional sections (in the
// external part), entity use in content and attribute values, defaults.
//
// Input: one option byte, the document up to the first 0x00 byte, then the
// text served for every external entity the parse asks for (the external
// subset, external parameter and general entities alike). Bytes 0x80 and up
// of the document and the external text are mapped onto well-formed UTF-8
// characters, so that the reader's block boundaries cannot change what is
// decoded.
//
// Besides memory safety, leaks and hangs it checks the event stream (see
// SaxEventLog) and the declaration events, and that the same bytes parsed
// progressively (parseFirst/parseNext) give the same events, errors and
// positions: with the default buffers exactly, and with small buffers for
// every document that parsed without a fatal error.
#include "FuzzSupport.hpp"
#include "SaxEventLog.hpp"

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLPScanToken.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <cstdlib>
#include <memory>

using namespace tarkelc;
using tarkelc_fuzz::Input;

namespace {

[[noreturn]] void broken(const char* what)
{
    tarkelc_fuzz::fail(what, __FILE__, __LINE__);
}

// The event log plus the DTD's own events: declarations, DTD and entity
// boundaries, and the external text served for each entity asked for.
class DTDEventLog : public tarkelc_fuzz::SaxEventLog {
public:
    // `errorsStop`: validity errors are fatal (they end the parse, though
    // they reach error(), not fatalError()).
    DTDEventLog(const std::string& external, bool errorsStop)
        : SaxEventLog(broken), fExternal(external), fErrorsStop(errorsStop)
    {
    }

    void reset()
    {
        SaxEventLog::reset();
        fDecls.clear();
        fResolved = 0;
        fThrew = false;
    }

    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override
    {
        decl('R', systemId);
        // Every reference to an external entity asks (a recursive one too,
        // refused after it was asked for), so a text served n times with k
        // references asks about n * k times; far more means the parse
        // re-enters the same entities without end.
        if (++fResolved > 64 * fExternal.size() + 4096)
            broken("external entities asked for without end");
        return new MemBufInputSource(reinterpret_cast<const XMLByte*>(fExternal.data()), fExternal.size(),
                                     systemId ? systemId : u"ext", false);
    }

    void startDTD(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId) override
    {
        decl('D', name, publicId, systemId);
    }
    void endDTD() override { decl('d'); }
    void startEntity(const XMLCh* const name) override
    {
        ++fOpenEntities;
        decl('N', name);
    }
    void endEntity(const XMLCh* const name) override
    {
        if (fOpenEntities == 0 && !stopped())
            broken("endEntity without startEntity");
        if (fOpenEntities > 0)
            --fOpenEntities;
        decl('n', name);
    }
    void elementDecl(const XMLCh* const name, const XMLCh* const model) override
    {
        decl('L', name, model);
    }
    void attributeDecl(const XMLCh* const eName, const XMLCh* const aName, const XMLCh* const type,
                       const XMLCh* const mode, const XMLCh* const value) override
    {
        decl('A', eName, aName, type, mode, value);
    }
    void internalEntityDecl(const XMLCh* const name, const XMLCh* const value) override
    {
        decl('I', name, value);
    }
    void externalEntityDecl(const XMLCh* const name, const XMLCh* const publicId,
                            const XMLCh* const systemId) override
    {
        decl('X', name, publicId, systemId);
    }
    void notationDecl(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId) override
    {
        decl('O', name, publicId, systemId);
    }
    void unparsedEntityDecl(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId,
                            const XMLCh* const notationName) override
    {
        decl('U', name, publicId, systemId, notationName);
    }

    const std::string& decls() const { return fDecls; }
    // The parse ended at an error before the end of the document.
    bool stopped() const { return fatals() != 0 || (fErrorsStop && errors() != 0); }
    // parseFirst threw: the primary entity could not be opened or decoded.
    void noteThrown() { fThrew = true; }
    bool threw() const { return fThrew; }
    std::size_t openEntities() const { return fOpenEntities; }

private:
    template <typename... Texts>
    void decl(char kind, Texts... texts)
    {
        fDecls.push_back(kind);
        (add(texts), ...);
    }
    void add(const XMLCh* s)
    {
        if (!s) {
            fDecls.push_back('\x01');
            return;
        }
        fDecls.append(reinterpret_cast<const char*>(s), XMLString::stringLen(s) * sizeof(XMLCh));
        fDecls.push_back('\0');
    }

    const std::string& fExternal;
    const bool fErrorsStop;
    std::string fDecls;
    std::size_t fResolved = 0;
    std::size_t fOpenEntities = 0;
    bool fThrew = false;
};

struct Settings {
    bool namespaces;
    bool continueAfterFatal;
    bool autoValidation;     // ValAuto in place of ValAlways
    bool validationFatal;    // validity errors as fatal errors
    XMLSize_t bufferSize;    // 0: the default
    XMLSize_t lowWaterMark;  // 0: the default
};

// Every handler of the reader becomes `log`.
void attach(SAX2XMLReader& reader, DTDEventLog& log)
{
    reader.setContentHandler(&log);
    reader.setErrorHandler(&log);
    reader.setLexicalHandler(&log);
    reader.setDeclarationHandler(&log);
    reader.setDTDHandler(&log);
    reader.setEntityResolver(&log);
}

std::unique_ptr<SAX2XMLReader> makeReader(const Settings& s, DTDEventLog& log)
{
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, s.namespaces);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, true);
    reader->setFeature(XMLUni::fgTarkelDynamic, s.autoValidation);
    reader->setFeature(XMLUni::fgTarkelContinueAfterFatalError, s.continueAfterFatal);
    reader->setFeature(XMLUni::fgTarkelValidationErrorAsFatal, s.validationFatal);
    if (s.bufferSize)
        reader->setInputBufferSize(s.bufferSize);
    if (s.lowWaterMark) {
        XMLSize_t mark = s.lowWaterMark;
        reader->setProperty(XMLUni::fgTarkelLowWaterMark, &mark);
    }
    attach(*reader, log);
    return reader;
}

void parseOnce(SAX2XMLReader& reader, bool progressive, const std::string& doc, DTDEventLog& log)
{
    log.reset();
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "fuzz-input.xml");
    // Entity expansion is bounded (amplification guard), so a few million
    // calls means the loop does not end.
    std::size_t calls = 0;
    try {
        if (progressive) {
            XMLPScanToken token;
            if (reader.parseFirst(src, token)) {
                while (reader.parseNext(token)) {
                    if (++calls > 64 * doc.size() + 4096 + 8 * 1024 * 1024)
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
        if (!progressive)
            broken("an XMLException escaped parse()");
        if (log.documentsStarted() == 0)
            log.noteThrown();
        else
            broken("an XMLException escaped parseNext() or parseReset()");
    }
    if (!progressive) {
        if (log.documentsStarted() > 1 || (log.documentsStarted() == 0 && log.fatals() == 0))
            broken("startDocument not called exactly once");
        if (log.stopped())
            return;
        log.checkComplete();
        if (log.documentsEnded() != 1)
            broken("endDocument missing after a parse without fatal errors");
        if (log.openEntities() != 0)
            broken("entities left open after a parse without fatal errors");
    }
}

// Bytes 0x80 and up become one of a few well-formed UTF-8 characters (name
// characters and not, outside the BMP, a line separator).
std::string wellFormedUTF8(const std::string& bytes)
{
    static const char* const chars[8] = {"\xC3\xA9", "\xE4\xB8\x80", "\xF0\x90\x80\x80", "\xE2\x80\xA8",
                                         "\xC2\xB7", "\xCC\x81", "\xEF\xBC\x8F", "\xC2\x85"};
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else
            out += chars[c & 7];
    }
    return out;
}

// With FUZZ_DTD_DUMP=PREFIX set, a failed comparison writes both logs to
// PREFIX.a and PREFIX.b (to look at with cmp or a hex viewer).
void dumpIfAsked(const DTDEventLog& a, const DTDEventLog& b)
{
    const char* prefix = std::getenv("FUZZ_DTD_DUMP");
    if (!prefix)
        return;
    const std::string base(prefix);
    const DTDEventLog* logs[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        if (std::FILE* f = std::fopen((base + (i ? ".b" : ".a")).c_str(), "wb")) {
            std::fwrite(logs[i]->decls().data(), 1, logs[i]->decls().size(), f);
            std::fputs("\n----\n", f);
            std::fwrite(logs[i]->log().data(), 1, logs[i]->log().size(), f);
            std::fclose(f);
        }
    }
}

bool sameRun(const DTDEventLog& a, const DTDEventLog& b)
{
    return a.log() == b.log() && a.decls() == b.decls();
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
    const std::string doc = wellFormedUTF8(in.field());
    const std::string external = wellFormedUTF8(in.all());

    Settings s{};
    s.namespaces = !(opts & 1);
    s.continueAfterFatal = opts & 2;
    s.autoValidation = opts & 4;
    s.validationFatal = opts & 8;

    DTDEventLog whole(external, s.validationFatal);
    auto reader = makeReader(s, whole);
    parseOnce(*reader, false, doc, whole);

    // The same reader, progressively: exactly the same stream.
    DTDEventLog stepwise(external, s.validationFatal);
    attach(*reader, stepwise);
    parseOnce(*reader, true, doc, stepwise);
    // What parse() reports as a fatal error before startDocument (the
    // primary entity cannot be opened or decoded), parseFirst throws.
    const bool sameStart = stepwise.threw() ? whole.documentsStarted() == 0 && whole.fatals() == 1
                                            : true;
    if (!sameStart)
        broken("parseFirst threw where parse() went on");
    if (!stepwise.threw() && stepwise.log() != whole.log()) {
        dumpIfAsked(whole, stepwise);
        broken("a progressive parse gave other events, errors or positions");
    }
    if (!stepwise.threw() && stepwise.decls() != whole.decls())
        broken("a progressive parse gave other declarations");

    // Progressively with small buffers, which move every block boundary
    // into names, references and declarations. Positions and messages of
    // errors stay the same; so does everything of a parse without a fatal
    // error.
    static const XMLSize_t sizes[4] = {1, 3, 17, 64};
    for (int pick = 0; pick < 2; ++pick) {
        Settings small = s;
        small.bufferSize = sizes[((opts >> 4) + pick * 2) & 3];
        small.lowWaterMark = 1 + ((opts >> 6) + pick) * 5;
        DTDEventLog other(external, s.validationFatal);
        auto smallReader = makeReader(small, other);
        parseOnce(*smallReader, true, doc, other);
        if (other.threw()) {
            if (whole.documentsStarted() != 0)
                broken("parseFirst with small buffers threw where parse() went on");
            continue;
        }
        if (whole.stopped() != other.stopped())
            broken("buffer sizes changed whether the parse ends at an error");
        if (!whole.stopped() && !sameRun(whole, other)) {
            dumpIfAsked(whole, other);
            broken("buffer sizes changed the events of a document parsed to its end");
        }
        if (whole.stopped() && whole.firstFatal() != other.firstFatal())
            broken("buffer sizes changed the first fatal error");
    }
    return 0;
}
