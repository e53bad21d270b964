// The library's schema description: the target namespace (the key), the
// location hints gathered so far and the context the grammar was wanted in.
#ifndef TARKELC_XMLSCHEMADESCRIPTIONIMPL_HPP
#define TARKELC_XMLSCHEMADESCRIPTIONIMPL_HPP

#include <tarkelc/framework/XMLSchemaDescription.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLSchemaDescriptionImpl : public XMLSchemaDescription {
public:
    explicit XMLSchemaDescriptionImpl(const XMLCh* targetNamespace = nullptr,
                                      MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLSchemaDescriptionImpl() override;

    const XMLCh* getGrammarKey() const override { return fNamespace; }

    ContextType getContextType() const override { return fContextType; }
    const XMLCh* getTargetNamespace() const override { return fNamespace; }
    const RefArrayVectorOf<XMLCh>* getLocationHints() const override { return fLocationHints; }
    const QName* getTriggeringComponent() const override { return fTriggeringComponent; }
    const QName* getEnclosingElementName() const override { return fEnclosingElementName; }
    const XMLAttDef* getAttributes() const override { return fAttributes; }
    void setContextType(ContextType type) override { fContextType = type; }
    void setTargetNamespace(const XMLCh* targetNamespace) override;
    void setLocationHints(const XMLCh* hint) override;
    // Keep a copy of the name given; null drops the current one.
    void setTriggeringComponent(const QName* trigger) override;
    void setEnclosingElementName(const QName* enclosedName) override;
    // Not owned.
    void setAttributes(XMLAttDef* attDefs) override { fAttributes = attDefs; }

private:
    void replaceName(QName*& field, const QName* name);

    ContextType fContextType;
    XMLCh* fNamespace;
    RefArrayVectorOf<XMLCh>* fLocationHints;
    QName* fTriggeringComponent;
    QName* fEnclosingElementName;
    XMLAttDef* fAttributes;
};

} // namespace tarkelc_3_1

#endif
