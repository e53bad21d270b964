#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/util/XMLString.hpp>

#include "support/PlatformTest.hpp"

using namespace tarkelc;

namespace {

class XMLAttrTest : public tarkelc_tests::PlatformTest {};

TEST_F(XMLAttrTest, QualifiedNameIsSplitAtTheColon)
{
    XMLAttr attr(7, u"p:local", u"v", XMLAttDef::ID, false);
    EXPECT_TRUE(XMLString::equals(attr.getPrefix(), u"p"));
    EXPECT_TRUE(XMLString::equals(attr.getName(), u"local"));
    EXPECT_TRUE(XMLString::equals(attr.getQName(), u"p:local"));
    EXPECT_EQ(7u, attr.getURIId());
    EXPECT_EQ(XMLAttDef::ID, attr.getType());
    EXPECT_FALSE(attr.getSpecified());

    attr.set(3, u"plain", u"x");
    EXPECT_TRUE(XMLString::equals(attr.getQName(), u"plain"));
    EXPECT_TRUE(XMLString::equals(attr.getPrefix(), u""));
    EXPECT_EQ(XMLAttDef::CData, attr.getType());
    EXPECT_EQ(3u, attr.getURIId());
}

TEST_F(XMLAttrTest, ValueBufferIsReusedUntilAValueOutgrowsIt)
{
    XMLAttr attr;
    EXPECT_EQ(XMLAttDef::CData, attr.getType());
    attr.setValue(u"abcd");
    const XMLCh* first = attr.getValue();
    // Room was made for the length plus 8: twelve characters still fit.
    attr.setValue(u"abcdefghijkl");
    EXPECT_EQ(first, attr.getValue());
    attr.setValue(u"a");
    EXPECT_EQ(first, attr.getValue());
    EXPECT_TRUE(XMLString::equals(attr.getValue(), u"a"));

    attr.setValue(u"abcdefghijklm");
    EXPECT_TRUE(XMLString::equals(attr.getValue(), u"abcdefghijklm"));
    attr.setValue(u"", 0);
    EXPECT_TRUE(XMLString::equals(attr.getValue(), u""));
}

} // namespace
