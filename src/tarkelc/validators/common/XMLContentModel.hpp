// A compiled content specification: judges the child elements of one
// element, either all at once (validateContent) or one child at a time
// (getNextState and handleRepetitions, for the automaton models).
//
// A model is built once per declaration and read-only afterwards, so
// validators on several threads may share it.
#ifndef TARKELC_XMLCONTENTMODEL_HPP
#define TARKELC_XMLCONTENTMODEL_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/QName.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/validators/common/ContentSpecNode.hpp>

namespace tarkelc_3_1 {

class ContentLeafNameTypeVector;
class GrammarResolver;
class QName;
class SchemaGrammar;
class SubstitutionGroupComparator;
class XMLStringPool;
class XMLValidator;

class TARKELC_EXPORT XMLContentModel : public XMemory {
public:
    // No transition.
    static constexpr unsigned int gInvalidTrans = 0xFFFFFFFF;
    // URI id of the end-of-content leaf.
    static constexpr unsigned int gEOCFakeId = 0xFFFFFFF1;
    static constexpr unsigned int gEpsilonFakeId = 0xFFFFFFF2;

    virtual ~XMLContentModel() {}

    // Judges the children by name. On failure indexFailingChild is the first
    // child that cannot be accepted, or childCount when the children ran out
    // before the model was satisfied. Children whose URI id is
    // XMLElementDecl::fgPCDataElemId are character data: mixed models skip
    // them.
    virtual bool validateContent(QName** const children, XMLSize_t childCount,
                                 unsigned int emptyNamespaceId, XMLSize_t* indexFailingChild,
                                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const = 0;

    // The same, with schema substitution groups.
    virtual bool validateContentSpecial(QName** const children, XMLSize_t childCount,
                                        unsigned int emptyNamespaceId,
                                        GrammarResolver* const pGrammarResolver,
                                        XMLStringPool* const pStringPool,
                                        XMLSize_t* indexFailingChild,
                                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const = 0;

    // Reports ambiguous particles through the validator.
    virtual void checkUniqueParticleAttribution(SchemaGrammar* const pGrammar,
                                                GrammarResolver* const pGrammarResolver,
                                                XMLStringPool* const pStringPool,
                                                XMLValidator* const pValidator,
                                                unsigned int* const pContentSpecOrgURI,
                                                const XMLCh* pComplexTypeName = nullptr) = 0;

    // The distinct names and wildcard kinds of the model, or null.
    virtual ContentLeafNameTypeVector* getContentLeafNameTypeVector() const = 0;

    // One transition: gInvalidTrans when there is none.
    virtual unsigned int getNextState(unsigned int currentState, XMLSize_t elementIndex) const = 0;

    // Counter bookkeeping for the transition from currentState to nextState
    // by label elementIndex: may move nextState to a later label's target
    // when a counted loop is exhausted. False refuses the child.
    virtual bool handleRepetitions(const QName* const curElem, unsigned int curState,
                                   unsigned int currentLoop, unsigned int& nextState,
                                   unsigned int& nextLoop, XMLSize_t elementIndex,
                                   SubstitutionGroupComparator* comparator) const = 0;

    // The URI id the URI pool gives to the empty namespace.
    static constexpr unsigned int gEmptyNamespaceURIId = 1;

    // Whether a child matches a label or entry of the given leaf type: a
    // name by raw name (dtd) or by URI id and local part; Any everything;
    // Any_NS the same URI id; Any_Other a namespace that is neither the
    // label's nor the empty one.
    static bool matchesLabel(const QName* child, const QName* label, ContentSpecNode::NodeTypes type,
                             bool dtd)
    {
        switch (type & 0x0f) {
        case ContentSpecNode::Leaf:
            if (type != ContentSpecNode::Leaf)
                return false;
            if (dtd)
                return XMLString::equals(child->getRawName(), label->getRawName());
            return child->getURI() == label->getURI()
                && XMLString::equals(child->getLocalPart(), label->getLocalPart());
        case ContentSpecNode::Any:
            return true;
        case ContentSpecNode::Any_NS:
            return child->getURI() == label->getURI();
        case ContentSpecNode::Any_Other:
            return child->getURI() != gEmptyNamespaceURIId && child->getURI() != label->getURI();
        default:
            return false;
        }
    }

protected:
    XMLContentModel() {}

private:
    XMLContentModel(const XMLContentModel&) = delete;
    XMLContentModel& operator=(const XMLContentModel&) = delete;
};

} // namespace tarkelc_3_1

#endif
