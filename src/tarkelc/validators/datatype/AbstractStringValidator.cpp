#include <tarkelc/validators/datatype/AbstractStringValidator.hpp>
#include <tarkelc/util/InvalidDatatypeFacetException.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {

void sizeText(XMLSize_t value, XMLCh* out, MemoryManager* const manager)
{
    XMLString::binToText(static_cast<unsigned long>(value), out, 30, 10, manager);
}

} // namespace

AbstractStringValidator::AbstractStringValidator(DatatypeValidator* const baseValidator,
                                                 RefHashTableOf<KVStringPair>* const facets,
                                                 const int finalSet, const ValidatorType type,
                                                 MemoryManager* const manager)
    : DatatypeValidator(baseValidator, facets, finalSet, type, manager), fLength(0),
      fMaxLength(0), fMinLength(0), fEnumerationInherited(false), fEnumeration(nullptr)
{
}

AbstractStringValidator::~AbstractStringValidator()
{
    if (!fEnumerationInherited)
        delete fEnumeration;
}

void AbstractStringValidator::setEnumeration(RefArrayVectorOf<XMLCh>* enums, bool inherited)
{
    if (fEnumeration && !fEnumerationInherited)
        delete fEnumeration;
    fEnumeration = enums;
    fEnumerationInherited = inherited;
    setFacetsDefined(FACET_ENUMERATION);
}

void AbstractStringValidator::init(RefArrayVectorOf<XMLCh>* const enums,
                                   MemoryManager* const manager)
{
    if (enums) {
        setEnumeration(enums, false);
        normalizeEnumeration(manager);
    }
    assignFacet(manager);
    inspectFacet(manager);
    inspectFacetBase(manager);
    inheritFacet();
}

void AbstractStringValidator::assignFacet(MemoryManager* const manager)
{
    if (!fFacets)
        return;
    RefHashTableOfEnumerator<KVStringPair> e(fFacets);
    while (e.hasMoreElements()) {
        KVStringPair& pair = e.nextElement();
        const XMLCh* key = pair.getKey();
        const XMLCh* value = pair.getValue();
        if (XMLString::equals(key, fgLength)) {
            fLength = parseFacetSize(value, XMLExcepts::InvalidLengthValue,
                                       XMLExcepts::LengthValueMustBeANon, manager);
            setFacetsDefined(FACET_LENGTH);
        } else if (XMLString::equals(key, fgMinLength)) {
            fMinLength = parseFacetSize(value, XMLExcepts::InvalidMinLengthValue,
                                          XMLExcepts::MinLengthValueMustBeANon, manager);
            setFacetsDefined(FACET_MINLENGTH);
        } else if (XMLString::equals(key, fgMaxLength)) {
            fMaxLength = parseFacetSize(value, XMLExcepts::InvalidMaxLengthValue,
                                          XMLExcepts::MaxLengthValueMustBeANon, manager);
            setFacetsDefined(FACET_MAXLENGTH);
        } else if (XMLString::equals(key, fgPattern)) {
            setPattern(value);
            setFacetsDefined(FACET_PATTERN);
        } else if (XMLString::equals(key, fgFixed)) {
            setFixed(parseFixed(value, manager));
        } else {
            assignAdditionalFacet(key, value, manager);
        }
    }
}

void AbstractStringValidator::inspectFacet(MemoryManager* const manager) const
{
    const int defined = getFacetsDefined();
    if ((defined & FACET_LENGTH) && (defined & FACET_MAXLENGTH))
        ThrowXMLwithMemMgr(InvalidDatatypeFacetException,
                           XMLExcepts::BothLengthAndMaxLengthCannotBe, manager);
    if ((defined & FACET_LENGTH) && (defined & FACET_MINLENGTH))
        ThrowXMLwithMemMgr(InvalidDatatypeFacetException,
                           XMLExcepts::BothLengthAndMinLengthCannotBe, manager);
    if ((defined & FACET_MINLENGTH) && (defined & FACET_MAXLENGTH) && fMinLength > fMaxLength) {
        XMLCh t1[32], t2[32];
        sizeText(fMaxLength, t1, manager);
        sizeText(fMinLength, t2, manager);
        ThrowXMLwithMemMgr2(InvalidDatatypeFacetException,
                            XMLExcepts::MaxLengthValueMustBeGreaterThan, t1, t2, manager);
    }
}

void AbstractStringValidator::inspectLengthFacetsAgainstBase(MemoryManager* const manager)
{
    AbstractStringValidator* base = static_cast<AbstractStringValidator*>(fBaseValidator);
    const int thisFacets = getFacetsDefined();
    const int baseFacets = base->getFacetsDefined();
    const int baseFixed = base->getFixed();
    XMLCh t1[32], t2[32];
    auto fail = [&](XMLExcepts::Codes code, XMLSize_t a, XMLSize_t b) {
        sizeText(a, t1, manager);
        sizeText(b, t2, manager);
        ThrowXMLwithMemMgr2(InvalidDatatypeFacetException, code, t1, t2, manager);
    };
    if ((thisFacets & FACET_LENGTH) && (baseFacets & FACET_MAXLENGTH) &&
        base->fMaxLength < fLength)
        fail(XMLExcepts::LengthValueMustBeLessThan, fLength, base->fMaxLength);
    if ((thisFacets & FACET_LENGTH) && (baseFacets & FACET_MINLENGTH) &&
        fLength < base->fMinLength)
        fail(XMLExcepts::LengthValueMustBeGreaterThan, fLength, base->fMinLength);
    if ((thisFacets & FACET_MAXLENGTH) && (baseFacets & FACET_LENGTH) &&
        fMaxLength < base->fLength)
        fail(XMLExcepts::MaxLengthValueMustBeGreaterThan_153, fMaxLength, base->fLength);
    if ((thisFacets & FACET_MINLENGTH) && (baseFacets & FACET_LENGTH) &&
        base->fLength < fMinLength)
        fail(XMLExcepts::MinLengthValueMustBeLessThan_152, fMinLength, base->fLength);
    if ((thisFacets & FACET_LENGTH) && (baseFacets & FACET_LENGTH) && fLength != base->fLength)
        fail(XMLExcepts::LengthValueMustBeEqualTo, fLength, base->fLength);
    if ((thisFacets & FACET_MINLENGTH) && (baseFacets & FACET_MAXLENGTH) &&
        base->fMaxLength < fMinLength)
        fail(XMLExcepts::MinLengthValueMustBeLessThan, fMinLength, base->fMaxLength);
    if ((thisFacets & FACET_MINLENGTH) && (baseFacets & FACET_MINLENGTH)) {
        if (baseFixed & FACET_MINLENGTH) {
            if (fMinLength != base->fMinLength)
                fail(XMLExcepts::MinLengthValueMustBeEqualTo, fMinLength, base->fMinLength);
        } else if (fMinLength < base->fMinLength) {
            fail(XMLExcepts::MinLengthValueMustBeGreaterThan, fMinLength, base->fMinLength);
        }
    }
    if ((thisFacets & FACET_MAXLENGTH) && (baseFacets & FACET_MINLENGTH) &&
        fMaxLength < base->fMinLength)
        fail(XMLExcepts::MaxLengthValueMustBeGreaterThan_149, fMaxLength, base->fMinLength);
    if ((thisFacets & FACET_MAXLENGTH) && (baseFacets & FACET_MAXLENGTH)) {
        if (baseFixed & FACET_MAXLENGTH) {
            if (fMaxLength != base->fMaxLength)
                fail(XMLExcepts::MaxLengthValueMustBeEqualTo, fMaxLength, base->fMaxLength);
        } else if (base->fMaxLength < fMaxLength) {
            fail(XMLExcepts::MaxLengthValueMustBeLessThan, fMaxLength, base->fMaxLength);
        }
    }
}

void AbstractStringValidator::checkEnumerationAgainstBase(MemoryManager* const manager)
{
    if (!fEnumeration || fEnumerationInherited)
        return;
    AbstractStringValidator* base = static_cast<AbstractStringValidator*>(fBaseValidator);
    for (XMLSize_t i = 0; i < fEnumeration->size(); ++i)
        base->checkContent(fEnumeration->elementAt(i), nullptr, false, manager);
}

void AbstractStringValidator::inspectFacetBase(MemoryManager* const manager)
{
    if (!fBaseValidator || (!getFacetsDefined() && !fEnumeration))
        return;
    inspectLengthFacetsAgainstBase(manager);
    checkEnumerationAgainstBase(manager);
    checkAdditionalFacetConstraints(manager);
}

void AbstractStringValidator::inheritStringFacets()
{
    AbstractStringValidator* base = static_cast<AbstractStringValidator*>(fBaseValidator);
    const int baseFacets = base->getFacetsDefined();
    const int thisFacets = getFacetsDefined();
    if ((baseFacets & FACET_LENGTH) && !(thisFacets & FACET_LENGTH)) {
        fLength = base->fLength;
        setFacetsDefined(FACET_LENGTH);
    }
    if ((baseFacets & FACET_MINLENGTH) && !(thisFacets & FACET_MINLENGTH)) {
        fMinLength = base->fMinLength;
        setFacetsDefined(FACET_MINLENGTH);
    }
    if ((baseFacets & FACET_MAXLENGTH) && !(thisFacets & FACET_MAXLENGTH)) {
        fMaxLength = base->fMaxLength;
        setFacetsDefined(FACET_MAXLENGTH);
    }
    if ((baseFacets & FACET_ENUMERATION) && !(thisFacets & FACET_ENUMERATION) &&
        base->fEnumeration)
        setEnumeration(base->fEnumeration, true);
    inheritAdditionalFacet();
    setFixed(base->getFixed());
}

void AbstractStringValidator::inheritFacet()
{
    if (fBaseValidator)
        inheritStringFacets();
}

void AbstractStringValidator::assignAdditionalFacet(const XMLCh* const key, const XMLCh* const,
                                                    MemoryManager* const manager)
{
    ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, XMLExcepts::InvalidFacetTag, key, manager);
}

void AbstractStringValidator::inheritAdditionalFacet() {}

void AbstractStringValidator::checkAdditionalFacetConstraints(MemoryManager* const) const {}

void AbstractStringValidator::checkAdditionalFacet(const XMLCh* const, MemoryManager* const) const
{
}

XMLSize_t AbstractStringValidator::getLength(const XMLCh* const content, MemoryManager* const) const
{
    return XMLString::stringLen(content);
}

void AbstractStringValidator::normalizeEnumeration(MemoryManager* const manager)
{
    if (!fEnumeration || !fBaseValidator ||
        !(fBaseValidator->getFacetsDefined() & FACET_WHITESPACE))
        return;
    const short ws = fBaseValidator->getWSFacet();
    for (XMLSize_t i = 0; i < fEnumeration->size(); ++i) {
        if (ws == REPLACE)
            XMLString::replaceWS(fEnumeration->elementAt(i), manager);
        else if (ws == COLLAPSE)
            XMLString::collapseWS(fEnumeration->elementAt(i), manager);
    }
}

void AbstractStringValidator::normalizeContent(XMLCh* const, MemoryManager* const) const {}

void AbstractStringValidator::checkLengthFacets(const XMLCh* const content,
                                                MemoryManager* const manager) const
{
    const int defined = getFacetsDefined();
    if (!(defined & (FACET_LENGTH | FACET_MINLENGTH | FACET_MAXLENGTH)))
        return;
    const XMLSize_t length = getLength(content, manager);
    XMLCh t1[32], t2[32];
    auto fail = [&](XMLExcepts::Codes code, XMLSize_t facet) {
        sizeText(length, t1, manager);
        sizeText(facet, t2, manager);
        ThrowXMLwithMemMgr3(InvalidDatatypeValueException, code, content, t1, t2, manager);
    };
    if ((defined & FACET_MAXLENGTH) && length > fMaxLength)
        fail(XMLExcepts::ValueHasLengthWhichExceedsMaxLength, fMaxLength);
    if ((defined & FACET_MINLENGTH) && length < fMinLength)
        fail(XMLExcepts::ValueHasLengthWhichIsLess, fMinLength);
    if ((defined & FACET_LENGTH) && length != fLength)
        fail(XMLExcepts::ValueHasLengthWhichIsNot, fLength);
}

void AbstractStringValidator::checkEnumeration(const XMLCh* const content,
                                               MemoryManager* const manager) const
{
    if (!(getFacetsDefined() & FACET_ENUMERATION) || !fEnumeration)
        return;
    XMLCh* normalized = XMLString::replicate(content, manager);
    ArrayJanitor<XMLCh> janNormalized(normalized, manager);
    normalizeContent(normalized, manager);
    for (XMLSize_t i = 0; i < fEnumeration->size(); ++i) {
        if (XMLString::equals(normalized, fEnumeration->elementAt(i)))
            return;
    }
    ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueNotInEnumeration, content,
                        manager);
}

void AbstractStringValidator::checkContent(const XMLCh* const content,
                                           ValidationContext* const context, bool asBase,
                                           MemoryManager* const manager)
{
    if (fBaseChecks)
        static_cast<AbstractStringValidator*>(fBaseValidator)
            ->checkContent(content, context, true, manager);
    checkPattern(content, manager);
    if (asBase)
        return;
    checkValueSpace(content, manager);
    // Most types have neither: no call for them.
    const int defined = getFacetsDefined();
    if (defined & (FACET_LENGTH | FACET_MINLENGTH | FACET_MAXLENGTH))
        checkLengthFacets(content, manager);
    if (defined & FACET_ENUMERATION)
        checkEnumeration(content, manager);
    checkAdditionalFacet(content, manager);
}

void AbstractStringValidator::validate(const XMLCh* const content,
                                       ValidationContext* const context,
                                       MemoryManager* const manager)
{
    checkContent(content, context, false, manager);
}

} // namespace tarkelc_3_1
