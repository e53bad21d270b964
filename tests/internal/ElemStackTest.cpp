// The element stacks: prefix binding across nested levels, the fixed xml and
// xmlns prefixes, growth and reuse of entries, and misuse on an empty stack.
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/internal/ElemStack.hpp>
#include <tarkelc/util/EmptyStackException.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/QName.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;

namespace {

// URI ids as a scanner's URI pool hands them out; the stacks treat them as
// opaque numbers.
const unsigned int kEmptyNS = 1;
const unsigned int kUnknownNS = 2;
const unsigned int kXMLNS = 3;
const unsigned int kXMLNSNS = 4;
const unsigned int kURI_A = 10;
const unsigned int kURI_B = 11;
const unsigned int kURI_C = 12;

template <class Stack>
class StackTest : public tarkelc_tests::PlatformTest {
protected:
    void SetUp() override { fStack.reset(kEmptyNS, kUnknownNS, kXMLNS, kXMLNSNS); }

    // The id and the unknown flag in one value, so a check can state both.
    std::pair<unsigned int, bool> map(const XMLCh* prefix)
    {
        bool unknown = true;
        const unsigned int id = fStack.mapPrefixToURI(prefix, unknown);
        return { id, unknown };
    }
    unsigned int uriOf(const XMLCh* prefix) { return map(prefix).first; }

    Stack fStack;
};

template <class Stack>
class BothStacks : public StackTest<Stack> {};
using ElemStackTest = StackTest<ElemStack>;
using WFElemStackTest = StackTest<WFElemStack>;

using StackTypes = ::testing::Types<ElemStack, WFElemStack>;
TYPED_TEST_SUITE(BothStacks, StackTypes);

const std::pair<unsigned int, bool> kUnknown = { kUnknownNS, true };
std::pair<unsigned int, bool> bound(unsigned int id)
{
    return { id, false };
}

} // namespace

TYPED_TEST(BothStacks, InnerBindingShadowsOuterUntilPopped)
{
    // <a xmlns:p="A" xmlns="B"> <b xmlns:p="C"> ... </b> ... </a>
    this->fStack.addLevel();
    this->fStack.addPrefix(u"p", kURI_A);
    this->fStack.addPrefix(u"", kURI_B);
    this->fStack.addLevel();
    this->fStack.addPrefix(u"p", kURI_C);

    EXPECT_EQ(this->map(u"p"), bound(kURI_C));
    EXPECT_EQ(this->map(u""), bound(kURI_B));
    EXPECT_EQ(this->map(nullptr), bound(kURI_B));
    EXPECT_EQ(this->map(u"q"), kUnknown);

    this->fStack.popTop();
    EXPECT_EQ(this->map(u"p"), bound(kURI_A));
    EXPECT_EQ(this->map(u""), bound(kURI_B));

    // A sibling sees the parent's bindings, not those of the popped element.
    this->fStack.addLevel();
    EXPECT_EQ(this->map(u"p"), bound(kURI_A));
    this->fStack.popTop();

    this->fStack.popTop();
    // Bound once, now out of scope: unknown. No default namespace: empty.
    EXPECT_EQ(this->map(u"p"), kUnknown);
    EXPECT_EQ(this->map(u""), bound(kEmptyNS));
    EXPECT_TRUE(this->fStack.isEmpty());
}

TYPED_TEST(BothStacks, XmlAndXmlnsAreFixedWhateverIsDeclared)
{
    EXPECT_EQ(this->map(u"xml"), bound(kXMLNS));
    EXPECT_EQ(this->map(u"xmlns"), bound(kXMLNSNS));

    this->fStack.addLevel();
    this->fStack.addPrefix(u"xml", kURI_A);
    this->fStack.addPrefix(u"xmlns", kURI_B);
    EXPECT_EQ(this->map(u"xml"), bound(kXMLNS));
    EXPECT_EQ(this->map(u"xmlns"), bound(kXMLNSNS));
    // Prefixes are compared whole.
    EXPECT_EQ(this->map(u"xm"), kUnknown);
    EXPECT_EQ(this->map(u"xmlx"), kUnknown);
}

TYPED_TEST(BothStacks, UndeclaringTheDefaultNamespaceMapsToEmpty)
{
    this->fStack.addLevel();
    this->fStack.addPrefix(u"", kURI_A);
    this->fStack.addLevel();
    this->fStack.addPrefix(u"", kEmptyNS);
    EXPECT_EQ(this->map(u""), bound(kEmptyNS));
    this->fStack.popTop();
    EXPECT_EQ(this->map(u""), bound(kURI_A));
}

TYPED_TEST(BothStacks, ResetForgetsOpenElementsAndTakesNewIds)
{
    this->fStack.addLevel();
    this->fStack.addPrefix(u"p", kURI_A);
    this->fStack.addLevel();
    this->fStack.reset(21, 22, 23, 24);
    EXPECT_TRUE(this->fStack.isEmpty());
    EXPECT_EQ(this->map(u"p"), std::make_pair(22u, true));
    EXPECT_EQ(this->map(u""), bound(21));
    EXPECT_EQ(this->map(u"xml"), bound(23));
    EXPECT_EQ(this->map(u"xmlns"), bound(24));
    this->fStack.addLevel();
    EXPECT_EQ(this->fStack.getCurrentURI(), 22u);
}

// Deep nesting, each level with its own binding: every level keeps its
// entry and its bindings across the growth of the arrays beneath it.
TYPED_TEST(BothStacks, DeepNestingKeepsEveryLevel)
{
    const unsigned int depth = 300;
    std::vector<std::u16string> prefixes;
    for (unsigned int level = 0; level < depth; ++level)
        prefixes.push_back(u"p" + std::u16string(1, char16_t(u'A' + level % 26)) +
                           std::u16string(1, char16_t(u'a' + level / 26)));

    for (unsigned int level = 0; level < depth; ++level) {
        EXPECT_EQ(this->fStack.addLevel(), level);
        this->fStack.addPrefix(prefixes[level].c_str(), 100 + level);
        this->fStack.setCurrentURI(1000 + level);
    }
    for (unsigned int level = 0; level < depth; ++level)
        ASSERT_EQ(this->map(prefixes[level].c_str()), bound(100 + level)) << level;

    for (unsigned int level = depth; level > 0; --level) {
        EXPECT_EQ(this->fStack.getCurrentURI(), 1000 + level - 1);
        EXPECT_EQ(this->map(prefixes[level - 1].c_str()), bound(100 + level - 1));
        this->fStack.popTop();
        EXPECT_EQ(this->map(prefixes[level - 1].c_str()), kUnknown);
    }
    EXPECT_TRUE(this->fStack.isEmpty());
}

TYPED_TEST(BothStacks, EmptyStackMisuseThrows)
{
    const struct {
        const char* what;
        std::function<void(TypeParam&)> call;
        XMLExcepts::Codes code;
    } cases[] = {
        { "popTop", [](TypeParam& s) { s.popTop(); }, XMLExcepts::PopOperationRequestedOnEmptyStack },
        { "topElement", [](TypeParam& s) { s.topElement(); }, XMLExcepts::ElementStackIsEmpty },
        { "addPrefix", [](TypeParam& s) { s.addPrefix(u"p", 5); }, XMLExcepts::ElementStackIsEmpty },
        { "getCurrentURI", [](TypeParam& s) { s.getCurrentURI(); }, XMLExcepts::ElementStackIsEmpty },
        { "setCurrentURI", [](TypeParam& s) { s.setCurrentURI(5); }, XMLExcepts::ElementStackIsEmpty },
    };
    for (const auto& c : cases) {
        try {
            c.call(this->fStack);
            ADD_FAILURE() << c.what << " did not throw";
        } catch (const EmptyStackException& e) {
            EXPECT_EQ(e.getCode(), c.code) << c.what;
        }
    }
    // Popping past the bottom after use is the same error.
    this->fStack.addLevel();
    this->fStack.popTop();
    EXPECT_THROW(this->fStack.popTop(), EmptyStackException);
}

// ---------------------------------------------------------------------------
// ElemStack only
// ---------------------------------------------------------------------------
TEST_F(ElemStackTest, GlobalBindingsLieBeneathEveryElementUntilReset)
{
    fStack.addGlobalPrefix(u"g", kURI_A);
    fStack.addGlobalPrefix(u"", kURI_B);
    EXPECT_EQ(uriOf(u"g"), kURI_A);
    EXPECT_EQ(uriOf(u""), kURI_B);

    fStack.addLevel();
    fStack.addPrefix(u"g", kURI_C);
    EXPECT_EQ(uriOf(u"g"), kURI_C);
    fStack.popTop();
    EXPECT_EQ(uriOf(u"g"), kURI_A);

    fStack.reset(kEmptyNS, kUnknownNS, kXMLNS, kXMLNSNS);
    EXPECT_EQ(uriOf(u"g"), kUnknownNS);
    EXPECT_EQ(uriOf(u""), kEmptyNS);
}

// Within one element the first binding of a prefix wins.
TEST_F(ElemStackTest, FirstBindingOnOneElementWins)
{
    fStack.addLevel();
    fStack.addPrefix(u"p", kURI_A);
    fStack.addPrefix(u"p", kURI_B);
    EXPECT_EQ(uriOf(u"p"), kURI_A);
}

TEST_F(ElemStackTest, NamespaceMapListsInnermostFirstThenGlobals)
{
    fStack.addGlobalPrefix(u"g", kURI_C);
    fStack.addLevel();
    fStack.addPrefix(u"a", kURI_A);
    fStack.addPrefix(u"b", kURI_B);
    fStack.addLevel();
    fStack.addPrefix(u"c", kURI_C);

    ValueVectorOf<PrefMapElem*>* nsMap = fStack.getNamespaceMap();
    std::vector<std::pair<std::u16string, unsigned int>> seen;
    for (XMLSize_t index = 0; index < nsMap->size(); ++index) {
        const PrefMapElem* binding = nsMap->elementAt(index);
        seen.emplace_back(fStack.getPrefixForId(binding->fPrefId), binding->fURIId);
    }
    const std::vector<std::pair<std::u16string, unsigned int>> expected = {
        { u"c", kURI_C }, { u"a", kURI_A }, { u"b", kURI_B }, { u"g", kURI_C }
    };
    EXPECT_EQ(seen, expected);

    // The vector is reused and rebuilt on each call.
    fStack.popTop();
    EXPECT_EQ(fStack.getNamespaceMap(), nsMap);
    EXPECT_EQ(nsMap->size(), 3u);
}

TEST_F(ElemStackTest, PrefixPoolKnowsTheFixedPrefixes)
{
    const unsigned int xmlId = fStack.getPrefixId(u"xml");
    EXPECT_NE(xmlId, 0u);
    EXPECT_EQ(std::u16string(fStack.getPrefixForId(xmlId)), u"xml");
    EXPECT_NE(fStack.getPrefixId(u"xmlns"), 0u);
    EXPECT_NE(fStack.getPrefixId(u""), 0u);
    EXPECT_EQ(fStack.getPrefixId(u"never"), 0u);
    EXPECT_EQ(fStack.getEmptyNamespaceId(), kEmptyNS);
}

TEST_F(ElemStackTest, ChildrenGoToTopOrParentAndSurviveGrowth)
{
    std::vector<QName*> names;
    for (int i = 0; i < 100; ++i)
        names.push_back(new QName(u"", u"child", kEmptyNS));

    fStack.addLevel();
    EXPECT_THROW(fStack.addChild(names[0], true), NoSuchElementException);
    fStack.addLevel();
    for (XMLSize_t i = 0; i < 70; ++i)
        EXPECT_EQ(fStack.addChild(names[i], false), i);
    EXPECT_EQ(fStack.addChild(names[70], true), 0u);

    const ElemStack::StackElem* inner = fStack.popTop();
    ASSERT_EQ(inner->fChildCount, 70u);
    for (XMLSize_t i = 0; i < 70; ++i)
        ASSERT_EQ(inner->fChildren[i], names[i]);
    const ElemStack::StackElem* outer = fStack.topElement();
    ASSERT_EQ(outer->fChildCount, 1u);
    EXPECT_EQ(outer->fChildren[0], names[70]);

    for (QName* name : names)
        delete name;
}

// A popped entry is reused by the next element at its depth, with its
// arrays kept and its state started over.
TEST_F(ElemStackTest, ReusedEntryStartsClean)
{
    QName child(u"", u"c", kEmptyNS);
    fStack.addLevel(nullptr, 7);
    fStack.addChild(&child, false);
    fStack.addPrefix(u"p", kURI_A);
    fStack.setValidationFlag(true);
    fStack.setCommentOrPISeen();
    fStack.setReferenceEscaped();
    fStack.setCurrentScope(5);
    fStack.setCurrentURI(kURI_B);
    fStack.setPrefixColonPos(3);
    const ElemStack::StackElem* first = fStack.popTop();
    QName** children = first->fChildren;

    EXPECT_EQ(fStack.addLevel(), 0u);
    const ElemStack::StackElem* again = fStack.topElement();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->fChildren, children);
    EXPECT_EQ(again->fChildCount, 0u);
    EXPECT_EQ(again->fMapCount, 0u);
    EXPECT_EQ(again->fReaderNum, ~XMLSize_t(0));
    EXPECT_EQ(again->fThisElement, nullptr);
    EXPECT_FALSE(fStack.getValidationFlag());
    EXPECT_FALSE(fStack.getCommentOrPISeen());
    EXPECT_FALSE(fStack.getReferenceEscaped());
    EXPECT_EQ(fStack.getCurrentScope(), -2);
    EXPECT_EQ(fStack.getCurrentGrammar(), nullptr);
    EXPECT_EQ(fStack.getCurrentURI(), kUnknownNS);
    // The scanner sets the colon position itself.
    EXPECT_EQ(fStack.getPrefixColonPos(), 3);
    EXPECT_EQ(uriOf(u"p"), kUnknownNS);
}

TEST_F(ElemStackTest, EmptyStackMisuseOfElementOperations)
{
    QName child(u"", u"c", kEmptyNS);
    EXPECT_THROW(fStack.setElement(nullptr, 0), EmptyStackException);
    EXPECT_THROW(fStack.addChild(&child, false), EmptyStackException);
    EXPECT_THROW(fStack.addChild(&child, true), EmptyStackException);
    EXPECT_THROW(fStack.setCurrentSchemaElemName(u"x"), EmptyStackException);
    try {
        fStack.addLevel();
        fStack.addChild(&child, true);
        ADD_FAILURE() << "parent of the only element";
    } catch (const NoSuchElementException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::ParentOperationRequestedWithOnlyOne);
    }
}

TEST_F(ElemStackTest, SchemaElementNameIsCopiedAndGrownOnlyWhenNeeded)
{
    fStack.addLevel();
    EXPECT_EQ(fStack.getCurrentSchemaElemName(), nullptr);
    XMLCh name[] = u"abc";
    fStack.setCurrentSchemaElemName(name);
    name[0] = u'X';
    EXPECT_EQ(std::u16string(fStack.getCurrentSchemaElemName()), u"abc");
    const XMLCh* buffer = fStack.getCurrentSchemaElemName();
    fStack.setCurrentSchemaElemName(u"abcdef");
    EXPECT_EQ(fStack.getCurrentSchemaElemName(), buffer);
    fStack.setCurrentSchemaElemName(u"a much longer element name");
    EXPECT_EQ(std::u16string(fStack.getCurrentSchemaElemName()), u"a much longer element name");
    fStack.setCurrentSchemaElemName(u"");
    EXPECT_EQ(std::u16string(fStack.getCurrentSchemaElemName()), u"");
}

// Growth is geometric: pushing many levels or children costs a number of
// array allocations that grows with the logarithm of the count.
TEST_F(ElemStackTest, GrowthAllocatesLogarithmically)
{
    CountingMemoryManager manager;
    {
        ElemStack stack(&manager);
        stack.reset(kEmptyNS, kUnknownNS, kXMLNS, kXMLNSNS);
        const std::size_t levels = 5000;
        const std::size_t before = manager.totalAllocations();
        for (std::size_t i = 0; i < levels; ++i)
            stack.addLevel();
        // One entry per level, plus the array growth.
        EXPECT_LT(manager.totalAllocations() - before, levels + 40);

        QName child(u"", u"c", kEmptyNS, &manager);
        const std::size_t beforeChildren = manager.totalAllocations();
        for (std::size_t i = 0; i < 5000; ++i) {
            stack.addChild(&child, false);
            stack.addPrefix(u"p", kURI_A);
        }
        EXPECT_LT(manager.totalAllocations() - beforeChildren, 80u);

        // Popping and pushing again reuses every entry.
        while (!stack.isEmpty())
            stack.popTop();
        const std::size_t beforeReuse = manager.totalAllocations();
        for (std::size_t i = 0; i < levels; ++i)
            stack.addLevel();
        EXPECT_EQ(manager.totalAllocations(), beforeReuse);
    }
    EXPECT_EQ(manager.liveBlocks(), 0u);
}

// ---------------------------------------------------------------------------
// WFElemStack only
// ---------------------------------------------------------------------------
// The shared binding array is searched from its top: the latest binding of
// a prefix on one element wins.
TEST_F(WFElemStackTest, LatestBindingOnOneElementWins)
{
    fStack.addLevel();
    fStack.addPrefix(u"p", kURI_A);
    fStack.addPrefix(u"p", kURI_B);
    EXPECT_EQ(uriOf(u"p"), kURI_B);
}

TEST_F(WFElemStackTest, NamesAreCopiedAndReplaced)
{
    XMLCh name[] = u"p:outer";
    fStack.addLevel(name, 7, 3);
    name[0] = u'X';
    const WFElemStack::StackElem* top = fStack.topElement();
    EXPECT_EQ(std::u16string(top->fThisElement), u"p:outer");
    EXPECT_EQ(top->fReaderNum, 3u);

    // Only the given length is taken.
    fStack.setElement(u"a-longer-name-here", 8, 4);
    EXPECT_EQ(std::u16string(top->fThisElement), u"a-longer");
    EXPECT_EQ(top->fReaderNum, 4u);

    fStack.popTop();
    fStack.addLevel();
    EXPECT_EQ(std::u16string(fStack.topElement()->fThisElement), u"");
    EXPECT_EQ(fStack.topElement()->fReaderNum, ~XMLSize_t(0));
    fStack.popTop();
    EXPECT_THROW(fStack.setElement(u"x", 1, 0), EmptyStackException);
}

// Look-ups skip levels that bind nothing; bindings far below, and the ones
// uncovered again by popping, must still be found.
TYPED_TEST(BothStacks, BindingsFarBelowInADeepStack)
{
    auto& stack = this->fStack;
    const XMLSize_t depth = 20000;
    for (XMLSize_t level = 0; level < depth; ++level) {
        stack.addLevel();
        if (level == 0)
            stack.addPrefix(u"a", kURI_A);
        if (level == depth / 2) {
            stack.addPrefix(u"b", kURI_B);
            stack.addPrefix(u"a", kURI_C);
        }
    }
    EXPECT_EQ(this->map(u"a"), bound(kURI_C));
    EXPECT_EQ(this->map(u"b"), bound(kURI_B));
    EXPECT_EQ(this->map(u"zz"), kUnknown);
    for (XMLSize_t level = depth; level > depth / 2; --level)
        stack.popTop();
    EXPECT_EQ(this->map(u"a"), bound(kURI_A));
    EXPECT_EQ(this->map(u"b"), kUnknown);
    // Entries reused by new levels start without a stale link.
    stack.addLevel();
    stack.addLevel();
    EXPECT_EQ(this->map(u"a"), bound(kURI_A));
    EXPECT_EQ(this->map(u"b"), kUnknown);
}

// Declarations on every level of a deep stack: a prefix bound only at the
// root stays visible through all of them, and each pop gives back exactly
// the bindings the level below had.
TYPED_TEST(BothStacks, BindingsOnEveryLevelOfADeepStack)
{
    auto& stack = this->fStack;
    const unsigned int depth = 3000;
    const XMLCh* const rotating[] = { u"p0", u"p1", u"p2", u"p3", u"p4" };
    stack.addLevel();
    stack.addPrefix(u"r", kURI_A);
    for (unsigned int level = 1; level < depth; ++level) {
        stack.addLevel();
        stack.addPrefix(u"", 1000 + level);
        stack.addPrefix(rotating[level % 5], 5000 + level);
        ASSERT_EQ(this->map(u"r"), bound(kURI_A)) << level;
    }
    for (unsigned int level = depth - 1; level > 0; --level) {
        ASSERT_EQ(this->map(u"r"), bound(kURI_A)) << level;
        ASSERT_EQ(this->map(u""), bound(1000 + level)) << level;
        for (unsigned int back = 0; back < 5; ++back) {
            // The latest level at or below this one that bound the prefix.
            const unsigned int owner = level >= back ? level - back : 0;
            if (owner == 0)
                ASSERT_EQ(this->map(rotating[(level - back + 5) % 5]), kUnknown) << level;
            else
                ASSERT_EQ(this->map(rotating[owner % 5]), bound(5000 + owner)) << level;
        }
        stack.popTop();
    }
    EXPECT_EQ(this->map(u""), bound(kEmptyNS));
    EXPECT_EQ(this->map(u"r"), bound(kURI_A));
    stack.popTop();
    EXPECT_EQ(this->map(u"r"), kUnknown);
}

// On one element the first binding of a prefix wins; popping the element
// puts back what the prefix meant before it.
TEST_F(ElemStackTest, RepeatedBindingOnOneElementIsUndoneOnPop)
{
    fStack.addLevel();
    fStack.addPrefix(u"p", kURI_A);
    fStack.addLevel();
    fStack.addPrefix(u"p", kURI_B);
    fStack.addPrefix(u"p", kURI_C);
    EXPECT_EQ(uriOf(u"p"), kURI_B);
    fStack.popTop();
    EXPECT_EQ(uriOf(u"p"), kURI_A);
    fStack.popTop();
    EXPECT_EQ(map(u"p"), kUnknown);
}
