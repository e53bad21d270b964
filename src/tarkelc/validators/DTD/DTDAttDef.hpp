// An attribute definition from an ATTLIST declaration: the common
// definition plus its name and the id of the element it belongs to.
#ifndef TARKELC_DTDATTDEF_HPP
#define TARKELC_DTDATTDEF_HPP

#include <tarkelc/framework/XMLAttDef.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DTDAttDef : public XMLAttDef {
public:
    explicit DTDAttDef(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    DTDAttDef(const XMLCh* attName, XMLAttDef::AttTypes type = CData,
              XMLAttDef::DefAttTypes defType = Implied,
              MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    DTDAttDef(const XMLCh* attName, const XMLCh* attValue, XMLAttDef::AttTypes type,
              XMLAttDef::DefAttTypes defType, const XMLCh* enumValues = nullptr,
              MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~DTDAttDef() override;

    const XMLCh* getFullName() const override { return fName; }
    void reset() override {}

    XMLSize_t getElemId() const { return fElemId; }
    void setElemId(XMLSize_t newId) { fElemId = newId; }
    void setName(const XMLCh* newName);

private:
    DTDAttDef(const DTDAttDef&) = delete;
    DTDAttDef& operator=(const DTDAttDef&) = delete;

    XMLSize_t fElemId;
    XMLCh* fName;
};

} // namespace tarkelc_3_1

#endif
