// tarkel print: parse a document into a DOM and write it back out.
#include "Command.hpp"
#include "ToolSupport.hpp"

#include <tarkelc/dom/DOMConfiguration.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMError.hpp>
#include <tarkelc/dom/DOMErrorHandler.hpp>
#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/dom/DOMLSOutput.hpp>
#include <tarkelc/dom/DOMLSSerializer.hpp>
#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/framework/StdOutFormatTarget.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <cstdio>
#include <memory>

using namespace tarkelc;

namespace {

// Document problems on standard error, the way tarkel check prints them.
class ParseReporter : public ErrorHandler {
public:
    // Takes the display name, so problems in standard input appear under "<stdin>".
    explicit ParseReporter(const std::string& name) : fName(name) {}

    void warning(const SAXParseException& e) override { report("warning", e); }
    // Errors and fatal errors are counted apart because runPrint treats them differently: a fatal
    // error prevents any output, while an error only changes the exit status.
    void error(const SAXParseException& e) override { report("error", e); ++fErrors; }
    void fatalError(const SAXParseException& e) override { report("fatal error", e); ++fFatals; }
    void resetErrors() override {}

    int fErrors = 0;
    int fFatals = 0;

private:
    void report(const char* kind, const SAXParseException& e)
    {
        std::fprintf(stderr, "%s:%llu:%llu: %s: %s\n", fName.c_str(),
                     static_cast<unsigned long long>(e.getLineNumber()),
                     static_cast<unsigned long long>(e.getColumnNumber()), kind,
                     tarkel::narrow(e.getMessage()).c_str());
    }

    std::string fName;
};

// Receives what the serializer reports during the write, after parsing is over. It keeps no count;
// the result of the write decides the exit status.
class WriteReporter : public DOMErrorHandler {
public:
    bool handleError(const DOMError& e) override
    {
        const char* kind = e.getSeverity() == DOMError::DOM_SEVERITY_WARNING ? "warning" : "error";
        std::fprintf(stderr, "tarkel print: %s while writing: %s\n", kind,
                     tarkel::narrow(e.getMessage()).c_str());
        // True asks the serializer to carry on after the problem where it can, so later problems
        // are reported too.
        return true;
    }
};

// Finds out whether an encoding is supported by asking for a transcoder and throwing it away. It
// goes through the library's transcoding service, so it may run only after the platform is
// initialised.
bool knownEncoding(const std::string& name)
{
    XMLTransService::Codes res;
    XMLTranscoder* t = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name.c_str(), res, 1024);
    const bool known = t != nullptr;
    delete t;
    return known;
}

// Works in stages: arguments, encoding check, parse, serializer set-up, write. Each stage before
// the set-up returns at once on failure, so by then no DOM object needs releasing and no output
// has been started.
int runPrint(const std::vector<std::string>& args)
{
    bool pretty = false;
    bool namespaces = true;
    std::string encoding;
    std::string outFile;
    std::string file;
    // An option with a value takes the next argument and moves the index past it: for "a.xml -o
    // out.xml", i goes from 1 to 2 and only a.xml is taken as input. If "-o" comes last there is
    // no value, so it falls through to the option test and is reported as incomplete.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--pretty") {
            pretty = true;
        } else if (a == "--no-namespaces") {
            namespaces = false;
        } else if ((a == "--encoding" || a == "-o") && i + 1 < args.size()) {
            (a == "-o" ? outFile : encoding) = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "tarkel print: unknown or incomplete option '%s'\n", a.c_str());
            return tarkel::ExitUsage;
        } else if (file.empty()) {
            file = a;
        } else {
            std::fprintf(stderr, "tarkel print: one input file only\n");
            return tarkel::ExitUsage;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "tarkel print: no input file (see tarkel print --help)\n");
        return tarkel::ExitUsage;
    }

    tarkel::PlatformScope platform;
    // Checked before the input is opened, so a wrong name fails without parsing anything. An empty
    // string means the option was not given.
    if (!encoding.empty() && !knownEncoding(encoding)) {
        std::fprintf(stderr, "tarkel print: unknown encoding '%s'\n", encoding.c_str());
        return tarkel::ExitUsage;
    }
    std::unique_ptr<InputSource> source = tarkel::openInput(file);
    if (!source)
        return tarkel::ExitUsage;

    TarkelDOMParser parser;
    // Has to be set before parse, because it decides how names are handled while the tree is
    // built.
    parser.setDoNamespaces(namespaces);
    ParseReporter parseErrors(tarkel::displayName(file));
    parser.setErrorHandler(&parseErrors);
    // parseWith accepts only a SAX2 reader, so the DOM parser needs its own handlers for escaping
    // exceptions. Problems in the document itself go to parseErrors instead.
    try {
        parser.parse(*source);
    } catch (const OutOfMemoryException&) {
        std::fprintf(stderr, "tarkel print: out of memory\n");
        return tarkel::ExitUsage;
    } catch (const XMLException& e) {
        std::fprintf(stderr, "tarkel print: %s\n", tarkel::narrow(e.getMessage()).c_str());
        return tarkel::ExitUsage;
    }
    // Nothing is written for a document that is not well-formed.
    if (parseErrors.fFatals || !parser.getDocument())
        return tarkel::ExitDocumentErrors;

    DOMImplementation* impl = DOMImplementation::getImplementation();
    DOMLSSerializer* serializer = impl->createLSSerializer();
    DOMLSOutput* output = impl->createLSOutput();
    WriteReporter writeErrors;
    DOMConfiguration* config = serializer->getDomConfig();
    // The handler is passed as an untyped pointer, so the compiler cannot check what it points to.
    // writeErrors must stay alive until the write has finished.
    config->setParameter(XMLUni::fgDOMErrorHandler, static_cast<const void*>(&writeErrors));
    config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, pretty);
    // Created even when a file is written, so that it outlives the serializer and output objects
    // released further down.
    StdOutFormatTarget stdOut;
    XMLCh* wide = nullptr;
    if (!encoding.empty()) {
        wide = XMLString::transcode(encoding.c_str());
        output->setEncoding(wide);
        XMLString::release(&wide);
    }
    // The output gets exactly one destination: the standard output stream, or a system id made
    // from the name given with -o.
    if (outFile.empty()) {
        output->setByteStream(&stdOut);
    } else {
        wide = XMLString::transcode(outFile.c_str());
        output->setSystemId(wide);
        XMLString::release(&wide);
    }

    int status = tarkel::ExitOk;
    try {
        // A false result means the write did not succeed although nothing was thrown, and gives
        // status 1. An exception, such as one for a file that cannot be opened, gives 2.
        if (!serializer->write(parser.getDocument(), output))
            status = tarkel::ExitDocumentErrors;
    } catch (const XMLException& e) {
        // The output file cannot be opened or written.
        std::fprintf(stderr, "tarkel print: %s\n", tarkel::narrow(e.getMessage()).c_str());
        status = tarkel::ExitUsage;
    }
    // Stands after the try block so that both objects are released whether the write succeeded,
    // failed or threw an XMLException. They are freed with release, not delete.
    output->release();
    serializer->release();
    // A document with errors but no fatal one has been written by now, yet it still ends in status
    // 1. A failure of the write itself keeps its own status.
    if (status == tarkel::ExitOk && parseErrors.fErrors)
        status = tarkel::ExitDocumentErrors;
    return status;
}

tarkel::CommandRegistrar reg({"print", "parse a document into a DOM and write it out again",
                              "usage: tarkel print FILE [--pretty] [--encoding NAME] [-o OUT]\n"
                              "                        [--no-namespaces]\n"
                              "\n"
                              "Parses FILE ('-' for standard input) into a DOM and writes it with the\n"
                              "serializer to standard output, or to OUT. --pretty indents the\n"
                              "elements; --encoding writes in NAME instead of the document's own\n"
                              "encoding, with character references for what NAME cannot represent.\n"
                              "Problems in the document go to standard error as FILE:LINE:COLUMN.\n"
                              "Exit status 0 when written, 1 when the document had errors (nothing\n"
                              "is written for one that is not well-formed) or could not be written\n"
                              "as it is, 2 for usage and I/O errors.\n",
                              runPrint});

} // namespace
