// Parse a file with the SAX 2 reader: count elements and attributes, and
// report every problem in the document through an error handler.
//   sax2_parse [FILE]     (default: orders.xml beside this program's source)
#include <tarkelc/sax/Attributes.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstdio>
#include <memory>
#include <string>

using namespace tarkelc;

namespace {

std::string utf8(const XMLCh* text)
{
    char* n = XMLString::transcode(text);
    std::string s(n ? n : "");
    XMLString::release(&n);
    return s;
}

// Content and errors in one handler; DefaultHandler ignores what is not overridden.
class Handler : public DefaultHandler {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const Attributes& attrs) override
    {
        ++elements;
        attributes += attrs.getLength();
    }

    // Warnings and errors leave the parse going; after a fatal error the
    // parser stops delivering content and returns from parse().
    void warning(const SAXParseException& e) override { report("warning", e); }
    void error(const SAXParseException& e) override { report("error", e); ++problems; }
    void fatalError(const SAXParseException& e) override { report("fatal error", e); ++problems; }

    unsigned long elements = 0;
    unsigned long attributes = 0;
    int problems = 0;
    std::string file;  // named in problems that come without a system id

private:
    void report(const char* kind, const SAXParseException& e) const
    {
        std::string where = utf8(e.getSystemId());
        std::fprintf(stderr, "%s:%llu:%llu: %s: %s\n", where.empty() ? file.c_str() : where.c_str(),
                     static_cast<unsigned long long>(e.getLineNumber()),
                     static_cast<unsigned long long>(e.getColumnNumber()), kind,
                     utf8(e.getMessage()).c_str());
    }
};

} // namespace

int main(int argc, char** argv)
{
    const char* file = argc > 1 ? argv[1] : TARKELC_EXAMPLES_DIR "/orders.xml";
    XMLPlatformUtils::Initialize();
    int status = 0;
    {
        std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
        Handler handler;
        handler.file = file;
        reader->setContentHandler(&handler);
        reader->setErrorHandler(&handler);
        try {
            reader->parse(file);
            if (handler.problems) {
                status = 1;
            } else {
                std::printf("%lu elements, %lu attributes\n", handler.elements, handler.attributes);
            }
        } catch (const XMLException& e) {
            // Not a document error: the file cannot be read, memory ran out, misuse.
            std::fprintf(stderr, "%s: %s\n", file, utf8(e.getMessage()).c_str());
            status = 2;
        }
    }
    XMLPlatformUtils::Terminate();
    return status;
}
