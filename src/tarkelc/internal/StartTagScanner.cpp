#include <tarkelc/internal/StartTagScanner.hpp>

#include <tarkelc/framework/XMLDocumentHandler.hpp>
#include <tarkelc/internal/EndOfEntityException.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/UnexpectedEOFException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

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

// Deliberately naive: one character at a time, no blocks, no sentinel.
bool StartTagScanner::plainTagReadsTheSame(const XMLReader::Window window,
                                           const XMLByte* const table, const PlainStartTag& tag,
                                           const bool namespaces)
{
    const XMLCh* at = window.at;
    const XMLCh* const end = window.end;
    const auto isSpace = [](XMLCh ch) { return ch == u' ' || ch == u'\t' || ch == u'\n'; };
    // A name from at: its length, colon and hash must be those recorded.
    const auto sameName = [&](const XMLCh* name, XMLSize_t len, int colonPos, unsigned int hash) {
        if (name != at)
            return false;
        int colon = -1;
        while (at < end && (table[*at] & XMLReader::kNameChar)) {
            if (*at == u':' && namespaces && colon < 0)
                colon = static_cast<int>(at - name);
            ++at;
        }
        return static_cast<XMLSize_t>(at - name) == len && (!namespaces || colon == colonPos)
               && hashName(name, len) == hash;
    };
    XMLFileLoc lineFeeds = 0;
    const XMLCh* lineStart = nullptr;
    const auto skipSpaces = [&] {
        for (; at < end && isSpace(*at); ++at) {
            if (*at == u'\n') {
                ++lineFeeds;
                lineStart = at + 1;
            }
        }
    };
    if (!sameName(tag.name, tag.nameLen, tag.colonPos, tag.hash))
        return false;
    for (XMLSize_t index = 0; index < tag.attCount; ++index) {
        const PlainTagAttr& att = tag.attrs[index];
        skipSpaces();
        if (!sameName(att.name, att.nameLen, att.colonPos, att.hash))
            return false;
        skipSpaces();
        if (at == end || *at++ != u'=')
            return false;
        skipSpaces();
        if (at == end || (*at != u'"' && *at != u'\''))
            return false;
        const XMLCh quote = *at++;
        if (att.value != at)
            return false;
        bool coded = false;
        for (; at < end && *at != quote; ++at) {
            coded |= *at == u'\t' || *at == u'\n' || *at == u'&';
            if (*at == u'\n') {
                ++lineFeeds;
                lineStart = at + 1;
            }
        }
        if (at == end || static_cast<XMLSize_t>(at - att.value) != att.valueLen
            || coded != att.coded)
            return false;
        ++at;
    }
    skipSpaces();
    if (tag.isEmpty && (at == end || *at++ != u'/'))
        return false;
    if (at == end || *at++ != u'>' || at != tag.end || lineStart != tag.lineStart)
        return false;
    return !lineStart || lineFeeds == tag.lineFeeds;
}

// ---------------------------------------------------------------------------
//  The checks both ways of reading share
// ---------------------------------------------------------------------------
unsigned int StartTagScanner::checkedDeclarationErrors(const bool prefixed, const XMLCh* local,
                                                       const XMLSize_t localLen,
                                                       const XMLCh* value,
                                                       const XMLSize_t valueLen, const bool xml11,
                                                       XMLErrs::Codes errors[2])
{
    // The quick test in declarationErrors lets every value of another
    // length through.
    assert(XMLString::stringLen(XMLUni::fgXMLURIName) == kXMLURILength);
    assert(XMLString::stringLen(XMLUni::fgXMLNSURIName) == kXMLNSURILength);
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



// ---------------------------------------------------------------------------
//  The tables of the general reading
// ---------------------------------------------------------------------------
namespace {

// Past this many attributes in one tag the duplicate checks use hash tables
// instead of comparing pairs.
constexpr XMLSize_t kDupCheckThreshold = 100;
constexpr XMLSize_t kInitialElementSlots = 128;
// A look-up that meets this many other names in a row switches the element
// table to the seeded hash. At most half the slots are used, so honest
// names almost never come near it.
constexpr XMLSize_t kMaxElementProbes = 48;
// Declarations with attribute lists of their own.
constexpr XMLSize_t kElementAttrLists = 256;

// The name hash spread over the slots by a multiplication.
inline XMLSize_t slotFor(const unsigned int hash, const XMLSize_t capacity)
{
    return static_cast<XMLSize_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & (capacity - 1);
}

} // namespace

void StartTagScanner::init(MemoryManager* const manager)
{
    fMemoryManager = manager;
    fElements = new (fMemoryManager) RefVectorOf<XMLElementDecl>(32, true, fMemoryManager);
    fAttrNameHashList = new (fMemoryManager) ValueVectorOf<unsigned int>(16, fMemoryManager);
    fAttrNSList = new (fMemoryManager) ValueVectorOf<XMLAttr*>(8, fMemoryManager);
    fElementSlots = static_cast<ElementSlot*>(
        fMemoryManager->allocate(kInitialElementSlots * sizeof(ElementSlot)));
    fElementSlotCapacity = kInitialElementSlots;
    clearElementSlots();
    fPlainTag = static_cast<PlainStartTag*>(fMemoryManager->allocate(sizeof(PlainStartTag)));
    fElementAttrLists =
        new (fMemoryManager) RefVectorOf<RefVectorOf<XMLAttr>>(16, true, fMemoryManager);
}

StartTagScanner::~StartTagScanner()
{
    if (!fMemoryManager)
        return;
    delete fAttrNameHashList;
    delete fAttrNSList;
    fMemoryManager->deallocate(fElementSlots);
    fMemoryManager->deallocate(fPlainTag);
    delete fElementAttrLists;
    fMemoryManager->deallocate(fOpenNames);
    delete fAttrQNameRegistry;
    delete fElements;
}

void StartTagScanner::reset()
{
    fElementIndex = 0;
    clearElementSlots();
}

void StartTagScanner::clearElementSlots()
{
    std::memset(static_cast<void*>(fElementSlots), 0, fElementSlotCapacity * sizeof(ElementSlot));
    fElementSlotCount = 0;
    fElementSlotsSeeded = false;
    // The prefix ids are those of this parse too.
    std::memset(static_cast<void*>(fPrefixCache), 0, sizeof(fPrefixCache));
}

void StartTagScanner::growElementSlots()
{
    const XMLSize_t newCapacity = fElementSlotCapacity * 2;
    ElementSlot* fresh =
        static_cast<ElementSlot*>(fMemoryManager->allocate(newCapacity * sizeof(ElementSlot)));
    std::memset(static_cast<void*>(fresh), 0, newCapacity * sizeof(ElementSlot));
    for (XMLSize_t index = 0; index < fElementSlotCapacity; ++index) {
        const ElementSlot& slot = fElementSlots[index];
        if (!slot.decl)
            continue;
        XMLSize_t to = slotFor(slot.hash, newCapacity);
        while (fresh[to].decl)
            to = (to + 1) & (newCapacity - 1);
        fresh[to] = slot;
    }
    fMemoryManager->deallocate(fElementSlots);
    fElementSlots = fresh;
    fElementSlotCapacity = newCapacity;
}

// The look-up stays inline in the start-tag code; a new name takes the call.
// The table is keyed by the tags' own name hash, which costs nothing more
// to get but has no secret: a document can be built whose names all share
// it. A probe sequence that grows past kMaxElementProbes is the sign of
// one: the table then switches to the seeded hash (seedElementSlots), where
// no document can force long sequences, for the rest of the parse. A name
// found is right whatever the key (its text is compared), so the flag is
// looked at only on the way out of a search that found nothing.
TARKELC_ALWAYS_INLINE StartTagScanner::ElementSlot&
StartTagScanner::elementFor(XMLScanner& s, const XMLCh* name, XMLSize_t len,
                          unsigned int hash, bool namespaces)
{
    const XMLSize_t mask = fElementSlotCapacity - 1;
    XMLSize_t index = slotFor(hash, fElementSlotCapacity);
    for (XMLSize_t probes = 0; fElementSlots[index].decl; index = (index + 1) & mask) {
        ElementSlot& slot = fElementSlots[index];
        if (slot.hash == hash && slot.len == len
            && UnitCompare::equal(slot.name, name, len))
            return slot;
        if (TARKELC_UNLIKELY(++probes == kMaxElementProbes))
            return seededElementFor(s, name, len, namespaces);
    }
    if (TARKELC_UNLIKELY(fElementSlotsSeeded))
        return seededElementFor(s, name, len, namespaces);
    return addElement(s, name, len, hash, namespaces, index);
}

StartTagScanner::ElementSlot& StartTagScanner::seededElementFor(XMLScanner& s, const XMLCh* name, XMLSize_t len,
                                                          bool namespaces)
{
    if (!fElementSlotsSeeded)
        seedElementSlots();
    const unsigned int hash = seededNameHash(name, len);
    const XMLSize_t mask = fElementSlotCapacity - 1;
    XMLSize_t index = slotFor(hash, fElementSlotCapacity);
    for (; fElementSlots[index].decl; index = (index + 1) & mask) {
        ElementSlot& slot = fElementSlots[index];
        if (slot.hash == hash && slot.len == len && UnitCompare::equal(slot.name, name, len))
            return slot;
    }
    return addElement(s, name, len, hash, namespaces, index);
}

unsigned int StartTagScanner::seededNameHash(const XMLCh* name, XMLSize_t len) const
{
    return static_cast<unsigned int>(SeededStringHasher::hashUnits(name, len, fElementSeed));
}

void StartTagScanner::seedElementSlots()
{
    fElementSeed = SeededStringHasher::seed();
    // Rehashed in place of growing: the same capacity, new homes.
    ElementSlot* fresh = static_cast<ElementSlot*>(
        fMemoryManager->allocate(fElementSlotCapacity * sizeof(ElementSlot)));
    std::memset(static_cast<void*>(fresh), 0, fElementSlotCapacity * sizeof(ElementSlot));
    const XMLSize_t mask = fElementSlotCapacity - 1;
    for (XMLSize_t index = 0; index < fElementSlotCapacity; ++index) {
        ElementSlot slot = fElementSlots[index];
        if (!slot.decl)
            continue;
        slot.hash = seededNameHash(slot.name, slot.len);
        XMLSize_t to = slotFor(slot.hash, fElementSlotCapacity);
        while (fresh[to].decl)
            to = (to + 1) & mask;
        fresh[to] = slot;
    }
    fMemoryManager->deallocate(fElementSlots);
    fElementSlots = fresh;
    fElementSlotsSeeded = true;
}

StartTagScanner::ElementSlot& StartTagScanner::addElement(XMLScanner& s, const XMLCh* name, XMLSize_t len,
                                                    unsigned int hash, bool namespaces,
                                                    XMLSize_t index)
{
    // Declarations are reused from parse to parse; the pool only grows.
    XMLElementDecl* elemDecl;
    if (fElementIndex < fElements->size()) {
        elemDecl = fElements->elementAt(fElementIndex);
    } else {
        elemDecl = new (fMemoryManager) DTDElementDecl(fMemoryManager);
        fElements->addElement(elemDecl);
    }
    RefVectorOf<XMLAttr>* attrs = s.fAttrList;
    AttrRecords* records = nullptr;
    if (fElementIndex < kElementAttrLists) {
        if (fElementIndex == fElementAttrLists->size())
            fElementAttrLists->addElement(new (fMemoryManager) AttrRecords(fMemoryManager));
        // Every list there is made here.
        records = static_cast<AttrRecords*>(fElementAttrLists->elementAt(fElementIndex));
        attrs = records;
    }
    ++fElementIndex;

    // The name may still be in the reader's buffer.
    const XMLCh* qName = s.fQNameBuf.getRawBuffer();
    if (name != qName) {
        s.fQNameBuf.set(name, len);
        qName = s.fQNameBuf.getRawBuffer();
    }
    if (namespaces) {
        if (XMLString::startsWith(qName, XMLUni::fgXMLNSColonString))
            s.emitError(XMLErrs::ElementCannotHaveXmlnsAsIts, qName);
        elemDecl->setElementName(qName, s.fEmptyNamespaceId);
    } else {
        elemDecl->setElementName(u"", qName, s.fEmptyNamespaceId);
    }

    if ((fElementSlotCount + 1) * 2 > fElementSlotCapacity) {
        growElementSlots();
        index = slotFor(hash, fElementSlotCapacity);
        while (fElementSlots[index].decl)
            index = (index + 1) & (fElementSlotCapacity - 1);
    }
    ElementSlot& slot = fElementSlots[index];
    slot.name = elemDecl->getFullName();
    slot.len = len;
    slot.hash = hash;
    slot.decl = elemDecl;
    slot.attrs = attrs;
    slot.records = records;
    slot.prefixId = 0;
    ++fElementSlotCount;
    return slot;
}

bool StartTagScanner::checkRepeatedQName(XMLScanner& s, RefVectorOf<XMLAttr>& attrList, const XMLCh* attName,
                                      unsigned int attHash, XMLSize_t attCount,
                                      const XMLCh* elemName,
                                      RepeatFilter& repeats)
{
    if (attCount < kDupCheckThreshold) {
        if (!repeats.mayRepeat(attHash))
            return false;
        const unsigned int* hashes = fAttrNameHashList->getRawBuffer();
        for (XMLSize_t index = 0; index < attCount; ++index) {
            if (hashes[index] == attHash
                && XMLString::equals(attrList.elementAt(index)->getQName(), attName)) {
                s.emitError(XMLErrs::AttributeIsAlreadySpecifiedForElement, attName, elemName);
                return true;
            }
        }
        return false;
    }

    // Many attributes: a table of the names seen so far, filled here once
    // and then by the caller with each attribute it stores.
    if (attCount == kDupCheckThreshold) {
        if (!fAttrQNameRegistry)
            fAttrQNameRegistry = new (fMemoryManager)
                RefHashTableOf<XMLAttr, SeededStringHasher>(2 * kDupCheckThreshold + 1, false,
                                                            fMemoryManager);
        else
            fAttrQNameRegistry->removeAll();
        for (XMLSize_t index = 0; index < attCount; ++index) {
            XMLAttr* seen = attrList.elementAt(index);
            fAttrQNameRegistry->put(seen->getQName(), seen);
        }
    }
    if (!fAttrQNameRegistry->containsKey(attName))
        return false;
    s.emitError(XMLErrs::AttributeIsAlreadySpecifiedForElement, attName, elemName);
    return true;
}

void StartTagScanner::checkExpandedNames(XMLScanner& s, RefVectorOf<XMLAttr>& attrList, XMLSize_t attCount,
                                      const XMLElementDecl& elemDecl)
{
    if (attCount <= kDupCheckThreshold) {
        for (XMLSize_t index = 1; index < attCount; ++index) {
            const XMLAttr* curAtt = attrList.elementAt(index);
            for (XMLSize_t prior = 0; prior < index; ++prior) {
                const XMLAttr* priorAtt = attrList.elementAt(prior);
                if (priorAtt->getURIId() == curAtt->getURIId()
                    && XMLString::equals(priorAtt->getName(), curAtt->getName())) {
                    s.emitError(XMLErrs::AttributeIsAlreadySpecifiedForElement, curAtt->getName(),
                              elemDecl.getFullName());
                    break;
                }
            }
        }
        return;
    }

    // Many attributes: sorted by expanded name, so that many of one local
    // name in different namespaces cost no long search. Each attribute after
    // the first of its expanded name is reported, in the tag's order.
    XMLSize_t* order = static_cast<XMLSize_t*>(fMemoryManager->allocate(attCount * sizeof(XMLSize_t)));
    ArrayJanitor<XMLSize_t> janOrder(order, fMemoryManager);
    for (XMLSize_t index = 0; index < attCount; ++index)
        order[index] = index;
    const auto compare = [&attrList](XMLSize_t a, XMLSize_t b) {
        const XMLAttr* left = attrList.elementAt(a);
        const XMLAttr* right = attrList.elementAt(b);
        if (left->getURIId() != right->getURIId())
            return left->getURIId() < right->getURIId() ? -1 : 1;
        return XMLString::compareString(left->getName(), right->getName());
    };
    std::sort(order, order + attCount, [&compare](XMLSize_t a, XMLSize_t b) {
        const int c = compare(a, b);
        return c ? c < 0 : a < b;
    });
    // The repeats, moved to the front of order, then into the tag's order.
    XMLSize_t repeats = 0;
    for (XMLSize_t at = 1; at < attCount; ++at) {
        if (compare(order[at - 1], order[at]) == 0)
            order[repeats++] = order[at];
    }
    std::sort(order, order + repeats);
    for (XMLSize_t i = 0; i < repeats; ++i) {
        const XMLAttr* curAtt = attrList.elementAt(order[i]);
        s.emitError(XMLErrs::AttributeIsAlreadySpecifiedForElement, curAtt->getName(),
                  elemDecl.getFullName());
    }
}

XMLAttr* StartTagScanner::attrAt(ElementSlot& element, XMLSize_t index, unsigned int attHash)
{
    // Attributes are taken in order, so the index is at most one past the end.
    if (index < fAttrNameHashList->size())
        fAttrNameHashList->setElementAt(attHash, index);
    else
        fAttrNameHashList->addElement(attHash);
    if (element.records)
        return element.records->take(index, attHash);
    RefVectorOf<XMLAttr>& attrList = *element.attrs;
    if (index < attrList.size())
        return attrList.elementAt(index);
    XMLAttr* curAtt = new (fMemoryManager) XMLAttr(fMemoryManager);
    attrList.addElement(curAtt);
    return curAtt;
}

void StartTagScanner::reportDeclarationErrors(XMLScanner& s, const bool prefixed, const XMLCh* local,
                                           const XMLCh* value, const XMLCh* qName)
{
    XMLErrs::Codes errors[2];
    const unsigned int count = declarationErrors(
        prefixed, local, local ? XMLString::stringLen(local) : 0, value, XMLString::stringLen(value),
        s.fXMLVersion == XMLReader::V1_1, errors);
    for (unsigned int index = 0; index < count; ++index) {
        if (errors[index] == XMLErrs::InvalidNamespaceValueInPrefixNamespace)
            s.emitError(errors[index], qName);
        else
            s.emitError(errors[index]);
    }
}

void StartTagScanner::bindAttribute(XMLScanner& s, XMLAttr* curAtt)
{
    const XMLCh* attPrefix = curAtt->getPrefix();
    const XMLCh* attLocal = curAtt->getName();
    const XMLCh* attValue = curAtt->getValue();
    if (*attPrefix) {
        if (XMLString::equals(attPrefix, XMLUni::fgXMLString)) {
            curAtt->setURIId(s.fXMLNamespaceId);
        } else if (XMLString::equals(attPrefix, XMLUni::fgXMLNSString)) {
            reportDeclarationErrors(s, true, attLocal, attValue, curAtt->getQName());
            s.fElemStack.addPrefix(attLocal, s.fURIStringPool->addOrFind(attValue));
            curAtt->setURIId(s.fXMLNSNamespaceId);
        } else {
            fAttrNSList->addElement(curAtt);
        }
    } else if (XMLString::equals(attLocal, XMLUni::fgXMLNSString)) {
        reportDeclarationErrors(s, false, nullptr, attValue, curAtt->getQName());
        s.fElemStack.addPrefix(u"", s.fURIStringPool->addOrFind(attValue));
    }
}

void StartTagScanner::bindAppended(XMLScanner& s, RefVectorOf<XMLAttr>& attrList, const XMLSize_t from,
                                const XMLSize_t to)
{
    for (XMLSize_t index = from; index < to; ++index)
        bindAttribute(s, attrList.elementAt(index));
}

void StartTagScanner::growOpenNames(XMLSize_t depth)
{
    XMLSize_t capacity = fOpenNameCapacity ? fOpenNameCapacity : 16;
    while (capacity <= depth)
        capacity *= 2;
    OpenName* fresh = static_cast<OpenName*>(fMemoryManager->allocate(capacity * sizeof(OpenName)));
    std::memset(static_cast<void*>(fresh), 0, capacity * sizeof(OpenName));
    if (fOpenNameCapacity)
        std::memcpy(static_cast<void*>(fresh), fOpenNames, fOpenNameCapacity * sizeof(OpenName));
    fMemoryManager->deallocate(fOpenNames);
    fOpenNames = fresh;
    fOpenNameCapacity = capacity;
}

// Both stay inline in finishStartTag, their one caller.
TARKELC_ALWAYS_INLINE unsigned int
StartTagScanner::attributePrefixURI(XMLScanner& s, const XMLCh* prefix)
{
    XMLUInt64 key = 0;
    XMLSize_t len = 0;
    for (; len < 4 && prefix[len]; ++len)
        key |= XMLUInt64(prefix[len]) << (16 * len);
    if (len == 4 && prefix[4])
        return s.resolvePrefix(prefix, ElemStack::AttributeMode);
    PrefixCacheEntry& entry =
        fPrefixCache[(key * 0x9E3779B97F4A7C15ull) >> (64 - kPrefixCacheBits)];
    // While the id has a binding in scope, that is what s.resolvePrefix gives.
    unsigned int uriId;
    if (entry.key == key && s.fElemStack.boundURI(entry.prefixId, uriId))
        return uriId;
    uriId = s.resolvePrefix(prefix, ElemStack::AttributeMode);
    if (const unsigned int prefixId = s.fElemStack.getPrefixId(prefix)) {
        entry.key = key;
        entry.prefixId = prefixId;
    }
    return uriId;
}

// The URI of a prefixed element's name. The prefix's id in the element
// stack is kept with the element once the prefix is known there: while the
// id has a binding in scope, that is the URI s.resolvePrefix would give.
TARKELC_ALWAYS_INLINE unsigned int
StartTagScanner::elementPrefixURI(XMLScanner& s, const XMLCh* prefix, unsigned int& prefixId)
{
    unsigned int uriId;
    if (prefixId && s.fElemStack.boundURI(prefixId, uriId)
        && !(s.fXMLVersion == XMLReader::V1_1 && uriId == s.fEmptyNamespaceId))
        return uriId;
    if (!prefixId && !XMLString::equals(prefix, XMLUni::fgXMLString)
        && !XMLString::equals(prefix, XMLUni::fgXMLNSString))
        prefixId = s.fElemStack.getPrefixId(prefix);
    return s.resolvePrefix(prefix, ElemStack::ElementMode);
}

template <bool Namespaces, bool Hooked>
TARKELC_ALWAYS_INLINE bool
StartTagScanner::finishStartTag(XMLScanner& s, ElementSlot& element, XMLSize_t attCount, bool expandedCheckNeeded,
                             bool isEmpty, bool isRoot, bool& gotData)
{
    XMLElementDecl* elemDecl = element.decl;
    RefVectorOf<XMLAttr>& attrList = *element.attrs;
    if (Hooked) {
        // The hook's attributes take the next places, from the cache.
        struct More : StartTagAttrs {
            More(StartTagScanner& scanner, ElementSlot& element, XMLSize_t count)
                : fScanner(scanner), fElement(element), fCount(count)
            {
            }
            XMLAttr& addAttribute(const XMLCh* qName) override
            {
                const unsigned int hash =
                    hashName(qName, XMLString::stringLen(qName));
                return *fScanner.attrAt(fElement, fCount++, hash);
            }
            StartTagScanner& fScanner;
            ElementSlot& fElement;
            XMLSize_t fCount;
        } more(*this, element, attCount);
        fStartTagHook->tagEnd(*elemDecl, attrList, attCount, isEmpty, more);
        if (more.fCount > attCount) {
            if (Namespaces)
                bindAppended(s, attrList, attCount, more.fCount);
            expandedCheckNeeded = true;
            attCount = more.fCount;
        }
    }
    unsigned int uriId = s.fEmptyNamespaceId;
    const XMLCh* elemPrefix = nullptr;
    if (Namespaces) {
        // Declarations may follow the attributes that use them.
        const XMLSize_t toResolve = fAttrNSList->size();
        for (XMLSize_t index = 0; index < toResolve; ++index) {
            XMLAttr* curAtt = fAttrNSList->elementAt(index);
            curAtt->setURIId(attributePrefixURI(s, curAtt->getPrefix()));
        }
        // One attribute repeats nothing.
        if (attCount > 1 && expandedCheckNeeded)
            checkExpandedNames(s, attrList, attCount, *elemDecl);

        elemPrefix = elemDecl->getElementName()->getPrefix();
        if (elemPrefix && *elemPrefix)
            uriId = elementPrefixURI(s, elemPrefix, element.prefixId);
        else if (!s.fElemStack.defaultNamespace(uriId))
            uriId = s.resolvePrefix(elemPrefix, ElemStack::ElementMode);
        s.fElemStack.setCurrentURI(uriId);
    }

    if (isEmpty) {
        s.fElemStack.popTop();
        if (isRoot)
            gotData = false;
    }

    if (s.fDocHandler)
        s.fDocHandler->startElement(*elemDecl, uriId, elemPrefix, attrList, attCount, isEmpty,
                                  isRoot);
    return true;
}

template <bool Namespaces>
TARKELC_ALWAYS_INLINE void
StartTagScanner::setPlainAttr(XMLScanner& s, const PlainTagAttr& att, XMLAttr* curAtt)
{
    const XMLCh* value = att.value;
    XMLSize_t valueLen = att.valueLen;
    if (att.coded) {
        // Decoded text is never longer than its source.
        s.fAttValueBuf.reset();
        if (valueLen > s.fAttValueBuf.getCapacity())
            s.fAttValueBuf.ensureCapacity(valueLen);
        XMLCh* decoded = s.fAttValueBuf.getRawBuffer();
        valueLen = decodePlainValue(att, decoded);
        value = decoded;
    }
    curAtt->set(Namespaces ? s.fEmptyNamespaceId : 0, att.name, att.nameLen,
                Namespaces ? att.colonPos : -1, value, valueLen);
    curAtt->setSpecified(true);
    if (!Namespaces)
        return;
    // What bindAttribute does, for what plainTagAccepted lets
    // through: declarations that raise no error. Unprefixed names other
    // than xmlns need no namespace work; other prefixes are resolved once
    // the tag is read.
    if (att.colonPos < 0) {
        if (att.nameLen == 5 && spanIs(att.name, 5, XMLUni::fgXMLNSString))
            s.fElemStack.addPrefix(u"", s.fURIStringPool->addOrFind(curAtt->getValue()));
    } else if (att.colonPos == 5 && spanIs(att.name, 5, XMLUni::fgXMLNSString)) {
        s.fElemStack.addPrefix(curAtt->getName(), s.fURIStringPool->addOrFind(curAtt->getValue()));
        curAtt->setURIId(s.fXMLNSNamespaceId);
    } else if (att.colonPos == 3 && spanIs(att.name, 3, XMLUni::fgXMLString)) {
        curAtt->setURIId(s.fXMLNamespaceId);
    } else {
        fAttrNSList->addElement(curAtt);
    }
}

template <bool Namespaces, bool Hooked>
TARKELC_ALWAYS_INLINE bool StartTagScanner::scanPlainStartTag(XMLScanner& s, bool& gotData)
{
    XMLReader* reader = s.fReaderMgr.getCurrentReader();
    if (!reader)
        return false;
    PlainStartTag& tag = *fPlainTag;
    if (!scanPlain<Namespaces>(reader->window(), reader->charTable(), tag,
                                                s.fTextRunRefs))
        return false;
    assert(plainTagReadsTheSame(reader->window(), reader->charTable(), tag,
                                                 Namespaces));
    // What the general code would report goes its way, so that the report
    // comes where it finds it.
    bool prefixed;
    if (!plainTagAccepted<Namespaces>(tag, s.fXMLVersion == XMLReader::V1_1,
                                                       prefixed))
        return false;
    const XMLSize_t attCount = tag.attCount;

    const bool isRoot = s.fElemStack.isEmpty();
    ElementSlot& element = elementFor(s, tag.name, tag.nameLen, tag.hash, Namespaces);
    XMLElementDecl* elemDecl = element.decl;
    if (Hooked && !fStartTagHook->acceptsPlainTag(*elemDecl))
        return false;
    reader->takeWindow(tag.end, tag.lineStart, tag.lineFeeds);
    gotData = true;
    RefVectorOf<XMLAttr>* attrList = element.attrs;
    noteOpen(s.fElemStack.addNameLevel(elemDecl, reader->getReaderNum()), element);
    if (Namespaces)
        fAttrNSList->removeAllElements();

    // The names of the last tag of the element again at the same places:
    // the records the list holds serve as they are.
    if (AttrRecords* const records = element.records) {
        if (records->sameShape(attCount, [&](XMLSize_t at) { return tag.attrs[at].hash; })) {
            for (XMLSize_t index = 0; index < attCount; ++index)
                setPlainAttr<Namespaces>(s, tag.attrs[index], records->lastAt(index));
        } else {
            for (XMLSize_t index = 0; index < attCount; ++index)
                setPlainAttr<Namespaces>(s, tag.attrs[index],
                                         records->take(index, tag.attrs[index].hash));
            records->noteShape(attCount);
        }
    } else {
        for (XMLSize_t index = 0; index < attCount; ++index) {
            const PlainTagAttr& att = tag.attrs[index];
            setPlainAttr<Namespaces>(s, att, index < attrList->size()
                                              ? attrList->elementAt(index)
                                              : attrAt(element, index, att.hash));
        }
    }
    if (Hooked) {
        for (XMLSize_t index = 0; index < attCount; ++index)
            fStartTagHook->attribute(*elemDecl, *attrList->elementAt(index), index);
    }
    return finishStartTag<Namespaces, Hooked>(s, element, attCount, prefixed, tag.isEmpty, isRoot,
                                              gotData);
}

// Both start-tag forms, after the '<'. The namespace form reads qualified
// names, binds the xmlns attributes on the element's level and resolves
// the prefixes once every declaration of the tag has been seen.
template <bool Namespaces, bool Hooked>
bool StartTagScanner::scanStartTag(XMLScanner& s, bool& gotData)
{
    return scanPlainStartTag<Namespaces, Hooked>(s, gotData)
           || scanGeneralStartTag<Namespaces, Hooked>(s, gotData);
}

template <bool Namespaces, bool Hooked>
bool StartTagScanner::scanGeneralStartTag(XMLScanner& s, bool& gotData)
{
    gotData = true;

    int colonPosition = -1;
    const bool validName = Namespaces ? s.fReaderMgr.getQName(s.fQNameBuf, colonPosition)
                                      : s.fReaderMgr.getName(s.fQNameBuf);
    if (!validName) {
        if (Namespaces && !s.fQNameBuf.isEmpty())
            s.emitError(XMLErrs::InvalidElementName, s.fQNameBuf.getRawBuffer());
        else
            s.emitError(XMLErrs::ElementNameExpected);
        s.fReaderMgr.skipUntilIn(u"<");
        return false;
    }

    const bool isRoot = s.fElemStack.isEmpty();
    if (Namespaces)
        s.fReaderMgr.skipPastSpaces();

    const XMLCh* qName = s.fQNameBuf.getRawBuffer();
    ElementSlot& element = elementFor(s, qName, s.fQNameBuf.getLen(),
                                      hashName(qName, s.fQNameBuf.getLen()), Namespaces);
    XMLElementDecl* elemDecl = element.decl;
    RefVectorOf<XMLAttr>* attrList = element.attrs;
    const XMLCh* elemName = elemDecl->getFullName();
    noteOpen(s.fElemStack.addLevel(elemDecl, s.fReaderMgr.getCurrentReaderNum()), element);
    if (!Namespaces)
        s.fReaderMgr.skipPastSpaces();
    if (Namespaces)
        fAttrNSList->removeAllElements();

    bool isEmpty = false;
    XMLSize_t attCount = 0;
    // Unprefixed attributes all have the empty namespace, so their expanded
    // names repeat only where their qualified names do, and a repeat there
    // is reported by both checks; a tag with neither skips the second one.
    bool expandedCheckNeeded = false;
    RepeatFilter repeats;
    while (true) {
        XMLCh nextCh = s.fReaderMgr.peekNextChar();

        if (attCount && nextCh != u'/' && nextCh != u'>') {
            if (s.fReaderMgr.getCurrentReader()->isWhitespace(nextCh))
                s.fReaderMgr.skipPastSpaces();
            else
                s.emitError(XMLErrs::WhitespaceExpected);
            nextCh = s.fReaderMgr.peekNextChar();
        }

        if (!s.fReaderMgr.getCurrentReader()->isSpecialStartTagChar(nextCh)) {
            // An attribute.
            const bool validAttName = Namespaces ? s.fReaderMgr.getQName(s.fAttNameBuf, colonPosition)
                                                 : s.fReaderMgr.getName(s.fAttNameBuf);
            if (!validAttName) {
                if (Namespaces && !s.fAttNameBuf.isEmpty())
                    s.emitError(XMLErrs::InvalidAttributeName, s.fAttNameBuf.getRawBuffer());
                else
                    s.emitError(XMLErrs::AttributeNameExpected);
                s.fReaderMgr.skipPastChar(u'>');
                return false;
            }
            const XMLCh* attName = s.fAttNameBuf.getRawBuffer();

            if (!s.scanEq()) {
                s.emitError(XMLErrs::EqualSignExpected);
                const XMLCh chFound = s.fReaderMgr.skipUntilInOrWS(u"'\"></");
                if (chFound == u'>' || chFound == u'/')
                    continue;
                if (chFound != u'\'' && chFound != u'"'
                    && !s.fReaderMgr.getCurrentReader()->isWhitespace(chFound)) {
                    if (chFound == u'<')
                        s.emitError(XMLErrs::UnterminatedStartTag, elemName);
                    return false;
                }
            }

            const unsigned int attHash = hashName(attName, s.fAttNameBuf.getLen());
            if (checkRepeatedQName(s, *attrList, attName, attHash, attCount, elemName, repeats))
                expandedCheckNeeded = true;
            if (colonPosition >= 0)
                expandedCheckNeeded = true;

            s.fReaderMgr.skipPastSpaces();
            if (!scanAttValue(s, attName, s.fAttValueBuf)) {
                s.emitError(XMLErrs::AttributeValueExpected);
                const XMLCh chFound = s.fReaderMgr.skipUntilInOrWS(u"></");
                if (chFound != u'>' && chFound != u'/'
                    && !s.fReaderMgr.getCurrentReader()->isWhitespace(chFound)) {
                    if (chFound == u'<')
                        s.emitError(XMLErrs::UnterminatedStartTag, elemName);
                    return false;
                }
                // The attribute is kept with what was read.
            }

            // Reuse the attribute objects of earlier tags.
            XMLAttr* curAtt = attrAt(element, attCount, attHash);
            // Without namespaces a colon is just part of the name.
            curAtt->set(Namespaces ? s.fEmptyNamespaceId : 0, attName, s.fAttNameBuf.getLen(),
                        Namespaces ? colonPosition : -1, s.fAttValueBuf.getRawBuffer(),
                        s.fAttValueBuf.getLen());
            curAtt->setSpecified(true);
            if (attCount >= kDupCheckThreshold)
                fAttrQNameRegistry->put(curAtt->getQName(), curAtt);

            if (Namespaces)
                bindAttribute(s, curAtt);
            if (Hooked)
                fStartTagHook->attribute(*elemDecl, *curAtt, attCount);
            ++attCount;
            continue;
        }

        if (s.atEndOfInput(nextCh))
            ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndOfInput,
                               fMemoryManager);

        if (nextCh == u'/') {
            s.fReaderMgr.getNextChar();
            isEmpty = true;
            if (!s.fReaderMgr.skippedChar(u'>'))
                s.emitError(XMLErrs::UnterminatedStartTag, elemName);
            break;
        }
        if (nextCh == u'>') {
            s.fReaderMgr.getNextChar();
            break;
        }
        if (nextCh == u'<') {
            // The next markup starts here.
            s.emitError(XMLErrs::UnterminatedStartTag, elemName);
            break;
        }
        if (nextCh == u'\'' || nextCh == u'"') {
            s.emitError(XMLErrs::AttributeNameExpected);
            s.fReaderMgr.getNextChar();
            s.fReaderMgr.skipQuotedString(nextCh);
            s.fReaderMgr.skipPastSpaces();
            continue;
        }
        // Any other special character (U+0000) cannot be part of a tag;
        // step over it so the loop moves on.
        XMLCh hex[16];
        s.formatHex(nextCh, hex, 15);
        s.emitError(XMLErrs::InvalidCharacter0x, hex);
        s.fReaderMgr.getNextChar();
    }

    return finishStartTag<Namespaces, Hooked>(s, element, attCount, expandedCheckNeeded, isEmpty, isRoot,
                                      gotData);
}



bool StartTagScanner::scanAttValue(XMLScanner& s, const XMLCh* attrName, XMLBuffer& toFill)
{
    toFill.reset();
    XMLCh quoteCh;
    if (!s.fReaderMgr.skipIfQuote(quoteCh))
        return false;

    const XMLSize_t curReader = s.fReaderMgr.getCurrentReaderNum();
    bool gotLeadingSurrogate = false;
    while (true) {
        try {
            while (true) {
                // Runs that need no test are moved in bulk.
                if (!gotLeadingSurrogate)
                    s.fReaderMgr.movePlainAttValueChars(toFill, quoteCh);
                XMLCh nextCh = s.fReaderMgr.getNextChar();

                // Fast path: plain content needs no test (it holds no '&',
                // '<', line end, surrogate or illegal character); of white
                // space only the tab can be in it.
                if (!gotLeadingSurrogate && nextCh != quoteCh
                    && s.fReaderMgr.getCurrentReader()->isPlainContentChar(nextCh)) {
                    toFill.append(nextCh == u'\t' ? u' ' : nextCh);
                    continue;
                }

                XMLCh secondCh = 0;
                bool escaped = false;

                if (nextCh == quoteCh) {
                    const XMLSize_t atReader = s.fReaderMgr.getCurrentReaderNum();
                    if (atReader == curReader) {
                        if (gotLeadingSurrogate)
                            s.emitError(XMLErrs::LeadingSurrogateCharacterIsNotFollowed);
                        return true;
                    }
                    if (atReader < curReader) {
                        // The entity the value started in has ended.
                        s.emitError(XMLErrs::PartialMarkupInEntityValue);
                        return false;
                    }
                    // A quote from a deeper entity is data.
                }

                if (nextCh == u'&') {
                    if (s.scanEntityRef(true, nextCh, secondCh, escaped) != XMLScanner::EntityReturned) {
                        gotLeadingSurrogate = false;
                        continue;
                    }
                } else {
                    if (s.atEndOfInput(nextCh))
                        ThrowXMLwithMemMgr(UnexpectedEOFException,
                                           XMLExcepts::UnexpectedEndOfInput, fMemoryManager);
                    s.checkDataChar(nextCh, gotLeadingSurrogate, attrName);
                }

                // Only the four white space characters become spaces: a NEL
                // or LSEP here came from a reference in an entity's text.
                if (!escaped) {
                    if (nextCh == u'<')
                        s.emitError(XMLErrs::CharacterCannotBeUsedInAttribute, attrName);
                    else if (nextCh == 0x20 || nextCh == 0x09 || nextCh == 0x0A || nextCh == 0x0D)
                        nextCh = u' ';
                }

                toFill.append(nextCh);
                if (secondCh)
                    toFill.append(secondCh);
            }
        } catch (const EndOfEntityException&) {
            // The value goes on in the entity that contained the reference.
        }
    }
}

template bool StartTagScanner::scanStartTag<false, false>(XMLScanner&, bool&);
template bool StartTagScanner::scanStartTag<true, false>(XMLScanner&, bool&);
template bool StartTagScanner::scanStartTag<false, true>(XMLScanner&, bool&);
template bool StartTagScanner::scanStartTag<true, true>(XMLScanner&, bool&);

} // namespace tarkelc_3_1
