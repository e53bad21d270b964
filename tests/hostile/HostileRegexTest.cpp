// Hostile regular expressions: patterns and texts that make a naive engine
// run for hours, exhaust memory or overflow the stack. Each case runs in a
// child process that must answer within the deadline, and the memory the
// library holds at its peak must stay within the bound.
#include "HostileSupport.hpp"

#include <tarkelc/util/regx/RegularExpression.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace hostile;

namespace {

#if defined(__SANITIZE_ADDRESS__)
const int kDeadlineSeconds = 10; // sanitized builds run several times slower
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const int kDeadlineSeconds = 10;
#else
const int kDeadlineSeconds = 1;
#endif
#else
const int kDeadlineSeconds = 1;
#endif
const std::uint64_t kMemoryBound = 64ull * 1024 * 1024;

PeakMemoryManager gRegexMemory;

class HostileRegex : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &gRegexMemory);
    }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// What a case expects: a verdict, or a refused pattern (with its code).
struct RegexCase {
    const char* name;
    std::u16string pattern;
    std::u16string options;
    std::u16string text;
    int verdict;     // 1 match, 0 no match, -1 the pattern or match is refused
    int code;        // the exception code when refused
};

// Compiles and matches in this process; fills `r` (errors counts the
// exception code, fatals the verdict).
Result runCase(const RegexCase& c)
{
    Result r;
    gRegexMemory.resetPeak();
    const std::size_t base = gRegexMemory.current();
    try {
        RegularExpression re(c.pattern.c_str(), c.options.c_str(), &gRegexMemory);
        r.fatals = re.matches(c.text.c_str(), &gRegexMemory) ? 1 : 0;
    } catch (const XMLException& e) {
        r.escaped = true;
        r.errors = (int)e.getCode();
        copyMessage(e.getMessage(), r.exception, sizeof(r.exception));
    }
    r.peakBytes = gRegexMemory.peak() - base;
    r.leakedBytes = gRegexMemory.current() - base;
    return r;
}

std::u16string times(const std::u16string& s, std::size_t n)
{
    std::u16string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

std::u16string bigClass()
{
    // About a million code units of single characters and ranges.
    std::u16string p = u"[";
    for (char16_t c = 0x100; p.size() < 1000000; c = (char16_t)(c == 0xD7FF ? 0x100 : c + 1)) {
        p += c;
        if (c % 7 == 0) {
            p += u'-';
            p += c;
        }
    }
    return p + u"]+";
}

std::vector<RegexCase> cases()
{
    const std::u16string a40(40, u'a'), a20k(20000, u'a');
    return {
        {"star_of_star_schema", u"(a*)*b", u"X", a40, 0, 0},
        {"union_of_same_schema", u"(a|a)*b", u"X", a40, 0, 0},
        {"plus_of_plus_schema", u"(a+)+b", u"X", a40, 0, 0},
        {"star_of_star_long", u"(a*)*b", u"X", a20k, 0, 0},
        {"union_of_same_long", u"(a|a)*b", u"X", a20k + u"b", 1, 0},
        {"nested_optionals", u"(a?){30}a{30}", u"X", std::u16string(30, u'a'), 1, 0},
        {"star_of_star_search", u"(a*)*b", u"", a20k, 0, 0},
        {"union_of_same_search", u"(a|aa)*c", u"", a20k, 0, 0},
        {"dot_star_search", u".*.*=.*", u"", a20k, 0, 0},
        {"counted_too_large", u"a{0,100000}", u"X", u"a", -1, 132},
        {"counted_nested_too_large", u"((a{0,1000}){0,1000})", u"X", u"a", -1, 132},
        {"counted_large_bound", u"(a|b){0,20000}", u"X", a20k, 1, 0},
        {"nested_groups_schema", times(u"(", 10000) + u"a" + times(u")", 10000), u"X", u"a", 1, 0},
        {"nested_groups_general", times(u"(", 10000) + u"a" + times(u")", 10000), u"", u"xa", 1, 0},
        {"nested_stars", times(u"(", 2000) + u"a" + times(u")*", 2000), u"X", std::u16string(50, u'a'), 1, 0},
        {"nested_pluses_too_large", times(u"(", 2000) + u"a" + times(u")+", 2000), u"X", u"a", -1, 132},
        {"nested_pluses_of_nothing", times(u"(", 2000) + u"()" + times(u")+", 2000), u"X", u"", -1, 132},
        {"nested_pluses", times(u"(", 12) + u"a" + times(u")+", 12), u"X", std::u16string(50, u'a') + u"b", 0, 0},
        {"nested_subtractions", u"[a-z" + times(u"-[b-y", 5000) + times(u"]", 5001), u"X", u"a", 1, 0},
        {"megabyte_class", bigClass(), u"X", u"\u0101\u0107\u1234", 1, 0},
        {"long_text", u"[0-9]+(\\.[0-9]+)?", u"X", std::u16string(1000000, u'7'), 1, 0},
        {"backreference_runaway", u"(a|a)*(b)\\2", u"", a40, -1, 261},
    };
}

} // namespace

TEST_F(HostileRegex, EachCaseEndsWithinTimeAndMemory)
{
    for (const RegexCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const Isolated run = runIsolated([&] { return runCase(c); }, kDeadlineSeconds);
        ASSERT_FALSE(run.timedOut) << "no answer within " << kDeadlineSeconds << " s";
        ASSERT_EQ(run.signal, 0) << "crashed with signal " << run.signal;
        ASSERT_TRUE(run.finished);
        const Result& r = run.result;
        EXPECT_LE(r.peakBytes, kMemoryBound) << "peak " << r.peakBytes << " bytes";
        EXPECT_EQ(r.leakedBytes, 0u);
        if (c.verdict < 0) {
            EXPECT_TRUE(r.escaped) << "the pattern was accepted";
            EXPECT_EQ(r.errors, c.code) << r.exception;
        } else {
            EXPECT_FALSE(r.escaped) << r.exception;
            EXPECT_EQ(r.fatals, c.verdict);
        }
    }
}
