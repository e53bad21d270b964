// float: values parsed as XMLFloat, with INF, -INF and NaN; NaN orders with
// nothing but itself.
#ifndef TARKELC_FLOATDATATYPEVALIDATOR_HPP
#define TARKELC_FLOATDATATYPEVALIDATOR_HPP

#include <tarkelc/validators/datatype/AbstractNumericValidator.hpp>

namespace tarkelc_3_1 {

// Adds no fields. Facet handling sits in AbstractNumericValidator, which works on XMLNumber; the
// overrides here tie it to XMLFloat.
class TARKELC_EXPORT FloatDatatypeValidator : public AbstractNumericValidator {
public:
    explicit FloatDatatypeValidator(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Sets the ordering and numeric properties again, since they are not taken from baseValidator
    // here, and then runs init on enums.
    FloatDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
          RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~FloatDatatypeValidator() override;

    // -1, 0 or 1; 2 when the values are not comparable.
    int compare(const XMLCh* const value1, const XMLCh* const value2,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;
    // Returns null if toValidate is set and rawData is not valid. A null memMgr selects the
    // validator's own manager.
    const XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                            MemoryManager* const memMgr = nullptr,
                                            bool toValidate = false) const override;
    DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                   RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                   MemoryManager* const manager) override;
    // Throws on failure. With asBase true only the pattern and base checks run.
    void checkContent(const XMLCh* const content, ValidationContext* const context, bool asBase,
                      MemoryManager* const manager) override;

protected:
    // Both arguments must be XMLFloat objects.
    int compareValues(const XMLNumber* const lValue, const XMLNumber* const rValue) const override;
    // The result is allocated from manager.
    XMLNumber* parseValue(const XMLCh* const text, MemoryManager* const manager) override;
};

} // namespace tarkelc_3_1

#endif
