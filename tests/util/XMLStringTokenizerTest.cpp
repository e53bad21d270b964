#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/RefArrayVectorOf.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLStringTokenizer.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;

namespace {

class XMLStringTokenizerTest : public tarkelc_tests::PlatformTest {};

// All tokens left, checking countTokens before each step.
std::vector<std::u16string> drain(XMLStringTokenizer& tok)
{
    std::vector<std::u16string> out;
    for (unsigned left = tok.countTokens(); left; --left) {
        EXPECT_TRUE(tok.hasMoreTokens());
        XMLCh* t = tok.nextToken();
        if (!t) {
            ADD_FAILURE() << "countTokens promised more";
            break;
        }
        out.emplace_back(t);
        EXPECT_EQ(tok.countTokens(), left - 1);
    }
    EXPECT_FALSE(tok.hasMoreTokens());
    EXPECT_EQ(tok.nextToken(), nullptr);
    return out;
}

using Tokens = std::vector<std::u16string>;

} // namespace

TEST_F(XMLStringTokenizerTest, DefaultAndCustomDelimiters)
{
    CountingMemoryManager mm;
    {
        XMLStringTokenizer tok(u"  a  bb ", &mm);
        EXPECT_EQ(tok.countTokens(), 2u);
        EXPECT_EQ(drain(tok), (Tokens{u"a", u"bb"}));
    }
    {
        XMLStringTokenizer tok(u"\ta\r\nb c", &mm);
        EXPECT_EQ(drain(tok), (Tokens{u"a", u"b", u"c"}));
        EXPECT_TRUE(tok.isDelimeter(u'\r'));
        EXPECT_FALSE(tok.isDelimeter(u'a'));
    }
    {
        XMLStringTokenizer tok(u"a,b;;c d,", u",;", &mm);
        EXPECT_EQ(drain(tok), (Tokens{u"a", u"b", u"c d"}));
        EXPECT_FALSE(tok.isDelimeter(u' '));
    }
    for (const XMLCh* empty : {static_cast<const XMLCh*>(nullptr), u"", u" \t "}) {
        XMLStringTokenizer tok(empty, &mm);
        EXPECT_EQ(tok.countTokens(), 0u);
        EXPECT_EQ(tok.nextToken(), nullptr);
    }
    EXPECT_EQ(mm.liveBlocks(), 0u) << "the tokenizer frees its copy, delimiters and tokens";
}

TEST_F(XMLStringTokenizerTest, TokensLiveUntilTheTokenizerGoes)
{
    CountingMemoryManager mm;
    auto* tok = new XMLStringTokenizer(u"one two three four five six", &mm);
    std::vector<XMLCh*> handed;
    while (XMLCh* t = tok->nextToken())
        handed.push_back(t);
    ASSERT_EQ(handed.size(), 6u);
    // The vector grew past its first four slots; earlier tokens are intact.
    EXPECT_EQ(std::u16string(handed[0]), u"one");
    EXPECT_EQ(std::u16string(handed[5]), u"six");
    delete tok;
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

TEST_F(XMLStringTokenizerTest, ConstructionFailureLeaksNothing)
{
    for (long failAt = 0; failAt < 4; ++failAt) {
        CountingMemoryManager mm;
        mm.failAfter(failAt);
        EXPECT_THROW(XMLStringTokenizer(u"a b", u" ", &mm), OutOfMemoryException) << failAt;
        EXPECT_EQ(mm.liveBlocks(), 0u) << failAt;
    }
}

TEST_F(XMLStringTokenizerTest, TokenizeString)
{
    struct Case {
        const XMLCh* text;
        Tokens tokens;
    } cases[] = {
        {u"  a \t bb\n c  ", {u"a", u"bb", u"c"}},
        {u"single", {u"single"}},
        {u"\u00A0x y", {u"\u00A0x", u"y"}}, // NBSP is not white space
        {u"", {}},
        {u" \r\n\t ", {}},
        {nullptr, {}},
    };
    CountingMemoryManager mm;
    for (const Case& c : cases) {
        BaseRefVectorOf<XMLCh>* v = XMLString::tokenizeString(c.text, &mm);
        ASSERT_NE(v, nullptr);
        Tokens got;
        for (XMLSize_t i = 0; i < v->size(); ++i)
            got.emplace_back(v->elementAt(i));
        EXPECT_EQ(got, c.tokens);
        delete v;
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);

    // Out of memory part way: nothing is left behind.
    for (long failAt = 0; failAt < 4; ++failAt) {
        CountingMemoryManager failing;
        failing.failAfter(failAt);
        EXPECT_THROW(XMLString::tokenizeString(u"a b c d e", &failing), OutOfMemoryException);
        EXPECT_EQ(failing.liveBlocks(), 0u) << failAt;
    }
}

TEST_F(XMLStringTokenizerTest, RemoveChar)
{
    XMLBuffer buf(8);
    buf.set(u"old");
    XMLString::removeChar(u"a-b--c-", u'-', buf);
    EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"abc");
    XMLString::removeChar(u"---", u'-', buf);
    EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"");
    buf.set(u"kept");
    XMLString::removeChar(nullptr, u'-', buf);
    EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"kept");
}
