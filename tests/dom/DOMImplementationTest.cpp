// Feature queries, the registry, and the DOM exceptions with their texts.
#include "DOMTestSupport.hpp"

#include <tarkelc/dom/DOMImplementationList.hpp>
#include <tarkelc/dom/DOMImplementationRegistry.hpp>
#include <tarkelc/dom/DOMImplementationSource.hpp>
#include <tarkelc/dom/DOMLSException.hpp>
#include <tarkelc/dom/DOMMemoryManager.hpp>
#include <tarkelc/dom/DOMRangeException.hpp>
#include <tarkelc/dom/DOMXPathException.hpp>

namespace domtest {

// Adds no members of its own; impl, doc and docImpl() come from DOMTest. The separate type gives
// these tests their own suite name in the test report.
class DOMImplementationTest : public DOMTest {};

// The table fixes the matching rules: the feature name ignores case, a null version accepts
// whichever version is supported, and one leading plus is dropped. A second plus stays part of the
// name, so "++Core" is unknown although "+core" is found.
TEST_F(DOMImplementationTest, HasFeature)
{
    struct Case {
        const XMLCh* feature;
        const XMLCh* version;
        bool expected;
    } cases[] = {
        {u"XML", nullptr, true},     {u"XML", u"", true},        {u"xml", u"2.0", true},
        {u"XML", u"3.0", false},     {u"+core", u"3.0", true},   {u"Core", u"1.0", true},
        {u"Core", u"4.0", false},    {u"Traversal", u"2.0", false}, {u"Range", u"2.0", false},
        {u"Range", nullptr, false},  {u"LS", nullptr, false},   {u"LS", u"3.0", false},
        {u"XPath", u"3.0", false},   {u"+Traversal", nullptr, false},
        {u"++Core", nullptr, false}, {u"Events", nullptr, false}, {nullptr, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(impl->hasFeature(c.feature, c.version), c.expected) << c.expected;
    EXPECT_TRUE(doc->isSupported(u"Core", u"2.0"));
    EXPECT_TRUE(doc->createElement(u"e")->isSupported(u"XML", nullptr));
    // The plus matters for one of these two names. DOMMemoryManager is reported only when asked
    // for with it, while DOMDocumentImpl is reported either way.
    EXPECT_TRUE(doc->isSupported(u"+DOMMemoryManager", nullptr));
    EXPECT_FALSE(doc->isSupported(u"DOMMemoryManager", nullptr));
    EXPECT_TRUE(doc->isSupported(u"DOMDocumentImpl", nullptr));
    EXPECT_TRUE(doc->isSupported(u"+DOMDocumentImpl", nullptr));

    // The cast is unchecked, so it holds only while the document returns the address of its
    // DOMMemoryManager part. The equal block sizes below show that the pointer reaches the
    // document's own manager.
    DOMMemoryManager* mm = static_cast<DOMMemoryManager*>(doc->getFeature(u"DOMMemoryManager", nullptr));
    ASSERT_NE(mm, nullptr);
    EXPECT_EQ(mm->getMemoryAllocationBlockSize(), docImpl()->getMemoryAllocationBlockSize());
    EXPECT_EQ(doc->getFeature(u"DOMDocumentImpl", nullptr), docImpl());
    // Being supported and having a special interface object are separate questions: isSupported
    // says yes to Core above, yet getFeature has nothing to hand out for it and returns null.
    EXPECT_EQ(doc->getFeature(u"Core", nullptr), nullptr);
    EXPECT_EQ(impl->getFeature(u"Core", nullptr), nullptr);
}

TEST_F(DOMImplementationTest, RegistryLookups)
{
    // The request is a list of names, each with an optional version. This one asks for XML at 1.0
    // and for Core at whatever version is there.
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"XML 1.0 Core"), impl);
    // Blanks and tabs both separate the words, and extra ones at either end are ignored.
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"  Core 3.0\tXML "), impl);
    // Modules whose operations throw NOT_SUPPORTED_ERR find no implementation.
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"XML 1.0 Traversal"), nullptr);
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"LS"), nullptr);
    // All listed features must be met by one implementation. Core 3.0 alone would match, but LS
    // turns the whole answer into null.
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"Core 3.0 LS"), nullptr);
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"Range"), nullptr);
    // The list form reports no match with an empty list, not with null, and the caller has to
    // release that list as well.
    DOMImplementationList* none = DOMImplementationRegistry::getDOMImplementationList(u"XPath");
    EXPECT_EQ(none->getLength(), 0u);
    none->release();
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u""), impl);
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"LS 2.0"), nullptr);
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"Core Events"), nullptr);
    DOMImplementationList* list = DOMImplementationRegistry::getDOMImplementationList(u"Core");
    ASSERT_EQ(list->getLength(), 1u);
    EXPECT_EQ(list->item(0), impl);
    // An index past the end gives null and does not throw, so a caller can walk the list until
    // item returns null.
    EXPECT_EQ(list->item(1), nullptr);
    list->release();
    list = DOMImplementationRegistry::getDOMImplementationList(u"Range 3.0");
    EXPECT_EQ(list->getLength(), 0u);
    list->release();
}

namespace {
// A source that answers every query with its own implementation.
class OtherSource : public DOMImplementationSource {
public:
    explicit OtherSource(DOMImplementation* answer) : fAnswer(answer) {}
    // The feature string is ignored, so this source claims to satisfy whatever is asked. The
    // pointer is handed back without being dereferenced.
    DOMImplementation* getDOMImplementation(const XMLCh*) const override { return fAnswer; }
    DOMImplementationList* getDOMImplementationList(const XMLCh*) const override { return nullptr; }

private:
    // Borrowed; the source neither releases it nor looks into it.
    DOMImplementation* fAnswer;
};
} // namespace

TEST_F(DOMImplementationTest, LatestSourceIsAskedFirst)
{
    // The variable's own address serves as a distinct non-null value that cannot equal impl. It is
    // only compared, and must not be dereferenced because no implementation object lives there.
    DOMImplementation* fake = reinterpret_cast<DOMImplementation*>(&fake);
    OtherSource source(fake);
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"Core"), impl);
    DOMImplementationRegistry::addSource(&source);
    // The same query gave impl two lines earlier. The change shows that the newly added source is
    // asked before the built-in one and that its non-null answer ends the search.
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"Core"), fake);
    DOMImplementationList* list = DOMImplementationRegistry::getDOMImplementationList(u"Core");
    // Lists are gathered through getDOMImplementationList, not through the single lookup.
    // OtherSource returns null there, which is skipped, so the one entry comes from the built-in
    // source.
    EXPECT_EQ(list->getLength(), 1u) << "a source without a list adds nothing";
    list->release();
}

TEST_F(DOMImplementationTest, ExceptionTexts)
{
    struct Case {
        short code;
        const XMLCh* text;
    } cases[] = {
        {DOMException::INDEX_SIZE_ERR, u"index or size is negative, or greater than the allowed value"},
        {DOMException::HIERARCHY_REQUEST_ERR, u"attempt is made to insert a node where it is not permitted"},
        {DOMException::NOT_FOUND_ERR,
         u"attempt is made to reference a node in a context where it does not exist"},
        {DOMException::NAMESPACE_ERR, u"attempt is made to create or change an object in a way which is "
                                      u"incorrect with respect to namespaces"},
        {DOMException::TYPE_MISMATCH_ERR, u"type of an object is incompatible with the expected type of "
                                          u"the parameter associated with the object"},
    };
    for (const Case& c : cases) {
        DOMException e(c.code);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(str(e.getMessage()), str(c.text)) << c.code;
        XMLCh buf[200];
        // The text must be the same whether it is read from an exception object or loaded
        // directly. The limit of 199 keeps one unit of the array free for the terminating null.
        ASSERT_TRUE(DOMImplementation::loadDOMExceptionMsg(c.code, buf, 199));
        EXPECT_EQ(str(buf), str(c.text));
    }
    EXPECT_EQ(str(DOMRangeException(DOMRangeException::BAD_BOUNDARYPOINTS_ERR).getMessage()),
              u"boundary points of a range do not meet specific requirements");
    EXPECT_EQ(str(DOMLSException(DOMLSException::SERIALIZE_ERR).getMessage()),
              u"failed to serialize a DOM node using DOMLSSerializer");
    EXPECT_EQ(str(DOMXPathException(DOMXPathException::NO_RESULT_ERROR).getMessage()),
              u"no current result in the result object");
    // The second argument chooses the text independently of the code: the code stays PARSE_ERR
    // while message 34 is loaded.
    EXPECT_EQ(str(DOMLSException(DOMLSException::PARSE_ERR, 34).getMessage()), u"parsing aborted by the user");
    XMLCh buf[200];
    // The one static loader also takes numbers outside the core DOMException codes. Here 52 yields
    // a text about result types and 112 one about range containers, both asked for through
    // DOMImplementation.
    ASSERT_TRUE(DOMImplementation::loadDOMExceptionMsg(52, buf, 199));
    EXPECT_EQ(str(buf), u"requested result type not supported");
    ASSERT_TRUE(DOMImplementation::loadDOMExceptionMsg(112, buf, 199));
    EXPECT_EQ(str(buf).substr(0, 20), u"container of a range");
    // A message number without a text does not make the constructor fail; the exception carries
    // this fixed fallback instead.
    EXPECT_EQ(str(DOMException(0, 99).getMessage()), u"Could not load message");

    // Copies own their text.
    DOMException* original = new DOMException(DOMException::SYNTAX_ERR);
    DOMException copy(*original);
    // The original has to be gone before the copy's text is read. A copy that merely shared the
    // pointer would now refer to freed memory.
    delete original;
    EXPECT_EQ(str(copy.getMessage()), u"invalid or illegal string");

    // A thrown exception from a node carries code and text.
    try {
        doc->createElement(u"1");
        // Reached only if createElement returns. A digit cannot start an XML name, so it has to
        // throw first.
        FAIL() << "expected a DOMException";
    } catch (const DOMException& e) {
        EXPECT_EQ(e.code, DOMException::INVALID_CHARACTER_ERR);
        EXPECT_EQ(str(e.getMessage()), u"invalid or illegal XML character");
    }
}

TEST_F(DOMImplementationTest, VersionAndUriSetters)
{
    EXPECT_EQ(doc->getXmlVersion(), nullptr);
    doc->setXmlVersion(u"");
    EXPECT_EQ(str(doc->getXmlVersion()), u"");
    doc->setXmlVersion(u"1.0");
    EXPECT_EQ(str(doc->getXmlVersion()), u"1.0");
    EXPECT_EQ(domCode([&] { doc->setXmlVersion(u"2.0"); }), DOMException::NOT_SUPPORTED_ERR);
    // A refused version must leave the earlier one in place, so the value is read again after the
    // exception.
    EXPECT_EQ(str(doc->getXmlVersion()), u"1.0");
    doc->setXmlVersion(nullptr);
    EXPECT_EQ(doc->getXmlVersion(), nullptr);
    doc->setDocumentURI(u"");
    EXPECT_EQ(doc->getDocumentURI(), nullptr);
    doc->setDocumentURI(u"http://x/y");
    EXPECT_EQ(str(doc->getDocumentURI()), u"http://x/y");
    docImpl()->setXmlEncoding(u"UTF-8");
    docImpl()->setInputEncoding(u"ISO-8859-1");
    EXPECT_EQ(str(doc->getXmlEncoding()), u"UTF-8");
    EXPECT_EQ(str(doc->getInputEncoding()), u"ISO-8859-1");
    EXPECT_TRUE(doc->getStrictErrorChecking());
    doc->setStrictErrorChecking(false);
    // The strict flag of the DOM interface and the error checking flag of the implementation class
    // are one setting, set through the first and read through the second.
    EXPECT_FALSE(docImpl()->getErrorChecking());
    EXPECT_EQ(str(doc->getNodeName()), u"#document");
    // By the DOM rules a document has no owner document, not even itself.
    EXPECT_EQ(doc->getOwnerDocument(), nullptr);
    EXPECT_EQ(doc->getImplementation(), impl);
}

TEST_F(DOMImplementationTest, NamesFollowTheDocumentsXMLVersion)
{
    // U+0370 starts a name in XML 1.1 only.
    const XMLCh greek[] = {0x370, u'a', 0};
    // A fresh document has a null version and is judged by the XML 1.0 name rules. The same array
    // is accepted two lines later, once the version is 1.1.
    EXPECT_EQ(domCode([&] { doc->createElement(greek); }), DOMException::INVALID_CHARACTER_ERR);
    doc->setXmlVersion(u"1.1");
    EXPECT_EQ(domCode([&] { doc->createElement(greek); }), 0);
    // The 1.1 rules are wider but still refuse a digit as the first character.
    EXPECT_EQ(domCode([&] { doc->createElement(u"9lives"); }), DOMException::INVALID_CHARACTER_ERR);
}

TEST_F(DOMImplementationTest, FeaturesOfLaterWorkAreRefused)
{
    // The operations are stored as lambdas that capture by reference, so nothing runs while the
    // table is built. Each runs inside domCode, which turns the exception into its code.
    struct Case {
        const char* what;
        std::function<void()> op;
    } cases[] = {
        {"createRange", [&] { doc->createRange(); }},
        {"createNodeIterator", [&] { doc->createNodeIterator(doc, 0xFFFF, nullptr, true); }},
        {"createTreeWalker", [&] { doc->createTreeWalker(doc, 0xFFFF, nullptr, true); }},
        {"createExpression", [&] { doc->createExpression(u"a", nullptr); }},
        {"createNSResolver", [&] { doc->createNSResolver(doc); }},
        {"evaluate",
         [&] { doc->evaluate(u"a", doc, nullptr, DOMXPathResult::FIRST_ORDERED_NODE_TYPE, nullptr); }},
        {"normalizeDocument", [&] { doc->normalizeDocument(); }},
        {"getDOMConfig", [&] { doc->getDOMConfig(); }},
        {"createLSParser",
         [&] { impl->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr); }},
        {"createLSInput", [&] { impl->createLSInput(); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(domCode(c.op), DOMException::NOT_SUPPORTED_ERR) << c.what;
}

} // namespace domtest
