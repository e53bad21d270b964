// What a datatype validator needs from the document being validated: the ID
// and IDREF bookkeeping, the unparsed entities and the namespace bindings.
#ifndef TARKELC_VALIDATIONCONTEXT_HPP
#define TARKELC_VALIDATIONCONTEXT_HPP

#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/NameIdPool.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/framework/XMLRefInfo.hpp>

namespace tarkelc_3_1 {

class DatatypeValidator;
class DTDEntityDecl;

class TARKELC_EXPORT ValidationContext : public XMemory {
public:
    virtual ~ValidationContext();

    virtual RefHashTableOf<XMLRefInfo, SeededStringHasher>* getIdRefList() const = 0;
    virtual void setIdRefList(RefHashTableOf<XMLRefInfo, SeededStringHasher>* const newIdRefList) = 0;
    virtual void clearIdRefList() = 0;
    // Records a declared ID; a second declaration of one name raises
    // InvalidDatatypeValueException.
    virtual void addId(const XMLCh* const content) = 0;
    // Records a use of an ID.
    virtual void addIdRef(const XMLCh* const content) = 0;
    // Turns the ID and IDREF bookkeeping on or off.
    virtual void toCheckIdRefList(bool toCheck) = 0;

    virtual const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const = 0;
    virtual const NameIdPool<DTDEntityDecl>* setEntityDeclPool(
        const NameIdPool<DTDEntityDecl>* const newEntityDeclPool) = 0;
    // Raises InvalidDatatypeValueException unless `content` names a declared
    // unparsed entity.
    virtual void checkEntity(const XMLCh* const content) const = 0;

    virtual bool isPrefixUnknown(XMLCh* prefix) = 0;
    virtual const XMLCh* getURIForPrefix(XMLCh* prefix) = 0;

    virtual DatatypeValidator* getValidatingMemberType() const = 0;
    virtual void setValidatingMemberType(DatatypeValidator* validatingMemberType) = 0;

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    explicit ValidationContext(MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(memMgr)
    {
    }

    MemoryManager* fMemoryManager;

private:
    ValidationContext(const ValidationContext&) = delete;
    ValidationContext& operator=(const ValidationContext&) = delete;
};

} // namespace tarkelc_3_1

#endif
