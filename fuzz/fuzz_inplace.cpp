// Fuzzes the scanner's fast paths against its general path. The document is
// read twice by the well-formedness scanner: from memory, where start tags,
// end tags and text runs are taken in place from the reader's buffer, and
// from a stream that hands out one byte per read, so that nothing is ever
// whole in the buffer and every construct goes the general way. Both must
// give the same events, with the same attributes and the same positions,
// and the same errors at the same places. The first input byte chooses
// namespaces and whether the scan goes on after fatal errors.
//
// Documents whose decoding fails are only checked for memory safety: how
// far the scanner has looked ahead when a bad byte is met depends on how
// the bytes arrive.
#include "FuzzSupport.hpp"

#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/framework/XMLDocumentHandler.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/framework/XMLErrorReporter.hpp>
#include <tarkelc/internal/WFXMLScanner.hpp>
#include <tarkelc/sax/Locator.hpp>
#include <tarkelc/util/BinInputStream.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLErrorCodes.hpp>
#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <cstring>
#include <memory>
#include <string>

using namespace tarkelc;
using tarkelc_fuzz::Input;

namespace {

// One byte per read.
class TrickleStream : public BinInputStream {
public:
    explicit TrickleStream(const std::string& bytes) : fBytes(bytes) {}
    XMLFilePos curPos() const override { return fPos; }
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override
    {
        if (fPos == fBytes.size() || !maxToRead)
            return 0;
        toFill[0] = static_cast<XMLByte>(fBytes[fPos++]);
        return 1;
    }
    const XMLCh* getContentType() const override { return nullptr; }

private:
    const std::string& fBytes;
    std::size_t fPos = 0;
};

class TrickleSource : public InputSource {
public:
    explicit TrickleSource(const std::string& bytes) : InputSource("fuzz-input"), fBytes(bytes) {}
    BinInputStream* makeStream() const override { return new TrickleStream(fBytes); }

private:
    const std::string& fBytes;
};

void append(std::string& out, const XMLCh* text, XMLSize_t len)
{
    for (XMLSize_t i = 0; i < len; ++i) {
        const XMLCh ch = text[i];
        if (ch >= 0x20 && ch < 0x7F) {
            out += static_cast<char>(ch);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\%04X", static_cast<unsigned>(ch));
            out += hex;
        }
    }
}

void append(std::string& out, const XMLCh* text)
{
    if (text)
        append(out, text, XMLString::stringLen(text));
}

// Every event and error as a line of text, each with the position the
// scanner reports at that moment. Adjacent character chunks are joined:
// how text is cut into calls is not part of the contract.
class Recorder : public XMLDocumentHandler, public XMLErrorReporter {
public:
    explicit Recorder(WFXMLScanner& scanner) : fScanner(scanner) {}

    std::string log;
    bool decodingFailed = false;

    void docCharacters(const XMLCh* chars, XMLSize_t length, bool cdata) override
    {
        if (!cdata && fInText) {
            append(log, chars, length);
            return;
        }
        line(cdata ? "cdata " : "text ");
        append(log, chars, length);
        fInText = !cdata;
    }
    void docComment(const XMLCh* comment) override
    {
        line("comment ");
        append(log, comment);
    }
    void docPI(const XMLCh* target, const XMLCh* data) override
    {
        line("pi ");
        append(log, target);
        log += ' ';
        append(log, data);
    }
    void endDocument() override { line("enddoc"); }
    void endElement(const XMLElementDecl& elemDecl, unsigned int uriId, bool isRoot,
                    const XMLCh*) override
    {
        line("end ");
        append(log, elemDecl.getFullName());
        log += " {" + std::to_string(uriId) + (isRoot ? "} root" : "}");
        position();
    }
    void endEntityReference(const XMLEntityDecl&) override { line("endent"); }
    void ignorableWhitespace(const XMLCh* chars, XMLSize_t length, bool) override
    {
        line("ws ");
        append(log, chars, length);
    }
    void resetDocument() override {}
    void startDocument() override { line("startdoc"); }
    void startElement(const XMLElementDecl& elemDecl, unsigned int uriId, const XMLCh* prefix,
                      const RefVectorOf<XMLAttr>& attrList, XMLSize_t attrCount, bool isEmpty,
                      bool isRoot) override
    {
        line("start ");
        append(log, elemDecl.getFullName());
        log += " {" + std::to_string(uriId) + "} ";
        append(log, prefix);
        for (XMLSize_t i = 0; i < attrCount; ++i) {
            const XMLAttr* attr = attrList.elementAt(i);
            log += " [";
            append(log, attr->getQName());
            log += " {" + std::to_string(attr->getURIId()) + "} ";
            append(log, attr->getPrefix());
            log += '|';
            append(log, attr->getName());
            log += '=';
            append(log, attr->getValue());
            log += attr->getSpecified() ? "]" : "]*";
        }
        log += isEmpty ? " empty" : "";
        log += isRoot ? " root" : "";
        position();
    }
    void startEntityReference(const XMLEntityDecl&) override { line("startent"); }
    void XMLDecl(const XMLCh* version, const XMLCh* encoding, const XMLCh* standalone,
                 const XMLCh* actual) override
    {
        line("xmldecl ");
        append(log, version);
        log += '|';
        append(log, encoding);
        log += '|';
        append(log, standalone);
        log += '|';
        append(log, actual);
    }

    void error(unsigned int code, const XMLCh* domain, ErrTypes type, const XMLCh* text,
               const XMLCh*, const XMLCh*, XMLFileLoc lineNum, XMLFileLoc colNum) override
    {
        // Errors that come from exceptions (decoding among them) are
        // reported in the exceptions' domain.
        if (XMLString::equals(domain, XMLUni::fgExceptDomain))
            decodingFailed = true;
        line("error " + std::to_string(code) + " " + std::to_string(type) + " ");
        append(log, text);
        log += " @" + std::to_string(lineNum) + ":" + std::to_string(colNum);
    }
    void resetErrors() override {}

private:
    void line(const std::string& what)
    {
        log += '\n';
        log += what;
        fInText = false;
    }
    void position()
    {
        const Locator* at = fScanner.getLocator();
        log += " @" + std::to_string(at->getLineNumber()) + ":"
               + std::to_string(at->getColumnNumber());
    }

    WFXMLScanner& fScanner;
    bool fInText = false;
};

struct Run {
    std::string log;
    bool decodingFailed;
};

Run scan(const std::string& doc, bool namespaces, bool exitOnFirstFatal, bool trickle)
{
    XMLStringPool uris(109);
    WFXMLScanner scanner(nullptr, nullptr);
    Recorder rec(scanner);
    scanner.setDocHandler(&rec);
    scanner.setErrorReporter(&rec);
    scanner.setURIStringPool(&uris);
    scanner.setDoNamespaces(namespaces);
    scanner.setExitOnFirstFatal(exitOnFirstFatal);
    if (trickle) {
        scanner.scanDocument(TrickleSource(doc));
    } else {
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(),
                              "fuzz-input");
        scanner.scanDocument(src);
    }
    return Run{ rec.log, rec.decodingFailed };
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
    const bool namespaces = !(opts & 1);
    const bool exitOnFirstFatal = !(opts & 2);

    try {
        const Run inPlace = scan(doc, namespaces, exitOnFirstFatal, false);
        const Run pieces = scan(doc, namespaces, exitOnFirstFatal, true);
        if (!inPlace.decodingFailed && !pieces.decodingFailed && inPlace.log != pieces.log) {
            std::fprintf(stderr, "in place:%s\n\npiece by piece:%s\n", inPlace.log.c_str(),
                         pieces.log.c_str());
            tarkelc_fuzz::fail("the fast paths and the general path disagree", __FILE__,
                               __LINE__);
        }
    } catch (const OutOfMemoryException&) {
    }
    return 0;
}
