/*
 * Validates a text against a union by offering it to the member validators and taking the first
 * that does not throw. A restriction points to the union it narrows: checkContent climbs that
 * chain to the root, tries the members there, runs the pattern check at each level on the way
 * back, and tests the enumeration only at the validator that was asked. Comparison and canonical
 * text also use the members' exceptions to learn which one fits. Restrictions made by newInstance
 * share the member vector, and sometimes the enumeration, with their base, so the base must
 * outlive them.
 */
#include <tarkelc/validators/datatype/UnionDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeFacetException.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

// Leaves the member vector null. With neither base nor members, checkContent counts 0 members and
// throws for whatever text it gets.
UnionDatatypeValidator::UnionDatatypeValidator(MemoryManager* const manager)
    : DatatypeValidator(nullptr, nullptr, 0, Union, manager), fEnumerationInherited(false),
      fMemberTypesInherited(false), fEnumeration(nullptr), fMemberTypeValidators(nullptr)
{
}

UnionDatatypeValidator::UnionDatatypeValidator(
    RefVectorOf<DatatypeValidator>* const memberTypeValidators, const int finalSet,
    MemoryManager* const manager)
    : DatatypeValidator(nullptr, nullptr, finalSet, Union, manager), fEnumerationInherited(false),
      fMemberTypesInherited(false), fEnumeration(nullptr),
      fMemberTypeValidators(memberTypeValidators)
{
    // There is no base to fall back on here, so a null vector is refused at once.
    if (!memberTypeValidators)
        ThrowXMLwithMemMgr(InvalidDatatypeFacetException, XMLExcepts::UnionMemberTypesIsEmpty,
                           manager);
}

UnionDatatypeValidator::UnionDatatypeValidator(
    DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
    RefArrayVectorOf<XMLCh>* const enums, const int finalSet, MemoryManager* const manager,
    RefVectorOf<DatatypeValidator>* const memberTypeValidators, const bool memberTypesInherited)
    : DatatypeValidator(baseValidator, facets, finalSet, Union, manager),
      fEnumerationInherited(false), fMemberTypesInherited(memberTypesInherited),
      fEnumeration(nullptr), fMemberTypeValidators(memberTypeValidators)
{
    // Must be stored before init runs, because init reads fEnumeration and ignores its own
    // enumeration parameter.
    if (enums) {
        fEnumeration = enums;
        setFacetsDefined(FACET_ENUMERATION);
    }
    // This test and the next have to come before init: getType would dereference a null base, and
    // init casts the base to UnionDatatypeValidator without checking, which is undefined for
    // another kind of validator.
    if (!baseValidator)
        ThrowXMLwithMemMgr(InvalidDatatypeFacetException,
                           XMLExcepts::RestrictionUnionBaseIsEmpty, manager);
    if (baseValidator->getType() != Union) {
        // Holds up to 15 characters and the terminator, enough for an int in decimal; the base's
        // type code goes into the message as a number.
        XMLCh kind[16];
        XMLString::binToText(static_cast<int>(baseValidator->getType()), kind, 15, 10, manager);
        ThrowXMLwithMemMgr1(InvalidDatatypeFacetException,
                            XMLExcepts::RestrictionUnionBaseIsInsteadOf, kind, manager);
    }
    init(baseValidator, facets, enums, manager);
}

UnionDatatypeValidator::~UnionDatatypeValidator()
{
    // The two flags mark vectors that belong to a base. Deleting those here would leave the base
    // with dangling pointers and free them a second time when it is destroyed.
    if (!fEnumerationInherited)
        delete fEnumeration;
    if (!fMemberTypesInherited)
        delete fMemberTypeValidators;
}

void UnionDatatypeValidator::init(DatatypeValidator* const baseValidator,
                                  RefHashTableOf<KVStringPair>* const facets,
                                  RefArrayVectorOf<XMLCh>* const, MemoryManager* const manager)
{
    if (facets) {
        RefHashTableOfEnumerator<KVStringPair> e(facets);
        while (e.hasMoreElements()) {
            KVStringPair& pair = e.nextElement();
            // Pattern is the one facet accepted from the table; another key throws. Enumeration
            // values arrive separately, through the constructor's enums.
            if (XMLString::equals(pair.getKey(), fgPattern)) {
                setPattern(pair.getValue());
                setFacetsDefined(FACET_PATTERN);
            } else {
                ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, XMLExcepts::InvalidFacetTag,
                                    pair.getKey(), manager);
            }
        }
    }
    // At this point fEnumeration can only be the restriction's own list, since inheriting happens
    // further down; inherited values are therefore not checked again.
    if (fEnumeration) {
        for (XMLSize_t i = 0; i < fEnumeration->size(); ++i) {
            try {
                // Each listed value must be valid for the base, its enumeration included. If the
                // base allows 1, 2 and 3, a restriction to 2 and 3 passes, while one to 3 and 4
                // throws at 4. The base's own error is replaced by one that names the value.
                baseValidator->validate(fEnumeration->elementAt(i), nullptr, manager);
            } catch (const XMLException&) {
                ThrowXMLwithMemMgr1(InvalidDatatypeFacetException,
                                    XMLExcepts::EnumerationValueMustBeFromThe,
                                    fEnumeration->elementAt(i), manager);
            }
        }
    }
    UnionDatatypeValidator* base = static_cast<UnionDatatypeValidator*>(baseValidator);
    // An own list replaces the base's; otherwise the base's list is shared and flagged as not
    // owned. Sharing keeps the base's enumeration in force, because checkContent skips the
    // enumeration test when it runs on behalf of a restriction.
    if (!fEnumeration && base->fEnumeration) {
        fEnumeration = base->fEnumeration;
        fEnumerationInherited = true;
        setFacetsDefined(FACET_ENUMERATION);
    }
    setFixed(base->getFixed());
}

DatatypeValidator* UnionDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                                       RefArrayVectorOf<XMLCh>* const enums,
                                                       const int finalSet,
                                                       MemoryManager* const manager)
{
    // Passing true marks the member vector as borrowed, so the new restriction does not delete it.
    return new (manager) UnionDatatypeValidator(this, facets, enums, finalSet, manager,
                                                fMemberTypeValidators, true);
}

bool UnionDatatypeValidator::isAtomic() const
{
    // Without this test a union with no members would fall through the loop and count as atomic.
    if (!fMemberTypeValidators || !fMemberTypeValidators->size())
        return false;
    for (XMLSize_t i = 0; i < fMemberTypeValidators->size(); ++i) {
        if (!fMemberTypeValidators->elementAt(i)->isAtomic())
            return false;
    }
    return true;
}

void UnionDatatypeValidator::checkContent(const XMLCh* const content,
                                          ValidationContext* const context, bool asBase,
                                          MemoryManager* const manager)
{
    // Only the root of the chain tries the members. The call passes asBase as true, so each base
    // checks its pattern and then returns before its enumeration.
    if (fBaseValidator) {
        static_cast<UnionDatatypeValidator*>(fBaseValidator)
            ->checkContent(content, context, true, manager);
    } else {
        bool accepted = false;
        const XMLSize_t count = fMemberTypeValidators ? fMemberTypeValidators->size() : 0;
        for (XMLSize_t i = 0; i < count && !accepted; ++i) {
            DatatypeValidator* member = fMemberTypeValidators->elementAt(i);
            // An exception means only that this member refuses the text, so it is swallowed and
            // the next one is tried. With members A, B and C where A throws and B accepts, B is
            // recorded and C is not consulted.
            try {
                member->validate(content, context, manager);
                accepted = true;
                // Set after the member's own validate, so when that member is itself a union, this
                // outer choice is the one the context keeps.
                if (context)
                    context->setValidatingMemberType(member);
            } catch (const XMLException&) {
            }
        }
        if (!accepted)
            ThrowXMLwithMemMgr1(InvalidDatatypeValueException,
                                XMLExcepts::ValueDoesNotMatchAnyMember, content, manager);
    }
    // Reached after the base call has returned, so the root's pattern is checked first and the
    // most derived one last.
    checkPattern(content, manager);
    if (asBase)
        return;
    if ((getFacetsDefined() & FACET_ENUMERATION) && fEnumeration && fMemberTypeValidators) {
        // One match between any member and any listed value is enough. With 2 members and 3
        // values, up to 6 comparisons are made before the text is refused; a comparison that
        // throws counts as no match.
        for (XMLSize_t m = 0; m < fMemberTypeValidators->size(); ++m) {
            DatatypeValidator* member = fMemberTypeValidators->elementAt(m);
            for (XMLSize_t i = 0; i < fEnumeration->size(); ++i) {
                try {
                    if (member->compare(content, fEnumeration->elementAt(i), manager) == 0)
                        return;
                } catch (const XMLException&) {
                }
            }
        }
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueNotInEnumeration,
                            content, manager);
    }
}

void UnionDatatypeValidator::validate(const XMLCh* const content,
                                      ValidationContext* const context,
                                      MemoryManager* const manager)
{
    checkContent(content, context, false, manager);
}

int UnionDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                                    MemoryManager* const manager)
{
    // Both texts must be valid for the same member before they are compared. If one text fits only
    // member A and the other only member B, no member gets as far as compare and the result is -1.
    // That value means "not equal" and gives no ordering.
    const XMLSize_t count = fMemberTypeValidators ? fMemberTypeValidators->size() : 0;
    for (XMLSize_t i = 0; i < count; ++i) {
        DatatypeValidator* member = fMemberTypeValidators->elementAt(i);
        try {
            member->validate(value1, nullptr, manager);
            member->validate(value2, nullptr, manager);
            if (member->compare(value1, value2, manager) == 0)
                return 0;
        } catch (const XMLException&) {
        }
    }
    return -1;
}

const XMLCh* UnionDatatypeValidator::getCanonicalRepresentation(const XMLCh* const rawData,
                                                                MemoryManager* const memMgr,
                                                                bool toValidate) const
{
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    if (toValidate && !isValidQuietly(rawData, toUse))
        return nullptr;
    // Walks to the root union, whose members are the ones checkContent tries too. The constructor
    // admits only unions as bases, which is what the cast relies on.
    const UnionDatatypeValidator* root = this;
    while (root->fBaseValidator)
        root = static_cast<const UnionDatatypeValidator*>(root->fBaseValidator);
    const XMLSize_t count = root->fMemberTypeValidators ? root->fMemberTypeValidators->size() : 0;
    for (XMLSize_t i = 0; i < count; ++i) {
        DatatypeValidator* member = root->fMemberTypeValidators->elementAt(i);
        try {
            // Validation picks the first member that accepts the text, and that member writes the
            // canonical form. It is told not to validate again, as it has just done so. If each
            // member refuses, the result is null.
            member->validate(rawData, nullptr, toUse);
        } catch (const XMLException&) {
            continue;
        }
        return member->getCanonicalRepresentation(rawData, toUse, false);
    }
    return nullptr;
}

bool UnionDatatypeValidator::isSubstitutableBy(const DatatypeValidator* const toCheck) const
{
    if (toCheck == this)
        return true;
    const XMLSize_t count = fMemberTypeValidators ? fMemberTypeValidators->size() : 0;
    for (XMLSize_t i = 0; i < count; ++i) {
        const DatatypeValidator* member = fMemberTypeValidators->elementAt(i);
        // A member that is a union and is the very type asked about ends the search with false,
        // even if a later member would have said yes. Other members are asked in turn, which
        // descends into nested unions.
        if (member->getType() == Union && member == toCheck)
            return false;
        if (member->isSubstitutableBy(toCheck))
            return true;
    }
    return false;
}

} // namespace tarkelc_3_1
