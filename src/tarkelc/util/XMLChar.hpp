// XML 1.0 and XML 1.1 character classes. Each class keeps one flag byte per
// BMP code unit, so every test on a BMP character is one load and one bit
// test; characters beyond the BMP are tested as surrogate pairs.
#ifndef TARKELC_XMLCHAR_HPP
#define TARKELC_XMLCHAR_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// The flag bits of the two tables (tools/gen/gen_xmlchar.py writes them).
const XMLByte gNCNameCharMask = 0x01;
// The colon has this bit too, which is why the NCName tests rule it out separately for the first
// character.
const XMLByte gFirstNameCharMask = 0x02;
const XMLByte gNameCharMask = 0x04;
const XMLByte gPlainContentCharMask = 0x08;
const XMLByte gSpecialStartTagCharMask = 0x10;
const XMLByte gControlCharMask = 0x20;
const XMLByte gXMLCharMask = 0x40;
const XMLByte gWhitespaceCharMask = 0x80;

// Answers XML 1.0 character questions, mostly from one table shared by the whole process. A
// nonzero second unit makes the name, space and control tests false; only isPlainContentChar and
// isXMLChar accept a surrogate pair.
class TARKELC_EXPORT XMLChar1_0 {
public:
    // String tests; false for a zero length.
    static bool isAllSpaces(const XMLCh* toCheck, XMLSize_t count);
    static bool containsWhiteSpace(const XMLCh* toCheck, XMLSize_t count);
    // Needs the name flag on every unit, the first included, so "1a" passes here but fails
    // isValidName.
    static bool isValidNmtoken(const XMLCh* toCheck, XMLSize_t count);
    static bool isValidName(const XMLCh* toCheck, XMLSize_t count);
    // Reads up to the terminating 0; a null pointer gives false.
    static bool isValidName(const XMLCh* toCheck);
    static bool isValidNCName(const XMLCh* toCheck, XMLSize_t count);
    // Splits at the first colon and tests each side as an NCName; without a colon the whole string
    // must be one. So "a:b" passes, while ":a", "a:" and "a:b:c" fail.
    static bool isValidQName(const XMLCh* toCheck, XMLSize_t count);

    // Single characters. The second unit is the low surrogate when the first
    // is a high surrogate, else 0; XML 1.0 has no names outside the BMP.
    static bool isXMLLetter(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        // Letters are the first-name characters less colon and underscore, so this result follows
        // any change to that flag.
        return !toCheck2 && (fgCharCharsTable1_0[toCheck] & gFirstNameCharMask) &&
               toCheck != u':' && toCheck != u'_';
    }
    static bool isFirstNameChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        return !toCheck2 && (fgCharCharsTable1_0[toCheck] & gFirstNameCharMask);
    }
    static bool isFirstNCNameChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        return !toCheck2 && (fgCharCharsTable1_0[toCheck] & gFirstNameCharMask) &&
               toCheck != u':';
    }
    static bool isNameChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        return !toCheck2 && (fgCharCharsTable1_0[toCheck] & gNameCharMask);
    }
    static bool isNCNameChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        // No colon test is needed, as a colon does not have the NCName bit.
        return !toCheck2 && (fgCharCharsTable1_0[toCheck] & gNCNameCharMask);
    }
    static bool isPlainContentChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        // A second unit bypasses the table: the two must form a surrogate pair, so D83D DE00
        // passes and 0041 DE00 fails.
        if (toCheck2)
            return XMLChar1_0::isSurrogatePair(toCheck, toCheck2);
        return (fgCharCharsTable1_0[toCheck] & gPlainContentCharMask) != 0;
    }
    static bool isSpecialStartTagChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        return !toCheck2 && (fgCharCharsTable1_0[toCheck] & gSpecialStartTagCharMask);
    }
    static bool isXMLChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        if (toCheck2)
            return XMLChar1_0::isSurrogatePair(toCheck, toCheck2);
        return (fgCharCharsTable1_0[toCheck] & gXMLCharMask) != 0;
    }
    static bool isWhitespace(XMLCh toCheck)
    {
        return (fgCharCharsTable1_0[toCheck] & gWhitespaceCharMask) != 0;
    }
    // toCheck2 has no default here, because a call with one argument would then be ambiguous with
    // the overload above.
    static bool isWhitespace(XMLCh toCheck, XMLCh toCheck2)
    {
        return !toCheck2 && (fgCharCharsTable1_0[toCheck] & gWhitespaceCharMask);
    }
    static bool isControlChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        return !toCheck2 && (fgCharCharsTable1_0[toCheck] & gControlCharMask);
    }
    // Works from its own ASCII bit masks, not from the table, so enableNELWS has no effect on it.
    static bool isPublicIdChar(XMLCh toCheck, XMLCh toCheck2 = 0);

    // Makes NEL (U+0085) and LSEP (U+2028) behave like line feed in XML 1.0
    // documents. Reached through XMLPlatformUtils::recognizeNEL; no way back.
    static void enableNELWS();
    static bool isNELRecognized() { return enableNEL; }

    // Indexed by a 16-bit unit, so no bounds check is needed. It is not const, because enableNELWS
    // copies the line feed entry over those of 0085 and 2028; from then on every test that reads
    // the table sees the change.
    static XMLByte fgCharCharsTable1_0[0x10000];
    // Set it only through enableNELWS: writing true directly would leave the table as it was and
    // make a later enableNELWS return early.
    static bool enableNEL;

private:
    friend class XMLChar1_1;
    XMLChar1_0() = delete;

    static bool isHighSurrogate(XMLCh ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
    static bool isLowSurrogate(XMLCh ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }
    static bool isSurrogatePair(XMLCh high, XMLCh low)
    {
        return isHighSurrogate(high) && isLowSurrogate(low);
    }
};

class TARKELC_EXPORT XMLChar1_1 {
public:
    // String tests; false for a zero length. Names may hold surrogate pairs
    // for U+10000 to U+EFFFF.
    static bool isAllSpaces(const XMLCh* toCheck, XMLSize_t count);
    static bool containsWhiteSpace(const XMLCh* toCheck, XMLSize_t count);
    // Scans like a name, with the name flag for the first unit as well, so that surrogate pairs
    // are accepted; the XML 1.0 test looks at single units.
    static bool isValidNmtoken(const XMLCh* toCheck, XMLSize_t count);
    static bool isValidName(const XMLCh* toCheck, XMLSize_t count);
    static bool isValidName(const XMLCh* toCheck);
    static bool isValidNCName(const XMLCh* toCheck, XMLSize_t count);
    static bool isValidQName(const XMLCh* toCheck, XMLSize_t count);

    static bool isXMLLetter(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        // Decided by the 1.0 table, so a pair gives false here even where isFirstNameChar accepts
        // it.
        return XMLChar1_0::isXMLLetter(toCheck, toCheck2);
    }
    static bool isFirstNameChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        // A pair is judged by its range alone, since the table has entries for single units only.
        if (toCheck2)
            return isNamePair(toCheck, toCheck2);
        return (fgCharCharsTable1_1[toCheck] & gFirstNameCharMask) != 0;
    }
    static bool isFirstNCNameChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        if (toCheck2)
            return isNamePair(toCheck, toCheck2);
        return (fgCharCharsTable1_1[toCheck] & gFirstNameCharMask) && toCheck != u':';
    }
    static bool isNameChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        if (toCheck2)
            return isNamePair(toCheck, toCheck2);
        return (fgCharCharsTable1_1[toCheck] & gNameCharMask) != 0;
    }
    static bool isNCNameChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        if (toCheck2)
            return isNamePair(toCheck, toCheck2);
        return (fgCharCharsTable1_1[toCheck] & gNCNameCharMask) != 0;
    }
    static bool isPlainContentChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        if (toCheck2)
            return XMLChar1_0::isSurrogatePair(toCheck, toCheck2);
        return (fgCharCharsTable1_1[toCheck] & gPlainContentCharMask) != 0;
    }
    static bool isSpecialStartTagChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        return !toCheck2 && (fgCharCharsTable1_1[toCheck] & gSpecialStartTagCharMask);
    }
    static bool isXMLChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        if (toCheck2)
            return XMLChar1_0::isSurrogatePair(toCheck, toCheck2);
        return (fgCharCharsTable1_1[toCheck] & gXMLCharMask) != 0;
    }
    static bool isWhitespace(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        return !toCheck2 && (fgCharCharsTable1_1[toCheck] & gWhitespaceCharMask);
    }
    static bool isControlChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        return !toCheck2 && (fgCharCharsTable1_1[toCheck] & gControlCharMask);
    }
    static bool isPublicIdChar(XMLCh toCheck, XMLCh toCheck2 = 0)
    {
        return XMLChar1_0::isPublicIdChar(toCheck, toCheck2);
    }

    // Separate from the 1.0 table, and left as it is by enableNELWS.
    static XMLByte fgCharCharsTable1_1[0x10000];

private:
    XMLChar1_1() = delete;

    // Name characters beyond the BMP: U+10000 to U+EFFFF.
    static bool isNamePair(XMLCh high, XMLCh low)
    {
        // The limit on the high surrogate fixes the upper end: DB7F DFFF is U+EFFFF, and DB80
        // would begin at U+F0000.
        return high >= 0xD800 && high <= 0xDB7F && XMLChar1_0::isLowSurrogate(low);
    }
};

} // namespace tarkelc_3_1

#endif
