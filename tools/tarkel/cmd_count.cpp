// tarkel count: element, attribute and character counts and parse time per file.
#include "Command.hpp"
#include "Diagnostics.hpp"
#include "Input.hpp"
#include "NetworkGuard.hpp"
#include "Options.hpp"
#include "ToolSupport.hpp"

#include <tarkelc/sax/Attributes.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace tarkelc;

namespace {

// Adds up what the SAX reader reports for one document. runCount makes a fresh one for each file,
// so the totals start at zero without a reset.
class Counter : public DefaultHandler {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const Attributes& attrs) override
    {
        ++fElements;
        fAttributes += attrs.getLength();
    }
    // The parser may deliver one run of text in several calls, so lengths are added up. They count
    // XMLCh units: a character outside the 16-bit range adds 2.
    void characters(const XMLCh* const, const XMLSize_t length) override { fCharacters += length; }
    // White space that a DTD marks as ignorable arrives here instead of in characters(). Adding it
    // to the same total keeps the count independent of that distinction.
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t length) override { fCharacters += length; }

    unsigned long long fElements = 0;
    unsigned long long fAttributes = 0;
    unsigned long long fCharacters = 0;
};

int runCount(const tarkel::Command& self, const std::vector<std::string>& args)
{
    tarkel::InputSettings input;
    tarkel::DiagnosticSettings diagnostics;
    tarkel::OptionTable options;
    tarkel::addInputOptions(options, input);
    tarkel::addDiagnosticOptions(options, diagnostics);
    std::vector<std::string> files;
    int exitCode = tarkel::ExitOk;
    if (!tarkel::parseFileArguments(self, options, args, files, exitCode))
        return exitCode;
    // Declared before the reader so that it is destroyed after it; library objects must be gone
    // before the platform shuts down.
    tarkel::PlatformScope platform;
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, input.namespaces);
    tarkel::DiagnosticReporter reporter(diagnostics);
    tarkel::NetworkGuard guard(input.net);
    reader->setErrorHandler(&reporter);
    reader->setEntityResolver(&guard);
    const bool progress = tarkel::showProgress(diagnostics);

    int status = tarkel::ExitOk;
    for (const std::string& file : files) {
        std::string error;
        std::unique_ptr<tarkel::Input> in =
            tarkel::openInput(file, input, tarkel::showSource(diagnostics), progress, error);
        if (!in) {
            if (!diagnostics.quiet)
                tarkel::writeStderr(tarkel::ioErrorText(file == "-" ? "<stdin>" : file, "cannot open: " + error));
            // An input that cannot be opened does not stop the run; the remaining files are still
            // counted.
            status = tarkel::ExitUsage;
            continue;
        }
        Counter counter;
        reader->setContentHandler(&counter);
        reporter.begin(*in, nullptr);
        // The clock starts after openInput, so the printed time leaves out opening the file.
        const auto start = std::chrono::steady_clock::now();
        const bool parsed = tarkel::runParse([&] { reader->parse(in->source()); }, *in, error);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (in->progress())
            in->progress()->clear();
        // The counter dies at the end of this pass while the reader lives on. Detaching it here,
        // ahead of the error branch, covers both ways out.
        reader->setContentHandler(nullptr);
        if (!parsed) {
            if (!diagnostics.quiet)
                tarkel::writeStderr(tarkel::ioErrorText(in->name(), error));
            status = tarkel::ExitUsage;
            continue;
        }
        // Printed even when the reporter saw errors; the totals then cover what reached the
        // counter.
        if (!diagnostics.quiet)
            std::printf("%s: %llu elements, %llu attributes, %llu characters, %.3f ms\n", in->name().c_str(),
                        counter.fElements, counter.fAttributes, counter.fCharacters, ms);
        // Document errors never replace ExitUsage. A faulty file followed by a missing one ends as
        // ExitUsage, and so does the reverse order.
        if ((reporter.errors || reporter.fatals) && status == tarkel::ExitOk)
            status = tarkel::ExitDocumentErrors;
    }
    return status;
}

tarkel::CommandRegistrar reg({"count", "count elements, attributes and characters",
                              "usage: tarkel count [OPTIONS] [--] FILE...\n"
                              "\n"
                              "Parses each FILE ('-' for standard input) and prints its number of\n"
                              "elements, attributes and characters of content, and the time taken.\n",
                              runCount});

} // namespace
