// The serializer: parameters, escaping, namespace fixup, CDATA splitting,
// output encodings and byte order marks, pretty printing, filters and the
// errors it reports.
#include "DOMTestSupport.hpp"
#include "../support/TestFiles.hpp"
#include "../support/TextHelpers.hpp"

#include <tarkelc/dom/DOMConfiguration.hpp>
#include <tarkelc/dom/DOMError.hpp>
#include <tarkelc/dom/DOMErrorHandler.hpp>
#include <tarkelc/dom/DOMLSOutput.hpp>
#include <tarkelc/dom/DOMLSSerializer.hpp>
#include <tarkelc/dom/DOMLSSerializerFilter.hpp>
#include <tarkelc/dom/DOMLocator.hpp>
#include <tarkelc/dom/DOMStringList.hpp>
#include <tarkelc/dom/impl/DOMAttrImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityReferenceImpl.hpp>
#include <tarkelc/dom/impl/DOMNamedNodeMapImpl.hpp>
#include <tarkelc/framework/MemBufFormatTarget.hpp>
#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <fstream>
#include <sstream>
#include <vector>

using namespace tarkelc;
using domtest::domCode;

namespace {

const XMLCh kNSA[] = u"urn:a";
const XMLCh kNSB[] = u"urn:b";
// Attributes set in this namespace are namespace declarations to the DOM, not ordinary attributes;
// the tests use it to declare prefixes by hand.
const XMLCh kXMLNS[] = u"http://www.w3.org/2000/xmlns/";

// Records what the serializer reports and answers it with a fixed value, so that a test can check
// the reports afterwards and steer whether a write goes on. The records grow until a test clears
// them.
class CollectingHandler : public DOMErrorHandler {
public:
    // Severities and messages grow together, so equal indexes belong to one report. A null message
    // is stored as an empty string because a std::u16string cannot be built from null.
    bool handleError(const DOMError& e) override
    {
        severities.push_back(e.getSeverity());
        messages.push_back(e.getMessage() ? e.getMessage() : u"");
        // Checked inside the callback, so a report without a location fails the test that caused
        // it even if that test never looks at locations.
        EXPECT_NE(e.getLocation(), nullptr);
        if (e.getLocation())
            relatedNodes.push_back(e.getLocation()->getRelatedNode());
        return answer;
    }
    int count(DOMError::ErrorSeverity s) const
    {
        int n = 0;
        // The comparison yields 0 or 1, which is added to the count.
        for (auto v : severities)
            n += v == s;
        return n;
    }

    // With true the serializer continues after a warning; with false it stops and write returns
    // false. A fatal error fails the write even when the answer is true.
    bool answer = true;
    std::vector<DOMError::ErrorSeverity> severities;
    std::vector<std::u16string> messages;
    // Borrowed from the document; valid only while the nodes live.
    std::vector<const DOMNode*> relatedNodes;
};

// Gives each test a fresh serializer and output with the collecting handler installed. Settings
// made through config() therefore last for one test, but they do carry over between several writes
// within it.
class SerializerTest : public domtest::DOMTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since impl and doc, used from here on, are its members.
        DOMTest::SetUp();
        serializer = impl->createLSSerializer();
        output = impl->createLSOutput();
        // setParameter takes either a bool or an object pointer; the cast makes plain that the
        // object form is meant. The handler is a member of the fixture and so outlives the
        // serializer, which is released in TearDown.
        config()->setParameter(XMLUni::fgDOMErrorHandler, static_cast<const void*>(&errors));
    }
    void TearDown() override
    {
        // The output and serializer go before the base fixture is torn down, the reverse of the
        // order in SetUp.
        output->release();
        serializer->release();
        DOMTest::TearDown();
    }

    DOMConfiguration* config() { return serializer->getDomConfig(); }

    // The bytes written for node in the encoding; ok receives write's result.
    std::string write(const DOMNode* node, const XMLCh* encoding = u"UTF-8", bool* ok = nullptr)
    {
        // The target lives only for this call, which is why the output is detached from it again
        // before returning. Otherwise the shared output would keep a pointer to a dead object.
        MemBufFormatTarget target;
        output->setByteStream(&target);
        // Set on each call, also when null, so an encoding from an earlier write does not linger.
        // Null leaves the choice to the document.
        output->setEncoding(encoding);
        const bool result = serializer->write(node, output);
        if (ok)
            *ok = result;
        output->setByteStream(nullptr);
        // The length is passed explicitly because UTF-16 and UCS-4 output contains zero bytes.
        // What was written before a failure is returned too, so callers that care must look at ok.
        return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
    }

    DOMElement* element(const XMLCh* name) { return doc->createElement(name); }

    DOMLSSerializer* serializer = nullptr;
    DOMLSOutput* output = nullptr;
    CollectingHandler errors;
};

// What a document without version, encoding or standalone setting gets when written as UTF-8. No
// line break follows unless pretty printing is on.
const char kDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";

// A switch that is only partly supported accepts the value the serializer already follows and
// refuses the other: canonical-form may be set to false but not to true, and whitespace in element
// content the other way round.
TEST_F(SerializerTest, ParametersFollowTheirTable)
{
    struct Case {
        const XMLCh* name;
        bool value;
        short code;  // 0, NOT_FOUND_ERR or NOT_SUPPORTED_ERR
    } cases[] = {
        {XMLUni::fgDOMWRTCanonicalForm, true, DOMException::NOT_SUPPORTED_ERR},
        {XMLUni::fgDOMWRTCanonicalForm, false, 0},
        {XMLUni::fgDOMWRTNormalizeCharacters, true, DOMException::NOT_SUPPORTED_ERR},
        {XMLUni::fgDOMWRTValidation, true, DOMException::NOT_SUPPORTED_ERR},
        {XMLUni::fgDOMWRTWhitespaceInElementContent, false, DOMException::NOT_SUPPORTED_ERR},
        {XMLUni::fgDOMWRTWhitespaceInElementContent, true, 0},
        {XMLUni::fgDOMWRTFormatPrettyPrint, true, 0},
        {XMLUni::fgDOMWRTBOM, true, 0},
        {u"FORMAT-PRETTY-PRINT", true, DOMException::NOT_FOUND_ERR},
        {u"no-such-parameter", true, DOMException::NOT_FOUND_ERR},
        {u"", false, DOMException::NOT_FOUND_ERR},
        {nullptr, false, DOMException::NOT_FOUND_ERR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(domCode([&] { config()->setParameter(c.name, c.value); }), c.code)
            << tarkelc_tests::ascii(c.name);
        // canSetParameter must predict setParameter exactly, so both are driven by the same
        // expected code.
        EXPECT_EQ(config()->canSetParameter(c.name, c.value), c.code == 0);
    }

    // Defaults.
    EXPECT_NE(config()->getParameter(XMLUni::fgDOMWRTDiscardDefaultContent), nullptr);
    // A boolean parameter is read as a pointer: non-null stands for true and null for false. The
    // loop above switched on pretty printing and the byte order mark, so those two are not among
    // the defaults checked here.
    EXPECT_NE(config()->getParameter(XMLUni::fgDOMWRTSplitCdataSections), nullptr);
    EXPECT_NE(config()->getParameter(XMLUni::fgDOMXMLDeclaration), nullptr);
    EXPECT_EQ(config()->getParameter(XMLUni::fgDOMWRTCanonicalForm), nullptr);
    EXPECT_EQ(domCode([&] { config()->getParameter(u"no-such-parameter"); }),
              DOMException::NOT_FOUND_ERR);

    // The error handler is the only object parameter, and its name ignores case.
    EXPECT_EQ(config()->getParameter(u"ERROR-Handler"), &errors);
    // A null handler is a legal value; it removes the handler.
    EXPECT_TRUE(config()->canSetParameter(u"Error-Handler", static_cast<const void*>(nullptr)));
    EXPECT_FALSE(config()->canSetParameter(XMLUni::fgDOMWRTEntities, static_cast<const void*>(nullptr)));
    // A known name given the wrong kind of value is NOT_SUPPORTED_ERR. NOT_FOUND_ERR is kept for
    // names that are not known at all.
    EXPECT_EQ(domCode([&] { config()->setParameter(XMLUni::fgDOMWRTEntities, static_cast<const void*>(&errors)); }),
              DOMException::NOT_SUPPORTED_ERR);

    const DOMStringList* names = config()->getParameterNames();
    // Twelve names are compared in order by the loop below, and the thirteenth, at index 12,
    // separately. Index 13 is past the end and gives null.
    ASSERT_EQ(names->getLength(), 13u);
    const XMLCh* expected[] = {
        XMLUni::fgDOMErrorHandler,          XMLUni::fgDOMWRTCanonicalForm,
        XMLUni::fgDOMWRTDiscardDefaultContent, XMLUni::fgDOMWRTEntities,
        XMLUni::fgDOMWRTFormatPrettyPrint,  XMLUni::fgDOMWRTNormalizeCharacters,
        XMLUni::fgDOMWRTSplitCdataSections, XMLUni::fgDOMWRTValidation,
        XMLUni::fgDOMWRTWhitespaceInElementContent, XMLUni::fgDOMWRTBOM,
        XMLUni::fgDOMXMLDeclaration,        XMLUni::fgDOMWRTTarkelPrettyPrint};
    for (XMLSize_t i = 0; i < 12; ++i)
        EXPECT_EQ(domtest::str(names->item(i)), domtest::str(expected[i])) << i;
    EXPECT_EQ(domtest::str(names->item(12)), domtest::str(XMLUni::fgDOMWellFormed));
    EXPECT_EQ(names->item(13), nullptr);
    EXPECT_TRUE(names->contains(u"entities"));
    // The list compares names exactly, unlike the lookup of the error handler above.
    EXPECT_FALSE(names->contains(u"ENTITIES"));
}

TEST_F(SerializerTest, EscapingInTextAndAttributes)
{
    DOMElement* e = element(u"e");
    // The two contexts escape differently. An attribute value turns tab, line feed and carriage
    // return into references, since a parser would otherwise normalize them to blanks, and escapes
    // the double quote but not the greater-than sign. Text escapes that sign and the carriage
    // return but leaves quotes alone.
    e->setAttribute(u"a", u"t\tl\nq\"g>a&l<c\r");
    e->appendChild(doc->createTextNode(u"x>y&z<\"'\r"));
    EXPECT_EQ(write(e), "<e a=\"t&#x9;l&#xA;q&quot;g>a&amp;l&lt;c&#xD;\">x&gt;y&amp;z&lt;\"'&#xD;</e>");
    EXPECT_TRUE(errors.severities.empty());
}

TEST_F(SerializerTest, NamesAndValuesOfManyLengthsAcrossBufferBoundaries)
{
    // Names short and long, ASCII and not, repeated often enough that the
    // output crosses the formatter's buffer many times; values and text
    // with quotes, line ends and markup characters at varying positions.
    const std::u16string names[] = {u"a", u"n" + std::u16string(30, u'x'), u"m" + std::u16string(31, u'y'),
                                    u"l" + std::u16string(32, u'z'), u"na\u00EFve", u"\u540D\u524D"};
    // A small encoder independent of the library, so the expected bytes do not come from the code
    // under test. It handles single UTF-16 units only; surrogate pairs do not occur in these
    // names. For example U+00EF becomes C3 AF.
    auto utf8 = [](const std::u16string& s) {
        std::string out;
        for (XMLCh c : s) {
            if (c < 0x80)
                out += static_cast<char>(c);
            else if (c < 0x800)
                out += std::string{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
            else
                out += std::string{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)),
                                   char(0x80 | (c & 0x3F))};
        }
        return out;
    };
    DOMElement* root = element(u"root");
    std::string expected = "<root>";
    for (int i = 0; i < 1500; ++i) {
        // The two name indexes repeat every 36 rounds and the padding every 37. As these share no
        // factor, all 36 * 37 = 1332 combinations turn up within the 1500 rounds, which shifts the
        // special characters across the buffer.
        const std::u16string& name = names[i % 6];
        const std::u16string& attName = names[(i / 6) % 6];
        const std::u16string pad(static_cast<std::size_t>(i % 37), u'v');
        DOMElement* e = element(name.c_str());
        e->setAttribute(attName.c_str(), (pad + u"q\"n\nt\t<&>'").c_str());
        e->appendChild(doc->createTextNode((u"<&>\"'\r" + pad).c_str()));
        root->appendChild(e);
        const std::string p(pad.size(), 'v');
        // The same characters are spelled differently on purpose: the greater-than sign stays as
        // it is in the attribute and becomes a reference in the text, and for the double quote it
        // is the reverse.
        expected += "<" + utf8(name) + " " + utf8(attName) + "=\"" + p + "q&quot;n&#xA;t&#x9;&lt;&amp;>'\">" +
                    "&lt;&amp;&gt;\"'&#xD;" + p + "</" + utf8(name) + ">";
    }
    expected += "</root>";
    bool ok = false;
    EXPECT_EQ(write(root, u"UTF-8", &ok), expected);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(errors.severities.empty());

    // The same through an application's target, which sees every block.
    struct StringTarget : XMLFormatTarget {
        std::string bytes;
        int blocks = 0;
        // The block is not null-terminated text; count alone gives its length. Appending in call
        // order rebuilds the stream.
        void writeChars(const XMLByte* const toWrite, const XMLSize_t count, XMLFormatter* const) override
        {
            bytes.append(reinterpret_cast<const char*>(toWrite), count);
            ++blocks;
        }
    } own;
    // Set by hand because the write helper would install its own memory target.
    output->setByteStream(&own);
    output->setEncoding(u"UTF-8");
    EXPECT_TRUE(serializer->write(root, output));
    output->setByteStream(nullptr);
    EXPECT_EQ(own.bytes, expected);
    // Several blocks prove that the output really arrived in pieces, so that the equality above
    // covers the joins between them.
    EXPECT_GT(own.blocks, 4);

    // In a single-byte encoding the same names take that encoding's bytes.
    DOMElement* latin = element(u"na\u00EFve");
    latin->setAttribute(u"\u00E9", u"x");
    latin->appendChild(element(u"na\u00EFve"));
    EXPECT_EQ(write(latin, u"ISO-8859-1"), "<na\xEFve \xE9=\"x\"><na\xEFve/></na\xEFve>");
}

TEST_F(SerializerTest, XmlDeclarationCarriesVersionEncodingAndStandalone)
{
    doc->appendChild(element(u"r"));
    EXPECT_EQ(write(doc), std::string(kDecl) + "<r/>");
    doc->setXmlStandalone(true);
    doc->setXmlVersion(u"1.1");
    // The encoding is written into the declaration with the spelling the caller gave, here in
    // lower case.
    EXPECT_EQ(write(doc, u"utf-8"),
              "<?xml version=\"1.1\" encoding=\"utf-8\" standalone=\"yes\" ?><r/>");
    config()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
    EXPECT_EQ(write(doc), "<r/>");
}

// The order of choice is the output's encoding, then the document's input encoding, then its XML
// encoding, then UTF-8. Each step below adds a stronger source, and the bytes of U+00E9 show which
// one won.
TEST_F(SerializerTest, EncodingComesFromTheOutputThenTheDocument)
{
    doc->appendChild(element(u"r"))->appendChild(doc->createTextNode(u"\u00E9"));
    config()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
    // Nothing is set yet, so UTF-8 applies and the letter takes two bytes.
    EXPECT_EQ(write(doc, nullptr), "<r>\xC3\xA9</r>");
    static_cast<DOMDocumentImpl*>(doc)->setXmlEncoding(u"ISO-8859-1");
    EXPECT_EQ(write(doc, nullptr), "<r>\xE9</r>");
    static_cast<DOMDocumentImpl*>(doc)->setInputEncoding(u"US-ASCII");
    // The input encoding outranks the XML encoding set before. ASCII lacks the letter, so it
    // becomes a reference.
    EXPECT_EQ(write(doc, nullptr), "<r>&#xE9;</r>");
    // The explicit length is needed because the literal contains zero bytes: 8 characters of 2
    // bytes each make 16.
    EXPECT_EQ(write(doc, u"UTF-16BE"), std::string("\0<\0r\0>\0\xE9\0<\0/\0r\0>", 16));

    // The reader's name of a byte order becomes an encoding name a
    // declaration may carry.
    static_cast<DOMDocumentImpl*>(doc)->setInputEncoding(u"UTF-16 (LE)");
    config()->setParameter(XMLUni::fgDOMXMLDeclaration, true);
    const std::string le = write(doc, nullptr);
    // Viewing the bytes as XMLCh fits UTF-16LE on a little-endian host. The declaration is the
    // first 58 units.
    const std::u16string decl(reinterpret_cast<const XMLCh*>(le.data()), le.size() / 2);
    EXPECT_EQ(decl.substr(0, 58), u"<?xml version=\"1.0\" encoding=\"UTF-16LE\" standalone=\"no\" ?>");
}

TEST_F(SerializerTest, EveryIntrinsicEncodingReadsBackAsTheDocument)
{
    DOMElement* r = element(u"r");
    r->setAttribute(u"a", u"\u00E9\u20AC");
    // The last character lies outside the basic plane and is a surrogate pair in the tree. Where
    // the encoding lacks it, the pair must come out as one reference, &#x1F600;, and not as two.
    r->appendChild(doc->createTextNode(u"\u00E9\u20AC\U0001F600"));
    doc->appendChild(r);
    const std::u16string unicode = u"\u00E9\u20AC\U0001F600";
    struct Case {
        const XMLCh* encoding;
        std::u16string attr;
        std::u16string text;
    } cases[] = {
        {u"UTF-8", u"\u00E9\u20AC", unicode},
        {u"UTF-16", u"\u00E9\u20AC", unicode},
        {u"UTF-16LE", u"\u00E9\u20AC", unicode},
        {u"UTF-16BE", u"\u00E9\u20AC", unicode},
        {u"UCS-4", u"\u00E9\u20AC", unicode},
        {u"UCS-4LE", u"\u00E9\u20AC", unicode},
        {u"UCS-4BE", u"\u00E9\u20AC", unicode},
        {u"US-ASCII", u"&#xE9;&#x20AC;", u"&#xE9;&#x20AC;&#x1F600;"},
        {u"ISO-8859-1", u"\u00E9&#x20AC;", u"\u00E9&#x20AC;&#x1F600;"},
        {u"windows-1252", u"\u00E9\u20AC", u"\u00E9\u20AC&#x1F600;"},
        {u"EBCDIC-CP-US", u"\u00E9&#x20AC;", u"\u00E9&#x20AC;&#x1F600;"},
        {u"IBM1047", u"\u00E9&#x20AC;", u"\u00E9&#x20AC;&#x1F600;"},
        {u"IBM1140", u"\u00E9\u20AC", u"\u00E9\u20AC&#x1F600;"},
        {u"TARKEL-XMLCH", u"\u00E9\u20AC", unicode},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const std::string bytes = write(doc, c.encoding, &ok);
        EXPECT_TRUE(ok) << tarkelc_tests::ascii(c.encoding);
        XMLTransService::Codes res;
        // Decoding with the library's own transcoder for the same name lets one expected text
        // serve all encodings, whatever their byte width or order.
        XMLTranscoder* t = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(c.encoding, res, 4096);
        ASSERT_NE(t, nullptr);
        TranscodeFromStr back(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), t);
        // The text has been decoded by the constructor of back, so the transcoder is no longer
        // needed when the result is compared.
        delete t;
        // The declaration names the encoding just as the case spells it, which also proves that it
        // was itself written in that encoding.
        const std::u16string expected = u"<?xml version=\"1.0\" encoding=\"" +
                                        std::u16string(c.encoding) +
                                        u"\" standalone=\"no\" ?><r a=\"" + c.attr + u"\">" +
                                        c.text + u"</r>";
        EXPECT_EQ(std::u16string(back.str(), back.length()), expected);
    }
    EXPECT_TRUE(errors.severities.empty());
}

TEST_F(SerializerTest, ByteOrderMarkByEncoding)
{
    doc->appendChild(element(u"r"));
    config()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
    config()->setParameter(XMLUni::fgDOMWRTBOM, true);
    // The mark depends on the encoding and not on its spelling, so aliases such as utf8 and
    // "UTF-16 (BE)" are included. The names that state no byte order are expected to give the
    // little-endian mark.
    struct Case {
        const XMLCh* encoding;
        std::string bom;
    } cases[] = {
        {u"UTF-8", "\xEF\xBB\xBF"},
        {u"utf8", "\xEF\xBB\xBF"},
        {u"UTF-16LE", "\xFF\xFE"},
        {u"UTF-16 (BE)", "\xFE\xFF"},
        {u"UTF-16", "\xFF\xFE"},
        {u"ucs-2", "\xFF\xFE"},
        {u"UCS-4LE", std::string("\xFF\xFE\0\0", 4)},
        {u"UCS-4BE", std::string("\0\0\xFE\xFF", 4)},
        {u"UTF-32", std::string("\xFF\xFE\0\0", 4)},
        {u"ISO-8859-1", ""},
    };
    for (const Case& c : cases) {
        const std::string out = write(doc, c.encoding);
        EXPECT_EQ(out.substr(0, c.bom.size()), c.bom) << tarkelc_tests::ascii(c.encoding);
        EXPECT_GT(out.size(), c.bom.size());
        // Comparing an empty prefix would always succeed, so an encoding without a mark is checked
        // against the complete output.
        if (c.bom.empty()) {
            EXPECT_EQ(out, "<r/>");
        }
    }
    // Only a document gets one.
    EXPECT_EQ(write(doc->getDocumentElement()), "<r/>");
}

TEST_F(SerializerTest, WriteToStringIsUtf16WithoutByteOrderMark)
{
    doc->appendChild(element(u"r"))->appendChild(doc->createTextNode(u"\u20AC"));
    // Switched on deliberately: writeToString must leave the mark out of the string and yet leave
    // the parameter set, as checked after the call.
    config()->setParameter(XMLUni::fgDOMWRTBOM, true);
    XMLCh* text = serializer->writeToString(doc);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text),
              u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\" ?><r>\u20AC</r>");
    // The caller owns the returned string and has to release it.
    XMLString::release(&text);
    EXPECT_NE(config()->getParameter(XMLUni::fgDOMWRTBOM), nullptr);

    // A failed write gives null and keeps the setting too.
    doc->getDocumentElement()->appendChild(doc->createCDATASection(u"]]>"));
    // With splitting off, the end marker in the data is a fatal error, an easy way to make the
    // write fail halfway.
    config()->setParameter(XMLUni::fgDOMWRTSplitCdataSections, false);
    EXPECT_EQ(serializer->writeToString(doc), nullptr);
    EXPECT_NE(config()->getParameter(XMLUni::fgDOMWRTBOM), nullptr);
}

// The marker is cut between its brackets and the greater-than sign. For a]]>b the first section
// holds a]] and the second >b, so neither contains a complete marker and a parser reading both
// gets the original data. One warning is reported for each cut.
TEST_F(SerializerTest, CdataSectionsAreSplitAtTheirEndMarker)
{
    struct Case {
        const XMLCh* data;
        const char* expected;
        int warnings;
    } cases[] = {
        {u"plain <&>", "<![CDATA[plain <&>]]>", 0},
        {u"", "<![CDATA[]]>", 0},
        {u"a]]>b", "<![CDATA[a]]]]><![CDATA[>b]]>", 1},
        {u"]]>]]>", "<![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]>", 2},
    };
    for (const Case& c : cases) {
        // Only the severities are cleared for each row. The messages pile up, and the check after
        // the loop reads the last of them.
        errors.severities.clear();
        bool ok = false;
        EXPECT_EQ(write(doc->createCDATASection(c.data), u"UTF-8", &ok), c.expected);
        EXPECT_TRUE(ok);
        EXPECT_EQ(errors.count(DOMError::DOM_SEVERITY_WARNING), c.warnings);
    }
    EXPECT_EQ(errors.messages.back(), u"nested CDATA sections");
}

TEST_F(SerializerTest, UnsplitCdataWithEndMarkerFailsTheWrite)
{
    config()->setParameter(XMLUni::fgDOMWRTSplitCdataSections, false);
    DOMElement* e = element(u"e");
    DOMNode* cdata = e->appendChild(doc->createCDATASection(u"x]]>y"));
    bool ok = true;
    write(e, u"UTF-8", &ok);
    // The handler answered true, but a fatal error cannot be overruled by it.
    EXPECT_FALSE(ok);
    ASSERT_EQ(errors.severities.size(), 1u);
    EXPECT_EQ(errors.severities[0], DOMError::DOM_SEVERITY_FATAL_ERROR);
    EXPECT_EQ(errors.messages[0], u"nested CDATA sections");
    // The report points to the section itself, not to the element that was passed to write.
    EXPECT_EQ(errors.relatedNodes[0], cdata);
}

TEST_F(SerializerTest, UnrepresentableCharacterLeavesTheCdataSection)
{
    bool ok = false;
    // References are not recognized inside a CDATA section, so the section is closed, the
    // reference written, and a new one opened only if data follows. Hence b gets its own section
    // and nothing is opened after the last character. The surrogate pair counts as one character
    // and gives one warning.
    EXPECT_EQ(write(doc->createCDATASection(u"a\u20ACb\U0001F600"), u"ISO-8859-1", &ok),
              "<![CDATA[a]]>&#x20AC;<![CDATA[b]]>&#x1F600;");
    EXPECT_TRUE(ok);
    ASSERT_EQ(errors.severities.size(), 2u);
    EXPECT_EQ(errors.severities[0], DOMError::DOM_SEVERITY_WARNING);
    EXPECT_EQ(errors.messages[0], u"unrepresentable character");

    // A handler that answers false to the warning stops the write.
    errors.answer = false;
    write(doc->createCDATASection(u"\u20AC"), u"ISO-8859-1", &ok);
    EXPECT_FALSE(ok);
}

TEST_F(SerializerTest, NamespaceDeclarationsAreFixedUp)
{
    // Created with a namespace but without any xmlns attribute, so both declarations in the output
    // are added by the serializer. They come before the ordinary attributes, and the child needs
    // none because p is already bound to the same namespace.
    DOMElement* root = doc->createElementNS(kNSA, u"p:root");
    root->setAttributeNS(kNSB, u"q:att", u"v");
    root->appendChild(doc->createElementNS(kNSA, u"p:kid"));
    EXPECT_EQ(write(root),
              "<p:root xmlns:p=\"urn:a\" xmlns:q=\"urn:b\" q:att=\"v\"><p:kid/></p:root>");

    // A declaring attribute already present is written once.
    DOMElement* declared = doc->createElementNS(kNSA, u"p:d");
    declared->setAttributeNS(kXMLNS, u"xmlns:p", kNSA);
    // A declaration's value is escaped like that of other attributes. The prefix z is kept
    // although no name uses it.
    declared->setAttributeNS(kXMLNS, u"xmlns:z", u"urn:z&\"");
    EXPECT_EQ(write(declared), "<p:d xmlns:p=\"urn:a\" xmlns:z=\"urn:z&amp;&quot;\"/>");

    // A default namespace is undeclared for a child in no namespace, and a
    // child rebinding a prefix gets its own declaration.
    DOMElement* def = doc->createElementNS(kNSA, u"d");
    // Without xmlns="" the child would fall into urn:a when read back.
    def->appendChild(doc->createElementNS(nullptr, u"plain"));
    def->appendChild(doc->createElementNS(kNSB, u"p:other"))->appendChild(doc->createElementNS(kNSB, u"p:same"));
    EXPECT_EQ(write(def), "<d xmlns=\"urn:a\"><plain xmlns=\"\"/><p:other xmlns:p=\"urn:b\"><p:same/></p:other></d>");

    // The xml namespace is never declared, for attributes or elements.
    EXPECT_EQ(write(doc->createElementNS(u"http://www.w3.org/XML/1998/namespace", u"xml:e")),
              "<xml:e/>");
    DOMElement* lang = element(u"l");
    lang->setAttributeNS(u"http://www.w3.org/XML/1998/namespace", u"xml:lang", u"en");
    EXPECT_EQ(write(lang), "<l xml:lang=\"en\"/>");
}

TEST_F(SerializerTest, NamespaceBindingsEndWithTheirElement)
{
    // A rebinding in one child does not outlive it.
    DOMElement* root = doc->createElementNS(u"urn:1", u"p:root");
    // The inner element relies on the new binding of p, while p:c after it relies on the old one.
    // If the binding leaked, p:c would get a needless declaration; if it ended too early, p:in
    // would.
    root->appendChild(doc->createElementNS(u"urn:2", u"p:b"))->appendChild(doc->createElementNS(u"urn:2", u"p:in"));
    root->appendChild(doc->createElementNS(u"urn:1", u"p:c"));
    EXPECT_EQ(write(root), "<p:root xmlns:p=\"urn:1\"><p:b xmlns:p=\"urn:2\"><p:in/></p:b><p:c/></p:root>");

    // Declares prefix0.. prefix<count-1>, each bound to uriBase + its prefix.
    const auto declare = [](DOMElement* e, const char16_t* prefix, int count, const char16_t* uriBase) {
        for (int i = 0; i < count; ++i) {
            // For prefix p, index 150 and base urn:i this declares p150 as urn:ip150, the
            // namespace the first child below is created in.
            const std::u16string n = prefix + tarkelc_tests::wide(std::to_string(i));
            e->setAttributeNS(kXMLNS, (u"xmlns:" + n).c_str(), (uriBase + n).c_str());
        }
    };
    // Many prefixes in scope at once: each is found again where it is
    // bound, and one bound to another namespace is declared anew.
    DOMElement* many = element(u"many");
    declare(many, u"p", 300, u"urn:i");
    many->appendChild(doc->createElementNS(u"urn:ip150", u"p150:k"));
    // Here p7 is already bound to urn:ip7, so the different namespace forces a fresh declaration
    // on this child.
    many->appendChild(doc->createElementNS(u"urn:other", u"p7:k"));
    many->appendChild(doc->createElementNS(u"urn:ip299", u"p299:k"));
    const std::string out = write(many);
    std::size_t decls = 0;
    // Counts the declarations by their text. The 300 made above plus the one for p7 give 301; a
    // lookup that missed a bound prefix would push the count higher.
    for (std::size_t at = out.find("xmlns:"); at != std::string::npos; at = out.find("xmlns:", at + 1))
        ++decls;
    EXPECT_EQ(decls, 301u);
    EXPECT_NE(out.find("><p150:k/><p7:k xmlns:p7=\"urn:other\"/><p299:k/></many>"), std::string::npos) << out;

    // The same again, and bindings made inside a child end with it, also
    // when there were enough of them to regroup the others.
    EXPECT_EQ(write(many), out);
    DOMElement* outer = doc->createElementNS(u"urn:1", u"p:outer");
    DOMElement* wide = static_cast<DOMElement*>(outer->appendChild(element(u"wide")));
    // Hides the outer p within this element, just before 600 further bindings are added around it.
    wide->setAttributeNS(kXMLNS, u"xmlns:p", u"urn:2");
    declare(wide, u"q", 600, u"urn:");
    wide->appendChild(doc->createElementNS(u"urn:q5", u"q5:in"));
    wide->appendChild(doc->createElementNS(u"urn:2", u"p:deep"));
    // The prefix q5 was bound only inside wide, so it must be declared again here. The last child
    // uses p, which has to mean urn:1 again and so needs no declaration.
    outer->appendChild(doc->createElementNS(u"urn:q5", u"q5:after"));
    outer->appendChild(doc->createElementNS(u"urn:1", u"p:last"));
    const std::string nested = write(outer);
    EXPECT_NE(nested.find("\"><q5:in/><p:deep/></wide><q5:after xmlns:q5=\"urn:q5\"/><p:last/></p:outer>"),
              std::string::npos)
        << nested;
    // The first small tree must still come out the same after the large ones, as the serializer is
    // reused.
    EXPECT_EQ(write(root), "<p:root xmlns:p=\"urn:1\"><p:b xmlns:p=\"urn:2\"><p:in/></p:b><p:c/></p:root>");
}

TEST_F(SerializerTest, DefaultAttributesAreDiscardedUnlessAsked)
{
    DOMElement* e = element(u"e");
    e->setAttribute(u"given", u"1");
    e->setAttribute(u"dflt", u"2");
    // Marks the attribute as one supplied by default, not given in the document. The setter
    // belongs to the implementation class, hence the cast.
    static_cast<DOMAttrImpl*>(e->getAttributeNode(u"dflt"))->setSpecified(false);
    EXPECT_EQ(write(e), "<e given=\"1\"/>");
    config()->setParameter(XMLUni::fgDOMWRTDiscardDefaultContent, false);
    // Attributes come out in name order, not in the order they were set, so dflt precedes given.
    EXPECT_EQ(write(e), "<e dflt=\"2\" given=\"1\"/>");
    // The DOM recommendation's spelling of the name reaches the same setting.
    config()->setParameter(u"discard-default-content", true);
    EXPECT_EQ(write(e), "<e given=\"1\"/>");
}

TEST_F(SerializerTest, PrettyPrintingOfMixedContent)
{
    DOMElement* root = element(u"root");
    doc->appendChild(root);
    DOMElement* a = element(u"a");
    root->appendChild(a);
    a->appendChild(doc->createTextNode(u"text"));
    a->appendChild(element(u"b"));
    a->appendChild(doc->createTextNode(u"more"));
    root->appendChild(element(u"c"));
    root->appendChild(doc->createComment(u"x"));
    DOMElement* inl = element(u"i");
    inl->appendChild(doc->createTextNode(u"t"));
    inl->appendChild(doc->createComment(u"inline"));
    root->appendChild(inl);
    config()->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);

    config()->setParameter(XMLUni::fgDOMWRTTarkelPrettyPrint, false);
    // An element begins a new line even after text, while text never does. A comment begins one
    // after an element but stays on the line after text. An end tag gets its own line only if a
    // line was begun inside the element, which is why a closes on a new line and i does not.
    EXPECT_EQ(write(doc), std::string(kDecl) +
                              "\n<root>\n  <a>text\n    <b/>more\n  </a>\n  <c/>\n  <!--x-->\n"
                              "  <i>t<!--inline--></i>\n</root>\n");

    // First-level elements are set apart by an empty line.
    config()->setParameter(XMLUni::fgDOMWRTTarkelPrettyPrint, true);
    // An element written on its own starts a line too.
    EXPECT_EQ(write(root->getFirstChild()->getNextSibling()), "\n<c/>");
    EXPECT_EQ(write(doc), std::string(kDecl) +
                              "\n<root>\n\n  <a>text\n    <b/>more\n  </a>\n\n  <c/>\n\n  <!--x-->\n\n"
                              "  <i>t<!--inline--></i>\n\n</root>\n");

    // The separator set with setNewLine is used instead of the line feed.
    serializer->setNewLine(u"\r\n");
    config()->setParameter(XMLUni::fgDOMWRTTarkelPrettyPrint, false);
    DOMElement* small = element(u"s");
    small->appendChild(element(u"t"));
    // A trailing line break is written after a document only, so a single element ends with its
    // tag. The separator in force also replaces the break at the start.
    EXPECT_EQ(write(small), "\r\n<s>\r\n  <t/>\r\n</s>");
    EXPECT_EQ(domtest::str(serializer->getNewLine()), u"\r\n");
}

TEST_F(SerializerTest, PrettyPrintingKeepsTheIndentationOfTextBeforeATag)
{
    DOMElement* root = element(u"root");
    doc->appendChild(root);
    // The text already ends with a line break and blanks, so the serializer must not add its own
    // in front of k. Otherwise each round of reading and printing would insert more space.
    root->appendChild(doc->createTextNode(u"\n  "));
    DOMElement* k = element(u"k");
    root->appendChild(k);
    k->appendChild(doc->createTextNode(u"v\n      "));
    k->appendChild(element(u"deep"));
    root->appendChild(doc->createTextNode(u"\n"));
    config()->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
    config()->setParameter(XMLUni::fgDOMWRTTarkelPrettyPrint, false);
    config()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
    // No line was begun inside k, so its end tag follows on the same line.
    EXPECT_EQ(write(doc), "\n<root>\n  <k>v\n      <deep/></k>\n</root>\n");
}

class NameFilter : public DOMLSSerializerFilter {
public:
    FilterAction acceptNode(const DOMNode* node) const override
    {
        // The method is const, so the counter is mutable.
        ++calls;
        const std::u16string name = node->getNodeName();
        // Rejecting removes a node with everything below it. Skipping removes only the node itself
        // and keeps its children, which move up to its place in the output.
        if (name == u"drop" || name == u"secret")
            return FILTER_REJECT;
        if (name == u"skip")
            return FILTER_SKIP;
        return FILTER_ACCEPT;
    }
    ShowType getWhatToShow() const override { return show; }

    // The mask decides which kinds of node are passed to acceptNode at all; the others are written
    // unasked.
    ShowType show = SHOW_ELEMENT | SHOW_ATTRIBUTE;
    mutable int calls = 0;
};

TEST_F(SerializerTest, FilterRejectsSkipsAndAccepts)
{
    DOMElement* r = element(u"r");
    r->appendChild(element(u"drop"))->appendChild(element(u"x"));
    r->appendChild(element(u"skip"))->appendChild(element(u"y"));
    DOMElement* z = element(u"z");
    z->setAttribute(u"secret", u"1");
    z->setAttribute(u"ok", u"2");
    r->appendChild(z);
    r->appendChild(doc->createTextNode(u"t"));
    NameFilter filter;
    serializer->setFilter(&filter);
    EXPECT_EQ(serializer->getFilter(), &filter);
    // x disappears together with drop, while y survives skip. The text t is outside the mask and
    // is written as it stands.
    EXPECT_EQ(write(r), "<r><y/><z ok=\"2\"/>t</r>");
    // r, drop, skip, y, z and its two attributes: the rejected subtree is not asked.
    EXPECT_EQ(filter.calls, 7);

    // Kinds outside the mask are not asked about.
    filter.show = DOMNodeFilter::SHOW_TEXT;
    filter.calls = 0;
    EXPECT_EQ(write(r), "<r><drop><x/></drop><skip><y/></skip><z ok=\"2\" secret=\"1\"/>t</r>");
    EXPECT_EQ(filter.calls, 1);
}

TEST_F(SerializerTest, EntityReferencesWithEntitiesOnAndOff)
{
    DOMDocumentImpl* d = static_cast<DOMDocumentImpl*>(doc);
    DOMDocumentType* dt = doc->createDocumentType(u"r");
    doc->appendChild(dt);
    DOMElement* r = element(u"r");
    doc->appendChild(r);
    // Checking is off while the test builds by hand what a parser would build, and is switched on
    // again before writing.
    d->setErrorChecking(false);
    static_cast<DOMDocumentTypeImpl*>(dt)->fEntities->setNamedItem(doc->createEntity(u"known"));
    DOMEntityReference* known = d->createEntityReferenceByParser(u"known");
    r->appendChild(known);
    // The content of an entity reference is read-only, so it is unlocked with its subtree to add
    // the text and locked again afterwards.
    static_cast<DOMEntityReferenceImpl*>(known)->setReadOnly(false, true);
    known->appendChild(doc->createTextNode(u"expansion<"));
    static_cast<DOMEntityReferenceImpl*>(known)->setReadOnly(true, true);
    r->appendChild(d->createEntityReferenceByParser(u"unknown"));
    d->setErrorChecking(true);
    config()->setParameter(XMLUni::fgDOMXMLDeclaration, false);

    // With entities on, as by default, references are written by name and the stored expansion is
    // not used.
    EXPECT_EQ(write(doc), "<!DOCTYPE r><r>&known;&unknown;</r>");
    config()->setParameter(XMLUni::fgDOMWRTEntities, false);
    // With entities off the children replace the reference, escaped like other text. The unknown
    // one has no children and no entity in the map, so it stays a reference and does not vanish.
    EXPECT_EQ(write(doc), "<!DOCTYPE r><r>expansion&lt;&unknown;</r>");
}

TEST_F(SerializerTest, DocumentTypeProcessingInstructionAndComment)
{
    DOMDocumentImpl* d = static_cast<DOMDocumentImpl*>(doc);
    DOMDocumentType* dt = doc->createDocumentType(u"r", u"-//P//EN", u"r.dtd");
    // The internal subset is kept as source text and is written back without escaping, so its
    // markup stays markup.
    static_cast<DOMDocumentTypeImpl*>(dt)->setInternalSubset(u"<!ENTITY e \"v\">");
    doc->appendChild(dt);
    doc->appendChild(doc->createProcessingInstruction(u"pi", u"some data"));
    doc->appendChild(doc->createComment(u" c "));
    DOMElement* r = doc->createElement(u"r");
    doc->appendChild(r);
    r->appendChild(doc->createProcessingInstruction(u"empty", u""));
    config()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
    // The processing instruction without data has no blank after its target.
    EXPECT_EQ(write(doc), "<!DOCTYPE r PUBLIC \"-//P//EN\" \"r.dtd\" [<!ENTITY e \"v\">]>"
                          "<?pi some data?><!-- c --><r><?empty?></r>");

    DOMDocumentType* sys = doc->createDocumentType(u"s", nullptr, u"s.dtd");
    EXPECT_EQ(write(sys), "<!DOCTYPE s SYSTEM \"s.dtd\">");
    // This type was never put into the document, so the test releases it itself.
    sys->release();

    // A public id needs a system id.
    DOMDocumentType* pub = doc->createDocumentType(u"p", u"-//P//EN", nullptr);
    bool ok = true;
    // The XML grammar has no form with a public id alone, so the node is refused with a fatal
    // error and no incomplete declaration is passed off as a success.
    write(pub, u"UTF-8", &ok);
    EXPECT_FALSE(ok);
    ASSERT_FALSE(errors.messages.empty());
    EXPECT_EQ(errors.messages.back(), u"unrecognized node type");
    pub->release();
    (void)d;
}

TEST_F(SerializerTest, UnknownNodeKindsAndNodesOnTheirOwn)
{
    bool ok = true;
    // A notation has no markup of its own in document content, so it stands for the node kinds
    // that cannot be written.
    DOMNode* notation = doc->createNotation(u"n");
    write(notation, u"UTF-8", &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], u"unrecognized node type");
    EXPECT_EQ(errors.severities[0], DOMError::DOM_SEVERITY_FATAL_ERROR);

    DOMAttr* ns = doc->createAttributeNS(kNSA, u"p:n");
    ns->setValue(u"a\"b");
    // A lone attribute has no element to carry a declaration, so its namespace is given in braces
    // before the local name and the prefix is dropped. This form is not XML markup.
    EXPECT_EQ(write(ns), "{urn:a}n=\"a&quot;b\"");
    DOMAttr* plain = doc->createAttribute(u"plain");
    plain->setValue(u"v");
    EXPECT_EQ(write(plain), "plain=\"v\"");

    DOMDocumentFragment* frag = doc->createDocumentFragment();
    frag->appendChild(element(u"a"));
    frag->appendChild(doc->createTextNode(u"b"));
    // A fragment has no tag; its children are written one after the other.
    EXPECT_EQ(write(frag), "<a/>b");
}

TEST_F(SerializerTest, EncodingAndNameFailuresAreFatalErrors)
{
    doc->appendChild(element(u"r"));
    bool ok = true;
    write(doc, u"no-such-encoding", &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], u"unable to create converter for 'no-such-encoding' encoding");
    EXPECT_EQ(errors.severities[0], DOMError::DOM_SEVERITY_FATAL_ERROR);

    // A name the encoding cannot write cannot become a reference.
    errors.messages.clear();
    DOMElement* named = element(u"n\u00E9");
    // A character reference is allowed in content but not within a name, so there is no fallback
    // as there is for text. Writing one here would give output that no parser accepts, so the
    // write fails instead.
    const std::string out = write(named, u"US-ASCII", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(out.find("&#"), std::string::npos) << out;
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find(u"not representable"), std::u16string::npos);

    // Without an error handler the result still tells.
    config()->setParameter(XMLUni::fgDOMErrorHandler, static_cast<const void*>(nullptr));
    write(named, u"US-ASCII", &ok);
    EXPECT_FALSE(ok);
    // A null node is answered with false and does not crash, also without a handler to tell.
    EXPECT_FALSE(serializer->write(nullptr, output));
}

TEST_F(SerializerTest, WriteToUriAndSystemIdOutputs)
{
    tarkelc_tests::TempDir dir;
    const std::string path = dir.file("out.xml");
    doc->appendChild(element(u"r"));
    // A plain file path without a scheme is accepted as well. The transcoded string belongs to the
    // test and is released after the call.
    XMLCh* uri = XMLString::transcode(path.c_str());
    EXPECT_TRUE(serializer->writeToURI(doc, uri));
    XMLString::release(&uri);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // The file can be read at once, so writeToURI has finished and flushed it by the time it
    // returns.
    EXPECT_EQ(content.str(), std::string(kDecl) + "<r/>");

    // An output with neither a stream nor a system id cannot be written.
    DOMLSOutput* empty = impl->createLSOutput();
    EXPECT_FALSE(serializer->write(doc, empty));
    empty->release();
}

TEST_F(SerializerTest, WriteToFileURIWritesItsPath)
{
    tarkelc_tests::TempDir dir;
    doc->appendChild(element(u"r"));
    const std::string expected = std::string(kDecl) + "<r/>";
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        // Reading through the buffer leaves the stream's state as opening left it, so the test
        // tells a file that could not be opened from one with content.
        return in ? content.str() : std::string("<missing>");
    };
    struct Case {
        std::string uri;
        std::string file;
    };
    // The paths from dir are appended directly after the host part, which is either absent or
    // localhost. Escapes are decoded to bytes: %20 becomes a blank and %C3%A9 the UTF-8 form of
    // one accented letter.
    const Case cases[] = {
        {"file://" + dir.file("plain.xml"), dir.file("plain.xml")},
        {"file://localhost" + dir.file("host.xml"), dir.file("host.xml")},
        {"file://" + dir.file("a%20b%C3%A9.xml"), dir.file("a b\xC3\xA9.xml")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        XMLCh* uri = XMLString::transcode(c.uri.c_str());
        EXPECT_TRUE(serializer->writeToURI(doc, uri));
        XMLString::release(&uri);
        EXPECT_EQ(read(c.file), expected);
    }
    EXPECT_TRUE(errors.severities.empty());

    // Other schemes and broken escapes are refused through the error handler.
    for (const char16_t* refused : {u"http://example.org/out.xml", u"ftp://example.org/out.xml",
                                    u"file://otherhost/tmp/out.xml"}) {
        // Cleared in each round so that exactly one fatal error is counted for each address. The
        // third is a file address, refused because its host is not the local one.
        errors.severities.clear();
        EXPECT_FALSE(serializer->writeToURI(doc, refused));
        ASSERT_EQ(errors.count(DOMError::DOM_SEVERITY_FATAL_ERROR), 1) << tarkelc_tests::ascii(refused);
    }
    errors.severities.clear();
    XMLCh* broken = XMLString::transcode(("file://" + dir.file("bad%zz.xml")).c_str());
    EXPECT_FALSE(serializer->writeToURI(doc, broken));
    XMLString::release(&broken);
    EXPECT_EQ(errors.count(DOMError::DOM_SEVERITY_FATAL_ERROR), 1);
    // The broken escape must not be taken literally either, so no file may appear under the
    // undecoded name.
    EXPECT_EQ(read(dir.file("bad%zz.xml")), "<missing>");
}

TEST_F(SerializerTest, DeepTreesDoNotExhaustTheStack)
{
    const int depth = 200000;
    DOMNode* top = element(u"d");
    // The tree is built from the innermost element outwards; after the loop top is the outermost
    // of 200000. Both the write and the later release of the document have to cope with this
    // depth.
    for (int i = 1; i < depth; ++i) {
        DOMNode* parent = element(u"d");
        parent->appendChild(top);
        top = parent;
    }
    doc->appendChild(top);
    config()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
    bool ok = false;
    const std::string out = write(doc, u"UTF-8", &ok);
    EXPECT_TRUE(ok);
    // Every element but the innermost takes 3 bytes for its start tag and 4 for its end tag, and
    // the innermost takes 4 as an empty tag: 199999 * 7 + 4 = 1399997.
    EXPECT_EQ(out.size(), static_cast<size_t>(depth - 1) * 7 + 4);
    // All start tags come before the empty tag, so it begins at 199999 * 3 = 599997.
    EXPECT_EQ(out.find("<d/>"), static_cast<size_t>(depth - 1) * 3);
}

} // namespace
