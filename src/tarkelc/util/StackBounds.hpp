// The index checks the stacks share.
#ifndef TARKELC_STACKBOUNDS_HPP
#define TARKELC_STACKBOUNDS_HPP

#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/EmptyStackException.hpp>

namespace tarkelc_3_1 {

struct TARKELC_EXPORT StackBounds {
    // The index of the top element; EmptyStackException when there is none.
    static XMLSize_t top(XMLSize_t size, MemoryManager* manager)
    {
        if (!size)
            ThrowXMLwithMemMgr(EmptyStackException, XMLExcepts::EmptyStack, manager);
        return size - 1;
    }
    // Indices count from the bottom and must lie below the size.
    static XMLSize_t check(XMLSize_t index, XMLSize_t size, MemoryManager* manager)
    {
        if (index >= size)
            ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexIsPastTopOfStack,
                               manager);
        return index;
    }
};

} // namespace tarkelc_3_1

#endif
