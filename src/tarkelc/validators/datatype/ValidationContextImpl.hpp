// The validation context of a parse: the table of IDs declared and used, the
// DTD's entities for ENTITY values, and the namespace bindings in scope.
#ifndef TARKELC_VALIDATIONCONTEXTIMPL_HPP
#define TARKELC_VALIDATIONCONTEXTIMPL_HPP

#include <tarkelc/validators/datatype/ValidationContext.hpp>

namespace tarkelc_3_1 {

class ElemStack;
class XMLScanner;

class TARKELC_EXPORT ValidationContextImpl : public ValidationContext {
public:
    explicit ValidationContextImpl(MemoryManager* const manager =
                                       XMLPlatformUtils::fgMemoryManager);
    ~ValidationContextImpl() override;

    // The table of IDs (owned; an adopting table keyed by the ID).
    RefHashTableOf<XMLRefInfo, SeededStringHasher>* getIdRefList() const override;
    // Replaces the table; the new one is owned from now on.
    void setIdRefList(RefHashTableOf<XMLRefInfo, SeededStringHasher>* const newIdRefList) override;
    void clearIdRefList() override;
    void addId(const XMLCh* const content) override;
    void addIdRef(const XMLCh* const content) override;
    void toCheckIdRefList(bool toCheck) override;

    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const override;
    // Not owned; returns the previous pool.
    const NameIdPool<DTDEntityDecl>* setEntityDeclPool(
        const NameIdPool<DTDEntityDecl>* const newEntityDeclPool) override;
    void checkEntity(const XMLCh* const content) const override;

    // "xmlns" is always unknown and "xml" always known; other prefixes are
    // looked up in the element stack.
    bool isPrefixUnknown(XMLCh* prefix) override;
    const XMLCh* getURIForPrefix(XMLCh* prefix) override;
    void setElemStack(ElemStack* elemStack) { fElemStack = elemStack; }
    void setScanner(XMLScanner* scanner) { fScanner = scanner; }

    DatatypeValidator* getValidatingMemberType() const override { return fValidatingMemberType; }
    void setValidatingMemberType(DatatypeValidator* validatingMemberType) override
    {
        fValidatingMemberType = validatingMemberType;
    }

private:
    ValidationContextImpl(const ValidationContextImpl&) = delete;
    ValidationContextImpl& operator=(const ValidationContextImpl&) = delete;

    // The record of `content`, made (neither declared nor used) when absent.
    XMLRefInfo* findOrAdd(const XMLCh* const content);

    RefHashTableOf<XMLRefInfo, SeededStringHasher>* fIdRefList;
    const NameIdPool<DTDEntityDecl>* fEntityDeclPool;
    bool fToCheckIdRefList;
    DatatypeValidator* fValidatingMemberType;
    ElemStack* fElemStack;
    XMLScanner* fScanner;
};

} // namespace tarkelc_3_1

#endif
