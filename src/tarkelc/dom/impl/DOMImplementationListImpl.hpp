// A plain list of implementations.
#ifndef TARKELC_DOMIMPLEMENTATIONLISTIMPL_HPP
#define TARKELC_DOMIMPLEMENTATIONLISTIMPL_HPP

#include <tarkelc/dom/DOMImplementationList.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

// Entries keep the order in which they were added, and duplicates are kept. The list does not own
// them, so they must outlive it.
class TARKELC_EXPORT DOMImplementationListImpl : public XMemory, public DOMImplementationList {
public:
    explicit DOMImplementationListImpl(MemoryManager* manager);
    ~DOMImplementationListImpl() override;

    // Gives null for an index at or past the length.
    DOMImplementation* item(XMLSize_t index) const override;
    XMLSize_t getLength() const override { return fCount; }
    void release() override;

    // May replace the array, but never changes the index of an earlier entry.
    void add(DOMImplementation* impl);

private:
    DOMImplementationListImpl(const DOMImplementationListImpl&) = delete;
    DOMImplementationListImpl& operator=(const DOMImplementationListImpl&) = delete;

    // Null until the first add; fCount of its fCapacity slots are in use.
    DOMImplementation** fList;
    XMLSize_t fCount;
    XMLSize_t fCapacity;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
