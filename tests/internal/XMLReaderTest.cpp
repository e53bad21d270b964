// The character reader: encodings and the switch to the declared one,
// end-of-line rules, positions, names, bulk moves and decoding errors. Every
// multi-byte document is fed whole, one byte at a time and in odd blocks.
#include "ReaderTestSupport.hpp"
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/internal/XMLReader.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/UTFDataFormatException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <functional>
#include <memory>
#include <string>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

using ReaderPtr = std::unique_ptr<XMLReader>;

struct ReaderOpts {
    XMLReader::Types type = XMLReader::GeneralEntity;
    XMLReader::RefFrom from = XMLReader::NonLiteral;
    XMLReader::Sources source = XMLReader::External;
    XMLReader::XMLVersion version = XMLReader::V1_0;
    // With this off the reader still delivers text, but getSrcOffset throws; the source offset
    // test relies on that.
    bool calcSrcOfs = true;
};

// A reader that fails to build leaves the stream with its creator.
template <class Make>
ReaderPtr withStream(const Bytes& bytes, const std::vector<std::size_t>& blocks, Make make)
{
    // The stream is created outside the try block so that the handler can still reach it.
    ChunkedStream* stream = new ChunkedStream(bytes, blocks);
    try {
        // Once make returns, the reader owns the stream and the ReaderPtr owns the reader, so
        // nothing here deletes the stream on success.
        return ReaderPtr(make(stream));
    } catch (...) {
        // The constructor threw, so no reader took the stream over. Deleting it here and
        // rethrowing lets callers test the exception without a leak.
        delete stream;
        throw;
    }
}

// Passes no encoding name, so the reader has to work the encoding out from the first bytes. A
// later setEncoding call then plays the part of the scanner reporting a declaration.
ReaderPtr autoReader(const Bytes& bytes, const std::vector<std::size_t>& blocks,
                     const ReaderOpts& o = ReaderOpts())
{
    return withStream(bytes, blocks, [&](ChunkedStream* stream) {
        return new XMLReader(u"pub", u"test.xml", stream, o.from, o.type, o.source, false,
                             o.calcSrcOfs, 100, o.version);
    });
}

// Uses the constructor that takes an encoding name. That name is binding:
// ForcedEncodingIgnoresTheDeclaration shows that a later setEncoding does not replace it.
ReaderPtr namedReader(const Bytes& bytes, const std::vector<std::size_t>& blocks,
                      const XMLCh* encoding, const ReaderOpts& o = ReaderOpts())
{
    return withStream(bytes, blocks, [&](ChunkedStream* stream) {
        return new XMLReader(u"pub", u"test.xml", stream, encoding, o.from, o.type, o.source, false,
                             o.calcSrcOfs, 100, o.version);
    });
}

// An internal entity: the text as XMLCh bytes in host order.
ReaderPtr internalReader(const std::u16string& text, const ReaderOpts& o = ReaderOpts())
{
    // The text is viewed as raw bytes, two for each UTF-16 unit, hence size() * 2 below: "abc"
    // gives 6 bytes. A surrogate pair counts as two units and gives 4.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    return ReaderPtr(new XMLReader(u"ent", nullptr,
                                   new ChunkedStream(Bytes(p, p + text.size() * 2), {}),
                                   XMLRecognizer::TARKEL_XMLCH, o.from, o.type,
                                   XMLReader::Internal, false, o.calcSrcOfs, 100, o.version));
}

// Relies on getNextChar returning false at the end of the entity. Decoding exceptions are not
// caught, so the malformed input tests can wrap this call and see them.
std::u16string readRest(XMLReader& reader)
{
    std::u16string out;
    XMLCh ch;
    while (reader.getNextChar(ch))
        out += ch;
    return out;
}

// Reads up to and including the first '>' (the declaration, if any).
std::u16string readFirstLine(XMLReader& reader)
{
    // The stop must come exactly after the closing bracket, because callers then call setEncoding
    // and expect the text behind the declaration to be read under the new encoding. Without a
    // closing bracket the whole entity is returned.
    std::u16string out;
    XMLCh ch;
    while (reader.getNextChar(ch)) {
        out += ch;
        if (ch == u'>')
            break;
    }
    return out;
}

// Turns a block list into a trace label, so that a failure tells which split caused it: an empty
// list gives "whole", and {7, 3, 11} gives "blocks_7_3_11".
std::string chunkName(const std::vector<std::size_t>& blocks)
{
    if (blocks.empty())
        return "whole";
    std::string s = "blocks";
    for (auto b : blocks)
        s += "_" + std::to_string(b);
    return s;
}

// Leading text long enough that a dribbling stream still delivers what
// follows it piece by piece, after the reader's initial read-ahead.
std::u16string padding()
{
    return std::u16string(64, u'p');
}

// A document and an encoding name that goes with it.
struct BytesCase {
    // Shown in the failure trace only; the reader never sees it.
    const char* name;
    Bytes bytes;
    const XMLCh* encoding;
};

// Adds nothing to the base fixture; it gives the tests below their common suite name.
class XMLReaderTest : public PlatformTest {};

// ---------------------------------------------------------------------------
//  Encodings
// ---------------------------------------------------------------------------
struct EncodingCase {
    const char* name;
    std::u16string text;      // what the reader must deliver
    Bytes bytes;              // the document as stored
    const XMLCh* declared;    // encoding pseudo-attribute the scanner would pass, or null
    const char* encodingStr;  // encoding string afterwards
};

std::vector<EncodingCase> encodingCases()
{
    // The characters take one, two, three and four bytes in UTF-8, and the last is a surrogate
    // pair in UTF-16. One body thus covers each sequence length, and small blocks can cut any of
    // them.
    const std::u16string bodyU = u"<d a='\u00E9\u20AC'>\u540D\U00010000</d>";
    const std::u16string declUTF16 = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
    const std::u16string declUCS4 = u"<?xml version=\"1.0\" encoding=\"UCS-4\"?>";
    const std::u16string latinDoc = u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><d>\u00E9\u00FF</d>";
    const std::u16string latinLower = u"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><d>\u00E9</d>";
    const std::u16string asciiDoc = u"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><d>x</d>";
    const std::u16string ebcdicDoc = u"<?xml version=\"1.0\" encoding=\"IBM037\"?>\n<doc>Hi 42</doc>\n";
    const std::u16string utf8Decl = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + bodyU;
    // Built from bytes because 0x80 and 0x9F are where windows-1252 differs from Latin-1. They
    // must arrive as U+20AC and U+0178; a reader that stayed with a Latin-1 reading would deliver
    // U+0080 and U+009F.
    Bytes win1252 = ascii("<?xml version=\"1.0\" encoding=\"windows-1252\"?><d>");
    win1252.push_back(0x80);
    win1252.push_back(0x9F);
    win1252 = concat(win1252, ascii("</d>"));

    return {
        {"utf8", bodyU, utf8(bodyU), nullptr, "UTF-8"},
        {"utf8_bom", bodyU, concat({0xEF, 0xBB, 0xBF}, utf8(bodyU)), nullptr, "UTF-8"},
        {"utf8_decl", utf8Decl, utf8(utf8Decl), u"UTF-8", "UTF-8"},
        {"utf16le_bom", bodyU, utf16(bodyU, false, true), nullptr, "UTF-16 (LE)"},
        {"utf16be_bom", bodyU, utf16(bodyU, true, true), nullptr, "UTF-16 (BE)"},
        {"utf16le_decl", declUTF16 + bodyU, utf16(declUTF16 + bodyU, false, false), u"UTF-16", "UTF-16 (LE)"},
        {"utf16be_decl_bom", declUTF16 + bodyU, utf16(declUTF16 + bodyU, true, true), u"UTF-16", "UTF-16 (BE)"},
        {"ucs4be_decl", declUCS4 + bodyU, ucs4(declUCS4 + bodyU, true, false), u"UCS-4", "UCS-4 (BE)"},
        {"ucs4le_decl", declUCS4 + bodyU, ucs4(declUCS4 + bodyU, false, false), u"UCS-4", "UCS-4 (LE)"},
        {"ucs4le_bom", bodyU, ucs4(bodyU, false, true), nullptr, "UCS-4 (LE)"},
        {"latin1_switch", latinDoc, latin1(latinDoc), u"ISO-8859-1", "ISO-8859-1"},
        {"latin1_lowercase_name", latinLower, latin1(latinLower), u"iso-8859-1", "ISO-8859-1"},
        {"ascii_switch", asciiDoc, latin1(asciiDoc), u"US-ASCII", "US-ASCII"},
        {"win1252_switch",
         u"<?xml version=\"1.0\" encoding=\"windows-1252\"?><d>\u20AC\u0178</d>", win1252,
         u"windows-1252", "WINDOWS-1252"},
        {"ebcdic037", ebcdicDoc, ebcdic037(ebcdicDoc), u"IBM037", "IBM037"},
    };
}

TEST_F(XMLReaderTest, DecodesEveryEncodingFamilyAndSwitchesAfterTheDeclaration)
{
    for (const EncodingCase& c : encodingCases()) {
        // Each document is repeated for each way of splitting the stream, so a character may be
        // cut at a block edge. The result must not depend on the split.
        for (const auto& blocks : chunkings()) {
            SCOPED_TRACE(std::string(c.name) + "/" + chunkName(blocks));
            ReaderPtr reader = autoReader(c.bytes, blocks);
            std::u16string got;
            // A null name means that the scanner would have no encoding to report, so setEncoding
            // is not called and detection alone has to be right.
            if (c.declared) {
                got = readFirstLine(*reader);
                EXPECT_TRUE(reader->setEncoding(c.declared));
            }
            // The two parts are joined and compared with the whole text. A character lost or
            // delivered twice around the switch would show up here.
            got += readRest(*reader);
            EXPECT_EQ(got, c.text);
            EXPECT_EQ(narrow(reader->getEncodingStr()), c.encodingStr);
            // The flag is checked after readRest has run into the end of the entity, as it reports
            // that the reader has nothing more to give.
            EXPECT_TRUE(reader->getNoMoreFlag());
        }
    }
}

// A declaration from another Unicode family is refused by a false return, not by an exception. The
// reader keeps the detected encoding and can go on.
TEST_F(XMLReaderTest, DeclaredEncodingMustAgreeWithADetectedUnicodeFamily)
{
    // The declaration in the text names no encoding; the conflicting name comes solely from the
    // setEncoding call.
    const std::u16string doc = u"<?xml version=\"1.0\"?><a/>";
    const BytesCase cases[] = {
        {"utf16 doc says UCS-4", utf16(doc, false, true), u"UCS-4"},
        {"utf16 doc says UTF-32", utf16(doc, true, false), u"UTF-32"},
        {"ucs4 doc says UTF-16", ucs4(doc, true, false), u"UTF-16"},
        {"utf8 doc says UCS-2", utf8(doc), u"UCS-2"},
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReaderPtr reader = autoReader(c.bytes, {});
        // Saved before the refused switch, so the comparison works for each case without listing
        // the detected name.
        const std::string before = narrow(reader->getEncodingStr());
        readFirstLine(*reader);
        EXPECT_FALSE(reader->setEncoding(c.encoding));
        EXPECT_EQ(narrow(reader->getEncodingStr()), before);
        // Reading on proves that the refused call neither dropped buffered text nor changed the
        // decoder.
        EXPECT_EQ(readRest(*reader), u"<a/>");
    }
}

TEST_F(XMLReaderTest, UnknownDeclaredEncodingCannotMakeAConverter)
{
    ReaderPtr reader = autoReader(ascii("<?xml version=\"1.0\" encoding=\"NO-SUCH-CHARSET-X\"?><a/>"), {});
    readFirstLine(*reader);
    try {
        // The name is passed in lower case although the document has it in upper case. The message
        // is then searched for the upper case form, which shows that the reader folds the name
        // before it reports it.
        reader->setEncoding(u"no-such-charset-x");
        FAIL() << "expected TranscodingException";
    } catch (const TranscodingException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::UnableToCreateConverterForEncoding);
        EXPECT_NE(narrow(e.getMessage()).find("NO-SUCH-CHARSET-X"), std::string::npos);
    }
}

TEST_F(XMLReaderTest, ForcedEncodingIgnoresTheDeclaration)
{
    // The document claims UTF-8 but is stored as Latin-1, where U+00E9 is the single byte 0xE9.
    // Following the declaration would make that byte an incomplete UTF-8 sequence.
    const std::u16string doc = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><d>\u00E9</d>";
    ReaderPtr reader = namedReader(latin1(doc), {}, u"latin1");
    // The reader reports the name it was given, in upper case, and not the canonical ISO-8859-1.
    EXPECT_EQ(narrow(reader->getEncodingStr()), "LATIN1");
    std::u16string got = readFirstLine(*reader);
    // The call reports success yet changes nothing, so the scanner can pass on a declaration
    // without knowing that the encoding was forced.
    EXPECT_TRUE(reader->setEncoding(u"UTF-8"));
    EXPECT_EQ(narrow(reader->getEncodingStr()), "LATIN1");
    got += readRest(*reader);
    EXPECT_EQ(got, doc);
}

// Comparing the complete text also proves that the mark is not delivered as U+FEFF in front of the
// first character.
TEST_F(XMLReaderTest, ForcedEncodingSkipsAByteOrderMark)
{
    const std::u16string doc = u"<d>\u00E9\U00010000</d>";
    const BytesCase cases[] = {
        {"utf8", concat({0xEF, 0xBB, 0xBF}, utf8(doc)), u"utf-8"},
        {"utf16le", utf16(doc, false, true), u"UTF-16LE"},
        {"utf16be", utf16(doc, true, true), u"UTF-16BE"},
        {"ucs4be", ucs4(doc, true, true), u"UCS-4BE"},
        // A name without a byte order takes the order of the mark.
        {"utf16 generic, big-endian mark", utf16(doc, true, true), u"UTF-16"},
        {"utf16 generic, little-endian mark", utf16(doc, false, true), u"UTF-16"},
        {"ucs4 generic, big-endian mark", ucs4(doc, true, true), u"UCS-4"},
        {"ucs4 generic, little-endian mark", ucs4(doc, false, true), u"UCS4"},
    };
    for (const BytesCase& c : cases) {
        for (const auto& blocks : chunkings()) {
            SCOPED_TRACE(std::string(c.name) + "/" + chunkName(blocks));
            ReaderPtr reader = namedReader(c.bytes, blocks, c.encoding);
            EXPECT_EQ(readRest(*reader), doc);
        }
    }
}

// ---------------------------------------------------------------------------
//  End of line and positions
// ---------------------------------------------------------------------------
TEST_F(XMLReaderTest, CarriageReturnsBecomeOneLineFeedAcrossBlockBoundaries)
{
    // With blocks of 2 the padded UTF-8 text splits as "a\r" | "\nb": the CR
    // ends one raw block and the LF starts the next.
    const std::u16string doc = padding() + u"a\r\nb\rc\r\n\rd";
    // Blocks of 1 and 3 matter for the UTF-16 run as well: they split two-byte units, so the
    // reader must join half a unit with the next block while it also watches for CR LF.
    const std::vector<std::vector<std::size_t>> splits = {{}, {1}, {2}, {7, 3, 11}, {3}};
    for (bool wide : {false, true}) {
        const Bytes bytes = wide ? utf16(doc, false, true) : utf8(doc);
        for (const auto& blocks : splits) {
            SCOPED_TRACE(std::string(wide ? "utf16/" : "utf8/") + chunkName(blocks));
            ReaderPtr reader = autoReader(bytes, blocks);
            EXPECT_EQ(readRest(*reader), padding() + u"a\nb\nc\n\nd");
            EXPECT_EQ(reader->getLineNumber(), 5u);
            EXPECT_EQ(reader->getColumnNumber(), 2u);
        }
    }
}

TEST_F(XMLReaderTest, InternalEntityKeepsCarriageReturnsButCountsLines)
{
    ReaderPtr reader = internalReader(u"a\rb");
    EXPECT_EQ(readRest(*reader), u"a\rb");
    EXPECT_EQ(reader->getLineNumber(), 2u);
    EXPECT_EQ(reader->getColumnNumber(), 2u);
}

TEST_F(XMLReaderTest, LineAndColumnOfEveryCharacter)
{
    struct At {
        XMLCh ch;
        XMLFileLoc line, col;
    };
    // Each entry holds the position just before its character is read. A line feed therefore
    // belongs to the line it ends, as in 2,4 for the first one, and the character after it is at
    // 3,1.
    const std::vector<At> expected = {
        {u'<', 2, 1}, {u'a', 2, 2}, {u'>', 2, 3}, {u'\n', 2, 4}, {u' ', 3, 1},
        {u' ', 3, 2}, {u'<', 3, 3}, {u'b', 3, 4}, {u'/', 3, 5}, {u'>', 3, 6},
        {u'\n', 3, 7}, {u'<', 4, 1}, {u'/', 4, 2}, {u'a', 4, 3}, {u'>', 4, 4},
    };
    for (const auto& blocks : chunkings()) {
        SCOPED_TRACE(chunkName(blocks));
        ReaderPtr reader = autoReader(utf8(padding() + u"\r\n<a>\n  <b/>\r\n</a>"), blocks);
        // The column names the next character to be read, so it is 2 once the first padding letter
        // is taken and 65 after the last.
        for (std::size_t i = 0; i < padding().size(); ++i) {
            XMLCh ch;
            ASSERT_TRUE(reader->getNextChar(ch));
            EXPECT_EQ(reader->getColumnNumber(), i + 2);
        }
        XMLCh eol;
        ASSERT_TRUE(reader->getNextChar(eol));
        EXPECT_EQ(eol, u'\n');
        for (const At& at : expected) {
            EXPECT_EQ(reader->getLineNumber(), at.line);
            EXPECT_EQ(reader->getColumnNumber(), at.col);
            XMLCh ch = 0;
            ASSERT_TRUE(reader->getNextChar(ch));
            EXPECT_EQ(ch, at.ch);
        }
        XMLCh ch;
        EXPECT_FALSE(reader->getNextChar(ch));
        EXPECT_EQ(reader->getLineNumber(), 4u);
        EXPECT_EQ(reader->getColumnNumber(), 5u);
    }
}

TEST_F(XMLReaderTest, NelAndLineSeparatorFollowTheXMLVersion)
{
    struct Case {
        const char* name;
        XMLReader::XMLVersion version;
        std::u16string doc;
        std::u16string expected;
        XMLFileLoc endLine, endCol;
    } cases[] = {
        // In 1.0 (NEL not enabled) they are ordinary characters, a column each.
        {"1.0", XMLReader::V1_0, u"a\u0085b\u2028c", u"a\u0085b\u2028c", 1, 6},
        {"1.1", XMLReader::V1_1, u"a\u0085b\u2028c", u"a\nb\nc", 3, 2},
        {"1.1 CR NEL is one line end", XMLReader::V1_1, u"a\r\u0085b", u"a\nb", 2, 2},
        {"1.0 CR NEL is two", XMLReader::V1_0, u"a\r\u0085b", u"a\n\u0085b", 2, 3},
    };
    for (const Case& c : cases) {
        for (const auto& blocks : chunkings()) {
            SCOPED_TRACE(std::string(c.name) + "/" + chunkName(blocks));
            ReaderOpts o;
            o.version = c.version;
            ReaderPtr reader = autoReader(utf8(padding() + c.doc), blocks, o);
            EXPECT_EQ(readRest(*reader), padding() + c.expected);
            EXPECT_EQ(reader->getLineNumber(), c.endLine);
            EXPECT_EQ(reader->getColumnNumber(), c.endCol + (c.endLine == 1 ? padding().size() : 0));
        }
    }
}

TEST_F(XMLReaderTest, PeekReportsWhatGetWillDeliver)
{
    ReaderOpts v11;
    v11.version = XMLReader::V1_1;
    // In 1.1 this is three line ends: CR LF as one, then NEL, then the line separator. Peek has to
    // apply the same mapping as get, including the CR that swallows an LF.
    ReaderPtr reader = autoReader(utf8(u"\r\n\u0085\u2028"), {}, v11);
    XMLCh peeked, got;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(reader->peekNextChar(peeked));
        ASSERT_TRUE(reader->getNextChar(got));
        EXPECT_EQ(peeked, u'\n');
        EXPECT_EQ(got, u'\n');
    }
    EXPECT_FALSE(reader->peekNextChar(peeked));
    // At the end of the entity peek returns false and also sets its output to zero, so the old
    // character does not linger.
    EXPECT_EQ(peeked, 0);
    // Three line ends are counted once each; had peek moved the position too, the line would be
    // higher than 4.
    EXPECT_EQ(reader->getLineNumber(), 4u);
}

TEST_F(XMLReaderTest, NelInsideAnXML11DeclarationIsAnError)
{
    ReaderOpts v11;
    v11.version = XMLReader::V1_1;
    ReaderPtr reader = autoReader(utf8(u" \u0085x"), {}, v11);
    bool skipped = false;
    try {
        // The second argument tells the reader that it is inside a declaration, where NEL is
        // refused even though XML 1.1 otherwise treats it as a line end.
        reader->skipSpaces(skipped, true);
        FAIL() << "expected TranscodingException";
    } catch (const TranscodingException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::XMLOrTEXTDeclarationCannotHave);
        // The message carries the system id, so a user can tell which entity holds the bad
        // declaration.
        EXPECT_NE(narrow(e.getMessage()).find("test.xml"), std::string::npos);
    }

    // Outside a declaration the same spaces are fine.
    ReaderPtr again = autoReader(utf8(u" \u0085x"), {}, v11);
    skipped = false;
    EXPECT_TRUE(again->skipSpaces(skipped, false));
    EXPECT_TRUE(skipped);
    EXPECT_EQ(again->getLineNumber(), 2u);
}

// ---------------------------------------------------------------------------
//  Names
// ---------------------------------------------------------------------------
enum class Scan { Name, Token, NCName, QName };

// The outcome is split in two because a failed scan may still have consumed text: a colon without
// a local part gives ok == false with "a:" already taken.
struct NameCase {
    std::u16string input;
    Scan scan;
    XMLReader::XMLVersion version;
    bool ok;
    // Names both what is appended to the buffer and what is consumed from the entity; the test
    // checks the two separately.
    std::u16string taken;
    // Index of the colon within taken, or -1 for none. The test shifts it, as the buffer already
    // holds other text.
    int colon;  // QName only
};

TEST_F(XMLReaderTest, NameScanning)
{
    const auto V10 = XMLReader::V1_0;
    const auto V11 = XMLReader::V1_1;
    // Many inputs appear twice with another scan or version, so that the pair shows the rule.
    // U+10000 starts a name in 1.1 but not in 1.0; a digit can start a token but not a name; a
    // colon belongs to a Name but ends an NCName.
    const std::vector<NameCase> cases = {
        {u"abc def", Scan::Name, V10, true, u"abc", 0},
        {u"h\u00E9llo>", Scan::Name, V10, true, u"h\u00E9llo", 0},
        {u"\u540D\u524D=", Scan::Name, V10, true, u"\u540D\u524D", 0},
        {u"\u03B1\u03B2\u03B3/", Scan::NCName, V10, true, u"\u03B1\u03B2\u03B3", 0},
        {u"123abc ", Scan::Name, V10, false, u"", 0},
        {u"123abc ", Scan::Token, V10, true, u"123abc", 0},
        {u"-x.y ", Scan::Token, V10, true, u"-x.y", 0},
        {u"=x", Scan::Token, V10, false, u"", 0},
        {u"a\u00B7b ", Scan::Name, V10, true, u"a\u00B7b", 0},
        {u"\u00B7b ", Scan::Name, V10, false, u"", 0},
        {u"a:b c", Scan::Name, V10, true, u"a:b", 0},
        {u"a:b c", Scan::NCName, V10, true, u"a", 0},
        {u":a ", Scan::NCName, V10, false, u"", 0},
        {u":a ", Scan::Name, V10, true, u":a", 0},
        {u"\u0370x ", Scan::Name, V11, true, u"\u0370x", 0},
        {u"\u0370x ", Scan::Name, V10, false, u"", 0},
        {u"\U00010000x ", Scan::Name, V11, true, u"\U00010000x", 0},
        {u"\U00010000x ", Scan::Name, V10, false, u"", 0},
        {u"a\U00010000 ", Scan::NCName, V11, true, u"a\U00010000", 0},
        {u"a\U00010000 ", Scan::NCName, V10, true, u"a", 0},
        {u"a\U000F0000 ", Scan::Name, V11, true, u"a", 0},  // beyond U+EFFFF
        {u"p:loc/", Scan::QName, V10, true, u"p:loc", 1},
        {u"loc/", Scan::QName, V10, true, u"loc", -1},
        {u"a: ", Scan::QName, V10, false, u"a:", 1},
        {u":a ", Scan::QName, V10, false, u"", -1},
        {u"p:\u00E9t\u00E9 ", Scan::QName, V10, true, u"p:\u00E9t\u00E9", 1},
        {u"p:\U00010000 ", Scan::QName, V11, true, u"p:\U00010000", 1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const NameCase& c = cases[i];
        for (bool wide : {false, true}) {
            for (const auto& blocks : chunkings()) {
                SCOPED_TRACE("case " + std::to_string(i) + (wide ? "/utf16/" : "/utf8/") + chunkName(blocks));
                ReaderOpts o;
                o.version = c.version;
                // Spaces serve as the leading padding here, since letters would become part of the
                // name. They push the name past the initial read-ahead, so small blocks can cut
                // it.
                const std::u16string lead(40, u' ');
                const Bytes bytes = wide ? utf16(lead + c.input, true, true) : utf8(lead + c.input);
                ReaderPtr reader = autoReader(bytes, blocks, o);
                bool skipped = false;
                // True means that text follows the spaces, so the scan below starts exactly at the
                // case's input.
                ASSERT_TRUE(reader->skipSpaces(skipped));
                XMLBuffer buf(1023);
                buf.append(u"pre");  // the scans append
                bool ok = false;
                // A value that no case expects, so a getQName that leaves the output unset is
                // noticed even when it should report -1.
                int colon = 99;
                switch (c.scan) {
                case Scan::Name: ok = reader->getName(buf, false); break;
                case Scan::Token: ok = reader->getName(buf, true); break;
                case Scan::NCName: ok = reader->getNCName(buf); break;
                case Scan::QName: ok = reader->getQName(buf, colon); break;
                }
                EXPECT_EQ(ok, c.ok);
                EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"pre" + c.taken);
                if (c.scan == Scan::QName) {
                    // The reported position counts from the start of the buffer, including the
                    // three letters of "pre". For "p:loc" the colon at 1 becomes 4; -1 stays as it
                    // is.
                    EXPECT_EQ(colon, c.colon < 0 ? -1 : c.colon + 3);
                }
                // Columns count UTF-16 units, so a surrogate pair advances by two: U+10000
                // followed by x takes three units and gives 1 + 40 + 3 = 44.
                EXPECT_EQ(reader->getColumnNumber(), 1 + lead.size() + c.taken.size());
                // What follows the name is still there.
                EXPECT_EQ(readRest(*reader), c.input.substr(c.taken.size()));
            }
        }
    }
}

TEST_F(XMLReaderTest, NamesLongerThanTheBufferAreReadWhole)
{
    // More than three buffer loads plus a remainder, so the scan has to hand over what it has and
    // refill several times without ending the name early.
    const std::u16string longName(3 * XMLReader::kCharBufSize + 17, u'n');
    for (const auto& blocks : std::vector<std::vector<std::size_t>>{{}, {7, 3, 11}}) {
        SCOPED_TRACE(chunkName(blocks));
        ReaderPtr reader = autoReader(utf8(longName + u" rest"), blocks);
        // The target starts small on purpose, so it has to grow while the name arrives in pieces.
        XMLBuffer buf(16);
        ASSERT_TRUE(reader->getName(buf, false));
        EXPECT_EQ(buf.getLen(), longName.size());
        EXPECT_EQ(reader->getColumnNumber(), longName.size() + 1);
        EXPECT_EQ(readRest(*reader), u" rest");
    }
}

TEST_F(XMLReaderTest, XML11NameKeepsAPairSplitByARefill)
{
    // The high surrogate is the last unit of the first buffer load.
    std::u16string name(XMLReader::kCharBufSize - 1, u'a');
    name += u"\U00010000b";
    ReaderOpts v11;
    v11.version = XMLReader::V1_1;
    // The little-endian mark is not delivered, so it does not shift the units and the pair still
    // straddles the end of the first load.
    ReaderPtr reader = autoReader(utf16(name + u"=", false, true), {}, v11);
    XMLBuffer buf(1023);
    // Whether the pair may be in a name depends on both halves. The reader must keep the high half
    // until the refill brings the low one; treating it alone would end the name too soon.
    ASSERT_TRUE(reader->getName(buf, false));
    EXPECT_EQ(std::u16string(buf.getRawBuffer()), name);
    EXPECT_EQ(readRest(*reader), u"=");
}

// ---------------------------------------------------------------------------
//  Bulk moves, skipping and matching
// ---------------------------------------------------------------------------
TEST_F(XMLReaderTest, PlainContentMovesOnlyWhatIsBuffered)
{
    // Each string begins with a character that ends a plain run. The square bracket stops it even
    // before it is known whether the CDATA end mark follows, and the CR stops it because it needs
    // line end handling.
    for (const char* stop : {"&amp;", "<b/>", "]]>", "\rx"}) {
        SCOPED_TRACE(stop);
        ReaderPtr reader = autoReader(concat(ascii("hello world"), ascii(stop)), {});
        XMLBuffer buf(1023);
        XMLCh ch;
        // The peek fills the buffer without consuming anything; the move below takes only what is
        // already there.
        ASSERT_TRUE(reader->peekNextChar(ch));
        reader->movePlainContentChars(buf);
        EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"hello world");
        EXPECT_EQ(reader->getColumnNumber(), 12u);
        ASSERT_TRUE(reader->getNextChar(ch));
        // The stopping character is left for the next read. A CR comes out of that read as a line
        // feed, so that row expects another value.
        EXPECT_EQ(ch, stop[0] == '\r' ? u'\n' : static_cast<XMLCh>(stop[0]));
    }

    // Line feeds stay in the run, and the position follows them.
    {
        ReaderPtr reader = autoReader(ascii("ab\ncd\n\nef&"), {});
        XMLBuffer buf(1023);
        XMLCh ch;
        ASSERT_TRUE(reader->peekNextChar(ch));
        reader->movePlainContentChars(buf);
        EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"ab\ncd\n\nef");
        EXPECT_EQ(reader->getLineNumber(), 4u);
        EXPECT_EQ(reader->getColumnNumber(), 3u);
    }

    // One byte at a time there is one character in the buffer after a peek,
    // and the move takes just that one.
    ReaderPtr dribble = autoReader(utf8(padding() + u"hello"), {1});
    XMLBuffer buf(1023);
    XMLCh ch;
    for (std::size_t i = 0; i < padding().size(); ++i)
        ASSERT_TRUE(dribble->getNextChar(ch));
    ASSERT_TRUE(dribble->peekNextChar(ch));
    dribble->movePlainContentChars(buf);
    EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"h");
    // The buffer is empty now and the move does not refill it, so nothing is added. Callers have
    // to peek again before each further move, or a loop would make no progress.
    dribble->movePlainContentChars(buf);
    EXPECT_EQ(buf.getLen(), 1u);
}

TEST_F(XMLReaderTest, SpacesAndRunsUpToAStop)
{
    for (const auto& blocks : chunkings()) {
        SCOPED_TRACE(chunkName(blocks));
        ReaderPtr reader = autoReader(ascii(" \t\r\n \r x=y z"), blocks);
        XMLBuffer buf(1023);
        EXPECT_TRUE(reader->getSpaces(buf));
        EXPECT_EQ(std::u16string(buf.getRawBuffer()), u" \t\n \n ");
        EXPECT_EQ(reader->getLineNumber(), 3u);
        EXPECT_EQ(reader->getColumnNumber(), 2u);

        buf.reset();
        // True means that a stop was met. The stop itself is not consumed, which is why the equals
        // sign can be skipped afterwards.
        EXPECT_TRUE(reader->getUpToCharOrWS(buf, u'='));
        EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"x");
        EXPECT_TRUE(reader->skippedChar(u'='));
        buf.reset();
        // This time white space ends the run, and it too is left in place for skipSpaces.
        EXPECT_TRUE(reader->getUpToCharOrWS(buf, u'='));
        EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"y");
        bool skipped = false;
        EXPECT_TRUE(reader->skipSpaces(skipped));
        EXPECT_TRUE(skipped);
        buf.reset();
        // False reports the end of the entity, yet the z read before it is in the buffer. Callers
        // must not throw the buffer away on false.
        EXPECT_FALSE(reader->getUpToCharOrWS(buf, u'='));  // end of entity
        EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"z");
        EXPECT_EQ(reader->getColumnNumber(), 7u);
        skipped = false;
        // At the end both results are false: no text is left and no space was taken.
        EXPECT_FALSE(reader->skipSpaces(skipped));
        EXPECT_FALSE(skipped);
        buf.reset();
        EXPECT_FALSE(reader->getSpaces(buf));
    }
}

TEST_F(XMLReaderTest, StringsAreMatchedEvenWhenTheStreamDribbles)
{
    for (const auto& blocks : chunkings()) {
        SCOPED_TRACE(chunkName(blocks));
        ReaderPtr reader = autoReader(ascii("<!DOCTYPE d><!-- c -->'x\"y"), blocks);
        // Shares its first two characters with the text. The matches that follow succeed only
        // because a failed match gives back everything it compared.
        EXPECT_FALSE(reader->skippedString(u"<!ELEMENT"));
        // Peeking compares without consuming, so the same string can be skipped right after. Its
        // nine characters then lead to column 10.
        EXPECT_TRUE(reader->peekString(u"<!DOCTYPE"));
        EXPECT_TRUE(reader->skippedString(u"<!DOCTYPE"));
        EXPECT_EQ(reader->getColumnNumber(), 10u);
        EXPECT_TRUE(reader->skippedSpace());
        EXPECT_FALSE(reader->skippedSpace());
        EXPECT_TRUE(reader->skippedChar(u'd'));
        EXPECT_FALSE(reader->skippedChar(u'x'));
        EXPECT_TRUE(reader->skippedStringLong(u"><!-- c -->"));
        XMLCh quote = 0;
        EXPECT_TRUE(reader->skipIfQuote(quote));
        EXPECT_EQ(quote, u'\'');
        EXPECT_FALSE(reader->skipIfQuote(quote));
        XMLCh ch;
        // The next character is the excluded one, so it stays unread; the following call, which
        // excludes something else, gets that same x.
        EXPECT_FALSE(reader->getNextCharIfNot(u'x', ch));
        EXPECT_TRUE(reader->getNextCharIfNot(u'"', ch));
        EXPECT_EQ(ch, u'x');
        EXPECT_TRUE(reader->skipIfQuote(quote));
        EXPECT_EQ(quote, u'"');
        // Just y is left, so the comparison runs out of text after one match. The y must still be
        // there for the last read.
        EXPECT_FALSE(reader->skippedString(u"yz"));  // runs out of text
        EXPECT_EQ(readRest(*reader), u"y");
    }
}

TEST_F(XMLReaderTest, LongStringsAreMatchedChunkByChunk)
{
    // Two full buffers plus five units: too long to lie in the buffer at once, and not a multiple
    // of its size, so the last piece is a short one.
    std::u16string big(2 * XMLReader::kCharBufSize + 5, u'q');
    ReaderPtr reader = autoReader(utf8(big + u"!"), {7, 3, 11});
    // Refuses a string that it cannot hold whole, without consuming any of it; the next call still
    // matches from the first character.
    EXPECT_FALSE(reader->skippedString(big.c_str()));  // does not fit the buffer
    EXPECT_TRUE(reader->skippedStringLong(big.c_str()));
    EXPECT_EQ(readRest(*reader), u"!");

    std::u16string other = big;
    // Only the final unit differs, so the mismatch comes after two whole chunks have matched.
    other.back() = u'r';
    ReaderPtr mismatch = autoReader(utf8(big + u"!"), {});
    EXPECT_FALSE(mismatch->skippedStringLong(other.c_str()));
}

// End tag names: matched in place or across refills, taken only whole, and
// a mismatch or the end of the text leaves the position where it was.
TEST_F(XMLReaderTest, NamesAreSkippedWholeOrNotAtAll)
{
    const std::u16string big(2 * XMLReader::kCharBufSize + 5, u'q');
    std::u16string bigOther = big;
    // Places the difference past the first buffer load, so an implementation that compared only
    // the buffered part would wrongly accept the name.
    bigOther[XMLReader::kCharBufSize + 3] = u'r';
    // Besides plain matches, the rows cover a name that ends together with the text, which counts
    // as a match, and a text that ends before the name does, which does not.
    const struct {
        std::u16string text;
        std::u16string name;
        bool taken;
    } cases[] = {
        {u"abc>", u"abc", true},       {u"abd>", u"abc", false}, {u"abc", u"abc", true},
        {u"ab", u"abc", false},        {u"x:y>", u"x:y", true},  {big + u">", big, true},
        {big + u">", bigOther, false},
    };
    for (const auto& blocks : chunkings()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(chunkName(blocks) + " " + std::to_string(c.name.size()));
            ReaderPtr reader = autoReader(utf8(c.text), blocks);
            const bool taken = reader->skippedName(c.name.c_str());
            EXPECT_EQ(taken, c.taken);
            if (taken) {
                EXPECT_EQ(reader->getColumnNumber(), 1 + c.name.size());
                EXPECT_EQ(readRest(*reader), c.text.substr(c.name.size()));
            } else if (c.name.size() < XMLReader::kCharBufSize) {
                EXPECT_EQ(reader->getColumnNumber(), 1u);
                EXPECT_EQ(readRest(*reader), c.text);
            }
        }
    }
}

TEST_F(XMLReaderTest, CharacterClassesFollowTheVersion)
{
    ReaderOpts v11;
    v11.version = XMLReader::V1_1;
    ReaderPtr r10 = autoReader(ascii("x"), {});
    ReaderPtr r11 = autoReader(ascii("x"), {}, v11);
    // The same characters are put to two readers that differ in version alone, because the class
    // tables are picked per reader and not globally.
    EXPECT_FALSE(r10->isWhitespace(0x85));
    EXPECT_TRUE(r11->isWhitespace(0x85));
    EXPECT_TRUE(r10->isFirstNameChar(u':'));
    EXPECT_FALSE(r10->isFirstNCNameChar(u':'));
    // An underscore may start a name without being a letter, so the two classes must not be mixed
    // up.
    EXPECT_FALSE(r10->isXMLLetter(u'_'));
    EXPECT_TRUE(r10->isXMLLetter(u'a'));
    EXPECT_TRUE(r11->isControlChar(0x01));
    EXPECT_FALSE(r10->isXMLChar(0xFFFE));
    EXPECT_TRUE(r10->isPublicIdChar(u'@'));
    EXPECT_FALSE(r10->isPublicIdChar(u'<'));
    // For an empty run "all are spaces" holds and "contains a space" does not. Callers that treat
    // empty text specially have to test the length themselves.
    EXPECT_TRUE(r10->isAllSpaces(u"", 0));
    EXPECT_TRUE(r10->isAllSpaces(u" \t\n", 3));
    EXPECT_FALSE(r10->isAllSpaces(u" a", 2));
    EXPECT_FALSE(r10->containsWhiteSpace(u"", 0));
    EXPECT_TRUE(r10->containsWhiteSpace(u"a b", 3));
    EXPECT_FALSE(r10->containsWhiteSpace(u"a\u0085", 2));
    EXPECT_TRUE(r11->containsWhiteSpace(u"a\u0085", 2));
    // The version can change on a live reader, and the classes must follow at once: U+2028 now
    // counts as white space.
    r10->setXMLVersion(XMLReader::V1_1);
    EXPECT_TRUE(r10->isWhitespace(0x2028));
}

// ---------------------------------------------------------------------------
//  Parameter entities, source offsets
// ---------------------------------------------------------------------------
TEST_F(XMLReaderTest, ParameterEntityOutsideALiteralIsPaddedWithSpaces)
{
    // XML wants a parameter entity's replacement text enlarged by one space on each side in the
    // DTD, so that it cannot fuse with its neighbours. In a literal that would alter the value.
    const std::u16string textDecl = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    ReaderOpts pe;
    pe.type = XMLReader::ParameterEntity;
    ReaderOpts peLiteral = pe;
    peLiteral.from = XMLReader::Literal;

    for (const auto& blocks : chunkings()) {
        SCOPED_TRACE(chunkName(blocks));
        ReaderPtr withDecl = autoReader(utf8(textDecl + u"abc"), blocks, pe);
        // The leading space comes after the text declaration, not before it, since a declaration
        // must stand at the very start of the entity.
        EXPECT_EQ(readRest(*withDecl), textDecl + u" abc ");
        ReaderPtr noDecl = autoReader(utf8(u"abc"), blocks, pe);
        EXPECT_EQ(readRest(*noDecl), u" abc ");
        ReaderPtr inLiteral = autoReader(utf8(textDecl + u"abc"), blocks, peLiteral);
        EXPECT_EQ(readRest(*inLiteral), textDecl + u"abc");
    }
    EXPECT_EQ(readRest(*internalReader(u"abc", pe)), u" abc ");
    EXPECT_EQ(readRest(*internalReader(u"abc", peLiteral)), u"abc");
    // An empty entity still gets both spaces, so the end must not be reported before the padding
    // has been delivered.
    EXPECT_EQ(readRest(*internalReader(u"", pe)), u"  ");
}

TEST_F(XMLReaderTest, SourceOffsetsFollowTheBytesOfEachCharacter)
{
    // Byte offsets of each code unit; the low half of a pair sits after the
    // four bytes of the whole character.
    const std::u16string body = u"<a>\u00E9\u20AC\U00010000z</a>";
    // The two-byte character at 3 puts the next one at 5, three more bytes lead to 8, and the
    // four-byte pair to 12. The low half and the z both show 12.
    const std::vector<XMLFilePos> offsets = {0, 1, 2, 3, 5, 8, 12, 12, 13, 14, 15, 16};
    const std::u16string decl = u"<?xml version=\"1.0\"?>";
    for (bool withDecl : {false, true}) {
        for (const auto& blocks : chunkings()) {
            SCOPED_TRACE(std::string(withDecl ? "decl/" : "") + chunkName(blocks));
            ReaderPtr reader = autoReader(utf8((withDecl ? decl : u"") + body), blocks);
            // The declaration is pure ASCII, so its length in units equals its length in bytes and
            // simply shifts the table by 21.
            const XMLFilePos base = withDecl ? decl.size() : 0;
            if (withDecl) {
                readFirstLine(*reader);
                // The offsets have to stay right across the point where the declared encoding is
                // taken over, even though text behind the declaration may already have been read
                // in.
                reader->setEncoding(u"UTF-8");
            }
            XMLCh ch;
            for (XMLFilePos ofs : offsets) {
                EXPECT_EQ(reader->getSrcOffset(), base + ofs);
                ASSERT_TRUE(reader->getNextChar(ch));
            }
            // After the last character the offset is the size of the body in bytes, one past the
            // closing bracket at 16.
            EXPECT_EQ(reader->getSrcOffset(), base + 17);
            EXPECT_FALSE(reader->getNextChar(ch));
        }
    }

    ReaderOpts noOfs;
    noOfs.calcSrcOfs = false;
    ReaderPtr reader = autoReader(ascii("<a/>"), {}, noOfs);
    try {
        // Without the bookkeeping there is no honest answer, so the reader throws instead of
        // returning a made-up offset.
        reader->getSrcOffset();
        FAIL() << "expected RuntimeException";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::CurrentTranscodingServiceDoesNotSupport);
    }
}

// ---------------------------------------------------------------------------
//  Errors and resources
// ---------------------------------------------------------------------------
template <class Exc>
void expectThrowsCode(const std::function<void()>& fn, XMLExcepts::Codes code)
{
    // Only the named exception type is caught. Any other one leaves this helper and fails the
    // calling test as a whole.
    try {
        fn();
        // ADD_FAILURE does not abort, so the remaining splits and inputs are still tried.
        ADD_FAILURE() << "no exception";
    } catch (const Exc& e) {
        EXPECT_EQ(e.getCode(), code);
    }
}

TEST_F(XMLReaderTest, MalformedBytesAreReported)
{
    for (const auto& blocks : chunkings()) {
        SCOPED_TRACE(chunkName(blocks));

        // Non-ASCII byte inside a UTF-8 first line.
        expectThrowsCode<TranscodingException>(
            [&] { autoReader(utf8(u"<?xml version=\"1.0\" encoding=\"\u00E9\"?><a/>"), blocks); },
            XMLExcepts::UnableToDecodeFirstLineIn);

        // A UCS-4 first-line unit beyond the BMP.
        expectThrowsCode<TranscodingException>(
            [&] { autoReader(ucs4(u"<?xml version=\"\U00010000\"?>", true, false), blocks); },
            XMLExcepts::UnableToDecodeFirstLineIn);

        // A bad sequence in the body comes from the transcoder.
        Bytes bad = ascii("<a>");
        // 0xC0 0x80 is an overlong form of U+0000, which UTF-8 forbids however the bytes are
        // split.
        bad.push_back(0xC0);
        bad.push_back(0x80);
        bad = concat(bad, ascii("</a>"));
        // Building this reader has to succeed: the damage is in the body, so it surfaces only when
        // the text is read.
        ReaderPtr badBody = autoReader(bad, blocks);
        EXPECT_THROW(readRest(*badBody), UTFDataFormatException);

        // A sequence cut off by the end of the entity.
        Bytes cut = ascii("<a>");
        // These are the first two of the three bytes of U+20AC. Until the stream ends the reader
        // cannot tell a cut sequence from one whose last byte is still to come.
        cut.push_back(0xE2);
        cut.push_back(0x82);
        ReaderPtr truncated = autoReader(cut, blocks);
        XMLCh ch;
        // The intact characters before the cut must be delivered first; the error belongs to the
        // read that reaches the incomplete sequence.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(truncated->getNextChar(ch));
        expectThrowsCode<TranscodingException>([&] { truncated->getNextChar(ch); },
                                               XMLExcepts::InvalidMultiByteSequence);

        // UTF-16 with an odd byte left at the end.
        Bytes odd = utf16(u"<a/>", false, true);
        // One byte is only half a UTF-16 unit, so it can never be completed at the end of the
        // stream and has to be reported, not dropped.
        odd.push_back('x');
        ReaderPtr oddEnd = autoReader(odd, blocks);
        expectThrowsCode<TranscodingException>([&] { readRest(*oddEnd); },
                                               XMLExcepts::InvalidMultiByteSequence);
    }
}

TEST_F(XMLReaderTest, EbcdicNeedsAnEncodingDeclaration)
{
    const std::u16string doc = u"<?xml version=\"1.0\"?><a/>";
    ReaderPtr reader = autoReader(ebcdic037(doc), {});
    // Detection recognises the family but not the code page, so a general name stands here until a
    // declaration settles it.
    EXPECT_EQ(narrow(reader->getEncodingStr()), "EBCDIC");
    // The declaration itself is readable with the family alone, which is what lets the scanner
    // find the encoding name.
    EXPECT_EQ(readFirstLine(*reader), u"<?xml version=\"1.0\"?>");
    // No setEncoding call was made, so the reader would have to guess the code page for the rest.
    // It throws instead.
    expectThrowsCode<RuntimeException>([&] { readRest(*reader); },
                                       XMLExcepts::EBCDICFileMustProvideEncodingDeclaration);
}

TEST_F(XMLReaderTest, FailedConstructionFreesEverythingButTheStream)
{
    CountingMemoryManager mgr;
    bool streamDeleted = false;
    // The flag is set when the stream is destroyed, which lets the test tell who deleted it and
    // when.
    ChunkedStream* stream = new ChunkedStream(ascii("<a/>"), {}, &streamDeleted);
    try {
        // The encoding name is unknown, so the constructor fails partway. The storage of the
        // object and whatever it had allocated must all go back to mgr.
        new (&mgr) XMLReader(u"pub", u"sys", stream, u"NO-SUCH-CHARSET-X", XMLReader::NonLiteral,
                             XMLReader::GeneralEntity, XMLReader::External, false, true, 100,
                             XMLReader::V1_0, &mgr);
        FAIL() << "expected TranscodingException";
    } catch (const TranscodingException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::UnableToCreateConverterForEncoding);
    }
    // Counted after the handler has ended, when the exception object is gone as well, so its
    // memory cannot blur the result.
    EXPECT_EQ(mgr.liveBlocks(), 0u);
    // The stream stays with the caller.
    EXPECT_FALSE(streamDeleted);
    delete stream;
    EXPECT_TRUE(streamDeleted);
}

TEST_F(XMLReaderTest, ReadingAllocatesNothing)
{
    // Declared before the buffers, so it is destroyed after them; they return their memory to it.
    CountingMemoryManager mgr;
    std::u16string doc;
    for (int i = 0; i < 5000; ++i)
        doc += u"<item n='" + std::u16string(1, static_cast<XMLCh>(u'a' + i % 26)) + u"'>t\u00E9xt &amp; more</item>\r\n";
    const Bytes bytes = utf8(doc);
    // The encoding is given up front, so no switch of transcoder takes place while allocations are
    // being counted.
    XMLReader* reader = new (&mgr) XMLReader(u"pub", u"sys", new ChunkedStream(bytes, {4096}),
                                             u"UTF-8", XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                             XMLReader::External, false, true, 100, XMLReader::V1_0, &mgr);
    // Has room for the whole document from the start. It draws on the counted manager, so growing
    // during the loop would look like an allocation by the reader.
    XMLBuffer content(doc.size() + 16, &mgr);
    XMLBuffer name(1023, &mgr);
    // Taken once the reader and both buffers exist; from here on the count has to stand still.
    const std::size_t before = mgr.totalAllocations();
    XMLCh ch;
    std::size_t items = 0;
    while (reader->peekNextChar(ch)) {
        if (ch == u'<') {
            reader->getNextChar(ch);
            // The result is ignored on purpose: the slash is there in an end tag and missing in a
            // start tag, and the name follows either way.
            reader->skippedChar(u'/');
            name.reset();
            if (reader->getName(name, false) && name.getLen() == 4)
                ++items;
        } else {
            // The length before the move tells whether anything was moved.
            const XMLSize_t moved = content.getLen();
            reader->movePlainContentChars(content);
            // Nothing moved means that the next character is one that ends a plain run, such as an
            // ampersand or a CR. It has to be taken singly, or the loop would never advance.
            if (content.getLen() == moved)
                reader->getNextChar(ch);
        }
    }
    EXPECT_EQ(mgr.totalAllocations(), before);
    // Each of the 5000 lines has a start and an end tag with a four-letter name, hence 10000.
    EXPECT_EQ(items, 10000u);
    EXPECT_EQ(reader->getLineNumber(), 5001u);
    delete reader;
}

} // namespace
