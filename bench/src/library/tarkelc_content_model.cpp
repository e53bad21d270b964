// tarkelc-content-model: building content models over 200 element names and
// judging 10^6 children with them (10^5 with --quick). Cases: a DTD choice
// of the 200 names under `*` (the automaton), the same names as DTD mixed
// content, a sequence of the 200 names under `+` (the automaton, one state
// per name), and a schema element counted up to 10^6 times (one counting
// state). Each figure is the best of five timed runs; the model's own bytes
// come from a counting memory manager given to its constructor. Every
// judgement must accept the children it is given and refuse a list with one
// wrong name at the index of that name.
#include "harness.hpp"
#include "tarkelc_content_model_headers.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace tarkelc;
using Clock = std::chrono::steady_clock;

// Tracks the requested bytes still held, so that measure can take the difference around a build.
// Headers are left out of the total.
class CountingManager : public MemoryManager {
public:
    std::uint64_t live = 0;
    MemoryManager* getExceptionMemoryManager() override { return this; }
    void* allocate(XMLSize_t size) override
    {
        // The size is stored in front of the block because deallocate receives only the pointer.
        // The header takes 16 bytes, more than the size needs, to keep the returned address
        // aligned.
        void* raw = std::malloc(size + 16);
        if (!raw)
            throw OutOfMemoryException();
        *static_cast<XMLSize_t*>(raw) = size;
        live += size;
        return static_cast<char*>(raw) + 16;
    }
    void deallocate(void* p) override
    {
        if (!p)
            return;
        char* raw = static_cast<char*>(p) - 16;
        live -= *reinterpret_cast<XMLSize_t*>(raw);
        std::free(raw);
    }
};

// Widening each char to one UTF-16 unit is enough because the names are ASCII, such as e0 or e199.
std::u16string name(unsigned i)
{
    const std::string s = "e" + std::to_string(i);
    return std::u16string(s.begin(), s.end());
}

// The uri must match that of the children to be judged: run uses 0 for the DTD cases and 2 for the
// schema case.
ContentSpecNode* leafOf(unsigned i, unsigned uri)
{
    const std::u16string n = name(i);
    QName q(u"", n.c_str(), uri);
    return new ContentSpecNode(&q);
}

// The 200 names joined by `type`, right-leaning as the DTD scanner builds.
ContentSpecNode* joined(ContentSpecNode::NodeTypes type, unsigned first, unsigned count, bool pcdata)
{
    // Starts from the last name and wraps leftwards: for first 0 and count 3 it gives e2, then
    // (e1, e2), then (e0, (e1, e2)). The count must be at least 1, or the subtraction wraps
    // around.
    ContentSpecNode* n = leafOf(first + count - 1, 0);
    for (unsigned i = count - 1; i-- > 0;)
        n = new ContentSpecNode(type, leafOf(first + i, 0), n);
    // The #PCDATA leaf is added last, which makes it the left child of the outermost node.
    if (pcdata) {
        QName q(u"", u"#PCDATA", XMLElementDecl::fgPCDataElemId);
        n = new ContentSpecNode(type, new ContentSpecNode(&q), n);
    }
    return n;
}

// The two times are minima over the rounds, taken independently, while modelBytes is from the last
// round. states stays 0 for a model that is not a DFAContentModel.
struct Figure {
    std::string name;
    double buildMicros;
    double nsPerChild;
    std::uint64_t modelBytes;
    unsigned states;
};

// Each round builds a new model, times one pass over valid children, then repeats the pass untimed
// with one wrong name. The children must be non-empty and acceptable to the model, and wrongAt
// must be a valid index.
template <class Make>
Figure measure(const std::string& caseName, Make make, std::vector<QName*>& children, std::size_t wrongAt)
{
    Figure f{caseName, 1e30, 1e30, 0, 0};
    // Declared outside the loop so that it outlives the models, which give their memory back to it
    // at the end of each round.
    CountingManager counting;
    for (int round = 0; round < 5; ++round) {
        const std::uint64_t before = counting.live;
        const auto t0 = Clock::now();
        std::unique_ptr<XMLContentModel> model(make(&counting));
        const auto t1 = Clock::now();
        f.buildMicros = std::min(f.buildMicros, std::chrono::duration<double, std::micro>(t1 - t0).count());
        // Counts what the finished model still holds; working memory already released during the
        // build drops out.
        f.modelBytes = counting.live - before;
        if (DFAContentModel* dfa = dynamic_cast<DFAContentModel*>(model.get()))
            f.states = dfa->getStateCount();
        XMLSize_t failAt = 0;
        const auto t2 = Clock::now();
        const bool ok = model->validateContent(children.data(), children.size(), 1, &failAt);
        const auto t3 = Clock::now();
        if (!ok)
            throw ModeError(caseName + ": valid children refused at " + std::to_string(failAt));
        f.nsPerChild = std::min(f.nsPerChild,
                                std::chrono::duration<double, std::nano>(t3 - t2).count() / children.size());
        // Only the name differs, as the URI is taken over from the replaced child. The pointer is
        // put back before the result is tested, because wrong dies with the round and the same
        // list serves later rounds and, for cycling, another case.
        QName* saved = children[wrongAt];
        QName wrong(u"", u"nowhere", saved->getURI());
        children[wrongAt] = &wrong;
        const bool refused = !model->validateContent(children.data(), children.size(), 1, &failAt);
        children[wrongAt] = saved;
        if (!refused || failAt != wrongAt)
            throw ModeError(caseName + ": a wrong name was not refused at its index");
    }
    return f;
}

// Library objects live inside the try block, so they are destroyed before either Terminate call
// below. The figures are kept outside it because they are printed afterwards.
int run(bool quick)
{
    const unsigned kNames = 200;
    const std::size_t count = quick ? 100000 : 1000000;
    std::vector<Figure> figures;
    XMLPlatformUtils::Initialize();
    try {
        std::vector<std::unique_ptr<QName>> owned;
        for (unsigned i = 0; i < kNames; ++i)
            owned.emplace_back(new QName(u"", name(i).c_str(), 0));
        QName counted(u"", u"e0", 2);
        std::vector<QName*> cycling, sequence, same;
        for (std::size_t i = 0; i < count; ++i) {
            // 7919 leaves 119 modulo 200 and shares no factor with 200, so the names come as e0,
            // e119, e38 and so on, each once in every 200 children.
            cycling.push_back(owned[(i * 7919) % kNames].get());
            // Both counts are multiples of 200, giving 500 or 5000 full sequences. A list that
            // stopped partway through the names would be refused.
            sequence.push_back(owned[i % kNames].get());
            same.push_back(&counted);
        }

        // The specification trees are built once, ahead of measure, so the build times cover only
        // turning a tree into a model. They must stay alive through the calls below, whose lambdas
        // pass raw pointers to them.
        std::unique_ptr<ContentSpecNode> choice(new ContentSpecNode(
            ContentSpecNode::ZeroOrMore, joined(ContentSpecNode::Choice, 0, kNames, false), nullptr));
        std::unique_ptr<ContentSpecNode> mixed(new ContentSpecNode(
            ContentSpecNode::ZeroOrMore, joined(ContentSpecNode::Choice, 0, kNames, true), nullptr));
        std::unique_ptr<ContentSpecNode> seq(new ContentSpecNode(
            ContentSpecNode::OneOrMore, joined(ContentSpecNode::Sequence, 0, kNames, false), nullptr));
        // The upper bound equals the number of children, so a single run of the loop can take the
        // whole list.
        ContentSpecNode* loop = new ContentSpecNode(ContentSpecNode::Loop, leafOf(0, 2), nullptr);
        loop->setMinOccurs(1);
        loop->setMaxOccurs(static_cast<int>(count));
        std::unique_ptr<ContentSpecNode> repeat(new ContentSpecNode(ContentSpecNode::OneOrMore, loop, nullptr));

        // With 1000000 children this is index 500000, so a correct refusal has to get through half
        // the list first.
        const std::size_t wrongAt = count / 2;
        figures.push_back(measure("DTD choice of the names under *",
                                  [&](MemoryManager* m) { return new DFAContentModel(true, choice.get(), m); },
                                  cycling, wrongAt));
        figures.push_back(measure("DTD mixed, #PCDATA and the names",
                                  [&](MemoryManager* m) { return new MixedContentModel(true, mixed.get(), false, m); },
                                  cycling, wrongAt));
        figures.push_back(measure("DTD sequence of the names under +",
                                  [&](MemoryManager* m) { return new DFAContentModel(true, seq.get(), m); },
                                  sequence, wrongAt));
        figures.push_back(measure("schema e0 counted, at most one per child",
                                  [&](MemoryManager* m) { return new DFAContentModel(false, repeat.get(), m); },
                                  same, wrongAt));
    } catch (const XMLException& e) {
        XMLPlatformUtils::Terminate();
        throw ModeError("exception from the library");
    }
    XMLPlatformUtils::Terminate();

    std::string cases;
    for (const Figure& f : figures) {
        char line[512];
        // Case names go in without JSON escaping, so they must not contain quotes or backslashes.
        // They must also be short enough for the line to fit the buffer, as snprintf would cut it
        // off.
        std::snprintf(line, sizeof line,
                      "%s{\"case\":\"%s\",\"build_us\":%.1f,\"model_bytes\":%llu,\"states\":%u,"
                      "\"ns_per_child\":%.2f}",
                      cases.empty() ? "" : ",", f.name.c_str(), f.buildMicros,
                      static_cast<unsigned long long>(f.modelBytes), f.states, f.nsPerChild);
        cases += line;
    }
    // Printed only once all cases have passed; a failure leaves as an exception, with no partial
    // report.
    std::printf("{\"report\":\"tarkelc-content-model\",\"names\":%u,\"children\":%zu,\"cases\":[%s]}\n", kNames,
                count, cases.c_str());
    return 0;
}

// Constructed during static initialization, which puts run in the report registry under this name.
RegisterReport reg("tarkelc-content-model", run);

} // namespace
} // namespace bench
