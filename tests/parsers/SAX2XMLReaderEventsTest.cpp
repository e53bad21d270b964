// The SAX 2 events a reader makes of documents.
#include <tarkelc/framework/XMLPScanToken.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include "SAXRecorder.hpp"
#include "support/PlatformTest.hpp"

using namespace tarkelc;
using tarkelc_tests::parseText;
using tarkelc_tests::SAXRecorder;
using Events = std::vector<std::string>;

namespace {

class SAX2XMLReaderEventsTest : public tarkelc_tests::PlatformTest {
protected:
    // Parses doc with the recorder in all three roles and returns a copy of everything recorded so
    // far. Nothing is cleared here, so a test that has already recorded events must empty
    // rec.events before it calls this again.
    Events run(const std::string& doc)
    {
        reader.setContentHandler(&rec);
        reader.setLexicalHandler(&rec);
        reader.setErrorHandler(&rec);
        parseText(reader, doc);
        // A non-fatal check, so the events are still returned and compared after a failure; the
        // document is printed to tell which parse went wrong.
        EXPECT_EQ(Events(), rec.errors) << doc;
        return rec.events;
    }

    SAX2XMLReaderImpl reader;
    SAXRecorder rec;
};

// The root mixes a prefixed declaration, a plain attribute, the default declaration and a prefixed
// attribute, so order and lookup are both tested. The plain at has no namespace even though a
// default one is in force, hence {}at beside {urn:d}a.
const char kNsDoc[] =
    "<a xmlns:x='urn:x' at='1' xmlns='urn:d' x:at='2'><x:b xmlns:y='urn:y' y:c='3'/></a>";

TEST_F(SAX2XMLReaderEventsTest, PrefixMappingsEncloseTheirElement)
{
    // Mappings come before the element in attribute order and end after it
    // in reverse order; the xmlns attributes are not among the attributes.
    EXPECT_EQ(Events({"doc", "map x=urn:x", "map =urn:d",
                      "<{urn:d}a|a {}at|at=1 {urn:x}at|x:at=2>",
                      "map y=urn:y", "<{urn:x}b|x:b {urn:y}c|y:c=3>", "</{urn:x}b|x:b>", "unmap y",
                      "</{urn:d}a|a>", "unmap ", "unmap x", "/doc"}),
              run(kNsDoc));
}

TEST_F(SAX2XMLReaderEventsTest, NamespacePrefixesKeepTheXmlnsAttributes)
{
    // Set before the parse begins. The mapping events stay as they were; the declarations merely
    // join the attributes at their places in the tag. A prefixed one such as xmlns:x carries the
    // xmlns URI, while the bare xmlns is expected without any.
    reader.setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, true);
    const std::string ns = "http://www.w3.org/2000/xmlns/";
    EXPECT_EQ(Events({"doc", "map x=urn:x", "map =urn:d",
                      "<{urn:d}a|a {" + ns + "}x|xmlns:x=urn:x {}at|at=1 {}xmlns|xmlns=urn:d"
                      " {urn:x}at|x:at=2>",
                      "map y=urn:y", "<{urn:x}b|x:b {" + ns + "}y|xmlns:y=urn:y {urn:y}c|y:c=3>",
                      "</{urn:x}b|x:b>", "unmap y", "</{urn:d}a|a>", "unmap ", "unmap x", "/doc"}),
              run(kNsDoc));
}

// Attributes before the first declaration stay in place; a second document
// on the same reader reports its own URIs, whatever ids they get.
TEST_F(SAX2XMLReaderEventsTest, DeclarationsAmongAttributesAndNamespacesOfTheNextDocument)
{
    EXPECT_EQ(Events({"doc", "map =urn:one", "map p=urn:p",
                      "<{urn:one}r|r {}a|a=1 {}b|b=2 {urn:p}c|p:c=3>",
                      "<{urn:one}s|s {}d|d=4>", "</{urn:one}s|s>", "</{urn:one}r|r>", "unmap p",
                      "unmap ", "/doc"}),
              run("<r a='1' xmlns='urn:one' b='2' xmlns:p='urn:p' p:c='3'><s d='4'/></r>"));
    // Drops the first document's events but keeps the reader, so whatever it holds over from the
    // first parse would show in the second list.
    rec.events.clear();
    EXPECT_EQ(Events({"doc", "map =urn:two", "<{urn:two}r|r>", "<{urn:two}s|s>", "</{urn:two}s|s>",
                      "</{urn:two}r|r>", "unmap ", "/doc"}),
              run("<r xmlns='urn:two'><s/></r>"));
}

TEST_F(SAX2XMLReaderEventsTest, WithoutNamespacesNamesAreRawAndNothingIsMapped)
{
    // Elements now arrive with an empty URI and an empty local name, only the qualified name being
    // filled. Attributes differ: their raw name also stands as the local name, as in {}x:at|x:at.
    reader.setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
    // Attribute names are not split either.
    EXPECT_EQ(Events({"doc", "<{}|a {}xmlns:x|xmlns:x=urn:x {}at|at=1 {}xmlns|xmlns=urn:d {}x:at|x:at=2>",
                      "<{}|x:b {}xmlns:y|xmlns:y=urn:y {}y:c|y:c=3>", "</{}|x:b>", "</{}|a>", "/doc"}),
              run(kNsDoc));
}

TEST_F(SAX2XMLReaderEventsTest, OnlyContentInsideTheRootIsReported)
{
    // The XML declaration and the line breaks around the root leave no events, but the spaces
    // inside it do, as in "chars: t ". The CDATA text comes as its own chars event between its
    // brackets, and the &amp; reference arrives as a plain ampersand.
    EXPECT_EQ(Events({"doc", "comment: before ", "pi:p|d", "<{}r|r>", "chars: t ", "cdata[",
                      "chars:a<b", "]cdata", "<{}e|e>", "</{}e|e>", "chars:&", "</{}r|r>",
                      "comment:after", "/doc"}),
              run("<?xml version='1.0'?>\n <!-- before -->\n<?p d?>\n<r> t <![CDATA[a<b]]><e/>&amp;</r>"
                  "\n<!--after-->\n\n"));
}

TEST_F(SAX2XMLReaderEventsTest, ALexicalHandlerAloneStillHearsComments)
{
    // With no content handler set, the text x has nowhere to go, yet the brackets of its CDATA
    // section are still reported.
    reader.setLexicalHandler(&rec);
    parseText(reader, "<!--one--><a><![CDATA[x]]><!--two--></a>");
    EXPECT_EQ(Events({"comment:one", "cdata[", "]cdata", "comment:two"}), rec.events);
}

TEST_F(SAX2XMLReaderEventsTest, AProgressiveParseDeliversTheSameEvents)
{
    const std::string doc = "<a><b>x</b><c/></a>";
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "p.xml");
    reader.setContentHandler(&rec);
    XMLPScanToken token;
    ASSERT_TRUE(reader.parseFirst(source, token));
    // The first step reports the document start but stops short of the root element.
    EXPECT_EQ(Events({"doc"}), rec.events);
    int steps = 0;
    while (reader.parseNext(token))
        ++steps;
    // Counts the calls that returned true. More than one shows that the content came in pieces and
    // not in a single step.
    EXPECT_GT(steps, 1);
    EXPECT_EQ(Events({"doc", "<{}a|a>", "<{}b|b>", "chars:x", "</{}b|b>", "<{}c|c>", "</{}c|c>",
                      "</{}a|a>", "/doc"}),
              rec.events);

    // A reset ends the progressive parse: the token is no longer accepted.
    ASSERT_TRUE(reader.parseFirst(source, token));
    reader.parseReset(token);
    EXPECT_THROW(reader.parseNext(token), RuntimeException);
}

TEST_F(SAX2XMLReaderEventsTest, AttributesAreFoundByQualifiedNameAndByExpandedName)
{
    // Looks the attributes up while the callback runs and keeps the answers as strings, so nothing
    // depends on the Attributes object afterwards. As a recorder it also collects errors.
    struct Probe : SAXRecorder {
        void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                          const Attributes& a) override
        {
            // 99 is a value no lookup here can give. The expected "0/2" means that the failed
            // search returned false and set the index to 2, the number of attributes once the
            // xmlns ones are left out.
            XMLSize_t index = 99;
            const bool absentFound = a.getIndex(u"none", index);
            // Lookup by qualified name goes by the spelling: q:at is found, but x:at gives -1
            // although both prefixes stand for urn:x. An empty URI finds the attribute without a
            // namespace, and an index one past the end gives null.
            found = {tarkelc_tests::utf8(a.getValue(u"urn:x", u"at")),
                     tarkelc_tests::utf8(a.getValue(u"", u"at")),
                     tarkelc_tests::utf8(a.getValue(u"q:at")),
                     tarkelc_tests::utf8(a.getType(u"urn:x", u"at")),
                     std::to_string(a.getIndex(u"x:at")),
                     std::to_string(a.getIndex(u"urn:none", u"at")),
                     std::to_string(absentFound) + "/" + std::to_string(index),
                     a.getValue(a.getLength()) ? "value" : "null"};
        }
        std::vector<std::string> found;
    } probe;
    reader.setContentHandler(&probe);
    reader.setErrorHandler(&probe);
    // Both prefixes are bound to one URI; the first attribute with it wins.
    parseText(reader, "<a xmlns:q='urn:x' xmlns:x='urn:x' q:at='Q' at='plain'/>");
    EXPECT_EQ(Events(), probe.errors);
    EXPECT_EQ(Events({"Q", "plain", "Q", "CDATA", "-1", "-1", "0/2", "null"}), probe.found);
}

TEST_F(SAX2XMLReaderEventsTest, FatalErrorWithoutAnErrorHandlerIsThrownToTheCaller)
{
    // No error handler is set here, which is what makes the fatal error leave the parse as an
    // exception.
    reader.setContentHandler(&rec);
    try {
        parseText(reader, "<a>\n<b></a>");
        FAIL() << "no exception";
    } catch (const SAXParseException& e) {
        EXPECT_EQ(2u, e.getLineNumber());
        EXPECT_FALSE(tarkelc_tests::utf8(e.getMessage()).empty());
    }
    // The parse has ended: the reader takes settings again and parses anew.
    EXPECT_NO_THROW(reader.setFeature(XMLUni::fgSAX2CoreNameSpaces, true));
    // The broken parse has left its events in the recorder, and run would return them along with
    // the new ones.
    rec.events.clear();
    EXPECT_EQ(Events({"doc", "<{}a|a>", "</{}a|a>", "/doc"}), run("<a/>"));
}

TEST_F(SAX2XMLReaderEventsTest, ErrorHandlerGetsTheFatalErrorAndTheParseStops)
{
    reader.setContentHandler(&rec);
    reader.setErrorHandler(&rec);
    parseText(reader, "<a>\n  <b></a><c/>");
    // Stops the test if there is no error, since the next line reads the first entry.
    ASSERT_EQ(1u, rec.errors.size());
    // Position 0 means the entry starts with this text. Only the severity and the line are fixed;
    // the column and the message may vary.
    EXPECT_EQ(0u, rec.errors[0].find("fatal: 2:")) << rec.errors[0];
    EXPECT_EQ(1u, reader.getErrorCount());
    // The c element follows the bad end tag, so a start event for it would mean that the parse
    // went on after the fatal error.
    for (const std::string& e : rec.events)
        EXPECT_NE("<{}c|c>", e);
}

} // namespace
