/*
 * Tests null-terminated names and counted runs of text one UTF-16 unit at a time, without changing
 * or keeping anything. The helpers in the unnamed namespace classify single units. The name tests
 * apply the first-character class to the start and the wider class to the rest; the space tests
 * stop at the first unit outside their set. Empty input fails all of these tests.
 */
#include <tarkelc/dom/impl/DOMNameChecks.hpp>

namespace tarkelc_3_1 {

// The name classes of XML 1.1 (BMP part; a high surrogate D800-DB7F with its
// low surrogate counts as a name character).
namespace {
bool isFirst11(XMLCh c)
{
    return c == u':' || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= u'a' && c <= u'z') ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

// Wider than isFirst11: digits, '-' and '.' may follow but not start, so "a1" is a name and "1a"
// is not.
bool isName11(XMLCh c)
{
    return isFirst11(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Ending at DB7F limits pairs to U+EFFFF; DB80 DC00 would already be U+F0000, in the private use
// planes.
bool isHighForName(XMLCh c)
{
    return c >= 0xD800 && c <= 0xDB7F;
}

bool isLow(XMLCh c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool isSpace10(XMLCh c)
{
    return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
}
} // namespace

bool DOMNameChecks::isValidName11(const XMLCh* name)
{
    if (!name || !*name)
        return false;
    const XMLCh* p = name;
    bool first = true;
    while (*p) {
        const XMLCh c = *p++;
        if (isHighForName(c)) {
            // At the end of the name *p is the terminating zero, so a lone high surrogate fails
            // here without a read past the end.
            if (!isLow(*p))
                return false;
            ++p;
        } else if (first ? !isFirst11(c) : !isName11(c)) {
            return false;
        }
        first = false;
    }
    return true;
}

// XML 1.0 names: the same classes as 1.1 for now, without surrogates.
// TODO(char merge): use XMLChar1_0::isValidName for the exact 1.0 classes.
bool DOMNameChecks::isValidName10(const XMLCh* name)
{
    if (!name || !*name)
        return false;
    for (const XMLCh* p = name; *p; ++p) {
        if (*p >= 0xD800 && *p <= 0xDFFF)
            return false;
        if (p == name ? !isFirst11(*p) : !isName11(*p))
            return false;
    }
    return true;
}

bool DOMNameChecks::isAllSpaces10(const XMLCh* text, XMLSize_t len)
{
    if (!len)
        return false;
    for (XMLSize_t i = 0; i < len; ++i) {
        if (!isSpace10(text[i]))
            return false;
    }
    return true;
}

bool DOMNameChecks::isAllSpaces11(const XMLCh* text, XMLSize_t len)
{
    if (!len)
        return false;
    for (XMLSize_t i = 0; i < len; ++i) {
        // XML 1.1 also counts 0x85 and 0x2028 as line ends: a tab followed by 0x85 passes here but
        // fails isAllSpaces10.
        if (!isSpace10(text[i]) && text[i] != 0x85 && text[i] != 0x2028)
            return false;
    }
    return true;
}

} // namespace tarkelc_3_1
