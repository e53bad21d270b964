// Hash flooding: documents whose names were chosen to collide under the
// unkeyed hashes the library's tables once used. Each shape must take no
// more than three times as long as the same shape with random names of the
// same length (plus a small allowance for timer noise on tiny runs).
#include "HostileSupport.hpp"

#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/dom/DOMLSOutput.hpp>
#include <tarkelc/dom/DOMLSSerializer.hpp>
#include <tarkelc/framework/MemBufFormatTarget.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace hostile;

// Texts of `blocks` eight-letter blocks that all share one 32-bit FNV-1a
// value (the string pools' former hash): at each block a pair of blocks
// mapping the running value to the same next one is found by a birthday
// search, and every choice of one of each pair collides.
// `lead` is the text the hashed key has before them.
std::vector<std::string> fnvCollisionsAfter(const std::string& lead, std::size_t count, int blocks)
{
    std::mt19937 rng(7);
    std::vector<std::pair<std::string, std::string>> pairs;
    auto step = [](std::uint32_t h, const std::string& b) {
        for (char c : b)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    };
    std::uint32_t state = step(2166136261u, lead);
    for (int k = 0; k < blocks; ++k) {
        std::unordered_map<std::uint32_t, std::string> seen;
        for (;;) {
            std::string b(8, 'a');
            for (char& c : b)
                c = static_cast<char>((rng() & 1 ? 'a' : 'A') + rng() % 26);
            const std::uint32_t h = step(state, b);
            auto [it, added] = seen.emplace(h, b);
            if (!added && it->second != b) {
                pairs.emplace_back(it->second, b);
                state = h;
                break;
            }
        }
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        std::string s;
        for (int k = 0; k < blocks; ++k)
            s += (i >> k) & 1 ? pairs[k].second : pairs[k].first;
        out.push_back(s);
    }
    return out;
}

std::vector<std::string> fnvCollisions(std::size_t count, int blocks)
{
    return fnvCollisionsAfter("", count, blocks);
}

// The same for namespace names that begin with "urn:".
std::vector<std::string> fnvCollisionsAfterUrn(std::size_t count, int blocks)
{
    return fnvCollisionsAfter("urn:", count, blocks);
}

// Texts built from "Aa" and "BB", which share every h*31+c value (the
// serializer's former prefix hash).
std::vector<std::string> multiplyCollisions(std::size_t count, int blocks)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        std::string s;
        for (int k = 0; k < blocks; ++k)
            s += (i >> k) & 1 ? "BB" : "Aa";
        out.push_back(s);
    }
    return out;
}

// Distinct random letter texts with the lengths of `like`.
std::vector<std::string> randomLike(const std::vector<std::string>& like)
{
    std::mt19937 rng(11);
    std::vector<std::string> out;
    for (const std::string& s : like) {
        std::string r(s.size(), 'a');
        for (char& c : r)
            c = static_cast<char>((rng() & 1 ? 'a' : 'A') + rng() % 26);
        out.push_back(r);
    }
    return out;
}

std::string namespaceURIs(const std::vector<std::string>& names)
{
    std::string doc = "<r>";
    for (const std::string& n : names)
        doc += "<e xmlns=\"urn:" + n + "\"/>";
    return doc + "</r>";
}

std::string prefixes(const std::vector<std::string>& names)
{
    std::string doc = "<r>";
    for (const std::string& n : names)
        doc += "<e xmlns:" + n + "=\"urn:x\"/>";
    return doc + "</r>";
}

std::string declarationsOnOneTag(const std::vector<std::string>& names)
{
    std::string doc = "<r";
    for (const std::string& n : names)
        doc += " xmlns:" + n + "=\"urn:x\"";
    return doc + "/>";
}

// Parses with namespaces through the SAX 2 reader.
Result saxParse(const std::string& doc)
{
    PeakMemoryManager mm;
    Options opts;
    return parseDocument(doc, opts, mm);
}

// Builds the DOM and writes it back: the serializer's bindings.
Result domRoundTrip(const std::string& doc)
{
    Result r;
    TarkelDOMParser parser;
    parser.setDoNamespaces(true);
    MemBufInputSource in(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "flood");
    parser.parse(in);
    r.fatals = static_cast<int>(parser.getErrorCount());
    DOMImplementation* impl = DOMImplementation::getImplementation();
    DOMLSSerializer* serializer = impl->createLSSerializer();
    DOMLSOutput* output = impl->createLSOutput();
    MemBufFormatTarget target;
    output->setByteStream(&target);
    if (!serializer->write(parser.getDocument(), output))
        ++r.errors;
    r.characters = static_cast<long>(target.getLen());
    output->release();
    serializer->release();
    return r;
}

struct FloodCase {
    const char* name;
    std::vector<std::string> (*colliding)(std::size_t, int);
    int blocks;
    std::string (*shape)(const std::vector<std::string>&);
    Result (*work)(const std::string&);
};

class HashFlood : public ::testing::TestWithParam<FloodCase> {
protected:
    void SetUp() override { XMLPlatformUtils::Initialize(); }
    void TearDown() override { XMLPlatformUtils::Terminate(); }
};

TEST_P(HashFlood, CollidingNamesCostNoMoreThanRandomOnes)
{
    const FloodCase& c = GetParam();
    for (std::size_t count : {std::size_t(40000), std::size_t(80000)}) {
        SCOPED_TRACE(std::to_string(count) + " names");
        const std::vector<std::string> bad = c.colliding(count, c.blocks);
        const std::string badDoc = c.shape(bad);
        const std::string goodDoc = c.shape(randomLike(bad));
        const Isolated good = runIsolated([&] { return c.work(goodDoc); }, 60);
        const Isolated flood = runIsolated([&] { return c.work(badDoc); }, 60);
        ASSERT_TRUE(good.finished);
        ASSERT_TRUE(flood.finished) << "timed out: " << flood.timedOut;
        EXPECT_EQ(good.result.fatals, 0);
        EXPECT_EQ(flood.result.fatals, 0);
        EXPECT_EQ(flood.result.errors, 0);
        EXPECT_LE(flood.seconds, 3 * good.seconds + 0.25)
            << "colliding " << flood.seconds << " s, random " << good.seconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HashFlood,
    ::testing::Values(FloodCase{"namespace_uris", fnvCollisionsAfterUrn, 17, namespaceURIs, saxParse},
                      FloodCase{"prefixes", fnvCollisions, 17, prefixes, saxParse},
                      FloodCase{"serializer_bindings", multiplyCollisions, 17, declarationsOnOneTag,
                                domRoundTrip}),
    [](const ::testing::TestParamInfo<FloodCase>& info) { return std::string(info.param.name); });

} // namespace
