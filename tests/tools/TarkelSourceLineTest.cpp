// The source line and caret under a diagnostic: where the caret lands for
// tabs, wide and multi-unit characters, escaped bytes and long lines.
#include "TarkelTestSupport.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using tarkelc_tests::ToolRun;

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The shown text after the "    N | " gutter.
std::string shown(const std::string& line)
{
    const std::size_t bar = line.find(" | ");
    return bar == std::string::npos ? std::string() : line.substr(bar + 3);
}

// Display columns of a UTF-8 prefix, counting the two wide characters used here as two.
std::size_t displayWidth(const std::string& s)
{
    std::size_t w = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) == 0x80)
            continue;
        w += (b == 0xE6 || b == 0xE4) ? 2 : 1;
    }
    return w;
}

class TarkelSourceLineTest : public tarkelc_tests::TarkelTest {};

TEST_F(TarkelSourceLineTest, CaretSitsUnderTheReportedColumn)
{
    // Each document breaks on its second line; `before` is what the display
    // shows in front of the character at the reported column.
    const struct {
        const char* name;
        const char* doc;
        const char* shownLine;
        const char* before;
    } cases[] = {
        // A tab widens to the next multiple of eight.
        {"tab", "<r>\n\t<b></r>", "        <b></r>", "        <b></"},
        // A control character is shown escaped; the caret follows it.
        {"control", "<r>\n  <b x='1'>\x01t</b></r>", "  <b x='1'>\\x01t</b></r>", "  <b x='1'>\\x01"},
        // East Asian characters take two columns.
        {"wide", "<r>\n\xE6\x9D\xB1\xE4\xBA\xAC<</r>", "\xE6\x9D\xB1\xE4\xBA\xAC<</r>", "\xE6\x9D\xB1\xE4\xBA\xAC<"},
        // A character outside the BMP counts two in the parser's column and shows as one.
        {"astral", "<r>\n\xF0\x90\x8C\x80 &bad</r>", "\xF0\x90\x8C\x80 &bad</r>", "\xF0\x90\x8C\x80 &bad"},
        // CR LF and CR alone both end lines.
        {"crlf", "<r>\r\n<a></r>", "<a></r>", "<a></"},
        {"cr", "<r>\r<a></r>", "<a></r>", "<a></"},
    };
    for (const auto& c : cases) {
        dir.write(std::string(c.name) + ".xml", c.doc);
        const ToolRun r = tarkel(std::string("check --source ") + c.name + ".xml");
        EXPECT_EQ(1, r.status) << c.name;
        const std::vector<std::string> out = lines(r.err);
        ASSERT_EQ(3u, out.size()) << c.name << ":\n" << r.err;
        EXPECT_EQ(0u, out[0].find(std::string(c.name) + ".xml:2:")) << out[0];
        EXPECT_EQ("    2 | " + std::string(c.shownLine), out[1]) << c.name;
        EXPECT_EQ("      | " + std::string(displayWidth(c.before), ' ') + "^", out[2]) << c.name;
    }
}

TEST_F(TarkelSourceLineTest, LongLinesAreCutAroundTheColumn)
{
    const std::string doc = "<r>" + std::string(3000, 'x') + "<b>" + std::string(3000, 'y') + "</r>";
    dir.write("long.xml", doc);
    const ToolRun r = tarkel("check --source long.xml");
    EXPECT_EQ(1, r.status);
    const std::vector<std::string> out = lines(r.err);
    ASSERT_EQ(3u, out.size()) << r.err;
    const std::string text = shown(out[1]);
    EXPECT_LE(text.size(), 100u + 6) << text;
    EXPECT_EQ(0u, text.find("...y")) << text;
    // The caret points into the shown text at the end tag that is wrong.
    const std::size_t caret = out[2].find('^') - std::string("      | ").size();
    ASSERT_LT(caret, text.size()) << r.err;
    EXPECT_NE(std::string::npos, text.substr(caret > 2 ? caret - 2 : 0, 6).find("</r")) << r.err;
}

TEST_F(TarkelSourceLineTest, LinesFoundAfterMegabytesOfInput)
{
    // Far more than the bytes kept for showing lines, so the kept window has
    // moved on; line ends of either kind, and one line longer than the window.
    const struct {
        const char* name;
        const char* lineEnd;
    } ends[] = {{"lf", "\n"}, {"cr", "\r"}, {"crlf", "\r\n"}};
    for (const auto& e : ends) {
        std::string doc = "<r>";
        for (int i = 0; i < 300000; ++i)
            doc += std::string(e.lineEnd) + "<a>" + std::to_string(i) + " \xC3\xA9t\xC3\xA9 \xE6\x9D\xB1</a>";
        doc += std::string(e.lineEnd) + "  <b>&bad</b></r>";
        dir.write(std::string(e.name) + ".xml", doc);
        const ToolRun r = tarkel(std::string("check --source ") + e.name + ".xml");
        const std::vector<std::string> out = lines(r.err);
        ASSERT_EQ(3u, out.size()) << e.name << ":\n" << r.err;
        EXPECT_EQ(0u, out[0].find(std::string(e.name) + ".xml:300002:")) << out[0];
        EXPECT_EQ("300002 |   <b>&bad</b></r>", out[1]) << e.name;
        EXPECT_EQ("       |          ^", out[2]) << e.name;  // the bar under the bar
    }

    const std::string doc = "<r>" + std::string(9u << 20, 'x') + "\xC3\xA9&bad</r>";
    dir.write("oneline.xml", doc);
    const ToolRun r = tarkel("check --source oneline.xml");
    const std::vector<std::string> out = lines(r.err);
    ASSERT_EQ(3u, out.size()) << r.err.substr(0, 300);
    const std::string text = shown(out[1]);
    EXPECT_EQ("..." + std::string(40, 'x') + "\xC3\xA9&bad</r>", text);
    EXPECT_EQ(std::string("      | ") + std::string(3 + 40 + 5, ' ') + "^", out[2]);
}

TEST_F(TarkelSourceLineTest, BytesThatAreNotUtf8AreEscaped)
{
    dir.write("latin.xml", "<r>\n<a>caf\xE9 \xFF<</a></r>");
    const ToolRun r = tarkel("check --source latin.xml");
    EXPECT_EQ(1, r.status);
    // Wherever the decoder stops, no raw byte of the document reaches the terminal.
    EXPECT_EQ(std::string::npos, r.err.find('\xFF')) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find('\xE9')) << r.err;
}

TEST_F(TarkelSourceLineTest, NoSourceAndNonTerminalsShowTheDiagnosticOnly)
{
    dir.write("bad.xml", "<a>\n<b></a>");
    // Standard error is a file here, so the default is off.
    for (const char* args : {"check bad.xml", "check --source --no-source bad.xml"}) {
        const ToolRun r = tarkel(args);
        EXPECT_EQ(1u, lines(r.err).size()) << args << ":\n" << r.err;
    }
    EXPECT_EQ(3u, lines(tarkel("check --no-source --source bad.xml").err).size());
}

TEST_F(TarkelSourceLineTest, SourceLinesComeFromStandardInputToo)
{
    const ToolRun r = tarkel("check --source -", "<a>\n  <b></a>\n");
    EXPECT_EQ(1, r.status);
    const std::vector<std::string> out = lines(r.err);
    ASSERT_EQ(3u, out.size()) << r.err;
    EXPECT_EQ("    2 |   <b></a>", out[1]);
}

} // namespace
