// A hasher for tables keyed by names that come from documents: the hash
// takes a seed chosen once per process, so that a document cannot be built
// whose names all fall into one bucket.
#ifndef TARKELC_SEEDEDSTRINGHASHER_HPP
#define TARKELC_SEEDEDSTRINGHASHER_HPP

#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

// Keys are zero-terminated XMLCh strings.
struct TARKELC_EXPORT SeededStringHasher {
    XMLSize_t getHashVal(const void* key, XMLSize_t mod) const;
    bool equals(const void* key1, const void* key2) const
    {
        return XMLString::equals(static_cast<const XMLCh*>(key1), static_cast<const XMLCh*>(key2));
    }
};

} // namespace tarkelc_3_1

#endif
