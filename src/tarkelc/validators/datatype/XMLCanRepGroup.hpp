// The canonical-form group of a built-in type: which canonical text the
// decimal validator writes for the types derived from decimal.
#ifndef TARKELC_XMLCANREPGROUP_HPP
#define TARKELC_XMLCANREPGROUP_HPP

#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLCanRepGroup : public XMemory {
public:
    enum CanRepGroup {
        Boolean = 0,
        Datetime,
        DoubleFloat,
        Binary,
        Decimal = 4,
        Decimal_Derived_signed = 5,
        Decimal_Derived_unsigned = 6,
        Decimal_Derived_npi = 7,
        String = 8
    };

    explicit XMLCanRepGroup(CanRepGroup val) : fData(val) {}
    CanRepGroup getGroup() const { return fData; }

private:
    XMLCanRepGroup(const XMLCanRepGroup&) = delete;
    XMLCanRepGroup& operator=(const XMLCanRepGroup&) = delete;

    CanRepGroup fData;
};

} // namespace tarkelc_3_1

#endif
