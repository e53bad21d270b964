// The general content model: a deterministic automaton over the distinct
// element names and wildcards (the labels) of a specification, built by the
// position construction. Repeated leaves (Loop nodes) keep one position and
// a counter on the state that loops on them, so a large occurrence range
// costs no more than a small one.
//
// Limits. Building stops with RuntimeException ContentModelOfElementNeedsMore
// once the position sets, the state sets and the transition table it holds
// pass kBuildMemoryLimit bytes, or once the set unions it has done pass
// kBuildWorkLimit chunk operations; a specification whose expanded tree has
// more than kMaxPositions leaves is refused the same way. Subset
// construction can need exponentially many states ((a|b)*, a, (a|b), ...):
// these limits turn that into an error within a bounded time and memory.
#ifndef TARKELC_DFACONTENTMODEL_HPP
#define TARKELC_DFACONTENTMODEL_HPP

#include <tarkelc/validators/common/ContentSpecNode.hpp>
#include <tarkelc/validators/common/XMLContentModel.hpp>

namespace tarkelc_3_1 {

class CMLeaf;
class CMNameIndex;
class CMNode;
class CMStateSet;

class TARKELC_EXPORT DFAContentModel : public XMLContentModel {
public:
    static constexpr XMLSize_t kBuildMemoryLimit = XMLSize_t(64) << 20;
    static constexpr XMLSize_t kBuildWorkLimit = XMLSize_t(32) << 20;
    static constexpr XMLSize_t kMaxPositions = 1000000;

    // Both build the automaton at once. dtd: names compare by raw name.
    // isMixed: children with URI id fgPCDataElemId are skipped.
    DFAContentModel(bool dtd, ContentSpecNode* elemContentSpec,
                    MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    DFAContentModel(bool dtd, ContentSpecNode* elemContentSpec, bool isMixed,
                    MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~DFAContentModel() override;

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
    ContentLeafNameTypeVector* getContentLeafNameTypeVector() const override;
    unsigned int getNextState(unsigned int currentState, XMLSize_t elementIndex) const override;
    bool handleRepetitions(const QName* const curElem, unsigned int curState, unsigned int currentLoop,
                           unsigned int& nextState, unsigned int& nextLoop, XMLSize_t elementIndex,
                           SubstitutionGroupComparator* comparator) const override;

    // The lowest label after `after` (kNoLabel: from the start) that
    // matches the child and has a transition from the state, or kNoLabel.
    static constexpr XMLSize_t kNoLabel = ~XMLSize_t(0);
    XMLSize_t findLabel(const QName* child, unsigned int state, XMLSize_t after) const;

    unsigned int getStateCount() const { return fTransTableSize; }
    unsigned int getElemMapSize() const { return fElemMapSize; }
    unsigned int getLeafCount() const { return fLeafCount; }
    bool isEmptyOk() const { return fEmptyOk; }
    // Whether any state carries a repetition counter.
    bool hasCountingStates() const { return fCountingStates != nullptr; }

    // The repetition counter of a state that loops on a repeated leaf.
    struct Occurence {
        int minOccurs;
        int maxOccurs;
        XMLSize_t elemIndex;
    };

private:
    DFAContentModel(const DFAContentModel&) = delete;
    DFAContentModel& operator=(const DFAContentModel&) = delete;

    struct Builder;

    void buildDFA(ContentSpecNode* curNode);
    void cleanUp();

    QName** fElemMap;
    ContentSpecNode::NodeTypes* fElemMapType;
    unsigned int fElemMapSize;
    bool fDTD;
    bool fIsMixed;
    bool fEmptyOk;
    unsigned int fEOCPos;
    bool* fFinalStateFlags;
    unsigned int fLeafCount;
    unsigned int** fTransTable;
    unsigned int fTransTableSize;
    Occurence** fCountingStates;
    ContentLeafNameTypeVector* fLeafNameTypeVector;
    MemoryManager* fMemoryManager;
    // Name labels by name, and the wildcard labels in ascending order.
    CMNameIndex* fNameIndex;
    XMLSize_t* fWildcardLabels;
    XMLSize_t fWildcardCount;
};

} // namespace tarkelc_3_1

#endif
