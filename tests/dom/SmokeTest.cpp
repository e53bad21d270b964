/*
 * Builds a root element with one attribute and a text child, then reads all three back through the
 * public interface.
 */
#include "DOMTestSupport.hpp"

namespace domtest {

TEST_F(DOMTest, Smoke)
{
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    root->setAttribute(u"a", u"1");
    root->appendChild(doc->createTextNode(u"hello"));
    EXPECT_EQ(str(root->getAttribute(u"a")), u"1");
    EXPECT_EQ(str(root->getTextContent()), u"hello");
    EXPECT_EQ(doc->getDocumentElement(), root);
}

} // namespace domtest
