// A leaf whose element may repeat between a minimum and a maximum number of
// times (-1: unbounded); the automaton counts the repetitions instead of
// unrolling them.
#ifndef TARKELC_CMREPEATINGLEAF_HPP
#define TARKELC_CMREPEATINGLEAF_HPP

#include <tarkelc/validators/common/CMLeaf.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT CMRepeatingLeaf : public CMLeaf {
public:
    CMRepeatingLeaf(QName* element, int minOccurs, int maxOccurs, unsigned int position,
                    unsigned int maxStates,
                    MemoryManager* manager = XMLPlatformUtils::fgMemoryManager, bool adopt = false)
        : CMLeaf(element, position, maxStates, manager, adopt)
        , fMinOccurs(minOccurs)
        , fMaxOccurs(maxOccurs)
    {
    }

    bool isRepeatableLeaf() const override { return true; }
    int getMinOccurs() const { return fMinOccurs; }
    int getMaxOccurs() const { return fMaxOccurs; }

private:
    int fMinOccurs;
    int fMaxOccurs;
};

} // namespace tarkelc_3_1

#endif
