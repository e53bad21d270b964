/*
 * Checks the flag tables and the character, name and white-space predicates of XMLChar1_0 and
 * XMLChar1_1. The table tests turn one flag into a list of ranges with rangesOf and compare the
 * list as a whole, so one wrong entry shows up as a split, grown or missing range. The later tests
 * call the predicates with single units, surrogate pairs and whole strings. The last test switches
 * the 1.0 table for the whole process and therefore runs in a child, which leaves the tables
 * unchanged for the others.
 */
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLChar.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace tarkelc;

namespace {

using Ranges = std::vector<std::pair<unsigned, unsigned>>;

// The code units of a flag, as maximal ranges.
Ranges rangesOf(const XMLByte* table, XMLByte mask)
{
    // Each pass of the outer loop skips one unit without the flag or takes a whole run, so the
    // ranges come out ascending and never touch. Flags at 0x09, 0x0A and 0x0D give {09, 0A} and
    // {0D, 0D}. The counter is wider than 16 bits because it must reach 0x10000 to end the loop.
    Ranges out;
    for (unsigned c = 0; c < 0x10000;) {
        if (!(table[c] & mask)) {
            ++c;
            continue;
        }
        const unsigned lo = c;
        // The bound is tested before the table is read: a run that reaches 0xFFFF leaves c at
        // 0x10000, one past the last entry.
        while (c < 0x10000 && (table[c] & mask))
            ++c;
        out.emplace_back(lo, c - 1);
    }
    return out;
}

// Both ends belong to a range, hence the + 1: {0x41, 0x5A} counts 26.
unsigned countOf(const Ranges& r)
{
    unsigned n = 0;
    for (const auto& p : r)
        n += p.second - p.first + 1;
    return n;
}

// The expected ranges must be ascending and merged where they touch, since they are compared with
// maximal ranges: {09, 09} followed by {0A, 0A} would not equal {09, 0A}. An empty list means that
// no unit has the flag.
struct FlagCase {
    const char* what;
    XMLByte mask;
    Ranges expected;
};

// Every BMP code unit has the flag exactly when it lies in one of the ranges.
void expectExactly(const char* version, const XMLByte* table, const FlagCase& fc)
{
    EXPECT_EQ(rangesOf(table, fc.mask), fc.expected) << version << " " << fc.what;
}

// Ascending and ending at 0x3E, so the 1.1 test can append its two extra units to a copy and still
// match the order of rangesOf.
const Ranges kSpecial1_0 = {{0x00, 0x00}, {0x09, 0x0A}, {0x0D, 0x0D}, {0x20, 0x20}, {0x22, 0x22},
                            {0x27, 0x27}, {0x2F, 0x2F}, {0x3C, 0x3C}, {0x3E, 0x3E}};

} // namespace

TEST(XMLChar, Xml10TablesFollowTheProductions)
{
    // Plain content is the XML characters less 0x0A, 0x0D, '&' (0x26), '<' (0x3C) and ']' (0x5D),
    // which explains its breaks. Surrogates, 0xD800 to 0xDFFF, have neither flag by themselves.
    const FlagCase cases[] = {
        {"plain content", gPlainContentCharMask,
         {{0x09, 0x09}, {0x20, 0x25}, {0x27, 0x3B}, {0x3D, 0x5C}, {0x5E, 0xD7FF}, {0xE000, 0xFFFD}}},
        {"special start-tag", gSpecialStartTagCharMask, kSpecial1_0},
        {"control", gControlCharMask, {}},
        {"XML char", gXMLCharMask, {{0x09, 0x0A}, {0x0D, 0x0D}, {0x20, 0xD7FF}, {0xE000, 0xFFFD}}},
        {"white space", gWhitespaceCharMask, {{0x09, 0x0A}, {0x0D, 0x0D}, {0x20, 0x20}}},
    };
    for (const FlagCase& fc : cases)
        expectExactly("1.0", XMLChar1_0::fgCharCharsTable1_0, fc);

    // The name classes of the XML 1.0 appendix: counts, and the first and
    // last ranges of each.
    const Ranges first = rangesOf(XMLChar1_0::fgCharCharsTable1_0, gFirstNameCharMask);
    const Ranges name = rangesOf(XMLChar1_0::fgCharCharsTable1_0, gNameCharMask);
    // The total and the number of ranges guard the middle ranges, which are not spelled out below:
    // a lost unit changes the first, a split or merged range the second.
    EXPECT_EQ(countOf(first), 34516u);
    EXPECT_EQ(first.size(), 206u);
    EXPECT_EQ(countOf(name), 35122u);
    EXPECT_EQ(name.size(), 287u);
    const Ranges firstHead = {{0x3A, 0x3A}, {0x41, 0x5A}, {0x5F, 0x5F}, {0x61, 0x7A},
                              {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0x131}};
    const Ranges firstTail = {{0x3041, 0x3094}, {0x30A1, 0x30FA}, {0x3105, 0x312C},
                              {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3}};
    // 0x30 to 0x3A is one range because ':' (0x3A) directly follows '9' (0x39).
    const Ranges nameHead = {{0x2D, 0x2E}, {0x30, 0x3A}, {0x41, 0x5A},
                             {0x5F, 0x5F}, {0x61, 0x7A}, {0xB7, 0xB7}};
    const Ranges nameTail = {{0x3099, 0x309A}, {0x309D, 0x309E}, {0x30A1, 0x30FA}, {0x30FC, 0x30FE},
                             {0x3105, 0x312C}, {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3}};
    EXPECT_EQ(Ranges(first.begin(), first.begin() + 7), firstHead);
    EXPECT_EQ(Ranges(first.end() - 5, first.end()), firstTail);
    EXPECT_EQ(Ranges(name.begin(), name.begin() + 6), nameHead);
    EXPECT_EQ(Ranges(name.end() - 7, name.end()), nameTail);
}

TEST(XMLChar, Xml11TablesFollowTheProductions)
{
    // Name has the single range 0xF8 to 0x37D where first name has two, as 0x300 to 0x36F may
    // continue a name but not start one. Control and XML char overlap at 0x09, 0x0A, 0x0D and
    // 0x85, so these flags do not exclude each other.
    const FlagCase cases[] = {
        {"first name", gFirstNameCharMask,
         {{0x3A, 0x3A}, {0x41, 0x5A}, {0x5F, 0x5F}, {0x61, 0x7A}, {0xC0, 0xD6},
          {0xD8, 0xF6}, {0xF8, 0x2FF}, {0x370, 0x37D}, {0x37F, 0x1FFF}, {0x200C, 0x200D},
          {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF},
          {0xFDF0, 0xFFFD}}},
        {"name", gNameCharMask,
         {{0x2D, 0x2E}, {0x30, 0x3A}, {0x41, 0x5A}, {0x5F, 0x5F}, {0x61, 0x7A},
          {0xB7, 0xB7}, {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0x37D}, {0x37F, 0x1FFF},
          {0x200C, 0x200D}, {0x203F, 0x2040}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
          {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}}},
        {"plain content", gPlainContentCharMask,
         {{0x09, 0x09}, {0x20, 0x25}, {0x27, 0x3B}, {0x3D, 0x5C}, {0x5E, 0x7E},
          {0xA0, 0x2027}, {0x2029, 0xD7FF}, {0xE000, 0xFFFD}}},
        {"control", gControlCharMask, {{0x01, 0x1F}, {0x7F, 0x9F}}},
        {"XML char", gXMLCharMask,
         {{0x09, 0x0A}, {0x0D, 0x0D}, {0x20, 0x7E}, {0x85, 0x85}, {0xA0, 0xD7FF},
          {0xE000, 0xFFFD}}},
        {"white space", gWhitespaceCharMask,
         {{0x09, 0x0A}, {0x0D, 0x0D}, {0x20, 0x20}, {0x85, 0x85}, {0x2028, 0x2028}}},
    };
    for (const FlagCase& fc : cases)
        expectExactly("1.1", XMLChar1_1::fgCharCharsTable1_1, fc);

    Ranges special = kSpecial1_0;
    special.insert(special.end(), {{0x85, 0x85}, {0x2028, 0x2028}});
    expectExactly("1.1", XMLChar1_1::fgCharCharsTable1_1,
                  {"special start-tag", gSpecialStartTagCharMask, special});
}

TEST(XMLChar, NCNameBitIsNameBitWithoutColon)
{
    for (const XMLByte* table : {XMLChar1_0::fgCharCharsTable1_0, XMLChar1_1::fgCharCharsTable1_1}) {
        for (unsigned c = 0; c < 0x10000; ++c) {
            // The colon is the one unit where the two flags may differ. They are separate bits, so
            // both sides are compared as booleans.
            const bool expected = (table[c] & gNameCharMask) && c != u':';
            ASSERT_EQ((table[c] & gNCNameCharMask) != 0, expected) << std::hex << c;
        }
    }
}

TEST(XMLChar, SingleCharacterEdgeCases)
{
    // Zero is no XML character but has the special start-tag flag, so a scan for that flag also
    // stops at a string terminator.
    EXPECT_FALSE(XMLChar1_0::isXMLChar(0));
    EXPECT_FALSE(XMLChar1_1::isXMLChar(0));
    EXPECT_TRUE(XMLChar1_0::isSpecialStartTagChar(0));
    EXPECT_TRUE(XMLChar1_1::isSpecialStartTagChar(0));

    EXPECT_TRUE(XMLChar1_1::isWhitespace(0x85));
    EXPECT_TRUE(XMLChar1_1::isWhitespace(0x2028));

    // A call through a function pointer gets no default argument, so the second unit is passed
    // explicitly; 0 stands for no second unit. 0xB7 may continue a name but not start it.
    for (auto nameChar : {XMLChar1_0::isNameChar, XMLChar1_1::isNameChar})
        EXPECT_TRUE(nameChar(0xB7, 0));
    for (auto firstChar : {XMLChar1_0::isFirstNameChar, XMLChar1_1::isFirstNameChar})
        EXPECT_FALSE(firstChar(0xB7, 0));
    EXPECT_TRUE(XMLChar1_0::isNameChar(0x300));
    EXPECT_TRUE(XMLChar1_1::isNameChar(0x300));
    EXPECT_FALSE(XMLChar1_0::isFirstNameChar(0x370));
    EXPECT_TRUE(XMLChar1_1::isFirstNameChar(0x370));

    for (auto isChar : {XMLChar1_0::isXMLChar, XMLChar1_1::isXMLChar}) {
        EXPECT_FALSE(isChar(0xFFFE, 0));
        EXPECT_FALSE(isChar(0xFFFF, 0));
        EXPECT_TRUE(isChar(0xFFFD, 0));
        EXPECT_FALSE(isChar(0xD800, 0)); // a lone surrogate
        // These pairs are the two ends of the supplementary range, U+10000 and U+10FFFF. The two
        // checks after them fail because the first unit is no high surrogate, even though 'a'
        // alone would pass.
        EXPECT_TRUE(isChar(0xD800, 0xDC00));
        EXPECT_TRUE(isChar(0xDBFF, 0xDFFF));
        EXPECT_FALSE(isChar(0xDC00, 0xDC00));
        EXPECT_FALSE(isChar(u'a', 0xDC00));
    }
    // A pair stands for 0x10000 + (high - 0xD800) * 0x400 + (low - 0xDC00). Here that is 0x10000 +
    // 0xF400 + 0x200 = U+1F600.
    EXPECT_TRUE(XMLChar1_0::isPlainContentChar(0xD83D, 0xDE00));
    EXPECT_TRUE(XMLChar1_1::isPlainContentChar(0xD83D, 0xDE00));

    // Pairs are names only in XML 1.1, and only up to U+EFFFF.
    EXPECT_FALSE(XMLChar1_0::isFirstNameChar(0xD800, 0xDC00));
    EXPECT_TRUE(XMLChar1_1::isFirstNameChar(0xD800, 0xDC00));
    // DB7F DFFF is U+EFFFF, the last pair accepted in a name; the next one, DB80 DC00, is U+F0000.
    EXPECT_TRUE(XMLChar1_1::isNCNameChar(0xDB7F, 0xDFFF));
    EXPECT_FALSE(XMLChar1_1::isNameChar(0xDB80, 0xDC00));
    EXPECT_FALSE(XMLChar1_1::isWhitespace(0x20, 0xDC00));

    EXPECT_TRUE(XMLChar1_0::isFirstNameChar(u':'));
    EXPECT_FALSE(XMLChar1_0::isFirstNCNameChar(u':'));
    EXPECT_FALSE(XMLChar1_1::isFirstNCNameChar(u':'));
    EXPECT_TRUE(XMLChar1_1::isFirstNCNameChar(u'_'));
    EXPECT_TRUE(XMLChar1_0::isXMLLetter(u'a'));
    EXPECT_FALSE(XMLChar1_0::isXMLLetter(u'_'));
    EXPECT_FALSE(XMLChar1_1::isXMLLetter(u':'));
    EXPECT_FALSE(XMLChar1_1::isXMLLetter(0x370)); // the XML 1.0 letter class

    EXPECT_TRUE(XMLChar1_1::isControlChar(0x7F));
    EXPECT_TRUE(XMLChar1_1::isControlChar(0x09));
    // In 1.1 the control range starts at 0x01, so zero is outside it; in 1.0 the flag is set
    // nowhere.
    EXPECT_FALSE(XMLChar1_1::isControlChar(0x00));
    EXPECT_FALSE(XMLChar1_0::isControlChar(0x01));
}

TEST(XMLChar, PublicIdCharacters)
{
    const char* pubid = "\n\r abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                        "0123456789-'()+,./:=?;!*#@$_%";
    for (unsigned c = 0; c < 0x100; ++c) {
        // strchr also finds the terminator, so without c != 0 the value zero would count as
        // allowed. The limit 0x80 keeps values outside ASCII away from strchr.
        const bool expected = c != 0 && c < 0x80 && std::strchr(pubid, static_cast<int>(c));
        EXPECT_EQ(XMLChar1_0::isPublicIdChar(static_cast<XMLCh>(c)), expected) << c;
        EXPECT_EQ(XMLChar1_1::isPublicIdChar(static_cast<XMLCh>(c)), expected) << c;
    }
    EXPECT_FALSE(XMLChar1_0::isPublicIdChar(u'a', 0xDC00));
    // The low byte of 0x2028 is 0x28, '(', which is allowed; a check that cut the unit down to a
    // byte would accept it.
    EXPECT_FALSE(XMLChar1_0::isPublicIdChar(0x2028));
}

TEST(XMLChar, NamesAndQNames)
{
    // An NCName is a Name without a colon, a QName one NCName or two joined by a single colon. So
    // "p:local" is a QName but no NCName, while ":a", "a:" and "a:b:c" are Names only.
    struct Case {
        std::u16string text;
        bool name10, ncname10, qname10, name11, ncname11, qname11;
    } cases[] = {
        {u"a", true, true, true, true, true, true},
        {u"_x-1.b", true, true, true, true, true, true},
        {u"p:local", true, false, true, true, false, true},
        {u":", true, false, false, true, false, false},
        {u":a", true, false, false, true, false, false},
        {u"a:", true, false, false, true, false, false},
        {u"a:b:c", true, false, false, true, false, false},
        {u"1a", false, false, false, false, false, false},
        {u"-a", false, false, false, false, false, false},
        {u"a b", false, false, false, false, false, false},
        {u"", false, false, false, false, false, false},
        {u"\u0370x", false, false, false, true, true, true},
        {u"\U00010000", false, false, false, true, true, true},  // D800 DC00
        {u"a\U000EFFFF", false, false, false, true, true, true}, // DB7F DFFF
        {u"\U000F0000", false, false, false, false, false, false}, // DB80 DC00
        {u"a\xD800", false, false, false, false, false, false},    // unpaired high
        {u"a\xDC00", false, false, false, false, false, false},    // unpaired low
        {u"p:\U00010000", false, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        const XMLCh* s = c.text.c_str();
        // The length counts UTF-16 units, not characters: "\U00010000" has n = 2.
        const XMLSize_t n = c.text.size();
        // The index comes from subtracting addresses, which works only because c is a reference
        // into the array and not a copy.
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_EQ(XMLChar1_0::isValidName(s, n), c.name10);
        EXPECT_EQ(XMLChar1_0::isValidName(s), c.name10);
        EXPECT_EQ(XMLChar1_0::isValidNCName(s, n), c.ncname10);
        EXPECT_EQ(XMLChar1_0::isValidQName(s, n), c.qname10);
        EXPECT_EQ(XMLChar1_1::isValidName(s, n), c.name11);
        EXPECT_EQ(XMLChar1_1::isValidName(s), c.name11);
        EXPECT_EQ(XMLChar1_1::isValidNCName(s, n), c.ncname11);
        EXPECT_EQ(XMLChar1_1::isValidQName(s, n), c.qname11);
    }
    EXPECT_FALSE(XMLChar1_0::isValidName(nullptr));

    // Name tokens may start with any name character.
    EXPECT_TRUE(XMLChar1_0::isValidNmtoken(u"1.5-a", 5));
    EXPECT_TRUE(XMLChar1_1::isValidNmtoken(u"\xB7\U00010000", 3));
    EXPECT_FALSE(XMLChar1_0::isValidNmtoken(u"\U00010000", 2));
    EXPECT_FALSE(XMLChar1_0::isValidNmtoken(u"a b", 3));
    EXPECT_FALSE(XMLChar1_1::isValidNmtoken(u"", 0));
}

TEST(XMLChar, SpaceStrings)
{
    EXPECT_TRUE(XMLChar1_0::isAllSpaces(u" \t\r\n", 4));
    EXPECT_FALSE(XMLChar1_0::isAllSpaces(u" x ", 3));
    EXPECT_FALSE(XMLChar1_0::isAllSpaces(u"", 0));
    EXPECT_TRUE(XMLChar1_1::isAllSpaces(u" \x85\u2028", 3));
    EXPECT_TRUE(XMLChar1_0::containsWhiteSpace(u"ab c", 4));
    EXPECT_FALSE(XMLChar1_0::containsWhiteSpace(u"ab c", 2)); // only the given length
    EXPECT_FALSE(XMLChar1_0::containsWhiteSpace(u"", 0));
    EXPECT_TRUE(XMLChar1_1::containsWhiteSpace(u"a\u2028", 2));
    EXPECT_FALSE(XMLChar1_1::containsWhiteSpace(u"a\u00A0", 2));
}

// The child of the NEL test: 0 when the switch behaves, else the failed step.
static int switchNEL()
{
    XMLPlatformUtils::Initialize();
    if (XMLChar1_0::isNELRecognized() || XMLChar1_0::isWhitespace(0x85) ||
        !XMLChar1_0::isPlainContentChar(0x85) || !XMLChar1_0::isPlainContentChar(0x2028) ||
        XMLChar1_0::isSpecialStartTagChar(0x2028) || XMLChar1_0::isAllSpaces(u"\x85", 1))
        return 1;
    XMLPlatformUtils::recognizeNEL(true);
    XMLPlatformUtils::recognizeNEL(true); // harmless the second time
    // After the switch both units must have the very flags of a line feed, so the whole byte is
    // compared with the entry of 0x0A as well as the single predicates.
    const XMLByte lf = XMLChar1_0::fgCharCharsTable1_0[0x0A];
    if (!XMLChar1_0::isNELRecognized() || !XMLPlatformUtils::isNELRecognized() ||
        XMLChar1_0::fgCharCharsTable1_0[0x85] != lf ||
        XMLChar1_0::fgCharCharsTable1_0[0x2028] != lf || !XMLChar1_0::isWhitespace(0x85) ||
        !XMLChar1_0::isXMLChar(0x2028) || !XMLChar1_0::isSpecialStartTagChar(0x85) ||
        XMLChar1_0::isPlainContentChar(0x85) || XMLChar1_0::isPlainContentChar(0x2028) ||
        !XMLChar1_0::isAllSpaces(u"\x85\u2028", 2))
        return 2;
    // Neighbours are untouched.
    if (!XMLChar1_0::isPlainContentChar(0x84) || !XMLChar1_0::isPlainContentChar(0x2029))
        return 3;
    XMLPlatformUtils::Terminate();
    return 0;
}

// NEL switching changes process-wide state for good, so it runs in a child.
TEST(XMLCharDeathTest, RecognizeNELSwitchesXml10Tables)
{
    // std::exit hands the step number to the parent as the exit status, so a result of 1, 2 or 3
    // fails the test and tells which step went wrong.
    EXPECT_EXIT(std::exit(switchNEL()), ::testing::ExitedWithCode(0), "");
}
