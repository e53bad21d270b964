// An integer of any length kept as its sign and decimal digits; gives the
// canonical text and the order of integers written as text.
#ifndef TARKELC_XMLBIGINTEGER_HPP
#define TARKELC_XMLBIGINTEGER_HPP

#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLBigInteger : public XMemory {
public:
    XMLBigInteger(const XMLCh* const strValue,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLBigInteger(const XMLBigInteger& toCopy);
    ~XMLBigInteger();

    // Writes the digits of `toConvert` without sign and leading zeros to
    // `retBuffer` (at least its length plus one); the sign is -1, 0 or 1.
    // Raises NumberFormatException when the text is not an integer.
    static void parseBigInteger(const XMLCh* const toConvert, XMLCh* const retBuffer,
                                int& signValue,
                                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    static int compareValues(const XMLBigInteger* const lValue, const XMLBigInteger* const rValue,
                             MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Order of two integers given as digit strings (as parseBigInteger writes
    // them) and signs.
    static int compareValues(const XMLCh* const lString, const int& lSign,
                             const XMLCh* const rString, const int& rSign,
                             MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // The canonical text, or null when `rawData` is not an integer.
    static XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                             MemoryManager* const memMgr =
                                                 XMLPlatformUtils::fgMemoryManager,
                                             bool isNonPositiveInteger = false);

    int getSign() const { return fSign; }
    const XMLCh* getValue() const { return fMagnitude; }
    // The canonical text, owned by the caller.
    XMLCh* toString() const;

private:
    XMLBigInteger& operator=(const XMLBigInteger&) = delete;

    int fSign;
    XMLCh* fMagnitude;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
