// An element declared (or met) in a DTD: the common element declaration
// plus its content model type and its attribute definitions.
//
// Content specifications and content models arrive with the content-model
// classes; until then an element carries neither, which is all the
// well-formedness scanner needs of it.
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
    ContentSpecNode* getContentSpec() override { return nullptr; }
    const ContentSpecNode* getContentSpec() const override { return nullptr; }
    void setContentSpec(ContentSpecNode* toAdopt) override;
    XMLContentModel* getContentModel() override { return nullptr; }
    void setContentModel(XMLContentModel* newModelToAdopt) override;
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

    ModelTypes fModelType;
    RefHashTableOf<DTDAttDef>* fAttDefs;
    mutable DTDAttDefList* fAttList;
};

} // namespace tarkelc_3_1

#endif
