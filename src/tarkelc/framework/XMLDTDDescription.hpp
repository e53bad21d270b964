// The description of a DTD grammar: its root element name and system id.
#ifndef TARKELC_XMLDTDDESCRIPTION_HPP
#define TARKELC_XMLDTDDESCRIPTION_HPP

#include <tarkelc/framework/XMLGrammarDescription.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLDTDDescription : public XMLGrammarDescription {
public:
    ~XMLDTDDescription() override {}

    Grammar::GrammarType getGrammarType() const override { return Grammar::DTDGrammarType; }

    virtual const XMLCh* getRootName() const = 0;
    virtual const XMLCh* getSystemId() const = 0;
    virtual void setRootName(const XMLCh* rootName) = 0;
    virtual void setSystemId(const XMLCh* systemId) = 0;

protected:
    explicit XMLDTDDescription(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : XMLGrammarDescription(manager)
    {
    }
};

} // namespace tarkelc_3_1

#endif
