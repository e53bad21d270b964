// Parse a file into a DOM, with an error handler or without one.
//   dom_parse [FILE]            report problems through a handler, then walk the tree
//   dom_parse --throw [FILE]    no handler: the first fatal error is thrown
//                               as SAXParseException and caught here
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstdio>
#include <cstring>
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

const char* gFile = "";  // named in problems that come without a system id

void report(const char* kind, const SAXParseException& e)
{
    const std::string where = utf8(e.getSystemId());
    std::fprintf(stderr, "%s:%llu:%llu: %s: %s\n", where.empty() ? gFile : where.c_str(),
                 static_cast<unsigned long long>(e.getLineNumber()),
                 static_cast<unsigned long long>(e.getColumnNumber()), kind,
                 utf8(e.getMessage()).c_str());
}

class Errors : public ErrorHandler {
public:
    void warning(const SAXParseException& e) override { report("warning", e); }
    void error(const SAXParseException& e) override { report("error", e); ++count; }
    void fatalError(const SAXParseException& e) override { report("fatal error", e); ++count; }
    void resetErrors() override { count = 0; }
    int count = 0;
};

// Elements below `node`, itself included.
unsigned long countElements(const DOMElement* node)
{
    unsigned long n = 1;
    for (const DOMElement* c = node->getFirstElementChild(); c; c = c->getNextElementSibling())
        n += countElements(c);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    const bool useHandler = !(argc > 1 && std::strcmp(argv[1], "--throw") == 0);
    const int fileArg = useHandler ? 1 : 2;
    const char* file = argc > fileArg ? argv[fileArg] : TARKELC_EXAMPLES_DIR "/orders.xml";
    gFile = file;

    XMLPlatformUtils::Initialize();
    int status = 0;
    {
        TarkelDOMParser parser;
        parser.setDoNamespaces(true);
        Errors errors;
        if (useHandler)
            parser.setErrorHandler(&errors);
        try {
            parser.parse(file);
            const DOMDocument* doc = parser.getDocument();
            if (errors.count || !doc || !doc->getDocumentElement()) {
                status = 1;
            } else {
                const DOMElement* root = doc->getDocumentElement();
                std::printf("root %s, %lu elements\n", utf8(root->getTagName()).c_str(),
                            countElements(root));
            }
        } catch (const SAXParseException& e) {
            // Only without an error handler. SAXParseException is a SAXException,
            // not an XMLException, so it needs a catch of its own.
            report("fatal error", e);
            status = 1;
        } catch (const XMLException& e) {
            std::fprintf(stderr, "%s: %s\n", file, utf8(e.getMessage()).c_str());
            status = 2;
        }
        // The parser owns the document and releases it here.
    }
    XMLPlatformUtils::Terminate();
    return status;
}
