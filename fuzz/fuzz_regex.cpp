// Fuzzes the regular-expression engine with random patterns and texts. Besides
// memory safety it checks that the matchers agree: the backtracking
// interpreter (wherever it finishes within its step budget), the matcher that
// keeps every state, and the default path, on the verdict and on every group
// position; and that the search accelerators (first character, fixed string)
// change no answer.
//
// Input: one option byte (bit 0 i, 1 s, 2 m, 3 X, 4 x), the pattern up to a
// 0x00 byte, then the text.
#include "FuzzSupport.hpp"

#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/regx/Match.hpp>
#include <tarkelc/util/regx/RegularExpression.hpp>

#include <memory>
#include <vector>

using namespace tarkelc;
using tarkelc_fuzz::Input;

namespace {

std::vector<int> groupsOf(const Match& m)
{
    std::vector<int> g;
    for (int i = 0; i < m.getNoGroups(); ++i) {
        g.push_back(m.getStartPos(i));
        g.push_back(m.getEndPos(i));
    }
    return g;
}

std::unique_ptr<RegularExpression> compile(const std::u16string& pattern,
                                           const std::u16string& options)
{
    try {
        return std::unique_ptr<RegularExpression>(
            new RegularExpression(pattern.c_str(), options.c_str()));
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (const XMLException&) {
        return nullptr;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tarkelc_fuzz::initOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarkelc_fuzz::initOnce();
    Input in(data, size);
    const std::uint8_t flags = in.byte();
    const std::u16string pattern = tarkelc_fuzz::toText(in.field());
    const std::u16string text = tarkelc_fuzz::toText(in.all());
    if (pattern.size() > 256 || text.size() > 512)
        return 0;

    std::u16string options;
    const char16_t letters[] = {u'i', u's', u'm', u'X', u'x'};
    for (int b = 0; b < 5; ++b)
        if (flags & (1u << b))
            options += letters[b];

    std::unique_ptr<RegularExpression> re = compile(pattern, options);
    if (!re)
        return 0;
    // Keep the state-keeping matcher within a modest table.
    if (re->getOperationCount() * (text.size() + 1) > 4000000)
        return 0;

    const XMLCh* t = text.c_str();
    const XMLSize_t len = text.size();
    Match byMemo, byBacktrack, byDefault;
    bool gaveUp = false;
    const bool memo = re->matchWith(RegularExpression::ENGINE_MEMO, t, 0, len, &byMemo, 0, gaveUp);
    const bool memoGaveUp = gaveUp;
    const bool back =
        re->matchWith(RegularExpression::ENGINE_BACKTRACK, t, 0, len, &byBacktrack, 200000, gaveUp);
    if (!gaveUp && !memoGaveUp) {
        FUZZ_CHECK(memo == back);
        if (memo)
            FUZZ_CHECK(groupsOf(byMemo) == groupsOf(byBacktrack));
    }
    if (re->hasBackReferences())
        return 0; // both ran the same interpreter; the default one may give up

    const bool def = re->matches(t, &byDefault);
    FUZZ_CHECK(def == memo);
    if (def)
        FUZZ_CHECK(groupsOf(byDefault) == groupsOf(byMemo));
    FUZZ_CHECK(re->matches(t) == def);

    // The same pattern without the search accelerators answers the same.
    if (!(flags & 8)) {
        std::unique_ptr<RegularExpression> plain = compile(pattern, options + u"HF");
        FUZZ_CHECK(plain != nullptr);
        Match m;
        const bool p = plain->matches(t, &m);
        FUZZ_CHECK(p == def);
        if (p)
            FUZZ_CHECK(groupsOf(m) == groupsOf(byDefault));
    }
    return 0;
}
