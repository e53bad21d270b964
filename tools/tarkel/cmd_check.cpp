// tarkel check: parse documents and report every problem like a compiler does.
#include "Command.hpp"
#include "ToolSupport.hpp"

#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <cstdio>
#include <memory>

using namespace tarkelc;

namespace {

// Prints each problem to standard output as it arrives and counts it by severity. One instance
// serves one file, so the counts start at zero and need no resetting.
class Reporter : public DefaultHandler {
public:
    Reporter(const std::string& name, const XMLCh* systemId)
        : fName(name), fSystemId(tarkel::narrow(systemId))
    {
    }

    void warning(const SAXParseException& e) override { report("warning", e); ++fWarnings; }
    void error(const SAXParseException& e) override { report("error", e); ++fErrors; }
    void fatalError(const SAXParseException& e) override { report("fatal error", e); ++fFatals; }
    void resetErrors() override {}

    int fWarnings = 0;
    int fErrors = 0;
    int fFatals = 0;

private:
    void report(const char* kind, const SAXParseException& e)
    {
        // Problems inside other entities name that entity; the document keeps the name given.
        std::string where = tarkel::narrow(e.getSystemId());
        // A problem in the document itself carries the system id of the source, or none, and is
        // shown under the name the user typed, as in "doc.xml:3:7: error: ...". Any other id is
        // printed as it stands.
        if (where.empty() || where == fSystemId)
            where = fName;
        std::printf("%s:%llu:%llu: %s: %s\n", where.c_str(),
                    static_cast<unsigned long long>(e.getLineNumber()),
                    static_cast<unsigned long long>(e.getColumnNumber()), kind,
                    tarkel::narrow(e.getMessage()).c_str());
    }

    std::string fName;
    std::string fSystemId;
};

// Checks all arguments before the library is started, then parses each file on its own, so one
// unreadable file does not stop the rest.
int runCheck(const std::vector<std::string>& args)
{
    bool namespaces = true;
    std::vector<std::string> files;
    for (const std::string& a : args) {
        // The option may stand anywhere and applies to every file, since parsing starts only after
        // this loop. A lone "-" is a file name here, meaning standard input, which is why the
        // option test asks for more than one character.
        if (a == "--no-namespaces")
            namespaces = false;
        else if (a.size() > 1 && a[0] == '-' && a != "-") {
            std::fprintf(stderr, "tarkel check: unknown option '%s'\n", a.c_str());
            return tarkel::ExitUsage;
        } else
            files.push_back(a);
    }
    if (files.empty()) {
        std::fprintf(stderr, "tarkel check: no input files (see tarkel check --help)\n");
        return tarkel::ExitUsage;
    }

    // Declared before the loop so that it is destroyed after every source and reader made inside
    // it.
    tarkel::PlatformScope platform;
    int bad = 0, warnings = 0, errors = 0, fatals = 0, ioErrors = 0;
    for (const std::string& file : files) {
        std::unique_ptr<InputSource> source = tarkel::openInput(file);
        if (!source) {
            // openInput has already printed the reason, so only the count is kept for the exit
            // status.
            ++ioErrors;
            continue;
        }
        std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
        reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, namespaces);
        // Takes the system id from the source, because that is what the parser's exceptions are
        // compared with in report.
        Reporter reporter(tarkel::displayName(file), source->getSystemId());
        reader->setErrorHandler(&reporter);
        if (tarkel::parseWith(*reader, *source, file) == tarkel::ParseStatus::IOError) {
            ++ioErrors;
            // Skips the totals below: problems reported before the exception have been printed but
            // are not added to the summary.
            continue;
        }
        warnings += reporter.fWarnings;
        errors += reporter.fErrors;
        fatals += reporter.fFatals;
        // Warnings alone do not make a document bad, so a file with two warnings and no errors
        // still leaves the exit status at 0.
        if (reporter.fErrors || reporter.fFatals)
            ++bad;
    }
    std::printf("%zu file%s checked: %d with errors (%d fatal error%s, %d error%s, %d warning%s)%s\n",
                files.size(), files.size() == 1 ? "" : "s", bad, fatals, fatals == 1 ? "" : "s",
                errors, errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s",
                ioErrors ? ", some could not be read" : "");
    // An unreadable input outranks document errors: with one bad document and one missing file the
    // status is 2, not 1.
    if (ioErrors)
        return tarkel::ExitUsage;
    return bad ? tarkel::ExitDocumentErrors : tarkel::ExitOk;
}

// Constructing this object during static initialisation puts the command in the table before main
// runs. The unnamed namespace lets every command file use the same variable name.
tarkel::CommandRegistrar reg({"check", "check documents for well-formedness and report problems",
                              "usage: tarkel check [--no-namespaces] FILE...\n"
                              "\n"
                              "Parses each FILE ('-' for standard input) and prints every problem as\n"
                              "  FILE:LINE:COLUMN: warning|error|fatal error: MESSAGE\n"
                              "then a one-line summary. Exit status 1 when any document had an error.\n",
                              runCheck});

} // namespace
