// `?`, `*` or `+` over one syntax-tree node.
#ifndef TARKELC_CMUNARYOP_HPP
#define TARKELC_CMUNARYOP_HPP

#include <tarkelc/validators/common/CMNode.hpp>

namespace tarkelc_3_1 {

// Wraps one owned subtree and passes its position sets on unchanged, because repeating or omitting
// a node does not alter which positions can begin or end it. Only nullability depends on the
// operator. The sets are read from the child on first request, so they must be requested before
// orphanChild.
class TARKELC_EXPORT CMUnaryOp : public CMNode {
public:
    // Adopts the child.
    CMUnaryOp(ContentSpecNode::NodeTypes type, CMNode* nodeToAdopt, unsigned int maxStates,
              MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : CMNode(type, maxStates, manager)
        , fChild(nodeToAdopt)
    {
        const int kind = type & 0x0f;
        if (kind != ContentSpecNode::ZeroOrOne && kind != ContentSpecNode::ZeroOrMore
            && kind != ContentSpecNode::OneOrMore) {
            // Deleted by hand because the destructor does not run after a throw here.
            delete nodeToAdopt;
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnaryOperationNodeHasBinaryNode, manager);
        }
        // `?` and `*` accept nothing at all; `+` does so only if its child does, as in (a?)+.
        fIsNullable = kind != ContentSpecNode::OneOrMore || fChild->isNullable();
    }

    ~CMUnaryOp() override { delete fChild; }

    void orphanChild() override
    {
        delete fChild;
        fChild = nullptr;
    }

    CMNode* getChild() { return fChild; }

protected:
    void calcFirstPos(CMStateSet& toSet) const override { toSet = fChild->getFirstPos(); }
    void calcLastPos(CMStateSet& toSet) const override { toSet = fChild->getLastPos(); }

private:
    CMNode* fChild;
};

} // namespace tarkelc_3_1

#endif
