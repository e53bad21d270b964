// A stack of values on top of a ValueVectorOf; the top is the last element.
#ifndef TARKELC_VALUESTACKOF_HPP
#define TARKELC_VALUESTACKOF_HPP

#include <tarkelc/util/StackBounds.hpp>
#include <tarkelc/util/ValueVectorOf.hpp>

namespace tarkelc_3_1 {

template <class TElem>
class TARKELC_EXPORT ValueStackOf : public XMemory {
public:
    ValueStackOf(XMLSize_t initCapacity, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager,
                 bool toCallDestructor = false)
        : fVector(initCapacity, manager, toCallDestructor)
    {
    }

    // The pushed value may be an element of this same stack, as addElement copies it before the
    // array moves.
    void push(const TElem& toPush) { fVector.addElement(toPush); }
    // The reference holds only until the stack changes: a push may move the array.
    const TElem& peek() const { return fVector.getRawBuffer()[topIndex()]; }
    TElem pop()
    {
        const XMLSize_t top = topIndex();
        // The value is moved out before its slot is given up, because removeLastElement may run
        // the destructor. The slot still holds a live, moved-from object at that point.
        TElem popped(std::move(fVector.getRawBuffer()[top]));
        fVector.removeLastElement();
        return popped;
    }

    // Index 0 is the bottom.
    const TElem& elementAt(XMLSize_t index) const { return fVector.getRawBuffer()[checkIndex(index)]; }
    TElem& elementAt(XMLSize_t index) { return fVector.getRawBuffer()[checkIndex(index)]; }

    bool empty() const { return fVector.size() == 0; }
    XMLSize_t size() const { return fVector.size(); }
    XMLSize_t curCapacity() const { return fVector.curCapacity(); }
    void removeAllElements() { fVector.removeAllElements(); }

private:
    ValueStackOf(const ValueStackOf&) = delete;
    ValueStackOf& operator=(const ValueStackOf&) = delete;

    // Both index helpers pass the current size and the vector's own memory manager to StackBounds,
    // so the raw buffer is indexed only with what it returns.
    XMLSize_t topIndex() const { return StackBounds::top(fVector.size(), fVector.getMemoryManager()); }
    XMLSize_t checkIndex(XMLSize_t index) const
    {
        return StackBounds::check(index, fVector.size(), fVector.getMemoryManager());
    }

    ValueVectorOf<TElem> fVector;
};

} // namespace tarkelc_3_1

#endif
