// A list of strings it does not own, such as a configuration's parameter names.
#ifndef TARKELC_DOMSTRINGLISTIMPL_HPP
#define TARKELC_DOMSTRINGLISTIMPL_HPP

#include <tarkelc/dom/DOMStringList.hpp>
#include <tarkelc/util/RefVectorOf.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMStringListImpl : public XMemory, public DOMStringList {
public:
    DOMStringListImpl(XMLSize_t nInitialSlots, MemoryManager* manager);
    ~DOMStringListImpl() override;

    // The string must outlive the list.
    void add(const XMLCh* str);

    const XMLCh* item(XMLSize_t index) const override;
    XMLSize_t getLength() const override;
    bool contains(const XMLCh* str) const override;
    void release() override;

private:
    DOMStringListImpl(const DOMStringListImpl&) = delete;
    DOMStringListImpl& operator=(const DOMStringListImpl&) = delete;

    RefVectorOf<XMLCh>* fList;
};

} // namespace tarkelc_3_1

#endif
