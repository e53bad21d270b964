// Fuzzes the content models: the bytes choose a kind of specification (DTD
// children, schema with namespace wildcards and counted loops, mixed, all),
// build it at random, and pick child lists. Every model built for it (the
// one a DTD declaration chooses, and the automaton) must give the verdict
// and failing index of the backtracking reference matcher; copying and
// formatting the specification must not change it.
#include "FuzzSupport.hpp"
#include "../tests/support/ContentModelReference.hpp"

#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/common/AllContentModel.hpp>
#include <tarkelc/validators/common/DFAContentModel.hpp>
#include <tarkelc/validators/common/MixedContentModel.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace tarkelc;
using namespace cmref;
using tarkelc_fuzz::Input;

namespace {

std::u16string format(const ContentSpecNode& spec)
{
    XMLBuffer buf;
    spec.formatSpec(buf);
    return std::u16string(buf.getRawBuffer());
}

void compare(XMLContentModel& model, ReferenceMatcher& ref, Children& kids)
{
    const Verdict want = ref.judge(kids.data(), kids.size());
    const Verdict got = modelVerdict(model, kids.data(), kids.size());
    FUZZ_CHECK(want.ok == got.ok);
    FUZZ_CHECK(want.failAt == got.failAt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarkelc_fuzz::initOnce();
    Input in(data, size);
    const unsigned kind = in.byte() % 4;
    auto next = [&in] { return static_cast<unsigned>(in.byte()) | (static_cast<unsigned>(in.byte()) << 8); };

    std::string text;
    bool dtd = true;
    bool mixed = false;
    if (kind == 3) {
        // Mixed or all over up to four names.
        const bool all = in.byte() & 1;
        const char* names[] = {"a", "b", "c", "d"};
        const unsigned n = 1 + in.byte() % 4;
        text = all ? "all(" : "(#PCDATA";
        for (unsigned i = 0; i < n; ++i) {
            if (all)
                text += std::string(i ? "," : "") + names[i] + (in.byte() & 1 ? "?" : "");
            else
                text += std::string("|") + names[i];
        }
        text += all ? (in.byte() & 1 ? ")?" : ")") : ")*";
        dtd = !all;
        mixed = !all;
    } else {
        GenOptions opts;
        opts.dtd = kind == 0;
        opts.wildcards = kind == 1;
        opts.loops = kind != 0;
        opts.maxDepth = 2 + in.byte() % 4;
        dtd = opts.dtd;
        SpecGenerator gen(next, opts);
        text = gen.makeSpec();
    }

    std::unique_ptr<ContentSpecNode> spec = parseSpec(text);
    {
        ContentSpecNode copy(*spec);
        FUZZ_CHECK(format(copy) == format(*spec));
    }

    std::vector<std::unique_ptr<XMLContentModel>> owned;
    std::vector<XMLContentModel*> models;
    DTDElementDecl decl(u"e", 0, mixed ? DTDElementDecl::Mixed_Simple : DTDElementDecl::Children);
    if (kind == 3 && !mixed) {
        owned.emplace_back(new AllContentModel(spec.get(), false));
    } else {
        owned.emplace_back(new DFAContentModel(dtd, spec.get(), mixed));
        if (dtd) {
            decl.setContentSpec(new ContentSpecNode(*spec));
            models.push_back(decl.getContentModel());
        }
    }
    models.push_back(owned.back().get());

    ReferenceMatcher ref(spec.get(), dtd, mixed);
    GenOptions childOpts;
    childOpts.dtd = dtd;
    childOpts.wildcards = childOpts.loops = !dtd;
    SpecGenerator children(next, childOpts);
    for (int round = 0; round < 8 && !in.empty(); ++round) {
        std::string list = children.makeChildren(10);
        if (mixed && (in.byte() & 1))
            list = "# " + list + " #";
        Children kids = parseChildren(list);
        for (XMLContentModel* model : models)
            compare(*model, ref, kids);
    }
    return 0;
}
