// tarkel print: parse documents into a DOM and write them back out.
#include "Command.hpp"
#include "Diagnostics.hpp"
#include "Input.hpp"
#include "NetworkGuard.hpp"
#include "Options.hpp"
#include "ToolSupport.hpp"

#include <tarkelc/dom/DOMConfiguration.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMError.hpp>
#include <tarkelc/dom/DOMErrorHandler.hpp>
#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/dom/DOMLSOutput.hpp>
#include <tarkelc/dom/DOMLSSerializer.hpp>
#include <tarkelc/framework/MemBufFormatTarget.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sys/stat.h>

using namespace tarkelc;

namespace {

using Clock = std::chrono::steady_clock;

// Option values for one run. The option table is bound to these fields, so the object has to
// outlive parsing of the arguments.
struct Settings {
    tarkel::InputSettings input;
    tarkel::DiagnosticSettings diagnostics;
    bool pretty = false;
    // Empty means that each document keeps its own encoding.
    std::string encoding;
    std::string output;  // a file, or a directory for several inputs
};

// Receives the serializer's problems. One object serves the whole run, so runPrint sets fName
// before each write to get the right file into the message.
class WriteReporter : public DOMErrorHandler {
public:
    explicit WriteReporter(bool quiet) : fQuiet(quiet) {}
    bool handleError(const DOMError& e) override
    {
        if (!fQuiet) {
            // Anything above a warning, fatal errors included, is labelled "error".
            const char* kind = e.getSeverity() == DOMError::DOM_SEVERITY_WARNING ? "warning" : "error";
            tarkel::writeStderr("tarkel print: " + fName + ": " + kind + " while writing: "
                                + tarkel::narrow(e.getMessage()) + "\n");
        }
        // True asks the serializer to carry on after the problem; its final result still comes
        // from write().
        return true;
    }
    std::string fName;

private:
    bool fQuiet;
};

// Upper case without '-', '_' and ' ': "utf-16le" and "UTF_16LE" give "UTF16LE".
std::string folded(const std::string& name)
{
    std::string out;
    for (char c : name) {
        // The cast to unsigned char matters: toupper is undefined for negative values, which a
        // plain char can hold.
        if (c != '-' && c != '_' && c != ' ')
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// UTF-16 and UTF-32 text begins with a byte order mark.
bool wantsByteOrderMark(const std::string& encoding)
{
    const std::string f = folded(encoding);
    // Prefixes are compared, so "utf-16le", folded to "UTF16LE", matches "UTF16", while "UTF8"
    // matches none. A name shorter than the prefix, even an empty one, simply compares unequal.
    for (const char* p : {"UTF16", "UCS2", "ISO10646UCS2", "UTF32", "UCS4", "ISO10646UCS4"}) {
        if (f.compare(0, std::strlen(p), p) == 0)
            return true;
    }
    return false;
}

// A line feed in `encoding`; empty when it has none.
std::string encodedNewline(const std::string& encoding)
{
    XMLTransService::Codes res;
    std::unique_ptr<XMLTranscoder> t(
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(encoding.c_str(), res, 64));
    if (!t)
        return std::string();
    XMLByte buf[16];
    XMLSize_t eaten = 0;
    // One character can take several bytes: UTF-8 gives 0A, UTF-16LE gives 0A 00. The string is
    // therefore built from the length n, as a zero byte would end a C string early.
    const XMLSize_t n = t->transcodeTo(u"\n", 1, buf, sizeof buf, eaten, XMLTranscoder::UnRep_RepChar);
    return std::string(reinterpret_cast<const char*>(buf), n);
}

bool knownEncoding(const std::string& name)
{
    // Needs the platform to be running, since fgTransService is set at start-up. The transcoder is
    // made just to see whether the name is accepted, then dropped.
    XMLTransService::Codes res;
    std::unique_ptr<XMLTranscoder> t(XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name.c_str(), res, 64));
    return t != nullptr;
}

bool isDirectory(const std::string& path)
{
    // stat follows symbolic links, so a link to a directory counts as one. A path that does not
    // exist gives false.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file name an input gets in the output directory.
std::string outputName(const std::string& file)
{
    if (file == "-")
        return "stdin.xml";
    std::string base = file;
    // A query or fragment is cut only from names containing "://", since '?' and '#' are legal in
    // local file names. Cutting comes before the search for the last slash, so that a slash inside
    // a query cannot be taken for a path separator.
    const std::size_t cut = base.find_first_of("?#");
    if (cut != std::string::npos && base.find("://") != std::string::npos)
        base.resize(cut);
    // "docs/" becomes "docs". The size test leaves a lone "/" in place; nothing follows its slash,
    // so it ends up as "document.xml".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::size_t slash = base.rfind('/');
    base = slash == std::string::npos ? base : base.substr(slash + 1);
    return base.empty() ? "document.xml" : base;
}

// True for empty input too. The stream may still be buffering the bytes, so the caller also checks
// the flush or close.
bool writeAll(std::FILE* f, const std::string& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

int runPrint(const tarkel::Command& self, const std::vector<std::string>& args)
{
    Settings settings;
    tarkel::OptionTable options;
    // parseFileArguments is given the table and not the settings, so values reach the settings
    // through the references bound in these calls.
    tarkel::addInputOptions(options, settings.input);
    tarkel::addDiagnosticOptions(options, settings.diagnostics);
    options.push_back(tarkel::flag("--pretty", nullptr, "indent the elements", settings.pretty));
    options.push_back(tarkel::text("--encoding", nullptr, "NAME",
                                   "write in NAME (references stand for what it cannot hold)", settings.encoding));
    options.push_back(tarkel::text("--output", "-o", "PATH",
                                   "write to the file PATH; with several inputs PATH is a directory",
                                   settings.output));
    std::vector<std::string> files;
    int exitCode = tarkel::ExitOk;
    if (!tarkel::parseFileArguments(self, options, args, files, exitCode))
        return exitCode;
    // One input with "-o out" writes a file named out, unless out is already a directory; "-o
    // out/" always means a directory. The emptiness test comes first because back() needs at least
    // one character.
    const bool toDirectory =
        !settings.output.empty() && (files.size() > 1 || isDirectory(settings.output) || settings.output.back() == '/');
    if (toDirectory) {
        if (!isDirectory(settings.output)) {
            std::fprintf(stderr, "tarkel print: '%s' is not a directory (several inputs need -o DIR)\n",
                         settings.output.c_str());
            return tarkel::ExitUsage;
        }
        // "x/a.xml" and "y/a.xml" would both become a.xml, the second overwriting the first.
        // Checking all names before the loop means a clash is reported before anything has been
        // written.
        std::set<std::string> names;
        for (const std::string& f : files) {
            if (!names.insert(outputName(f)).second) {
                std::fprintf(stderr, "tarkel print: two inputs would both be written to %s/%s\n",
                             settings.output.c_str(), outputName(f).c_str());
                return tarkel::ExitUsage;
            }
        }
    }

    tarkel::PlatformScope platform;
    // Checked once here, after the platform is up, so that a bad name fails the run before any
    // document is parsed.
    if (!settings.encoding.empty() && !knownEncoding(settings.encoding)) {
        std::fprintf(stderr, "tarkel print: unknown encoding '%s'\n", settings.encoding.c_str());
        return tarkel::ExitUsage;
    }
    const bool quiet = settings.diagnostics.quiet;
    const bool progress = tarkel::showProgress(settings.diagnostics);

    TarkelDOMParser parser;
    parser.setDoNamespaces(settings.input.namespaces);
    tarkel::DiagnosticReporter reporter(settings.diagnostics);
    tarkel::NetworkGuard guard(settings.input.net);
    parser.setErrorHandler(&reporter);
    parser.setEntityResolver(&guard);

    DOMImplementation* impl = DOMImplementation::getImplementation();
    DOMLSSerializer* serializer = impl->createLSSerializer();
    WriteReporter writeErrors(quiet);
    DOMConfiguration* config = serializer->getDomConfig();
    // The configuration takes the handler as an untyped pointer and does not own it; writeErrors
    // has to stay alive until the serializer is released after the loop.
    config->setParameter(XMLUni::fgDOMErrorHandler, static_cast<const void*>(&writeErrors));
    config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, settings.pretty);

    int status = tarkel::ExitOk;
    // Exit codes grow with severity (0, 1, 2), so keeping the largest lets a later, milder problem
    // leave the status alone.
    auto worsen = [&status](int s) {
        if (s > status)
            status = s;
    };
    for (const std::string& file : files) {
        const auto start = Clock::now();
        std::string error;
        std::unique_ptr<tarkel::Input> input =
            tarkel::openInput(file, settings.input, tarkel::showSource(settings.diagnostics), progress, error);
        const std::string name = file == "-" ? "<stdin>" : file;
        if (!input) {
            if (!quiet)
                tarkel::writeStderr(tarkel::ioErrorText(name, "cannot open: " + error));
            worsen(tarkel::ExitUsage);
            continue;
        }
        reporter.begin(*input, nullptr);
        // Ends the "open" phase and begins the parse phase of the timing report.
        const auto parseStart = Clock::now();
        const bool parsed = tarkel::runParse([&] { parser.parse(input->source()); }, *input, error);
        const auto parseEnd = Clock::now();
        if (input->progress())
            input->progress()->clear();
        // Takes the tree from the parser before the result is examined, so that every continue
        // below releases it. Otherwise the trees of earlier inputs would stay with the parser.
        std::unique_ptr<DOMDocument, void (*)(DOMDocument*)> doc(parser.adoptDocument(),
                                                                  [](DOMDocument* d) {
                                                                      if (d)
                                                                          d->release();
                                                                  });
        if (!parsed) {
            if (!quiet)
                tarkel::writeStderr(tarkel::ioErrorText(name, error));
            worsen(tarkel::ExitUsage);
            continue;
        }
        // Nothing is written for a document that is not well-formed.
        if (reporter.fatals || !doc) {
            worsen(tarkel::ExitDocumentErrors);
            continue;
        }
        // Errors that are not fatal raise the exit status, but the document is still written.
        if (reporter.errors)
            worsen(tarkel::ExitDocumentErrors);

        // The encoding the serializer picks: the one asked for, else the document's.
        std::string encoding = settings.encoding;
        // The input encoding is tried first, then the one in the XML declaration. The result
        // decides the byte order mark and the closing line feed, so it has to agree with the
        // serializer's own choice.
        if (encoding.empty())
            encoding = tarkel::narrow(doc->getInputEncoding());
        if (encoding.empty())
            encoding = tarkel::narrow(doc->getXmlEncoding());
        if (encoding.empty())
            encoding = "UTF-8";
        // Set for each document because the configuration is shared: after a UTF-16 input, a UTF-8
        // one would otherwise inherit the mark.
        config->setParameter(XMLUni::fgDOMWRTBOM, wantsByteOrderMark(encoding));

        // The output is collected in memory first. The destination is opened, and thereby
        // truncated, only after serializing has succeeded, so a failure here leaves an existing
        // file untouched.
        MemBufFormatTarget target;
        DOMLSOutput* output = impl->createLSOutput();
        output->setByteStream(&target);
        // Without --encoding the output's encoding stays unset, which leaves the choice to the
        // serializer.
        if (!settings.encoding.empty()) {
            XMLCh* wide = XMLString::transcode(settings.encoding.c_str());
            output->setEncoding(wide);
            XMLString::release(&wide);
        }
        writeErrors.fName = name;
        bool written = false;
        try {
            written = serializer->write(doc.get(), output);
        } catch (const XMLException& e) {
            if (!quiet)
                tarkel::writeStderr("tarkel print: " + name + ": " + tarkel::narrow(e.getMessage()) + "\n");
        }
        // Placed after the try block so that it also runs when write() threw an XMLException.
        output->release();
        const auto serializeEnd = Clock::now();
        if (!written) {
            worsen(tarkel::ExitDocumentErrors);
            continue;
        }
        // The length is passed explicitly, since UTF-16 and UTF-32 output contains zero bytes.
        std::string bytes(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
        const std::string newline = encodedNewline(encoding);
        // The size test must come first: the subtraction is unsigned and would wrap for output
        // shorter than the line feed. Comparing in the target encoding matters too, as a bare 0A
        // at the end of UTF-16LE text would be half a code unit. Output that already ends in a
        // line feed is left as it is.
        if (!newline.empty()
            && (bytes.size() < newline.size() || bytes.compare(bytes.size() - newline.size(), newline.size(), newline) != 0))
            bytes += newline;

        std::string path;
        std::FILE* out = stdout;
        if (!settings.output.empty()) {
            path = toDirectory ? settings.output + "/" + outputName(file) : settings.output;
            out = std::fopen(path.c_str(), "wb");
            if (!out) {
                if (!quiet)
                    tarkel::writeStderr(tarkel::ioErrorText(path, std::string("cannot write: ") + std::strerror(errno)));
                worsen(tarkel::ExitUsage);
                continue;
            }
        }
        bool ok = writeAll(out, bytes);
        // Buffered data may fail to reach the disk only at this point. The flush or close stands
        // left of "&& ok" so that it runs even after a failed write; the other order would leave
        // the file open. Standard output is only flushed, because later inputs write to it as
        // well.
        ok = (out == stdout ? std::fflush(out) == 0 : std::fclose(out) == 0) && ok;
        if (!ok) {
            if (!quiet)
                tarkel::writeStderr(tarkel::ioErrorText(path.empty() ? "<stdout>" : path,
                                                        std::string("cannot write: ") + std::strerror(errno)));
            worsen(tarkel::ExitUsage);
        }
        // A failed write does not skip this report, unlike the earlier failures, which continue
        // with the next input.
        if (settings.diagnostics.timing && !quiet) {
            tarkel::PhaseTimes times;
            times.add("open", parseStart - start);
            // Reading happens while the parser runs, so it is listed separately and taken out of
            // the next phase: a 30 ms parse with 12 ms of reading shows 18 ms for parse+build.
            times.add("read", input->readTime());
            // The tree is built as the parser goes: one phase.
            times.add("parse+build", (parseEnd - parseStart) - input->readTime());
            times.add("serialize", serializeEnd - parseEnd);
            // Includes adding the line feed and opening the file, as well as the write itself.
            times.add("write", Clock::now() - serializeEnd);
            tarkel::writeStderr(times.format(name, Clock::now() - start));
        }
    }
    // Every early exit from the loop is a continue, so this line is reached after each of them.
    serializer->release();
    return status;
}

tarkel::CommandRegistrar reg({"print", "parse documents into a DOM and write them out again",
                              "usage: tarkel print [OPTIONS] [--] FILE...\n"
                              "\n"
                              "Parses each FILE (a path, a file: URI, '-' for standard input, or with\n"
                              "--net an http URL) into a DOM and writes it with the serializer, ending\n"
                              "with a line feed, to standard output one after the other, or with -o to\n"
                              "a file (one input) or into a directory under the input's file name.\n"
                              "UTF-16 and UTF-32 output begins with a byte order mark.\n"
                              "Problems in a document go to standard error as FILE:LINE:COLUMN; nothing\n"
                              "is written for a document that is not well-formed.\n"
                              "Exit status: 0 all written, 1 a document had errors or could not be\n"
                              "written as it is, 2 usage and input/output errors.\n",
                              runPrint});

} // namespace
