// The check and count commands of the tarkel tool, run as a separate
// process on small documents.
#include "support/TestFiles.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

// The result of one finished run, copied out of the scratch directory. Status -1 means that the
// shell did not exit normally, so it cannot be mistaken for an exit code, which lies between 0 and
// 255.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary mode so that line ends and UTF-8 bytes stay as the tool wrote them. A file that
// cannot be opened gives an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TarkelCommandsTest : public ::testing::Test {
protected:
    // Runs "tarkel ARGS" in the scratch directory, with `input` on standard
    // input.
    ToolRun tarkel(const std::string& args, const std::string& input = "")
    {
        // Written even when `input` is empty, so the tool meets the end of its input at once
        // instead of waiting on the terminal.
        const std::string in = dir.write("stdin.txt", input);
        // The quotes protect spaces in paths, while `args` stays bare so that the shell splits it
        // into words. After the cd, plain names in `args` refer to the scratch directory, and
        // messages show them just as given.
        const std::string cmd = "cd '" + dir.path() + "' && '" TARKEL_TOOL_PATH "' " + args + " <'" + in
                                + "' >'" + dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
        ToolRun r;
        const int raw = std::system(cmd.c_str());
        // The value from std::system is a packed wait status, and the exit code may be taken from
        // it only after a normal exit.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir.file("out.txt"));
        r.err = slurp(dir.file("err.txt"));
        return r;
    }

    // Each test gets its own directory. Several runs in one test overwrite the same out.txt and
    // err.txt, which is why the texts are read into the ToolRun straight away.
    tarkelc_tests::TempDir dir;
};

TEST_F(TarkelCommandsTest, CheckAcceptsWellFormedDocuments)
{
    dir.write("good.xml", "<?xml version='1.0'?>\n<a x='1'><b/>text</a>\n");
    dir.write("other.xml", "<r/>");
    const ToolRun r = tarkel("check good.xml other.xml");
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("2 files checked: 0 with errors (0 fatal errors, 0 errors, 0 warnings)\n", r.out);
}

TEST_F(TarkelCommandsTest, CheckReportsProblemsLikeACompiler)
{
    dir.write("good.xml", "<a/>");
    dir.write("bad.xml", "<a>\n  <b></a>\n");
    const ToolRun r = tarkel("check good.xml bad.xml");
    EXPECT_EQ(1, r.status) << r.err;
    std::istringstream lines(r.out);
    std::string first, summary, rest;
    std::getline(lines, first);
    std::getline(lines, summary);
    // A third line must not exist: one problem gives one message, followed by the summary.
    EXPECT_FALSE(std::getline(lines, rest)) << r.out;
    // The file as given on the command line, line 2, some column.
    EXPECT_TRUE(std::regex_match(first, std::regex("bad\\.xml:2:[0-9]+: fatal error: .+"))) << first;
    EXPECT_EQ("2 files checked: 1 with errors (1 fatal error, 0 errors, 0 warnings)", summary);
}

TEST_F(TarkelCommandsTest, CheckReadsStandardInputForADash)
{
    ToolRun r = tarkel("check -", "<doc>ok</doc>");
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("1 file checked: 0 with errors (0 fatal errors, 0 errors, 0 warnings)\n", r.out);

    r = tarkel("check -", "<doc>\n\n<oops</doc>");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(0u, r.out.find("<stdin>:3:")) << r.out;
}

TEST_F(TarkelCommandsTest, UnreadableFilesAndBadUsageExitWithTwo)
{
    dir.write("good.xml", "<a/>");
    // One unreadable file raises the status to 2 although the other is well-formed, and the
    // summary is still printed.
    ToolRun r = tarkel("check good.xml missing.xml");
    EXPECT_EQ(2, r.status);
    EXPECT_NE(std::string::npos, r.err.find("missing.xml")) << r.err;
    EXPECT_NE(std::string::npos, r.out.find(", some could not be read")) << r.out;

    dir.mkdir("sub");
    EXPECT_EQ(2, tarkel("check sub").status);
    EXPECT_EQ(2, tarkel("check").status);
    EXPECT_EQ(2, tarkel("check --bogus good.xml").status);
    EXPECT_EQ(2, tarkel("count missing.xml").status);
    EXPECT_EQ(2, tarkel("count").status);
}

TEST_F(TarkelCommandsTest, CountGivesElementsAttributesAndCharacters)
{
    // The elements are a, b and c, the attributes p, q and r. The line feeds around the trailing
    // comment lie outside the root and add nothing.
    dir.write("doc.xml", "<a p='1' q='2'>\n  <b r='3'>hi</b><c/>\n</a>\n<!-- outside -->\n");
    const ToolRun r = tarkel("count doc.xml");
    EXPECT_EQ(0, r.status) << r.err;
    // Character data: "\n  ", "hi" and "\n" inside the root.
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex("doc\\.xml: 3 elements, 3 attributes, 6 characters, [0-9]+\\.[0-9]{3} ms\n")))
        << r.out;

    const ToolRun piped = tarkel("count -", "<x><y/><y/></x>");
    EXPECT_EQ(0, piped.status) << piped.err;
    // Only the beginning is compared, since the elapsed time at the end differs between runs.
    EXPECT_EQ(0u, piped.out.find("<stdin>: 3 elements, 0 attributes, 0 characters, ")) << piped.out;
}

TEST_F(TarkelCommandsTest, CountNamesDocumentErrors)
{
    dir.write("bad.xml", "<a><b></a>");
    const ToolRun r = tarkel("count bad.xml");
    EXPECT_EQ(1, r.status);
    // Here the message goes to standard error, whereas the check command puts its messages on
    // standard output.
    EXPECT_TRUE(std::regex_search(r.err, std::regex("^bad\\.xml:1:[0-9]+: fatal error: "))) << r.err;
}

TEST_F(TarkelCommandsTest, PrintWritesTheDocumentBack)
{
    dir.write("doc.xml", "<?xml version='1.0' encoding='UTF-8'?>\n"
                         "<r a='1 &amp; 2'><k>caf\xC3\xA9 &lt;</k><!--c--><?p d?></r>\n");
    const ToolRun plain = tarkel("print doc.xml");
    EXPECT_EQ(0, plain.status) << plain.err;
    // The output is equivalent, not identical: quotes become double, standalone is added, and the
    // line feeds outside the root disappear.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
              "<r a=\"1 &amp; 2\"><k>caf\xC3\xA9 &lt;</k><!--c--><?p d?></r>",
              plain.out);

    // Another encoding gives references for what it lacks; -o names the output file.
    const ToolRun ascii = tarkel("print doc.xml --encoding US-ASCII -o out.xml");
    EXPECT_EQ(0, ascii.status) << ascii.err;
    EXPECT_EQ("", ascii.out);
    EXPECT_NE(std::string::npos, slurp(dir.file("out.xml")).find("<k>caf&#xE9; &lt;</k>"));

    const ToolRun pretty = tarkel("print - --pretty", "<a><b/><c>t</c></a>");
    EXPECT_EQ(0, pretty.status) << pretty.err;
    // The element c holds only text and stays on one line, as added white space would change its
    // content.
    EXPECT_NE(std::string::npos, pretty.out.find("<a>\n\n  <b/>\n\n  <c>t</c>\n\n</a>\n")) << pretty.out;
}

TEST_F(TarkelCommandsTest, PrintExitStatuses)
{
    dir.write("bad.xml", "<a><b></a>");
    const ToolRun bad = tarkel("print bad.xml");
    EXPECT_EQ(1, bad.status);
    EXPECT_EQ("", bad.out);
    EXPECT_TRUE(std::regex_search(bad.err, std::regex("^bad\\.xml:1:[0-9]+: fatal error: "))) << bad.err;

    // A name the output encoding cannot write.
    dir.write("name.xml", "<caf\xC3\xA9/>");
    // XML allows no character references in names, so the way out used for text does not exist
    // here.
    EXPECT_EQ(1, tarkel("print name.xml --encoding US-ASCII").status);

    dir.write("good.xml", "<a/>");
    // Status 2 covers the command line, the input file and the output target, while 1 is kept for
    // problems with the document itself.
    EXPECT_EQ(2, tarkel("print").status);
    EXPECT_EQ(2, tarkel("print missing.xml").status);
    EXPECT_EQ(2, tarkel("print good.xml --encoding no-such-encoding").status);
    EXPECT_EQ(2, tarkel("print good.xml -o no/such/dir/out.xml").status);
    EXPECT_EQ(2, tarkel("print good.xml --bogus").status);
    EXPECT_EQ(2, tarkel("print good.xml other.xml").status);
}

} // namespace
