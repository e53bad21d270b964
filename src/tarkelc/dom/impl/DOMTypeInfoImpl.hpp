// Type information of an element or attribute: the names a validator gave
// it and the schema validation results as flag bits.
#ifndef TARKELC_DOMTYPEINFOIMPL_HPP
#define TARKELC_DOMTYPEINFOIMPL_HPP

#include <tarkelc/dom/DOMPSVITypeInfo.hpp>
#include <tarkelc/dom/DOMTypeInfo.hpp>

#include <cstddef>

namespace tarkelc_3_1 {

class DOMDocumentImpl;

// Serves two interfaces from one set of fields: the DOM type queries and the property access used
// for validation results. It owns none of its strings.
class TARKELC_EXPORT DOMTypeInfoImpl : public DOMTypeInfo, public DOMPSVITypeInfo {
public:
    // With both arguments left out this builds an info that has no type name, as two of the shared
    // instances do.
    DOMTypeInfoImpl(const XMLCh* namespaceUri = nullptr, const XMLCh* name = nullptr);
    // A copy of another info's properties, its strings pooled in doc.
    DOMTypeInfoImpl(DOMDocumentImpl* doc, const DOMPSVITypeInfo* sourcePSVI);
    ~DOMTypeInfoImpl() override {}

    void* operator new(std::size_t size, DOMDocumentImpl* doc);
    // Called by the language only if a constructor throws after the placement new above. The
    // memory stays with the document.
    void operator delete(void*, DOMDocumentImpl*) {}
    // Lets a delete expression run the destructor without freeing anything, because the storage
    // belongs to the document.
    void operator delete(void*) {}

    const XMLCh* getTypeName() const override;
    const XMLCh* getTypeNamespace() const override;
    bool isDerivedFrom(const XMLCh* typeNamespaceArg, const XMLCh* typeNameArg,
                       DerivationMethods derivationMethod) const override;

    const XMLCh* getStringProperty(PSVIProperty prop) const override;
    int getNumericProperty(PSVIProperty prop) const override;

    // Meant for filling in an info while it is being built; the shared instances below must not be
    // changed this way, as every user of them would see it.
    virtual void setStringProperty(PSVIProperty prop, const XMLCh* value);
    virtual void setNumericProperty(PSVIProperty prop, int value);

    // Shared read-only infos for DTD results.
    static DOMTypeInfoImpl g_DtdValidatedElement;
    // Separate from the element info above although both are built without names, so the two can
    // be told apart by address.
    static DOMTypeInfoImpl g_DtdNotValidatedAttribute;
    static DOMTypeInfoImpl g_DtdValidatedCDATAAttribute;
    static DOMTypeInfoImpl g_DtdValidatedIDAttribute;
    static DOMTypeInfoImpl g_DtdValidatedIDREFAttribute;
    static DOMTypeInfoImpl g_DtdValidatedIDREFSAttribute;
    static DOMTypeInfoImpl g_DtdValidatedENTITYAttribute;
    static DOMTypeInfoImpl g_DtdValidatedENTITIESAttribute;
    static DOMTypeInfoImpl g_DtdValidatedNMTOKENAttribute;
    static DOMTypeInfoImpl g_DtdValidatedNMTOKENSAttribute;
    static DOMTypeInfoImpl g_DtdValidatedNOTATIONAttribute;
    static DOMTypeInfoImpl g_DtdValidatedENUMERATIONAttribute;

private:
    DOMTypeInfoImpl(const DOMTypeInfoImpl&) = delete;
    DOMTypeInfoImpl& operator=(const DOMTypeInfoImpl&) = delete;

    // The flags start above the four low bits, which hold validity and validation attempted as
    // two-bit numbers. A new flag must avoid those bits and the values already taken.
    enum {
        kTypeDefinitionTypeComplex = 0x20,
        kAnonymous = 0x40,
        kNil = 0x80,
        kMemberAnonymous = 0x100,
        kSchemaSpecified = 0x200
    };

    // Example: validity 2, attempted 2, a complex type and the schema flag give 0x2 + 0x8 + 0x20 +
    // 0x200 = 0x22A.
    int fBitFields;
    const XMLCh* fTypeName;
    const XMLCh* fTypeNamespace;
    // Null when there is no member type; the type getters then fall back to the two fields above.
    const XMLCh* fMemberTypeName;
    const XMLCh* fMemberTypeNamespace;
    const XMLCh* fDefaultValue;
    const XMLCh* fNormalizedValue;
};

} // namespace tarkelc_3_1

#endif
