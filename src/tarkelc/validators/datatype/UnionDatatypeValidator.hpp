// Unions: a value of any of the member types, tried in order; a restriction
// of a union may add only a pattern and an enumeration.
#ifndef TARKELC_UNIONDATATYPEVALIDATOR_HPP
#define TARKELC_UNIONDATATYPEVALIDATOR_HPP

#include <tarkelc/util/RefVectorOf.hpp>
#include <tarkelc/validators/datatype/DatatypeValidator.hpp>

namespace tarkelc_3_1 {

// Has two shapes: a root union with its own members and no base, and a restriction whose
// fBaseValidator is another union. The casts of fBaseValidator in the methods depend on that base
// being a union.
class TARKELC_EXPORT UnionDatatypeValidator : public DatatypeValidator {
public:
    explicit UnionDatatypeValidator(MemoryManager* const manager =
                                        XMLPlatformUtils::fgMemoryManager);
    // A union of `memberTypeValidators` (adopted).
    UnionDatatypeValidator(RefVectorOf<DatatypeValidator>* const memberTypeValidators,
                           const int finalSet,
                           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // A restriction of the union `baseValidator`.
    UnionDatatypeValidator(DatatypeValidator* const baseValidator,
                           RefHashTableOf<KVStringPair>* const facets,
                           RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                           MemoryManager* const manager,
                           RefVectorOf<DatatypeValidator>* const memberTypeValidators = nullptr,
                           const bool memberTypesInherited = true);
    ~UnionDatatypeValidator() override;

    bool isAtomic() const override;
    // The restriction's own list or the one shared with its base; null when neither has one. The
    // caller must not delete it.
    const RefArrayVectorOf<XMLCh>* getEnumString() const override { return fEnumeration; }
    void validate(const XMLCh* const content, ValidationContext* const context = nullptr,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    bool isSubstitutableBy(const DatatypeValidator* const toCheck) const override;
    // 0 when a member validates both texts and finds them equal, else -1.
    int compare(const XMLCh* const value1, const XMLCh* const value2,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    const XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                            MemoryManager* const memMgr = nullptr,
                                            bool toValidate = false) const override;
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;

    // Does the work behind validate, which passes asBase as false. True is for a restriction
    // calling its base, and leaves out the enumeration test.
    virtual void checkContent(const XMLCh* const content, ValidationContext* const context,
                              bool asBase, MemoryManager* const manager);

    // The vector may be shared by a whole chain of restrictions, so changing it through this
    // pointer changes them together.
    RefVectorOf<DatatypeValidator>* getMemberTypeValidators() const
    {
        return fMemberTypeValidators;
    }
    bool getMemberTypesInherited() const { return fMemberTypesInherited; }

private:
    // Used only by the restriction constructor, after it has checked that the base is a non-null
    // union.
    void init(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
              RefArrayVectorOf<XMLCh>* const enums, MemoryManager* const manager);

    // When true, fEnumeration belongs to the base and the destructor leaves it alone.
    bool fEnumerationInherited;
    // The same rule for fMemberTypeValidators; newInstance passes true.
    bool fMemberTypesInherited;
    RefArrayVectorOf<XMLCh>* fEnumeration;
    // Null after construction from a memory manager alone, so the methods test it before counting
    // members.
    RefVectorOf<DatatypeValidator>* fMemberTypeValidators;
};

} // namespace tarkelc_3_1

#endif
