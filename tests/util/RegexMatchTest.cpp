// Matching by table: pattern, options, text, verdict and group positions, in
// both dialects. Every row is also run through each matcher on its own (the
// backtracking interpreter and the one that keeps every state), which must
// give the same verdict and groups.
#include "support/PlatformTest.hpp"

#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/regx/Match.hpp>
#include <tarkelc/util/regx/RegularExpression.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tarkelc;

namespace {

using Groups = std::vector<std::pair<int, int>>;

struct Row {
    std::u16string pattern;
    std::u16string options;
    std::u16string text;
    bool verdict;
    Groups groups; // all groups when given; empty: not checked
};

std::string show(const Row& r)
{
    std::string s = "pattern '";
    for (char16_t c : r.pattern)
        s += c < 0x80 ? (char)c : '?';
    s += "' options '";
    for (char16_t c : r.options)
        s += (char)c;
    s += "' text '";
    for (char16_t c : r.text)
        s += c < 0x80 ? (char)c : '?';
    return s + "'";
}

Groups groupsOf(const Match& m)
{
    Groups g;
    for (int i = 0; i < m.getNoGroups(); ++i)
        g.emplace_back(m.getStartPos(i), m.getEndPos(i));
    return g;
}

class RegexMatch : public tarkelc_tests::PlatformTest {
protected:
    void check(const std::vector<Row>& rows)
    {
        for (const Row& r : rows) {
            SCOPED_TRACE(show(r));
            RegularExpression re(r.pattern.c_str(), r.options.c_str());
            Match m;
            const bool got = re.matches(r.text.c_str(), &m);
            EXPECT_EQ(got, r.verdict);
            if (got && !r.groups.empty()) {
                EXPECT_EQ(groupsOf(m), r.groups);
            }
            EXPECT_EQ(re.matches(r.text.c_str()), r.verdict) << "without a Match";

            Match mb, mm;
            bool gaveUp = false;
            const bool byBacktrack = re.matchWith(RegularExpression::ENGINE_BACKTRACK,
                                                  r.text.c_str(), 0, r.text.size(), &mb,
                                                  100000000, gaveUp);
            ASSERT_FALSE(gaveUp);
            const bool byMemo = re.matchWith(RegularExpression::ENGINE_MEMO, r.text.c_str(), 0,
                                             r.text.size(), &mm, 0, gaveUp);
            EXPECT_EQ(byBacktrack, r.verdict);
            EXPECT_EQ(byMemo, r.verdict);
            if (byBacktrack && byMemo && got) {
                EXPECT_EQ(groupsOf(mb), groupsOf(m));
                EXPECT_EQ(groupsOf(mm), groupsOf(m));
            }
        }
    }
};

const std::u16string kDeseretA = u"\U00010400"; // outside the BMP: a surrogate pair

} // namespace

// The XML Schema dialect matches the whole text; '^' and '$' are characters.
TEST_F(RegexMatch, SchemaDialectWholeText)
{
    check({
        {u"[0-9]{3}", u"X", u"123", true, {{0, 3}}},
        {u"[0-9]{3}", u"X", u"1234", false, {}},
        {u"[0-9]{3}", u"X", u"12", false, {}},
        {u"", u"X", u"", true, {{0, 0}}},
        {u"", u"X", u"a", false, {}},
        {u"a|ab", u"X", u"ab", true, {}},
        {u"a^b$", u"X", u"a^b$", true, {}},
        {u"(a?)*", u"X", u"", true, {}},
        {u"(a?)*", u"X", u"aaa", true, {}},
        {u"(ab)+", u"X", u"abab", true, {}},
        {u"(ab)+", u"X", u"aba", false, {}},
        {u"a*b*", u"X", u"aaabbb", true, {}},
        {u"a*b*", u"X", u"aba", false, {}},
        // A first choice that ends early must not hide a path to the end.
        {u"a{0,1}(ab)?", u"X", u"ab", true, {}},
        {u"(ab|a|bc)*", u"X", u"abc", true, {}},
        {u"(a|b)*ab", u"X", u"bbab", true, {}},
        {u"\\d{4}-\\d{2}-\\d{2}", u"X", u"2024-02-29", true, {}},
        {u"\\d{4}-\\d{2}-\\d{2}", u"X", u"2024-2-29", false, {}},
        {u"[A-Z]{2}\\d{2}[A-Z0-9]{1,30}", u"X", u"DE89370400440532013000", true, {}},
    });
}

TEST_F(RegexMatch, Quantifiers)
{
    check({
        {u"a{2,}", u"X", u"aa", true, {}},
        {u"a{2,}", u"X", u"a", false, {}},
        {u"a{2,3}", u"X", u"aaa", true, {}},
        {u"a{2,3}", u"X", u"aaaa", false, {}},
        {u"a{0}", u"X", u"", true, {}},
        {u"a{0}b", u"X", u"ab", false, {}},
        {u"(a|b){3}", u"X", u"bab", true, {}},
        {u"x?", u"X", u"", true, {}},
        {u"x+", u"X", u"", false, {}},
        // General dialect: greedy and non-greedy closures and group positions.
        {u"(a*)b", u"", u"aab", true, {{0, 3}, {0, 2}}},
        {u"(a*?)b", u"", u"aab", true, {{0, 3}, {0, 2}}},
        {u"a+?", u"", u"aaa", true, {{0, 1}}},
        {u"a+", u"", u"aaa", true, {{0, 3}}},
        {u"a??b", u"", u"ab", true, {{0, 2}}},
        {u"(a{1,2}?)(a*)", u"", u"aaa", true, {{0, 3}, {0, 1}, {1, 3}}},
        {u"(a|b)*c", u"", u"ababc", true, {{0, 5}, {3, 4}}},
        {u"(a?)*", u"", u"", true, {{0, 0}, {0, 0}}},
        {u"(a)(b)?", u"", u"xab", true, {{1, 3}, {1, 2}, {2, 3}}},
        {u"(a)(b)?", u"", u"xa", true, {{1, 2}, {1, 2}, {-1, -1}}},
        // Of two alternatives that reach the same end the first is kept.
        {u"(a|ab)(c|bcd)(d*)", u"", u"abcd", true, {{0, 4}, {0, 1}, {1, 4}, {4, 4}}},
        {u"(a+)+b", u"", u"aaab", true, {{0, 4}, {0, 3}}},
        {u"(a*)*b", u"", u"aab", true, {{0, 3}, {2, 2}}},
        {u"colou?r", u"", u"the color red", true, {{4, 9}}},
        {std::u16string(300, u'a') + u"", u"", std::u16string(300, u'a'), true, {{0, 300}}},
        {u"a*b", u"", std::u16string(300, u'a') + u"b", true, {{0, 301}}},
    });
}

// Search (leftmost match) and the accelerators that must not change it.
TEST_F(RegexMatch, SearchAndAccelerators)
{
    check({
        {u"b", u"", u"abc", true, {{1, 2}}},
        {u"foo", u"", u"xfoofoo", true, {{1, 4}}},
        {u"foo", u"", u"fo", false, {}},
        {u"a.*foo", u"", u"xa--foo", true, {{1, 7}}},
        {u"a.*foo", u"", u"xa--fo", false, {}},
        {u"\\d{3}", u"", u"ab1234", true, {{2, 5}}},
        {u"\\d{3}", u"HF", u"ab1234", true, {{2, 5}}},
        {u"[xy]z", u"", u"xyz", true, {{1, 3}}},
        {u"(x|y)z", u"H", u"xyz", true, {{1, 3}, {1, 2}}},
        {u"c$", u"", u"abc", true, {{2, 3}}},
    });
}

TEST_F(RegexMatch, AnchorsAndLines)
{
    check({
        {u"^a", u"", u"ba", false, {}},
        {u"^a", u"m", u"b\na", true, {{2, 3}}},
        {u"a$", u"", u"a\n", true, {{0, 1}}},
        {u"a$", u"", u"a\r\n", true, {{0, 1}}},
        {u"a$", u"", u"ab", false, {}},
        {u"a$", u"m", u"a\nb", true, {{0, 1}}},
        {u"^$", u"", u"", true, {{0, 0}}},
        {u"a.c", u"", u"a\nc", false, {}},
        {u"a.c", u"s", u"a\nc", true, {{0, 3}}},
        {u"a.c", u"", u"a\u2028c", false, {}},
        {u".", u"X", u"\n", false, {}},
        {u".", u"X", kDeseretA, true, {}},
        {u"..", u"X", kDeseretA, false, {}},
        // A lone surrogate in the text is no character, even for itself.
        {u"\xDFFF", u"", u"\xDFFF", false, {}},
        {u"a\xDFFF*", u"", u"a\xDFFF", true, {{0, 1}}},
    });
}

TEST_F(RegexMatch, BackReferences)
{
    check({
        {u"(a)\\1", u"", u"aa", true, {{0, 2}, {0, 1}}},
        {u"(a)\\1", u"", u"ab", false, {}},
        {u"(a)?b\\1", u"", u"b", true, {{0, 1}, {-1, -1}}},
        {u"(ab)\\1", u"i", u"abAB", true, {{0, 4}, {0, 2}}},
        {u"(\\w+) \\1", u"", u"say hello hello", true, {{4, 15}, {4, 9}}},
    });
}

TEST_F(RegexMatch, EscapesAndShorthands)
{
    check({
        {u"\\n\\r\\t", u"X", u"\n\r\t", true, {}},
        {u"\\\\\\|\\.\\?\\*\\+\\(\\)\\[\\]\\{\\}\\^\\-", u"X", u"\\|.?*+()[]{}^-", true, {}},
        {u"\\$", u"", u"$", true, {{0, 1}}},
        {u"\\d+", u"X", u"0123", true, {}},
        {u"\\d", u"X", u"\u0661", true, {}}, // ARABIC-INDIC DIGIT ONE
        {u"\\d", u"X", u"a", false, {}},
        {u"\\D", u"X", u"a", true, {}},
        {u"\\D", u"X", u"5", false, {}},
        {u"\\s", u"X", u"\t", true, {}},
        {u"\\s", u"X", u"\u00A0", false, {}},
        {u"\\S", u"X", u" ", false, {}},
        {u"\\w+", u"X", u"h\u00E9llo", true, {}},
        {u"\\w", u"X", u"!", false, {}},
        {u"\\w", u"X", kDeseretA, true, {}},
        {u"\\W", u"X", u",", true, {}},
        {u"\\i\\c*", u"X", u"_x-1.y:z", true, {}},
        {u"\\i", u"X", u"1", false, {}},
        {u"\\c", u"X", u"\u00B7", true, {}}, // an extender
        {u"\\C", u"X", u" ", true, {}},
        {u"\\I", u"X", u"-", true, {}},
    });
}

TEST_F(RegexMatch, CharacterClasses)
{
    check({
        {u"[a-z-[aeiou]]+", u"X", u"bcd", true, {}},
        {u"[a-z-[aeiou]]+", u"X", u"bad", false, {}},
        {u"[^a-z-[0-9]]", u"X", u"5", false, {}},
        {u"[^a-z-[0-9]]", u"X", u"a", false, {}},
        {u"[^a-z-[0-9]]", u"X", u"A", true, {}},
        {u"[a-z-[b-y-[c]]]+", u"X", u"acz", true, {}},
        {u"[a-z-[b-y-[c]]]", u"X", u"d", false, {}},
        {u"[ab-[b]]", u"X", u"a", true, {}},
        {u"[ab-[b]]", u"X", u"b", false, {}},
        {u"[a-]", u"X", u"-", true, {}},
        {u"[-a]", u"X", u"-", true, {}},
        {u"[\\-a]", u"X", u"-", true, {}},
        {u"[\\p{Lu}\\d]+", u"X", u"A1B2", true, {}},
        {u"[\\p{Lu}\\d]", u"X", u"a", false, {}},
        {u"[^\\s]", u"X", u" ", false, {}},
        {u"[\\^a]", u"X", u"^", true, {}},
        {u"[a^]", u"X", u"^", true, {}},
        {u"[\\n-\\r]", u"X", u"\u000B", true, {}},
        {u"[\U00010400-\U0001044F]", u"X", kDeseretA, true, {}},
        {u"[^a]", u"", u"aab", true, {{2, 3}}},
        {u"[^a]", u"X", kDeseretA, true, {}},
    });
}

TEST_F(RegexMatch, CategoriesAndBlocks)
{
    check({
        {u"\\p{Lu}", u"X", u"A", true, {}},
        {u"\\p{Lu}", u"X", u"a", false, {}},
        {u"\\P{Lu}", u"X", u"a", true, {}},
        {u"\\p{L}+", u"X", u"\u03A9mega", true, {}},
        {u"\\p{N}", u"X", u"\u00BD", true, {}},
        {u"\\p{Sc}", u"X", u"\u20AC", true, {}},
        {u"\\p{Zs}", u"X", u"\u3000", true, {}},
        {u"\\p{Cn}", u"X", u"\u0378", true, {}},
        {u"\\p{Cn}", u"X", kDeseretA, true, {}}, // no category beyond the BMP
        {u"\\p{IsBasicLatin}+", u"X", u"abc", true, {}},
        {u"\\p{IsBasicLatin}", u"X", u"\u00E9", false, {}},
        {u"\\P{IsBasicLatin}", u"X", u"\u00E9", true, {}},
        {u"\\p{IsGreek}", u"X", u"\u03B1", true, {}},
        {u"\\p{IsThaana}", u"X", u"\u07BF", true, {}},
        {u"\\p{IsSpecials}", u"X", u"\uFEFF", true, {}},
        {u"\\p{IsSpecials}", u"X", u"\uFFF0", true, {}},
        {u"\\p{IsArabicPresentationForms-B}", u"X", u"\uFEFF", false, {}},
        {u"\\p{IsPrivateUse}", u"X", u"\U000F0000", true, {}},
        {u"\\p{IsTags}", u"X", u"\U000E0041", true, {}},
        {u"\\p{ALL}", u"X", u"\U0010FFFF", true, {}},
        {u"\\p{ASSIGNED}", u"X", u"\u0378", false, {}},
        {u"\\p{IsAlnum}", u"X", u"7", true, {}},
        {u"\\p{IsWord}", u"X", u"_", true, {}},
        {u"\\p{IsSpace}", u"X", u"\u2028", true, {}},
        {u"\\p{xml:isDigit}", u"X", u"\u0966", true, {}},
        {u"\\p{ascii:isXDigit}+", u"X", u"09AFaf", true, {}},
        {u"\\p{ascii:isXDigit}", u"X", u"g", false, {}},
        {u"\\p{ascii:isSpace}", u"X", u"\u000C", true, {}},
    });
}

TEST_F(RegexMatch, CaseFolding)
{
    check({
        {u"A", u"i", u"a", true, {{0, 1}}},
        {u"hello", u"i", u"HeLLo", true, {{0, 5}}},
        {u"[a-z]+", u"i", u"ABC", true, {{0, 3}}},
        {u"[^a-z]", u"i", u"A", false, {}},
        {u"[k]", u"i", u"\u212A", true, {{0, 1}}}, // KELVIN SIGN
        {u"\u00E9", u"i", u"\u00C9", true, {{0, 1}}},
        {u"[a-z]+", u"iX", u"ABC", true, {}},
        {u"abc", u"", u"ABC", false, {}},
    });
}

TEST_F(RegexMatch, ExtendedComments)
{
    check({
        {u"a b # a comment\n c", u"x", u"abc", true, {{0, 3}}},
        {u"a\\ b", u"x", u"a b", true, {{0, 3}}},
        {u"a\\#b", u"x", u"a#b", true, {{0, 3}}},
    });
}

// Start and end bound the text that is searched.
TEST_F(RegexMatch, StartAndEnd)
{
    RegularExpression re(u"\\d+", u"X");
    EXPECT_TRUE(re.matches(u"ab123cd", 2, 5));
    EXPECT_FALSE(re.matches(u"ab123cd", 1, 5));
    RegularExpression search(u"^c");
    Match m;
    EXPECT_TRUE(search.matches(u"abcd", 2, 4, &m));
    EXPECT_EQ(m.getStartPos(0), 2);
}
