// Name and white-space tests the DOM applies to the names and text it is
// given, in their XML 1.0 and XML 1.1 forms.
#ifndef TARKELC_DOMNAMECHECKS_HPP
#define TARKELC_DOMNAMECHECKS_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

struct DOMNameChecks {
    static bool isValidName10(const XMLCh* name);
    static bool isValidName11(const XMLCh* name);
    static bool isAllSpaces10(const XMLCh* text, XMLSize_t len);
    static bool isAllSpaces11(const XMLCh* text, XMLSize_t len);
};

} // namespace tarkelc_3_1

#endif
