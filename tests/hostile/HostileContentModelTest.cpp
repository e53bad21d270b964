// Hostile content specifications, built directly: nesting 100,000 deep
// (built, copied, formatted, compiled, used and destroyed without
// recursion), a specification whose subset construction would need 2^25
// states, and occurrence ranges of 100,000 on a lone element (counted) and
// on a sequence (unrolled, as the schema expansion makes it). Each runs in a
// child process that must finish within 2 s (longer under the sanitizers)
// and hold at most 256 MiB of library memory.
#include "hostile/HostileSupport.hpp"

#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/util/QName.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/common/ContentSpecNode.hpp>
#include <tarkelc/validators/common/DFAContentModel.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hostile;

namespace {

#if defined(__SANITIZE_ADDRESS__)
const int kDeadlineSeconds = 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const int kDeadlineSeconds = 20;
#else
const int kDeadlineSeconds = 2;
#endif
#else
const int kDeadlineSeconds = 2;
#endif
const std::uint64_t kMemoryBound = std::uint64_t(256) << 20;
const int kDepth = 100000;

PeakMemoryManager gModelMemory;

class HostileContentModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &gModelMemory); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

ContentSpecNode* leaf(const XMLCh* name)
{
    QName q(name, 0, &gModelMemory);
    return new (&gModelMemory) ContentSpecNode(&q, &gModelMemory);
}

ContentSpecNode* node(ContentSpecNode::NodeTypes type, ContentSpecNode* first, ContentSpecNode* second,
                      bool adoptSecond = true)
{
    return new (&gModelMemory) ContentSpecNode(type, first, second, true, adoptSecond, &gModelMemory);
}

// Builds the declaration's model, judges `children` with it, then copies,
// formats and destroys the specification; all inside the child process.
// The result carries the verdict in `elements` (-1 accepted, else the
// failing index), the formatted length in `characters`, and a refusal of
// the model as a fatal error with its message.
Result exercise(const std::function<ContentSpecNode*()>& make, DTDElementDecl::ModelTypes modelType,
                const std::vector<const XMLCh*>& childNames, bool format)
{
    Result r;
    const std::size_t before = gModelMemory.current();
    gModelMemory.resetPeak();
    try {
        ContentSpecNode* spec = make();
        std::vector<QName*> children;
        for (const XMLCh* n : childNames)
            children.push_back(new (&gModelMemory) QName(n, 0, &gModelMemory));
        {
            DTDElementDecl decl(u"deep", 0, modelType, &gModelMemory);
            decl.setContentSpec(spec);
            if (format) {
                ContentSpecNode copy(*spec);
                XMLBuffer buf(1023, &gModelMemory);
                copy.formatSpec(buf);
                r.characters = static_cast<long>(buf.getLen());
            }
            try {
                XMLContentModel* model = decl.getContentModel();
                XMLSize_t failAt = 0;
                const bool ok = model->validateContent(children.data(), children.size(), 1, &failAt);
                r.elements = ok ? -1 : static_cast<long>(failAt);
            } catch (const RuntimeException& e) {
                r.fatals = 1;
                copyMessage(e.getMessage(), r.firstFatal, sizeof(r.firstFatal));
            }
        }
        for (QName* q : children)
            delete q;
    } catch (const XMLException& e) {
        r.escaped = true;
        copyMessage(e.getMessage(), r.exception, sizeof(r.exception));
    }
    r.peakBytes = gModelMemory.peak();
    r.leakedBytes = gModelMemory.current() - before;
    return r;
}

void expectBounded(const Isolated& run, const char* what)
{
    ASSERT_FALSE(run.timedOut) << what << ": no result after " << kDeadlineSeconds << " s";
    ASSERT_TRUE(run.finished) << what << ": the child ended by signal " << run.signal;
    EXPECT_FALSE(run.result.escaped) << what << ": " << run.result.exception;
    EXPECT_LE(run.result.peakBytes, kMemoryBound) << what;
    EXPECT_EQ(0u, run.result.leakedBytes) << what;
}

TEST_F(HostileContentModelTest, SpecificationsNestedOneHundredThousandDeep)
{
    struct Shape {
        const char* name;
        std::function<ContentSpecNode*()> make;
        std::vector<const XMLCh*> children;
        long verdict; // -1 accepted, else the failing index
        long minFormatted; // every level writes at least its operator
    };
    const Shape shapes[] = {
        // ((((a)?)?)?...) : unary operators over unary operators
        {"a?????...",
         [] {
             ContentSpecNode* n = leaf(u"a");
             for (int i = 0; i < kDepth; ++i)
                 n = node(ContentSpecNode::ZeroOrOne, n, nullptr);
             return n;
         },
         {u"a"}, -1, 2 * kDepth},
        // ((((a)))) as groups of one
        {"((((a))))",
         [] {
             ContentSpecNode* n = leaf(u"a");
             for (int i = 0; i < kDepth; ++i)
                 n = node(ContentSpecNode::Sequence, n, nullptr);
             return n;
         },
         {u"a", u"a"}, 1, 3},
        // (a|(a|(a|...))): one label, a start state of 100,000 positions
        {"(a|(a|(a|...)))",
         [] {
             ContentSpecNode* n = leaf(u"a");
             for (int i = 0; i < kDepth; ++i)
                 n = node(ContentSpecNode::Choice, leaf(u"a"), n);
             return n;
         },
         {u"a"}, -1, 2 * (kDepth + 1) + 1},
        // ((((a,a),a),a)...): 100,001 states in a row
        {"((a,a),a)...",
         [] {
             ContentSpecNode* n = leaf(u"a");
             for (int i = 0; i < kDepth; ++i)
                 n = node(ContentSpecNode::Sequence, n, leaf(u"a"));
             return n;
         },
         {u"a", u"a", u"b"}, 2, 2 * (kDepth + 1) + 1},
    };
    for (const Shape& s : shapes) {
        const Isolated run = runIsolated(
            [&] { return exercise(s.make, DTDElementDecl::Children, s.children, true); }, kDeadlineSeconds);
        expectBounded(run, s.name);
        EXPECT_EQ(0, run.result.fatals) << s.name << ": " << run.result.firstFatal;
        EXPECT_EQ(s.verdict, run.result.elements) << s.name;
        EXPECT_GE(run.result.characters, s.minFormatted) << s.name;
        std::printf("[ measure  ] %s: %.2f s, peak %.1f MiB\n", s.name, run.seconds,
                    static_cast<double>(run.result.peakBytes) / (1 << 20));
    }
}

// (a|b)*, a, then `trailing` times (a|b).
ContentSpecNode* exponential(int trailing)
{
    ContentSpecNode* n = node(ContentSpecNode::Sequence,
                              node(ContentSpecNode::ZeroOrMore,
                                   node(ContentSpecNode::Choice, leaf(u"a"), leaf(u"b")), nullptr),
                              leaf(u"a"));
    for (int i = 0; i < trailing; ++i)
        n = node(ContentSpecNode::Sequence, n, node(ContentSpecNode::Choice, leaf(u"a"), leaf(u"b")));
    return n;
}

TEST_F(HostileContentModelTest, ExponentialSubsetConstructionIsRefusedNamingTheElement)
{
    // (a|b)*, a, (a|b), ... with 25 trailing (a|b): the automaton would need
    // 2^25 states; the build stops at its limits.
    const Isolated run = runIsolated(
        [] { return exercise([] { return exponential(25); }, DTDElementDecl::Children, {u"a"}, false); },
        kDeadlineSeconds);
    expectBounded(run, "(a|b)*,a,(a|b)x25");
    EXPECT_EQ(1, run.result.fatals) << "the model was built";
    EXPECT_NE(nullptr, std::strstr(run.result.firstFatal, "content model of element 'deep' needs more than"))
        << run.result.firstFatal;
    std::printf("[ measure  ] (a|b)*,a,(a|b)x25: %.2f s, peak %.1f MiB\n", run.seconds,
                static_cast<double>(run.result.peakBytes) / (1 << 20));

    // With 12 trailing groups (4,096 states) the same shape is built and
    // judges right.
    const Isolated small = runIsolated(
        [] {
            std::vector<const XMLCh*> kids(20, u"b");
            kids[7] = u"a"; // a at the 13th place from the end
            return exercise([] { return exponential(12); }, DTDElementDecl::Children, kids, false);
        },
        kDeadlineSeconds);
    expectBounded(small, "(a|b)*,a,(a|b)x12");
    EXPECT_EQ(0, small.result.fatals) << small.result.firstFatal;
    EXPECT_EQ(-1, small.result.elements);
}

// A counted model judged directly (schema names), with its children.
Result countedRun(const std::function<ContentSpecNode*()>& make, std::size_t count, const XMLCh* extra)
{
    Result r;
    const std::size_t before = gModelMemory.current();
    gModelMemory.resetPeak();
    try {
        ContentSpecNode* spec = make();
        std::vector<QName*> children;
        for (std::size_t i = 0; i < count; ++i)
            children.push_back(new (&gModelMemory) QName(u"b", 2, &gModelMemory));
        if (extra)
            children.push_back(new (&gModelMemory) QName(extra, 2, &gModelMemory));
        try {
            DFAContentModel model(false, spec, &gModelMemory);
            XMLSize_t failAt = 0;
            r.elements = model.validateContent(children.data(), children.size(), 1, &failAt)
                ? -1
                : static_cast<long>(failAt);
            r.maxDepth = model.getLeafCount();
        } catch (const RuntimeException& e) {
            r.fatals = 1;
            copyMessage(e.getMessage(), r.firstFatal, sizeof(r.firstFatal));
        }
        for (QName* q : children)
            delete q;
        delete spec;
    } catch (const XMLException& e) {
        r.escaped = true;
        copyMessage(e.getMessage(), r.exception, sizeof(r.exception));
    }
    r.peakBytes = gModelMemory.peak();
    r.leakedBytes = gModelMemory.current() - before;
    return r;
}

ContentSpecNode* nameLeaf(const XMLCh* local)
{
    QName q(u"", local, 2, &gModelMemory);
    return new (&gModelMemory) ContentSpecNode(&q, &gModelMemory);
}

TEST_F(HostileContentModelTest, OccurrenceRangesOfOneHundredThousand)
{
    // b with maxOccurs 100,000 alone: a counted loop, one position.
    auto lone = [] {
        ContentSpecNode* loop = node(ContentSpecNode::Loop, nameLeaf(u"b"), nullptr);
        loop->setMinOccurs(1);
        loop->setMaxOccurs(kDepth);
        return node(ContentSpecNode::OneOrMore, loop, nullptr);
    };
    const struct {
        std::size_t count;
        long verdict;
    } bounds[] = {{kDepth, -1}, {kDepth + 1, kDepth}, {1, -1}};
    for (const auto& b : bounds) {
        const Isolated run = runIsolated([&] { return countedRun(lone, b.count, nullptr); }, kDeadlineSeconds);
        expectBounded(run, "b{1,100000}");
        EXPECT_EQ(0, run.result.fatals) << run.result.firstFatal;
        EXPECT_EQ(b.verdict, run.result.elements) << b.count << " children";
        EXPECT_EQ(2, run.result.maxDepth) << "positions besides the end";
        std::printf("[ measure  ] b{1,100000} with %zu children: %.2f s, peak %.1f MiB\n", b.count, run.seconds,
                    static_cast<double>(run.result.peakBytes) / (1 << 20));
    }

    // b counted to 100,000 but also named after the loop: the counter
    // cannot tell the two apart, so the loop is unrolled, and refused at
    // the limits; counted to 50 it is built and judges right.
    auto shared = [](int max) {
        return [max] {
            ContentSpecNode* loop = node(ContentSpecNode::Loop, nameLeaf(u"b"), nullptr);
            loop->setMinOccurs(1);
            loop->setMaxOccurs(max);
            ContentSpecNode* counted = node(ContentSpecNode::OneOrMore, loop, nullptr);
            return node(ContentSpecNode::Sequence, counted,
                        node(ContentSpecNode::Sequence, nameLeaf(u"c"), nameLeaf(u"b")));
        };
    };
    {
        const Isolated run = runIsolated([&] { return countedRun(shared(kDepth), 3, u"c"); }, kDeadlineSeconds);
        expectBounded(run, "(b{1,100000},c,b)");
        EXPECT_EQ(1, run.result.fatals);
        EXPECT_NE(nullptr, std::strstr(run.result.firstFatal, "needs more than")) << run.result.firstFatal;
        std::printf("[ measure  ] (b{1,100000},c,b): refused in %.2f s, peak %.1f MiB\n", run.seconds,
                    static_cast<double>(run.result.peakBytes) / (1 << 20));
        // b b b c: the last b is missing.
        const Isolated small = runIsolated([&] { return countedRun(shared(50), 3, u"c"); }, kDeadlineSeconds);
        expectBounded(small, "(b{1,50},c,b)");
        EXPECT_EQ(0, small.result.fatals) << small.result.firstFatal;
        EXPECT_EQ(4, small.result.elements);
    }

    // (a,b) with maxOccurs 100,000 (and minOccurs 1), unrolled as the schema
    // expansion makes it: the group, then one shared (a,b)? referenced
    // 99,999 times. Its position automaton needs quadratic follow sets, so
    // it is refused at the build limits.
    auto sequence = [](int min, int max) {
        ContentSpecNode* group = node(ContentSpecNode::Sequence, nameLeaf(u"a"), nameLeaf(u"b"));
        ContentSpecNode* chain = group;
        for (int i = 1; i < min; ++i)
            chain = node(ContentSpecNode::Sequence, chain, new (&gModelMemory) ContentSpecNode(*group));
        if (max > min) {
            ContentSpecNode* optional =
                node(ContentSpecNode::ZeroOrOne, new (&gModelMemory) ContentSpecNode(*group), nullptr);
            for (int i = min; i < max; ++i)
                chain = node(ContentSpecNode::Sequence, chain, optional, i == min);
        }
        return chain;
    };
    {
        const Isolated run =
            runIsolated([&] { return countedRun([&] { return sequence(1, kDepth); }, 0, nullptr); }, kDeadlineSeconds);
        expectBounded(run, "(a,b){1,100000}");
        EXPECT_EQ(1, run.result.fatals) << "built with " << run.result.maxDepth << " positions";
        EXPECT_NE(nullptr, std::strstr(run.result.firstFatal, "needs more than")) << run.result.firstFatal;
        std::printf("[ measure  ] (a,b){1,100000}: refused in %.2f s, peak %.1f MiB\n", run.seconds,
                    static_cast<double>(run.result.peakBytes) / (1 << 20));
    }
    // Smaller unrolled ranges are built: (a,b){1,1000} and (a,b){5000,5000}.
    const struct {
        int min, max;
    } built[] = {{1, 1000}, {5000, 5000}};
    for (const auto& b : built) {
        const Isolated run = runIsolated([&] { return countedRun([&] { return sequence(b.min, b.max); }, 0, nullptr); },
                                         kDeadlineSeconds);
        expectBounded(run, "(a,b){min,max}");
        EXPECT_EQ(0, run.result.fatals) << b.min << ".." << b.max << ": " << run.result.firstFatal;
        EXPECT_EQ(2 * b.max + 1, run.result.maxDepth);
        std::printf("[ measure  ] (a,b){%d,%d}: built in %.2f s, peak %.1f MiB\n", b.min, b.max, run.seconds,
                    static_cast<double>(run.result.peakBytes) / (1 << 20));
    }
}

} // namespace
