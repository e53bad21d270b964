#include <tarkelc/validators/datatype/StringDatatypeValidator.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/InvalidDatatypeFacetException.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

StringDatatypeValidator::StringDatatypeValidator(MemoryManager* const manager)
    : AbstractStringValidator(nullptr, nullptr, 0, String, manager)
{
    setWhiteSpace(PRESERVE);
}

StringDatatypeValidator::StringDatatypeValidator(DatatypeValidator* const baseValidator,
                                                 RefHashTableOf<KVStringPair>* const facets,
                                                 RefArrayVectorOf<XMLCh>* const enums,
                                                 const int finalSet, MemoryManager* const manager)
    : AbstractStringValidator(baseValidator, facets, finalSet, String, manager)
{
    setWhiteSpace(PRESERVE);
    init(enums, manager);
}

StringDatatypeValidator::StringDatatypeValidator(DatatypeValidator* const baseValidator,
                                                 RefHashTableOf<KVStringPair>* const facets,
                                                 const int finalSet, const ValidatorType type,
                                                 MemoryManager* const manager)
    : AbstractStringValidator(baseValidator, facets, finalSet, type, manager)
{
    setWhiteSpace(PRESERVE);
}

StringDatatypeValidator::~StringDatatypeValidator() = default;

DatatypeValidator* StringDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                                        RefArrayVectorOf<XMLCh>* const enums,
                                                        const int finalSet,
                                                        MemoryManager* const manager)
{
    return new (manager) StringDatatypeValidator(this, facets, enums, finalSet, manager);
}

void StringDatatypeValidator::assignAdditionalFacet(const XMLCh* const key,
                                                    const XMLCh* const value,
                                                    MemoryManager* const manager)
{
    if (!XMLString::equals(key, fgWhiteSpace))
        ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, XMLExcepts::InvalidFacetTag, key,
                            manager);
    if (XMLString::equals(value, fgPreserve))
        setWhiteSpace(PRESERVE);
    else if (XMLString::equals(value, fgReplace))
        setWhiteSpace(REPLACE);
    else if (XMLString::equals(value, fgCollapse))
        setWhiteSpace(COLLAPSE);
    else
        ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, XMLExcepts::WhiteSpaceValueMustBeOneOf,
                            value, manager);
    setFacetsDefined(FACET_WHITESPACE);
}

void StringDatatypeValidator::inheritAdditionalFacet()
{
    if (!fBaseValidator)
        return;
    if ((fBaseValidator->getFacetsDefined() & FACET_WHITESPACE) &&
        !(getFacetsDefined() & FACET_WHITESPACE)) {
        setWhiteSpace(fBaseValidator->getWSFacet());
        setFacetsDefined(FACET_WHITESPACE);
    }
}

void StringDatatypeValidator::checkAdditionalFacetConstraints(MemoryManager* const manager) const
{
    if (!fBaseValidator)
        return;
    const int baseFacets = fBaseValidator->getFacetsDefined();
    if (!(getFacetsDefined() & FACET_WHITESPACE) || !(baseFacets & FACET_WHITESPACE))
        return;
    const short baseWS = fBaseValidator->getWSFacet();
    const short thisWS = getWSFacet();
    if (baseWS == COLLAPSE && (thisWS == PRESERVE || thisWS == REPLACE))
        ThrowXMLwithMemMgr(InvalidDatatypeFacetException,
                           XMLExcepts::WhiteSpaceValueIsPreserveOrReplace, manager);
    if (baseWS == REPLACE && thisWS == PRESERVE)
        ThrowXMLwithMemMgr(InvalidDatatypeFacetException,
                           XMLExcepts::WhiteSpaceValueIsPreserveWhileBase, manager);
    if ((fBaseValidator->getFixed() & FACET_WHITESPACE) && thisWS != baseWS)
        ThrowXMLwithMemMgr2(InvalidDatatypeFacetException,
                            XMLExcepts::WhiteSpaceValueMustBeEqualTo, getWSstring(thisWS),
                            getWSstring(baseWS), manager);
}

namespace {

// Whether `text` holds no tab, line feed or carriage return, and when
// `collapsed` also no leading, trailing or doubled space. Words and spaces
// alternate at random, so the tests have no branch on the characters:
// texts of 4 to 16 units in one step, longer ones eight units at once
// once the length is known, the last block overlapping the one before it,
// and one unit at a time for the shortest.
bool isWhiteSpaceNormal(const XMLCh* const text, const bool collapsed)
{
    if (!text)
        return true;
    const XMLSize_t len = HotPath::stringLength(text);
    if (len == 0)
        return true;
#if TARKELC_SSE2
    if (len >= 4 && len <= 16) {
        using namespace HotPath;
        // Four runs of four units, as bytes: 0-3, q to q+3, len-4-q to
        // len-1-q and len-4 to len-1, which cover the text with no branch on
        // its length (q is 4 from eight units on). Units above 0xFF become
        // bytes that are no white space.
        const XMLSize_t q = len >= 8 ? 4 : len - 4;
        const Block v = narrowPair(loadFourAndFour(text, text + q),
                                   loadFourAndFour(text + len - 4 - q, text + len - 4));
        const auto unitBits = [&](const Block hits) {
            const unsigned m = laneMask(hits);
            return (m & 0xFu) | ((m >> 4 & 0xFu) << q) | ((m >> 8 & 0xFu) << (len - 4 - q)) |
                   ((m >> 12 & 0xFu) << (len - 4));
        };
        const unsigned spaces = unitBits(equalBytes(v, bytes(' ')));
        const unsigned controls = unitBits(either(
            either(equalBytes(v, bytes(0x09)), equalBytes(v, bytes(0x0A))), equalBytes(v, bytes(0x0D))));
        const unsigned misplaced = (spaces & (spaces << 1)) | (spaces & 1u) | (spaces >> (len - 1));
        return !(controls | (collapsed ? misplaced : 0u));
    }
#endif
    unsigned bad = collapsed && (text[0] == u' ' || text[len - 1] == u' ');
#if TARKELC_SSE2
    if (len >= 8) {
        using namespace HotPath;
        const Block space = units(u' ');
        const Block tab = units(0x09);
        const Block lineFeed = units(0x0A);
        const Block carriageReturn = units(0x0D);
        // laneMask gives two bits per unit; doubled spaces are a space bit
        // with the same bit of the unit before it set.
        const unsigned spaceBits = collapsed ? 0xFFFFu : 0u;
        for (XMLSize_t at = 0;; at += 8) {
            if (at + 8 > len)
                at = len - 8;
            const Block v = load(text + at);
            const unsigned spaces = laneMask(equal(v, space)) & spaceBits;
            const unsigned before = at && text[at - 1] == u' ' ? 3u : 0u;
            bad |= laneMask(either(either(equal(v, tab), equal(v, lineFeed)),
                                   equal(v, carriageReturn)));
            bad |= spaces & ((spaces << 2) | before);
            if (at + 8 >= len)
                break;
        }
        return !bad;
    }
#endif
    unsigned prevSpace = 0;
    const unsigned spaceCounts = collapsed;
    for (XMLSize_t i = 0; i < len; ++i) {
        const unsigned ch = text[i];
        const unsigned isSpace = ch == u' ';
        bad |= (ch - 0x09u < 2u) | (ch == 0x0Du) | (isSpace & prevSpace);
        prevSpace = isSpace & spaceCounts;
    }
    return !bad;
}

} // namespace

void StringDatatypeValidator::checkAdditionalFacet(const XMLCh* const content,
                                                   MemoryManager* const manager) const
{
    if (!(getFacetsDefined() & FACET_WHITESPACE) || getWSFacet() == PRESERVE)
        return;
    const bool collapse = getWSFacet() == COLLAPSE;
    if (isWhiteSpaceNormal(content, collapse))
        return;
    if (!collapse)
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException,
                            XMLExcepts::ValueIsNotWhitespaceReplaced, content, manager);
    ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueIsNotWhitespaceCollapsed,
                        content, manager);
}

void StringDatatypeValidator::checkValueSpace(const XMLCh* const, MemoryManager* const) {}

} // namespace tarkelc_3_1
