// How the SAX 2 reader hands text to the content handler: text and the
// references between its runs that need no report come as one chunk (the
// scanner's merged text path), and what arrives equals what the general
// path delivers in its smaller chunks.
#include <tarkelc/framework/XMLDocumentHandler.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include "SAXRecorder.hpp"
#include "support/PlatformTest.hpp"

#include <string>
#include <utility>
#include <vector>

using namespace tarkelc;

namespace {

// The text between two element events as the chunks it came in, with the
// code units kept whole.
class TextNodes : public DefaultHandler {
public:
    std::vector<std::vector<std::u16string>> nodes;

    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const, const Attributes&) override
    {
        endNode();
    }
    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override { endNode(); }
    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        fOpen.emplace_back(chars, length);
    }
    void fatalError(const SAXParseException& e) override
    {
        if (!fatalErrors++)
            firstErrorAt = {e.getLineNumber(), e.getColumnNumber()};
    }
    void error(const SAXParseException& e) override
    {
        errorsAt.emplace_back(e.getLineNumber(), e.getColumnNumber());
    }
    int fatalErrors = 0;
    std::pair<XMLFileLoc, XMLFileLoc> firstErrorAt{0, 0};
    // Validity errors, where each was reported.
    std::vector<std::pair<XMLFileLoc, XMLFileLoc>> errorsAt;

private:
    void endNode()
    {
        if (!fOpen.empty())
            nodes.push_back(fOpen);
        fOpen.clear();
    }
    std::vector<std::u16string> fOpen;
};

// Installed as an advanced handler, it makes the scanner take the general
// text path (each chunk is reported to it as well).
class GeneralPathOnly : public XMLDocumentHandler {
public:
    void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override {}
    void docComment(const XMLCh* const) override {}
    void docPI(const XMLCh* const, const XMLCh* const) override {}
    void endDocument() override {}
    void endElement(const XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override {}
    void endEntityReference(const XMLEntityDecl&) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
    void resetDocument() override {}
    void startDocument() override {}
    void startElement(const XMLElementDecl&, const unsigned int, const XMLCh* const,
                      const RefVectorOf<XMLAttr>&, const XMLSize_t, const bool, const bool) override
    {
    }
    void startEntityReference(const XMLEntityDecl&) override {}
    void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
};

using Nodes = std::vector<std::vector<std::u16string>>;

std::vector<std::u16string> joined(const Nodes& nodes)
{
    std::vector<std::u16string> out;
    for (const auto& node : nodes) {
        std::u16string text;
        for (const std::u16string& chunk : node)
            text += chunk;
        out.push_back(text);
    }
    return out;
}

class SAX2TextChunksTest : public tarkelc_tests::PlatformTest {
protected:
    static void run(TextNodes& nodes, const std::string& doc, const bool generalPath,
                    const bool validate = false)
    {
        SAX2XMLReaderImpl reader;
        reader.setFeature(XMLUni::fgSAX2CoreValidation, validate);
        GeneralPathOnly general;
        reader.setContentHandler(&nodes);
        reader.setErrorHandler(&nodes);
        if (generalPath)
            reader.installAdvDocHandler(&general);
        tarkelc_tests::parseText(reader, doc);
    }

    Nodes parse(const std::string& doc, const bool generalPath)
    {
        TextNodes nodes;
        run(nodes, doc, generalPath);
        EXPECT_EQ(0, nodes.fatalErrors);
        return nodes.nodes;
    }

    // Where the first error of a document is reported.
    std::pair<XMLFileLoc, XMLFileLoc> firstErrorAt(const std::string& doc, const bool generalPath)
    {
        TextNodes nodes;
        run(nodes, doc, generalPath);
        EXPECT_NE(0, nodes.fatalErrors);
        return nodes.firstErrorAt;
    }
};

TEST_F(SAX2TextChunksTest, TextWithPlainReferencesIsOneChunkAndEqualsTheGeneralPath)
{
    // Past the reader's buffer of 16,384 characters, so that runs and
    // references meet its end.
    std::string longText;
    for (int i = 0; i < 3000; ++i)
        longText += "ab &lt; &#x4E2D;\n";
    const struct {
        std::string doc;
        // The chunks of the first text node on the merged path; 0 for
        // text the merged path hands back to the general one.
        std::size_t firstNodeChunks;
    } cases[] = {
        {"<r>a &lt; b &amp;&gt;&quot;&apos; &#65;&#x42; c</r>", 1},
        {"<r>&#x1F600;x&#128512;</r>", 1},
        {"<r>one\r\ntwo\rthree\n</r>", 0},
        {"<r>x &gt;<e/>y &gt; z<e/>\xC3\xA9t\xC3\xA9 &amp; \xE4\xB8\xAD</r>", 1},
        {"<r>a]b &lt; c ]]&gt; d</r>", 0},
        {"<!DOCTYPE r [<!ENTITY e 'ent'>]><r>a &e; b &lt; c</r>", 0},
        {"<r>a<![CDATA[ <b> ]]>c &lt;</r>", 3},
        {"<r>" + longText + "</r>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc.substr(0, 60));
        const Nodes merged = parse(c.doc, false);
        const Nodes general = parse(c.doc, true);
        ASSERT_FALSE(merged.empty());
        ASSERT_FALSE(general.empty());
        EXPECT_EQ(joined(general), joined(merged));
        if (c.firstNodeChunks) {
            EXPECT_EQ(c.firstNodeChunks, merged[0].size());
            // The general path reports the text before each reference apart.
            EXPECT_LT(merged[0].size(), general[0].size());
        }
    }
}

// The position the reader stands at after merged text (runs, references,
// line feeds in both) is the general path's: an error just after shows it.
TEST_F(SAX2TextChunksTest, ErrorAfterMergedTextIsWhereTheGeneralPathPutsIt)
{
    const std::string docs[] = {
        "<r>ab\n  &lt; cd\n &amp;\n  e&#65;f </x>",
        "<r>&lt;\n\n&gt;xy\n   &quot;</r>\n&",
        "<r>a &lt;b &gt; c</r>\n <",
        "<r>\n  x &amp; y\x01</r>",
    };
    for (const std::string& doc : docs) {
        SCOPED_TRACE(doc);
        EXPECT_EQ(firstErrorAt(doc, true), firstErrorAt(doc, false));
    }
}

// White space from a character reference in element content is a validity
// error on both paths; the merged one takes such references inline. The
// mark belongs to its element alone: a sibling at the same depth, with
// literal white space only, is valid.
TEST_F(SAX2TextChunksTest, WhiteSpaceFromAReferenceInElementContentIsReportedOnBothPaths)
{
    const std::string list = "<!DOCTYPE r [<!ELEMENT r (a)*><!ELEMENT a EMPTY>]>";
    const std::string pair =
        "<!DOCTYPE r [<!ELEMENT r (a,b)><!ELEMENT a (#PCDATA)><!ELEMENT b (c)*><!ELEMENT c EMPTY>]>";
    const struct {
        const std::string& dtd;
        const char* body;
        std::size_t errors;
    } cases[] = {
        {list, "<r><a/>\n&#32;<a/></r>", 1},
        {list, "<r>\n  &#10;\n<a/></r>", 1},
        {list, "<r><a/>&#x9;</r>", 1},
        {list, "<r>\n  <a/>\n</r>", 0},
        {pair, "<r><a>&#32;</a><b> </b></r>", 0},
        {pair, "<r><a>x</a><b>&#32;</b></r>", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TextNodes merged;
        TextNodes general;
        run(merged, c.dtd + c.body, false, true);
        run(general, c.dtd + c.body, true, true);
        EXPECT_EQ(0, merged.fatalErrors);
        EXPECT_EQ(c.errors, general.errorsAt.size());
        EXPECT_EQ(general.errorsAt, merged.errorsAt);
    }
}

} // namespace
