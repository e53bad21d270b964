// A notation: its public and system ids and, for a schema notation, the
// URI id of its namespace. The name is also its key in the notation pool.
#ifndef TARKELC_XMLNOTATIONDECL_HPP
#define TARKELC_XMLNOTATIONDECL_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

// Owns its name, ids and base URI. The getters return the internal buffers, which stay valid until
// the matching setter is called or the object is destroyed.
class TARKELC_EXPORT XMLNotationDecl : public XMemory {
public:
    explicit XMLNotationDecl(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    XMLNotationDecl(const XMLCh* notName, const XMLCh* pubId, const XMLCh* sysId,
                    const XMLCh* baseURI = nullptr,
                    MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~XMLNotationDecl();

    XMLSize_t getId() const { return fId; }
    const XMLCh* getName() const { return fName; }
    const XMLCh* getPublicId() const { return fPublicId; }
    const XMLCh* getSystemId() const { return fSystemId; }
    const XMLCh* getBaseURI() const { return fBaseURI; }
    unsigned int getNameSpaceId() const { return fNameSpaceId; }
    // The key is the fName buffer itself, so setName changes the key and frees the text that
    // earlier getKey calls returned.
    const XMLCh* getKey() const { return fName; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setId(XMLSize_t newId) { fId = newId; }
    void setNameSpaceId(unsigned int newId) { fNameSpaceId = newId; }
    void setName(const XMLCh* notName);
    void setPublicId(const XMLCh* newId);
    void setSystemId(const XMLCh* newId);
    void setBaseURI(const XMLCh* newId);

private:
    // A memberwise copy would share the string buffers, and both destructors would then free them.
    XMLNotationDecl(const XMLNotationDecl&) = delete;
    XMLNotationDecl& operator=(const XMLNotationDecl&) = delete;

    // Zero until setId is called; neither constructor takes an id.
    XMLSize_t fId;
    unsigned int fNameSpaceId;
    XMLCh* fName;
    XMLCh* fPublicId;
    XMLCh* fSystemId;
    XMLCh* fBaseURI;
    // Not owned. It must outlive the object, because the setters and the destructor still use it.
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
