/*
 * Manages a DTD element's attributes and answers questions about its content from the model type.
 * The hash table owns the attribute definitions and is created with the first one; the list is a
 * view of it, created on first request. addAttDef is where the two are kept in step.
 */
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/DTD/DTDAttDefList.hpp>

#include <cassert>

namespace tarkelc_3_1 {

namespace {

constexpr XMLSize_t kAttDefModulus = 29;

} // namespace

DTDElementDecl::DTDElementDecl(MemoryManager* manager)
    : XMLElementDecl(manager)
    , fModelType(Any)
    , fAttDefs(nullptr)
    , fAttList(nullptr)
{
}

DTDElementDecl::DTDElementDecl(const XMLCh* elemRawName, unsigned int uriId, ModelTypes modelType,
                               MemoryManager* manager)
    : XMLElementDecl(manager)
    , fModelType(modelType)
    , fAttDefs(nullptr)
    , fAttList(nullptr)
{
    setElementName(elemRawName, uriId);
}

DTDElementDecl::DTDElementDecl(const QName* elementName, ModelTypes modelType,
                               MemoryManager* manager)
    : XMLElementDecl(manager)
    , fModelType(modelType)
    , fAttDefs(nullptr)
    , fAttList(nullptr)
{
    setElementName(elementName);
}

// The list goes first because it refers to the table; deleting the table then deletes the
// definitions.
DTDElementDecl::~DTDElementDecl()
{
    delete fAttList;
    delete fAttDefs;
}

XMLElementDecl::CharDataOpts DTDElementDecl::getCharDataOpts() const
{
    if (fModelType == Empty)
        return NoCharData;
    if (fModelType == Children)
        return SpaceIgnorable;
    // Any and Mixed_Simple end up here: both allow text between child elements.
    return AllCharData;
}

void DTDElementDecl::setContentSpec(ContentSpecNode* toAdopt)
{
    // No content specification can exist before the content-model classes.
    assert(!toAdopt);
    (void)toAdopt;
}

void DTDElementDecl::setContentModel(XMLContentModel* newModelToAdopt)
{
    assert(!newModelToAdopt);
    (void)newModelToAdopt;
}

const XMLCh* DTDElementDecl::getFormattedContentModel() const
{
    if (fModelType == Empty)
        return u"EMPTY";
    if (fModelType == Any)
        return u"ANY";
    // Mixed_Simple and Children have no fixed keyword, so they give an empty string rather than
    // null.
    return u"";
}

void DTDElementDecl::faultInAttDefList() const
{
    // Passes on fAttDefs as it is now, possibly null; the list does not notice a table created
    // later.
    if (!fAttList)
        fAttList = new (getMemoryManager()) DTDAttDefList(fAttDefs, getMemoryManager());
}

XMLAttDefList& DTDElementDecl::getAttDefList() const
{
    faultInAttDefList();
    return *fAttList;
}

void DTDElementDecl::addAttDef(DTDAttDef* toAdd)
{
    if (!fAttDefs) {
        fAttDefs = new (getMemoryManager())
            RefHashTableOf<DTDAttDef>(kAttDefModulus, true, getMemoryManager());
        // A list made before the table existed must see the new table.
        delete fAttList;
        fAttList = nullptr;
    }
    // The id is copied at this moment, so the element should have its final id before attributes
    // are added.
    toAdd->setElemId(getId());
    faultInAttDefList();
    // A definition of the same name is replaced (and deleted by the table);
    // the list must not keep pointing at it.
    if (DTDAttDef* replaced = fAttDefs->get(toAdd->getFullName()))
        fAttList->replaceAttDef(replaced, toAdd);
    else
        fAttList->addAttDef(toAdd);
    // This comes last because put deletes a definition of the same name, whose address the list
    // needed for the replacement. The table files the new one under its present name, so that name
    // must not change afterwards.
    fAttDefs->put(toAdd->getFullName(), toAdd);
}

const DTDAttDef* DTDElementDecl::getAttDef(const XMLCh* attName) const
{
    return fAttDefs ? fAttDefs->get(attName) : nullptr;
}

DTDAttDef* DTDElementDecl::getAttDef(const XMLCh* attName)
{
    return fAttDefs ? fAttDefs->get(attName) : nullptr;
}

} // namespace tarkelc_3_1
