/*
 * Keeps the state that datatype validators share: one record per ID name with declared and used
 * flags, the entity pool, and the links for resolving prefixes. Declarations and references may
 * come in either order, since addId and addIdRef meet in the same record through findOrAdd. The
 * element stack and scanner start out null and must be set before ordinary prefixes can be turned
 * into URIs.
 */
#include <tarkelc/validators/datatype/ValidationContextImpl.hpp>
#include <tarkelc/internal/ElemStack.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/validators/DTD/DTDEntityDecl.hpp>

namespace tarkelc_3_1 {

ValidationContextImpl::ValidationContextImpl(MemoryManager* const manager)
    : ValidationContext(manager), fIdRefList(nullptr), fEntityDeclPool(nullptr),
      fToCheckIdRefList(true), fValidatingMemberType(nullptr), fElemStack(nullptr),
      fScanner(nullptr)
{
    fIdRefList = new (manager) RefHashTableOf<XMLRefInfo, SeededStringHasher>(109, true, manager);
}

ValidationContextImpl::~ValidationContextImpl() { delete fIdRefList; }

RefHashTableOf<XMLRefInfo, SeededStringHasher>* ValidationContextImpl::getIdRefList() const
{
    return fIdRefList;
}

void ValidationContextImpl::setIdRefList(
    RefHashTableOf<XMLRefInfo, SeededStringHasher>* const newIdRefList)
{
    // Setting the current table again must do nothing; otherwise the delete below would free the
    // table about to be stored.
    if (newIdRefList == fIdRefList)
        return;
    delete fIdRefList;
    fIdRefList = newIdRefList;
}

void ValidationContextImpl::clearIdRefList()
{
    if (fIdRefList)
        fIdRefList->removeAll();
}

XMLRefInfo* ValidationContextImpl::findOrAdd(const XMLCh* const content)
{
    // The table is used without a null test, so callers must check fIdRefList first, as addId and
    // addIdRef do.
    XMLRefInfo* info = fIdRefList->get(content);
    if (!info) {
        info = new (fMemoryManager) XMLRefInfo(content, false, false, fMemoryManager);
        // Keyed by the record's own name, not the caller's pointer.
        fIdRefList->put(info->getRefName(), info);
    }
    return info;
}

void ValidationContextImpl::addId(const XMLCh* const content)
{
    // With checking off or no table, the ID is ignored and duplicates go unreported.
    if (!fToCheckIdRefList || !fIdRefList)
        return;
    XMLRefInfo* info = findOrAdd(content);
    // Only an earlier declaration makes a duplicate. For addIdRef("a"), addId("a"), addId("a"),
    // the first call creates the record and marks it used, the second marks it declared, and the
    // third throws.
    if (info->getDeclared())
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::IDValueIsNotUnique,
                            content, fMemoryManager);
    info->setDeclared(true);
}

void ValidationContextImpl::addIdRef(const XMLCh* const content)
{
    if (!fToCheckIdRefList || !fIdRefList)
        return;
    findOrAdd(content)->setUsed(true);
}

void ValidationContextImpl::toCheckIdRefList(bool toCheck) { fToCheckIdRefList = toCheck; }

const NameIdPool<DTDEntityDecl>* ValidationContextImpl::getEntityDeclPool() const
{
    return fEntityDeclPool;
}

const NameIdPool<DTDEntityDecl>* ValidationContextImpl::setEntityDeclPool(
    const NameIdPool<DTDEntityDecl>* const newEntityDeclPool)
{
    const NameIdPool<DTDEntityDecl>* previous = fEntityDeclPool;
    fEntityDeclPool = newEntityDeclPool;
    return previous;
}

void ValidationContextImpl::checkEntity(const XMLCh* const content) const
{
    // Without a pool each name counts as undeclared and is refused; so is a declared entity that
    // is not unparsed.
    const DTDEntityDecl* decl = fEntityDeclPool ? fEntityDeclPool->getByKey(content) : nullptr;
    if (!decl || !decl->isUnparsed())
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueIsInvalidENTITY,
                            content, fMemoryManager);
}

bool ValidationContextImpl::isPrefixUnknown(XMLCh* prefix)
{
    if (XMLString::equals(prefix, XMLUni::fgXMLNSString))
        return true;
    if (XMLString::equals(prefix, XMLUni::fgXMLString))
        return false;
    // With no element stack there are no bindings to search, so the prefix is reported as unknown.
    if (!fElemStack)
        return true;
    bool unknown = false;
    fElemStack->mapPrefixToURI(prefix, unknown);
    return unknown;
}

const XMLCh* ValidationContextImpl::getURIForPrefix(XMLCh* prefix)
{
    if (XMLString::equals(prefix, XMLUni::fgXMLString))
        return XMLUni::fgXMLURIName;
    if (!fElemStack || !fScanner)
        return nullptr;
    bool unknown = false;
    const unsigned int uriId = fElemStack->mapPrefixToURI(prefix, unknown);
    // The id is used only if the lookup found the prefix; null tells the caller there is no URI.
    return unknown ? nullptr : fScanner->getURIText(uriId);
}

} // namespace tarkelc_3_1
