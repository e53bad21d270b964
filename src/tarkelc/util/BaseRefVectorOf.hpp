// A growable vector of pointers, and its enumerator. Slots at or beyond the
// count hold null. An adopting vector frees an element when it is removed,
// replaced or still held at cleanup or destruction; how it is freed is the
// one thing the concrete vectors (RefVectorOf, RefArrayVectorOf) decide.
#ifndef TARKELC_BASEREFVECTOROF_HPP
#define TARKELC_BASEREFVECTOROF_HPP

#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLEnumerator.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

template <class TElem>
class TARKELC_EXPORT BaseRefVectorOf : public XMemory {
public:
    BaseRefVectorOf(XMLSize_t maxElems, bool adoptElems = true,
                    MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fAdoptedElems(adoptElems), fCurCount(0), fMaxCount(maxElems), fElemList(nullptr),
          fMemoryManager(manager)
    {
        fElemList = ArrayGrowth::allocatePointers<TElem>(maxElems, manager);
    }
    // The concrete destructors free adopted elements; this frees the array.
    virtual ~BaseRefVectorOf()
    {
        if (fElemList)
            fMemoryManager->deallocate(fElemList);
    }

    virtual void setElementAt(TElem* toSet, XMLSize_t setAt)
    {
        checkIndex(setAt);
        if (fElemList[setAt] != toSet)
            release(fElemList[setAt]);
        fElemList[setAt] = toSet;
    }

    virtual void removeAllElements()
    {
        for (XMLSize_t index = 0; index < fCurCount; ++index) {
            release(fElemList[index]);
            fElemList[index] = nullptr;
        }
        fCurCount = 0;
    }

    virtual void removeElementAt(XMLSize_t removeAt)
    {
        checkIndex(removeAt);
        release(fElemList[removeAt]);
        closeGap(removeAt);
    }

    virtual void removeLastElement()
    {
        if (!fCurCount)
            return;
        --fCurCount;
        release(fElemList[fCurCount]);
        fElemList[fCurCount] = nullptr;
    }

    // Frees the elements (when adopting) and the array; reinitialize()
    // makes the vector usable at its former capacity again, and so does the
    // next addition.
    virtual void cleanup()
    {
        removeAllElements();
        if (fElemList)
            fMemoryManager->deallocate(fElemList);
        fElemList = nullptr;
    }

    void addElement(TElem* toAdd)
    {
        if (fCurCount == fMaxCount || !fElemList)
            ensureExtraCapacity(1);
        fElemList[fCurCount++] = toAdd;
    }

    // An index equal to the count appends; one above it throws.
    void insertElementAt(TElem* toInsert, XMLSize_t insertAt)
    {
        if (insertAt == fCurCount) {
            addElement(toInsert);
            return;
        }
        checkIndex(insertAt);
        ensureExtraCapacity(1);
        for (XMLSize_t index = fCurCount; index > insertAt; --index)
            fElemList[index] = fElemList[index - 1];
        fElemList[insertAt] = toInsert;
        ++fCurCount;
    }

    // Removes the element without freeing it and hands it to the caller.
    TElem* orphanElementAt(XMLSize_t orphanAt)
    {
        checkIndex(orphanAt);
        TElem* orphan = fElemList[orphanAt];
        closeGap(orphanAt);
        return orphan;
    }

    bool containsElement(const TElem* toCheck) const
    {
        for (XMLSize_t index = 0; index < fCurCount; ++index) {
            if (fElemList[index] == toCheck)
                return true;
        }
        return false;
    }

    void reinitialize()
    {
        if (!fElemList)
            fElemList = ArrayGrowth::allocatePointers<TElem>(fMaxCount, fMemoryManager);
    }

    TElem* elementAt(XMLSize_t getAt)
    {
        checkIndex(getAt);
        return fElemList[getAt];
    }
    const TElem* elementAt(XMLSize_t getAt) const
    {
        checkIndex(getAt);
        return fElemList[getAt];
    }

    XMLSize_t curCapacity() const { return fMaxCount; }
    XMLSize_t size() const { return fCurCount; }
    bool isAdopting() const { return fAdoptedElems; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // Room for `length` more elements: the larger of what is needed and one
    // and a half times the current capacity.
    void ensureExtraCapacity(XMLSize_t length)
    {
        const XMLSize_t newMax = ArrayGrowth::vectorCapacityFor(
            fCurCount, length, fMaxCount, fElemList != nullptr, fMaxCount + fMaxCount / 2);
        if (!newMax)
            return;
        fElemList = ArrayGrowth::growPointers(fElemList, fCurCount, newMax, fMemoryManager);
        fMaxCount = newMax;
    }

protected:
    // Frees one adopted element.
    virtual void releaseElement(TElem* elem) = 0;

    // For the concrete destructors, which cannot rely on the virtual calls
    // of this class's destructor.
    void releaseAllElements()
    {
        if (!fAdoptedElems)
            return;
        for (XMLSize_t index = 0; index < fCurCount; ++index)
            releaseElement(fElemList[index]);
        fCurCount = 0;
    }

    bool fAdoptedElems;
    XMLSize_t fCurCount;
    XMLSize_t fMaxCount;
    TElem** fElemList;
    MemoryManager* fMemoryManager;

private:
    BaseRefVectorOf(const BaseRefVectorOf&) = delete;
    BaseRefVectorOf& operator=(const BaseRefVectorOf&) = delete;

    void checkIndex(XMLSize_t index) const
    {
        if (index >= fCurCount)
            ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException,
                               XMLExcepts::IndexIsBeyondVectorBounds, fMemoryManager);
    }
    void release(TElem* elem)
    {
        if (fAdoptedElems && elem)
            releaseElement(elem);
    }
    // Shifts the tail down over `index` and nulls the freed last slot.
    void closeGap(XMLSize_t index)
    {
        for (; index + 1 < fCurCount; ++index)
            fElemList[index] = fElemList[index + 1];
        fElemList[--fCurCount] = nullptr;
    }
};

template <class TElem>
struct RefVectorAccess {
    static constexpr XMLSize_t kFirst = 0;
    static XMLSize_t end(const BaseRefVectorOf<TElem>& vec) { return vec.size(); }
    static TElem& at(BaseRefVectorOf<TElem>& vec, XMLSize_t index) { return *vec.elementAt(index); }
};

// Visits the elements from index 0 up.
template <class TElem>
class TARKELC_EXPORT RefVectorEnumerator
    : public IndexedEnumerator<TElem, BaseRefVectorOf<TElem>, RefVectorAccess<TElem>> {
public:
    explicit RefVectorEnumerator(BaseRefVectorOf<TElem>* toEnum, bool adopt = false)
        : IndexedEnumerator<TElem, BaseRefVectorOf<TElem>, RefVectorAccess<TElem>>(toEnum, adopt)
    {
    }
};

} // namespace tarkelc_3_1

#endif
