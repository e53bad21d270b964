// Basic types, the export macro and the library namespace.
#ifndef TARKELC_TARKELDEFS_HPP
#define TARKELC_TARKELDEFS_HPP

#include <cstddef>
#include <cstdint>

#if defined(TARKELC_STATIC)
#  define TARKELC_EXPORT
#elif defined(TARKELC_BUILDING_LIBRARY)
#  define TARKELC_EXPORT __attribute__((visibility("default")))
#else
#  define TARKELC_EXPORT __attribute__((visibility("default")))
#endif

#define TARKELC_VERSION_MAJOR 3
#define TARKELC_VERSION_MINOR 1
#define TARKELC_VERSION_REVISION 0
#define TARKELC_VERSION_STRING "3.1.0"

namespace tarkelc_3_1 {

// One UTF-16 code unit; library strings are zero-terminated arrays of it.
typedef char16_t XMLCh;
typedef unsigned char XMLByte;
typedef std::size_t XMLSize_t;
typedef std::ptrdiff_t XMLSSize_t;
typedef std::uint64_t XMLFilePos;
typedef std::uint64_t XMLFileLoc;
typedef std::uint32_t XMLUInt32;
typedef std::int32_t XMLInt32;
typedef std::uint16_t XMLUInt16;
typedef std::int16_t XMLInt16;
typedef std::uint64_t XMLUInt64;
typedef std::int64_t XMLInt64;
// A whole Unicode code point.
typedef std::uint32_t XMLUCS4Ch;

// Largest value of XMLFilePos/XMLFileLoc; used as "unknown".
constexpr XMLFilePos XMLFilePosMax = ~XMLFilePos(0);

} // namespace tarkelc_3_1

namespace tarkelc = tarkelc_3_1;

#endif
