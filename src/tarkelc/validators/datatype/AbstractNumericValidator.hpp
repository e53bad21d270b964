// Common part of the decimal, double and float validators.
#ifndef TARKELC_ABSTRACTNUMERICVALIDATOR_HPP
#define TARKELC_ABSTRACTNUMERICVALIDATOR_HPP

#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/validators/datatype/AbstractNumericFacetValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT AbstractNumericValidator : public AbstractNumericFacetValidator {
public:
    ~AbstractNumericValidator() override;

protected:
    AbstractNumericValidator(DatatypeValidator* const baseValidator,
                             RefHashTableOf<KVStringPair>* const facets, const int finalSet,
                             const ValidatorType type, MemoryManager* const manager);

    // The enumeration and bound checks of the value of `content`, made
    // here: out of line, so that the callers that mostly check the text
    // alone keep a small frame.
    template <class Value>
    TARKELC_NOINLINE void checkValueOf(const XMLCh* const content,
                                       MemoryManager* const manager) const
    {
        Value value(content, manager);
        checkEnumerationAndBounds(&value, content, manager);
    }
};

} // namespace tarkelc_3_1

#endif
