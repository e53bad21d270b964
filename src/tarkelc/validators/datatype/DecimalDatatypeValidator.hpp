// decimal and the integer types derived from it; adds totalDigits and
// fractionDigits.
#ifndef TARKELC_DECIMALDATATYPEVALIDATOR_HPP
#define TARKELC_DECIMALDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/AbstractNumericValidator.hpp>

namespace tarkelc_3_1 {

// Keeps the two digit limits next to the facets handled by AbstractNumericValidator, and overrides
// its hooks so that these limits are read, checked and inherited too. The limits are filled in
// during construction and only read afterwards by the methods of this class.
class TARKELC_EXPORT DecimalDatatypeValidator : public AbstractNumericValidator {
public:
    explicit DecimalDatatypeValidator(MemoryManager* const manager =
                                          XMLPlatformUtils::fgMemoryManager);
    // Builds a restriction of `baseValidator`, which must itself be a DecimalDatatypeValidator
    // when not null: the facet checks cast it to that type without testing.
    DecimalDatatypeValidator(DatatypeValidator* const baseValidator,
                             RefHashTableOf<KVStringPair>* const facets,
                             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                             MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DecimalDatatypeValidator() override;

    // Compares by numeric value, without looking at the facets of this type.
    int compare(const XMLCh* const value1, const XMLCh* const value2,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    // The decimal or integer canonical text, by the type's canonical group.
    const XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                            MemoryManager* const memMgr = nullptr,
                                            bool toValidate = false) const override;
    // The new type has this object as its base, so the facets given can only tighten the limits
    // set here.
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;
    void checkContent(const XMLCh* const content, ValidationContext* const context, bool asBase,
                      MemoryManager* const manager) override;

    // Zero means that no totalDigits is in force, since an explicit zero is refused.
    XMLSize_t getTotalDigits() const { return fTotalDigits; }
    // Zero is ambiguous: it is both the initial value and a valid limit, and only the
    // FACET_FRACTIONDIGITS bit tells them apart.
    XMLSize_t getFractionDigits() const { return fFractionDigits; }

protected:
    void assignAdditionalFacet(const XMLCh* const key, const XMLCh* const value,
                               MemoryManager* const manager) override;
    void inheritAdditionalFacet() override;
    void checkAdditionalFacetConstraints(MemoryManager* const manager) const override;
    void checkAdditionalFacetConstraintsBase(MemoryManager* const manager) const override;
    int compareValues(const XMLNumber* const lValue, const XMLNumber* const rValue) const override;
    XMLNumber* parseValue(const XMLCh* const text, MemoryManager* const manager) override;

private:
    // The bounds, the enumeration and the digit counts of a text.
    void checkValueFacets(const XMLCh* const content, MemoryManager* const manager) const;

    // Both limits count only while their bit is set in the defined facets.
    XMLSize_t fTotalDigits;
    XMLSize_t fFractionDigits;
};

} // namespace tarkelc_3_1

#endif
