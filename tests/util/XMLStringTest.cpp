/*
 * Checks the static helpers of XMLString on UTF-16 text and, for many of them, on narrow strings
 * too. Many tests walk a table of inputs and expected results and print the failing input with
 * show. Several helpers change the caller's buffer in place, so their tests work on writable
 * copies of the table texts. Errors are checked through thrownCode, which turns a thrown exception
 * into its code. The rows with a null pointer fix what each helper makes of a missing string.
 */
#include "support/PlatformTest.hpp"

#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/NumberFormatException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

using namespace tarkelc;

namespace {

class XMLStringTest : public tarkelc_tests::PlatformTest {};

std::u16string str(const XMLCh* s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

// For failure messages: ASCII as is, the rest as \uXXXX.
std::string show(const XMLCh* s)
{
    if (!s)
        return "<null>";
    std::string out;
    for (; *s; ++s) {
        if (*s >= 0x20 && *s < 0x7F) {
            out += static_cast<char>(*s);
        } else {
            // The longest text is a backslash, 'u' and four digits, seven bytes with the
            // terminator; a 16-bit unit cannot need a fifth digit.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(*s));
            out += buf;
        }
    }
    return out;
}

// Runs f and returns the code of the E it throws, NoError if it throws nothing.
template <class E, class F>
XMLExcepts::Codes thrownCode(F f)
{
    // An exception of another class is not caught here and fails the test by itself. NoError is
    // none of the codes expected by the callers, so a missing exception fails as well.
    try {
        f();
    } catch (const E& e) {
        return e.getCode();
    }
    return XMLExcepts::NoError;
}

} // namespace

TEST_F(XMLStringTest, CopyCutAndSubString)
{
    XMLCh buf[16];
    EXPECT_TRUE(XMLString::copyNString(buf, u"abc", 3));
    EXPECT_EQ(str(buf), u"abc");
    // The result tells whether the whole source was copied. Here four of six units are copied and
    // a terminator is added, so the buffer needs n + 1 units.
    EXPECT_FALSE(XMLString::copyNString(buf, u"abcdef", 4));
    EXPECT_EQ(str(buf), u"abcd");
    XMLString::copyString(buf, nullptr);
    EXPECT_EQ(str(buf), u"");
    EXPECT_EQ(XMLString::stringLen(static_cast<const XMLCh*>(nullptr)), 0u);

    XMLString::copyString(buf, u"abcdef");
    XMLString::cut(buf, 0);
    EXPECT_EQ(str(buf), u"abcdef");
    XMLString::cut(buf, 2);
    EXPECT_EQ(str(buf), u"cdef");
    // Each cut works on what the one before left. This one gets only "cdef" and must empty it, not
    // read past its end.
    XMLString::cut(buf, 10);
    EXPECT_EQ(str(buf), u"");

    // The end index is exclusive: 1 to 4 takes "bcd". Start and end may both equal the length,
    // which gives an empty text.
    XMLString::subString(buf, u"abcdef", 1, 4);
    EXPECT_EQ(str(buf), u"bcd");
    XMLString::subString(buf, u"abcdef", 6, 6);
    EXPECT_EQ(str(buf), u"");
    char nbuf[8];
    XMLString::subString(nbuf, "abcdef", 2, 5);
    EXPECT_STREQ(nbuf, "cde");

    EXPECT_EQ(thrownCode<IllegalArgumentException>(
                  [] { XMLString::subString(static_cast<XMLCh*>(nullptr), u"abc", 0, 1); }),
              XMLExcepts::TargetBufferCannotHaveZeroMax);
    EXPECT_EQ(thrownCode<ArrayIndexOutOfBoundsException>(
                  [&] { XMLString::subString(buf, u"abc", 2, 1); }),
              XMLExcepts::StartIndexIsPastTheEnd);
    EXPECT_EQ(thrownCode<ArrayIndexOutOfBoundsException>(
                  [&] { XMLString::subString(buf, u"abc", 1, 4); }),
              XMLExcepts::StartIndexIsPastTheEnd);
    EXPECT_EQ(thrownCode<ArrayIndexOutOfBoundsException>(
                  [&] { XMLString::subString(nbuf, "abc", 0, 4); }),
              XMLExcepts::StartIndexIsPastTheEnd);
}

TEST_F(XMLStringTest, CompareStringNullsAndOrder)
{
    // Null compares like an empty string, but against a longer text the result is the length of
    // that text with a sign: null against "ab" is -2. Otherwise the result is the difference of
    // the first units that differ. "ab" ends before "abc", so its terminator takes part: 0 - 'c' =
    // -99.
    struct Case {
        const XMLCh* a;
        const XMLCh* b;
        int expected;
    } cases[] = {
        {nullptr, u"ab", -2},
        {u"ab", nullptr, 2},
        {nullptr, nullptr, 0},
        {nullptr, u"", 0},
        {u"abc", u"abd", u'c' - u'd'},
        {u"ab", u"abc", -u'c'},
        // Code units compare as unsigned 16-bit values.
        {u"\xFFFF", u"a", 0xFFFF - 0x61},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XMLString::compareString(c.a, c.b), c.expected) << show(c.a) << " vs " << show(c.b);

    EXPECT_EQ(XMLString::compareNString(u"abcX", u"abcY", 3), 0);
    EXPECT_LT(XMLString::compareNString(u"abcX", u"abcY", 4), 0);
    EXPECT_EQ(XMLString::compareNString(u"a", u"b", 0), 0);
    EXPECT_EQ(XMLString::compareNString(u"ab", u"ab", 10), 0);
    // The limit also caps the length returned for null: "abc" has three units, but with a limit of
    // 2 the result is -2.
    EXPECT_EQ(XMLString::compareNString(nullptr, u"abc", 2), -2);
    EXPECT_EQ(XMLString::compareNString("abX", "abY", 2), 0);
    EXPECT_EQ(XMLString::compareNString("a", "b", 0), 0);
    EXPECT_LT(XMLString::compareString("a", "b"), 0);
    EXPECT_GT(XMLString::compareString("a", static_cast<const char*>(nullptr)), 0);
}

TEST_F(XMLStringTest, EqualsAndEqualsN)
{
    EXPECT_TRUE(XMLString::equals(static_cast<const XMLCh*>(nullptr), u""));
    EXPECT_TRUE(XMLString::equals(static_cast<const char*>(nullptr), ""));
    EXPECT_FALSE(XMLString::equals(u"a", static_cast<const XMLCh*>(nullptr)));
    EXPECT_FALSE(XMLString::equals(u"ab", u"abc"));
    EXPECT_TRUE(XMLString::equalsN(u"abc", u"abd", 2));
    EXPECT_FALSE(XMLString::equalsN(u"abc", u"abd", 3));
    EXPECT_TRUE(XMLString::equalsN(u"x", u"y", 0));
    EXPECT_TRUE(XMLString::equalsN(u"ab", u"ab", 5));
    // The comparison runs to the limit or to a terminator. The end of "ab" meets 'c' within the
    // five units, so the texts differ.
    EXPECT_FALSE(XMLString::equalsN(u"ab", u"abc", 5));
    EXPECT_TRUE(XMLString::equalsN("abc", "abd", 2));
    EXPECT_FALSE(XMLString::equalsN("abc", "abd", 3));
}

TEST_F(XMLStringTest, CaseInsensitiveComparisonFoldsUnicode)
{
    struct Case {
        const XMLCh* a;
        const XMLCh* b;
    } equal[] = {
        {u"HeLLo", u"hello"},
        {u"\u00C4rger", u"\u00E4RGER"},         // A with diaeresis
        {u"\u03A3\u0391\u03A3", u"\u03C3\u03B1\u03C2"}, // final sigma folds to sigma
        {u"\u212A", u"k"},                       // Kelvin sign
        {u"\u0410\u0411", u"\u0430\u0431"},     // Cyrillic
        {u"\uAB70", u"\u13A0"},                  // Cherokee folds to upper case
    };
    for (const Case& c : equal) {
        EXPECT_EQ(XMLString::compareIString(c.a, c.b), 0) << show(c.a) << " vs " << show(c.b);
        EXPECT_EQ(XMLString::compareIString(c.b, c.a), 0);
    }
    // Unfolded, 'a' (0x61) against 'A' (0x41) would make this positive; folded, 'c' against 'd'
    // decides.
    EXPECT_LT(XMLString::compareIString(u"abc", u"ABD"), 0);
    EXPECT_GT(XMLString::compareIString(u"abcd", u"ABC"), 0);
    EXPECT_EQ(XMLString::compareIString(nullptr, u"ab"), -2);
    EXPECT_EQ(XMLString::compareNIString(u"ABCx", u"abcy", 3), 0);
    EXPECT_NE(XMLString::compareNIString(u"ABCx", u"abcy", 4), 0);
    EXPECT_EQ(XMLString::compareNIString(u"a", u"b", 0), 0);
    EXPECT_EQ(XMLString::compareIString("HeLLo", "hello"), 0);
    EXPECT_EQ(XMLString::compareNIString("ABx", "aby", 2), 0);

    // The ASCII form folds only A-Z.
    EXPECT_EQ(XMLString::compareIStringASCII(u"HeLLo", u"hello"), 0);
    EXPECT_NE(XMLString::compareIStringASCII(u"\u00C4", u"\u00E4"), 0);
    EXPECT_EQ(XMLString::compareIStringASCII(u"ab", nullptr), 2);
}

TEST_F(XMLStringTest, PrefixSuffixAndRegions)
{
    EXPECT_TRUE(XMLString::startsWith(u"xmlns:a", u"xmlns"));
    EXPECT_FALSE(XMLString::startsWith(u"xml", u"xmlns"));
    EXPECT_TRUE(XMLString::startsWithI(u"XMLns", u"xml"));
    EXPECT_TRUE(XMLString::startsWith("abc", "ab"));
    EXPECT_TRUE(XMLString::startsWithI("ABC", "ab"));
    EXPECT_TRUE(XMLString::endsWith(u"file.xsd", u".xsd"));
    EXPECT_FALSE(XMLString::endsWith(u"xsd", u".xsd"));

    // The arguments are text and offset, twice, and then a count. "cd" meets "cd" here; with a
    // count of 3, "cde" meets "cdy" and fails.
    EXPECT_TRUE(XMLString::regionMatches(u"abcdef", 2, u"xxcdyy", 2, 2));
    EXPECT_FALSE(XMLString::regionMatches(u"abcdef", 2, u"xxcdyy", 2, 3));
    // An offset at the very end is valid for a count of 0. A negative offset or a region past the
    // end gives false, whereas indexOf and lastIndexOf throw for a bad start index.
    EXPECT_TRUE(XMLString::regionMatches(u"abc", 3, u"abc", 0, 0));
    EXPECT_FALSE(XMLString::regionMatches(u"abc", -1, u"abc", 0, 1));
    EXPECT_FALSE(XMLString::regionMatches(u"abc", 2, u"abc", 0, 2)); // past the end
    EXPECT_TRUE(XMLString::regionIMatches(u"abCD", 2, u"cd", 0, 2));
    EXPECT_FALSE(XMLString::regionIMatches(u"abCD", 2, u"cd", 1, 2));
}

TEST_F(XMLStringTest, Search)
{
    EXPECT_EQ(XMLString::indexOf(u"a:b:c", u':'), 1);
    EXPECT_EQ(XMLString::indexOf(u"abc", u':'), -1);
    EXPECT_EQ(XMLString::indexOf(static_cast<const XMLCh*>(nullptr), u'a'), -1);
    EXPECT_EQ(XMLString::indexOf("a:b", ':'), 1);
    EXPECT_EQ(XMLString::indexOf(u"a:b:c", u':', 2), 3);
    EXPECT_EQ(XMLString::lastIndexOf(u"a:b:c", u':'), 3);
    EXPECT_EQ(XMLString::lastIndexOf("a:b:c", ':'), 3);
    // The start index is where the backward search begins: index 2 is 'b', so the colon at 1 is
    // found and the one at 3 is not.
    EXPECT_EQ(XMLString::lastIndexOf(u"a:b:c", u':', 2), 1);
    EXPECT_EQ(XMLString::lastIndexOf(u"a:b:c", u'a', 0), 0);
    EXPECT_EQ(XMLString::lastIndexOf("a:b:c", ':', 2), 1);
    // With the character first, the number is a length, not a start index: 5 covers all of
    // "a:b:c", while a start index of 5 would be out of bounds.
    EXPECT_EQ(XMLString::lastIndexOf(u':', u"a:b:c", 5), 3);
    EXPECT_EQ(XMLString::lastIndexOf(u'x', u"a:b:c", 5), -1);

    const auto outOfBounds = XMLExcepts::StartIndexIsPastTheEnd;
    // The length itself is already out of bounds as a start index, so an empty string has no valid
    // start, not even 0.
    EXPECT_EQ(thrownCode<ArrayIndexOutOfBoundsException>(
                  [] { XMLString::indexOf(u"abc", u'a', 3); }),
              outOfBounds);
    EXPECT_EQ(thrownCode<ArrayIndexOutOfBoundsException>(
                  [] { XMLString::indexOf("abc", 'a', 3); }),
              outOfBounds);
    EXPECT_EQ(thrownCode<ArrayIndexOutOfBoundsException>(
                  [] { XMLString::lastIndexOf(u"abc", u'a', 3); }),
              outOfBounds);
    EXPECT_EQ(thrownCode<ArrayIndexOutOfBoundsException>(
                  [] { XMLString::lastIndexOf("", 'a', 0); }),
              outOfBounds);

    const XMLCh* text = u"name=value";
    EXPECT_EQ(XMLString::findAny(text, u"=;"), text + 4);
    EXPECT_EQ(XMLString::findAny(text, u"#"), nullptr);

    // The attempt at 0 fails on its third unit, and the search must go on at 1, not behind the
    // units already compared. An empty pattern, two lines below, is not found at all.
    EXPECT_EQ(XMLString::patternMatch(u"aaab", u"aab"), 1);
    EXPECT_EQ(XMLString::patternMatch(u"abc", u"abcd"), -1);
    EXPECT_EQ(XMLString::patternMatch(u"abc", u""), -1);
    EXPECT_EQ(XMLString::patternMatch(u"abc", u"c"), 2);

    EXPECT_TRUE(XMLString::isInList(u"b", u"a b c"));
    EXPECT_TRUE(XMLString::isInList(u"c", u"a b c"));
    // Entries are whole words between spaces, so the 'b' inside "ab" does not count.
    EXPECT_FALSE(XMLString::isInList(u"b", u"ab c"));
    EXPECT_FALSE(XMLString::isInList(u"a", u"ab"));
    EXPECT_FALSE(XMLString::isInList(u"ab", u"a"));
}

TEST_F(XMLStringTest, BinToText)
{
    // Negative numbers are a sign and a magnitude in each radix: -255 in radix 16 is -FF. The last
    // row needs a 64-bit long, and its magnitude, 2^63, does not fit a long itself.
    struct Case {
        long value;
        unsigned int radix;
        const XMLCh* expected;
    } cases[] = {
        {255, 16, u"FF"},
        {5, 2, u"101"},
        {8, 8, u"10"},
        {0, 2, u"0"},
        {0, 16, u"0"},
        {0, 7, u"0"}, // zero is written before the radix is looked at
        {-5, 10, u"-5"},
        {-255, 16, u"-FF"},
        {LONG_MIN, 16, u"-8000000000000000"},
    };
    XMLCh buf[80];
    for (const Case& c : cases) {
        XMLString::binToText(c.value, buf, 70, c.radix);
        EXPECT_EQ(str(buf), c.expected) << c.value << " radix " << c.radix;
    }
    // The limit leaves out the terminator: the sign and ten digits take exactly 11 units, and the
    // buffer must have room for one more.
    XMLString::binToText(INT_MIN, buf, 11, 10);
    EXPECT_EQ(str(buf), u"-2147483648");
    XMLString::binToText(4294967295u, buf, 10, 10);
    EXPECT_EQ(str(buf), u"4294967295");
    XMLString::sizeToText(~XMLSize_t(0), buf, 16, 16);
    EXPECT_EQ(str(buf), u"FFFFFFFFFFFFFFFF");
    char nbuf[16];
    XMLString::binToText(-42, nbuf, 15, 10);
    EXPECT_STREQ(nbuf, "-42");
    XMLString::binToText(3000000000ul, nbuf, 15, 10);
    EXPECT_STREQ(nbuf, "3000000000");

    EXPECT_EQ(thrownCode<IllegalArgumentException>([&] { XMLString::binToText(1, buf, 0, 10); }),
              XMLExcepts::TargetBufferCannotHaveZeroMax);
    // The value must not be zero here, because zero is accepted with radix 7, as the table above
    // shows.
    EXPECT_EQ(thrownCode<RuntimeException>([&] { XMLString::binToText(10, buf, 10, 7); }),
              XMLExcepts::UnsupportedRadixExpected2810);
    EXPECT_EQ(thrownCode<IllegalArgumentException>(
                  [&] { XMLString::binToText(1000, buf, 2, 10); }),
              XMLExcepts::TargetBufferIsTooSmall);
    // The sign is counted, so the text always fits maxChars + 1 units.
    EXPECT_EQ(thrownCode<IllegalArgumentException>([&] { XMLString::binToText(-5, buf, 1, 10); }),
              XMLExcepts::TargetBufferIsTooSmall);
    EXPECT_EQ(thrownCode<IllegalArgumentException>(
                  [&] { XMLString::binToText(1000, nbuf, 3, 10); }),
              XMLExcepts::TargetBufferIsTooSmall);
}

TEST_F(XMLStringTest, TextToBin)
{
    // The result is written even when the call fails: the digits read so far, 0 if there are none,
    // or 4294967295 on overflow. A caller must therefore look at the return value, not at the
    // number.
    struct Case {
        const XMLCh* text;
        bool ok;
        unsigned int result;
    } cases[] = {
        {u"  42 ", true, 42},
        {u"\t7\n", true, 7},
        {u"4294967295", true, 4294967295u},
        {u"+9", true, 9},
        {u"-1", false, 0},
        {u"4 2", false, 4},   // leading digits only
        {u"12ab", false, 12},
        {u"", false, 0},
        {u"   ", false, 0},
        {nullptr, false, 0},
        {u"4294967296", false, 4294967295u}, // overflow saturates
        {u"99999999999999999999999", false, 4294967295u},
    };
    for (const Case& c : cases) {
        // The start value differs from each expected result, so a call that stored nothing would
        // be noticed.
        unsigned int result = 12345;
        EXPECT_EQ(XMLString::textToBin(c.text, result), c.ok) << show(c.text);
        EXPECT_EQ(result, c.result) << show(c.text);
    }
}

TEST_F(XMLStringTest, ParseInt)
{
    EXPECT_EQ(XMLString::parseInt(u"  -17 "), -17);
    EXPECT_EQ(XMLString::parseInt(u"2147483647"), INT_MAX);
    EXPECT_EQ(XMLString::parseInt(u"-2147483648"), INT_MIN);
    EXPECT_EQ(XMLString::parseInt(u"+3"), 3);

    // Text with nothing but spaces is reported like null, a stray unit or a sign without digits as
    // an invalid character, and one step past either end of int as overflow. Since -2147483648 is
    // valid and 2147483648 is not, the range check depends on the sign.
    struct Case {
        const XMLCh* text;
        XMLExcepts::Codes code;
    } errors[] = {
        {u"1x", XMLExcepts::InvalidCharacterEncountered},
        {u"-", XMLExcepts::InvalidCharacterEncountered},
        {u"1 2", XMLExcepts::InvalidCharacterEncountered},
        {u"   ", XMLExcepts::NULLPointerEncountered},
        {u"", XMLExcepts::NULLPointerEncountered},
        {nullptr, XMLExcepts::NULLPointerEncountered},
        {u"2147483648", XMLExcepts::StringRepresentationOverflowsOutputBinaryResult},
        {u"-2147483649", XMLExcepts::StringRepresentationOverflowsOutputBinaryResult},
    };
    for (const Case& c : errors) {
        EXPECT_EQ(thrownCode<NumberFormatException>([&] { XMLString::parseInt(c.text); }), c.code)
            << show(c.text);
    }
}

TEST_F(XMLStringTest, CaseMapping)
{
    // The mapping works in place, one unit for one unit, so the text keeps its length. Lower case
    // leaves a final sigma alone and turns a capital sigma into the plain small one, even at the
    // end of a word.
    struct Case {
        const XMLCh* text;
        const XMLCh* upper;
        const XMLCh* lower;
    } cases[] = {
        {u"aBc1", u"ABC1", u"abc1"},
        {u"stra\u00DFe", u"STRA\u00DFE", u"stra\u00DFe"}, // sharp s has no single upper case
        {u"\u01C5", u"\u01C4", u"\u01C6"},                // title-case digraph
        {u"\u03C2\u03A3", u"\u03A3\u03A3", u"\u03C2\u03C3"},
        {u"\U00010428", u"\U00010428", u"\U00010428"}, // outside the BMP: unchanged
    };
    for (const Case& c : cases) {
        std::u16string up(c.text), low(c.text);
        XMLString::upperCase(&up[0]);
        XMLString::lowerCase(&low[0]);
        EXPECT_EQ(up, c.upper);
        EXPECT_EQ(low, c.lower);
    }
    // The second call works on the result of the first. Only "bC" changes, to "BC" and then "bc";
    // U+00E4 survives both.
    std::u16string ascii(u"\u00E4bC");
    XMLString::upperCaseASCII(&ascii[0]);
    EXPECT_EQ(ascii, u"\u00E4BC");
    XMLString::lowerCaseASCII(&ascii[0]);
    EXPECT_EQ(ascii, u"\u00E4bc");
    XMLString::upperCase(nullptr);
    XMLString::lowerCaseASCII(nullptr);
}

TEST_F(XMLStringTest, WhiteSpace)
{
    // Replacing keeps the length, as each tab, CR or LF becomes one space: "\r\n" gives two.
    // Collapsing also drops the outer spaces and shrinks inner runs to one. Trimming touches only
    // the ends, and removing deletes white space wherever it stands.
    struct Case {
        const XMLCh* text;
        const XMLCh* trimmed;
        const XMLCh* replaced;
        const XMLCh* collapsed;
        const XMLCh* removed;
    } cases[] = {
        {u"  a \t b  ", u"a \t b", u"  a   b  ", u"a b", u"ab"},
        {u" a\tb ", u"a\tb", u" a b ", u"a b", u"ab"},
        {u"\r\n", u"", u"  ", u"", u""},
        {u"   ", u"", u"   ", u"", u""},
        {u"x", u"x", u"x", u"x", u"x"},
        {u"", u"", u"", u"", u""},
        {u"a\u00A0b", u"a\u00A0b", u"a\u00A0b", u"a\u00A0b", u"a\u00A0b"}, // NBSP is no XML space
    };
    for (const Case& c : cases) {
        std::u16string t(c.text), r(c.text), col(c.text), rem(c.text);
        XMLString::trim(&t[0]);
        XMLString::replaceWS(&r[0]);
        XMLString::collapseWS(&col[0]);
        XMLString::removeWS(&rem[0]);
        // c_str() reads the result up to its new terminator. The std::u16string keeps its old size
        // with leftover units behind that point, so comparing it directly would fail for each
        // shortened text.
        EXPECT_EQ(str(t.c_str()), c.trimmed) << show(c.text);
        EXPECT_EQ(str(r.c_str()), c.replaced) << show(c.text);
        EXPECT_EQ(str(col.c_str()), c.collapsed) << show(c.text);
        EXPECT_EQ(str(rem.c_str()), c.removed) << show(c.text);
    }
    // The narrow form also strips \v and \f, which are not white space in XML.
    char narrow[] = " \v a b \f";
    XMLString::trim(narrow);
    EXPECT_STREQ(narrow, "a b");

    // Collapsed implies replaced: besides having no tab, CR or LF, the text has no space at either
    // end and no two in a row. Null and empty text pass both tests.
    struct State {
        const XMLCh* text;
        bool replaced;
        bool collapsed;
    } states[] = {
        {nullptr, true, true}, {u"", true, true},     {u"a b", true, true},
        {u"a  b", true, false}, {u" a", true, false}, {u"a ", true, false},
        {u"a\tb", false, false}, {u"a\nb", false, false}, {u"a\rb", false, false},
    };
    for (const State& s : states) {
        EXPECT_EQ(XMLString::isWSReplaced(s.text), s.replaced) << show(s.text);
        EXPECT_EQ(XMLString::isWSCollapsed(s.text), s.collapsed) << show(s.text);
    }
}

TEST_F(XMLStringTest, MakeUName)
{
    // The caller owns the returned text. release takes the address of the pointer so that it can
    // set it to null, and u can then be used again for the next result.
    XMLCh* u = XMLString::makeUName(u"urn:x", u"item");
    EXPECT_EQ(str(u), u"{urn:x}item");
    XMLString::release(&u);
    EXPECT_EQ(u, nullptr);
    u = XMLString::makeUName(u"", u"item");
    EXPECT_EQ(str(u), u"item");
    XMLString::release(&u);
    u = XMLString::makeUName(nullptr, u"item");
    EXPECT_EQ(str(u), u"item");
    XMLString::release(&u);
}

TEST_F(XMLStringTest, FixURI)
{
    struct Case {
        const XMLCh* in;
        const XMLCh* out;
    } cases[] = {
        {u"C:\\dir\\f.xml", u"file:///C:/dir/f.xml"},
        {u"d:/a\u00A5b\u20A9c", u"file:///d:/a/b/c"},
        {u"/tmp/f.xml", u"file:///tmp/f.xml"},
        {u"http://x/y", u"http://x/y"}, // colon at index 4
        {u"1:\\x", u"1:\\x"},           // not a drive letter
        {u"/a:b", u"/a:b"},             // absolute path with a colon
        {u"rel/f.xml", u"rel/f.xml"},
    };
    for (const Case& c : cases) {
        // The caller must provide room for a result longer than the input: a drive path grows by
        // eight units, and the terminator comes on top.
        XMLCh target[64];
        XMLString::fixURI(c.in, target);
        EXPECT_EQ(str(target), c.out) << show(c.in);
    }
    XMLCh untouched[4] = u"zz";
    // Neither call writes anything, not even a terminator, so a caller's buffer keeps what it held
    // before.
    XMLString::fixURI(u"", untouched);
    XMLString::fixURI(nullptr, untouched);
    EXPECT_EQ(str(untouched), u"zz");
}

TEST_F(XMLStringTest, EncodingNamesAndCharacterTests)
{
    // The first unit must be an ASCII letter; digits, '.', '_' and '-' may only follow it.
    struct Case {
        const XMLCh* name;
        bool valid;
    } cases[] = {
        {u"UTF-8", true},   {u"ISO-8859-1", true}, {u"x.y_z", true}, {u"a", true},
        {u"8BIT", false},   {u"-utf", false},      {u"utf 8", false}, {u"utf:8", false},
        {u"", false},       {nullptr, false},      {u"\u00E9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XMLString::isValidEncName(c.name), c.valid) << show(c.name);

    EXPECT_TRUE(XMLString::isHex(u'f'));
    EXPECT_TRUE(XMLString::isHex(u'F'));
    EXPECT_FALSE(XMLString::isHex(u'g'));
    EXPECT_TRUE(XMLString::isAlphaNum(u'Z'));
    // These tests know ASCII only: U+00E9 is a letter and U+0660 a digit in Unicode, but not here.
    EXPECT_FALSE(XMLString::isAlpha(u'\u00E9'));
    EXPECT_FALSE(XMLString::isDigit(u'\u0660'));
}

TEST_F(XMLStringTest, IsValidNOTATION)
{
    // With a colon, the part behind the last one must be an NCName and the part before it a URI
    // with a scheme: "urn:x:gif" is split into "urn:x" and "gif". Without a colon the whole text
    // must be an NCName.
    struct Case {
        const XMLCh* name;
        bool valid;
    } cases[] = {
        {u"a", true},
        {u"gif", true},
        {u":a", false},
        {u"a:", false},
        {u"", false},
        {nullptr, false},
        {u"1a", false},                     // not an NCName
        {u"http://example.org/n:gif", true}, // split at the last colon
        {u"urn:x:gif", true},
        {u"p:a", false},                     // p alone is no URI: it has no scheme
        {u"a b:c", false},
        {u"http://h/a b:c", false},          // a space is not a URI character
        {u"urn:x:\u0370", false},            // XML 1.1 name start, not 1.0
    };
    for (const Case& c : cases)
        EXPECT_EQ(XMLString::isValidNOTATION(c.name), c.valid) << show(c.name);
}

TEST_F(XMLStringTest, HashAndHashN)
{
    // h = h * 38 + (h >> 24) + c: "ab" is 97 * 38 + 98.
    EXPECT_EQ(XMLString::hash(u"ab", 1000000), 3784u);
    EXPECT_EQ(XMLString::hash("ab", 1000000), 3784u);
    // Narrow bytes count as signed: 0x80 adds -128.
    EXPECT_EQ(XMLString::hash("\x80", 0), 0xFFFFFF80u);
    // As a 16-bit unit, 0x80 adds +128, so the wide and the narrow hash of a text can differ
    // outside ASCII. A modulus of 0 returns the hash unreduced.
    EXPECT_EQ(XMLString::hash(u"\x80", 0), 0x80u);
    EXPECT_EQ(XMLString::hash(u"", 17), 0u);
    EXPECT_EQ(XMLString::hash(static_cast<const XMLCh*>(nullptr), 17), 0u);

    // The text is long enough for h to grow beyond 24 bits, so the term h >> 24 takes part; for
    // "ab" it is still zero.
    const XMLCh* text = u"http://www.w3.org/2001/XMLSchema-instance";
    const XMLSize_t len = XMLString::stringLen(text);
    for (XMLSize_t modulus : {XMLSize_t(1), XMLSize_t(109), XMLSize_t(2039)})
        EXPECT_EQ(XMLString::hashN(text, len, modulus), XMLString::hash(text, modulus));
    // The terminated copy of the first ten units must hash like the same units inside the longer
    // text, which shows that hashN stops at its count.
    std::u16string prefix(text, 10);
    EXPECT_EQ(XMLString::hashN(text, 10, 2039), XMLString::hash(prefix.c_str(), 2039));
    EXPECT_NE(XMLString::hashN(text, 10, 0), XMLString::hashN(text, 11, 0));
    EXPECT_EQ(XMLString::hashN(text, 0, 2039), 0u);
    EXPECT_EQ(XMLString::hashN(nullptr, 5, 2039), 0u);
}
