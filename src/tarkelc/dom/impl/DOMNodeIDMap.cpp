/*
 * Maps ID values to the attributes that carry them by double hashing. add, remove and find derive
 * the same start slot and step from the attribute's value, so each can retrace the path of the
 * others. When add reaches the load limit, growTable moves the live entries to the next prime
 * size. Table memory comes from the document's heap.
 */
#include <tarkelc/dom/impl/DOMNodeIDMap.hpp>

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {
// Ascending sizes, closed by a 0 that means no larger table exists. A prime size lets every step
// from 1 to size - 1 reach all slots.
const XMLSize_t kPrimes[] = {997, 9973, 99991, 999983, 0};

// A non-null marker that keeps probe chains unbroken after a removal. It is not a real attribute
// and must never be dereferenced.
DOMAttr* const kTombstone = reinterpret_cast<DOMAttr*>(~std::uintptr_t(0));

[[noreturn]] void throwTooLarge(DOMDocumentImpl* doc)
{
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NodeIDMapExceedsLargestAvailableSize, doc->getMemoryManager());
}
} // namespace

void* DOMNodeIDMap::operator new(std::size_t size, DOMDocumentImpl* doc)
{
    return doc->allocate(size);
}

DOMNodeIDMap::DOMNodeIDMap(XMLSize_t initialSize, DOMDocumentImpl* doc)
    : fTable(nullptr), fSizeIndex(0), fSize(0), fNumEntries(0), fMaxEntries(0), fDoc(doc)
{
    // Picks the first prime not below the request: 997 stays at 997, 1000 gives 9973, and anything
    // above 999983 throws.
    while (kPrimes[fSizeIndex] && kPrimes[fSizeIndex] < initialSize)
        ++fSizeIndex;
    if (!kPrimes[fSizeIndex])
        throwTooLarge(doc);
    makeTable();
}

void DOMNodeIDMap::makeTable()
{
    fSize = kPrimes[fSizeIndex];
    // Load limit of 80 percent, rounded down: 997 slots give 797 entries.
    fMaxEntries = static_cast<XMLSize_t>(static_cast<float>(fSize) * 0.8f);
    fTable = static_cast<DOMAttr**>(fDoc->allocate(fSize * sizeof(DOMAttr*)));
    std::memset(fTable, 0, fSize * sizeof(DOMAttr*));
}

void DOMNodeIDMap::add(DOMAttr* attr)
{
    if (fNumEntries >= fMaxEntries)
        growTable();
    ++fNumEntries;
    const XMLSize_t h = XMLString::hash(attr->getValue(), fSize - 1);
    const XMLSize_t step = h + 1;
    XMLSize_t i = h + 1;
    if (i >= fSize)
        i %= fSize;
    // A tombstone is as good as an empty slot here. There is no duplicate check, so adding an
    // attribute twice stores it twice.
    while (fTable[i] && fTable[i] != kTombstone) {
        i += step;
        if (i >= fSize)
            i %= fSize;
    }
    fTable[i] = attr;
}

void DOMNodeIDMap::remove(DOMAttr* attr)
{
    // The value must be the one the attribute had when added; otherwise the probe follows a
    // different path.
    const XMLSize_t h = XMLString::hash(attr->getValue(), fSize - 1);
    const XMLSize_t step = h + 1;
    XMLSize_t i = h + 1;
    if (i >= fSize)
        i %= fSize;
    for (XMLSize_t probes = 0; fTable[i] && probes < fSize; ++probes) {
        if (fTable[i] == attr) {
            // Writing null instead would end the chain early and hide entries placed beyond this
            // slot. fNumEntries is left as it is.
            fTable[i] = kTombstone;
            return;
        }
        i += step;
        if (i >= fSize)
            i %= fSize;
    }
}

DOMAttr* DOMNodeIDMap::find(const XMLCh* id) const
{
    const XMLSize_t h = XMLString::hash(id, fSize - 1);
    const XMLSize_t step = h + 1;
    XMLSize_t i = h + 1;
    if (i >= fSize)
        i %= fSize;
    // A null slot proves the ID absent. The probe limit ends the search when tombstones and
    // entries leave no null on the path.
    for (XMLSize_t probes = 0; fTable[i] && probes < fSize; ++probes) {
        if (fTable[i] != kTombstone && XMLString::equals(fTable[i]->getValue(), id))
            return fTable[i];
        i += step;
        if (i >= fSize)
            i %= fSize;
    }
    return nullptr;
}

void DOMNodeIDMap::growTable()
{
    DOMAttr** oldTable = fTable;
    const XMLSize_t oldSize = fSize;
    ++fSizeIndex;
    if (!kPrimes[fSizeIndex])
        throwTooLarge(fDoc);
    // makeTable overwrites fTable and fSize, so both were saved above. Entries must be added
    // afresh, since their slots depend on fSize, and add counts them again from 0.
    makeTable();
    fNumEntries = 0;
    // The old table stays in the heap; only live entries move over.
    for (XMLSize_t i = 0; i < oldSize; ++i) {
        if (oldTable[i] && oldTable[i] != kTombstone)
            add(oldTable[i]);
    }
}

} // namespace tarkelc_3_1
