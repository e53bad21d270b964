// The `all` group: each entry at most once, in any order; required entries
// exactly once. Children match by URI id and local part.
#ifndef TARKELC_ALLCONTENTMODEL_HPP
#define TARKELC_ALLCONTENTMODEL_HPP

#include <tarkelc/validators/common/XMLContentModel.hpp>

namespace tarkelc_3_1 {

class CMNameIndex;

class TARKELC_EXPORT AllContentModel : public XMLContentModel {
public:
    // isMixed: children with URI id fgPCDataElemId are skipped. A node of
    // any other shape than the group allows throws RuntimeException
    // UnknownContentSpecType.
    AllContentModel(ContentSpecNode* const parentContentSpec, const bool isMixed,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~AllContentModel() override;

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

    XMLSize_t getCount() const { return fCount; }
    XMLSize_t getNumRequired() const { return fNumRequired; }

    // An all group expands a counted loop into one entry per allowed
    // occurrence; more than this many entries are refused.
    static constexpr XMLSize_t kMaxEntries = 100000;

private:
    AllContentModel(const AllContentModel&) = delete;
    AllContentModel& operator=(const AllContentModel&) = delete;

    void addEntry(const QName* name, bool optional, XMLSize_t& capacity);

    MemoryManager* fMemoryManager;
    XMLSize_t fCount;
    QName** fChildren;
    bool* fChildOptional;
    unsigned int fNumRequired;
    bool fIsMixed;
    bool fHasOptionalContent;
    // Entries by name, and per entry the next entry of the same name (or
    // fCount): an expanded loop gives one name several entries.
    CMNameIndex* fNameIndex;
    XMLSize_t* fNextSame;
};

} // namespace tarkelc_3_1

#endif
