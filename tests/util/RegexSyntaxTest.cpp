// Pattern errors with their codes, the named-class tables against their data
// files, the set operations of RangeToken, Match misuse, and the calls built
// on matching (allMatches, tokenize, replace).
#include "support/PlatformTest.hpp"

#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/ParseException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/regx/Match.hpp>
#include <tarkelc/util/regx/RangeToken.hpp>
#include <tarkelc/util/regx/RegularExpression.hpp>
#include <tarkelc/util/regx/TokenFactory.hpp>
#include <tarkelc/util/regx/XMLUniCharacter.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tarkelc;

namespace {

// Compiles patterns, builds character sets and reads match results, then compares them with
// literal values or with tables read from data files. The fixture adds nothing to PlatformTest,
// and each test makes its own objects. Sets are mostly built through setOf and compared as text
// through rangesOf, so a failure prints both range lists. Expected exceptions are checked by type,
// and mostly by code as well.
class RegexSyntax : public tarkelc_tests::PlatformTest {};

// A null pointer gives an empty string. Each unit from 0x80 up becomes one '?', so a surrogate
// pair prints as two.
std::string narrow(const XMLCh* s)
{
    std::string out;
    for (; s && *s; ++s)
        out += *s < 0x80 ? (char)*s : '?';
    return out;
}

// The members of a set as "start-end" pairs in hex.
std::string rangesOf(const RangeToken* t)
{
    std::ostringstream out;
    // Bounds print in lowercase without leading zeros, so the set a-d, f-w reads "61-64 66-77". An
    // empty set gives an empty string.
    for (XMLSize_t i = 0; i < t->getRangeCount(); ++i)
        out << (i ? " " : "") << std::hex << t->getRangeStart(i) << "-" << t->getRangeEnd(i);
    return out.str();
}

// Ranges may be passed in any order, since the set is sorted and compacted before it is returned.
// With neg set, the listed ranges are the ones the set excludes.
RangeToken* setOf(TokenFactory& f, std::vector<std::pair<int, int>> ranges, bool neg = false)
{
    RangeToken* t = f.createRange(neg);
    for (auto& r : ranges)
        t->addRange(r.first, r.second);
    t->sortRanges();
    t->compactRanges();
    return t;
}

} // namespace

TEST_F(RegexSyntax, BadPatternsRaiseTheirCodes)
{
    struct Case {
        std::u16string pattern;
        std::u16string options;
        const char* type;
        int code;
    };
    // The options are part of each case, because "X" selects the schema syntax. The lone surrogate
    // is written as two joined literals because a hex escape would otherwise take the following
    // 'a' as another digit. Code 132 covers both a number too large to read and a pattern that
    // grows too large: the five nested {0,9} multiply out to 9^5 = 59049 copies of 'a'.
    const std::vector<Case> cases = {
        {u"(a)\\1", u"X", "RuntimeException", 261},
        {u"(a)\\2", u"", "ParseException", 99},
        {u"\\0", u"", "ParseException", 99},
        {u"a{2,1}", u"X", "ParseException", 131},
        {u"a{,2}", u"X", "ParseException", 128},
        {u"a{x}", u"X", "ParseException", 128},
        {u"a{1", u"X", "ParseException", 129},
        {u"a{1x}", u"X", "ParseException", 129},
        {u"a{1,", u"X", "ParseException", 130},
        {u"a{99999999999}", u"X", "ParseException", 132},
        {u"a{1,99999999999}", u"X", "ParseException", 132},
        {u"x{", u"X", "ParseException", 113},
        {u"]", u"X", "ParseException", 113},
        {u"}", u"X", "ParseException", 113},
        {u"*a", u"X", "ParseException", 113},
        {u"a**", u"X", "ParseException", 113},
        {u"a+?", u"X", "ParseException", 113},
        {u"a)", u"", "ParseException", 113},
        {u"(a", u"X", "ParseException", 104},
        {u"((a)", u"", "ParseException", 104},
        {u"\\", u"X", "ParseException", 100},
        {u"[a\\", u"X", "ParseException", 100},
        {u"\\p{Foo}", u"X", "ParseException", 114},
        {u"[\\p{Foo}]", u"X", "ParseException", 114},
        {u"\\p{isbasiclatin}", u"X", "ParseException", 114},
        {u"\\p{Lu", u"X", "ParseException", 112},
        {u"\\pL", u"X", "ParseException", 111},
        {u"\\$", u"X", "ParseException", 127},
        {u"\\q", u"", "ParseException", 127},
        {u"[a", u"X", "ParseException", 116},
        {u"[a-", u"X", "ParseException", 116},
        {u"[]a]", u"X", "ParseException", 119},
        {u"[a--]", u"X", "ParseException", 119},
        {u"[--a]", u"X", "ParseException", 119},
        {u"[[a]", u"X", "ParseException", 119},
        {u"[z-a]", u"X", "ParseException", 122},
        {u"[a-z-[aeiou]x]", u"X", "ParseException", 118},
        {u"\xD800" u"a", u"X", "ParseException", 98},
        {u"a", u"q", "ParseException", 258},
        // A compiled form beyond RegularExpression::MAX_OPERATIONS.
        {u"a{0,100000}", u"X", "ParseException", 132},
        {u"((a{0,1000}){0,1000})", u"X", "ParseException", 132},
        {u"((((a{0,9}){0,9}){0,9}){0,9}){0,9}", u"", "ParseException", 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.pattern.c_str()));
        try {
            // Catching the base class lets an exception of the wrong type show up as a mismatch in
            // the type check, and the loop goes on to the next pattern.
            RegularExpression re(c.pattern.c_str(), c.options.c_str());
            ADD_FAILURE() << "no exception";
        } catch (const XMLException& e) {
            EXPECT_EQ(narrow(e.getType()), c.type);
            EXPECT_EQ((int)e.getCode(), c.code) << narrow(e.getMessage());
        }
    }
}

// Quantities that stay below the limit compile, and to the expected size.
TEST_F(RegexSyntax, CountedRepetitionsWithinTheLimitCompile)
{
    RegularExpression big(u"a{0,40000}", u"X");
    EXPECT_TRUE(big.matches(std::u16string(40000, u'a').c_str()));
    // Schema mode matches the whole text. A search for a substring would accept 40001 letters by
    // taking the first 40000.
    EXPECT_FALSE(big.matches(std::u16string(40001, u'a').c_str()));
    EXPECT_LE(big.getOperationCount(), RegularExpression::MAX_OPERATIONS);
}

TEST_F(RegexSyntax, OptionsCombine)
{
    RegularExpression re(u"ab", u"iX");
    EXPECT_EQ(re.getOptions(), RegularExpression::IGNORE_CASE | RegularExpression::XMLSCHEMA_MODE);
    EXPECT_TRUE(re.matches(u"AB"));
    // "xAB" contains a match, but X requires the pattern to cover the whole text.
    EXPECT_FALSE(re.matches(u"xAB"));
    const char* letters = "ismxHFX";
    // Values pair with letters by position, and the loop stops at the string's terminator, so both
    // lists must keep the same length and order.
    const int values[] = {2, 4, 8, 16, 128, 256, 512};
    for (int i = 0; letters[i]; ++i)
        EXPECT_EQ(RegularExpression::getOptionValue((XMLCh)letters[i]), values[i]);
    EXPECT_EQ(RegularExpression::getOptionValue(u'q'), 0);
}

TEST_F(RegexSyntax, GroupCounts)
{
    // The count includes the whole match as group 0, so three pairs of parentheses give 4. In
    // schema mode parentheses capture nothing and only group 0 remains.
    EXPECT_EQ(RegularExpression(u"(a)(b(c))").getNoGroups(), 4);
    EXPECT_EQ(RegularExpression(u"(a)(b(c))", u"X").getNoGroups(), 1);
    EXPECT_TRUE(RegularExpression(u"(a)\\1").hasBackReferences());
}

// Every general category of the data file is what getType answers, and
// \p{..} of that category holds exactly those code points (BMP).
TEST_F(RegexSyntax, CategoriesAgreeWithTheirDataFile)
{
    // A name's position here is the number getType must return for it, so the order cannot change.
    static const char* names[30] = {"Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd",
                                    "Nl", "No", "Zs", "Zl", "Zp", "Cc", "Cf", "Co", "Cs", "Pd",
                                    "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So", "Pi", "Pf"};
    // Code points the data file does not list keep 0, which is Cn.
    std::vector<int> cat(0x10000, 0);
    std::ifstream in(std::string(TARKELC_SOURCE_DIR) + "/tools/gen/data/gencat-bmp.txt");
    ASSERT_TRUE(in);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // The bounds are read from fixed columns: four hex digits at offset 0 and four at offset
        // 6, as in "0041..005A;Lu". A line for a single code point must therefore still be written
        // as a range.
        const unsigned lo = std::stoul(line.substr(0, 4), nullptr, 16);
        const unsigned hi = std::stoul(line.substr(6, 4), nullptr, 16);
        const std::string name = line.substr(line.find(';') + 1);
        int n = 0;
        while (n < 30 && name != names[n])
            ++n;
        // An unknown name leaves n at 30, and the test stops before that number enters the table.
        ASSERT_LT(n, 30) << line;
        for (unsigned c = lo; c <= hi; ++c)
            cat[c] = n;
    }
    // The counter is wider than XMLCh, so the loop can pass 0xFFFF and end.
    for (unsigned c = 0; c < 0x10000; ++c)
        ASSERT_EQ(XMLUniCharacter::getType((XMLCh)c), cat[c]) << std::hex << c;
    for (int n = 0; n < 30; ++n) {
        std::u16string name(names[n], names[n] + 2);
        RangeToken* set = TokenFactory::getRange(name.c_str());
        RangeToken* comp = TokenFactory::getRange(name.c_str(), true);
        ASSERT_TRUE(set && comp) << names[n];
        // Only every seventh code point is tried, which gives 9363 samples for each category and
        // its complement.
        for (unsigned c = 0; c < 0x10000; c += 7) {
            ASSERT_EQ(set->match(c), cat[c] == n) << names[n] << " " << std::hex << c;
            ASSERT_EQ(comp->match(c), cat[c] != n) << names[n] << " " << std::hex << c;
        }
    }
}

// Every block of the data file is registered with exactly its ranges.
TEST_F(RegexSyntax, BlocksAgreeWithTheirDataFile)
{
    std::ifstream in(std::string(TARKELC_SOURCE_DIR) + "/tools/gen/data/blocks-3.1.txt");
    ASSERT_TRUE(in);
    std::string line;
    int blocks = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string name = "Is" + line.substr(0, line.find(';'));
        std::string expected;
        std::istringstream rs(line.substr(line.find(';') + 1));
        std::string r;
        while (rs >> r) {
            std::ostringstream one;
            // Parsing and reprinting brings the bounds into the form rangesOf uses, so
            // "0000..007F" becomes "0-7f".
            one << std::hex << std::stoul(r.substr(0, r.find('.')), nullptr, 16) << "-"
                << std::stoul(r.substr(r.find("..") + 2), nullptr, 16);
            expected += (expected.empty() ? "" : " ") + one.str();
        }
        const std::u16string wname(name.begin(), name.end());
        RangeToken* set = TokenFactory::getRange(wname.c_str());
        ASSERT_TRUE(set) << name;
        EXPECT_EQ(rangesOf(set), expected) << name;
        ++blocks;
    }
    // The fixed count catches a data file that opens but yields too few lines, which the loop
    // alone would accept.
    EXPECT_EQ(blocks, 93);
    EXPECT_EQ(TokenFactory::getRange(u"IsNoSuchBlock"), nullptr);
}

TEST_F(RegexSyntax, NamedClassesOfTheXMLCategory)
{
    // 9 and a are neighbours and share one range, while d stands alone.
    EXPECT_EQ(rangesOf(TokenFactory::getRange(u"xml:isSpace")), "9-a d-d 20-20");
    RangeToken* word = TokenFactory::getRange(u"xml:isWord");
    // The complement is a separate token, so each code point below is checked against both and
    // must be in exactly one.
    RangeToken* notWord = TokenFactory::getRange(u"xml:isWord", true);
    for (XMLInt32 c : {0x21, 0x20, 0x0, 0x2028, 0xE000, 0xD800})
        EXPECT_TRUE(!word->match(c) && notWord->match(c)) << std::hex << c;
    for (XMLInt32 c : {0x41, 0x30, 0x24, 0x10400, 0x10FFFF})
        EXPECT_TRUE(word->match(c) && !notWord->match(c)) << std::hex << c;
    RangeToken* initial = TokenFactory::getRange(u"xml:isInitialNameChar");
    RangeToken* name = TokenFactory::getRange(u"xml:isNameChar");
    for (XMLInt32 c : {(int)':', (int)'_', 0x41, 0x4E00, 0x3007})
        EXPECT_TRUE(initial->match(c) && name->match(c)) << std::hex << c;
    // These may continue a name but not start one.
    for (XMLInt32 c : {(int)'-', (int)'.', 0x30, 0x0300, 0x00B7})
        EXPECT_TRUE(!initial->match(c) && name->match(c)) << std::hex << c;
    EXPECT_FALSE(name->match(0x10400)); // the XML 1.0 classes are BMP only
}

TEST_F(RegexSyntax, RangeTokenSetOperations)
{
    TokenFactory f;
    RangeToken* a = setOf(f, {{'a', 'z'}});
    // The digits lie outside a-z and change nothing. Removing e splits the range, and removing x-z
    // shortens its end to w (77).
    a->subtractRanges(setOf(f, {{'e', 'e'}, {'x', 'z'}, {'0', '9'}}));
    EXPECT_EQ(rangesOf(a), "61-64 66-77");

    RangeToken* b = setOf(f, {{0x10, 0x20}, {0x30, 0x40}});
    // Each range is cut separately: 10-20 keeps 18-20, and 30-40 keeps 30-34.
    b->intersectRanges(setOf(f, {{0x18, 0x34}}));
    EXPECT_EQ(rangesOf(b), "18-20 30-34");

    // Subtracting a negated set keeps what both hold.
    RangeToken* c = setOf(f, {{'a', 'z'}});
    c->subtractRanges(setOf(f, {{'m', 'p'}}, true));
    EXPECT_EQ(rangesOf(c), "6d-70");

    RangeToken* d = setOf(f, {{'a', 'c'}});
    // d-f adjoins a-c, so the two become 61-66, and the lower '0' moves to the front.
    d->mergeRanges(setOf(f, {{'d', 'f'}, {'0', '0'}}));
    EXPECT_EQ(rangesOf(d), "30-30 61-66");

    // Out of order and overlapping additions end sorted and merged.
    RangeToken* e = f.createRange();
    for (int x : {50, 10, 11, 30, 12, 29, 10})
        e->addRange(x, x);
    // Reversed bounds are accepted as 20 to 40, which takes in the 29 and 30 added before. 10, 11
    // and 12 join as a-c, and the second 10 adds nothing.
    e->addRange(40, 20);
    e->sortRanges();
    e->compactRanges();
    EXPECT_EQ(rangesOf(e), "a-c 14-28 32-32");

    EXPECT_EQ(rangesOf(RangeToken::complementRanges(setOf(f, {{0, 9}, {0x20, 0x10FFFF}}), &f)),
              "a-1f");
    // The complement runs up to 10ffff, the last Unicode code point.
    EXPECT_EQ(rangesOf(RangeToken::complementRanges(setOf(f, {{5, 6}}), &f)), "0-4 7-10ffff");

    // A negated set cannot be merged into a plain one.
    EXPECT_THROW(d->mergeRanges(setOf(f, {{1, 2}}, true)), IllegalArgumentException);
    EXPECT_THROW(RangeToken::complementRanges(reinterpret_cast<RangeToken*>(f.createToken(Token::T_EMPTY)), &f),
                 IllegalArgumentException);
    EXPECT_THROW(f.createToken(Token::T_EMPTY)->addRange(1, 2), RuntimeException);

    RangeToken* letters = setOf(f, {{'a', 'c'}, {'k', 'k'}});
    // The result keeps the original letters and adds their other cases. 'k' brings in both 'K' and
    // the Kelvin sign U+212A.
    RangeToken* twin = letters->getCaseInsensitiveToken(&f);
    EXPECT_EQ(rangesOf(twin), "41-43 4b-4b 61-63 6b-6b 212a-212a");
}

TEST_F(RegexSyntax, MatchMisuse)
{
    Match m;
    try {
        // Positions cannot be read until setNoGroups has been called.
        m.getStartPos(0);
        ADD_FAILURE() << "no exception";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::ResultNotSet);
    }
    m.setNoGroups(2);
    // With two groups the valid indexes are 0 and 1, and a position not yet set reads -1. Index 2
    // below is the first one refused.
    EXPECT_EQ(m.getEndPos(1), -1);
    try {
        m.setEndPos(2, 0);
        ADD_FAILURE() << "no exception";
    } catch (const ArrayIndexOutOfBoundsException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::IndexIsBeyondArrayBounds);
    }
    m.setStartPos(1, 4);
    Match copy(m);
    EXPECT_EQ(copy.getStartPos(1), 4);
}

TEST_F(RegexSyntax, AllMatchesTokenizeAndReplace)
{
    RegularExpression comma(u",");
    RefArrayVectorOf<XMLCh>* pieces = comma.tokenize(u"a,b,,c");
    // Two commas in a row yield an empty piece, hence four. The size is asserted first because the
    // loop reads four elements.
    ASSERT_EQ(pieces->size(), 4u);
    const char16_t* expected[] = {u"a", u"b", u"", u"c"};
    for (XMLSize_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::u16string(pieces->elementAt(i)), expected[i]);
    delete pieces;

    RegularExpression digits(u"\\d+");
    RefVectorOf<Match> all(4, true);
    digits.allMatches(u"a12b345c6", 0, 9, &all);
    ASSERT_EQ(all.size(), 3u);
    // End positions are exclusive: "345" occupies 4 to 6 and ends at 7.
    EXPECT_EQ(all.elementAt(1)->getStartPos(0), 4);
    EXPECT_EQ(all.elementAt(1)->getEndPos(0), 7);

    // Later matches are searched in the same text: '^' holds at its start only.
    RegularExpression head(u"^a");
    RefVectorOf<Match> heads(4, true);
    head.allMatches(u"aaa", 0, 3, &heads);
    EXPECT_EQ(heads.size(), 1u);
    // The returned string belongs to the caller, who must release it.
    XMLCh* once = head.replace(u"aaa", u"X");
    EXPECT_EQ(std::u16string(once), u"Xaa");
    XMLString::release(&once);

    RegularExpression pair(u"(\\w)=(\\w)");
    XMLCh* out = pair.replace(u"a=1, b=2", u"$2:$1\\$");
    // Text between matches, here ", ", is copied unchanged, and the escaped dollar comes out as a
    // plain one.
    EXPECT_EQ(std::u16string(out), u"1:a$, 2:b$");
    XMLString::release(&out);
    // A first digit beyond the groups inserts nothing; digits grow the number
    // only while it names a group.
    out = pair.replace(u"x=y", u"[$9][$10][$21]");
    // The pattern has two groups. $9 names none and vanishes, $10 is group 1 followed by a literal
    // 0, and $21 is group 2 followed by a literal 1.
    EXPECT_EQ(std::u16string(out), u"[][x0][y1]");
    XMLString::release(&out);

    // A dollar sign needs a digit after it, and a backslash cannot precede just any character.
    for (const char16_t* bad : {u"$", u"$x", u"\\n"}) {
        try {
            XMLCh* r = pair.replace(u"a=1", bad);
            XMLString::release(&r);
            ADD_FAILURE() << "no exception";
        } catch (const RuntimeException& e) {
            EXPECT_EQ(e.getCode(), XMLExcepts::InvalidReplacePattern);
        }
    }
    // This pattern can match the empty string, which both tokenize and replace refuse.
    RegularExpression empty(u"a*");
    try {
        delete empty.tokenize(u"bab");
        ADD_FAILURE() << "no exception";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::ReplacePatternCannotMatchZeroLength);
    }
    EXPECT_THROW(empty.replace(u"bab", u"x"), RuntimeException);
}
