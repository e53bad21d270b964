#include <tarkelc/util/SeededStringHasher.hpp>

#include <cstdint>
#include <random>

namespace tarkelc_3_1 {

namespace {

std::uint64_t processSeed()
{
    // Chosen on first use; a function-local static is made once even when
    // threads race to it.
    static const std::uint64_t seed = [] {
        std::random_device source;
        return (static_cast<std::uint64_t>(source()) << 32) ^ source() ^ 0x9E3779B97F4A7C15ull;
    }();
    return seed;
}

} // namespace

XMLSize_t SeededStringHasher::getHashVal(const void* key, XMLSize_t mod) const
{
    std::uint64_t h = processSeed();
    for (const XMLCh* p = static_cast<const XMLCh*>(key); p && *p; ++p) {
        h = (h ^ static_cast<std::uint64_t>(*p)) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    h ^= h >> 32;
    return mod ? static_cast<XMLSize_t>(h % mod) : static_cast<XMLSize_t>(h);
}

} // namespace tarkelc_3_1
