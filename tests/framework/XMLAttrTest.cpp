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

// A reused attribute keeps its name when it comes again: every part must
// still follow the latest name, whatever changed it before.
TEST_F(XMLAttrTest, ReusedAttributeFollowsEachNewName)
{
    struct Step {
        const XMLCh* qName;
        unsigned int uri;
        const XMLCh* prefix;
        const XMLCh* local;
    };
    const Step steps[] = {
        {u"p:a", 1, u"p", u"a"},  {u"p:a", 2, u"p", u"a"}, {u"q:a", 3, u"q", u"a"},
        {u"a", 4, u"", u"a"},     {u"a", 5, u"", u"a"},    {u"p:ab", 6, u"p", u"ab"},
        {u"p:a", 7, u"p", u"a"},
    };
    XMLAttr attr;
    for (const Step& step : steps) {
        attr.set(step.uri, step.qName, u"v");
        EXPECT_TRUE(XMLString::equals(attr.getQName(), step.qName));
        EXPECT_TRUE(XMLString::equals(attr.getPrefix(), step.prefix));
        EXPECT_TRUE(XMLString::equals(attr.getName(), step.local));
        EXPECT_EQ(step.uri, attr.getURIId());
    }

    // Parts set one by one, then the same qualified name again.
    attr.setName(8, u"b", u"r");
    attr.set(9, u"r:b", u"w");
    EXPECT_TRUE(XMLString::equals(attr.getPrefix(), u"r"));
    EXPECT_TRUE(XMLString::equals(attr.getName(), u"b"));
    EXPECT_EQ(9u, attr.getURIId());
    attr.set(10, u"p:a", u"w");
    EXPECT_TRUE(XMLString::equals(attr.getPrefix(), u"p"));
    EXPECT_TRUE(XMLString::equals(attr.getName(), u"a"));
}

// The scanner's form gives the lengths and the colon position; a name read
// without namespaces (no colon position) keeps its colon in the local part.
TEST_F(XMLAttrTest, ScannedFormFollowsEachNewNameAndValue)
{
    struct Step {
        const XMLCh* qName;
        int colon;
        const XMLCh* prefix;
        const XMLCh* local;
        const XMLCh* value;
    };
    const Step steps[] = {
        {u"p:a", 1, u"p", u"a", u"1"},     {u"p:a", 1, u"p", u"a", u""},
        {u"p:a", -1, u"", u"p:a", u"two"}, {u"p:a", -1, u"", u"p:a", u"2"},
        {u"p:a", 1, u"p", u"a", u"3"},     {u"p:ab", 1, u"p", u"ab", u"4"},
        {u"pa", -1, u"", u"pa", u"5"},     {u"p", -1, u"", u"p", u"a longer value here"},
        {u"pab", -1, u"", u"pab", u"6"},   {u"x:y", 1, u"x", u"y", u"7"},
        // Names alike but for one character, first or last, read a word at a time.
        {u"abcdefgh", -1, u"", u"abcdefgh", u"8"}, {u"abcdefgi", -1, u"", u"abcdefgi", u"9"},
        {u"bbcdefgi", -1, u"", u"bbcdefgi", u"10"}, {u"p:cdefghij", 1, u"p", u"cdefghij", u"11"},
        {u"p:cdefghik", 1, u"p", u"cdefghik", u"12"}, {u"p:cdefghik", 1, u"p", u"cdefghik", u"13"},
    };
    XMLAttr attr;
    unsigned int uri = 20;
    for (const Step& step : steps) {
        attr.set(++uri, step.qName, XMLString::stringLen(step.qName), step.colon, step.value,
                 XMLString::stringLen(step.value), XMLAttDef::NmToken);
        EXPECT_TRUE(XMLString::equals(attr.getQName(), step.qName)) << uri;
        EXPECT_TRUE(XMLString::equals(attr.getPrefix(), step.prefix)) << uri;
        EXPECT_TRUE(XMLString::equals(attr.getName(), step.local)) << uri;
        EXPECT_TRUE(XMLString::equals(attr.getValue(), step.value)) << uri;
        EXPECT_EQ(uri, attr.getURIId());
        EXPECT_EQ(XMLAttDef::NmToken, attr.getType());
    }
    // Only the given lengths are taken.
    attr.set(1, u"name:rest", 4, -1, u"value!", 5);
    EXPECT_TRUE(XMLString::equals(attr.getQName(), u"name"));
    EXPECT_TRUE(XMLString::equals(attr.getValue(), u"value"));

    // Renamed by the other forms in between, the scanned form still sees
    // the name the record has.
    attr.setName(2, u"b", u"r");
    EXPECT_TRUE(XMLString::equals(attr.getQName(), u"r:b"));
    attr.set(3, u"name", 4, -1, u"v", 1);
    EXPECT_TRUE(XMLString::equals(attr.getQName(), u"name"));
    attr.set(4, u"s:c", u"w");
    EXPECT_TRUE(XMLString::equals(attr.getQName(), u"s:c"));
    attr.set(5, u"name", 4, -1, u"v", 1);
    EXPECT_TRUE(XMLString::equals(attr.getQName(), u"name"));
    EXPECT_TRUE(XMLString::equals(attr.getName(), u"name"));
    EXPECT_TRUE(XMLString::equals(attr.getPrefix(), u""));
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
