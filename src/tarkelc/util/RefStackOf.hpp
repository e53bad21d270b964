// A stack of pointers on top of a RefVectorOf; the top is the last element.
// pop() hands the element to the caller, even when the stack adopts.
#ifndef TARKELC_REFSTACKOF_HPP
#define TARKELC_REFSTACKOF_HPP

#include <tarkelc/util/StackBounds.hpp>
#include <tarkelc/util/RefVectorOf.hpp>

namespace tarkelc_3_1 {

template <class TElem>
class TARKELC_EXPORT RefStackOf : public XMemory {
public:
    RefStackOf(XMLSize_t initElems, bool adoptElems = true,
               MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fVector(initElems, adoptElems, manager)
    {
    }

    void push(TElem* toPush) { fVector.addElement(toPush); }
    TElem* peek() { return fVector.elementAt(topIndex()); }
    const TElem* peek() const { return fVector.elementAt(topIndex()); }
    TElem* pop() { return fVector.orphanElementAt(topIndex()); }

    // Index 0 is the bottom.
    TElem* elementAt(XMLSize_t index) { return fVector.elementAt(checkIndex(index)); }
    const TElem* elementAt(XMLSize_t index) const { return fVector.elementAt(checkIndex(index)); }

    bool empty() const { return fVector.size() == 0; }
    XMLSize_t size() const { return fVector.size(); }
    XMLSize_t curCapacity() const { return fVector.curCapacity(); }
    void removeAllElements() { fVector.removeAllElements(); }

private:
    RefStackOf(const RefStackOf&) = delete;
    RefStackOf& operator=(const RefStackOf&) = delete;

    XMLSize_t topIndex() const { return StackBounds::top(fVector.size(), fVector.getMemoryManager()); }
    XMLSize_t checkIndex(XMLSize_t index) const
    {
        return StackBounds::check(index, fVector.size(), fVector.getMemoryManager());
    }

    RefVectorOf<TElem> fVector;
};

} // namespace tarkelc_3_1

#endif
