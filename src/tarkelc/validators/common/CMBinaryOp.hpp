// A choice or a sequence of two syntax-tree nodes.
#ifndef TARKELC_CMBINARYOP_HPP
#define TARKELC_CMBINARYOP_HPP

#include <tarkelc/validators/common/CMNode.hpp>

namespace tarkelc_3_1 {

// Combines the position sets and the nullability of two owned subtrees. Nullability is fixed in
// the constructor, while the base class calls calcFirstPos and calcLastPos on the first request
// and caches what they fill in. Both read the children, so both sets must be requested before
// orphanChild sets the child pointers to null.
class TARKELC_EXPORT CMBinaryOp : public CMNode {
public:
    // Adopts both children.
    CMBinaryOp(ContentSpecNode::NodeTypes type, CMNode* leftToAdopt, CMNode* rightToAdopt,
               unsigned int maxStates, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : CMNode(type, maxStates, manager)
        , fLeftChild(leftToAdopt)
        , fRightChild(rightToAdopt)
    {
        const int kind = type & 0x0f;
        if (kind == ContentSpecNode::Choice)
            fIsNullable = fLeftChild->isNullable() || fRightChild->isNullable();
        else if (kind == ContentSpecNode::Sequence)
            fIsNullable = fLeftChild->isNullable() && fRightChild->isNullable();
        else {
            // The destructor does not run for an object whose constructor throws, so the adopted
            // children are deleted here.
            delete leftToAdopt;
            delete rightToAdopt;
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::BinaryOperationNodeHasUnaryNode, manager);
        }
    }

    ~CMBinaryOp() override
    {
        delete fLeftChild;
        delete fRightChild;
    }

    void orphanChild() override
    {
        delete fLeftChild;
        fLeftChild = nullptr;
        delete fRightChild;
        fRightChild = nullptr;
    }

    CMNode* getLeft() { return fLeftChild; }
    CMNode* getRight() { return fRightChild; }

protected:
    void calcFirstPos(CMStateSet& toSet) const override
    {
        toSet = fLeftChild->getFirstPos();
        // In the sequence (a?,b) the left side may be empty, so b can also come first; in (a,b)
        // only a can. calcLastPos mirrors this from the right.
        if ((fType & 0x0f) == ContentSpecNode::Choice || fLeftChild->isNullable())
            toSet |= fRightChild->getFirstPos();
    }

    void calcLastPos(CMStateSet& toSet) const override
    {
        toSet = fRightChild->getLastPos();
        if ((fType & 0x0f) == ContentSpecNode::Choice || fRightChild->isNullable())
            toSet |= fLeftChild->getLastPos();
    }

private:
    CMNode* fLeftChild;
    CMNode* fRightChild;
};

} // namespace tarkelc_3_1

#endif
