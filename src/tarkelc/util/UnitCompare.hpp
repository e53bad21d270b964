// Equality of two runs of code units of a known length, compared a word at
// a time: names met again in the scanner are mostly short and of the same
// length, so this is cheaper than a loop of single characters.
#ifndef TARKELC_UNITCOMPARE_HPP
#define TARKELC_UNITCOMPARE_HPP

#include <tarkelc/util/HotPath.hpp>

#include <cstdint>
#include <cstring>

namespace tarkelc_3_1 {

struct UnitCompare {
    // Whether the len units at left and right are equal; both must hold
    // len units (len may be 0). Reads no unit outside them.
    // Inline at every call: it sits in the scanners' per-tag code.
    TARKELC_ALWAYS_INLINE static bool equal(const XMLCh* left, const XMLCh* right, XMLSize_t len)
    {
        if (len < 4) {
            if (len < 2)
                return !len || left[0] == right[0];
            // Two pairs that may overlap.
            std::uint32_t one;
            std::uint32_t other;
            std::memcpy(&one, left, sizeof(one));
            std::memcpy(&other, right, sizeof(other));
            if (one != other)
                return false;
            std::memcpy(&one, left + len - 2, sizeof(one));
            std::memcpy(&other, right + len - 2, sizeof(other));
            return one == other;
        }
        // Four units a word; the last word may overlap the one before.
        std::uint64_t one;
        std::uint64_t other;
        for (XMLSize_t index = 0; index + 4 < len; index += 4) {
            std::memcpy(&one, left + index, sizeof(one));
            std::memcpy(&other, right + index, sizeof(other));
            if (one != other)
                return false;
        }
        std::memcpy(&one, left + len - 4, sizeof(one));
        std::memcpy(&other, right + len - 4, sizeof(other));
        return one == other;
    }
};

} // namespace tarkelc_3_1

#endif
