// A vector of pointers to objects; an adopting one deletes its elements.
#ifndef TARKELC_REFVECTOROF_HPP
#define TARKELC_REFVECTOROF_HPP

#include <tarkelc/util/BaseRefVectorOf.hpp>

namespace tarkelc_3_1 {

template <class TElem>
class TARKELC_EXPORT RefVectorOf : public BaseRefVectorOf<TElem> {
public:
    RefVectorOf(XMLSize_t maxElems, bool adoptElems = true,
                MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : BaseRefVectorOf<TElem>(maxElems, adoptElems, manager)
    {
    }
    ~RefVectorOf() override { this->releaseAllElements(); }

protected:
    void releaseElement(TElem* elem) override { delete elem; }
};

} // namespace tarkelc_3_1

#endif
