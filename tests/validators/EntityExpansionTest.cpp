// Entity amplification and recursion through the default SAX 2 reader:
// documents that expand far beyond their size end with their own fatal
// error, recursion of each kind is reported, and a document that expands a
// lot but within the bound parses.
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/internal/EntityExpansionGuard.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

class EntityExpansionTest : public PlatformTest {};

struct Outcome {
    std::string firstFatal;
    XMLSize_t chars = 0;
};

class Collecting : public DefaultHandler {
public:
    void characters(const XMLCh* const, const XMLSize_t length) override { out.chars += length; }
    void fatalError(const SAXParseException& e) override
    {
        if (out.firstFatal.empty())
            out.firstFatal = ascii(e.getMessage());
    }
    Outcome out;
};

Outcome parse(const std::string& doc)
{
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    Collecting handler;
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");
    reader->parse(src);
    return handler.out;
}

// Ten entities, each referring ten times to the one before.
std::string laughs(const char* pe)
{
    // Between declarations the innermost text must be markup: a comment.
    std::string dtd = std::string("<!ENTITY ") + pe + "l0 '" + (*pe ? "&#60;!--l--&#62;" : "lol") + "'>";
    for (int i = 1; i <= 9; ++i) {
        dtd += std::string("<!ENTITY ") + pe + "l" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j)
            dtd += std::string(*pe ? "&#37;" : "&") + "l" + std::to_string(i - 1) + ";";
        dtd += "'>";
    }
    return dtd;
}

} // namespace

TEST_F(EntityExpansionTest, AmplificationEndsWithItsOwnError)
{
    const std::string limitText = "more than the amplification limit allows";
    const struct {
        const char* what;
        std::string doc;
    } cases[] = {
        { "content", "<!DOCTYPE d [" + laughs("") + "]><d>&l9;</d>" },
        { "attribute value", "<!DOCTYPE d [" + laughs("") + "]><d a='&l9;'/>" },
        { "attribute default",
          "<!DOCTYPE d [" + laughs("") + "<!ATTLIST d a CDATA '&l9;'>]><d/>" },
        // Parameter entities referenced between declarations.
        { "parameter entities", "<!DOCTYPE d [" + laughs("% ") + "%l9;]><d/>" },
    };
    for (const auto& c : cases) {
        const Outcome o = parse(c.doc);
        EXPECT_NE(std::string::npos, o.firstFatal.find(limitText)) << c.what << ": " << o.firstFatal;
    }
}

TEST_F(EntityExpansionTest, LargeButBoundedExpansionParses)
{
    // About 5 KB that expand to about 500 KB: inside the free allowance.
    std::string dtd = "<!ENTITY a '" + std::string(500, 'x') + "'>";
    dtd += "<!ENTITY b '" + std::string() ;
    for (int i = 0; i < 10; ++i)
        dtd += "&a;";
    dtd += "'>";
    std::string body;
    for (int i = 0; i < 100; ++i)
        body += "&b;";
    const Outcome o = parse("<!DOCTYPE d [" + dtd + "]><d>" + body + "</d>");
    EXPECT_EQ("", o.firstFatal);
    EXPECT_EQ(500000u, o.chars);
}

TEST_F(EntityExpansionTest, RecursionIsReportedNotFollowed)
{
    const struct {
        const char* what;
        const char* doc;
    } cases[] = {
        { "direct", "<!DOCTYPE d [<!ENTITY e '&e;'>]><d>&e;</d>" },
        { "indirect", "<!DOCTYPE d [<!ENTITY e '&f;'><!ENTITY f '&e;'>]><d>&e;</d>" },
        { "in an attribute", "<!DOCTYPE d [<!ENTITY e '&e;'>]><d a='&e;'/>" },
        { "parameter", "<!DOCTYPE d [<!ENTITY % p '&#37;q;'><!ENTITY % q '&#37;p;'>%p;]><d/>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ("recursive entity expansion", parse(c.doc).firstFatal.substr(0, 26)) << c.what;
}

TEST_F(EntityExpansionTest, GuardArithmetic)
{
    EntityExpansionGuard guard;
    guard.setLimits(100, 1000);
    EXPECT_TRUE(guard.charge(990));
    // An empty expansion still costs the minimum.
    EXPECT_FALSE(guard.charge(0));
    EXPECT_EQ(1010u, guard.getExpanded());
    // More input raises the bound: 1000 + 100 * 10.
    guard.noteInput(10);
    EXPECT_EQ(2000u, guard.limit());
    EXPECT_TRUE(guard.charge(900));
    guard.noteInput(5); // a smaller figure changes nothing
    EXPECT_EQ(2000u, guard.limit());
    // Off: charged, never refused.
    guard.setEnabled(false);
    EXPECT_TRUE(guard.charge(1000000));
    // No wrap-around near the top.
    guard.setLimits(~XMLUInt64(0), 5);
    guard.noteInput(~XMLUInt64(0) / 2);
    EXPECT_EQ(~XMLUInt64(0), guard.limit());
    guard.reset();
    EXPECT_EQ(0u, guard.getExpanded());
    EXPECT_EQ(0u, guard.getInput());
}

TEST_F(EntityExpansionTest, TheFeatureTurnsTheBoundOff)
{
    // 10^7 characters from a document of about 4 KB: parsed with the bound
    // off, stopped with it on.
    std::string dtd = "<!ENTITY a '" + std::string(1000, 'x') + "'><!ENTITY b '";
    for (int i = 0; i < 1000; ++i)
        dtd += "&a;";
    dtd += "'>";
    const std::string doc = "<!DOCTYPE d [" + dtd + "]><d>&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;</d>";
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    Collecting handler;
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    EXPECT_TRUE(reader->getFeature(XMLUni::fgTarkelEntityAmplificationLimit));
    reader->setFeature(XMLUni::fgTarkelEntityAmplificationLimit, false);
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");
    reader->parse(src);
    EXPECT_EQ("", handler.out.firstFatal);
    EXPECT_EQ(10000000u, handler.out.chars);
    // With it on, the same document passes the 8 MiB allowance and stops.
    reader->setFeature(XMLUni::fgTarkelEntityAmplificationLimit, true);
    Collecting again;
    reader->setContentHandler(&again);
    reader->setErrorHandler(&again);
    reader->parse(src);
    EXPECT_NE(std::string::npos, again.out.firstFatal.find("amplification limit"));
}
