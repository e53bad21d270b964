// The formatter's escaping and unrepresentable-character rules, the output
// encodings, and the format targets and output streams behind it.
#include "../support/PlatformTest.hpp"
#include "../support/TestFiles.hpp"

#include <tarkelc/framework/LocalFileFormatTarget.hpp>
#include <tarkelc/framework/MemBufFormatTarget.hpp>
#include <tarkelc/framework/StdOutFormatTarget.hpp>
#include <tarkelc/framework/XMLFormatter.hpp>
#include <tarkelc/util/BinFileOutputStream.hpp>
#include <tarkelc/util/BinMemOutputStream.hpp>
#include <tarkelc/util/IOException.hpp>
#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tarkelc;

namespace {

class FormatterTest : public tarkelc_tests::PlatformTest {};

// The length is passed explicitly because UTF-16 and UCS-4 output contains zero bytes, at which a
// plain C string would end.
std::string bytesOf(const MemBufFormatTarget& t)
{
    return std::string(reinterpret_cast<const char*>(t.getRawBuffer()), t.getLen());
}

// Formats text with the given flags into a fresh target and returns the bytes.
std::string format(const char* encoding, const std::u16string& text, XMLFormatter::EscapeFlags esc,
                   XMLFormatter::UnRepFlags unrep, const char* version = "1.0")
{
    // The target is declared before the formatter that writes to it, so it is destroyed after it.
    MemBufFormatTarget target;
    XMLFormatter f(encoding, version, &target);
    f.formatBuf(text.data(), text.size(), esc, unrep);
    return bytesOf(target);
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps line ends as they were written, so the result can be compared byte for
    // byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(FormatterTest, EscapesTheCharactersOfEachMode)
{
    // One text holds all the characters whose treatment differs between the modes. Attribute mode
    // leaves ">" and "'" alone but turns tab and line ends into references. Character mode leaves
    // both quotes, tab and line feed alone and still writes carriage return as a reference.
    const std::u16string all = u"&<>\"'\t\n\r";
    struct Case {
        XMLFormatter::EscapeFlags esc;
        const char* expected;
    } cases[] = {
        {XMLFormatter::EscapeNone, "&<>\"'\t\n\r"},
        {XMLFormatter::EscapeStd, "&amp;&lt;&gt;&quot;&apos;\t\n\r"},
        {XMLFormatter::EscapeAttr, "&amp;&lt;>&quot;'&#x9;&#xA;&#xD;"},
        {XMLFormatter::EscapeChar, "&amp;&lt;&gt;\"'\t\n&#xD;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format("UTF-8", all, c.esc, XMLFormatter::UnRepFail), c.expected) << c.esc;
}

TEST_F(FormatterTest, Xml11ControlCharactersAreEscapedExceptWithoutEscaping)
{
    // The text has control characters from both ranges, with a tab between them and the last
    // letter. The tab stays as it is in version 1.1 too.
    const std::u16string text = u"a\x01\x7F\x86\tb";
    EXPECT_EQ(format("UTF-8", text, XMLFormatter::EscapeChar, XMLFormatter::UnRepFail, "1.1"),
              "a&#x1;&#x7F;&#x86;\tb");
    // The XML 1.1 line ends NEL and LSEP would come back as line feeds.
    EXPECT_EQ(format("ISO-8859-1", u"x\u0085\u2028y", XMLFormatter::EscapeAttr,
                     XMLFormatter::UnRepCharRef, "1.1"),
              "x&#x85;&#x2028;y");
    // UTF-8 could hold both characters, so the references here come from the version 1.1 rule and
    // not from a lack of room in the encoding.
    EXPECT_EQ(format("UTF-8", u"x\u0085\u2028y", XMLFormatter::EscapeChar, XMLFormatter::UnRepFail, "1.1"),
              "x&#x85;&#x2028;y");
    // Without escaping, the characters go out as encoded: U+0086 takes two bytes in UTF-8, C2 86.
    EXPECT_EQ(format("UTF-8", text, XMLFormatter::EscapeNone, XMLFormatter::UnRepFail, "1.1"),
              "a\x01\x7F\xC2\x86\tb");
    // XML 1.0 documents keep them as they are.
    EXPECT_EQ(format("UTF-8", text, XMLFormatter::EscapeChar, XMLFormatter::UnRepFail, "1.0"),
              "a\x01\x7F\xC2\x86\tb");
}

TEST_F(FormatterTest, UnrepresentableCharactersFollowTheUnRepFlags)
{
    // Euro sign and a character outside the BMP (U+1F600) into Latin-1.
    const std::u16string text = u"x\u20AC<\U0001F600y";
    // The "<" between the two characters shows that escaping and references work side by side. The
    // surrogate pair gives one reference to the whole code point, not two.
    EXPECT_EQ(format("ISO-8859-1", text, XMLFormatter::EscapeChar, XMLFormatter::UnRepCharRef),
              "x&#x20AC;&lt;&#x1F600;y");
    EXPECT_THROW(format("ISO-8859-1", text, XMLFormatter::EscapeChar, XMLFormatter::UnRepFail),
                 TranscodingException);
    // The replacement byte is 1A. The expected literal is split because "b" is a hex digit and
    // would otherwise be read as part of the escape.
    EXPECT_EQ(format("US-ASCII", u"a\u00E9b", XMLFormatter::EscapeNone, XMLFormatter::UnRepReplace),
              "a\x1A" "b");
    // UTF-8 carries the pair itself; a lone surrogate becomes a reference.
    EXPECT_EQ(format("UTF-8", u"\U0001F600", XMLFormatter::EscapeChar, XMLFormatter::UnRepCharRef),
              "\xF0\x9F\x98\x80");
    const XMLCh lone[] = {u'a', 0xD800, u'b'};
    EXPECT_EQ(format("UTF-8", std::u16string(lone, 3), XMLFormatter::EscapeChar,
                     XMLFormatter::UnRepCharRef),
              "a&#xD800;b");
}

// What the formatter should write for text in an encoding holding the code
// points below limit, with UnRepCharRef: a model one character at a time.
std::string expectedContent(const std::u16string& text, XMLFormatter::EscapeFlags esc,
                            XMLUInt32 limit)
{
    // References use upper case hex digits without leading zeros, so a tab is "&#x9;".
    auto ref = [](XMLUInt32 cp) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(cp));
        return std::string(buf);
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        XMLUInt32 cp = text[i];
        const bool high = cp >= 0xD800 && cp <= 0xDBFF;
        // A pair is joined into one code point, and ++i skips its second half. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200, which is 1F600. The size check comes first so that a
        // high surrogate at the end is not paired with a character past the text.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        // The cast keeps just the low byte, so this string is used only in the branch for
        // characters that take one byte.
        const std::string c(1, static_cast<char>(cp));
        const bool std = esc == XMLFormatter::EscapeStd, attr = esc == XMLFormatter::EscapeAttr,
                   chr = esc == XMLFormatter::EscapeChar;
        // The order of the branches matters. Markup characters are settled first, then lone
        // surrogates and code points at or above limit become references, and what is left is
        // encoded. For limits up to 0x100 that is one byte. Otherwise it is UTF-8, where 20AC
        // gives E2 82 AC: the top 4 bits, the next 6 and the last 6.
        if (cp == u'&' && esc != XMLFormatter::EscapeNone)
            out += "&amp;";
        else if (cp == u'<' && esc != XMLFormatter::EscapeNone)
            out += "&lt;";
        else if (cp == u'>' && (std || chr))
            out += "&gt;";
        else if (cp == u'"' && (std || attr))
            out += "&quot;";
        else if (cp == u'\'' && std)
            out += "&apos;";
        else if ((attr && (cp == 9 || cp == 10 || cp == 13)) || (chr && cp == 13))
            out += ref(cp);
        else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp >= limit)
            out += ref(cp);
        else if (limit <= 0x100 || cp < 0x80)
            out += c;
        else if (cp < 0x800)
            out += std::string{char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
        else if (cp < 0x10000)
            out += std::string{char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)),
                               char(0x80 | (cp & 0x3F))};
        else
            out += std::string{char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)),
                               char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
    }
    return out;
}

TEST_F(FormatterTest, BufferedContentMatchesTheModelAtEveryOffset)
{
    // One character that is not plain ASCII text, at every offset of plain
    // runs of every length up to past two eight-unit blocks and the short
    // text limit, so that every block, tail and fallback sees it.
    const std::u16string specials[] = {u"&",      u"<",      u">",      u"\"",   u"'",
                                       u"\t",     u"\n",     u"\r",     u"\u00E9", u"\u20AC",
                                       u"\u6F22", u"\U0001F600", u"\xD800", u"\x7F", u"\x01",
                                       u"\u00E9\u6F22\u20AC", u"\u00E9\U0001F600\u6F22"};
    // Each limit is the first code point the encoding cannot hold, as expectedContent() needs it.
    const struct {
        const char* name;
        XMLUInt32 limit;
    } encodings[] = {{"UTF-8", 0x110000}, {"ISO-8859-1", 0x100}, {"US-ASCII", 0x80}};
    const XMLFormatter::EscapeFlags modes[] = {XMLFormatter::EscapeNone, XMLFormatter::EscapeStd,
                                               XMLFormatter::EscapeAttr, XMLFormatter::EscapeChar};
    for (const auto& enc : encodings) {
        for (const auto esc : modes) {
            // The same texts go through a buffering and a direct formatter, and each keeps its
            // target for the whole run. Short pieces therefore also meet the end of the buffer at
            // many different places.
            MemBufFormatTarget buffered;
            MemBufFormatTarget direct;
            XMLFormatter bf(enc.name, "1.0", &buffered);
            XMLFormatter df(enc.name, "1.0", &direct);
            bf.setBuffering(true);
            std::string expected;
            for (const std::u16string& special : specials) {
                // For each special text there are 1 + 2 + ... + 41 = 861 combinations of run
                // length and offset. The offset may equal the length, which puts the special text
                // at the very end.
                for (std::size_t len = 0; len <= 40; ++len) {
                    for (std::size_t at = 0; at <= len; ++at) {
                        std::u16string text;
                        for (std::size_t k = 0; k < len; ++k)
                            text += static_cast<XMLCh>(u'a' + (k % 26));
                        text.insert(at, special);
                        // formatContent() takes no flags for unrepresentable characters. It has to
                        // give what formatBuf() gives with UnRepCharRef.
                        bf.formatContent(text.data(), text.size(), esc);
                        df.formatBuf(text.data(), text.size(), esc, XMLFormatter::UnRepCharRef);
                        expected += expectedContent(text, esc, enc.limit);
                    }
                }
            }
            // Bytes may still be waiting in the buffer, so buffering is ended before the targets
            // are compared.
            bf.setBuffering(false);
            EXPECT_EQ(bytesOf(buffered), expected) << enc.name << " mode " << esc;
            EXPECT_EQ(bytesOf(direct), expected) << enc.name << " mode " << esc;
        }
    }
}

TEST_F(FormatterTest, BufferedPiecesAroundAFullBuffer)
{
    // Short content with references, markup and references of their own
    // land at every distance from the end of the 16 KB buffer.
    MemBufFormatTarget target;
    XMLFormatter f("UTF-8", &target);
    f.setBuffering(true);
    std::string expected;
    // This leaves 48 bytes free. Each round below adds 18 + 6 + 2 + 2 = 28 bytes, so the buffer
    // runs full in the second round, in the middle of the short pieces.
    const std::u16string fill(16384 - 48, u'x');
    f.formatContent(fill.data(), fill.size(), XMLFormatter::EscapeChar);
    expected += std::string(fill.size(), 'x');
    for (int i = 0; i < 200; ++i) {
        f.formatContent(u"<&\r>", 4, XMLFormatter::EscapeChar);
        expected += "&lt;&amp;&#xD;&gt;";
        f.formatMarkup(u"name\u00E9");
        expected += "name\xC3\xA9";
        f.formatMarkup(u"=\"", 2);
        expected += "=\"";
        // Three bytes are asked for but two are written and committed: the commit decides how many
        // count, and the reservation is just an upper bound. The pointer is used at once, before
        // another call can move the buffer position.
        XMLByte* o = f.reserveAscii(3);
        ASSERT_NE(o, nullptr);
        o[0] = 'a';
        o[1] = 'b';
        f.commitAscii(2);
        expected += "ab";
    }
    // Null markup adds nothing to the output, as the unchanged expected string shows.
    f.formatMarkup(static_cast<const XMLCh*>(nullptr));
    f.setBuffering(false);
    EXPECT_EQ(bytesOf(target), expected);
    // More than one buffer's worth was written, so at least one flush must have been counted.
    EXPECT_GT(f.getFlushCount(), 0u);

    // Without buffering, or in an encoding that is not ASCII based, there is
    // no room to write bytes into.
    EXPECT_EQ(f.reserveAscii(1), nullptr);
    // In UTF-16 each ASCII character takes two bytes, so single bytes from a caller would be wrong
    // there, even with buffering on.
    MemBufFormatTarget wide;
    XMLFormatter w("UTF-16LE", &wide);
    w.setBuffering(true);
    EXPECT_EQ(w.reserveAscii(1), nullptr);
}

TEST_F(FormatterTest, CurrentSettingsAndStreamOperators)
{
    MemBufFormatTarget target;
    XMLFormatter f("UTF-8", &target, XMLFormatter::EscapeStd, XMLFormatter::UnRepCharRef);
    EXPECT_EQ(f.getEscapeFlags(), XMLFormatter::EscapeStd);
    // A flag in the chain changes the setting for the text after it: "<a>" is escaped under
    // EscapeStd, "<b>" goes out as it is, and the quote is escaped under EscapeAttr.
    f << u"<a>" << XMLFormatter::EscapeNone << u"<b>" << XMLFormatter::EscapeAttr << u'"';
    // The default values name no mode of their own. This character needs no escape in UTF-8 and
    // gives C4 80.
    f.formatBuf(u"\u0100", 1, XMLFormatter::DefaultEscape, XMLFormatter::DefaultUnRep);
    EXPECT_EQ(bytesOf(target), "&lt;a&gt;<b>&quot;\xC4\x80");
    EXPECT_EQ(std::u16string(f.getEncodingName()), u"UTF-8");
    ASSERT_NE(f.getTranscoder(), nullptr);
}

TEST_F(FormatterTest, LongTextCrossesTheChunkBoundary)
{
    // Two-byte characters fill the 16 KB buffer before the text is used up.
    std::u16string text(20000, u'\u00E9');
    text += u"&";
    const std::string out = format("UTF-8", text, XMLFormatter::EscapeChar, XMLFormatter::UnRepFail);
    // 20000 characters give 40000 bytes, and the final "&" becomes the 5 bytes of "&amp;".
    ASSERT_EQ(out.size(), 40000u + 5u);
    EXPECT_EQ(out.substr(0, 2), "\xC3\xA9");
    // The last 7 bytes are one whole character and the escape, so the end of the text was not lost
    // or cut at a chunk.
    EXPECT_EQ(out.substr(out.size() - 7), "\xC3\xA9&amp;");
}

TEST_F(FormatterTest, EveryIntrinsicEncoding)
{
    // "A", e-acute, euro sign, "&".
    const std::u16string text = u"A\u00E9\u20AC&";
    // Expected strings with zero bytes are given their length, 8 units of 2 or 4 bytes, since the
    // literal would otherwise end at its first zero. The euro sign has a byte of its own in
    // windows-1252 (80) and IBM1140 (9F). The encodings that lack it get a reference, spelled in
    // their own bytes.
    struct Case {
        const char* encoding;
        std::string expected;
    } cases[] = {
        {"UTF-8", "A\xC3\xA9\xE2\x82\xAC&amp;"},
        {"UTF-16LE", std::string("A\0\xE9\0\xAC\x20&\0a\0m\0p\0;\0", 16)},
        {"UTF-16BE", std::string("\0A\0\xE9\x20\xAC\0&\0a\0m\0p\0;", 16)},
        {"UCS-4LE", std::string("A\0\0\0\xE9\0\0\0\xAC\x20\0\0&\0\0\0a\0\0\0m\0\0\0p\0\0\0;\0\0\0", 32)},
        {"UCS-4BE", std::string("\0\0\0A\0\0\0\xE9\0\0\x20\xAC\0\0\0&\0\0\0a\0\0\0m\0\0\0p\0\0\0;", 32)},
        {"US-ASCII", "A&#xE9;&#x20AC;&amp;"},
        {"ISO-8859-1", "A\xE9&#x20AC;&amp;"},
        {"windows-1252", "A\xE9\x80&amp;"},
        // EBCDIC: A is C1, e-acute 51, '&' 50, 'a' 81, 'm' 94, 'p' 97, ';' 5E,
        // '#' 7B, 'x' A7, digits F0-F9, 'C' C3.
        {"EBCDIC-CP-US", "\xC1\x51\x50\x7B\xA7\xF2\xF0\xC1\xC3\x5E\x50\x81\x94\x97\x5E"},
        {"IBM1047", "\xC1\x51\x50\x7B\xA7\xF2\xF0\xC1\xC3\x5E\x50\x81\x94\x97\x5E"},
        {"IBM1140", "\xC1\x51\x9F\x50\x81\x94\x97\x5E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.encoding, text, XMLFormatter::EscapeChar, XMLFormatter::UnRepCharRef),
                  c.expected)
            << c.encoding;

    // Here the output is the text's own XMLCh units. Escaping is off so that "&" stays one unit
    // and the result can equal the input.
    const std::string xmlch =
        format("TARKEL-XMLCH", text, XMLFormatter::EscapeNone, XMLFormatter::UnRepCharRef);
    // The size must be right before the next line reads that many units from the bytes.
    ASSERT_EQ(xmlch.size(), text.size() * sizeof(XMLCh));
    EXPECT_EQ(std::u16string(reinterpret_cast<const XMLCh*>(xmlch.data()), text.size()), text);
}

TEST_F(FormatterTest, UnknownEncodingIsATranscodingException)
{
    MemBufFormatTarget target;
    try {
        // The encoding is looked up in the constructor, so the failure comes before anything is
        // written.
        XMLFormatter f("no-such-encoding", &target);
        FAIL() << "constructed";
    } catch (const TranscodingException& e) {
        EXPECT_EQ(std::u16string(e.getMessage()),
                  u"unable to create converter for 'no-such-encoding' encoding");
    }
}

TEST_F(FormatterTest, BomBytesGoStraightToTheTarget)
{
    MemBufFormatTarget target;
    XMLFormatter f("UTF-16LE", &target);
    const XMLByte bom[] = {0xFF, 0xFE};
    // The mark must be written before the text. The result is exactly four bytes, so the bytes of
    // the mark are not converted and the formatter adds no second one. The expected literal is
    // split because "a" is a hex digit.
    f.writeBOM(bom, 2);
    f << u"a";
    EXPECT_EQ(bytesOf(target), std::string("\xFF\xFE" "a\0", 4));
}

TEST_F(FormatterTest, MemBufTargetGrowsAndTerminates)
{
    // With room for 4 bytes at the start, even the first piece of 6 makes the buffer grow, and the
    // 690 bytes in total make it grow again.
    MemBufFormatTarget target(4);
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        const std::string piece = "chunk" + std::to_string(i);
        target.writeChars(reinterpret_cast<const XMLByte*>(piece.data()), piece.size(), nullptr);
        expected += piece;
    }
    ASSERT_EQ(target.getLen(), expected.size());
    // The pointer is fetched after the last write, since growing may move the buffer.
    const XMLByte* raw = target.getRawBuffer();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw), target.getLen()), expected);
    // Four zero bytes follow the content, enough to end a string of 1, 2 or 4 byte units.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(raw[target.getLen() + i], 0);
    // After a reset the length is 0 and the buffer starts with a zero, so it reads as an empty
    // string.
    target.reset();
    EXPECT_EQ(target.getLen(), 0u);
    EXPECT_EQ(target.getRawBuffer()[0], 0);
}

TEST_F(FormatterTest, LocalFileTargetKeepsTheOrderOfSmallAndLargeBlocks)
{
    tarkelc_tests::TempDir dir;
    const std::string path = dir.file("out.xml");
    std::string expected;
    {
        // The inner block ends the target's life before the file is read, so that bytes still
        // buffered have been written out.
        LocalFileFormatTarget target(path.c_str());
        // Small blocks make the buffer grow; a block over 64 KB goes straight
        // to the file after what was buffered.
        for (int i = 0; i < 3000; ++i) {
            // The pieces come to 22890 bytes in all. That is less than 64 KB, so data is still
            // waiting when the large block arrives.
            const std::string piece = "<e" + std::to_string(i) + "/>";
            target.writeChars(reinterpret_cast<const XMLByte*>(piece.data()), piece.size(), nullptr);
            expected += piece;
        }
        const std::string big(70000, 'x');
        target.writeChars(reinterpret_cast<const XMLByte*>(big.data()), big.size(), nullptr);
        expected += big;
        // A small piece after the large one shows that buffering goes on in the right order.
        target.writeChars(reinterpret_cast<const XMLByte*>("end"), 3, nullptr);
        expected += "end";
        // A null pointer with a count of 0 adds nothing.
        target.writeChars(nullptr, 0, nullptr);
    }
    EXPECT_EQ(readFile(path), expected);

    // The file is opened in the constructor, and a path through missing directories makes it
    // throw.
    EXPECT_THROW(LocalFileFormatTarget(dir.file("missing/dir/out.xml").c_str()), IOException);
}

TEST_F(FormatterTest, StdOutTargetWritesToStandardOutput)
{
    tarkelc_tests::TempDir dir;
    const std::string path = dir.file("stdout.txt");
    // Text printed earlier is flushed first, so that it goes to the real output and not into the
    // file.
    std::fflush(stdout);
    // freopen() closes the old stream, so a duplicate is kept for putting standard output back.
    const int saved = ::dup(1);
    std::FILE* f = std::freopen(path.c_str(), "wb", stdout);
    ASSERT_NE(f, nullptr);
    {
        StdOutFormatTarget target;
        XMLFormatter fmt("UTF-8", &target, XMLFormatter::EscapeChar);
        fmt << u"<hello>";
    }
    // What stdio still holds has to reach the file before dup2() puts the old output back on
    // descriptor 1. It would otherwise appear there and be missing from the file.
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    EXPECT_EQ(readFile(path), "&lt;hello&gt;");
}

TEST_F(FormatterTest, BinaryOutputStreams)
{
    // Two bytes of room are less than either write needs, so growing must keep what is already
    // there.
    BinMemOutputStream mem(2);
    mem.writeBytes(reinterpret_cast<const XMLByte*>("abc"), 3);
    mem.writeBytes(reinterpret_cast<const XMLByte*>("defgh"), 5);
    EXPECT_EQ(mem.curPos(), 8u);
    // The string is built without a length, so this also relies on a zero byte after the content.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem.getRawBuffer())), "abcdefgh");
    mem.reset();
    EXPECT_EQ(mem.getSize(), 0u);

    tarkelc_tests::TempDir dir;
    const std::string path = dir.file("bytes.bin");
    {
        // The stream is closed at the end of the block, before the file is read back.
        BinFileOutputStream file(path.c_str());
        ASSERT_TRUE(file.getIsOpen());
        file.writeBytes(reinterpret_cast<const XMLByte*>("12345"), 5);
        EXPECT_EQ(file.curPos(), 5u);
        EXPECT_EQ(file.getSize(), 5u);
    }
    EXPECT_EQ(readFile(path), "12345");
    // This stream does not throw when the file cannot be opened, unlike LocalFileFormatTarget. The
    // caller has to ask getIsOpen().
    BinFileOutputStream bad(dir.file("no/such/dir").c_str());
    EXPECT_FALSE(bad.getIsOpen());
}

} // namespace
