// Mixed content: character data and a set (or, ordered, a list) of allowed
// names and wildcards. Children with URI id fgPCDataElemId are character
// data and skipped.
#ifndef TARKELC_MIXEDCONTENTMODEL_HPP
#define TARKELC_MIXEDCONTENTMODEL_HPP

#include <tarkelc/validators/common/XMLContentModel.hpp>

namespace tarkelc_3_1 {

class CMNameIndex;

class TARKELC_EXPORT MixedContentModel : public XMLContentModel {
public:
    // Collects the leaves and wildcards of the specification in document
    // order (the #PCDATA leaf among them). A null specification throws
    // RuntimeException ParentElementHasNoContentSpec.
    MixedContentModel(bool dtd, ContentSpecNode* const parentContentSpec, bool ordered = false,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~MixedContentModel() override;

    bool validateContent(QName** const children, XMLSize_t childCount, unsigned int emptyNamespaceId,
                         XMLSize_t* indexFailingChild,
                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const override;
    bool validateContentSpecial(QName** const children, XMLSize_t childCount,
                                unsigned int emptyNamespaceId, GrammarResolver* const pGrammarResolver,
                                XMLStringPool* const pStringPool, XMLSize_t* indexFailingChild,
                                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const override;
    void checkUniqueParticleAttribution(SchemaGrammar* const pGrammar,
                                        GrammarResolver* const pGrammarResolver,
                                        XMLStringPool* const pStringPool,
                                        XMLValidator* const pValidator,
                                        unsigned int* const pContentSpecOrgURI,
                                        const XMLCh* pComplexTypeName = nullptr) override;
    ContentLeafNameTypeVector* getContentLeafNameTypeVector() const override { return nullptr; }
    unsigned int getNextState(unsigned int, XMLSize_t) const override { return gInvalidTrans; }
    bool handleRepetitions(const QName* const, unsigned int, unsigned int, unsigned int&,
                           unsigned int& nextLoop, XMLSize_t, SubstitutionGroupComparator*) const override
    {
        nextLoop = 0;
        return true;
    }

    // Two entries with the same name (the DTD reports it).
    bool hasDups() const;

    XMLSize_t getCount() const { return fCount; }
    const QName* getChild(XMLSize_t index) const { return fChildren[index]; }
    ContentSpecNode::NodeTypes getChildType(XMLSize_t index) const { return fChildTypes[index]; }

private:
    MixedContentModel(const MixedContentModel&) = delete;
    MixedContentModel& operator=(const MixedContentModel&) = delete;

    bool matchesEntry(const QName* child, XMLSize_t entry) const;
    bool matchesAny(const QName* child) const;

    XMLSize_t fCount;
    QName** fChildren;
    ContentSpecNode::NodeTypes* fChildTypes;
    bool fOrdered;
    bool fDTD;
    MemoryManager* fMemoryManager;
    CMNameIndex* fNameIndex;
    bool fHasWildcard;
};

} // namespace tarkelc_3_1

#endif
