/*
 * Keeps a set of code points as a flat array of inclusive start and end values and does set
 * arithmetic on it. Additions may arrive in any order; two flags record whether the array is still
 * sorted and compacted, and operations that need this restore it first. Set operations write into
 * a new array and swap it in, while createMap adds a bitmap for low code points that later changes
 * invalidate. A cached case-insensitive twin is dropped in the same way when ranges are added or
 * combined. Lookups never reorder the array, so they fall back to a linear scan when it is not in
 * order.
 */
#include <tarkelc/util/regx/RangeToken.hpp>

#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/regx/TokenFactory.hpp>

#include <algorithm>
#include <cstring>

namespace tarkelc_3_1 {

namespace {

// Case partners beyond ASCII, sorted by the first column.
const XMLInt32 kExtraCase[][2] = {
    {0x0049, 0x0130}, {0x0049, 0x0131}, {0x004B, 0x212A}, {0x0053, 0x017F}, {0x0069, 0x0130},
    {0x0069, 0x0131}, {0x006B, 0x212A}, {0x0073, 0x017F}, {0x00C5, 0x212B}, {0x00E5, 0x212B},
    {0x01C4, 0x01C5}, {0x01C6, 0x01C5}, {0x01C7, 0x01C8}, {0x01C9, 0x01C8}, {0x01CA, 0x01CB},
    {0x01CC, 0x01CB}, {0x01F1, 0x01F2}, {0x01F3, 0x01F2}, {0x0392, 0x03D0}, {0x0395, 0x03F5},
    {0x0398, 0x03D1}, {0x0398, 0x03F4}, {0x0399, 0x0345}, {0x0399, 0x1FBE}, {0x039A, 0x03F0},
    {0x039C, 0x00B5}, {0x03A0, 0x03D6}, {0x03A1, 0x03F1}, {0x03A3, 0x03C2}, {0x03A6, 0x03D5},
    {0x03A9, 0x2126}, {0x03B2, 0x03D0}, {0x03B5, 0x03F5}, {0x03B8, 0x03D1}, {0x03B8, 0x03F4},
    {0x03B9, 0x0345}, {0x03B9, 0x1FBE}, {0x03BA, 0x03F0}, {0x03BC, 0x00B5}, {0x03C0, 0x03D6},
    {0x03C1, 0x03F1}, {0x03C3, 0x03C2}, {0x03C6, 0x03D5}, {0x03C9, 0x2126}, {0x1E60, 0x1E9B},
    {0x1E61, 0x1E9B}};

} // namespace

// No array is allocated until the first range arrives. fMaxCount already holds the capacity to use
// then, counted in values like fElemCount: 16 values are room for 8 ranges.
RangeToken::RangeToken(tokType type, MemoryManager* manager)
    : Token(type, manager), fNonMapIndex(0), fElemCount(0), fMaxCount(INITIALSIZE),
      fRanges(nullptr), fCaseIToken(nullptr), fSorted(false), fCompacted(false), fMapped(false)
{
    std::memset(fMap, 0, sizeof(fMap));
}

// Frees the range array only. The twin in fCaseIToken is a plain pointer and is not deleted here.
RangeToken::~RangeToken()
{
    if (fRanges)
        fMemoryManager->deallocate(fRanges);
}

void RangeToken::expand(XMLSize_t length)
{
    XMLSize_t newMax = fElemCount + length;
    // Growing by a quarter keeps repeated additions from reallocating each time. With 16 values
    // and length 2, 18 are needed but 20 are allocated; with 4 values the exact need of 6 wins
    // over 5.
    const XMLSize_t grown = fElemCount + fElemCount / 4;
    if (grown > newMax)
        newMax = grown;
    XMLInt32* ranges = (XMLInt32*)fMemoryManager->allocate(newMax * sizeof(XMLInt32));
    if (fRanges) {
        std::memcpy(ranges, fRanges, fElemCount * sizeof(XMLInt32));
        fMemoryManager->deallocate(fRanges);
    }
    fRanges = ranges;
    fMaxCount = newMax;
}

// Takes ownership of ranges, which must come from fMemoryManager. The sorted and compacted flags
// are left alone, so callers must pass pairs that are in order and do not touch.
void RangeToken::replaceRanges(XMLInt32* ranges, XMLSize_t count, XMLSize_t capacity)
{
    if (fRanges)
        fMemoryManager->deallocate(fRanges);
    fRanges = ranges;
    fElemCount = count;
    fMaxCount = capacity;
    fMapped = false;
}

// Ranges that start after the last one keep the array sorted; any other is
// appended and sorted later, so building a large class stays linear.
void RangeToken::addRange(XMLInt32 start, XMLInt32 end)
{
    fCaseIToken = nullptr;
    // Reversed bounds are accepted and swapped, so a pair in the array has start <= end.
    if (start > end)
        std::swap(start, end);
    fMapped = false;
    if (fElemCount == 0) {
        // An array can already exist with no elements in it, after a set operation with an empty
        // result; it is then reused.
        if (!fRanges)
            fRanges = (XMLInt32*)fMemoryManager->allocate(fMaxCount * sizeof(XMLInt32));
        fRanges[0] = start;
        fRanges[1] = end;
        fElemCount = 2;
        fSorted = true;
        fCompacted = true;
        return;
    }
    const XMLInt32 lastEnd = fRanges[fElemCount - 1];
    // A range that directly follows the last one extends it: 5-6 followed by 7-9 becomes 5-9. The
    // array stays compacted and does not grow.
    if (fSorted && lastEnd + 1 == start) {
        fRanges[fElemCount - 1] = end;
        return;
    }
    if (fElemCount + 2 > fMaxCount)
        expand(2);
    // Order survives only if a gap separates the new range from the last. After 0x30-0x39, a start
    // of 0x41 keeps both flags, while a start of 0x35 clears them.
    if (!fSorted || start <= lastEnd + 1) {
        fSorted = false;
        fCompacted = false;
    }
    fRanges[fElemCount++] = start;
    fRanges[fElemCount++] = end;
}

void RangeToken::sortRanges()
{
    if (fSorted || fElemCount <= 2) {
        fSorted = true;
        return;
    }
    struct Pair {
        XMLInt32 s, e;
    };
    // A pair is two adjacent XMLInt32 values, so the flat array can be sorted in place as an array
    // of pairs. Equal starts are ordered by end.
    Pair* pairs = reinterpret_cast<Pair*>(fRanges);
    std::sort(pairs, pairs + fElemCount / 2, [](const Pair& a, const Pair& b) {
        return a.s != b.s ? a.s < b.s : a.e < b.e;
    });
    fSorted = true;
}

// Works in place, since out never passes i. It relies on sorted input, because each range is
// compared only with the last one written.
void RangeToken::doCompact()
{
    XMLSize_t out = 0;
    for (XMLSize_t i = 0; i < fElemCount; i += 2) {
        const XMLInt32 s = fRanges[i], e = fRanges[i + 1];
        // The + 1 joins ranges that merely touch. 1-5, 3-9 and 10-12 become 1-12, because 3 <= 6
        // and then 10 <= 10.
        if (out > 0 && s <= fRanges[out - 1] + 1) {
            if (e > fRanges[out - 1])
                fRanges[out - 1] = e;
        } else {
            fRanges[out++] = s;
            fRanges[out++] = e;
        }
    }
    fElemCount = out;
    fCompacted = true;
    // Pair positions may have shifted, so fNonMapIndex can no longer be relied on.
    fMapped = false;
}

void RangeToken::compactRanges()
{
    if (fCompacted || fElemCount <= 2) {
        fCompacted = true;
        return;
    }
    if (!fSorted)
        sortRanges();
    doCompact();
}

void RangeToken::mergeRanges(const Token* tok)
{
    // Ranges of a T_RANGE and a T_NRANGE token mean opposite things, so their arrays cannot simply
    // be joined.
    if (tok->getTokenType() != fTokenType)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::MismatchedTypeInMergeRanges,
                           fMemoryManager);
    const RangeToken* other = static_cast<const RangeToken*>(tok);
    if (other->fElemCount == 0)
        return;
    fCaseIToken = nullptr;
    fMapped = false;
    if (fElemCount + other->fElemCount > fMaxCount || !fRanges) {
        const bool hadNone = !fRanges;
        if (hadNone) {
            fRanges = (XMLInt32*)fMemoryManager->allocate(fMaxCount * sizeof(XMLInt32));
        }
        // The first allocation has the default capacity, which may still be too small for the
        // other token's ranges.
        if (fElemCount + other->fElemCount > fMaxCount)
            expand(other->fElemCount);
    }
    const bool wasEmpty = fElemCount == 0;
    // If the other set begins after this one ends, plain concatenation is already sorted and the
    // sort can be skipped.
    const bool append = wasEmpty || (fSorted && other->fSorted &&
                                     other->fRanges[0] > fRanges[fElemCount - 1]);
    std::memcpy(fRanges + fElemCount, other->fRanges, other->fElemCount * sizeof(XMLInt32));
    fElemCount += other->fElemCount;
    if (wasEmpty) {
        fSorted = other->fSorted;
        fCompacted = other->fCompacted;
    } else if (!append) {
        fSorted = false;
        fCompacted = false;
    } else {
        // Sorted, but the two sets may touch at the seam, for example 1-5 followed by 6-9, so
        // compaction still has to run.
        fCompacted = false;
    }
    sortRanges();
    compactRanges();
}

// Sorts and compacts both operands of a set operation and returns room for
// its result, or null when either operand is empty (nothing to do).
XMLInt32* RangeToken::prepareOperands(RangeToken* tok, XMLSize_t& cap)
{
    // Both operands are reordered in place, including tok, which the caller passed in. The set
    // they describe does not change.
    sortRanges();
    compactRanges();
    tok->sortRanges();
    tok->compactRanges();
    if (fElemCount == 0 || tok->fElemCount == 0)
        return nullptr;
    fCaseIToken = nullptr;
    // Enough for subtraction and intersection alike: the result has at most as many pairs as both
    // operands together. 0-100 minus 10-20 gives 0-9 and 21-100, two pairs from two.
    cap = fElemCount + tok->fElemCount;
    return (XMLInt32*)fMemoryManager->allocate(cap * sizeof(XMLInt32));
}

void RangeToken::subtractRanges(RangeToken* tok)
{
    if (tok->getTokenType() == T_NRANGE) {
        // A - (not B) is A and B.
        RangeToken positive(T_RANGE, fMemoryManager);
        for (XMLSize_t i = 0; i < tok->fElemCount; i += 2)
            positive.addRange(tok->fRanges[i], tok->fRanges[i + 1]);
        intersectRanges(&positive);
        return;
    }
    XMLSize_t cap;
    XMLInt32* result = prepareOperands(tok, cap);
    if (!result)
        return;
    XMLSize_t out = 0;
    XMLSize_t j = 0;
    for (XMLSize_t i = 0; i < fElemCount; i += 2) {
        XMLInt32 s = fRanges[i];
        const XMLInt32 e = fRanges[i + 1];
        // Ranges of tok that end before s cannot affect this or a later range, so j moves past
        // them for good. The inner loop advances k instead, because one range of tok may reach
        // into several of ours.
        while (j < tok->fElemCount && tok->fRanges[j + 1] < s)
            j += 2;
        XMLSize_t k = j;
        while (s <= e) {
            if (k >= tok->fElemCount || tok->fRanges[k] > e) {
                result[out++] = s;
                result[out++] = e;
                break;
            }
            // Here s is the start of what is still uncut. For 10-20 minus 12-14 and 18-25, the
            // first cut writes 10-11 and moves s to 15, the second writes 15-17, and 25 >= 20 ends
            // the loop.
            const XMLInt32 ss = tok->fRanges[k], se = tok->fRanges[k + 1];
            if (ss > s) {
                if (out + 2 > cap)
                    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InternalErrorInSubtractRanges,
                                       fMemoryManager);
                result[out++] = s;
                result[out++] = ss - 1;
            }
            if (se >= e)
                break;
            s = se + 1;
            k += 2;
        }
    }
    replaceRanges(result, out, cap);
}

void RangeToken::intersectRanges(RangeToken* tok)
{
    if (tok->getTokenType() == T_NRANGE) {
        // A and (not B) is A - B.
        RangeToken copy(T_RANGE, fMemoryManager);
        for (XMLSize_t i = 0; i < tok->fElemCount; i += 2)
            copy.addRange(tok->fRanges[i], tok->fRanges[i + 1]);
        // The copy has kind T_RANGE, so subtractRanges works on it directly instead of turning the
        // call back into an intersection.
        subtractRanges(&copy);
        return;
    }
    XMLSize_t cap;
    XMLInt32* result = prepareOperands(tok, cap);
    if (!result)
        return;
    XMLSize_t out = 0, i = 0, j = 0;
    while (i < fElemCount && j < tok->fElemCount) {
        // The overlap of two ranges runs from the later start to the earlier end, and is empty if
        // these cross. 1-10 and 20-30 against 5-25 give 5-10 and then 20-25.
        const XMLInt32 s = std::max(fRanges[i], tok->fRanges[j]);
        const XMLInt32 e = std::min(fRanges[i + 1], tok->fRanges[j + 1]);
        if (s <= e) {
            if (out + 2 > cap)
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InternalErrorInIntersectRanges,
                                   fMemoryManager);
            result[out++] = s;
            result[out++] = e;
        }
        // The range that ends first cannot overlap anything further on the other side, so that one
        // is left behind.
        if (fRanges[i + 1] < tok->fRanges[j + 1])
            i += 2;
        else
            j += 2;
    }
    replaceRanges(result, out, cap);
}

RangeToken* RangeToken::complementRanges(RangeToken* tok, TokenFactory* factory,
                                         MemoryManager* manager)
{
    if (tok->getTokenType() != T_RANGE && tok->getTokenType() != T_NRANGE)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::ArgumentMustBeRangeToken, manager);
    // Compaction matters for the gaps below: two touching ranges would give a gap whose start
    // exceeds its end, and addRange would swap the bounds and add wrong code points.
    tok->sortRanges();
    tok->compactRanges();
    RangeToken* result = factory ? factory->createRange() : new (manager) RangeToken(T_RANGE, manager);
    const XMLSize_t n = tok->fElemCount;
    if (n == 0) {
        result->addRange(0, UTF16_MAX);
        return result;
    }
    if (tok->fRanges[0] > 0)
        result->addRange(0, tok->fRanges[0] - 1);
    // Index i is the end of one range and i + 1 the start of the next. Ranges 0x9-0xA and 0xC-0xD
    // leave the gap 0xB-0xB.
    for (XMLSize_t i = 1; i + 1 < n; i += 2)
        result->addRange(tok->fRanges[i] + 1, tok->fRanges[i + 1] - 1);
    if (tok->fRanges[n - 1] < UTF16_MAX)
        result->addRange(tok->fRanges[n - 1] + 1, UTF16_MAX);
    return result;
}

// Tests the stored ranges only; match applies the inversion for T_NRANGE. Once the bitmap exists,
// the search skips pairs lying wholly below MAPSIZE, so such code points have to be asked through
// match.
bool RangeToken::inRanges(XMLInt32 ch) const
{
    // Binary search over the sorted, compacted pairs from the first one that
    // the bitmap does not cover.
    XMLSize_t lo = fMapped ? fNonMapIndex / 2 : 0, hi = fElemCount / 2;
    // A const method cannot sort, so an unordered array is scanned pair by pair.
    if (!fCompacted || !fSorted) {
        for (XMLSize_t i = 0; i < fElemCount; i += 2)
            if (fRanges[i] <= ch && ch <= fRanges[i + 1])
                return true;
        return false;
    }
    // Finds the first pair whose end is not below ch; ch is in the set exactly when that pair also
    // starts at or before it. For 0x100-0x110 and 0x200-0x210, 0x150 lands on the second pair,
    // which starts too late.
    while (lo < hi) {
        const XMLSize_t mid = (lo + hi) / 2;
        if (fRanges[2 * mid + 1] < ch)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < fElemCount / 2 && fRanges[2 * lo] <= ch;
}

void RangeToken::createMap()
{
    sortRanges();
    compactRanges();
    std::memset(fMap, 0, sizeof(fMap));
    fMapped = true;
    // Holds if every range fits in the bitmap; the search in inRanges then has nothing left to
    // look at.
    fNonMapIndex = fElemCount;
    for (XMLSize_t i = 0; i < fElemCount; i += 2) {
        const XMLInt32 s = fRanges[i], e = fRanges[i + 1];
        if (s >= MAPSIZE) {
            fNonMapIndex = i;
            break;
        }
        // The upper bits select one of eight words and the low five the bit in it: 'A' is 65, so
        // word 2, bit 1.
        for (XMLInt32 c = s; c <= e && c < MAPSIZE; ++c)
            fMap[c >> 5] |= 1u << (c & 31);
        if (e >= MAPSIZE) {
            // A range that crosses the limit is needed in both places: its low part is in the
            // bitmap, and the search must start at this pair to find the rest.
            fNonMapIndex = i;
            break;
        }
    }
}

RangeToken* RangeToken::getCaseInsensitiveToken(TokenFactory* factory)
{
    // The twin is built once and then reused. An empty set, or a call without a factory, returns
    // this token itself.
    if (fCaseIToken || !factory || fElemCount == 0)
        return fCaseIToken ? fCaseIToken : this;
    RangeToken* twin = factory->createRange(fTokenType == T_NRANGE);
    sortRanges();
    compactRanges();
    for (XMLSize_t i = 0; i < fElemCount; i += 2) {
        const XMLInt32 s = fRanges[i], e = fRanges[i + 1];
        // ASCII letters pair with the other case.
        XMLInt32 lo = std::max(s, (XMLInt32)'A'), hi = std::min(e, (XMLInt32)'Z');
        // Only the part of the range inside the letters is shifted. For 0x30-0x43 that part is
        // A-C, which adds a-c.
        if (lo <= hi)
            twin->addRange(lo + 32, hi + 32);
        lo = std::max(s, (XMLInt32)'a');
        hi = std::min(e, (XMLInt32)'z');
        if (lo <= hi)
            twin->addRange(lo - 32, hi - 32);
        // A range can cover several rows, and one code point can have several, so the whole table
        // is checked. A set holding just K gains k above and 0x212A here.
        for (const auto& row : kExtraCase)
            if (row[0] >= s && row[0] <= e)
                twin->addRange(row[1], row[1]);
    }
    // The twin held only the partners so far; this adds the original ranges. The kinds match
    // because the twin was created with the same one.
    twin->mergeRanges(this);
    twin->compactRanges();
    twin->createMap();
    // Linked only now, since addRange and mergeRanges clear the cached pointer. The link runs both
    // ways, so asking the twin returns this token.
    twin->fCaseIToken = this;
    fCaseIToken = twin;
    return twin;
}

} // namespace tarkelc_3_1
