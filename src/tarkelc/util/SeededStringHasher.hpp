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
        for (XMLSize_t i = 0; i < len; ++i)
            h = step(h, text[i]);
        return finish(h);
    }
    static std::uint64_t hashText(const XMLCh* text, XMLSize_t& len, std::uint64_t seedValue)
    {
        std::uint64_t h = seedValue;
        const XMLCh* p = text;
        if (p) {
            for (; *p; ++p)
                h = step(h, *p);
        }
        len = p ? static_cast<XMLSize_t>(p - text) : 0;
        return finish(h);
    }

private:
    static std::uint64_t step(std::uint64_t h, XMLCh c)
    {
        h = (h ^ static_cast<std::uint64_t>(c)) * 0xff51afd7ed558ccdull;
        return h ^ (h >> 29);
    }
    static std::uint64_t finish(std::uint64_t h) { return h ^ (h >> 32); }
};

} // namespace tarkelc_3_1

#endif
