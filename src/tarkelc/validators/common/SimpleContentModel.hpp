// A specification of at most two names under one operator: a, a?, a*, a+,
// (a|b) or (a,b). Judged directly, without an automaton.
#ifndef TARKELC_SIMPLECONTENTMODEL_HPP
#define TARKELC_SIMPLECONTENTMODEL_HPP

#include <tarkelc/validators/common/XMLContentModel.hpp>

namespace tarkelc_3_1 {

// Holds private copies of its names and never changes them after construction, so the const
// validation methods keep no state between calls. The model has no states to step through: callers
// get a verdict from validateContent or validateContentSpecial, and the stepping methods return
// fixed answers.
class TARKELC_EXPORT SimpleContentModel : public XMLContentModel {
public:
    // Copies the names; the second is null except for Choice and Sequence.
    SimpleContentModel(bool dtd, QName* const firstChild, QName* const secondChild,
                       const ContentSpecNode::NodeTypes cmOp,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~SimpleContentModel() override;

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
    // There is no transition table, so every state and element index yields the no-transition
    // value.
    unsigned int getNextState(unsigned int, XMLSize_t) const override { return gInvalidTrans; }
    bool handleRepetitions(const QName* const, unsigned int, unsigned int, unsigned int&,
                           unsigned int& nextLoop, XMLSize_t, SubstitutionGroupComparator*) const override
    {
        // No counted loops exist here, so the loop counter is reset and the child is not refused
        // on account of repetition.
        nextLoop = 0;
        return true;
    }

private:
    // Both name pointers are owned and deleted by the destructor; a memberwise copy would delete
    // them twice.
    SimpleContentModel(const SimpleContentModel&) = delete;
    SimpleContentModel& operator=(const SimpleContentModel&) = delete;

    bool matches(const QName* child, const QName* name) const;

    // Owned copy, non-null once construction has succeeded.
    QName* fFirstChild;
    // Owned copy, or null when no second name was given; validateContent reads it only for Choice
    // and Sequence.
    QName* fSecondChild;
    ContentSpecNode::NodeTypes fOp;
    // True compares raw names, prefix included; false compares URI id and local part.
    bool fDTD;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
