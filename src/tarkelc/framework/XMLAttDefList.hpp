// The attribute definitions of one element, looked up by name or walked by
// index (0 to count-1, in the order they were added).
#ifndef TARKELC_XMLATTDEFLIST_HPP
#define TARKELC_XMLATTDEFLIST_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class XMLAttDef;

// Abstract interface through which code can use an element's definitions without knowing how they
// are stored. Only the memory manager pointer is kept here; storage and lookup belong to the
// derived class.
class TARKELC_EXPORT XMLAttDefList : public XMemory {
public:
    virtual ~XMLAttDefList() {}

    virtual bool isEmpty() const = 0;
    // The id and text forms of the namespace each come as a const and a non-const overload, so a
    // const list hands out only const definitions.
    virtual XMLAttDef* findAttDef(unsigned int uriID, const XMLCh* attName) = 0;
    virtual const XMLAttDef* findAttDef(unsigned int uriID, const XMLCh* attName) const = 0;
    virtual XMLAttDef* findAttDef(const XMLCh* attURI, const XMLCh* attName) = 0;
    virtual const XMLAttDef* findAttDef(const XMLCh* attURI, const XMLCh* attName) const = 0;
    virtual XMLSize_t getAttDefCount() const = 0;
    // Returns a reference, so absence cannot be shown as null; keep index below getAttDefCount().
    virtual XMLAttDef& getAttDef(XMLSize_t index) = 0;
    virtual const XMLAttDef& getAttDef(XMLSize_t index) const = 0;

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    explicit XMLAttDefList(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(manager)
    {
    }

private:
    XMLAttDefList(const XMLAttDefList&) = delete;
    XMLAttDefList& operator=(const XMLAttDefList&) = delete;

    // Borrowed: the destructor does not free it, so it must outlive its use through this list.
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
