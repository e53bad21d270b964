// Content specifications and the content models built from them: tables of
// specification, children, verdict and failing index per model kind, the
// one-child-at-a-time interface against the whole-list one, and random
// specifications judged by every model against a backtracking reference.
#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/common/AllContentModel.hpp>
#include <tarkelc/validators/common/CMStateSet.hpp>
#include <tarkelc/validators/common/ContentLeafNameTypeVector.hpp>
#include <tarkelc/validators/common/DFAContentModel.hpp>
#include <tarkelc/validators/common/MixedContentModel.hpp>
#include <tarkelc/validators/common/SimpleContentModel.hpp>

#include "support/ContentModelReference.hpp"
#include "support/PlatformTest.hpp"

#include <memory>
#include <random>
#include <set>
#include <string>
#include <typeinfo>

using namespace tarkelc;
using namespace cmref;

namespace {

// Parses short text specifications into ContentSpecNode trees, builds content models from them and
// compares each verdict and failing index with a table or with ReferenceMatcher. Tables go through
// expectVerdict; the random and wide tests go through modelVerdict and the reference. Models reach
// the tests in two ways: from a DTDElementDecl, which chooses the kind itself, or built directly
// on a tree that the test keeps in a unique_ptr. In the direct case the tree is declared before
// the model, so it is destroyed after it. A failing index is the position of the first child that
// cannot be accepted, or the number of children when the list ends too early.
class ContentModelTest : public tarkelc_tests::PlatformTest {};

// Each unit is cut down to one char, so this suits ASCII text only. A null pointer gives an empty
// string.
std::string narrow(const XMLCh* s)
{
    std::string out;
    for (; s && *s; ++s)
        out.push_back(static_cast<char>(*s));
    return out;
}

std::string formatted(const ContentSpecNode& spec)
{
    XMLBuffer buf;
    spec.formatSpec(buf);
    return narrow(buf.getRawBuffer());
}

// The model a DTD element gets for the specification: children content,
// or mixed when the specification names #PCDATA.
struct DTDModel {
    // The model pointer comes from this declaration and is not deleted by the tests, so the two
    // travel together. Moving the struct moves only the unique_ptr; the declaration stays at its
    // address and the pointer stays valid.
    std::unique_ptr<DTDElementDecl> decl;
    XMLContentModel* model;
};

DTDModel dtdModel(const std::string& spec)
{
    DTDModel m;
    const bool mixed = spec.find("#PCDATA") != std::string::npos;
    m.decl.reset(new DTDElementDecl(u"e", 0, mixed ? DTDElementDecl::Mixed_Simple : DTDElementDecl::Children));
    // release() hands the tree to the declaration, so a caller that needs the same specification
    // elsewhere must parse it again.
    m.decl->setContentSpec(parseSpec(spec).release());
    m.model = m.decl->getContentModel();
    return m;
}

struct Case {
    const char* spec;
    const char* children;
    bool ok;
    std::size_t failAt; // ignored when ok
};

// In the children text, names are separated by spaces, # is character data and a suffix such as @3
// gives the URI id.
void expectVerdict(const XMLContentModel& model, const Case& c)
{
    Children kids = parseChildren(c.children);
    // 999 is beyond any index in the tables, so a model that rejects a list without reporting
    // where is caught by the comparison below.
    XMLSize_t failAt = 999;
    const bool ok = model.validateContent(kids.data(), kids.size(), 1, &failAt);
    EXPECT_EQ(c.ok, ok) << c.spec << " / [" << c.children << "]";
    // The index is compared only when both sides reject; a wrong verdict has already been reported
    // by the check above.
    if (!c.ok && !ok) {
        EXPECT_EQ(c.failAt, failAt) << c.spec << " / [" << c.children << "]";
    }
}

TEST_F(ContentModelTest, SpecificationsFormatAsDTDText)
{
    // The text is not always the input: a lone name gains parentheses, a choice nested in a choice
    // loses them, so (a|(b|c)) becomes (a|b|c), and a wildcard leaf writes nothing, which leaves
    // (a,).
    const struct {
        const char* spec;
        const char* text;
    } cases[] = {
        {"a", "(a)"},
        {"(a,b,c)", "(a,b,c)"},
        {"(a|(b|c))", "(a|b|c)"},
        {"(a,(b|c),d)", "(a,(b|c),d)"},
        {"a*", "(a)*"},
        {"(a|b)*", "(a|b)*"},
        {"(a,b?)", "(a,b?)"},
        {"(a,(b|c)+)", "(a,((b|c))+)"},
        {"(#PCDATA|a|b)*", "(#PCDATA|a|b)*"},
        {"all(a,b)", "All(a,b)"},
        {"(a,##any)", "(a,)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, formatted(*parseSpec(c.spec))) << c.spec;

    // A leaf with an occurrence range writes its operator.
    QName a(u"a", 0);
    ContentSpecNode leaf(&a);
    // The flags mirror who owns each child. The first is on the heap and is given away; leaf lives
    // on the stack, so seq must not delete it, and it is declared earlier so that it outlives seq.
    ContentSpecNode seq(ContentSpecNode::Sequence, new ContentSpecNode(&a), &leaf, true, false);
    // A maximum of -1 means unbounded. Zero to more than one gives *, 0..1 gives ?, one to more
    // than one gives +, and a range such as 2..4 has no DTD operator and is written bare.
    const struct {
        int min, max;
        const char* text;
    } ranges[] = {{0, -1, "(a,a*)"}, {0, 5, "(a,a*)"}, {0, 1, "(a,a?)"}, {1, -1, "(a,a+)"}, {1, 3, "(a,a+)"},
                  {1, 1, "(a,a)"}, {2, 4, "(a,a)"}};
    for (const auto& r : ranges) {
        leaf.setMinOccurs(r.min);
        leaf.setMaxOccurs(r.max);
        EXPECT_EQ(r.text, formatted(seq)) << r.min << ".." << r.max;
    }
}

TEST_F(ContentModelTest, RangeSumsCopiesAndOwnership)
{
    std::unique_ptr<ContentSpecNode> spec = parseSpec("(a,(b|(c,d)),all(e,f))");
    // a + (min(b, c + d) + (e + f))
    EXPECT_EQ(4, spec->getMinTotalRange());
    // The minimum was 1 + 1 + 2 = 4, the choice counting its shorter branch. Raising a to 2 gives
    // 2 + 1 + 2 = 5.
    spec->getFirst()->setMinOccurs(2);
    EXPECT_EQ(5, spec->getMinTotalRange());
    // a + 3 * (max(b, c + d) + (e + f))
    spec->getSecond()->setMaxOccurs(3);
    // 1 + 3 * (2 + 2) = 13: the choice now counts its longer branch, and a still counts once
    // because only its minimum was raised. The second child is the whole rest of the sequence,
    // which is why the 3 multiplies both groups.
    EXPECT_EQ(13, spec->getMaxTotalRange());
    // One unbounded part deep in the tree makes the whole total unbounded, whatever the finite
    // parts add up to.
    spec->getSecond()->getSecond()->setMaxOccurs(-1);
    EXPECT_EQ(-1, spec->getMaxTotalRange());

    // The copy must be deep, names included; shared nodes or names would be deleted by both trees.
    ContentSpecNode copy(*spec);
    EXPECT_EQ(formatted(*spec), formatted(copy));
    EXPECT_NE(spec->getFirst(), copy.getFirst());
    EXPECT_NE(spec->getFirst()->getElement(), copy.getFirst()->getElement());

    EXPECT_TRUE(parseSpec("all(a,b)")->hasAllContent());
    EXPECT_TRUE(parseSpec("all(a,b)?")->hasAllContent());
    EXPECT_FALSE(parseSpec("(a,b)")->hasAllContent());

    // An orphaned child outlives its parent.
    ContentSpecNode* first;
    {
        std::unique_ptr<ContentSpecNode> pair = parseSpec("(a,b)");
        // Ownership passes to the caller here. The parent is destroyed at the end of this block
        // and must leave the child alone, and the test deletes it below.
        first = pair->orphanFirst();
    }
    EXPECT_EQ("(a)", formatted(*first));
    delete first;
}

TEST_F(ContentModelTest, DTDChildrenTable)
{
    // Rows marked as failing at the list's length are lists that end too soon: (a,b) with a fails
    // at 1. In ((a|b)*,a,(a|b),(a|b)) the third child from the end must be a, so a b b b is
    // rejected only at 4, because more children could still make it valid.
    const Case cases[] = {
        // simple models
        {"a", "", false, 0},
        {"a", "a", true, 0},
        {"a", "b", false, 0},
        {"a", "a a", false, 1},
        {"a?", "", true, 0},
        {"a?", "b", false, 0},
        {"a?", "a a", false, 1},
        {"a*", "a a a", true, 0},
        {"a*", "a b a", false, 1},
        {"a+", "", false, 0},
        {"a+", "a a c", false, 2},
        {"(a|b)", "b", true, 0},
        {"(a|b)", "c", false, 0},
        {"(a|b)", "a b", false, 1},
        {"(a,b)", "a", false, 1},
        {"(a,b)", "a b c", false, 2},
        {"(a,b)", "b", false, 0},
        // automata
        {"(a,b*)", "a b b", true, 0},
        {"(a,b*)", "a c", false, 1},
        {"(a,b*)", "", false, 0},
        {"(a,(b|c)*,d)", "a b c b d", true, 0},
        {"(a,(b|c)*,d)", "a b c", false, 3},
        {"(a,(b|c)*,d)", "a d d", false, 2},
        {"((a,b)|(a,c))", "a c", true, 0},
        {"((a,b)|(a,c))", "a d", false, 1},
        {"((a|b)*,a,(a|b),(a|b))", "b a b b", true, 0},
        {"((a|b)*,a,(a|b),(a|b))", "a b b b", false, 4},
        {"(a?,b?)", "", true, 0},
        {"(a?,b?)", "b a", false, 1},
        {"(((a)),((b)))", "a b", true, 0},
        {"(a,(b,(c,(d)?)?)?)", "a b c", true, 0},
        {"(a,(b,(c,(d)?)?)?)", "a c", false, 1},
        {"((a+,b)+,c)", "a a b a b c", true, 0},
        {"((a+,b)+,c)", "a b b", false, 2},
    };
    for (const auto& c : cases) {
        DTDModel m = dtdModel(c.spec);
        expectVerdict(*m.model, c);
        // The same specifications through the automaton must agree with
        // the simple models.
        std::unique_ptr<ContentSpecNode> spec = parseSpec(c.spec);
        // true selects DTD rules. The tree is parsed afresh because dtdModel gave its own to the
        // declaration.
        DFAContentModel dfa(true, spec.get());
        expectVerdict(dfa, c);
    }
    // typeid looks through the pointer at the dynamic type, and the temporary DTDModel lives until
    // the full expression ends. One operator over one or two names gets the simple model; a nested
    // operator, as in (a,b*) or (a|b)*, gets the automaton.
    EXPECT_EQ(typeid(SimpleContentModel), typeid(*dtdModel("(a,b)").model));
    EXPECT_EQ(typeid(SimpleContentModel), typeid(*dtdModel("a+").model));
    EXPECT_EQ(typeid(DFAContentModel), typeid(*dtdModel("(a,b*)").model));
    EXPECT_EQ(typeid(DFAContentModel), typeid(*dtdModel("(a|b)*").model));
}

TEST_F(ContentModelTest, DTDMixedTable)
{
    // Character data is accepted anywhere but still counts as a child: in a # c b the unknown c is
    // reported at 2, not at 1.
    const Case cases[] = {
        {"(#PCDATA)*", "", true, 0},
        {"(#PCDATA)*", "# #", true, 0},
        {"(#PCDATA)*", "# a", false, 1},
        {"(#PCDATA|a|b)*", "b a b", true, 0},
        {"(#PCDATA|a|b)*", "# b # a # a #", true, 0},
        {"(#PCDATA|a|b)*", "a # c b", false, 2},
    };
    for (const auto& c : cases) {
        DTDModel m = dtdModel(c.spec);
        EXPECT_EQ(typeid(MixedContentModel), typeid(*m.model)) << c.spec;
        expectVerdict(*m.model, c);
    }
    std::unique_ptr<ContentSpecNode> dups = parseSpec("(#PCDATA|a|b|a)*");
    EXPECT_TRUE(MixedContentModel(true, dups.get()).hasDups());
    std::unique_ptr<ContentSpecNode> plain = parseSpec("(#PCDATA|a|b)*");
    EXPECT_FALSE(MixedContentModel(true, plain.get()).hasDups());

    // Schema mixed content, ordered: the i-th element child must match the
    // i-th entry; names compare by URI id and local part.
    std::unique_ptr<ContentSpecNode> ordered = parseSpec("(a,##ns:3,b)");
    // The last argument turns ordering on. Text is skipped when entries are matched but kept in
    // the index, so # w@3 fails at 1, where a was due. A list may stop early, as # # a shows, but
    // a fourth element has no entry to match and fails at 3.
    MixedContentModel model(false, ordered.get(), true);
    const Case orderedCases[] = {
        {"", "# # a", true, 0},
        {"", "# a # w@3 b", true, 0},
        {"", "# w@3", false, 1},
        {"", "a@5", false, 0},
        {"", "a w@3 b b", false, 3},
    };
    for (const auto& c : orderedCases)
        expectVerdict(model, c);
}

TEST_F(ContentModelTest, SchemaAutomatonTableWithWildcardsAndCounters)
{
    // In (a,b{2,3},c) the list a b c fails at 2, since c arrives after one b, and a b b b b c
    // fails at 4, the fourth b. In ((b{2,3}|c),b) four b are fine, three for the loop and one
    // after it, and the fifth fails at 4.
    const Case cases[] = {
        // wildcards
        {"(a,##any)", "a v@4", true, 0},
        {"(a,##any)", "a", false, 1},
        {"(##ns:3)+", "w@3 w@3", true, 0},
        {"(##ns:3)+", "w@3 v@4", false, 1},
        {"(##other:3)*", "a v@4", true, 0},
        {"(##other:3)*", "w@3", false, 0},
        {"(##other:3)*", "a@1", false, 0}, // no namespace is never "other"
        {"(a,##ns:4~lax,##ns:3~skip)", "a v@4 w@3", true, 0},
        {"(a,b)*", "a a@5", false, 1},
        // counted loops at their bounds
        {"b{2,3}", "b b", true, 0},
        {"b{2,3}", "b", false, 1},
        {"b{2,3}", "b b b", true, 0},
        {"b{2,3}", "b b b b", false, 3},
        {"(a,b{2,3},c)", "a b b c", true, 0},
        {"(a,b{2,3},c)", "a b c", false, 2},
        {"(a,b{2,3},c)", "a b b b b c", false, 4},
        {"(a,b{0,2},c)", "a c", true, 0},
        {"(a,b{0,2},c)", "a b b b", false, 3},
        {"(a,b{2,},c)", "a b b b b b b c", true, 0},
        // a counted name also used outside its loop is unrolled
        {"(b{2,3},c,b)", "b b b c b", true, 0},
        {"(b{2,3},c,b)", "b c b", false, 1},
        {"((b{2,3}|c),b)", "b b b b", true, 0},
        {"((b{2,3}|c),b)", "b b b b b", false, 4},
        // a loop inside a repeated group
        {"(b{1,2},c)*", "b b c b c", true, 0},
        {"(b{1,2},c)*", "b b b", false, 2},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ContentSpecNode> spec = parseSpec(c.spec);
        DFAContentModel dfa(false, spec.get());
        expectVerdict(dfa, c);
    }
    // The large maximum shows that the loop is counted: unrolled, b would need up to 100000
    // positions, while a counter keeps a single leaf for it.
    std::unique_ptr<ContentSpecNode> counted = parseSpec("(a,b{2,100000},c)");
    DFAContentModel dfa(false, counted.get());
    EXPECT_TRUE(dfa.hasCountingStates());
    EXPECT_EQ(4u, dfa.getLeafCount()); // a, b, c and the end
}

TEST_F(ContentModelTest, AllGroupTable)
{
    // A missing required name is reported at the end of the list, so all(a,b?) with b fails at 1,
    // while a repeated name is reported where it stands. The ? after the group allows an empty
    // list even when members are required.
    const Case cases[] = {
        {"all(a,b?)", "b a", true, 0},
        {"all(a,b?)", "a", true, 0},
        {"all(a,b?)", "a a", false, 1},
        {"all(a,b?)", "b", false, 1},
        {"all(a,b?)", "", false, 0},
        {"all(a,b?)", "c", false, 0},
        {"all(a,b?)?", "", true, 0},
        {"all(a?,b?)", "", true, 0},
        {"all(a,b,c)", "c b a", true, 0},
        {"all(a,b,c)", "c b", false, 2},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ContentSpecNode> spec = parseSpec(c.spec);
        AllContentModel model(spec.get(), false);
        expectVerdict(model, c);
    }
    std::unique_ptr<ContentSpecNode> mixed = parseSpec("all(a,b)");
    // The second argument allows character data between the elements; the models above are built
    // with false.
    AllContentModel model(mixed.get(), true);
    expectVerdict(model, {"", "# b # a #", true, 0});
    std::unique_ptr<ContentSpecNode> bad = parseSpec("all(a,(b|c))");
    // An all group takes only single names as members, so a choice inside it is refused when the
    // model is built.
    EXPECT_THROW(AllContentModel(bad.get(), false), RuntimeException);
}

TEST_F(ContentModelTest, OneChildAtATimeAgreesWithTheWholeList)
{
    // The scanner's path: pick the first label that matches and has a
    // transition, then let handleRepetitions adjust the counters.
    std::unique_ptr<ContentSpecNode> spec = parseSpec("(a,##ns:3,b{2,3},(c|##ns:4)*)");
    DFAContentModel dfa(false, spec.get());
    ContentLeafNameTypeVector* leaves = dfa.getContentLeafNameTypeVector();
    ASSERT_NE(nullptr, leaves);
    ASSERT_EQ(dfa.getElemMapSize(), leaves->getLeafCount());
    EXPECT_EQ(ContentSpecNode::Any_NS, leaves->getLeafTypeAt(1));
    EXPECT_THROW(leaves->getLeafNameAt(leaves->getLeafCount()), ArrayIndexOutOfBoundsException);

    const Case lists[] = {
        {"", "a w@3 b b", true, 0},
        {"", "a w@3 b b b c v@4 c", true, 0},
        {"", "a w@3 b", false, 3},
        {"", "a w@3 b b b b", false, 5},
        {"", "a b", false, 1},
        {"", "a w@3 b b v@4 x", false, 5},
    };
    for (const Case& c : lists) {
        Children kids = parseChildren(c.children);
        // State 0 is the start state, and loop is the counter value carried from child to child
        // next to it.
        unsigned int state = 0, loop = 0;
        std::size_t i = 0;
        for (; i < kids.size(); ++i) {
            XMLSize_t label = 0;
            unsigned int next = XMLContentModel::gInvalidTrans;
            // A match alone is not enough: the search goes on when the label has no transition
            // from this state. For a b, the label of b matches but cannot follow a, so all labels
            // are used up and the walk stops at 1.
            for (; label < leaves->getLeafCount(); ++label) {
                const ContentSpecNode::NodeTypes type = leaves->getLeafTypeAt(label);
                const QName* name = leaves->getLeafNameAt(label);
                // A name needs URI and local part. Other labels are compared by URI alone, which
                // is enough because the wildcards in this specification each name one namespace;
                // ##any or ##other would need different tests here.
                const bool matches = type == ContentSpecNode::Leaf
                    ? (name->getURI() == kids.ptrs[i]->getURI()
                       && XMLString::equals(name->getLocalPart(), kids.ptrs[i]->getLocalPart()))
                    : name->getURI() == kids.ptrs[i]->getURI();
                if (matches && (next = dfa.getNextState(state, label)) != XMLContentModel::gInvalidTrans)
                    break;
            }
            if (label == leaves->getLeafCount())
                break;
            unsigned int nextLoop = 0;
            // A false result means the counter refuses the child although the automaton has a
            // transition, as for the fourth b in a w@3 b b b b at index 5. State and counter are
            // taken over only after this succeeds.
            if (!dfa.handleRepetitions(kids.ptrs[i], state, loop, next, nextLoop, label, nullptr))
                break;
            state = next;
            loop = nextLoop;
        }
        expectVerdict(dfa, c);
        // The walk stops at the failing child, or takes every child when
        // the list fails only at its end.
        const std::size_t stop = c.ok || c.failAt == kids.size() ? kids.size() : c.failAt;
        EXPECT_EQ(stop, i) << c.children;
    }
    // The invalid state is an accepted argument and stays invalid, while a state or label just
    // past the table throws.
    EXPECT_EQ(XMLContentModel::gInvalidTrans, dfa.getNextState(XMLContentModel::gInvalidTrans, 0));
    EXPECT_THROW(dfa.getNextState(dfa.getStateCount(), 0), ArrayIndexOutOfBoundsException);
    EXPECT_THROW(dfa.getNextState(0, dfa.getElemMapSize()), ArrayIndexOutOfBoundsException);
}

TEST_F(ContentModelTest, StateSetsSmallAndChunked)
{
    // The sizes lie on both sides of 128 bits, where the storage changes, and the marks lie on
    // both sides of the 64-bit word boundary.
    for (XMLSize_t bits : {XMLSize_t(100), XMLSize_t(128), XMLSize_t(129), XMLSize_t(5000)}) {
        CMStateSet a(bits), b(bits);
        EXPECT_TRUE(a.isEmpty());
        const XMLSize_t marks[] = {0, 63, 64, bits / 2, bits - 1};
        for (XMLSize_t m : marks)
            a.setBit(m);
        b.setBit(bits - 1);
        EXPECT_FALSE(a == b);
        b |= a;
        EXPECT_TRUE(a == b);
        EXPECT_EQ(a.hashCode(), b.hashCode());
        std::vector<XMLSize_t> seen;
        for (CMStateSetEnumerator e(&a); e.hasMoreElements();)
            seen.push_back(e.nextElement());
        // The set sorts the marks and removes doubles: for 128 bits, bits / 2 is 64 again, and for
        // 100 bits the mark 50 comes after 64 in the array. The enumerator must give each set bit
        // once, in rising order.
        const std::set<XMLSize_t> expected(std::begin(marks), std::end(marks));
        EXPECT_EQ(std::vector<XMLSize_t>(expected.begin(), expected.end()), seen) << bits;
        // The start position itself is included, so bit 64 comes first.
        CMStateSetEnumerator from(&a, 64);
        EXPECT_EQ(64u, from.nextElement());
        // Only 63 and 64 lie in this range, which crosses from one word to the next.
        EXPECT_EQ(2u, a.getBitCountInRange(60, 65));
        EXPECT_THROW(a.getBit(bits), ArrayIndexOutOfBoundsException);
        EXPECT_THROW(a.setBit(bits), ArrayIndexOutOfBoundsException);
        // Sets of different sizes cannot be combined, even when they differ by a single bit.
        CMStateSet other(bits + 1);
        EXPECT_THROW(a |= other, RuntimeException);
        a.zeroBits();
        EXPECT_TRUE(a.isEmpty());
        // b still holds its bits, so the earlier |= copied them and the two sets share no storage.
        EXPECT_FALSE(a == b);
    }
}

TEST_F(ContentModelTest, DTDDeclarationsMakeAndFormatTheirModels)
{
    DTDElementDecl empty(u"e", 0, DTDElementDecl::Empty);
    EXPECT_EQ("EMPTY", narrow(empty.getFormattedContentModel()));
    EXPECT_THROW(empty.getContentModel(), RuntimeException);
    DTDElementDecl any(u"e", 0, DTDElementDecl::Any);
    EXPECT_EQ("ANY", narrow(any.getFormattedContentModel()));

    DTDElementDecl children(u"e", 0, DTDElementDecl::Children);
    // EXPECT_THROW checks only the type of the exception; the try block is needed to compare its
    // code, and ADD_FAILURE covers the case where nothing is thrown.
    try {
        children.getContentModel();
        ADD_FAILURE() << "no specification";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(XMLExcepts::UnknownContentSpecType, e.getCode());
    }
    children.setContentSpec(parseSpec("#PCDATA").release());
    try {
        children.getContentModel();
        ADD_FAILURE() << "#PCDATA root";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(XMLExcepts::PCDATANodeIsIllegalAtThis, e.getCode());
    }
    // The two failed attempts must leave the declaration usable, so a valid specification set now
    // gives a model.
    children.setContentSpec(parseSpec("(a,b*)").release());
    EXPECT_EQ("(a,b*)", narrow(children.getFormattedContentModel()));
    // The model is built once and handed out again. The pointer must not be used after the next
    // setContentSpec, which drops that model.
    XMLContentModel* first = children.getContentModel();
    EXPECT_EQ(first, children.getContentModel());
    // A new specification drops the model and its text.
    children.setContentSpec(parseSpec("(c|d)").release());
    EXPECT_EQ("(c|d)", narrow(children.getFormattedContentModel()));
    expectVerdict(*children.getContentModel(), {"", "d", true, 0});
}

// Every model kind against the reference on random specifications and
// random children.
TEST_F(ContentModelTest, RandomSpecificationsAgreeWithTheReference)
{
    // The seed is fixed, so a failure comes back on each run. All generators draw from this one
    // stream through next, and an added draw changes every case after it.
    std::mt19937 rng(20270103);
    auto next = [&rng] { return static_cast<unsigned>(rng()); };
    const GenOptions kinds[] = {
        {true, false, false, 4},  // DTD children
        {false, true, true, 4},   // schema: wildcards and counters
        {false, false, true, 3},  // schema: counters only
    };
    int compared = 0;
    for (const GenOptions& opts : kinds) {
        for (int round = 0; round < 300; ++round) {
            SpecGenerator gen(next, opts);
            const std::string text = gen.makeSpec();
            std::unique_ptr<ContentSpecNode> spec = parseSpec(text);
            ReferenceMatcher ref(spec.get(), opts.dtd, false);
            std::unique_ptr<DFAContentModel> dfa(new DFAContentModel(opts.dtd, spec.get()));
            // The model pointer has no value until dtdModel fills it, so it is read only under the
            // same opts.dtd condition.
            DTDModel viaDecl;
            if (opts.dtd)
                viaDecl = dtdModel(text);
            for (int k = 0; k < 25; ++k) {
                const std::string list = gen.makeChildren(8);
                Children kids = parseChildren(list);
                const Verdict want = ref.judge(kids.data(), kids.size());
                const Verdict got = modelVerdict(*dfa, kids.data(), kids.size());
                // ASSERT ends the test at the first disagreement, and the message carries the
                // specification and the children needed to repeat it as a table row.
                ASSERT_EQ(want.ok, got.ok) << text << " / [" << list << "]";
                ASSERT_EQ(want.failAt, got.failAt) << text << " / [" << list << "]";
                if (opts.dtd) {
                    const Verdict decl = modelVerdict(*viaDecl.model, kids.data(), kids.size());
                    ASSERT_EQ(want.ok, decl.ok) << text << " / [" << list << "]";
                    ASSERT_EQ(want.failAt, decl.failAt) << text << " / [" << list << "]";
                }
                ++compared;
            }
        }
    }
    // Mixed and all models.
    for (int round = 0; round < 200; ++round) {
        std::string mixed = "(#PCDATA";
        std::string all = "all(";
        const char* names[] = {"a", "b", "c", "d"};
        const unsigned n = 1 + next() % 4;
        // Both specifications grow from the same names: with n = 3 they become (#PCDATA|a|b|c)*
        // and, for example, all(a?,b,c), each member of the all group being optional or not by a
        // random draw.
        for (unsigned i = 0; i < n; ++i) {
            mixed += std::string("|") + names[i];
            all += std::string(i ? "," : "") + names[i] + (next() % 2 ? "?" : "");
        }
        mixed += ")*";
        all += next() % 3 == 0 ? ")?" : ")";
        std::unique_ptr<ContentSpecNode> mixedSpec = parseSpec(mixed);
        std::unique_ptr<ContentSpecNode> allSpec = parseSpec(all);
        MixedContentModel mixedModel(true, mixedSpec.get());
        AllContentModel allModel(allSpec.get(), false);
        ReferenceMatcher mixedRef(mixedSpec.get(), true, true);
        ReferenceMatcher allRef(allSpec.get(), false, false);
        SpecGenerator gen(next, {});
        for (int k = 0; k < 20; ++k) {
            std::string list = gen.makeChildren(6);
            // About half of the lists get a text child at the end, which the mixed model must
            // accept; such lists are left out for the all model below.
            if (next() % 2)
                list += " #";
            Children kids = parseChildren(list);
            const Verdict wantMixed = mixedRef.judge(kids.data(), kids.size());
            const Verdict gotMixed = modelVerdict(mixedModel, kids.data(), kids.size());
            ASSERT_EQ(wantMixed.ok, gotMixed.ok) << mixed << " / [" << list << "]";
            ASSERT_EQ(wantMixed.failAt, gotMixed.failAt) << mixed << " / [" << list << "]";
            if (list.find('#') != std::string::npos)
                continue; // the all model is not mixed here
            const Verdict wantAll = allRef.judge(kids.data(), kids.size());
            const Verdict gotAll = modelVerdict(allModel, kids.data(), kids.size());
            ASSERT_EQ(wantAll.ok, gotAll.ok) << all << " / [" << list << "]";
            ASSERT_EQ(wantAll.failAt, gotAll.failAt) << all << " / [" << list << "]";
            ++compared;
        }
    }
    // The first loops alone give 3 * 300 * 25 = 22500 comparisons, so this fails if the loops are
    // cut down or skip most of their work.
    EXPECT_GT(compared, 20000);
}

TEST_F(ContentModelTest, WideModelUsesChunkedSetsAndStillJudgesRight)
{
    // 200 positions: state sets past 128 bits.
    std::string text = "(";
    // The pattern a, b?, (c|d), d* repeats, and the final a after the loop makes the 200th item.
    // The last round stops after its choice, since i ends at 198.
    for (int i = 0; i < 199; ++i)
        text += (i % 4 == 0 ? "a," : i % 4 == 1 ? "b?," : i % 4 == 2 ? "(c|d)," : "d*,");
    text += "a)";
    std::unique_ptr<ContentSpecNode> spec = parseSpec(text);
    DFAContentModel dfa(true, spec.get());
    EXPECT_EQ(251u, dfa.getLeafCount()); // 200 items, 50 of them choices of two, and the end
    ReferenceMatcher ref(spec.get(), true, false);
    std::string valid;
    // This is the shortest kind of valid list: each of the 50 rounds needs only a and one of c or
    // d, and b? and d* are left out.
    for (int i = 0; i < 50; ++i)
        valid += "a c ";
    valid += "a";
    // Each list follows the pattern but ends long before the final a, so the automaton has to
    // report the end of the list as the failing index.
    const std::string lists[] = {"a b c d d a", "a c a c a d d d", "a c a b c a"};
    for (const std::string& list : lists) {
        Children kids = parseChildren(list);
        const Verdict want = ref.judge(kids.data(), kids.size());
        const Verdict got = modelVerdict(dfa, kids.data(), kids.size());
        EXPECT_EQ(want.ok, got.ok) << list;
        EXPECT_EQ(want.failAt, got.failAt) << list;
    }
    Children kids = parseChildren(valid);
    // Here the expected result is written out instead of taken from the reference, so the two
    // cannot agree on a wrong rejection.
    EXPECT_TRUE(modelVerdict(dfa, kids.data(), kids.size()).ok);
}

} // namespace
