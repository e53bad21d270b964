// Runs the W3C XML conformance suite against the library's SAX 2 reader.
//
// Every test of the suite is parsed; not-wf tests must be rejected with a
// fatal error, valid and invalid tests must be accepted as well-formed
// ("error" tests are reported but not judged). Known failures are listed in
// a file with a reason each; the run fails when a test outside the list
// fails or when a listed test passes, so that the list always matches.
#include "XmlConfManifest.hpp"

#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace tarkelc;

namespace {

// Keeps validity errors and fatal errors apart, because only fatal ones make a document count as
// rejected. The first message of each kind is kept. parseTest creates a new object for each test,
// so counts do not carry over.
class CountingErrors : public DefaultHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException& e) override
    {
        if (fErrors++ == 0) {
            char* msg = XMLString::transcode(e.getMessage());
            // The text is copied into the string before the transcoded buffer is released on the
            // next line.
            fFirstError = msg ? msg : "";
            XMLString::release(&msg);
        }
    }
    void fatalError(const SAXParseException& e) override
    {
        if (fFatals++ == 0) {
            char* msg = XMLString::transcode(e.getMessage());
            fFirstFatal = msg ? msg : "";
            XMLString::release(&msg);
        }
    }
    void resetErrors() override {}

    int fErrors = 0;
    int fFatals = 0;
    std::string fFirstFatal;
    std::string fFirstError;
};

// The verdict is left to main, which knows the expected type; this holds only what the parser
// reported.
struct Outcome {
    bool accepted = false;
    int errors = 0; // validity errors
    std::string detail;
};

// Parses one test with a reader of its own, so features and properties set for one test cannot
// reach the next.
Outcome parseTest(const xmlconf::TestCase& t, const std::string& scanner, bool validate)
{
    Outcome out;
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, t.namespaces);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, validate);
    // An empty name leaves the reader with its default scanner.
    if (!scanner.empty()) {
        XMLCh* name = XMLString::transcode(scanner.c_str());
        reader->setProperty(XMLUni::fgTarkelScannerName, name);
        XMLString::release(&name);
    }
    CountingErrors handler;
    reader->setErrorHandler(&handler);
    reader->setContentHandler(&handler);
    // An exception is booked as a fatal error, so acceptance depends on a single counter however
    // the parse was stopped. Its message replaces any fatal message recorded earlier.
    try {
        reader->parse(t.path.c_str());
    } catch (const OutOfMemoryException&) {
        handler.fFatals++;
        handler.fFirstFatal = "out of memory";
    } catch (const XMLException& e) {
        char* msg = XMLString::transcode(e.getMessage());
        handler.fFatals++;
        handler.fFirstFatal = std::string("exception: ") + (msg ? msg : "");
        XMLString::release(&msg);
    } catch (const SAXException& e) {
        char* msg = XMLString::transcode(e.getMessage());
        handler.fFatals++;
        handler.fFirstFatal = std::string("exception: ") + (msg ? msg : "");
        XMLString::release(&msg);
    }
    out.accepted = handler.fFatals == 0;
    out.errors = handler.fErrors;
    out.detail = handler.fFirstFatal;
    if (out.accepted && handler.fErrors)
        out.detail = handler.fFirstError;
    return out;
}

// Counts for one row of a table. Each test is added to one row by collection and one by type, so
// both tables have the same column totals.
struct Tally {
    int passed = 0;
    int failed = 0;
    int expectedFail = 0;
    int notJudged = 0;
    int skipped = 0;
};

void printTally(const char* heading, const std::map<std::string, Tally>& tallies)
{
    std::printf("\n%-62s %6s %6s %6s %6s %6s\n", heading, "pass", "fail", "xfail", "n/j", "skip");
    // "%-62.62s" both pads and cuts the name to 62 characters, which keeps the numbers under their
    // headings. Rows come out in the map's name order.
    for (const auto& [name, t] : tallies)
        std::printf("%-62.62s %6d %6d %6d %6d %6d\n", name.c_str(), t.passed, t.failed,
                    t.expectedFail, t.notJudged, t.skipped);
}

} // namespace

int main(int argc, char** argv)
{
    xmlconf::RunnerSetup setup;
    if (const int status = xmlconf::setUpRunner(argc, argv, setup); status >= 0)
        return status;
    const std::vector<xmlconf::TestCase>& tests = setup.tests;
    const std::map<std::string, std::string>& expected = setup.expected;
    const std::string& only = setup.only;
    const bool verbose = setup.verbose;

    XMLPlatformUtils::Initialize();
    std::map<std::string, Tally> byCollection, byType;
    std::vector<std::string> unexpectedFailures, unexpectedPasses;
    std::set<std::string> seen;
    for (const xmlconf::TestCase& t : tests) {
        if (!only.empty() && t.id != only)
            continue;
        // Recorded before the edition and "error" checks, so a listed id that is skipped or not
        // judged still counts as being in the suite.
        seen.insert(t.id);
        // Indexing creates a zeroed row on first use. The references stay valid because inserting
        // into a std::map does not move its elements.
        Tally& c = byCollection[t.collection];
        Tally& ty = byType[t.type];
        if (!xmlconf::appliesToThisLibrary(t)) {
            c.skipped++;
            ty.skipped++;
            continue;
        }
        const Outcome o = parseTest(t, setup.scanner, setup.validate);
        // Tested after the parse, so these documents still run through the library, but their
        // result is neither compared with the list nor printed.
        if (t.type == "error") {
            c.notJudged++;
            ty.notJudged++;
            continue;
        }
        // Validating: valid documents draw no validity error, invalid ones
        // at least one. Not validating: both are accepted.
        bool ok;
        // A not-wf test needs a fatal error in either mode. An invalid document with 3 validity
        // errors and no fatal one passes with --validate because 3 > 0, and without it because it
        // was accepted. A valid document with 1 error fails only with --validate.
        if (t.type == "not-wf")
            ok = !o.accepted;
        else if (setup.validate && t.type == "valid")
            ok = o.accepted && o.errors == 0;
        else if (setup.validate && t.type == "invalid")
            ok = o.accepted && o.errors > 0;
        else
            ok = o.accepted;
        const bool listed = expected.count(t.id) != 0;
        if (ok && !listed) {
            c.passed++;
            ty.passed++;
        } else if (!ok && listed) {
            c.expectedFail++;
            ty.expectedFail++;
        } else if (ok && listed) {
            // Counted as passed in the tables, yet also noted as an unexpected pass, which alone
            // is enough to make the run fail.
            c.passed++;
            ty.passed++;
            unexpectedPasses.push_back(t.id);
        } else {
            c.failed++;
            ty.failed++;
            unexpectedFailures.push_back(t.id + " (" + t.type + ", " + t.path + "): "
                                         + (o.accepted ? "accepted" : "rejected: " + o.detail));
        }
        if (verbose)
            std::printf("%-8s %-30s %s\n", ok ? "ok" : "FAIL", t.id.c_str(),
                        o.accepted ? "accepted" : o.detail.c_str());
    }
    // Every reader was destroyed when its parseTest call returned, so none is left when the
    // library shuts down.
    XMLPlatformUtils::Terminate();

    printTally("collection", byCollection);
    printTally("test type", byType);

    // A listed id that is not in the suite at all is stale too.
    for (const auto& [id, reason] : expected) {
        // Skipped with --only, where the ids that were filtered out were never recorded as seen.
        if (only.empty() && !seen.count(id))
            unexpectedPasses.push_back(id + " (not in the suite)");
    }
    for (const std::string& f : unexpectedFailures)
        std::printf("UNEXPECTED FAILURE %s\n", f.c_str());
    for (const std::string& p : unexpectedPasses)
        std::printf("UNEXPECTED PASS %s: remove it from the expected-failure list\n", p.c_str());
    // Expected failures do not count against the run; both lists have to be empty for exit status
    // 0.
    const bool good = unexpectedFailures.empty() && unexpectedPasses.empty();
    std::printf("\n%s\n", good ? "conformance: as expected" : "conformance: MISMATCH");
    return good ? 0 : 1;
}
