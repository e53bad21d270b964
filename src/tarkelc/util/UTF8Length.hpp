// The length in UTF-8 of UTF-16 text, for sizing a buffer before converting
// it or for counting what a conversion would produce.
#ifndef TARKELC_UTF8LENGTH_HPP
#define TARKELC_UTF8LENGTH_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT UTF8Length {
public:
    // Bytes of UTF-8 for text[0..length): one for a unit below 0x80, two below
    // 0x800, four for a surrogate pair and three for every other unit. A lone
    // surrogate counts three, the length of the character that replaces it
    // (U+FFFD), so the figure never falls short of any output the text can have.
    static XMLSize_t of(const XMLCh* const text, const XMLSize_t length);
    // The same for a terminated string; 0 for a null one.
    static XMLSize_t of(const XMLCh* const text);

    UTF8Length() = delete;
};

} // namespace tarkelc_3_1

#endif
