// Reads the W3C XML conformance suite's manifests (xmlconf.xml and the files
// its entities name) into a flat list of test cases. The manifests use an
// internal DTD subset only to declare those entities, so a small dedicated
// reader is enough here and keeps the runner independent of the parser
// under test.
#ifndef TARKELC_TESTS_XMLCONFMANIFEST_HPP
#define TARKELC_TESTS_XMLCONFMANIFEST_HPP

#include <map>
#include <string>
#include <vector>

namespace xmlconf {

struct TestCase {
    std::string id;
    std::string type;        // valid, invalid, not-wf, error
    std::string entities;    // none, general, parameter, both
    std::string version;     // "1.0", "1.1" or empty
    std::string edition;     // e.g. "1 2 3 4", "5", or empty
    std::string recommendation;
    std::string sections;
    bool namespaces = true;  // NAMESPACE="no" turns namespace processing off
    std::string path;        // absolute path of the test document
    std::string output;      // absolute path of the canonical output, or empty
    std::string collection;  // PROFILE of the outermost TESTCASES
};

// Throws std::runtime_error when a manifest cannot be read.
std::vector<TestCase> readManifest(const std::string& xmlconfPath);

// Lines "ID reason"; blank lines and lines starting with '#' are ignored.
std::map<std::string, std::string> readExpectedFailures(const std::string& path);

// The library follows the 4th edition of XML 1.0 for names; tests written only
// for the 5th edition do not apply.
bool appliesToThisLibrary(const TestCase& t);

// What every runner reads from its command line and the suite.
struct RunnerSetup {
    std::vector<TestCase> tests;
    std::map<std::string, std::string> expected;
    std::string only;   // run just this test id
    bool verbose = false;
    std::string scanner; // the scanner to parse with, by name; empty for the default
    bool validate = false; // parse with validation on and judge validity
};

// Exit status of a runner that found no suite (CTest reports it as skipped).
constexpr int kSuiteMissing = 77;

// Parses "--suite DIR --expected FILE --only ID --scanner NAME --validate -v" (TARKELC_XMLCONF_DIR overrides
// the suite) and reads the manifest and the expected-failure list. Returns -1 when
// the run can go on, otherwise the status to exit with (a message was printed).
int setUpRunner(int argc, char** argv, RunnerSetup& setup);

} // namespace xmlconf

#endif
