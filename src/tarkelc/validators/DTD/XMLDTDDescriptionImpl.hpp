// The library's DTD description: a root name and a system id, the system id
// being the key.
#ifndef TARKELC_XMLDTDDESCRIPTIONIMPL_HPP
#define TARKELC_XMLDTDDESCRIPTIONIMPL_HPP

#include <tarkelc/framework/XMLDTDDescription.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLDTDDescriptionImpl : public XMLDTDDescription {
public:
    explicit XMLDTDDescriptionImpl(const XMLCh* systemId = nullptr,
                                   MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLDTDDescriptionImpl() override;

    const XMLCh* getGrammarKey() const override { return fSystemId; }
    const XMLCh* getRootName() const override { return fRootName; }
    const XMLCh* getSystemId() const override { return fSystemId; }
    void setRootName(const XMLCh* rootName) override;
    void setSystemId(const XMLCh* systemId) override;

private:
    XMLCh* fSystemId;
    XMLCh* fRootName;
};

} // namespace tarkelc_3_1

#endif
