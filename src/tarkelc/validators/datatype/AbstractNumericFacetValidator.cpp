/*
 * Parses, cross-checks and inherits the bound and enumeration facets of a numeric-like type, then
 * tests values against them. init drives the setup: facet texts become XMLNumber objects, they are
 * checked against each other and then against the base type, and facets the type leaves open are
 * borrowed from the base. The facets-defined bits record which bounds are present and steer every
 * later step. Ordering rests on compareValues, whose results are -1, 0, 1, or 2 when two values
 * cannot be ordered. checkEnumerationAndBounds relies on init having finished.
 */
#include <tarkelc/validators/datatype/AbstractNumericFacetValidator.hpp>
#include <tarkelc/util/InvalidDatatypeFacetException.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {

// Gives the exception messages a text even when the number is null.
const XMLCh* rawOf(const XMLNumber* value) { return value ? value->getRawData() : u""; }

} // namespace

// Only sets empty defaults; no facet is parsed or checked until init runs.
AbstractNumericFacetValidator::AbstractNumericFacetValidator(
    DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
    const int finalSet, const ValidatorType type, MemoryManager* const manager)
    : DatatypeValidator(baseValidator, facets, finalSet, type, manager),
      fMaxInclusiveInherited(false), fMaxExclusiveInherited(false), fMinInclusiveInherited(false),
      fMinExclusiveInherited(false), fEnumerationInherited(false), fMaxInclusive(nullptr),
      fMaxExclusive(nullptr), fMinInclusive(nullptr), fMinExclusive(nullptr),
      fEnumeration(nullptr), fStrEnumeration(nullptr)
{
}

// An inherited facet points at the base validator's own object, so it is left for the base to
// delete. This also means the base must outlive each validator that borrowed from it.
AbstractNumericFacetValidator::~AbstractNumericFacetValidator()
{
    if (!fMaxInclusiveInherited)
        delete fMaxInclusive;
    if (!fMaxExclusiveInherited)
        delete fMaxExclusive;
    if (!fMinInclusiveInherited)
        delete fMinInclusive;
    if (!fMinExclusiveInherited)
        delete fMinExclusive;
    // One flag covers both lists, because inheritFacet borrows the parsed values and their texts
    // together.
    if (!fEnumerationInherited) {
        delete fEnumeration;
        delete fStrEnumeration;
    }
}

// The order of the four steps matters. assignFacet must fill the bounds before anything compares
// them, and inheritFacet must come last, because the inspections read the facets-defined bits as
// the facets this type declared itself.
void AbstractNumericFacetValidator::init(RefArrayVectorOf<XMLCh>* const enums,
                                         MemoryManager* const manager)
{
    if (enums) {
        // The list now belongs to this validator, whose destructor deletes it. Its texts are
        // parsed later, in setEnumeration, once they have been checked against the base type.
        fStrEnumeration = enums;
        setFacetsDefined(FACET_ENUMERATION);
    }
    assignFacet(manager);
    inspectFacet(manager);
    inspectFacetBase(manager);
    inheritFacet();
}

// Turns each key and value pair into a parsed bound, a pattern or the fixed flags; other keys go
// to assignAdditionalFacet. The table yields pairs in no useful order, so nothing here may depend
// on another facet having been read. Comparisons between facets wait for inspectFacet.
void AbstractNumericFacetValidator::assignFacet(MemoryManager* const manager)
{
    if (!fFacets)
        return;
    RefHashTableOfEnumerator<KVStringPair> e(fFacets);
    while (e.hasMoreElements()) {
        KVStringPair& pair = e.nextElement();
        const XMLCh* key = pair.getKey();
        const XMLCh* value = pair.getValue();
        // Ties a facet name to its bit, its setter and the error code for a value that does not
        // parse, so the four bounds share one path.
        struct Bound {
            const XMLCh* name;
            int bit;
            XMLExcepts::Codes invalid;
            void (AbstractNumericFacetValidator::*setter)(const XMLCh* const);
        };
        static const Bound bounds[] = {
            {fgMaxInclusive, FACET_MAXINCLUSIVE, XMLExcepts::InvalidMaxInclusiveValue,
             &AbstractNumericFacetValidator::setMaxInclusive},
            {fgMaxExclusive, FACET_MAXEXCLUSIVE, XMLExcepts::InvalidMaxExclusiveValue,
             &AbstractNumericFacetValidator::setMaxExclusive},
            {fgMinInclusive, FACET_MININCLUSIVE, XMLExcepts::InvalidMinInclusiveValue,
             &AbstractNumericFacetValidator::setMinInclusive},
            {fgMinExclusive, FACET_MINEXCLUSIVE, XMLExcepts::InvalidMinExclusiveValue,
             &AbstractNumericFacetValidator::setMinExclusive},
        };
        // A continue inside the inner loop would only move on to the next bound, so this flag
        // carries the match out to the loop over facets.
        bool done = false;
        for (const Bound& b : bounds) {
            if (!XMLString::equals(key, b.name))
                continue;
            // A parse failure is rethrown as a facet error that names the offending text and the
            // bound it was meant for.
            try {
                (this->*b.setter)(value);
            } catch (const XMLException&) {
                ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, b.invalid, value, manager);
            }
            // Set only after the setter has returned, so a bit for a bound implies that its number
            // was parsed.
            setFacetsDefined(b.bit);
            done = true;
            break;
        }
        if (done)
            continue;
        if (XMLString::equals(key, fgPattern)) {
            setPattern(value);
            setFacetsDefined(FACET_PATTERN);
        } else if (XMLString::equals(key, fgFixed)) {
            setFixed(parseFixed(value, manager));
        } else {
            assignAdditionalFacet(key, value, manager);
        }
    }
}

// Looks only at the facets this type declares. A type may give at most one upper and one lower
// bound, and the lower must not lie above the upper.
void AbstractNumericFacetValidator::inspectFacet(MemoryManager* const manager) const
{
    const int defined = getFacetsDefined();
    if ((defined & FACET_MAXINCLUSIVE) && (defined & FACET_MAXEXCLUSIVE))
        ThrowXMLwithMemMgr(InvalidDatatypeFacetException,
                           XMLExcepts::BothMaxInclusiveAndMaxExclusiveCannotBe, manager);
    if ((defined & FACET_MININCLUSIVE) && (defined & FACET_MINEXCLUSIVE))
        ThrowXMLwithMemMgr(InvalidDatatypeFacetException,
                           XMLExcepts::BothMinInclusiveAndMinExclusiveCannotBe, manager);

    // Compares only when both bounds are declared. With failOnEqual, anything but min below max is
    // refused; without it, equal bounds pass and only a greater or unorderable min fails. For
    // example minInclusive 5 with maxInclusive 5 passes, while minExclusive 5 with maxInclusive 5
    // is refused. The message takes the max first, then the min.
    auto check = [&](int minBit, const XMLNumber* min, int maxBit, const XMLNumber* max,
                     bool failOnEqual, XMLExcepts::Codes code) {
        if (!(defined & minBit) || !(defined & maxBit))
            return;
        const int c = compareValues(min, max);
        const bool bad = failOnEqual ? c != -1 : (c == 1 || c == 2);
        if (bad)
            ThrowXMLwithMemMgr2(InvalidDatatypeFacetException, code, rawOf(max), rawOf(min),
                                manager);
    };
    check(FACET_MININCLUSIVE, fMinInclusive, FACET_MAXINCLUSIVE, fMaxInclusive, false,
          XMLExcepts::MaxInclusiveValueMustBeGreaterThan_171);
    check(FACET_MINEXCLUSIVE, fMinExclusive, FACET_MAXEXCLUSIVE, fMaxExclusive, false,
          XMLExcepts::MaxExclusiveValueMustBeGreaterThan);
    check(FACET_MINEXCLUSIVE, fMinExclusive, FACET_MAXINCLUSIVE, fMaxInclusive, true,
          XMLExcepts::MaxInclusiveValueMustBeGreaterThan);
    check(FACET_MININCLUSIVE, fMinInclusive, FACET_MAXEXCLUSIVE, fMaxExclusive, true,
          XMLExcepts::MaxExclusiveValueMustBeGreaterThan_169);
    checkAdditionalFacetConstraints(manager);
}

// Verifies that this type only narrows its base: first bound against bound through the table, then
// by running the bounds and enumeration texts through the base's own checkContent. It also parses
// the enumeration, which therefore happens only when there is a base.
void AbstractNumericFacetValidator::inspectFacetBase(MemoryManager* const manager)
{
    if (!fBaseValidator || (!getFacetsDefined() && !fStrEnumeration))
        return;
    // The cast is unchecked, so a base validator must itself be an AbstractNumericFacetValidator.
    AbstractNumericFacetValidator* base =
        static_cast<AbstractNumericFacetValidator*>(fBaseValidator);
    const int thisFacets = getFacetsDefined();
    const int baseFacets = base->getFacetsDefined();
    const int baseFixed = base->getFixed();

    // Each name lists the results of comparing this type's value with the base's that make a row
    // fail. The result 2, not comparable, fails under every one of them.
    enum When { NotZero, OneOrTwo, NotMinusOne, MinusOneOrTwo, NotOne };
    // One rule: applies when this type declares thisBit and the base has baseBit. With
    // baseFixedOnly it also needs the base facet to be fixed. The equality rows precede the
    // ordinary rows for the same pair, so changing a fixed bound is reported as such. With a base
    // maxInclusive of 100, a value of 90 passes the ordinary row but fails the equality row if the
    // base is fixed, and 110 fails either way.
    struct Row {
        int thisBit;
        int baseBit;
        bool baseFixedOnly;
        When when;
        XMLExcepts::Codes code;
    };
    // Grouped by this type's facet; the first failing row is reported.
    static const Row rows[] = {
        {FACET_MAXINCLUSIVE, FACET_MAXINCLUSIVE, true, NotZero,
         XMLExcepts::MaxInclusiveValueMustBeEqualTo},
        {FACET_MAXINCLUSIVE, FACET_MAXINCLUSIVE, false, OneOrTwo,
         XMLExcepts::MaxInclusiveValueMustBeLessThan_174},
        {FACET_MAXINCLUSIVE, FACET_MAXEXCLUSIVE, false, NotMinusOne,
         XMLExcepts::MaxInclusiveValueMustBeLessThan},
        {FACET_MAXINCLUSIVE, FACET_MININCLUSIVE, false, MinusOneOrTwo,
         XMLExcepts::MaxInclusiveValueMustBeGreaterThan_175},
        {FACET_MAXINCLUSIVE, FACET_MINEXCLUSIVE, false, NotOne,
         XMLExcepts::MaxInclusiveValueMustBeGreaterThan_176},
        {FACET_MAXEXCLUSIVE, FACET_MAXEXCLUSIVE, true, NotZero,
         XMLExcepts::MaxExclusiveValueMustBeEqualTo},
        {FACET_MAXEXCLUSIVE, FACET_MAXEXCLUSIVE, false, OneOrTwo,
         XMLExcepts::MaxExclusiveValueMustBeLessThan},
        {FACET_MAXEXCLUSIVE, FACET_MAXINCLUSIVE, false, OneOrTwo,
         XMLExcepts::MaxExclusiveValueMustBeLessThan_178},
        {FACET_MAXEXCLUSIVE, FACET_MINEXCLUSIVE, false, NotOne,
         XMLExcepts::MaxExclusiveValueMustBeGreaterThan_180},
        {FACET_MAXEXCLUSIVE, FACET_MININCLUSIVE, false, NotOne,
         XMLExcepts::MaxExclusiveValueMustBeGreaterThan_179},
        {FACET_MINEXCLUSIVE, FACET_MINEXCLUSIVE, true, NotZero,
         XMLExcepts::MinExclusiveValueMustBeEqualTo},
        {FACET_MINEXCLUSIVE, FACET_MINEXCLUSIVE, false, MinusOneOrTwo,
         XMLExcepts::MinExclusiveValueMustBeGreaterThan_184},
        {FACET_MINEXCLUSIVE, FACET_MAXINCLUSIVE, false, OneOrTwo,
         XMLExcepts::MinExclusiveValueMustBeLessThan_182},
        {FACET_MINEXCLUSIVE, FACET_MININCLUSIVE, false, MinusOneOrTwo,
         XMLExcepts::MinExclusiveValueMustBeGreaterThan},
        {FACET_MINEXCLUSIVE, FACET_MAXEXCLUSIVE, false, NotMinusOne,
         XMLExcepts::MinExclusiveValueMustBeLessThan},
        {FACET_MININCLUSIVE, FACET_MININCLUSIVE, true, NotZero,
         XMLExcepts::MinInclusiveValueMustBeEqualTo},
        {FACET_MININCLUSIVE, FACET_MININCLUSIVE, false, MinusOneOrTwo,
         XMLExcepts::MinInclusiveValueMustBeGreaterThan},
        {FACET_MININCLUSIVE, FACET_MAXINCLUSIVE, false, OneOrTwo,
         XMLExcepts::MinInclusiveValueMustBeLessThan_186},
        {FACET_MININCLUSIVE, FACET_MINEXCLUSIVE, false, NotOne,
         XMLExcepts::MinInclusiveValueMustBeGreaterThan_188},
        {FACET_MININCLUSIVE, FACET_MAXEXCLUSIVE, false, NotMinusOne,
         XMLExcepts::MinInclusiveValueMustBeLessThan},
    };
    // The default branch stands for minExclusive, so a row using some other bit would need its own
    // case here.
    auto valueOf = [](const AbstractNumericFacetValidator* v, int bit) -> const XMLNumber* {
        switch (bit) {
        case FACET_MAXINCLUSIVE:
            return v->fMaxInclusive;
        case FACET_MAXEXCLUSIVE:
            return v->fMaxExclusive;
        case FACET_MININCLUSIVE:
            return v->fMinInclusive;
        default:
            return v->fMinExclusive;
        }
    };
    for (const Row& row : rows) {
        if (!(thisFacets & row.thisBit) || !(baseFacets & row.baseBit))
            continue;
        // An equality rule is skipped when the base left the facet open to change.
        if (row.baseFixedOnly && !(baseFixed & row.baseBit))
            continue;
        const XMLNumber* mine = valueOf(this, row.thisBit);
        const XMLNumber* theirs = valueOf(base, row.baseBit);
        // The order of the arguments gives the table its meaning: -1 says this type's value is
        // below the base's. Swapping them would invert most rows.
        const int c = compareValues(mine, theirs);
        bool bad = false;
        switch (row.when) {
        case NotZero:
            bad = c != 0;
            break;
        case OneOrTwo:
            bad = c == 1 || c == 2;
            break;
        case NotMinusOne:
            bad = c != -1;
            break;
        case MinusOneOrTwo:
            bad = c == -1 || c == 2;
            break;
        case NotOne:
            bad = c != 1;
            break;
        }
        if (bad)
            ThrowXMLwithMemMgr2(InvalidDatatypeFacetException, row.code, rawOf(mine),
                                rawOf(theirs), manager);
    }

    // The bounds must be values of the base type.
    auto inBase = [&](int bit, const XMLNumber* value, XMLExcepts::Codes code) {
        // The caller's condition is not enough on its own, since the inclusive bounds are passed
        // in without any test.
        if (!(thisFacets & bit) || !value)
            return;
        try {
            base->checkContent(value->getRawData(), nullptr, false, manager);
        } catch (const OutOfMemoryException&) {
            // Running out of memory says nothing about the facet, so it must escape before the
            // handler below turns it into a facet error.
            throw;
        } catch (const XMLException&) {
            ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, code, value->getRawData(),
                                manager);
        }
    };
    // An exclusive bound is not itself a value the bound admits. If the base has maxExclusive 100
    // and this type repeats 100, the base would refuse 100, so an equal bound skips the check. A
    // different one, such as 90, still has to be a value of the base. The same holds for
    // minExclusive below.
    if ((thisFacets & FACET_MAXEXCLUSIVE) &&
        (!(baseFacets & FACET_MAXEXCLUSIVE) ||
         compareValues(fMaxExclusive, base->fMaxExclusive) != 0))
        inBase(FACET_MAXEXCLUSIVE, fMaxExclusive, XMLExcepts::MaxExclusiveValueMustBeFromThe);
    if ((thisFacets & FACET_MINEXCLUSIVE) &&
        (!(baseFacets & FACET_MINEXCLUSIVE) ||
         compareValues(fMinExclusive, base->fMinExclusive) != 0))
        inBase(FACET_MINEXCLUSIVE, fMinExclusive, XMLExcepts::MinExclusiveValueMustBeFromThe);

    checkAdditionalFacetConstraintsBase(manager);

    if ((thisFacets & FACET_ENUMERATION) && fStrEnumeration)
        setEnumeration(manager);

    // No exemption for equality is needed here, because a value equal to the base's inclusive
    // bound satisfies that bound.
    inBase(FACET_MAXINCLUSIVE, fMaxInclusive, XMLExcepts::MaxInclusiveValueMustBeFromThe);
    inBase(FACET_MININCLUSIVE, fMinInclusive, XMLExcepts::MinInclusiveValueMustBeFromThe);
}

// Shares the base's objects instead of copying them, and marks each as inherited so that the
// destructor leaves it alone.
void AbstractNumericFacetValidator::inheritFacet()
{
    if (!fBaseValidator)
        return;
    AbstractNumericFacetValidator* base =
        static_cast<AbstractNumericFacetValidator*>(fBaseValidator);
    const int baseFacets = base->getFacetsDefined();
    // Taken before any bit is added below, so the later tests still see what this type declared
    // rather than what it has just inherited.
    const int thisFacets = getFacetsDefined();
    if ((baseFacets & FACET_ENUMERATION) && !(thisFacets & FACET_ENUMERATION)) {
        fEnumeration = base->fEnumeration;
        fStrEnumeration = base->fStrEnumeration;
        fEnumerationInherited = true;
        setFacetsDefined(FACET_ENUMERATION);
    }
    // Either kind of upper bound declared here replaces whichever kind the base has. With a base
    // maxInclusive of 100 and an own maxExclusive of 50, only the 50 is kept; inheriting both
    // would leave two upper bounds on one type. The lower bounds follow the same rule.
    if (!(thisFacets & (FACET_MAXINCLUSIVE | FACET_MAXEXCLUSIVE))) {
        if (baseFacets & FACET_MAXINCLUSIVE) {
            fMaxInclusive = base->fMaxInclusive;
            fMaxInclusiveInherited = true;
            setFacetsDefined(FACET_MAXINCLUSIVE);
        }
        if (baseFacets & FACET_MAXEXCLUSIVE) {
            fMaxExclusive = base->fMaxExclusive;
            fMaxExclusiveInherited = true;
            setFacetsDefined(FACET_MAXEXCLUSIVE);
        }
    }
    if (!(thisFacets & (FACET_MININCLUSIVE | FACET_MINEXCLUSIVE))) {
        if (baseFacets & FACET_MININCLUSIVE) {
            fMinInclusive = base->fMinInclusive;
            fMinInclusiveInherited = true;
            setFacetsDefined(FACET_MININCLUSIVE);
        }
        if (baseFacets & FACET_MINEXCLUSIVE) {
            fMinExclusive = base->fMinExclusive;
            fMinExclusiveInherited = true;
            setFacetsDefined(FACET_MINEXCLUSIVE);
        }
    }
    inheritAdditionalFacet();
    setFixed(base->getFixed());
}

// This implementation accepts no further facets: a key that is not a bound, the pattern or the
// fixed flag ends in an exception naming it.
void AbstractNumericFacetValidator::assignAdditionalFacet(const XMLCh* const key,
                                                          const XMLCh* const,
                                                          MemoryManager* const manager)
{
    ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, XMLExcepts::InvalidFacetTag, key, manager);
}

void AbstractNumericFacetValidator::inheritAdditionalFacet() {}

void AbstractNumericFacetValidator::checkAdditionalFacetConstraints(MemoryManager* const) const {}

void AbstractNumericFacetValidator::checkAdditionalFacetConstraintsBase(MemoryManager* const) const
{
}

// Like the other three setters, parses with the validator's own memory manager instead of one
// passed by the caller, because the number is kept until the destructor deletes it.
void AbstractNumericFacetValidator::setMaxInclusive(const XMLCh* const value)
{
    fMaxInclusive = parseValue(value, fMemoryManager);
}

void AbstractNumericFacetValidator::setMaxExclusive(const XMLCh* const value)
{
    fMaxExclusive = parseValue(value, fMemoryManager);
}

void AbstractNumericFacetValidator::setMinInclusive(const XMLCh* const value)
{
    fMinInclusive = parseValue(value, fMemoryManager);
}

void AbstractNumericFacetValidator::setMinExclusive(const XMLCh* const value)
{
    fMinExclusive = parseValue(value, fMemoryManager);
}

// Checks all texts against the base before parsing any, so a text outside the base type is
// reported as an enumeration error and not as a parse failure. Needs a non-null fStrEnumeration,
// which its call in inspectFacetBase ensures.
void AbstractNumericFacetValidator::setEnumeration(MemoryManager* const manager)
{
    checkEnumerationTexts(manager);
    const XMLSize_t count = fStrEnumeration->size();
    // The vector owns its numbers. The capacity is kept at one or more even for an empty list.
    fEnumeration = new (fMemoryManager) RefVectorOf<XMLNumber>(count ? count : 1, true,
                                                              fMemoryManager);
    for (XMLSize_t i = 0; i < count; ++i)
        fEnumeration->addElement(parseValue(fStrEnumeration->elementAt(i), fMemoryManager));
}

// Throws at the first text the base type refuses, naming that text. Without a list or a base there
// is nothing to compare, and it returns quietly.
void AbstractNumericFacetValidator::checkEnumerationTexts(MemoryManager* const manager) const
{
    if (!fStrEnumeration || !fBaseValidator)
        return;
    AbstractNumericFacetValidator* base =
        static_cast<AbstractNumericFacetValidator*>(fBaseValidator);
    for (XMLSize_t i = 0; i < fStrEnumeration->size(); ++i) {
        try {
            base->checkContent(fStrEnumeration->elementAt(i), nullptr, false, manager);
        } catch (const OutOfMemoryException&) {
            throw;
        } catch (const XMLException&) {
            ThrowXMLwithMemMgr1(InvalidDatatypeFacetException,
                                XMLExcepts::EnumerationValueMustBeFromThe,
                                fStrEnumeration->elementAt(i), manager);
        }
    }
}

// Expects value to be the parsed form of content; content itself is used only in the messages. The
// enumeration is tested first, then the upper and lower bounds, and the first failure is thrown.
void AbstractNumericFacetValidator::checkEnumerationAndBounds(const XMLNumber* const value,
                                                              const XMLCh* const content,
                                                              MemoryManager* const manager) const
{
    const int defined = getFacetsDefined();
    // The bit is set in init before the list is parsed, so the pointer has to be tested as well.
    if ((defined & FACET_ENUMERATION) && fEnumeration) {
        bool found = false;
        // Matches by value and not by text, so two spellings that compare as equal both pass. A
        // result of 2 is no match.
        for (XMLSize_t i = 0; i < fEnumeration->size() && !found; ++i)
            found = compareValues(value, fEnumeration->elementAt(i)) == 0;
        if (!found)
            ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueNotInEnumeration,
                                content, manager);
    }
    // A value not comparable with a bound (NaN, or a date whose time zone
    // leaves the order open) is not within it.
    if ((defined & FACET_MAXEXCLUSIVE) && compareValues(value, fMaxExclusive) != -1)
        ThrowXMLwithMemMgr2(InvalidDatatypeValueException,
                            XMLExcepts::ValueMustBeLessThanMaxExclusive, content,
                            rawOf(fMaxExclusive), manager);
    // Equality is allowed here, so the failing results are named one by one: with a bound of 10,
    // the value 10 gives 0 and passes, 11 gives 1 and fails, and an unorderable value gives 2 and
    // fails.
    if (defined & FACET_MAXINCLUSIVE) {
        const int c = compareValues(value, fMaxInclusive);
        if (c == 1 || c == 2)
            ThrowXMLwithMemMgr2(InvalidDatatypeValueException, XMLExcepts::ValueMustBeLessThanOr,
                                content, rawOf(fMaxInclusive), manager);
    }
    if (defined & FACET_MININCLUSIVE) {
        const int c = compareValues(value, fMinInclusive);
        if (c == -1 || c == 2)
            ThrowXMLwithMemMgr2(InvalidDatatypeValueException,
                                XMLExcepts::ValueMustBeGreaterThanOr, content,
                                rawOf(fMinInclusive), manager);
    }
    // Requiring exactly 1 refuses a value equal to the bound, one below it and one that cannot be
    // ordered, all in a single test.
    if ((defined & FACET_MINEXCLUSIVE) && compareValues(value, fMinExclusive) != 1)
        ThrowXMLwithMemMgr2(InvalidDatatypeValueException, XMLExcepts::ValueMustBeGreaterThanOr_222,
                            content, rawOf(fMinExclusive), manager);
}

// Returns normally when the content is valid; a refusal arrives as an exception from checkContent.
void AbstractNumericFacetValidator::validate(const XMLCh* const content,
                                             ValidationContext* const context,
                                             MemoryManager* const manager)
{
    checkContent(content, context, false, manager);
}

} // namespace tarkelc_3_1
