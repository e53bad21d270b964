/*
 * Keeps an element's attribute definitions reachable by position, next to the hash table that
 * finds them by name. The array holds bare pointers and the destructor frees just the array,
 * because the definitions belong to the table. Whoever changes the table must change the array
 * through addAttDef or replaceAttDef as well, or the two drift apart.
 */
#include <tarkelc/validators/DTD/DTDAttDefList.hpp>
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>

#include <cstring>

namespace tarkelc_3_1 {

DTDAttDefList::DTDAttDefList(RefHashTableOf<DTDAttDef>* listToUse, MemoryManager* manager)
    : XMLAttDefList(manager)
    , fList(listToUse)
    , fArray(nullptr)
    , fSize(2)
    , fCount(0)
{
    fArray = static_cast<DTDAttDef**>(manager->allocate(sizeof(DTDAttDef*) * fSize));
}

DTDAttDefList::~DTDAttDefList()
{
    getMemoryManager()->deallocate(fArray);
}

// The first argument is ignored in all four look-ups: DTD attributes are found by their full name
// alone. Without a table the answer is null.
XMLAttDef* DTDAttDefList::findAttDef(unsigned int, const XMLCh* attName)
{
    return fList ? fList->get(attName) : nullptr;
}

const XMLAttDef* DTDAttDefList::findAttDef(unsigned int, const XMLCh* attName) const
{
    return fList ? fList->get(attName) : nullptr;
}

XMLAttDef* DTDAttDefList::findAttDef(const XMLCh*, const XMLCh* attName)
{
    return fList ? fList->get(attName) : nullptr;
}

const XMLAttDef* DTDAttDefList::findAttDef(const XMLCh*, const XMLCh* attName) const
{
    return fList ? fList->get(attName) : nullptr;
}

XMLAttDef& DTDAttDefList::getAttDef(XMLSize_t index)
{
    if (index >= fCount)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexIsBeyondMaximumAttributeIndex,
                           getMemoryManager());
    return *fArray[index];
}

const XMLAttDef& DTDAttDefList::getAttDef(XMLSize_t index) const
{
    if (index >= fCount)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexIsBeyondMaximumAttributeIndex,
                           getMemoryManager());
    return *fArray[index];
}

void DTDAttDefList::addAttDef(DTDAttDef* toAdd)
{
    // A full array doubles: the third definition finds count 2 and size 2, so four slots are
    // allocated and two pointers copied. The members change after the allocation has succeeded.
    if (fCount == fSize) {
        const XMLSize_t newSize = fSize * 2;
        DTDAttDef** newArray =
            static_cast<DTDAttDef**>(getMemoryManager()->allocate(sizeof(DTDAttDef*) * newSize));
        std::memcpy(newArray, fArray, sizeof(DTDAttDef*) * fCount);
        getMemoryManager()->deallocate(fArray);
        fArray = newArray;
        fSize = newSize;
    }
    fArray[fCount++] = toAdd;
}

// Compares addresses, not names, and keeps the position, so walking by index still follows the
// order of first declaration.
void DTDAttDefList::replaceAttDef(const DTDAttDef* old, DTDAttDef* replacement)
{
    for (XMLSize_t index = 0; index < fCount; ++index) {
        if (fArray[index] == old)
            fArray[index] = replacement;
    }
}

} // namespace tarkelc_3_1
