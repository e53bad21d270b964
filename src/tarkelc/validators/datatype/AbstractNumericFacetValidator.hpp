// Facet machinery of the ordered types (decimals, floating point numbers,
// dates and durations): the four bounds, the enumeration of parsed values,
// and their consistency within a type and against its base.
#ifndef TARKELC_ABSTRACTNUMERICFACETVALIDATOR_HPP
#define TARKELC_ABSTRACTNUMERICFACETVALIDATOR_HPP

#include <tarkelc/util/RefVectorOf.hpp>
#include <tarkelc/util/XMLNumber.hpp>
#include <tarkelc/validators/datatype/DatatypeValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT AbstractNumericFacetValidator : public DatatypeValidator {
public:
    ~AbstractNumericFacetValidator() override;

    const RefArrayVectorOf<XMLCh>* getEnumString() const override { return fStrEnumeration; }

    void validate(const XMLCh* const content, ValidationContext* const context = nullptr,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;

    // The checks of a value: the base's with asBase set, the pattern, then
    // unless asBase the value itself, the enumeration and the bounds.
    virtual void checkContent(const XMLCh* const content, ValidationContext* const context,
                              bool asBase, MemoryManager* const manager) = 0;

    const XMLNumber* getMaxInclusive() const { return fMaxInclusive; }
    const XMLNumber* getMaxExclusive() const { return fMaxExclusive; }
    const XMLNumber* getMinInclusive() const { return fMinInclusive; }
    const XMLNumber* getMinExclusive() const { return fMinExclusive; }
    RefVectorOf<XMLNumber>* getEnumeration() const { return fEnumeration; }

protected:
    AbstractNumericFacetValidator(DatatypeValidator* const baseValidator,
                                  RefHashTableOf<KVStringPair>* const facets, const int finalSet,
                                  const ValidatorType type, MemoryManager* const manager);

    // Runs the construction steps; the subclass constructors call it.
    void init(RefArrayVectorOf<XMLCh>* const enums, MemoryManager* const manager);

    virtual void assignAdditionalFacet(const XMLCh* const key, const XMLCh* const value,
                                       MemoryManager* const manager);
    virtual void inheritAdditionalFacet();
    virtual void checkAdditionalFacetConstraints(MemoryManager* const manager) const;
    virtual void checkAdditionalFacetConstraintsBase(MemoryManager* const manager) const;
    // -1, 0, 1, or 2 when the two are not comparable.
    virtual int compareValues(const XMLNumber* const lValue,
                              const XMLNumber* const rValue) const = 0;
    // A new value of the type's value class parsed from `text`.
    virtual XMLNumber* parseValue(const XMLCh* const text, MemoryManager* const manager) = 0;
    virtual void setMaxInclusive(const XMLCh* const value);
    virtual void setMaxExclusive(const XMLCh* const value);
    virtual void setMinInclusive(const XMLCh* const value);
    virtual void setMinExclusive(const XMLCh* const value);
    // Parses fStrEnumeration into fEnumeration.
    virtual void setEnumeration(MemoryManager* const manager);

    // Every enumeration text must be a value of the base (154 otherwise).
    void checkEnumerationTexts(MemoryManager* const manager) const;
    // The enumeration and bounds checks of a parsed value; `content` names it
    // in the errors.
    void checkEnumerationAndBounds(const XMLNumber* const value, const XMLCh* const content,
                                   MemoryManager* const manager) const;
    // The checks up the base chain (when any can fail), then the pattern.
    void checkPatternAndBase(const XMLCh* const content, ValidationContext* const context,
                             MemoryManager* const manager)
    {
        if (fBaseChecks)
            static_cast<AbstractNumericFacetValidator*>(fBaseValidator)
                ->checkContent(content, context, true, manager);
        checkPattern(content, manager);
    }

    bool fMaxInclusiveInherited;
    bool fMaxExclusiveInherited;
    bool fMinInclusiveInherited;
    bool fMinExclusiveInherited;
    bool fEnumerationInherited;
    XMLNumber* fMaxInclusive;
    XMLNumber* fMaxExclusive;
    XMLNumber* fMinInclusive;
    XMLNumber* fMinExclusive;
    RefVectorOf<XMLNumber>* fEnumeration;
    RefArrayVectorOf<XMLCh>* fStrEnumeration;

private:
    void assignFacet(MemoryManager* const manager);
    void inspectFacet(MemoryManager* const manager) const;
    void inspectFacetBase(MemoryManager* const manager);
    void inheritFacet();
};

} // namespace tarkelc_3_1

#endif
