// tarkel print: the serialized document on standard output or in files,
// byte order marks, the final line feed, several inputs, exit statuses.
#include "TarkelTestSupport.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using tarkelc_tests::slurp;
using tarkelc_tests::ToolRun;

class TarkelPrintTest : public tarkelc_tests::TarkelTest {};

TEST_F(TarkelPrintTest, WritesTheDocumentBackEndingWithALineFeed)
{
    dir.write("doc.xml", "<?xml version='1.0' encoding='UTF-8'?>\n"
                         "<r a='1 &amp; 2'><k>caf\xC3\xA9 &lt;</k><!--c--><?p d?></r>\n");
    const ToolRun plain = tarkel("print doc.xml");
    EXPECT_EQ(0, plain.status) << plain.err;
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
              "<r a=\"1 &amp; 2\"><k>caf\xC3\xA9 &lt;</k><!--c--><?p d?></r>\n",
              plain.out);
    EXPECT_EQ("", plain.err);

    // Another encoding gives references for what it lacks; -o names the output file.
    const ToolRun ascii = tarkel("print doc.xml --encoding US-ASCII -o out.xml");
    EXPECT_EQ(0, ascii.status) << ascii.err;
    EXPECT_EQ("", ascii.out);
    const std::string written = slurp(dir.file("out.xml"));
    EXPECT_NE(std::string::npos, written.find("<k>caf&#xE9; &lt;</k>"));
    EXPECT_EQ('\n', written.back());

    // Pretty output already ends with a line feed: no second one.
    const ToolRun pretty = tarkel("print - --pretty", "<a><b/><c>t</c></a>");
    EXPECT_EQ(0, pretty.status) << pretty.err;
    EXPECT_NE(std::string::npos, pretty.out.find("<a>\n\n  <b/>\n\n  <c>t</c>\n\n</a>\n")) << pretty.out;
    EXPECT_NE("\n\n", pretty.out.substr(pretty.out.size() - 2));
}

TEST_F(TarkelPrintTest, UnicodeEncodingsBeginWithAByteOrderMark)
{
    dir.write("doc.xml", "<r>\xC3\xA9</r>");
    const struct {
        const char* encoding;
        std::string bom;
        std::string newline;
    } cases[] = {
        {"UTF-16LE", std::string("\xFF\xFE", 2), std::string("\n\0", 2)},
        {"UTF-16BE", std::string("\xFE\xFF", 2), std::string("\0\n", 2)},
        {"UTF-16", std::string("\xFF\xFE", 2), std::string("\n\0", 2)},  // this machine's byte order
        {"UTF-32", std::string("\xFF\xFE\0\0", 4), std::string("\n\0\0\0", 4)},
        {"UCS-4BE", std::string("\0\0\xFE\xFF", 4), std::string("\0\0\0\n", 4)},
        {"UTF-8", "", "\n"},
    };
    for (const auto& c : cases) {
        const ToolRun r = tarkel(std::string("print --encoding ") + c.encoding + " doc.xml", "", c.encoding);
        EXPECT_EQ(0, r.status) << c.encoding << ": " << r.err;
        EXPECT_EQ(c.bom, r.out.substr(0, c.bom.size())) << c.encoding;
        EXPECT_NE(0xEF, static_cast<unsigned char>(r.out[0])) << c.encoding;  // no UTF-8 mark
        ASSERT_GE(r.out.size(), c.newline.size());
        EXPECT_EQ(c.newline, r.out.substr(r.out.size() - c.newline.size())) << c.encoding;
        // The output is a document the tool reads back.
        const ToolRun back = tarkel("check -", r.out, std::string(c.encoding) + "-back");
        EXPECT_EQ(0, back.status) << c.encoding << ": " << back.err;
    }

    // A UTF-16 document printed without --encoding stays UTF-16, mark included.
    const std::string utf16 = tarkel("print --encoding UTF-16LE doc.xml").out;
    dir.write("utf16.xml", utf16);
    const ToolRun again = tarkel("print utf16.xml");
    EXPECT_EQ(0, again.status) << again.err;
    EXPECT_EQ(utf16, again.out);
}

TEST_F(TarkelPrintTest, SeveralInputsInOrderOrIntoADirectory)
{
    dir.write("a.xml", "<a/>");
    dir.write("b.xml", "<b/>");
    dir.write("bad.xml", "<c>");
    ToolRun r = tarkel("print --no-source a.xml bad.xml b.xml");
    EXPECT_EQ(1, r.status);
    EXPECT_TRUE(std::regex_match(r.out, std::regex("<\\?xml[^>]*\\?><a/>\n<\\?xml[^>]*\\?><b/>\n"))) << r.out;
    EXPECT_TRUE(std::regex_match(r.err, std::regex("bad\\.xml:1:[0-9]+: fatal error: [^\n]*\n"))) << r.err;

    dir.mkdir("out");
    r = tarkel("print -o out a.xml b.xml -", "<s/>");
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_NE(std::string::npos, slurp(dir.file("out/a.xml")).find("<a/>\n"));
    EXPECT_NE(std::string::npos, slurp(dir.file("out/b.xml")).find("<b/>\n"));
    EXPECT_NE(std::string::npos, slurp(dir.file("out/stdin.xml")).find("<s/>\n"));

    // Several inputs need a directory, and two inputs may not share a name in it.
    dir.mkdir("sub");
    dir.write("sub/a.xml", "<x/>");
    EXPECT_EQ(2, tarkel("print -o a.out a.xml b.xml").status);
    EXPECT_EQ(2, tarkel("print -o out a.xml sub/a.xml").status);
}

TEST_F(TarkelPrintTest, DocumentErrorsExitWithOne)
{
    dir.write("bad.xml", "<a><b></a>");
    const ToolRun bad = tarkel("print --no-source bad.xml");
    EXPECT_EQ(1, bad.status);
    EXPECT_EQ("", bad.out);
    EXPECT_TRUE(std::regex_search(bad.err, std::regex("^bad\\.xml:1:[0-9]+: fatal error: "))) << bad.err;

    // A name the output encoding cannot write.
    dir.write("name.xml", "<caf\xC3\xA9/>");
    EXPECT_EQ(1, tarkel("print name.xml --encoding US-ASCII").status);
}

} // namespace
