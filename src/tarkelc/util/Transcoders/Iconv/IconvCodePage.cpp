#include <tarkelc/util/Transcoders/Iconv/IconvCodePage.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace tarkelc_3_1 {

namespace {

enum class Probe { Char, Invalid, Incomplete, Empty };

// Converts one short byte sequence from the initial state. units receives
// the number of UTF-16 code units it gave.
Probe convertOne(iconv_t cd, const unsigned char* bytes, size_t n, XMLCh* out, size_t& units)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    size_t inLeft = n;
    char* outp = reinterpret_cast<char*>(out);
    size_t outLeft = 8 * sizeof(XMLCh);
    const size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
    units = (8 * sizeof(XMLCh) - outLeft) / sizeof(XMLCh);
    if (r == static_cast<size_t>(-1))
        return errno == EINVAL ? Probe::Incomplete : Probe::Invalid;
    if (inLeft)
        return Probe::Invalid;
    return units ? Probe::Char : Probe::Empty;
}

bool isSurrogate(XMLCh c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// One code point: a single unit or a surrogate pair. Encodings with bytes
// that decode to several code points get no lengths.
bool oneCharacter(const XMLCh* out, size_t units)
{
    return units == 1 || (units == 2 && out[0] >= 0xD800 && out[0] <= 0xDBFF);
}

struct Closer {
    iconv_t cd;
    ~Closer()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

} // namespace

const char* IconvCodePage::wideName()
{
    return XMLPlatformUtils::fgXMLChBigEndian ? "UTF-16BE" : "UTF-16LE";
}

IconvCodePage::IconvCodePage(MemoryManager* const manager)
    : fKey(nullptr)
    , fIconvName(nullptr)
    , fFromTable(nullptr)
    , fToTable(nullptr)
    , fToSize(0)
    , fHasUndefined(false)
    , fLengths(nullptr)
    , fLengths2(nullptr)
    , fSingles(nullptr)
    , fPairs(nullptr)
    , fMemoryManager(manager)
{
}

IconvCodePage::~IconvCodePage()
{
    fMemoryManager->deallocate(fKey);
    fMemoryManager->deallocate(fIconvName);
    fMemoryManager->deallocate(fFromTable);
    fMemoryManager->deallocate(fToTable);
    fMemoryManager->deallocate(fLengths);
    fMemoryManager->deallocate(fLengths2);
    fMemoryManager->deallocate(fSingles);
    fMemoryManager->deallocate(fPairs);
}

IconvCodePage* IconvCodePage::probe(const XMLCh* const upperName, const char* const iconvName,
                                    MemoryManager* const manager)
{
    Closer toWide{iconv_open(wideName(), iconvName)};
    if (toWide.cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    Closer fromWide{iconv_open(iconvName, wideName())};
    if (fromWide.cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;

    IconvCodePage* page = new (manager) IconvCodePage(manager);
    Janitor<IconvCodePage> janPage(page);
    page->fKey = XMLString::replicate(upperName, manager);
    page->fIconvName = XMLString::replicate(iconvName, manager);
    if (!page->buildTables(toWide.cd, fromWide.cd))
        page->buildLengths(toWide.cd);
    return janPage.release();
}

// A code page is single-byte when every byte on its own either decodes to
// one code unit or is refused, and the 256 bytes decoded in one run give the
// same units (which rules out encodings that combine neighbouring bytes).
bool IconvCodePage::buildTables(void* const toWideV, void* const fromWideV)
{
    iconv_t toWide = static_cast<iconv_t>(toWideV);
    iconv_t fromWide = static_cast<iconv_t>(fromWideV);

    XMLCh* table = static_cast<XMLCh*>(fMemoryManager->allocate(256 * sizeof(XMLCh)));
    ArrayJanitor<XMLCh> janTable(table, fMemoryManager);
    unsigned char run[256];
    size_t runLen = 0;
    bool undefined = false;
    for (unsigned b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        XMLCh out[8];
        size_t units = 0;
        switch (convertOne(toWide, &byte, 1, out, units)) {
        case Probe::Char:
            if (units != 1 || out[0] == kUndefined || isSurrogate(out[0]))
                return false;
            table[b] = out[0];
            run[runLen++] = byte;
            break;
        case Probe::Invalid:
            table[b] = kUndefined;
            undefined = true;
            break;
        default:
            return false;
        }
    }

    XMLCh whole[256];
    {
        iconv(toWide, nullptr, nullptr, nullptr, nullptr);
        char* in = reinterpret_cast<char*>(run);
        size_t inLeft = runLen;
        char* outp = reinterpret_cast<char*>(whole);
        size_t outLeft = sizeof(whole);
        if (iconv(toWide, &in, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft ||
            outLeft != sizeof(whole) - runLen * sizeof(XMLCh))
            return false;
        for (size_t i = 0; i < runLen; ++i) {
            if (whole[i] != table[run[i]])
                return false;
        }
    }

    // The inverse, sorted by character. Byte 0 stays out: a to-table byte of
    // 0 means "absent". Where two bytes decode to one character, the byte
    // iconv itself encodes it to wins.
    XMLTransService::TransRec* to = static_cast<XMLTransService::TransRec*>(
        fMemoryManager->allocate(256 * sizeof(XMLTransService::TransRec)));
    ArrayJanitor<XMLTransService::TransRec> janTo(to, fMemoryManager);
    XMLSize_t n = 0;
    for (unsigned b = 1; b < 256; ++b) {
        if (table[b] != kUndefined)
            to[n++] = {table[b], static_cast<XMLByte>(b)};
    }
    std::sort(to, to + n, [](const XMLTransService::TransRec& a, const XMLTransService::TransRec& c) {
        return a.intCh != c.intCh ? a.intCh < c.intCh : a.extCh < c.extCh;
    });
    XMLSize_t kept = 0;
    for (XMLSize_t i = 0; i < n; ++i) {
        if (kept && to[kept - 1].intCh == to[i].intCh) {
            iconv(fromWide, nullptr, nullptr, nullptr, nullptr);
            XMLCh ch = to[i].intCh;
            char* in = reinterpret_cast<char*>(&ch);
            size_t inLeft = sizeof(ch);
            unsigned char enc[8];
            char* outp = reinterpret_cast<char*>(enc);
            size_t outLeft = sizeof(enc);
            if (iconv(fromWide, &in, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) &&
                sizeof(enc) - outLeft == 1 && enc[0] == to[i].extCh)
                to[kept - 1].extCh = to[i].extCh;
            continue;
        }
        to[kept++] = to[i];
    }

    fFromTable = janTable.release();
    fToTable = janTo.release();
    fToSize = kept;
    fHasUndefined = undefined;
    return true;
}

// Lengths by first byte, then by the first two; a pair that is still
// incomplete is a 3-byte character when some third byte completes it and a
// 4-byte one otherwise. An encoding with bytes that decode to nothing on
// their own (shift sequences), or to more than one code point, gets none.
void IconvCodePage::buildLengths(void* const toWideV)
{
    iconv_t toWide = static_cast<iconv_t>(toWideV);
    unsigned char* lengths = static_cast<unsigned char*>(fMemoryManager->allocate(256));
    ArrayJanitor<unsigned char> janLengths(lengths, fMemoryManager);
    unsigned char* lengths2 = static_cast<unsigned char*>(fMemoryManager->allocate(256 * 256));
    ArrayJanitor<unsigned char> janLengths2(lengths2, fMemoryManager);
    std::memset(lengths2, 0, 256 * 256);
    XMLCh* singles = static_cast<XMLCh*>(fMemoryManager->allocate(256 * sizeof(XMLCh)));
    ArrayJanitor<XMLCh> janSingles(singles, fMemoryManager);
    XMLCh* pairs = static_cast<XMLCh*>(fMemoryManager->allocate(256 * 256 * sizeof(XMLCh)));
    ArrayJanitor<XMLCh> janPairs(pairs, fMemoryManager);
    // Double-byte while every character is one or two bytes giving one unit.
    bool doubleByte = true;
    for (unsigned i = 0; i < 256; ++i)
        singles[i] = kUndefined;
    for (unsigned i = 0; i < 256 * 256; ++i)
        pairs[i] = kUndefined;

    XMLCh out[8];
    size_t units = 0;
    for (unsigned b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        switch (convertOne(toWide, &byte, 1, out, units)) {
        case Probe::Char:
            if (!oneCharacter(out, units))
                return;
            lengths[b] = 1;
            if (units == 1 && out[0] != kUndefined)
                singles[b] = out[0];
            else
                doubleByte = false;
            break;
        case Probe::Invalid:
            lengths[b] = 0;
            break;
        case Probe::Incomplete:
            lengths[b] = 2;
            break;
        case Probe::Empty:
            return;
        }
    }
    // Encodings of two- or four-byte units (UTF-16 and UTF-32 under names
    // of iconv's own) have no one-byte characters at all, and would take
    // millions of probes; they, and any encoding with more incomplete pairs
    // than kMaxLongPairs, go one character at a time instead.
    const unsigned kMaxLongPairs = 2048;
    unsigned longPairs = 0;
    if (std::count(lengths, lengths + 256, 2) == 256)
        return;
    for (unsigned b = 0; b < 256; ++b) {
        if (lengths[b] != 2)
            continue;
        for (unsigned x = 0; x < 256; ++x) {
            unsigned char seq[3] = {static_cast<unsigned char>(b), static_cast<unsigned char>(x), 0};
            unsigned char len = 0;
            switch (convertOne(toWide, seq, 2, out, units)) {
            case Probe::Char:
                if (!oneCharacter(out, units))
                    return;
                len = 2;
                if (units == 1 && out[0] != kUndefined)
                    pairs[b * 256 + x] = out[0];
                else
                    doubleByte = false;
                break;
            case Probe::Incomplete: {
                if (++longPairs > kMaxLongPairs)
                    return;
                bool longer = false;
                for (unsigned y = 0; y < 256 && len == 0; ++y) {
                    seq[2] = static_cast<unsigned char>(y);
                    const Probe p = convertOne(toWide, seq, 3, out, units);
                    if (p == Probe::Empty || (p == Probe::Char && !oneCharacter(out, units)))
                        return;
                    if (p == Probe::Char)
                        len = 3;
                    else if (p == Probe::Incomplete)
                        longer = true;
                }
                if (!len && longer)
                    len = 4;
                if (len)
                    doubleByte = false;
                break;
            }
            case Probe::Empty:
                return;
            default:
                break;
            }
            lengths2[b * 256 + x] = len;
        }
    }
    fLengths = janLengths.release();
    fLengths2 = janLengths2.release();
    if (doubleByte) {
        fSingles = janSingles.release();
        fPairs = janPairs.release();
    }
}

unsigned IconvCodePage::charLength(const XMLByte* const src, const XMLSize_t avail) const
{
    const unsigned first = fLengths[src[0]];
    if (first != 2)
        return first;
    if (avail < 2)
        return kNeedMore;
    return fLengths2[src[0] * 256u + src[1]];
}

} // namespace tarkelc_3_1
