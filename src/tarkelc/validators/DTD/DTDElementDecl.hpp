// An element declared (or met) in a DTD: the common element declaration
// plus its content model type, its content specification, the content model
// compiled from it on first use, and its attribute definitions.
#ifndef TARKELC_DTDELEMENTDECL_HPP
#define TARKELC_DTDELEMENTDECL_HPP

#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/validators/DTD/DTDAttDef.hpp>

namespace tarkelc_3_1 {

class DTDAttDefList;

class TARKELC_EXPORT DTDElementDecl : public XMLElementDecl {
public:
    enum ModelTypes {
        Empty = 0,
        Any = 1,
        Mixed_Simple = 2,
        Children = 3
    };

    explicit DTDElementDecl(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    DTDElementDecl(const XMLCh* elemRawName, unsigned int uriId, ModelTypes modelType,
                   MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    DTDElementDecl(const QName* elementName, ModelTypes modelType = Any,
                   MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~DTDElementDecl() override;

    XMLAttDefList& getAttDefList() const override;
    CharDataOpts getCharDataOpts() const override;
    bool hasAttDefs() const override { return fAttDefs && !fAttDefs->isEmpty(); }
    ContentSpecNode* getContentSpec() override { return fContentSpec; }
    const ContentSpecNode* getContentSpec() const override { return fContentSpec; }
    // Deletes the old specification and drops the content model and its
    // text.
    void setContentSpec(ContentSpecNode* toAdopt) override;
    // Built from the specification on the first call (Mixed_Simple and
    // Children only; other model types throw RuntimeException).
    XMLContentModel* getContentModel() override;
    void setContentModel(XMLContentModel* newModelToAdopt) override;
    // "EMPTY", "ANY" or the formatted specification; built once.
    const XMLCh* getFormattedContentModel() const override;
    objectType getObjectType() const override { return DTD; }

    ModelTypes getModelType() const { return fModelType; }
    void setModelType(ModelTypes toSet) { fModelType = toSet; }

    // Adopts the definition, gives it this element's id and appends it to
    // the attribute list.
    void addAttDef(DTDAttDef* toAdd);
    const DTDAttDef* getAttDef(const XMLCh* attName) const;
    DTDAttDef* getAttDef(const XMLCh* attName);

private:
    DTDElementDecl(const DTDElementDecl&) = delete;
    DTDElementDecl& operator=(const DTDElementDecl&) = delete;

    void faultInAttDefList() const;
    XMLContentModel* makeContentModel();
    XMLCh* formatContentModel() const;

    ModelTypes fModelType;
    RefHashTableOf<DTDAttDef>* fAttDefs;
    mutable DTDAttDefList* fAttList;
    ContentSpecNode* fContentSpec;
    XMLContentModel* fContentModel;
    mutable XMLCh* fFormattedModel;
};

} // namespace tarkelc_3_1

#endif
