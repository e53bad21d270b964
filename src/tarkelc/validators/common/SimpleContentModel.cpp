/*
 * Judges an element's children directly against one or two names joined by a single operator, and
 * reports the position of the first child that does not fit. The constructor refuses unknown
 * operators and missing operands, so validateContent can use the stored names without testing for
 * null. Each name test goes through matches, where fDTD selects raw names or URI id plus local
 * part. validateContentSpecial gives the same verdict as validateContent.
 */
#include <tarkelc/validators/common/SimpleContentModel.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/util/RuntimeException.hpp>

namespace tarkelc_3_1 {

SimpleContentModel::SimpleContentModel(bool dtd, QName* const firstChild, QName* const secondChild,
                                       const ContentSpecNode::NodeTypes cmOp, MemoryManager* const manager)
    : fFirstChild(nullptr)
    , fSecondChild(nullptr)
    , fOp(cmOp)
    , fDTD(dtd)
    , fMemoryManager(manager)
{
    // The low four bits carry the operator. Leaf is compared with the whole value instead, so a
    // type with Leaf in its low bits and something in the higher bits is refused.
    const int kind = cmOp & 0x0f;
    if (cmOp != ContentSpecNode::Leaf && kind != ContentSpecNode::ZeroOrOne
        && kind != ContentSpecNode::ZeroOrMore && kind != ContentSpecNode::OneOrMore
        && kind != ContentSpecNode::Choice && kind != ContentSpecNode::Sequence)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);
    // validateContent dereferences both names for Choice and Sequence, so a missing operand has to
    // stop construction here.
    if (!firstChild || ((kind == ContentSpecNode::Choice || kind == ContentSpecNode::Sequence) && !secondChild))
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, manager);
    fFirstChild = new (manager) QName(*firstChild);
    if (secondChild) {
        // The destructor does not run when a constructor throws, so the first copy must be freed
        // by hand if the second fails.
        try {
            fSecondChild = new (manager) QName(*secondChild);
        } catch (...) {
            delete fFirstChild;
            throw;
        }
    }
}

SimpleContentModel::~SimpleContentModel()
{
    delete fFirstChild;
    delete fSecondChild;
}

bool SimpleContentModel::matches(const QName* child, const QName* name) const
{
    return matchesLabel(child, name, ContentSpecNode::Leaf, fDTD);
}

bool SimpleContentModel::validateContent(QName** const children, XMLSize_t childCount, unsigned int,
                                         XMLSize_t* indexFailingChild, MemoryManager* const) const
{
    // Writes the index without a null test, so callers must pass a valid pointer. On success the
    // index is left untouched.
    auto fail = [indexFailingChild](XMLSize_t at) {
        *indexFailingChild = at;
        return false;
    };
    switch (fOp & 0x0f) {
    case ContentSpecNode::Leaf:
        if (childCount == 0 || !matches(children[0], fFirstChild))
            return fail(0);
        if (childCount > 1)
            return fail(1);
        return true;
    case ContentSpecNode::ZeroOrOne:
        // The first child is the one refused when it does not match, however
        // many follow it.
        if (childCount >= 1 && !matches(children[0], fFirstChild))
            return fail(0);
        if (childCount > 1)
            return fail(1);
        return true;
    case ContentSpecNode::ZeroOrMore:
        for (XMLSize_t i = 0; i < childCount; ++i)
            if (!matches(children[i], fFirstChild))
                return fail(i);
        return true;
    case ContentSpecNode::OneOrMore:
        // This test is the only difference from ZeroOrMore: with no children the index is 0, which
        // equals childCount and so means the content ended too early.
        if (childCount == 0)
            return fail(0);
        for (XMLSize_t i = 0; i < childCount; ++i)
            if (!matches(children[i], fFirstChild))
                return fail(i);
        return true;
    case ContentSpecNode::Choice:
        if (childCount == 0 || (!matches(children[0], fFirstChild) && !matches(children[0], fSecondChild)))
            return fail(0);
        if (childCount > 1)
            return fail(1);
        return true;
    case ContentSpecNode::Sequence:
        if (childCount == 0 || !matches(children[0], fFirstChild))
            return fail(0);
        // For (a,b) with only a present the index is 1, equal to childCount; with a,c it is also
        // 1, but there it points at c. With a,b,b the index is 2, the first surplus child.
        if (childCount == 1 || !matches(children[1], fSecondChild))
            return fail(1);
        if (childCount > 2)
            return fail(2);
        return true;
    default:
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, fMemoryManager);
    }
}

bool SimpleContentModel::validateContentSpecial(QName** const children, XMLSize_t childCount,
                                                unsigned int emptyNamespaceId, GrammarResolver* const,
                                                XMLStringPool* const, XMLSize_t* indexFailingChild,
                                                MemoryManager* const manager) const
{
    // Without schema grammars there are no substitution groups.
    return validateContent(children, childCount, emptyNamespaceId, indexFailingChild, manager);
}

void SimpleContentModel::checkUniqueParticleAttribution(SchemaGrammar* const, GrammarResolver* const,
                                                        XMLStringPool* const, XMLValidator* const,
                                                        unsigned int* const, const XMLCh*)
{
}

} // namespace tarkelc_3_1
