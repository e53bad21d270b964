#include <tarkelc/validators/DTD/DTDGrammar.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/validators/DTD/XMLDTDDescriptionImpl.hpp>

namespace tarkelc_3_1 {

NameIdPool<DTDEntityDecl>* DTDGrammar::fDefaultEntities = nullptr;

void XMLInitializer::initializeDTDGrammar()
{
    // Published at once, so that the terminator frees it should a later
    // allocation fail.
    DTDGrammar::fDefaultEntities =
        new NameIdPool<DTDEntityDecl>(11, 12, XMLPlatformUtils::fgMemoryManager);
    // Declared in the internal subset and marked special: a DTD cannot
    // redeclare them.
    const struct {
        const XMLCh* name;
        XMLCh value;
    } predefined[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
    for (const auto& p : predefined) {
        Janitor<DTDEntityDecl> decl(new DTDEntityDecl(p.name, p.value, true, true));
        DTDGrammar::fDefaultEntities->put(decl.get());
        decl.release();
    }
}

void XMLInitializer::terminateDTDGrammar()
{
    delete DTDGrammar::fDefaultEntities;
    DTDGrammar::fDefaultEntities = nullptr;
}

namespace {
const XMLCh kDTDGrammarKey[] = u"[dtd]";
}

DTDGrammar::DTDGrammar(MemoryManager* manager)
    : fMemoryManager(manager)
    , fElemDeclPool(nullptr)
    , fElemNonDeclPool(nullptr)
    , fEntityDeclPool(nullptr)
    , fNotationDeclPool(nullptr)
    , fGramDesc(nullptr)
    , fValidated(false)
{
    try {
        fElemDeclPool = new (fMemoryManager) NameIdPool<DTDElementDecl>(109, 128, fMemoryManager);
        fEntityDeclPool = new (fMemoryManager) NameIdPool<DTDEntityDecl>(109, 128, fMemoryManager);
        fNotationDeclPool =
            new (fMemoryManager) NameIdPool<XMLNotationDecl>(109, 128, fMemoryManager);
        fGramDesc = new (fMemoryManager) XMLDTDDescriptionImpl(kDTDGrammarKey, fMemoryManager);
    } catch (...) {
        delete fElemDeclPool;
        delete fEntityDeclPool;
        delete fNotationDeclPool;
        throw;
    }
}

DTDGrammar::~DTDGrammar()
{
    delete fElemDeclPool;
    delete fElemNonDeclPool;
    delete fEntityDeclPool;
    delete fNotationDeclPool;
    delete fGramDesc;
}

const XMLCh* DTDGrammar::getTargetNamespace() const
{
    return u"";
}

XMLElementDecl* DTDGrammar::findOrAddElemDecl(unsigned int uriId, const XMLCh* baseName,
                                              const XMLCh* prefixName, const XMLCh* qName,
                                              unsigned int scope, bool& wasAdded)
{
    XMLElementDecl* found = getElemDecl(uriId, baseName, qName, scope);
    wasAdded = !found;
    if (found)
        return found;
    return putElemDecl(uriId, baseName, prefixName, qName, scope, true);
}

XMLSize_t DTDGrammar::getElemId(unsigned int, const XMLCh*, const XMLCh* qName,
                                unsigned int) const
{
    const DTDElementDecl* decl = fElemDeclPool->getByKey(qName);
    return decl ? decl->getId() : XMLElementDecl::fgInvalidElemId;
}

XMLElementDecl* DTDGrammar::getElemDecl(XMLSize_t elemId)
{
    return fElemDeclPool->getById(elemId);
}

const XMLElementDecl* DTDGrammar::getElemDecl(XMLSize_t elemId) const
{
    return fElemDeclPool->getById(elemId);
}

XMLElementDecl* DTDGrammar::getElemDecl(unsigned int, const XMLCh*, const XMLCh* qName,
                                        unsigned int)
{
    if (DTDElementDecl* decl = fElemDeclPool->getByKey(qName))
        return decl;
    return fElemNonDeclPool ? fElemNonDeclPool->getByKey(qName) : nullptr;
}

const XMLElementDecl* DTDGrammar::getElemDecl(unsigned int, const XMLCh*, const XMLCh* qName,
                                              unsigned int) const
{
    if (const DTDElementDecl* decl = fElemDeclPool->getByKey(qName))
        return decl;
    return fElemNonDeclPool ? fElemNonDeclPool->getByKey(qName) : nullptr;
}

XMLNotationDecl* DTDGrammar::getNotationDecl(const XMLCh* notName)
{
    return fNotationDeclPool->getByKey(notName);
}

const XMLNotationDecl* DTDGrammar::getNotationDecl(const XMLCh* notName) const
{
    return fNotationDeclPool->getByKey(notName);
}

XMLSize_t DTDGrammar::putElemDecl(XMLElementDecl* elemDecl, bool notDeclared)
{
    DTDElementDecl* decl = static_cast<DTDElementDecl*>(elemDecl);
    if (!notDeclared)
        return fElemDeclPool->put(decl);
    if (!fElemNonDeclPool)
        fElemNonDeclPool = new (fMemoryManager) NameIdPool<DTDElementDecl>(29, 128, fMemoryManager);
    return fElemNonDeclPool->put(decl);
}

XMLElementDecl* DTDGrammar::putElemDecl(unsigned int uriId, const XMLCh*, const XMLCh*,
                                        const XMLCh* qName, unsigned int, bool notDeclared)
{
    DTDElementDecl* decl =
        new (fMemoryManager) DTDElementDecl(qName, uriId, DTDElementDecl::Any, fMemoryManager);
    try {
        putElemDecl(decl, notDeclared);
    } catch (...) {
        delete decl;
        throw;
    }
    return decl;
}

XMLSize_t DTDGrammar::putNotationDecl(XMLNotationDecl* notationDecl) const
{
    return fNotationDeclPool->put(notationDecl);
}

XMLSize_t DTDGrammar::putEntityDecl(DTDEntityDecl* entityDecl) const
{
    return fEntityDeclPool->put(entityDecl);
}

void DTDGrammar::reset()
{
    fElemDeclPool->removeAll();
    if (fElemNonDeclPool)
        fElemNonDeclPool->removeAll();
    fNotationDeclPool->removeAll();
    fEntityDeclPool->removeAll();
    fValidated = false;
}

void DTDGrammar::setGrammarDescription(XMLGrammarDescription* gramDesc)
{
    if (!gramDesc || gramDesc->getGrammarType() != DTDGrammarType)
        return;
    if (gramDesc == fGramDesc)
        return;
    delete fGramDesc;
    fGramDesc = gramDesc;
}

XMLGrammarDescription* DTDGrammar::getGrammarDescription() const
{
    return fGramDesc;
}

DTDEntityDecl* DTDGrammar::getEntityDecl(const XMLCh* entName)
{
    if (fDefaultEntities) {
        if (DTDEntityDecl* decl = fDefaultEntities->getByKey(entName))
            return decl;
    }
    return fEntityDeclPool->getByKey(entName);
}

const DTDEntityDecl* DTDGrammar::getEntityDecl(const XMLCh* entName) const
{
    if (fDefaultEntities) {
        if (const DTDEntityDecl* decl = fDefaultEntities->getByKey(entName))
            return decl;
    }
    return fEntityDeclPool->getByKey(entName);
}

NameIdPoolEnumerator<DTDElementDecl> DTDGrammar::getElemEnumerator() const
{
    return NameIdPoolEnumerator<DTDElementDecl>(fElemDeclPool);
}

NameIdPoolEnumerator<DTDEntityDecl> DTDGrammar::getEntityEnumerator() const
{
    return NameIdPoolEnumerator<DTDEntityDecl>(fEntityDeclPool);
}

NameIdPoolEnumerator<XMLNotationDecl> DTDGrammar::getNotationEnumerator() const
{
    return NameIdPoolEnumerator<XMLNotationDecl>(fNotationDeclPool);
}

} // namespace tarkelc_3_1
