// A growable vector of values copied into it, and its enumerator. Element
// destructors run on removal only when the vector was made asking for it;
// the values the library keeps here are plain data.
#ifndef TARKELC_VALUEVECTOROF_HPP
#define TARKELC_VALUEVECTOROF_HPP

#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLEnumerator.hpp>
#include <tarkelc/util/XMemory.hpp>

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace tarkelc_3_1 {

// Slots below fCurCount hold constructed elements, and those from there to fMaxCount are raw
// storage. New elements are therefore built with placement new, while assignment is used only
// below the count. fElemList may be null while fMaxCount is not, after cleanup().
template <class TElem>
class TARKELC_EXPORT ValueVectorOf : public XMemory {
public:
    ValueVectorOf(XMLSize_t maxElems, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager,
                  bool toCallDestructor = false)
        : fCallDestructor(toCallDestructor), fCurCount(0), fMaxCount(maxElems), fElemList(nullptr),
          fMemoryManager(manager)
    {
        fElemList = allocateSlots(maxElems);
    }
    ValueVectorOf(const ValueVectorOf& toCopy)
        : XMemory(toCopy), fCallDestructor(toCopy.fCallDestructor), fCurCount(0),
          fMaxCount(toCopy.fMaxCount), fElemList(nullptr), fMemoryManager(toCopy.fMemoryManager)
    {
        // The count starts at 0 and copyFrom raises it as elements are built. The copy takes the
        // source's capacity, not just its count.
        fElemList = allocateSlots(fMaxCount);
        copyFrom(toCopy);
    }
    ~ValueVectorOf()
    {
        removeAllElements();
        freeSlots(fElemList);
    }

    // Only elements, and where needed the capacity, come from the source; the target keeps its own
    // memory manager and destructor setting.
    ValueVectorOf& operator=(const ValueVectorOf& toAssign)
    {
        if (this == &toAssign)
            return *this;
        removeAllElements();
        // An array that is large enough is reused. Otherwise the new one is obtained before the
        // old one is freed, so a failed allocation leaves fElemList valid.
        if (fMaxCount < toAssign.fCurCount || !fElemList) {
            TElem* fresh = allocateSlots(toAssign.fMaxCount);
            freeSlots(fElemList);
            fElemList = fresh;
            fMaxCount = toAssign.fMaxCount;
        }
        copyFrom(toAssign);
        return *this;
    }

    void addElement(const TElem& toAdd)
    {
        // The null test matters after cleanup(), when the count is 0 but the capacity may still be
        // above it.
        if (fCurCount == fMaxCount || !fElemList) {
            // `toAdd` may live in this vector's array, which is about to move.
            TElem copy(toAdd);
            ensureExtraCapacity(1);
            new (fElemList + fCurCount) TElem(std::move(copy));
        } else {
            new (fElemList + fCurCount) TElem(toAdd);
        }
        ++fCurCount;
    }

    void setElementAt(const TElem& toSet, XMLSize_t setAt)
    {
        checkIndex(setAt);
        fElemList[setAt] = toSet;
    }

    // An index equal to the count appends; one above it throws.
    void insertElementAt(const TElem& toInsert, XMLSize_t insertAt)
    {
        if (insertAt == fCurCount) {
            addElement(toInsert);
            return;
        }
        checkIndex(insertAt);
        // Copied first, because the value may lie in this array, which can be reallocated and is
        // shifted below.
        TElem copy(toInsert);
        ensureExtraCapacity(1);
        // The slot past the end is raw, so the last element is constructed there and the others
        // are move-assigned. Inserting x at 1 in a, b, c puts c in slot 3 and b in slot 2, then x
        // in slot 1.
        new (fElemList + fCurCount) TElem(std::move(fElemList[fCurCount - 1]));
        for (XMLSize_t index = fCurCount - 1; index > insertAt; --index)
            fElemList[index] = std::move(fElemList[index - 1]);
        fElemList[insertAt] = std::move(copy);
        ++fCurCount;
    }

    void removeElementAt(XMLSize_t removeAt)
    {
        checkIndex(removeAt);
        // Later elements move down one place, keeping their order; the last slot is left
        // moved-from and is then dropped. Removing index 1 from a, b, c, d leaves a, c, d.
        for (XMLSize_t index = removeAt; index + 1 < fCurCount; ++index)
            fElemList[index] = std::move(fElemList[index + 1]);
        removeLastElement();
    }

    // Does nothing on an empty vector. The capacity stays as it was.
    void removeLastElement()
    {
        if (!fCurCount)
            return;
        --fCurCount;
        if (fCallDestructor)
            fElemList[fCurCount].~TElem();
    }

    // Keeps the array and its capacity for reuse; cleanup() is what frees it.
    void removeAllElements()
    {
        if (fCallDestructor) {
            for (XMLSize_t index = 0; index < fCurCount; ++index)
                fElemList[index].~TElem();
        }
        fCurCount = 0;
    }

    // Compares with the element type's ==, from startIndex up; a start at or past the count gives
    // false.
    bool containsElement(const TElem& toCheck, XMLSize_t startIndex = 0) const
    {
        for (XMLSize_t index = startIndex; index < fCurCount; ++index) {
            if (fElemList[index] == toCheck)
                return true;
        }
        return false;
    }

    // Empties the vector and frees its array; reinitialize() (or the next
    // addition) brings the array back at the former capacity.
    void cleanup()
    {
        removeAllElements();
        freeSlots(fElemList);
        // fMaxCount is left alone on purpose: reinitialize() allocates by it, and the null pointer
        // marks the array as gone.
        fElemList = nullptr;
    }
    void reinitialize()
    {
        if (!fElemList)
            fElemList = allocateSlots(fMaxCount);
    }

    TElem& elementAt(XMLSize_t getAt)
    {
        checkIndex(getAt);
        return fElemList[getAt];
    }
    const TElem& elementAt(XMLSize_t getAt) const
    {
        checkIndex(getAt);
        return fElemList[getAt];
    }

    // Still reports the former capacity after cleanup(), when no array is held.
    XMLSize_t curCapacity() const { return fMaxCount; }
    XMLSize_t size() const { return fCurCount; }
    // The elements as one array of size() values.
    TElem* getRawBuffer() { return fElemList; }
    // Null when the capacity is 0 or after cleanup(). The pointer goes stale once an addition
    // reallocates the array.
    const TElem* getRawBuffer() const { return fElemList; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // Room for `length` more elements: the larger of what is needed and one
    // and a quarter times the current count.
    void ensureExtraCapacity(XMLSize_t length)
    {
        // The fraction is dropped: 8 elements give 10, but 3 give only 3, less than the 4 needed
        // to add one, so the needed size has to win there.
        const XMLSize_t grown = static_cast<XMLSize_t>(static_cast<double>(fCurCount) * 1.25);
        const XMLSize_t newMax = ArrayGrowth::vectorCapacityFor(fCurCount, length, fMaxCount,
                                                                fElemList != nullptr, grown);
        // Zero means the present array will do.
        if (!newMax)
            return;
        TElem* grownList = allocateSlots(newMax);
        // Plain data can be moved as bytes. The count is tested first because fElemList may be
        // null when there are no elements.
        if constexpr (std::is_trivially_copyable<TElem>::value) {
            if (fCurCount)
                std::memcpy(static_cast<void*>(grownList), fElemList, fCurCount * sizeof(TElem));
        } else {
            for (XMLSize_t index = 0; index < fCurCount; ++index) {
                // Each element is moved across and its old object destroyed at once, whatever
                // fCallDestructor says, since the old array is about to be freed.
                new (grownList + index) TElem(std::move(fElemList[index]));
                fElemList[index].~TElem();
            }
        }
        freeSlots(fElemList);
        fElemList = grownList;
        fMaxCount = newMax;
    }

private:
    void checkIndex(XMLSize_t index) const
    {
        // The index is unsigned, so this one test also catches a negative value converted to it.
        if (index >= fCurCount)
            ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException,
                               XMLExcepts::IndexIsBeyondVectorBounds, fMemoryManager);
    }
    // Returns raw storage with no elements constructed, and null for a count of 0.
    TElem* allocateSlots(XMLSize_t count)
    {
        if (!count)
            return nullptr;
        return static_cast<TElem*>(ArrayGrowth::allocate(count, sizeof(TElem), fMemoryManager));
    }
    void freeSlots(TElem* slots)
    {
        if (slots)
            fMemoryManager->deallocate(slots);
    }
    // Appends the elements of `source`; the capacity must already suffice.
    void copyFrom(const ValueVectorOf& source)
    {
        for (XMLSize_t index = 0; index < source.fCurCount; ++index) {
            new (fElemList + index) TElem(source.fElemList[index]);
            // The count rises after each construction, so if a copy throws it covers just the
            // elements already built.
            fCurCount = index + 1;
        }
    }

    // Governs removal and destruction of the vector only; elements relocated while growing are
    // destroyed regardless.
    bool fCallDestructor;
    XMLSize_t fCurCount;
    XMLSize_t fMaxCount;
    TElem* fElemList;
    MemoryManager* fMemoryManager;
};

// Tells IndexedEnumerator where to start, where to stop and how to fetch an element. The end is
// read from the vector's current size, and fetching goes through the bounds-checked elementAt.
template <class TElem>
struct ValueVectorAccess {
    static constexpr XMLSize_t kFirst = 0;
    static XMLSize_t end(const ValueVectorOf<TElem>& vec) { return vec.size(); }
    static TElem& at(ValueVectorOf<TElem>& vec, XMLSize_t index) { return vec.elementAt(index); }
};

// Visits the elements from index 0 up.
template <class TElem>
class TARKELC_EXPORT ValueVectorEnumerator
    : public IndexedEnumerator<TElem, ValueVectorOf<TElem>, ValueVectorAccess<TElem>> {
public:
    explicit ValueVectorEnumerator(ValueVectorOf<TElem>* toEnum, bool adopt = false)
        : IndexedEnumerator<TElem, ValueVectorOf<TElem>, ValueVectorAccess<TElem>>(toEnum, adopt)
    {
    }
};

} // namespace tarkelc_3_1

#endif
