// A wildcard leaf: any element, any of one namespace, or any of another
// namespace than the given one (strict, lax or skip).
#ifndef TARKELC_CMANY_HPP
#define TARKELC_CMANY_HPP

#include <tarkelc/validators/common/CMNode.hpp>

namespace tarkelc_3_1 {

// A wildcard leaf for the position tree. The constructor throws for a type whose base kind is not
// a wildcard and derives nullability from the position it is given. Both position sets hold just
// that position, or stay empty at 0xFFFFFFFE. The base class caches the sets, so setPosition must
// run before either is first requested.
class TARKELC_EXPORT CMAny : public CMNode {
public:
    CMAny(ContentSpecNode::NodeTypes type, unsigned int URI, unsigned int position,
          unsigned int maxStates, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : CMNode(type, maxStates, manager)
        , fURI(URI)
        , fPosition(position)
    {
        // The low four bits hold the base kind, so a wildcard type with higher bits set passes
        // too.
        const int kind = type & 0x0f;
        if (kind != ContentSpecNode::Any && kind != ContentSpecNode::Any_Other
            && kind != ContentSpecNode::Any_NS)
            ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::InvalidSpecTypeFor, "CMAny", manager);
        fIsNullable = position == 0xFFFFFFFE;
    }

    void orphanChild() override {}

    unsigned int getURI() const { return fURI; }
    unsigned int getPosition() const { return fPosition; }
    void setPosition(unsigned int position) { fPosition = position; }

protected:
    void calcFirstPos(CMStateSet& toSet) const override
    {
        if (fPosition != 0xFFFFFFFE)
            toSet.setBit(fPosition);
    }
    void calcLastPos(CMStateSet& toSet) const override { calcFirstPos(toSet); }

private:
    unsigned int fURI;
    unsigned int fPosition;
};

} // namespace tarkelc_3_1

#endif
