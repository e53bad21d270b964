/*
 * Gives the abstract context's virtual destructor its one definition.
 */
#include <tarkelc/validators/datatype/ValidationContext.hpp>

namespace tarkelc_3_1 {

ValidationContext::~ValidationContext() = default;

} // namespace tarkelc_3_1
