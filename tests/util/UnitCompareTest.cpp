#include <tarkelc/util/UnitCompare.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tarkelc;

// Every length up to three words, equal and with one unit changed at each
// place; the runs lie at the start of longer strings that differ after
// them, so nothing past len may be read into the answer.
TEST(UnitCompare, EqualRunsOfEveryLengthAndEachPlaceOfADifference)
{
    const std::u16string base = u"abcdefghijklmnopqrstuvwxyz";
    for (std::size_t len = 0; len <= 12; ++len) {
        std::u16string left = base;
        std::u16string right = base;
        right[len] = u'#';
        EXPECT_TRUE(UnitCompare::equal(left.c_str(), right.c_str(), len)) << len;
        for (std::size_t at = 0; at < len; ++at) {
            std::u16string changed = left;
            changed[at] = u'#';
            EXPECT_FALSE(UnitCompare::equal(changed.c_str(), left.c_str(), len)) << len << " at " << at;
            EXPECT_FALSE(UnitCompare::equal(left.c_str(), changed.c_str(), len)) << len << " at " << at;
        }
    }
}
