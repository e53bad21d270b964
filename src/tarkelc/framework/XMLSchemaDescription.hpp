// The description of a schema grammar: its target namespace, the location
// hints that led to it and the context in which it was wanted.
#ifndef TARKELC_XMLSCHEMADESCRIPTION_HPP
#define TARKELC_XMLSCHEMADESCRIPTION_HPP

#include <tarkelc/framework/XMLGrammarDescription.hpp>
#include <tarkelc/util/RefArrayVectorOf.hpp>

namespace tarkelc_3_1 {

class QName;
class XMLAttDef;

class TARKELC_EXPORT XMLSchemaDescription : public XMLGrammarDescription {
public:
    // How the schema document was reached.
    enum ContextType {
        ContextInclude = 0,
        ContextRedefine = 1,
        ContextImport = 2,
        ContextPreparse = 3, // loaded on its own, outside any instance
        ContextInstance = 4,
        ContextElement = 5,
        ContextAttribute = 6,
        ContextXSIType = 7,
        ContextUnknown = 8
    };

    ~XMLSchemaDescription() override {}

    Grammar::GrammarType getGrammarType() const override { return Grammar::SchemaGrammarType; }

    virtual ContextType getContextType() const = 0;
    virtual const XMLCh* getTargetNamespace() const = 0;
    virtual const RefArrayVectorOf<XMLCh>* getLocationHints() const = 0;
    virtual const QName* getTriggeringComponent() const = 0;
    virtual const QName* getEnclosingElementName() const = 0;
    virtual const XMLAttDef* getAttributes() const = 0;
    virtual void setContextType(ContextType type) = 0;
    virtual void setTargetNamespace(const XMLCh* targetNamespace) = 0;
    // Appends one hint.
    virtual void setLocationHints(const XMLCh* hint) = 0;
    virtual void setTriggeringComponent(const QName* trigger) = 0;
    virtual void setEnclosingElementName(const QName* enclosedName) = 0;
    virtual void setAttributes(XMLAttDef* attDefs) = 0;

protected:
    explicit XMLSchemaDescription(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : XMLGrammarDescription(manager)
    {
    }
};

} // namespace tarkelc_3_1

#endif
