// The serializer writes only markup that reads back to the tree it came
// from: with "well-formed" on (the default) content that cannot be written
// so is reported as an error, left out, and the write answers false.
#include "DOMTestSupport.hpp"

#include <tarkelc/dom/DOMConfiguration.hpp>
#include <tarkelc/dom/DOMError.hpp>
#include <tarkelc/dom/DOMErrorHandler.hpp>
#include <tarkelc/dom/DOMLSOutput.hpp>
#include <tarkelc/dom/DOMNodeList.hpp>
#include <tarkelc/dom/DOMLSSerializer.hpp>
#include <tarkelc/dom/DOMStringList.hpp>
#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tarkelc/framework/MemBufFormatTarget.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace tarkelc;

namespace {

// Keeps only the severity of each error. Answering true asks the serializer to go on, so one write
// can record several errors.
class Recorder : public DOMErrorHandler {
public:
    bool handleError(const DOMError& e) override
    {
        severities.push_back(e.getSeverity());
        return true;
    }
    std::vector<DOMError::ErrorSeverity> severities;
};

class WellFormedOutputTest : public domtest::DOMTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since it initializes the platform and makes the impl and
        // doc used below.
        DOMTest::SetUp();
        serializer = impl->createLSSerializer();
        output = impl->createLSOutput();
        // The configuration holds a bare pointer to the recorder, which is a member of the fixture
        // and so outlives the serializer released in TearDown.
        serializer->getDomConfig()->setParameter(XMLUni::fgDOMErrorHandler,
                                                 static_cast<const void*>(&errors));
        // Without the declaration the expected strings start at the doctype or the root element.
        serializer->getDomConfig()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
        root = doc->createElement(u"r");
        doc->appendChild(root);
    }
    void TearDown() override
    {
        // Both go before the base TearDown, which releases the document and terminates the
        // platform.
        output->release();
        serializer->release();
        DOMTest::TearDown();
    }

    // Returns the raw bytes of the document in the given encoding. The length is passed explicitly
    // because UTF-16 output holds zero bytes.
    std::string write(bool& ok, const XMLCh* encoding = u"UTF-8")
    {
        MemBufFormatTarget target;
        output->setByteStream(&target);
        output->setEncoding(encoding);
        ok = serializer->write(doc, output);
        // The target is local while the output object lives on to the next call, so the pointer
        // must not stay behind.
        output->setByteStream(nullptr);
        return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
    }

    // The number of errors a namespace-aware parse of text reports, and
    // (when asked) the number of elements named "injected" in its tree.
    static XMLSize_t parseErrors(const std::string& text, XMLSize_t* injected = nullptr)
    {
        TarkelDOMParser parser;
        parser.setDoNamespaces(true);
        MemBufInputSource in(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "out");
        parser.parse(in);
        if (injected)
            *injected = parser.getDocument()->getElementsByTagName(u"injected")->getLength();
        return parser.getErrorCount();
    }

    DOMLSSerializer* serializer = nullptr;
    DOMLSOutput* output = nullptr;
    // Owned by doc once appended, so it is never released on its own.
    DOMElement* root = nullptr;
    Recorder errors;
};

// The count is of handler calls in one write, not of bad nodes: a single element with two
// conflicting attributes gives 2.
struct BadCase {
    const char* what;
    std::function<void(DOMDocument*, DOMElement*)> build;
    int expectedErrors;
};

TEST_F(WellFormedOutputTest, ContentThatCannotBeWrittenIsReportedAndLeftOut)
{
    const XMLCh kLone[] = {u'a', 0xD800, u'b', 0};
    const XMLCh kLoneLow[] = {0xDC00, 0};
    const XMLCh kControl[] = {u'x', 0x0001, 0};
    const XMLCh kFFFE[] = {0xFFFE, 0};
    // Fifteen letters, then the high surrogate as the sixteenth and last unit, with no unit after
    // it that could complete the pair.
    const XMLCh kLoneAtEnd[] = {u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k',
                                u'l', u'm', u'n', u'o', 0xDBFF, 0};
    // Written raw, the first comment would give <!----><injected/><!---->, which parses without
    // error but holds an extra element. The lambdas capturing by reference use the arrays above,
    // which live as long as this table.
    const std::vector<BadCase> cases = {
        {"comment closing early",
         [](DOMDocument* d, DOMElement* r) { r->appendChild(d->createComment(u"--><injected/><!--")); }, 1},
        {"comment ending in a dash",
         [](DOMDocument* d, DOMElement* r) { r->appendChild(d->createComment(u"a-")); }, 1},
        {"PI data closing early",
         [](DOMDocument* d, DOMElement* r) {
             // Raw output would be <?t ?><injected/><?t ?>, again well-formed markup for a
             // different tree.
             r->appendChild(d->createProcessingInstruction(u"t", u"?><injected/><?t "));
         }, 1},
        {"PI target xml",
         [](DOMDocument* d, DOMElement* r) { r->appendChild(d->createProcessingInstruction(u"XmL", u"v")); }, 1},
        {"lone high surrogate in text",
         [&](DOMDocument* d, DOMElement* r) { r->appendChild(d->createTextNode(kLone)); }, 1},
        {"lone low surrogate in text",
         [&](DOMDocument* d, DOMElement* r) { r->appendChild(d->createTextNode(kLoneLow)); }, 1},
        {"high surrogate ending a long text",
         [&](DOMDocument* d, DOMElement* r) { r->appendChild(d->createTextNode(kLoneAtEnd)); }, 1},
        {"control character in text",
         [&](DOMDocument* d, DOMElement* r) { r->appendChild(d->createTextNode(kControl)); }, 1},
        {"U+FFFE in an attribute value",
         [&](DOMDocument*, DOMElement* r) { r->setAttribute(u"a", kFFFE); }, 1},
        {"control character in CDATA",
         [&](DOMDocument* d, DOMElement* r) { r->appendChild(d->createCDATASection(kControl)); }, 1},
        {"control character in a comment",
         [&](DOMDocument* d, DOMElement* r) { r->appendChild(d->createComment(kControl)); }, 1},
        {"one prefix bound to three namespaces on one tag",
         [](DOMDocument* d, DOMElement* r) {
             // The element binds p to urn:a, and a tag can declare p only once, so the attributes
             // wanting urn:b and urn:c fail one by one: two errors.
             DOMElement* e = d->createElementNS(u"urn:a", u"p:e");
             e->setAttributeNS(u"urn:b", u"p:x", u"1");
             e->setAttributeNS(u"urn:c", u"p:y", u"2");
             r->appendChild(e);
         }, 2},
        {"declaration contradicting the element's namespace",
         [](DOMDocument* d, DOMElement* r) {
             DOMElement* e = d->createElementNS(u"urn:a", u"p:e");
             e->setAttributeNS(XMLUni::fgXMLNSURIName, u"xmlns:p", u"urn:b");
             r->appendChild(e);
         }, 1},
        {"attribute without namespace named like a contradicting declaration",
         [](DOMDocument* d, DOMElement* r) {
             DOMElement* e = d->createElementNS(u"urn:a", u"p:e");
             // The node has no namespace, but once written its name reads back as a declaration of
             // p, against the urn:a the element needs.
             e->setAttribute(u"xmlns:p", u"urn:z");
             r->appendChild(e);
         }, 1},
        {"system id holding both quotes",
         [](DOMDocument* d, DOMElement* r) {
             // A system literal is closed by the quote that opened it, so a value holding both
             // kinds fits in neither.
             d->insertBefore(d->createDocumentType(u"r", nullptr, u"a'b\"c"), r);
         }, 1},
        {"public id outside PubidChar",
         [](DOMDocument* d, DOMElement* r) {
             d->insertBefore(d->createDocumentType(u"r", u"a\"b", u"s.dtd"), r);
         }, 1},
    };
    // Every output encoding takes its own path through the formatter.
    serializer->getDomConfig()->setParameter(XMLUni::fgDOMXMLDeclaration, true);
    // The parse back is given no encoding and must find it in the bytes, which for IBM037 takes
    // the declaration switched on above.
    for (const XMLCh* encoding : {u"UTF-8", u"UTF-16", u"ISO-8859-1", u"US-ASCII", u"IBM037"})
    for (const BadCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in " +
                     std::string(encoding, encoding + std::char_traits<XMLCh>::length(encoding)));
        // All runs share one document, so the children, attributes and doctype of the previous
        // case are removed first. A removed node has no parent to free it, hence each release.
        while (root->getFirstChild())
            root->removeChild(root->getFirstChild())->release();
        while (root->getAttributes()->getLength())
            root->removeAttributeNode(static_cast<DOMAttr*>(root->getAttributes()->item(0)))->release();
        if (doc->getDoctype())
            doc->removeChild(doc->getDoctype())->release();
        errors.severities.clear();
        c.build(doc, root);

        bool ok = true;
        const std::string out = write(ok, encoding);
        EXPECT_FALSE(ok) << out;
        ASSERT_EQ(errors.severities.size(), static_cast<size_t>(c.expectedErrors)) << out;
        for (DOMError::ErrorSeverity s : errors.severities)
            EXPECT_EQ(s, DOMError::DOM_SEVERITY_ERROR);
        // Starts at 1 so that the check below passes only if the parse really stored a count.
        XMLSize_t injected = 1;
        EXPECT_EQ(parseErrors(out, &injected), 0u) << out;
        EXPECT_EQ(injected, 0u) << out;
    }
}

TEST_F(WellFormedOutputTest, ContentNearTheLimitsIsWrittenAsItIs)
{
    // The surrogate pair is U+1F600, expected below as the UTF-8 bytes F0 9F 98 80.
    const XMLCh kPair[] = {u'a', 0xD83D, 0xDE00, u'b', 0};
    root->appendChild(doc->createComment(u"a-b - c"));
    // Only the bare target xml is reserved, and a question mark ends the data only when > follows
    // directly.
    root->appendChild(doc->createProcessingInstruction(u"xml-stylesheet", u"a?b >c"));
    root->appendChild(doc->createTextNode(kPair));
    // A parser turns a literal carriage return into a line feed, so it has to be written as &#xD;
    // while tab and line feed stay as they are.
    root->appendChild(doc->createTextNode(u"tab\tline\ncr\r"));
    DOMElement* e = doc->createElementNS(u"urn:a", u"p:e");
    // The binding the element needs, declared again by an attribute, is
    // written once.
    e->setAttributeNS(XMLUni::fgXMLNSURIName, u"xmlns:p", u"urn:a");
    e->setAttributeNS(u"urn:a", u"p:x", u"1");
    root->appendChild(e);
    doc->insertBefore(doc->createDocumentType(u"r", nullptr, u"say\"hi\".dtd"), root);

    bool ok = false;
    const std::string out = write(ok);
    EXPECT_TRUE(ok) << out;
    EXPECT_TRUE(errors.severities.empty());
    // The literal is split after \x80 because the following b is a hex digit and would be taken
    // into the escape.
    EXPECT_EQ(out, "<!DOCTYPE r SYSTEM 'say\"hi\".dtd'><r><!--a-b - c--><?xml-stylesheet a?b >c?>"
                   "a\xF0\x9F\x98\x80" "btab\tline\ncr&#xD;<p:e xmlns:p=\"urn:a\" p:x=\"1\"/></r>");
    EXPECT_EQ(parseErrors(out), 0u);
}

TEST_F(WellFormedOutputTest, XmlOneDotOneAllowsControlsAsReferences)
{
    // XML 1.1 admits U+0001 as a character reference. Under 1.0 the same text is one of the error
    // cases above.
    doc->setXmlVersion(u"1.1");
    const XMLCh kControl[] = {u'x', 0x0001, 0};
    root->appendChild(doc->createTextNode(kControl));
    bool ok = false;
    const std::string out = write(ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, "<r>x&#x1;</r>");
}

TEST_F(WellFormedOutputTest, TheParameterIsListedAndTurnsTheChecksOff)
{
    DOMConfiguration* config = serializer->getDomConfig();
    const DOMStringList* names = config->getParameterNames();
    // The count and index 12 go together: the parameter is expected last, so adding or reordering
    // names changes both checks.
    ASSERT_EQ(names->getLength(), 13u);
    EXPECT_EQ(domtest::str(names->item(12)), domtest::str(XMLUni::fgDOMWellFormed));
    // A boolean parameter comes back as a pointer: non-null for true, null for false.
    EXPECT_NE(config->getParameter(XMLUni::fgDOMWellFormed), nullptr);
    EXPECT_TRUE(config->canSetParameter(XMLUni::fgDOMWellFormed, false));

    // Off: what the application asked for, as it is.
    config->setParameter(XMLUni::fgDOMWellFormed, false);
    EXPECT_EQ(config->getParameter(XMLUni::fgDOMWellFormed), nullptr);
    root->appendChild(doc->createComment(u"a--b"));
    bool ok = false;
    // XML forbids a double dash inside a comment, yet with the checks off it passes through, the
    // write succeeds and the handler hears nothing.
    EXPECT_EQ(write(ok), "<r><!--a--b--></r>");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(errors.severities.empty());
}

} // namespace
