// The Unicode general category of BMP code points.
#ifndef TARKELC_XMLUNICHARACTER_HPP
#define TARKELC_XMLUNICHARACTER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLUniCharacter {
public:
    enum {
        UNASSIGNED = 0,
        UPPERCASE_LETTER,
        LOWERCASE_LETTER,
        TITLECASE_LETTER,
        MODIFIER_LETTER,
        OTHER_LETTER,
        NON_SPACING_MARK,
        ENCLOSING_MARK,
        COMBINING_SPACING_MARK,
        DECIMAL_DIGIT_NUMBER,
        LETTER_NUMBER,
        OTHER_NUMBER,
        SPACE_SEPARATOR,
        LINE_SEPARATOR,
        PARAGRAPH_SEPARATOR,
        CONTROL,
        FORMAT,
        PRIVATE_USE,
        SURROGATE,
        DASH_PUNCTUATION,
        START_PUNCTUATION,
        END_PUNCTUATION,
        CONNECTOR_PUNCTUATION,
        OTHER_PUNCTUATION,
        MATH_SYMBOL,
        CURRENCY_SYMBOL,
        MODIFIER_SYMBOL,
        OTHER_SYMBOL,
        INITIAL_PUNCTUATION,
        FINAL_PUNCTUATION
    };

    // A number 0-29 in the order above.
    static unsigned short getType(XMLCh ch);
};

} // namespace tarkelc_3_1

#endif
