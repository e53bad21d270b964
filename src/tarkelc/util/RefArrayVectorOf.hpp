// A vector of arrays (typically strings) allocated from the vector's memory
// manager; an adopting one returns them to it.
#ifndef TARKELC_REFARRAYVECTOROF_HPP
#define TARKELC_REFARRAYVECTOROF_HPP

#include <tarkelc/util/BaseRefVectorOf.hpp>

namespace tarkelc_3_1 {

template <class TElem>
class TARKELC_EXPORT RefArrayVectorOf : public BaseRefVectorOf<TElem> {
public:
    RefArrayVectorOf(XMLSize_t maxElems, bool adoptElems = true,
                     MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : BaseRefVectorOf<TElem>(maxElems, adoptElems, manager)
    {
    }
    ~RefArrayVectorOf() override { this->releaseAllElements(); }

protected:
    void releaseElement(TElem* elem) override
    {
        this->fMemoryManager->deallocate(const_cast<void*>(static_cast<const void*>(elem)));
    }
};

} // namespace tarkelc_3_1

#endif
