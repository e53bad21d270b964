// Hashers for the hash tables: a hash of a key modulo a modulus, and key
// equality. Keys travel as untyped pointers; each hasher knows what they are.
#ifndef TARKELC_HASHERS_HPP
#define TARKELC_HASHERS_HPP

#include <tarkelc/util/XMLString.hpp>

#include <cstdint>

namespace tarkelc_3_1 {

// Keys are zero-terminated XMLCh strings.
struct TARKELC_EXPORT StringHasher {
    XMLSize_t getHashVal(const void* key, XMLSize_t mod) const
    {
        return XMLString::hash(static_cast<const XMLCh*>(key), mod);
    }
    bool equals(const void* key1, const void* key2) const
    {
        return XMLString::equals(static_cast<const XMLCh*>(key1), static_cast<const XMLCh*>(key2));
    }
};

// Keys are addresses, compared by identity.
struct TARKELC_EXPORT PtrHasher {
    XMLSize_t getHashVal(const void* key, XMLSize_t mod) const
    {
        return static_cast<XMLSize_t>(reinterpret_cast<std::uintptr_t>(key) % mod);
    }
    bool equals(const void* key1, const void* key2) const { return key1 == key2; }
};

} // namespace tarkelc_3_1

#endif
