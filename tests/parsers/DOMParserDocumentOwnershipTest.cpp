// The documents the DOM parser keeps and the application's release(): a
// document released by the application is handed over (the parser never
// releases it again); one still being built by a progressive parse refuses
// with INVALID_STATE_ERR, adopted or not. Blocks are counted through the
// parser's memory manager; the sanitizer build sees any use after free.
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLPScanToken.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>

#include <string>

using namespace tarkelc;

namespace {

const char kDoc[] = "<r><a x='1'>text</a><b/><c>more</c><d/></r>";

class DOMParserDocumentOwnershipTest : public tarkelc_tests::PlatformTest {
protected:
    MemBufInputSource* source()
    {
        fSource.reset(new MemBufInputSource(reinterpret_cast<const XMLByte*>(kDoc),
                                            sizeof(kDoc) - 1, "own", false, &fManager));
        return fSource.get();
    }
    void TearDown() override
    {
        fSource.reset();
        EXPECT_EQ(fManager.liveBlocks(), 0u);
        EXPECT_EQ(fManager.foreignFrees(), 0u);
    }
    tarkelc_tests::CountingMemoryManager fManager;
    std::unique_ptr<MemBufInputSource> fSource;
};

short releaseError(DOMDocument* doc)
{
    try {
        doc->release();
    } catch (const DOMException& e) {
        return e.code;
    }
    return 0;
}

TEST_F(DOMParserDocumentOwnershipTest, ReleasingAnOwnedDocumentHandsItOver)
{
    TarkelDOMParser parser(nullptr, &fManager);
    parser.parse(*source());
    DOMDocument* first = parser.getDocument();
    parser.parse(*source());  // the first goes into the parser's pool
    DOMDocument* second = parser.getDocument();
    ASSERT_NE(first, second);
    EXPECT_EQ(releaseError(first), 0);
    EXPECT_EQ(releaseError(second), 0);
    EXPECT_EQ(parser.getDocument(), nullptr);
    // The parser goes on, and its destruction releases nothing twice.
    parser.parse(*source());
    ASSERT_NE(parser.getDocument(), nullptr);
    EXPECT_NE(parser.getDocument()->getDocumentElement(), nullptr);
}

TEST_F(DOMParserDocumentOwnershipTest, ADocumentBeingBuiltRefusesRelease)
{
    for (const bool adopt : {false, true}) {
        SCOPED_TRACE(adopt ? "adopted" : "owned by the parser");
        TarkelDOMParser parser(nullptr, &fManager);
        XMLPScanToken token;
        ASSERT_TRUE(parser.parseFirst(*source(), token));
        DOMDocument* doc = adopt ? parser.adoptDocument() : parser.getDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(releaseError(doc), DOMException::INVALID_STATE_ERR);
        int refused = 1;
        while (parser.parseNext(token)) {
            // Until its last element is in, the document is surely being
            // built (its end may come in the same step as the last element).
            const DOMElement* root = doc->getDocumentElement();
            if (!root || root->getChildElementCount() < 4) {
                EXPECT_EQ(releaseError(doc), DOMException::INVALID_STATE_ERR);
                ++refused;
            }
        }
        EXPECT_GE(refused, 3);
        // Built: the tree is whole, and release goes through once.
        EXPECT_EQ(doc->getDocumentElement()->getChildElementCount(), 4u);
        EXPECT_EQ(releaseError(doc), 0);
    }
}

TEST_F(DOMParserDocumentOwnershipTest, AnAdoptedDocumentOutlivesTheParser)
{
    DOMDocument* doc = nullptr;
    {
        TarkelDOMParser parser(nullptr, &fManager);
        parser.parse(*source());
        doc = parser.adoptDocument();
        parser.parse(*source());
    }
    EXPECT_EQ(doc->getDocumentElement()->getChildElementCount(), 4u);
    EXPECT_EQ(releaseError(doc), 0);
}

} // namespace
