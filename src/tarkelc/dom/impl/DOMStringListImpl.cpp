/*
 * Keeps an ordered list of string pointers in a vector that the list creates and deletes. Searches
 * go through it from the front.
 */
#include <tarkelc/dom/impl/DOMStringListImpl.hpp>

#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

// The false argument tells the vector not to delete its elements, which belong to the caller.
DOMStringListImpl::DOMStringListImpl(XMLSize_t nInitialSlots, MemoryManager* manager)
    : fList(new (manager) RefVectorOf<XMLCh>(nInitialSlots, false, manager))
{
}

DOMStringListImpl::~DOMStringListImpl()
{
    delete fList;
}

void DOMStringListImpl::add(const XMLCh* str)
{
    fList->addElement(const_cast<XMLCh*>(str));
}

const XMLCh* DOMStringListImpl::item(XMLSize_t index) const
{
    // An index at or past the end gives null instead of reaching elementAt.
    return index < fList->size() ? fList->elementAt(index) : nullptr;
}

XMLSize_t DOMStringListImpl::getLength() const
{
    return fList->size();
}

bool DOMStringListImpl::contains(const XMLCh* str) const
{
    for (XMLSize_t i = 0; i < fList->size(); ++i) {
        // Compares characters, so an equal string at another address matches.
        if (XMLString::equals(fList->elementAt(i), str))
            return true;
    }
    return false;
}

void DOMStringListImpl::release()
{
    // The list must come from new and must not be touched after this call.
    delete this;
}

} // namespace tarkelc_3_1
