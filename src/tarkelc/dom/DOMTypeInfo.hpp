// The type an element or attribute got from validation.
#ifndef TARKELC_DOMTYPEINFO_HPP
#define TARKELC_DOMTYPEINFO_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Identifies a type by name and namespace together, and answers whether it derives from another
// type identified the same way.
class TARKELC_EXPORT DOMTypeInfo {
public:
    // Distinct bits, so methods can be combined; restriction with extension is 0x03, which needs a
    // cast to fit the enum parameter of isDerivedFrom().
    enum DerivationMethods {
        DERIVATION_RESTRICTION = 0x01,
        DERIVATION_EXTENSION = 0x02,
        DERIVATION_UNION = 0x04,
        DERIVATION_LIST = 0x08
    };

    virtual ~DOMTypeInfo() {}

    virtual const XMLCh* getTypeName() const = 0;
    virtual const XMLCh* getTypeNamespace() const = 0;
    virtual bool isDerivedFrom(const XMLCh* typeNamespaceArg, const XMLCh* typeNameArg,
                               DerivationMethods derivationMethod) const = 0;

protected:
    DOMTypeInfo() {}

private:
    DOMTypeInfo(const DOMTypeInfo&) = delete;
    DOMTypeInfo& operator=(const DOMTypeInfo&) = delete;
};

} // namespace tarkelc_3_1

#endif
