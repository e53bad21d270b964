// A parse that goes on after a fatal error (continue-after-fatal) ends
// cleanly whatever the scanner reports next (a second root, an end tag with
// no start): the errors reach the handler, parse returns, and the document
// keeps at most one root element.
#include "support/DOMTreeDiff.hpp"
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

class CountFatals : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException&) override { ++fatals; }
    void resetErrors() override {}
    int fatals = 0;
};

class GeneralPathParser : public TarkelDOMParser {
public:
    GeneralPathParser() { setGeneralPathOnly(true); }
};

class DOMParserRecoveryTest : public tarkelc_tests::PlatformTest {};

TEST_F(DOMParserRecoveryTest, ParsesGoingOnAfterAFatalErrorEndCleanly)
{
    const char* const docs[] = {
        "<r/><s/>",
        "<r></r><s a='1'><t/>text</s><u/>",
        "<r><a></b></r><c/>",
        "<T><x></T>\n<T/>",
        "<T T<T/<T/",
        "<d[></d<!---->",
        "<d[></d>text<?pi?><e/>",
        "<r xmlns:p=p p:a''/>",
        "<T d<a/<a/\r",
        "<r/><s><t/>x</s>y",
        "<r xmlns:p='' p:a='1' a='2'><p:e/></r",
    };
    for (const char* doc : docs) {
        SCOPED_TRACE(doc);
        for (const bool namespaces : {true, false}) {
            // The parser as applications use it, and on its general path.
            TarkelDOMParser fast;
            GeneralPathParser general;
            for (TarkelDOMParser* parser : {static_cast<TarkelDOMParser*>(&fast),
                                            static_cast<TarkelDOMParser*>(&general)}) {
                CountFatals errors;
                parser->setDoNamespaces(namespaces);
                parser->setExitOnFirstFatalError(false);
                parser->setErrorHandler(&errors);
                MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc), std::string(doc).size(),
                                      "r");
                try {
                    parser->parse(src);
                } catch (const DOMException& e) {
                    ADD_FAILURE() << "DOMException " << e.code << " out of parse()";
                }
                EXPECT_GE(errors.fatals, 1);
                ASSERT_NE(parser->getDocument(), nullptr);
                int rootElements = 0;
                for (const DOMNode* n = parser->getDocument()->getFirstChild(); n; n = n->getNextSibling())
                    rootElements += n->getNodeType() == DOMNode::ELEMENT_NODE;
                EXPECT_LE(rootElements, 1);
            }
            EXPECT_EQ(tarkelc_tests::treeDifference(fast.getDocument(), general.getDocument()), "");
        }
    }
}

} // namespace
