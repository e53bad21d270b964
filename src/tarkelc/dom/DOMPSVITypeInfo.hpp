// Schema validation results attached to an element or attribute.
#ifndef TARKELC_DOMPSVITYPEINFO_HPP
#define TARKELC_DOMPSVITYPEINFO_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Exposes validation results as a keyed lookup: one enum names the property, and two getters
// return it as a string or as a number. The caller must choose the getter that suits the property,
// since the signatures do not tie the two together.
class TARKELC_EXPORT DOMPSVITypeInfo {
public:
    enum PSVIProperty {
        PSVI_Validity = 0,
        PSVI_Validation_Attempted = 1,
        PSVI_Type_Definition_Type = 2,
        PSVI_Type_Definition_Name = 3,
        PSVI_Type_Definition_Namespace = 4,
        PSVI_Type_Definition_Anonymous = 5,
        PSVI_Nil = 6,
        // The member type entries concern union types, where they describe the member that
        // actually validated the value.
        PSVI_Member_Type_Definition_Name = 7,
        PSVI_Member_Type_Definition_Namespace = 8,
        PSVI_Member_Type_Definition_Anonymous = 9,
        PSVI_Schema_Default = 10,
        PSVI_Schema_Normalized_Value = 11,
        PSVI_Schema_Specified = 12
    };

    virtual ~DOMPSVITypeInfo() {}

    virtual const XMLCh* getStringProperty(PSVIProperty prop) const = 0;
    virtual int getNumericProperty(PSVIProperty prop) const = 0;

protected:
    DOMPSVITypeInfo() {}

private:
    DOMPSVITypeInfo(const DOMPSVITypeInfo&) = delete;
    DOMPSVITypeInfo& operator=(const DOMPSVITypeInfo&) = delete;
};

} // namespace tarkelc_3_1

#endif
