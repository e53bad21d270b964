#include <tarkelc/validators/datatype/StringDatatypeValidator.hpp>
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
// `collapsed` also no leading, trailing or doubled space. One pass with no
// branch on the characters but the end: words and spaces alternate at
// random, so branches on them would be guesses.
bool isWhiteSpaceNormal(const XMLCh* const text, const bool collapsed)
{
    if (!text)
        return true;
    unsigned bad = 0;
    // A leading space counts as the second of two.
    unsigned prevSpace = collapsed && *text;
    const unsigned spaceCounts = collapsed;
    for (const XMLCh* p = text; *p; ++p) {
        const unsigned ch = *p;
        const unsigned space = ch == u' ';
        bad |= (ch - 0x09u < 2u) | (ch == 0x0Du) | (space & prevSpace);
        prevSpace = space & spaceCounts;
    }
    return !(bad | prevSpace);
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
