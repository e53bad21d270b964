// The check, count and print commands of the tarkel tool, run as a separate
// process on small documents: what goes to which stream, exit statuses,
// option handling and the forms of input names.
#include "TarkelTestSupport.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tarkelc_tests::slurp;
using tarkelc_tests::ToolRun;

// Runs the tool's check, count and print commands and compares exit status, standard output and
// standard error with exact texts or patterns. The tests write their documents into the fixture's
// directory, name them relative to it on the command line, and can pass text for standard input as
// a second argument. One scale of exit statuses runs through them: 0 for success, 1 for errors in
// a document, 2 for wrong usage or input that cannot be read.
class TarkelCommandsTest : public tarkelc_tests::TarkelTest {};

TEST_F(TarkelCommandsTest, CheckIsSilentOnSuccessAndCountsOnRequest)
{
    dir.write("good.xml", "<?xml version='1.0'?>\n<a x='1'><b/>text</a>\n");
    dir.write("other.xml", "<r/>");
    dir.write("bad.xml", "<a>\n  <b></a>\n");
    ToolRun r = tarkel("check good.xml other.xml");
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_EQ("", r.err);

    r = tarkel("check --summary good.xml bad.xml");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("2 files checked: 1 with errors (1 fatal error, 0 errors, 0 warnings)\n", r.out);

    // A missing file is included in the 2 files checked but not among those with errors; it gets a
    // clause of its own and raises the status to 2.
    r = tarkel("check --summary good.xml missing.xml");
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("2 files checked: 0 with errors (0 fatal errors, 0 errors, 0 warnings), 1 could not be read\n",
              r.out);
}

TEST_F(TarkelCommandsTest, DiagnosticsGoToStandardErrorLikeACompilers)
{
    dir.write("bad.xml", "<a>\n  <b></a>\n");
    // The pattern must match all of standard error, so --no-source is needed to keep a quoted
    // source line out of it.
    const ToolRun r = tarkel("check --no-source bad.xml");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.out);
    // The file as given on the command line, the line, a column; one line only.
    EXPECT_TRUE(std::regex_match(r.err, std::regex("bad\\.xml:2:[0-9]+: fatal error: [^\n]+\n"))) << r.err;
}

TEST_F(TarkelCommandsTest, QuietPrintsNothingButKeepsTheExitStatus)
{
    dir.write("good.xml", "<a/>");
    dir.write("bad.xml", "<a>");
    // Under -q the status is the sole result, so the cases cover all three values; even a fatal
    // error and a missing file go unreported. The second case shows that -q also wins over output
    // options given after it.
    const struct {
        const char* args;
        int status;
    } cases[] = {
        {"check -q good.xml", 0},
        {"check -q --summary --timing --source bad.xml", 1},
        {"check --quiet missing.xml", 2},
        {"print -q bad.xml", 1},
        {"count -q good.xml", 0},
    };
    for (const auto& c : cases) {
        const ToolRun r = tarkel(c.args);
        EXPECT_EQ(c.status, r.status) << c.args;
        EXPECT_EQ("", r.out) << c.args;
        EXPECT_EQ("", r.err) << c.args;
    }
}

TEST_F(TarkelCommandsTest, UsageAndInputErrorsExitWithTwo)
{
    dir.write("good.xml", "<a/>");
    dir.mkdir("sub");
    // good.xml is well-formed, so wherever it appears the failure comes from an option, its value
    // or the other input: for example a job count of 0, a value given to a flag that takes none,
    // or a second file that is missing.
    const char* cases[] = {
        "check",
        "check --bogus good.xml",
        "check -j 0 good.xml",
        "check -j x good.xml",
        "check --jobs",
        "check --summary=yes good.xml",
        "check sub",
        "check good.xml missing.xml",
        "check ftp://example.invalid/a.xml",
        "check file://otherhost/tmp/a.xml",
        "count",
        "count missing.xml",
        "print",
        "print missing.xml",
        "print good.xml --encoding no-such-encoding",
        "print good.xml -o no/such/dir/out.xml",
        "print good.xml --bogus",
        "nosuchcommand",
    };
    for (const char* args : cases) {
        const ToolRun r = tarkel(args);
        EXPECT_EQ(2, r.status) << args;
        EXPECT_NE("", r.err) << args;
    }
    // An unreadable input is named.
    EXPECT_NE(std::string::npos, tarkel("check good.xml missing.xml").err.find("missing.xml"));
}

TEST_F(TarkelCommandsTest, InputNamesDashDoubleDashAndFileUris)
{
    dir.write("-odd.xml", "<a>");
    dir.write("with space.xml", "<a>\n<b>");
    // '-' is standard input.
    ToolRun r = tarkel("check --no-source -", "<doc>\n\n<oops</doc>");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(0u, r.err.find("<stdin>:3:")) << r.err;
    EXPECT_EQ(0, tarkel("check -", "<doc>ok</doc>").status);

    // After '--' everything is a file, even what looks like an option.
    r = tarkel("check --no-source -- -odd.xml");
    EXPECT_EQ(1, r.status) << r.err;
    EXPECT_EQ(0u, r.err.find("-odd.xml:1:")) << r.err;
    // Without the double dash the same name is taken for an option, which gives 2 and not the 1
    // its content would give.
    EXPECT_EQ(2, tarkel("check -odd.xml").status);

    // file: URIs name local files, with escapes decoded; the name shown is the one given.
    const std::string uri = "file://" + dir.path() + "/with%20space.xml";
    r = tarkel("check --no-source '" + uri + "'");
    EXPECT_EQ(1, r.status) << r.err;
    EXPECT_EQ(0u, r.err.find(uri + ":2:")) << r.err;
    // The host localhost is accepted as this machine, unlike otherhost among the usage errors.
    // Status 1 shows that the file was opened and parsed, as an unreadable one gives 2.
    r = tarkel("check --no-source 'file://localhost" + dir.path() + "/with%20space.xml'");
    EXPECT_EQ(1, r.status) << r.err;
}

TEST_F(TarkelCommandsTest, CountGivesElementsAttributesAndCharacters)
{
    // Elements a, b and c give 3, attributes p, q and r give 3, and the characters are 3 + 2 + 1 =
    // 6. The comment and the line feeds after the root add nothing.
    dir.write("doc.xml", "<a p='1' q='2'>\n  <b r='3'>hi</b><c/>\n</a>\n<!-- outside -->\n");
    const ToolRun r = tarkel("count doc.xml");
    EXPECT_EQ(0, r.status) << r.err;
    // Character data: "\n  ", "hi" and "\n" inside the root.
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex("doc\\.xml: 3 elements, 3 attributes, 6 characters, [0-9]+\\.[0-9]{3} ms\n")))
        << r.out;

    const ToolRun piped = tarkel("count -", "<x><y/><y/></x>");
    EXPECT_EQ(0, piped.status) << piped.err;
    EXPECT_EQ(0u, piped.out.find("<stdin>: 3 elements, 0 attributes, 0 characters, ")) << piped.out;

    dir.write("bad.xml", "<a><b></a>");
    const ToolRun bad = tarkel("count --no-source bad.xml");
    EXPECT_EQ(1, bad.status);
    EXPECT_TRUE(std::regex_search(bad.err, std::regex("^bad\\.xml:1:[0-9]+: fatal error: "))) << bad.err;
}

TEST_F(TarkelCommandsTest, TimingNamesThePhases)
{
    dir.write("doc.xml", "<a><b/></a>");
    const std::string ms = " [0-9]+\\.[0-9]{3} ms";
    ToolRun r = tarkel("check --timing doc.xml");
    EXPECT_EQ(0, r.status);
    // Matching the whole text fixes the order of the phases and allows no other output on standard
    // error.
    EXPECT_TRUE(std::regex_match(r.err, std::regex("doc\\.xml: open" + ms + ", read" + ms + ", parse" + ms
                                                   + ", total" + ms + "\n")))
        << r.err;
    r = tarkel("print --timing doc.xml");
    EXPECT_EQ(0, r.status);
    EXPECT_TRUE(std::regex_match(r.err, std::regex("doc\\.xml: open" + ms + ", read" + ms + ", parse\\+build" + ms
                                                   + ", serialize" + ms + ", write" + ms + ", total" + ms + "\n")))
        << r.err;
}

TEST_F(TarkelCommandsTest, HttpUrlsNeedNet)
{
    // Without --net the tool refuses before connecting, for every command.
    for (const char* cmd : {"check", "count", "print"}) {
        const ToolRun r = tarkel(std::string(cmd) + " http://127.0.0.1:9/doc.xml");
        EXPECT_EQ(2, r.status) << cmd;
        // Other input errors also exit with 2, so the message is what identifies this refusal.
        EXPECT_NE(std::string::npos, r.err.find("no connection was made (--net allows http URLs)")) << r.err;
    }
    // With it the URL goes to the library (whatever it then answers, not this refusal).
    const ToolRun r = tarkel("check --net http://127.0.0.1:9/doc.xml");
    EXPECT_EQ(std::string::npos, r.err.find("--net allows")) << r.err;
}

TEST_F(TarkelCommandsTest, HelpListsTheOptions)
{
    const ToolRun r = tarkel("check --help");
    EXPECT_EQ(0, r.status);
    // The last entry carries its spaces because a bare double dash would be found in any long
    // option.
    for (const char* opt : {"--source", "--no-source", "--summary", "-q, --quiet", "-j, --jobs N", "--timing", "--net",
                            "--progress", "    --  "})
        EXPECT_NE(std::string::npos, r.out.find(opt)) << opt;
    EXPECT_EQ(r.out, tarkel("help check").out);
}

} // namespace
