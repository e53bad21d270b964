// A leaf of the syntax tree: an element name at one position. A leaf at the
// epsilon position (0xFFFFFFFE) is nullable and has empty position sets.
#ifndef TARKELC_CMLEAF_HPP
#define TARKELC_CMLEAF_HPP

#include <tarkelc/util/QName.hpp>
#include <tarkelc/validators/common/CMNode.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT CMLeaf : public CMNode {
public:
    static constexpr unsigned int kEpsilonPosition = 0xFFFFFFFE;

    // Copies the name, or adopts it when adopt is true; a leaf made without
    // a name owns an empty one with URI id 0xFFFFFFFE.
    CMLeaf(QName* element, unsigned int position, unsigned int maxStates,
           MemoryManager* manager = XMLPlatformUtils::fgMemoryManager, bool adopt = false)
        : CMNode(ContentSpecNode::Leaf, maxStates, manager)
        , fElement(nullptr)
        , fPosition(position)
        , fAdopt(true)
    {
        if (!element)
            fElement = new (manager) QName(u"", u"", 0xFFFFFFFE, manager);
        else if (adopt)
            fElement = element;
        else
            fElement = new (manager) QName(*element);
        fIsNullable = position == kEpsilonPosition;
    }

    ~CMLeaf() override
    {
        if (fAdopt)
            delete fElement;
    }

    void orphanChild() override {}

    QName* getElement() { return fElement; }
    const QName* getElement() const { return fElement; }
    unsigned int getPosition() const { return fPosition; }
    void setPosition(unsigned int position) { fPosition = position; }

protected:
    void calcFirstPos(CMStateSet& toSet) const override
    {
        if (fPosition != kEpsilonPosition)
            toSet.setBit(fPosition);
    }
    void calcLastPos(CMStateSet& toSet) const override { calcFirstPos(toSet); }

    QName* fElement;
    unsigned int fPosition;
    bool fAdopt;
};

} // namespace tarkelc_3_1

#endif
