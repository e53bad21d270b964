// The bookkeeping of one ID value: whether an ID attribute declared it and
// whether an IDREF or IDREFS attribute used it.
#ifndef TARKELC_XMLREFINFO_HPP
#define TARKELC_XMLREFINFO_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLRefInfo : public XMemory {
public:
    explicit XMLRefInfo(const XMLCh* refName, bool declared = false, bool used = false,
                        MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLRefInfo();

    bool getDeclared() const { return fDeclared; }
    bool getUsed() const { return fUsed; }
    const XMLCh* getRefName() const { return fRefName; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setDeclared(bool newValue) { fDeclared = newValue; }
    void setUsed(bool newValue) { fUsed = newValue; }

private:
    XMLRefInfo(const XMLRefInfo&) = delete;
    XMLRefInfo& operator=(const XMLRefInfo&) = delete;

    bool fDeclared;
    bool fUsed;
    XMLCh* fRefName;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
