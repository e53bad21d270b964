// A general or parameter entity: its replacement text for an internal
// entity, or its public and system ids for an external one, and the NDATA
// notation for an unparsed one. The name is also its key in the entity pool.
#ifndef TARKELC_XMLENTITYDECL_HPP
#define TARKELC_XMLENTITYDECL_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLEntityDecl : public XMemory {
public:
    explicit XMLEntityDecl(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    XMLEntityDecl(const XMLCh* entName, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    XMLEntityDecl(const XMLCh* entName, const XMLCh* value,
                  MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    XMLEntityDecl(const XMLCh* entName, XMLCh value,
                  MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~XMLEntityDecl();

    XMLSize_t getId() const { return fId; }
    const XMLCh* getName() const { return fName; }
    const XMLCh* getNotationName() const { return fNotationName; }
    const XMLCh* getPublicId() const { return fPublicId; }
    const XMLCh* getSystemId() const { return fSystemId; }
    const XMLCh* getBaseURI() const { return fBaseURI; }
    const XMLCh* getValue() const { return fValue; }
    XMLSize_t getValueLen() const { return fValueLen; }
    bool isExternal() const { return fIsExternal; }
    bool isUnparsed() const { return fNotationName != nullptr; }
    const XMLCh* getKey() const { return fName; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setId(XMLSize_t newId) { fId = newId; }
    void setName(const XMLCh* entName);
    void setNotationName(const XMLCh* newName);
    void setPublicId(const XMLCh* newId);
    void setSystemId(const XMLCh* newId);
    void setBaseURI(const XMLCh* newId);
    void setValue(const XMLCh* newValue);
    void setIsExternal(bool value) { fIsExternal = value; }

private:
    XMLEntityDecl(const XMLEntityDecl&) = delete;
    XMLEntityDecl& operator=(const XMLEntityDecl&) = delete;

    XMLSize_t fId;
    XMLSize_t fValueLen;
    XMLCh* fValue;
    XMLCh* fName;
    XMLCh* fNotationName;
    XMLCh* fPublicId;
    XMLCh* fSystemId;
    XMLCh* fBaseURI;
    bool fIsExternal;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
