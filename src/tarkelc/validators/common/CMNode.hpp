// A node of the syntax tree a DFA content model is built from. Its first
// and last position sets are computed on the first request; nullability at
// construction. The builder asks for both sets and then orphans the
// children, so the tree never outlives one level of the construction.
#ifndef TARKELC_CMNODE_HPP
#define TARKELC_CMNODE_HPP

#include <tarkelc/validators/common/CMStateSet.hpp>
#include <tarkelc/validators/common/ContentSpecNode.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT CMNode : public XMemory {
public:
    virtual ~CMNode()
    {
        delete fFirstPos;
        delete fLastPos;
    }

    // Deletes the children.
    virtual void orphanChild() = 0;
    virtual bool isRepeatableLeaf() const { return false; }

    ContentSpecNode::NodeTypes getType() const { return fType; }
    bool isNullable() const { return fIsNullable; }
    unsigned int getMaxStates() const { return fMaxStates; }

    const CMStateSet& getFirstPos()
    {
        if (!fFirstPos) {
            fFirstPos = new (fMemoryManager) CMStateSet(fMaxStates, fMemoryManager);
            calcFirstPos(*fFirstPos);
        }
        return *fFirstPos;
    }

    const CMStateSet& getLastPos()
    {
        if (!fLastPos) {
            fLastPos = new (fMemoryManager) CMStateSet(fMaxStates, fMemoryManager);
            calcLastPos(*fLastPos);
        }
        return *fLastPos;
    }

protected:
    CMNode(ContentSpecNode::NodeTypes type, unsigned int maxStates, MemoryManager* manager)
        : fMemoryManager(manager)
        , fType(type)
        , fFirstPos(nullptr)
        , fLastPos(nullptr)
        , fMaxStates(maxStates)
        , fIsNullable(false)
    {
    }

    virtual void calcFirstPos(CMStateSet& toSet) const = 0;
    virtual void calcLastPos(CMStateSet& toSet) const = 0;

    MemoryManager* fMemoryManager;
    ContentSpecNode::NodeTypes fType;
    CMStateSet* fFirstPos;
    CMStateSet* fLastPos;
    unsigned int fMaxStates;
    bool fIsNullable;

private:
    CMNode(const CMNode&) = delete;
    CMNode& operator=(const CMNode&) = delete;
};

} // namespace tarkelc_3_1

#endif
