#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/DTD/DTDAttDefList.hpp>
#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/common/ContentSpecNode.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/QName.hpp>
#include <tarkelc/validators/common/DFAContentModel.hpp>
#include <tarkelc/validators/common/MixedContentModel.hpp>
#include <tarkelc/validators/common/SimpleContentModel.hpp>


namespace tarkelc_3_1 {

namespace {

constexpr XMLSize_t kAttDefModulus = 29;

} // namespace

DTDElementDecl::DTDElementDecl(MemoryManager* manager)
    : XMLElementDecl(manager)
    , fModelType(Any)
    , fAttDefs(nullptr)
    , fAttList(nullptr)
    , fContentSpec(nullptr)
    , fContentModel(nullptr)
    , fFormattedModel(nullptr)
{
}

DTDElementDecl::DTDElementDecl(const XMLCh* elemRawName, unsigned int uriId, ModelTypes modelType,
                               MemoryManager* manager)
    : XMLElementDecl(manager)
    , fModelType(modelType)
    , fAttDefs(nullptr)
    , fAttList(nullptr)
    , fContentSpec(nullptr)
    , fContentModel(nullptr)
    , fFormattedModel(nullptr)
{
    setElementName(elemRawName, uriId);
}

DTDElementDecl::DTDElementDecl(const QName* elementName, ModelTypes modelType,
                               MemoryManager* manager)
    : XMLElementDecl(manager)
    , fModelType(modelType)
    , fAttDefs(nullptr)
    , fAttList(nullptr)
    , fContentSpec(nullptr)
    , fContentModel(nullptr)
    , fFormattedModel(nullptr)
{
    setElementName(elementName);
}

DTDElementDecl::~DTDElementDecl()
{
    delete fAttList;
    delete fAttDefs;
    delete fContentSpec;
    delete fContentModel;
    XMLString::release(&fFormattedModel, getMemoryManager());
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
    if (toAdopt == fContentSpec)
        return;
    delete fContentSpec;
    fContentSpec = toAdopt;
    delete fContentModel;
    fContentModel = nullptr;
    XMLString::release(&fFormattedModel, getMemoryManager());
}

void DTDElementDecl::setContentModel(XMLContentModel* newModelToAdopt)
{
    if (newModelToAdopt == fContentModel)
        return;
    delete fContentModel;
    fContentModel = newModelToAdopt;
}

XMLContentModel* DTDElementDecl::getContentModel()
{
    if (!fContentModel)
        fContentModel = makeContentModel();
    return fContentModel;
}

XMLContentModel* DTDElementDecl::makeContentModel()
{
    MemoryManager* manager = getMemoryManager();
    if (fModelType == Mixed_Simple)
        return new (manager) MixedContentModel(true, fContentSpec, false, manager);
    if (fModelType != Children)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ContentTypeMustBeMixedOr, manager);
    if (!fContentSpec)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);

    const ContentSpecNode::NodeTypes type = fContentSpec->getType();
    const ContentSpecNode* first = fContentSpec->getFirst();
    const ContentSpecNode* second = fContentSpec->getSecond();
    const int kind = type & 0x0f;
    if (type == ContentSpecNode::Leaf) {
        if (fContentSpec->getElement()->getURI() == XMLElementDecl::fgPCDataElemId)
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::PCDATANodeIsIllegalAtThis, manager);
        return new (manager) SimpleContentModel(true, fContentSpec->getElement(), nullptr, type, manager);
    }
    if ((kind == ContentSpecNode::Choice || kind == ContentSpecNode::Sequence) && first && second
        && first->getType() == ContentSpecNode::Leaf && second->getType() == ContentSpecNode::Leaf)
        return new (manager) SimpleContentModel(true, const_cast<QName*>(first->getElement()),
                                                const_cast<QName*>(second->getElement()), type, manager);
    if ((kind == ContentSpecNode::ZeroOrOne || kind == ContentSpecNode::ZeroOrMore
         || kind == ContentSpecNode::OneOrMore)
        && first && first->getType() == ContentSpecNode::Leaf)
        return new (manager) SimpleContentModel(true, const_cast<QName*>(first->getElement()), nullptr, type,
                                                manager);
    try {
        return new (manager) DFAContentModel(true, fContentSpec, manager);
    } catch (const RuntimeException& e) {
        if (e.getCode() != XMLExcepts::ContentModelOfElementNeedsMore)
            throw;
        // The model cannot know whose it is: name the element here.
        ThrowXMLwithMemMgr2(RuntimeException, XMLExcepts::ContentModelOfElementNeedsMore, getFullName(),
                            u"64 MiB or 32M set operations", manager);
    }
}

const XMLCh* DTDElementDecl::getFormattedContentModel() const
{
    if (fModelType == Empty)
        return u"EMPTY";
    if (fModelType == Any)
        return u"ANY";
    if (!fFormattedModel)
        fFormattedModel = formatContentModel();
    return fFormattedModel;
}

XMLCh* DTDElementDecl::formatContentModel() const
{
    if (!fContentSpec)
        return XMLString::replicate(u"", getMemoryManager());
    XMLBuffer buf(1023, getMemoryManager());
    fContentSpec->formatSpec(buf);
    return XMLString::replicate(buf.getRawBuffer(), getMemoryManager());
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
