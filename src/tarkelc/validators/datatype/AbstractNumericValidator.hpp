// Common part of the decimal, double and float validators.
#ifndef TARKELC_ABSTRACTNUMERICVALIDATOR_HPP
#define TARKELC_ABSTRACTNUMERICVALIDATOR_HPP

#include <tarkelc/validators/datatype/AbstractNumericFacetValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT AbstractNumericValidator : public AbstractNumericFacetValidator {
public:
    ~AbstractNumericValidator() override;

protected:
    AbstractNumericValidator(DatatypeValidator* const baseValidator,
                             RefHashTableOf<KVStringPair>* const facets, const int finalSet,
                             const ValidatorType type, MemoryManager* const manager);

    // The enumeration and bound checks of a parsed value.
    void boundsCheck(const XMLNumber* const value, MemoryManager* const manager) const
    {
        checkEnumerationAndBounds(value, value->getRawData(), manager);
    }
};

} // namespace tarkelc_3_1

#endif
