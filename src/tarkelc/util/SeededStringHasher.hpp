// A hasher for tables keyed by names that come from documents: the hash
// takes a seed chosen once per process, so that a document cannot be built
// whose names all fall into one bucket.
#ifndef TARKELC_SEEDEDSTRINGHASHER_HPP
#define TARKELC_SEEDEDSTRINGHASHER_HPP

#include <tarkelc/util/XMLString.hpp>

#include <cstdint>

namespace tarkelc_3_1 {

// Keys are zero-terminated XMLCh strings.
struct TARKELC_EXPORT SeededStringHasher {
    XMLSize_t getHashVal(const void* key, XMLSize_t mod) const;
    bool equals(const void* key1, const void* key2) const
    {
        return XMLString::equals(static_cast<const XMLCh*>(key1), static_cast<const XMLCh*>(key2));
    }

    // The process's seed, chosen at random on first use.
    static std::uint64_t seed();

    // The raw 64-bit hash of `len` code units, and of a terminated text
    // (whose length it gives back). Every table fed by document names uses
    // these, so that the seeded function is written once. `seedValue` is
    // seed(), fetched once by callers that hash in a loop.
    static std::uint64_t hashUnits(const XMLCh* text, XMLSize_t len, std::uint64_t seedValue)
    {
        std::uint64_t h = seedValue;
        XMLSize_t i = 0;
        for (; i + 2 <= len; i += 2)
            h = step(h, text[i] | (static_cast<std::uint64_t>(text[i + 1]) << 16));
        if (i < len)
            h = step(h, text[i]);
        return finish(h, len);
    }
    static std::uint64_t hashText(const XMLCh* text, XMLSize_t& len, std::uint64_t seedValue)
    {
        std::uint64_t h = seedValue;
        const XMLCh* p = text;
        if (p) {
            // Two units a step, as hashUnits takes them.
            while (p[0] && p[1]) {
                h = step(h, p[0] | (static_cast<std::uint64_t>(p[1]) << 16));
                p += 2;
            }
            if (p[0])
                h = step(h, *p++);
        }
        len = p ? static_cast<XMLSize_t>(p - text) : 0;
        return finish(h, len);
    }

private:
    static std::uint64_t step(std::uint64_t h, std::uint64_t units)
    {
        h = (h ^ units) * 0xff51afd7ed558ccdull;
        return h ^ (h >> 29);
    }
    static std::uint64_t finish(std::uint64_t h, XMLSize_t len)
    {
        h = (h ^ len) * 0xc4ceb9fe1a85ec53ull;
        return h ^ (h >> 32);
    }
};

} // namespace tarkelc_3_1

#endif
