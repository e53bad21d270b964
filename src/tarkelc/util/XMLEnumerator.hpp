// The interface every container enumerator offers.
#ifndef TARKELC_XMLENUMERATOR_HPP
#define TARKELC_XMLENUMERATOR_HPP

#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/NullPointerException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

// The checks every enumerator makes.
struct TARKELC_EXPORT EnumeratorChecks {
    // NullPointerException for a null container.
    template <class TCont>
    static TCont* container(TCont* toEnum)
    {
        if (!toEnum)
            ThrowXMLwithMemMgr(NullPointerException, XMLExcepts::NULLPointer,
                               XMLPlatformUtils::fgMemoryManager);
        return toEnum;
    }
    [[noreturn]] static void noMoreElements(MemoryManager* manager)
    {
        ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoMoreElementsInEnumerator, manager);
    }
};

template <class TElem>
class XMLEnumerator {
public:
    virtual ~XMLEnumerator() {}

    virtual bool hasMoreElements() const = 0;
    // The next element; NoSuchElementException once none is left.
    virtual TElem& nextElement() = 0;
    // Back to before the first element.
    virtual void Reset() = 0;

protected:
    XMLEnumerator() {}
    XMLEnumerator(const XMLEnumerator&) {}


private:
    XMLEnumerator& operator=(const XMLEnumerator&) = delete;
};

// An enumerator over a container whose elements sit at consecutive indices
// (vectors from 0, pools from id 1). TAccess gives the first index, the end
// index and the element at an index. A copy never owns the container.
template <class TElem, class TCont, class TAccess>
class IndexedEnumerator : public XMLEnumerator<TElem>, public XMemory {
public:
    IndexedEnumerator(TCont* toEnum, bool adopt)
        : fAdopted(adopt), fCurIndex(TAccess::kFirst),
          fToEnum(EnumeratorChecks::container(toEnum))
    {
    }
    IndexedEnumerator(const IndexedEnumerator& toCopy)
        : XMLEnumerator<TElem>(toCopy), XMemory(toCopy), fAdopted(false),
          fCurIndex(toCopy.fCurIndex), fToEnum(toCopy.fToEnum)
    {
    }
    ~IndexedEnumerator() override
    {
        if (fAdopted)
            delete fToEnum;
    }

    bool hasMoreElements() const override { return fCurIndex < TAccess::end(*fToEnum); }
    TElem& nextElement() override
    {
        if (!hasMoreElements())
            EnumeratorChecks::noMoreElements(fToEnum->getMemoryManager());
        return TAccess::at(*fToEnum, fCurIndex++);
    }
    void Reset() override { fCurIndex = TAccess::kFirst; }
    // The number of elements enumerated in all.
    XMLSize_t size() const { return TAccess::end(*fToEnum) - TAccess::kFirst; }

private:
    IndexedEnumerator& operator=(const IndexedEnumerator&) = delete;

    bool fAdopted;
    XMLSize_t fCurIndex;
    TCont* fToEnum;
};

} // namespace tarkelc_3_1

#endif
