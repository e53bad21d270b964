/*
 * Checks simple one-unit case conversion in two ways. The first test builds three expected tables
 * from a data file and compares the library's fold, upper and lower results with them for each
 * 16-bit value. The second pins a few mappings by hand, so it needs no file and still tells
 * something if the data and the library share an error.
 */
#include <tarkelc/util/UnicodeCaseMap.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tarkelc;

// Every BMP code unit maps as the case data file says: listed ones to their
// mapping (or themselves for an empty field), all others to themselves.
TEST(UnicodeCaseMap, TablesAgreeWithCaseData)
{
    std::ifstream in(std::string(TARKELC_SOURCE_DIR) + "/tools/gen/data/casemap-bmp.txt");
    ASSERT_TRUE(in) << "case data file missing";
    std::vector<XMLCh> fold(0x10000), upper(0x10000), lower(0x10000);
    // The counter is wider than XMLCh because a 16-bit one would wrap to 0 before reaching
    // 0x10000.
    for (unsigned c = 0; c < 0x10000; ++c)
        fold[c] = upper[c] = lower[c] = static_cast<XMLCh>(c);

    std::string line;
    unsigned listed = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, ';'))
            f.push_back(field);
        // Reading up to ';' yields no field after a final separator: "0041;0061;;" gives three
        // strings. Padding to four makes f[3] exist and read as empty, which keeps the identity
        // mapping.
        f.resize(4);
        const unsigned c = std::stoul(f[0], nullptr, 16);
        if (!f[1].empty())
            fold[c] = static_cast<XMLCh>(std::stoul(f[1], nullptr, 16));
        if (!f[2].empty())
            upper[c] = static_cast<XMLCh>(std::stoul(f[2], nullptr, 16));
        if (!f[3].empty())
            lower[c] = static_cast<XMLCh>(std::stoul(f[3], nullptr, 16));
        ++listed;
    }
    EXPECT_GT(listed, 1000u);

    unsigned mismatches = 0;
    // Stopping at ten mismatches keeps a badly wrong table from flooding the log.
    for (unsigned c = 0; c < 0x10000 && mismatches < 10; ++c) {
        const XMLCh ch = static_cast<XMLCh>(c);
        if (UnicodeCaseMap::foldCase(ch) != fold[c] || UnicodeCaseMap::toUpper(ch) != upper[c] ||
            UnicodeCaseMap::toLower(ch) != lower[c]) {
            ADD_FAILURE() << "U+" << std::hex << c;
            ++mismatches;
        }
    }
}

TEST(UnicodeCaseMap, KnownMappings)
{
    EXPECT_EQ(UnicodeCaseMap::foldCase(u'A'), u'a');
    EXPECT_EQ(UnicodeCaseMap::foldCase(u'a'), u'a');
    EXPECT_EQ(UnicodeCaseMap::foldCase(0x212A), u'k');       // Kelvin sign
    EXPECT_EQ(UnicodeCaseMap::foldCase(0x03C2), 0x03C3);     // final sigma
    EXPECT_EQ(UnicodeCaseMap::foldCase(0x0130), 0x0130);     // only a full folding exists
    EXPECT_EQ(UnicodeCaseMap::foldCase(0x1E9E), 0x00DF);     // capital sharp s
    EXPECT_EQ(UnicodeCaseMap::toUpper(0x00FF), 0x0178);
    EXPECT_EQ(UnicodeCaseMap::toLower(0x0178), 0x00FF);
    EXPECT_EQ(UnicodeCaseMap::toUpper(0xFF41), 0xFF21);      // full-width a
    EXPECT_EQ(UnicodeCaseMap::toLower(0xD801), 0xD801);      // surrogates are left alone
}
