#include <tarkelc/util/SeededStringHasher.hpp>

#include <random>

namespace tarkelc_3_1 {

std::uint64_t SeededStringHasher::seed()
{
    // Chosen on first use; a function-local static is made once even when
    // threads race to it.
    static const std::uint64_t value = [] {
        std::random_device source;
        return (static_cast<std::uint64_t>(source()) << 32) ^ source() ^ 0x9E3779B97F4A7C15ull;
    }();
    return value;
}

XMLSize_t SeededStringHasher::getHashVal(const void* key, XMLSize_t mod) const
{
    XMLSize_t len;
    const std::uint64_t h = hashText(static_cast<const XMLCh*>(key), len, seed());
    return mod ? static_cast<XMLSize_t>(h % mod) : static_cast<XMLSize_t>(h);
}

} // namespace tarkelc_3_1
