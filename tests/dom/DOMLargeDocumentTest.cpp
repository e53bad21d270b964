// A document of a million nodes is built from a few heap blocks and released
// without leaving anything behind.
#include "DOMTestSupport.hpp"
#include "support/CountingMemoryManager.hpp"

namespace domtest {

TEST_F(DOMTest, MillionNodesBuiltAndReleasedWithoutLeak)
{
    tarkelc_tests::CountingMemoryManager mm;
    DOMDocument* big = impl->createDocument(&mm);
    DOMElement* root = big->createElement(u"root");
    big->appendChild(root);
    std::size_t nodes = 2;
    const XMLCh* names[] = {u"item", u"entry", u"row"};
    while (nodes < 1000000) {
        DOMElement* e = big->createElement(names[nodes % 3]);
        root->appendChild(e);
        e->setAttribute(u"k", u"v");
        e->appendChild(big->createTextNode(u"some text"));
        nodes += 4; // element, attribute, its value, text
    }
    EXPECT_EQ(str(root->getChildNodes()->item(0)->getNodeName()), str(names[2]));
    EXPECT_EQ(root->getLastChild()->getFirstChild()->getNodeType(), DOMNode::TEXT_NODE);
    // Blocks, not one allocation per node.
    EXPECT_LT(mm.totalAllocations(), nodes / 1000);
    big->release();
    EXPECT_EQ(mm.liveBlocks(), 0u);
    EXPECT_EQ(mm.liveBytes(), 0u);
}

} // namespace domtest
