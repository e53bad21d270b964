// Hash flooding of the DOM parser's tables: documents whose element or
// attribute names all share one hash under an unseeded word-wise
// multiply-xor hash (the kind the document's name pool used) must build
// their tree about as fast as documents of random names of the same shape.
// Each parse runs in a child process under a deadline; the bound is a ratio
// to the random-name run, measured the same way, never an absolute time.
#include "hostile/HostileSupport.hpp"

#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/util/XMLChar.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace hostile;

namespace {

const int kDeadlineSeconds = 120;
// Names of three 4-unit words.
const std::size_t kUnits = 12;

// The attacked hash: 64-bit FNV-style steps over words of four units, the
// length folded into the start. Names whose state before the final mixing
// is equal collide in every table size.
std::uint64_t unseededState(const char16_t* name, std::size_t n)
{
    std::uint64_t h = 0xcbf29ce484222325ull ^ n;
    for (std::size_t i = 0; i + 4 <= n; i += 4) {
        std::uint64_t word;
        std::memcpy(&word, name + i, sizeof(word));
        h = (h ^ word) * 0x100000001b3ull;
    }
    return h;
}

bool nameUnit(char16_t c)
{
    return c != u':' && !(c >= 0xD800 && c <= 0xDFFF) && XMLChar1_0::isNameChar(c);
}

// The first two words of name i: unique, starting with a letter.
void prefixOf(std::size_t i, char16_t* name)
{
    name[0] = static_cast<char16_t>(u'a' + i % 26);
    name[1] = static_cast<char16_t>(0x4E00 + (i / 26) % 20000);
    name[2] = static_cast<char16_t>(0x4E00 + (i / (26 * 20000)) % 20000);
    name[3] = u'x';
    name[4] = u'y';
    name[5] = u'z';
    name[6] = 0x3042;
    name[7] = 0x30A2;
}

// count names of one shape: with colliding, the last word is chosen so that
// every name reaches one state; otherwise it is random name characters.
std::vector<std::u16string> makeNames(std::size_t count, bool colliding)
{
    std::vector<std::u16string> names;
    std::mt19937_64 random(12345);
    const std::uint64_t target = 0x5a5a5a5a5a5a5a5aull;
    for (std::size_t i = 0; names.size() < count; ++i) {
        char16_t name[kUnits];
        prefixOf(i, name);
        if (colliding) {
            // (state after two words ^ last) * prime == target * prime.
            std::uint64_t h = 0xcbf29ce484222325ull ^ kUnits;
            for (std::size_t w = 0; w < 2; ++w) {
                std::uint64_t word;
                std::memcpy(&word, name + 4 * w, sizeof(word));
                h = (h ^ word) * 0x100000001b3ull;
            }
            const std::uint64_t last = h ^ target;
            std::memcpy(name + 8, &last, sizeof(last));
        } else {
            for (std::size_t u = 8; u < kUnits; ++u)
                name[u] = static_cast<char16_t>(0x4E00 + random() % 0x5000);
        }
        if (!std::all_of(name + 8, name + kUnits, nameUnit))
            continue;
        names.emplace_back(name, kUnits);
    }
    return names;
}

void appendUTF8(std::string& out, const std::u16string& text)
{
    for (char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

enum class Shape { ElementNames, AttributeNames };

std::string makeDocument(const std::vector<std::u16string>& names, Shape shape)
{
    std::string doc = "<r>";
    for (const std::u16string& name : names) {
        if (shape == Shape::ElementNames) {
            doc += "<";
            appendUTF8(doc, name);
            doc += "/>";
        } else {
            doc += "<e ";
            appendUTF8(doc, name);
            doc += "='1'/>";
        }
    }
    return doc + "</r>";
}

// Builds the tree and counts what it holds, in Result's fields.
Result buildTree(const std::string& doc)
{
    Result r;
    TarkelDOMParser parser;
    parser.setDoNamespaces(true);
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "flood");
    src.setCopyBufToStream(false);
    try {
        parser.parse(src);
    } catch (...) {
        r.escaped = true;
        return r;
    }
    const DOMElement* root = parser.getDocument() ? parser.getDocument()->getDocumentElement() : nullptr;
    for (const DOMElement* e = root ? root->getFirstElementChild() : nullptr; e;
         e = e->getNextElementSibling()) {
        ++r.elements;
        r.maxAttributes = std::max<long>(r.maxAttributes, static_cast<long>(e->getAttributes()->getLength()));
    }
    return r;
}

// The fastest of three isolated runs.
double bestSeconds(const std::string& doc, long expectedElements)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const Isolated child = runIsolated([&] { return buildTree(doc); }, kDeadlineSeconds);
        EXPECT_FALSE(child.timedOut) << "no tree after " << kDeadlineSeconds << " s";
        EXPECT_TRUE(child.finished) << "signal " << child.signal;
        if (!child.finished)
            return 1e9;
        EXPECT_FALSE(child.result.escaped);
        EXPECT_EQ(child.result.elements, expectedElements);
        best = std::min(best, child.seconds);
    }
    return best;
}

class HostileHashFloodDOMTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

TEST_F(HostileHashFloodDOMTest, CollidingNamesBuildAsFastAsRandomOnes)
{
    for (const std::size_t count : {std::size_t(40000), std::size_t(80000)}) {
        const std::vector<std::u16string> colliding = makeNames(count, true);
        const std::vector<std::u16string> random = makeNames(count, false);
        // The names do collide under the attacked hash, and are distinct.
        const std::uint64_t state = unseededState(colliding[0].data(), kUnits);
        for (const std::u16string& name : colliding)
            ASSERT_EQ(unseededState(name.data(), kUnits), state);
        ASSERT_NE(colliding[0], colliding[1]);

        for (const Shape shape : {Shape::ElementNames, Shape::AttributeNames}) {
            const char* what = shape == Shape::ElementNames ? "element names" : "attribute names";
            SCOPED_TRACE(std::to_string(count) + " " + what);
            const double randomTime = bestSeconds(makeDocument(random, shape), static_cast<long>(count));
            const double floodTime = bestSeconds(makeDocument(colliding, shape), static_cast<long>(count));
            // A little absolute slack keeps the ratio meaningful for runs of
            // a few milliseconds.
            EXPECT_LE(floodTime, 3 * randomTime + 0.05)
                << "colliding: " << floodTime << " s, random: " << randomTime << " s";
        }
    }
}

} // namespace
