// tarkel count: element, attribute and character counts and parse time per file.
#include "Command.hpp"
#include "ToolSupport.hpp"

#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/sax/Attributes.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace tarkelc;

namespace {

// Acts as content handler and error handler for the same parse, so the counts and the problems of
// one file end up in one object. Warnings are not overridden here and so do not count as problems.
class Counter : public DefaultHandler {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const Attributes& attrs) override
    {
        ++fElements;
        fAttributes += attrs.getLength();
    }
    // Text may arrive in several pieces, so lengths are added up. They are in XMLCh units, which
    // makes a character outside the Basic Multilingual Plane count as two.
    void characters(const XMLCh* const, const XMLSize_t length) override { fCharacters += length; }
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t length) override
    {
        // White space reported through this separate callback is added to the same total, so the
        // sum does not depend on which of the two callbacks delivers it.
        fCharacters += length;
    }
    void error(const SAXParseException& e) override { report("error", e); }
    void fatalError(const SAXParseException& e) override { report("fatal error", e); }

    unsigned long long fElements = 0;
    unsigned long long fAttributes = 0;
    unsigned long long fCharacters = 0;
    int fProblems = 0;
    std::string fName;

private:
    void report(const char* kind, const SAXParseException& e)
    {
        ++fProblems;
        // Goes to standard error, which keeps standard output to one result line per file.
        std::fprintf(stderr, "%s:%llu:%llu: %s: %s\n", fName.c_str(),
                     static_cast<unsigned long long>(e.getLineNumber()),
                     static_cast<unsigned long long>(e.getColumnNumber()), kind,
                     tarkel::narrow(e.getMessage()).c_str());
    }
};

int runCount(const std::vector<std::string>& args)
{
    if (args.empty()) {
        std::fprintf(stderr, "tarkel count: no input files (see tarkel count --help)\n");
        return tarkel::ExitUsage;
    }
    for (const std::string& a : args) {
        // All arguments are checked before the first parse, so a mistyped option after several
        // files produces no partial output. A lone "-" passes as standard input.
        if (a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "tarkel count: unknown option '%s'\n", a.c_str());
            return tarkel::ExitUsage;
        }
    }
    tarkel::PlatformScope platform;
    int status = tarkel::ExitOk;
    for (const std::string& file : args) {
        std::unique_ptr<InputSource> source = tarkel::openInput(file);
        if (!source) {
            status = tarkel::ExitUsage;
            continue;
        }
        std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
        // A new counter for each file keeps the totals separate. fName has to be set before the
        // parse, because report prints it.
        Counter counter;
        counter.fName = tarkel::displayName(file);
        reader->setContentHandler(&counter);
        reader->setErrorHandler(&counter);
        // The steady clock is not affected by changes to the system time. Only parseWith is timed;
        // opening the input and creating the reader come before the start.
        const auto start = std::chrono::steady_clock::now();
        const tarkel::ParseStatus st = tarkel::parseWith(*reader, *source, file);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // No counts are printed when an exception ended the parse. A document whose errors went to
        // the handler instead still gets its line, with the counts reached so far.
        if (st == tarkel::ParseStatus::IOError) {
            status = tarkel::ExitUsage;
            continue;
        }
        std::printf("%s: %llu elements, %llu attributes, %llu characters, %.3f ms\n",
                    counter.fName.c_str(), counter.fElements, counter.fAttributes,
                    counter.fCharacters, ms);
        // Raises the status only from success, so an earlier I/O failure is kept. A missing file
        // followed by a faulty document gives 2, and so does the reverse order, because the I/O
        // branches overwrite a 1.
        if (counter.fProblems && status == tarkel::ExitOk)
            status = tarkel::ExitDocumentErrors;
    }
    return status;
}

tarkel::CommandRegistrar reg({"count", "count elements, attributes and characters",
                              "usage: tarkel count FILE...\n"
                              "\n"
                              "Parses each FILE ('-' for standard input) and prints its number of\n"
                              "elements, attributes and characters of content, and the time taken.\n",
                              runCount});

} // namespace
