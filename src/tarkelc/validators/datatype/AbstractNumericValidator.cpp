#include <tarkelc/validators/datatype/AbstractNumericValidator.hpp>

namespace tarkelc_3_1 {

AbstractNumericValidator::AbstractNumericValidator(DatatypeValidator* const baseValidator,
                                                   RefHashTableOf<KVStringPair>* const facets,
                                                   const int finalSet, const ValidatorType type,
                                                   MemoryManager* const manager)
    : AbstractNumericFacetValidator(baseValidator, facets, finalSet, type, manager)
{
}

AbstractNumericValidator::~AbstractNumericValidator() = default;

} // namespace tarkelc_3_1
