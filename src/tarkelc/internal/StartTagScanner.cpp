#include <tarkelc/internal/StartTagScanner.hpp>

#include <tarkelc/util/XMLUni.hpp>

#include <cstdint>

namespace tarkelc_3_1 {

namespace {

typedef StartTagScanner::PlainTagAttr PlainTagAttr;
typedef StartTagScanner::PlainStartTag PlainStartTag;


// A reference at `at` (its '&') that plainReference has taken: its one or
// two characters stored at out (moved past them). Returns where it ends.
inline const XMLCh* decodeCheckedReference(const XMLCh* at, XMLCh*& out)
{
    switch (at[1]) {
    case u'l':
        *out++ = u'<';
        return at + 4;
    case u'g':
        *out++ = u'>';
        return at + 4;
    case u'q':
        *out++ = u'"';
        return at + 6;
    case u'a':
        if (at[2] == u'm') {
            *out++ = u'&';
            return at + 5;
        }
        *out++ = u'\'';
        return at + 6;
    default:
        break;
    }
    at += 2;
    unsigned int value = 0;
    if (*at == u'x') {
        for (++at; *at != u';'; ++at) {
            const unsigned int ch = *at;
            value = value * 16 + (ch <= u'9' ? ch - u'0' : (ch | 0x20) - u'a' + 10);
        }
    } else {
        for (; *at != u';'; ++at)
            value = value * 10 + (static_cast<unsigned int>(*at) - u'0');
    }
    if (value >= 0x10000) {
        value -= 0x10000;
        *out++ = static_cast<XMLCh>(0xD800 + (value >> 10));
        *out++ = static_cast<XMLCh>(0xDC00 + (value & 0x3FF));
    } else {
        *out++ = static_cast<XMLCh>(value);
    }
    return at + 1;
}

// One character of a value at `at`, or the reference it starts, decoded to
// out; both moved past it.
TARKELC_ALWAYS_INLINE void decodeValueChar(const XMLCh*& at, XMLCh*& out)
{
    const XMLCh ch = *at;
    if (ch == u'&') {
        at = decodeCheckedReference(at, out);
    } else {
        *out++ = (ch == u'\t' || ch == u'\n') ? u' ' : ch;
        ++at;
    }
}

} // namespace

XMLSize_t StartTagScanner::decodePlainValue(const PlainTagAttr& att, XMLCh* out)
{
    const XMLCh* at = att.value;
    const XMLCh* const end = at + att.valueLen;
    XMLCh* const start = out;
    while (at < end) {
#if TARKELC_SSE2
        // Eight characters at a time up to the next reference, tab or line
        // feed. The text is never longer than what it came from, so eight
        // stored where eight are read stay within valueLen.
        while (end - at >= 8) {
            const HotPath::Block v = HotPath::load(at);
            const HotPath::Block special = HotPath::either(
                HotPath::equal(v, HotPath::units(u'&')),
                HotPath::either(HotPath::equal(v, HotPath::units(u'\t')),
                                HotPath::equal(v, HotPath::units(u'\n'))));
            const unsigned int found = HotPath::laneMask(special);
            HotPath::store(out, v);
            if (found) {
                const unsigned int plain = HotPath::lowestBit(found) / 2;
                at += plain;
                out += plain;
                break;
            }
            at += 8;
            out += 8;
        }
        if (end - at < 8)
            break;
#endif
        decodeValueChar(at, out);
    }
    // The last few, one at a time.
    while (at < end)
        decodeValueChar(at, out);
    return static_cast<XMLSize_t>(out - start);
}

namespace {

// Name characters of the mask from at, whose first character ch is one:
// hashed into h. Returns where they end, with ch the character there. Two
// characters a step.
TARKELC_ALWAYS_INLINE const XMLCh* hashNameRun(const XMLByte* const table, const XMLByte mask,
                                               const XMLCh* at, XMLSize_t& ch, unsigned int& h)
{
    while (true) {
        h = StartTagScanner::hashNameChar(h, static_cast<XMLCh>(ch));
        ch = at[1];
        if (!(table[ch] & mask))
            return at + 1;
        h = StartTagScanner::hashNameChar(h, static_cast<XMLCh>(ch));
        ch = at[2];
        at += 2;
        if (!(table[ch] & mask))
            return at;
    }
}

// The first character of a name in a tag read in place (with namespaces,
// of an NCName). Every first-name character but ':' is also an NCName
// character.
template <bool Namespaces>
TARKELC_ALWAYS_INLINE bool plainNameStart(const XMLByte* const table, const XMLSize_t ch)
{
    constexpr XMLByte mask = Namespaces ? XMLReader::kFirstNameChar | XMLReader::kNCNameChar
                                        : XMLReader::kFirstNameChar;
    return (table[ch] & mask) == mask;
}

// The rest of a name from at, whose first character ch the caller has
// checked (plainNameStart): name characters (with namespaces, NCName
// characters and at most one colon, each side an NCName). Returns where it
// ends, null where a colon is misplaced. The 0 after the buffer ends every
// name; what follows a name is checked by the caller, which refuses that 0.
template <bool Namespaces>
TARKELC_ALWAYS_INLINE const XMLCh* plainTagName(const XMLByte* const table, const XMLCh* at,
                                                XMLSize_t ch, int& colonPos, unsigned int& hash)
{
    constexpr XMLByte restMask = Namespaces ? XMLReader::kNCNameChar : XMLReader::kNameChar;
    const XMLCh* const name = at;
    unsigned int h = 0;
    at = hashNameRun(table, restMask, at, ch, h);
    colonPos = -1;
    if (Namespaces && ch == u':') {
        // The local part, an NCName; a second colon is refused.
        colonPos = static_cast<int>(at - name);
        h = StartTagScanner::hashNameChar(h, u':');
        ch = *++at;
        if (!plainNameStart<Namespaces>(table, ch))
            return nullptr;
        at = hashNameRun(table, restMask, at, ch, h);
        if (ch == u':')
            return nullptr;
    }
    hash = h;
    return at;
}

// Spaces, tabs and line feeds from at (ch is *at, then the character
// after them); true when there were some. Mostly a single space.
TARKELC_ALWAYS_INLINE bool skipTagSpaces(const XMLCh*& at, XMLSize_t& ch, const XMLCh*& lineStart)
{
    bool spaced = false;
    if (ch == u' ') {
        ch = *++at;
        spaced = true;
    }
    if (ch > u' ')
        return spaced;
    while (true) {
        if (ch == u'\n')
            lineStart = at + 1;
        else if (ch != u' ' && ch != u'\t')
            return spaced;
        spaced = true;
        ch = *++at;
    }
}

// The '=' after an attribute's name at `at` and the quote that opens the
// value, mostly with no spaces around the '='. Returns the quote, with at
// after it; 0 for anything else.
TARKELC_ALWAYS_INLINE XMLSize_t takeTagEquals(const XMLCh*& at, const XMLCh*& lineStart)
{
    XMLSize_t ch = *at;
    if (ch != u'=') {
        skipTagSpaces(at, ch, lineStart);
        if (ch != u'=')
            return 0;
    }
    ch = *++at;
    if (ch != u'"' && ch != u'\'') {
        skipTagSpaces(at, ch, lineStart);
        if (ch != u'"' && ch != u'\'')
            return 0;
    }
    ++at;
    return ch;
}

#if TARKELC_SSE2
// A value's characters from at, eight at a time while they are printable
// ASCII other than '&', '<' and the quote and eight more are in the
// buffer (lastBlock is the last place eight may be read from). Returns
// where the run stops.
TARKELC_ALWAYS_INLINE const XMLCh* plainValueRun(const XMLCh* at, const std::uintptr_t lastBlock,
                                                 const HotPath::Block quotes)
{
    while (reinterpret_cast<std::uintptr_t>(at) <= lastBlock) {
        const HotPath::Block v = HotPath::load(at);
        const HotPath::Block special = HotPath::either(
            HotPath::equal(v, quotes), HotPath::either(HotPath::equal(v, HotPath::units(u'&')),
                                                       HotPath::equal(v, HotPath::units(u'<'))));
        const unsigned int plain = HotPath::laneMask(HotPath::andNot(HotPath::printableASCII(v), special));
        if (plain != 0xFFFF)
            return at + HotPath::leadingLanes(plain);
        at += 8;
    }
    return at;
}
#endif

// The end of a tag read up to at, whose attributes end before att.
TARKELC_ALWAYS_INLINE bool endPlainStartTag(PlainStartTag& tag, const XMLCh* at,
                                            const XMLSize_t ch, const PlainTagAttr* att,
                                            const XMLCh* lineStart, const bool counted)
{
    if (ch == u'>') {
        ++at;
        tag.isEmpty = false;
    } else if (at[1] == u'>') {
        at += 2;
        tag.isEmpty = true;
    } else {
        return false;
    }
    if (!counted)
        tag.attCount = static_cast<XMLSize_t>(att - tag.attrs);
    tag.end = at;
    tag.lineStart = lineStart;
    if (lineStart) {
        // Line feeds are rare in tags: counted once it is read.
        XMLFileLoc lines = 0;
        for (const XMLCh* from = tag.name; from != lineStart; ++from)
            lines += *from == u'\n';
        tag.lineFeeds = lines;
    }
    return true;
}

template <bool Namespaces>
TARKELC_ALWAYS_INLINE XMLSize_t takePlainAttrName(const XMLByte* const table, const XMLCh*& at,
                                                  const XMLSize_t ch, PlainTagAttr* const att,
                                                  const XMLCh*& lineStart)
{
    const XMLCh* const name = at;
    at = plainTagName<Namespaces>(table, at, ch, att->colonPos, att->hash);
    if (!at)
        return 0;
    att->name = name;
    att->nameLen = static_cast<XMLSize_t>(at - name);
    return takeTagEquals(at, lineStart);
}

// From a tag's name or the quote that closes a value (ch the character
// after it): 1 at the next attribute's name (ch its first character), 2
// at the end of the tag (recorded), 0 for anything else. Mostly a single
// space and the next name.
template <bool Namespaces>
TARKELC_ALWAYS_INLINE int toNextPlainAttr(PlainStartTag& tag, const XMLByte* const table, const XMLCh*& at,
                                          XMLSize_t& ch, const PlainTagAttr* att,
                                          const XMLCh*& lineStart, const bool counted)
{
    bool spaced = false;
    if (ch == u' ') {
        ch = *++at;
        if (plainNameStart<Namespaces>(table, ch))
            return att != tag.attrs + PlainStartTag::kMaxAttrs ? 1 : 0;
        spaced = true;
    } else if (ch == u'>') {
        return endPlainStartTag(tag, at, ch, att, lineStart, counted) ? 2 : 0;
    }
    if (skipTagSpaces(at, ch, lineStart))
        spaced = true;
    if (ch == u'>')
        return endPlainStartTag(tag, at, ch, att, lineStart, counted) ? 2 : 0;
    if (ch == u'/')
        return endPlainStartTag(tag, at, ch, att, lineStart, counted) ? 2 : 0;
    return spaced && plainNameStart<Namespaces>(table, ch)
                   && att != tag.attrs + PlainStartTag::kMaxAttrs
               ? 1
               : 0;
}

// The rest of a tag, from at inside the value of att (after its quote):
// values may also hold tabs, line feeds, ']', references, other
// characters than ASCII.
template <bool Namespaces>
TARKELC_ALWAYS_INLINE bool scanPlainRest(const XMLReader::Window window,
                                         const XMLByte* const table, PlainStartTag& tag,
                                         const bool entityRefs, const XMLCh* at, PlainTagAttr* att,
                                         const XMLCh* lineStart)
{
    const XMLCh* const end = window.end;
#if TARKELC_SSE2
    const std::uintptr_t lastBlock = reinterpret_cast<std::uintptr_t>(end) - 8 * sizeof(XMLCh);
#endif
    XMLSize_t quote = att->value[-1];
    while (true) {
        bool coded = false;
#if TARKELC_SSE2
        const HotPath::Block quotes = HotPath::units(static_cast<XMLCh>(quote));
#endif
        while (true) {
#if TARKELC_SSE2
            at = plainValueRun(at, lastBlock, quotes);
#endif
            // The 0 after the buffer is none of these and ends the scan.
            const XMLSize_t ch = *at;
            if (ch == quote)
                break;
            if (table[ch] & XMLReader::kPlainContent) {
                if (ch == u'\t')
                    coded = true;
                ++at;
            } else if (ch == u'&') {
                XMLCh first;
                XMLCh second;
                at = XMLReader::plainReference(table, at, end, entityRefs, first, second);
                if (!at)
                    return false;
                coded = true;
            } else if (ch == u'\n') {
                coded = true;
                lineStart = ++at;
            } else if (ch == u']') {
                ++at;
            } else if (ch >= 0xD800 && ch <= 0xDBFF && at[1] >= 0xDC00 && at[1] <= 0xDFFF) {
                at += 2;
            } else {
                return false;
            }
        }
        att->valueLen = static_cast<XMLSize_t>(at - att->value);
        att->coded = coded;
        ++att;

        XMLSize_t ch = *++at;
        const int next =
            toNextPlainAttr<Namespaces>(tag, table, at, ch, att, lineStart, false);
        if (next != 1)
            return next == 2;
        quote = takePlainAttrName<Namespaces>(table, at, ch, att, lineStart);
        if (!quote)
            return false;
        att->value = at;
    }
}

} // namespace

// Every step of scanPlain and scanPlainRest reads at most one character
// past a character that is not the 0 after the window, and refuses that 0
// where a tag goes on, so none runs past the buffer's end.

// The most common tags: single spaces between the attributes, none around
// their '=', values of printable ASCII other than '&' and '<'. At anything
// else in a value it hands over to scanPlainRest.
template <bool Namespaces>
bool StartTagScanner::scanPlain(const XMLReader::Window window, const XMLByte* const table,
                                PlainStartTag& tag, const bool entityRefs)
{
#if TARKELC_SSE2
    // The last place eight characters may be read from (as a number: with
    // fewer than eight in the buffer it lies before it).
    const std::uintptr_t lastBlock =
        reinterpret_cast<std::uintptr_t>(window.end) - 8 * sizeof(XMLCh);
#endif
    // After the last line feed of the tag; null without one.
    const XMLCh* lineStart = nullptr;

    const XMLCh* at = window.at;
    XMLSize_t ch = *at;
    if (!plainNameStart<Namespaces>(table, ch))
        return false;
    tag.name = at;
    at = plainTagName<Namespaces>(table, at, ch, tag.colonPos, tag.hash);
    if (!at)
        return false;
    tag.nameLen = static_cast<XMLSize_t>(at - tag.name);

    // Counted as they come: cheaper than from the records for few.
    tag.attCount = 0;
    ch = *at;
    // Many tags have no attributes.
    if (TARKELC_UNLIKELY(ch == u'>'))
        return endPlainStartTag(tag, at, ch, tag.attrs, lineStart, true);
    PlainTagAttr* att = tag.attrs;
    while (true) {
        const int next =
            toNextPlainAttr<Namespaces>(tag, table, at, ch, att, lineStart, true);
        if (next != 1)
            return next == 2;
        const XMLSize_t quote = takePlainAttrName<Namespaces>(table, at, ch, att, lineStart);
        if (!quote)
            return false;
        att->value = at;
#if TARKELC_SSE2
        at = plainValueRun(at, lastBlock, HotPath::units(static_cast<XMLCh>(quote)));
#endif
        if (*at != quote)
            return scanPlainRest<Namespaces>(window, table, tag, entityRefs, at, att, lineStart);
        att->valueLen = static_cast<XMLSize_t>(at - att->value);
        att->coded = false;
        ++att;
        ++tag.attCount;
        ch = *++at;
    }
}

template bool StartTagScanner::scanPlain<false>(const XMLReader::Window, const XMLByte* const,
                                                PlainStartTag&, const bool);
template bool StartTagScanner::scanPlain<true>(const XMLReader::Window, const XMLByte* const,
                                               PlainStartTag&, const bool);

// ---------------------------------------------------------------------------
//  The checks both ways of reading share
// ---------------------------------------------------------------------------
unsigned int StartTagScanner::declarationErrors(const bool prefixed, const XMLCh* local,
                                                const XMLSize_t localLen, const XMLCh* value,
                                                const XMLSize_t valueLen, const bool xml11,
                                                XMLErrs::Codes errors[2])
{
    unsigned int count = 0;
    const bool toXML = StartTagScanner::spanIs(value, valueLen, XMLUni::fgXMLURIName);
    const bool toXMLNS = StartTagScanner::spanIs(value, valueLen, XMLUni::fgXMLNSURIName);
    if (prefixed) {
        const bool bindsXML = StartTagScanner::spanIs(local, localLen, XMLUni::fgXMLString);
        if (StartTagScanner::spanIs(local, localLen, XMLUni::fgXMLNSString))
            errors[count++] = XMLErrs::PrefixXmlnsCannotBeExplicitlyBound;
        else if (bindsXML != toXML)
            errors[count++] =
                bindsXML ? XMLErrs::PrefixXmlCannotBeBoundTo : XMLErrs::NamespaceForXmlCannotBeBound;
        else if (toXMLNS)
            errors[count++] = XMLErrs::NamespaceForXmlnsCannotBeExplicitly;
        // XML 1.1 may undeclare a prefix with an empty value.
        if (!valueLen && !xml11)
            errors[count++] = XMLErrs::InvalidNamespaceValueInPrefixNamespace;
    } else if (toXMLNS) {
        errors[count++] = XMLErrs::NamespaceForXmlnsCannotBeExplicitly;
    } else if (toXML) {
        errors[count++] = XMLErrs::NamespaceForXmlCannotBeBound;
    }
    return count;
}


} // namespace tarkelc_3_1
