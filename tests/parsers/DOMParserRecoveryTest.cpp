// A parse that goes on after a fatal error (continue-after-fatal) ends
// cleanly whatever the scanner reports next: the errors reach the handler,
// parse returns, and the document keeps one root element.
#include "support/PlatformTest.hpp"

#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>

#include <string>

using namespace tarkelc;

namespace {

// The handler counts and returns without throwing, so it does not itself cut short the recovery
// under test.
class CountFatals : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException&) override { ++fatals; }
    void resetErrors() override {}
    int fatals = 0;
};

class DOMParserRecoveryTest : public tarkelc_tests::PlatformTest {};

TEST_F(DOMParserRecoveryTest, ElementsAfterTheRootEndTheParseCleanly)
{
    // The first two documents are well formed up to a second root element; the third and fourth
    // add a mismatched end tag before it, and the last never completes a tag.
    const char* const docs[] = {
        "<r/><s/>",
        "<r></r><s a='1'><t/>text</s><u/>",
        "<r><a></b></r><c/>",
        "<T><x></T>\n<T/>",
        "<T T<T/<T/",
    };
    for (const char* doc : docs) {
        SCOPED_TRACE(doc);
        for (const bool namespaces : {true, false}) {
            TarkelDOMParser parser;
            CountFatals errors;
            parser.setDoNamespaces(namespaces);
            // This lets the parser read on past the first fatal error, into the elements after the
            // root.
            parser.setExitOnFirstFatalError(false);
            parser.setErrorHandler(&errors);
            // The array holds pointers, so the length is taken from the string; sizeof would give
            // the size of a pointer.
            MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc), std::string(doc).size(), "r");
            try {
                parser.parse(src);
            } catch (const DOMException& e) {
                // The failure is recorded without leaving the test, so the checks on the document
                // still run.
                ADD_FAILURE() << "DOMException " << e.code << " out of parse()";
            }
            EXPECT_GE(errors.fatals, 1);
            ASSERT_NE(parser.getDocument(), nullptr);
            const DOMElement* root = parser.getDocument()->getDocumentElement();
            ASSERT_NE(root, nullptr);
            // getDocumentElement() gives one element even if another stood beside it, so the
            // document's children are counted. Each comparison adds 1 for an element and 0 for
            // other nodes.
            int rootElements = 0;
            for (const DOMNode* n = parser.getDocument()->getFirstChild(); n; n = n->getNextSibling())
                rootElements += n->getNodeType() == DOMNode::ELEMENT_NODE;
            EXPECT_EQ(rootElements, 1);
        }
    }
}

} // namespace
