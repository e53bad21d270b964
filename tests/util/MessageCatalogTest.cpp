#include "support/PlatformTest.hpp"

#include <tarkelc/util/MsgLoaders/InMemory/InMemMsgLoader.hpp>
#include <tarkelc/util/XMLDOMMsg.hpp>
#include <tarkelc/util/XMLErrorCodes.hpp>
#include <tarkelc/util/XMLExceptMsgs.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/util/XMLValidityCodes.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tarkelc;

namespace {

std::u16string u16(const XMLCh* s)
{
    return std::u16string(s);
}

// The catalog source files hold "<code>\t<text>" in UTF-8 (ASCII in practice).
std::vector<std::string> readSource(const char* domain)
{
    // A file that cannot be opened gives an empty list, which the size check in the sweep then
    // reports.
    std::ifstream in(std::string(TARKELC_SOURCE_DIR) + "/src/tarkelc/util/MsgLoaders/InMemory/msgs/"
                     + domain + ".txt");
    std::vector<std::string> texts;
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        // Only the text is kept, so a code is known by its line position. On a line without a tab,
        // npos + 1 wraps to 0 and the whole line is kept.
        texts.push_back(line.substr(tab + 1));
    }
    return texts;
}

enum class Sev { Warning, Error, Fatal, Unknown };

// The count is also the highest code that has a text, because codes run from 1 without gaps.
struct Domain {
    const XMLCh* name;
    const char* source;
    unsigned int count;
    Sev (*severity)(unsigned int);
};

// Unknown is returned for a code outside all three ranges, which is also what severityFromMarkers
// gives between ranges, so the two can be compared directly.
Sev errSeverity(unsigned int c)
{
    if (XMLErrs::isWarning(c)) return Sev::Warning;
    if (XMLErrs::isFatal(c)) return Sev::Fatal;
    if (XMLErrs::isError(c)) return Sev::Error;
    return Sev::Unknown;
}
Sev validSeverity(unsigned int c)
{
    if (XMLValid::isWarning(c)) return Sev::Warning;
    if (XMLValid::isFatal(c)) return Sev::Fatal;
    if (XMLValid::isError(c)) return Sev::Error;
    return Sev::Unknown;
}
Sev exceptSeverity(unsigned int c)
{
    if (XMLExcepts::isWarning(c)) return Sev::Warning;
    if (XMLExcepts::isFatal(c)) return Sev::Fatal;
    if (XMLExcepts::isError(c)) return Sev::Error;
    return Sev::Unknown;
}
// This domain's severity is not compared with markers; the sweep recognises this function by its
// address and skips that check.
Sev domSeverity(unsigned int)
{
    return Sev::Fatal;
}

// Severity the range markers around a code announce: the last "X_Start"
// seen before it, cleared by the matching "X_End".
Sev severityFromMarkers(const std::vector<std::string>& texts, unsigned int code)
{
    // Replays the list from code 1, so code must not exceed the list size. Markers have codes of
    // their own and belong to their range: with W_Start at 1 and W_End at 4, codes 1 to 4 are
    // warnings and code 5 is Unknown.
    Sev sev = Sev::Unknown;
    for (unsigned int c = 1; c <= code; ++c) {
        const std::string& t = texts[c - 1];
        if (t == "W_Start") sev = Sev::Warning;
        else if (t == "E_Start") sev = Sev::Error;
        else if (t == "F_Start") sev = Sev::Fatal;
        else if ((t == "W_End" || t == "E_End" || t == "F_End") && c != code) sev = Sev::Unknown;
    }
    return sev;
}

} // namespace

class MessageCatalog : public tarkelc_tests::PlatformTest {};

TEST_F(MessageCatalog, EveryCodeOfEveryDomainHasItsTextAndRange)
{
    const Domain domains[] = {
        {XMLUni::fgXMLErrDomain, "XMLErrs", 287, errSeverity},
        {XMLUni::fgValidityDomain, "XMLValid", 79, validSeverity},
        {XMLUni::fgExceptDomain, "XMLExcepts", 367, exceptSeverity},
        {XMLUni::fgXMLDOMMsgDomain, "XMLDOMMsg", 36, domSeverity},
    };
    for (const Domain& d : domains) {
        const std::vector<std::string> source = readSource(d.source);
        ASSERT_EQ(source.size(), d.count) << d.source;
        InMemMsgLoader loader(d.name);
        XMLCh buf[1024];
        EXPECT_FALSE(loader.loadMsg(0, buf, 1023)) << d.source;
        EXPECT_FALSE(loader.loadMsg(d.count + 1, buf, 1023)) << d.source;
        for (unsigned int code = 1; code <= d.count; ++code) {
            ASSERT_TRUE(loader.loadMsg(code, buf, 1023)) << d.source << " " << code;
            const std::u16string expected(source[code - 1].begin(), source[code - 1].end());
            EXPECT_EQ(u16(buf), expected) << d.source << " " << code;
            EXPECT_LE(expected.size(), 127u);
            // Codes inside a marked range have that range's severity.
            if (d.severity != domSeverity) {
                EXPECT_EQ(d.severity(code), severityFromMarkers(source, code))
                    << d.source << " " << code;
            }
        }
    }
}

TEST_F(MessageCatalog, RangesOfTheValidityAndExceptionDomains)
{
    // Bounds without texts lie past the last text.
    EXPECT_TRUE(XMLValid::isWarning(80));
    EXPECT_TRUE(XMLValid::isWarning(81));
    EXPECT_TRUE(XMLValid::isFatal(82));
    EXPECT_TRUE(XMLValid::isFatal(83));
    EXPECT_TRUE(XMLValid::isError(79));
    EXPECT_FALSE(XMLValid::isError(84));
    EXPECT_TRUE(XMLExcepts::isError(368));
    EXPECT_TRUE(XMLExcepts::isError(369));
    EXPECT_TRUE(XMLErrs::isError(150));
    EXPECT_TRUE(XMLErrs::isError(151));
    EXPECT_TRUE(XMLErrs::isFatal(155));
}

TEST_F(MessageCatalog, SampleTextsWithReplacements)
{
    // t1 and t2 are the first two of four possible replacement texts, null where none is given.
    struct Case {
        const XMLCh* domain;
        unsigned int code;
        const XMLCh* t1;
        const XMLCh* t2;
        const XMLCh* expected;
    } cases[] = {
        {XMLUni::fgExceptDomain, 5, nullptr, nullptr, u"index is beyond array bounds"},
        {XMLUni::fgValidityDomain, 2, u"a", nullptr, u"no declaration found for element 'a'"},
        {XMLUni::fgXMLErrDomain, 3, u"id", u"item",
         u"attribute 'id' has already been declared for element 'item'"},
        {XMLUni::fgXMLErrDomain, 149, u"at", nullptr,
         u"target namespace of attribute 'at' cannot be http://www.w3.org/2001/XMLSchema-instance"},
        {XMLUni::fgXMLDOMMsgDomain, 31, nullptr, nullptr, u"unrepresentable character"},
        {XMLUni::fgExceptDomain, 265, nullptr, nullptr,
         u"enabling NEL option can only be done once per process"},
    };
    for (const Case& c : cases) {
        InMemMsgLoader loader(c.domain);
        XMLCh buf[1024];
        // The maximum leaves out the terminator, so a buffer of 1024 units allows 1023.
        ASSERT_TRUE(loader.loadMsg(c.code, buf, 1023, c.t1, c.t2, nullptr, nullptr,
                                   XMLPlatformUtils::fgMemoryManager));
        EXPECT_EQ(u16(buf), u16(c.expected)) << c.code;
    }
    // Narrow replacement texts are converted first.
    InMemMsgLoader loader(XMLUni::fgValidityDomain);
    XMLCh buf[64];
    ASSERT_TRUE(loader.loadMsg(2, buf, 63, "b", nullptr, nullptr, nullptr,
                               XMLPlatformUtils::fgMemoryManager));
    EXPECT_EQ(u16(buf), u"no declaration found for element 'b'");
    // The output is cut at the maximum and still terminated.
    ASSERT_TRUE(loader.loadMsg(2, buf, 5));
    // Five characters are kept and the terminator takes a sixth unit.
    EXPECT_EQ(u16(buf), u"no de");
}

TEST_F(MessageCatalog, ReplaceTokens)
{
    // A null replacement is written as "{null}". Only {0} to {3} have a replacement, so {4} stays
    // as it is, and so does an unclosed brace. The limit applies to the output: "ab{0}cd" with a
    // limit of 3 gives "abx".
    struct Case {
        const XMLCh* raw;
        XMLSize_t max;
        const XMLCh* expected;
    } cases[] = {
        {u"a{0}b{1}", 100, u"axb{null}"},
        {u"{1}{0}{1}", 100, u"{null}x{null}"},
        {u"a{4}b", 100, u"a{4}b"},
        {u"end{", 100, u"end{"},
        {u"{0", 100, u"{0"},
        {u"abcdef", 3, u"abc"},
        {u"ab{0}cd", 3, u"abx"},
    };
    for (const Case& c : cases) {
        XMLCh buf[128];
        // Replacement happens in place, so the buffer needs room to grow: "{1}{0}{1}" goes from 9
        // units to 13.
        XMLString::copyString(buf, c.raw);
        const XMLSize_t n =
            XMLString::replaceTokens(buf, c.max, u"x", nullptr, nullptr, nullptr, XMLPlatformUtils::fgMemoryManager);
        EXPECT_EQ(u16(buf), u16(c.expected));
        // The returned length leaves out the terminator.
        EXPECT_EQ(n, XMLString::stringLen(c.expected));
    }
}
