/*
 * Defines the virtual destructor that lets values be deleted through XMLNumber.
 */
#include <tarkelc/util/XMLNumber.hpp>

namespace tarkelc_3_1 {

XMLNumber::~XMLNumber() = default;

} // namespace tarkelc_3_1
