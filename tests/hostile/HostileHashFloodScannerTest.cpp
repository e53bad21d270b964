// Hash flooding of the well-formedness scanner's element table: documents
// whose element names all share the name hash of the start-tag scanner
// must parse within three times the time of the same document with random
// names of the same length. The colliding names are built the way an
// attacker builds them: the hash is a chain over the code units, so blocks
// that collide from the same state can be chained, and k stages of one
// colliding pair each give 2^k names with one hash.
#include "hostile/HostileSupport.hpp"

#include <tarkelc/internal/StartTagScanner.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace hostile;

namespace {

const int kDeadlineSeconds = 60;
// Characters per block; every name is kStages blocks long.
const int kBlockLength = 6;
const int kStages = 17;

PeakMemoryManager gMemory;

class HostileHashFlood : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &gMemory); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

unsigned int hashFrom(unsigned int state, const std::string& block)
{
    for (char c : block)
        state = StartTagScanner::hashNameChar(state, static_cast<XMLCh>(c));
    return state;
}

// Pairs of blocks, each pair colliding from the state the earlier stages
// leave (which is the same whichever block of each pair was taken).
std::vector<std::pair<std::string, std::string>> collidingStages()
{
    std::mt19937 random(12345);
    std::vector<std::pair<std::string, std::string>> stages;
    unsigned int state = 0;
    for (int stage = 0; stage < kStages; ++stage) {
        std::unordered_map<unsigned int, std::string> seen;
        while (true) {
            std::string block;
            for (int i = 0; i < kBlockLength; ++i)
                block += static_cast<char>('a' + random() % 26);
            const unsigned int h = hashFrom(state, block);
            auto found = seen.emplace(h, block);
            if (!found.second && found.first->second != block) {
                stages.emplace_back(found.first->second, block);
                state = h;
                break;
            }
        }
    }
    return stages;
}

std::vector<std::string> collidingNames(std::size_t count)
{
    static const auto stages = collidingStages();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        for (int stage = 0; stage < kStages; ++stage)
            name += (i >> stage) & 1 ? stages[stage].second : stages[stage].first;
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> randomNames(std::size_t count)
{
    std::mt19937 random(54321);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        for (int c = 0; c < kBlockLength * kStages; ++c)
            name += static_cast<char>('a' + random() % 26);
        names.push_back(name);
    }
    return names;
}

// Each name once as an empty element, and once more with an end tag: the
// second round looks every name up again, and its end tag must match.
std::string documentOf(const std::vector<std::string>& names)
{
    std::string doc = "<r>";
    for (const std::string& name : names)
        doc += "<" + name + "/>";
    for (const std::string& name : names)
        doc += "<" + name + "></" + name + ">";
    return doc + "</r>";
}

// The fastest of three parses in a child process, in seconds.
double parseSeconds(const std::string& doc, long expectElements)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const Isolated r =
            runIsolated([&] { return parseDocument(doc, Options(), gMemory); }, kDeadlineSeconds);
        EXPECT_TRUE(r.finished) << (r.timedOut ? "timed out" : "crashed");
        if (!r.finished)
            return 1e9;
        EXPECT_EQ(0, r.result.fatals) << r.result.firstFatal;
        EXPECT_EQ(expectElements, r.result.elements);
        EXPECT_EQ(0u, r.result.leakedBytes);
        best = std::min(best, r.seconds);
    }
    return best;
}

TEST_F(HostileHashFlood, CollidingElementNamesCostNoMoreThanRandomOnes)
{
    // The names do collide in the scanner's hash.
    const std::vector<std::string> probe = collidingNames(4);
    for (const std::string& name : probe)
        ASSERT_EQ(hashFrom(0, probe[0]), hashFrom(0, name));

    for (std::size_t count : { 40000u, 80000u }) {
        SCOPED_TRACE(count);
        const long elements = static_cast<long>(2 * count + 1);
        const double colliding = parseSeconds(documentOf(collidingNames(count)), elements);
        const double random = parseSeconds(documentOf(randomNames(count)), elements);
        // The figures go to the test report (--gtest_output=xml).
        RecordProperty("seconds_" + std::to_string(count),
                       std::to_string(colliding) + " / " + std::to_string(random));
        EXPECT_LE(colliding, 3 * random)
            << count << " colliding names: " << colliding << " s, random names: " << random << " s";
    }
}

} // namespace
