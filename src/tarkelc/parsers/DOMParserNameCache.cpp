/*
 * Supplies the out-of-line work of the name cache: setup and release, growth of the two hash
 * tables, and insertion into an element's attribute table. The header's inline look-ups come here
 * when a declaration is not in its first slot or a table must grow. A slot counts as filled only
 * when its generation equals fGen, so stale slots serve as free ones, and probing relies on tables
 * staying at most half full.
 */
#include <tarkelc/parsers/DOMParserNameCache.hpp>

#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

DOMParserNameCache::DOMParserNameCache(MemoryManager* manager)
    : fManager(manager), fSeed(SeededStringHasher::seed()), fGen(1), fElems(nullptr),
      fElemMask(0), fElemCount(0), fAttrs(nullptr), fAttrMask(0), fAttrCount(0),
      fUris(nullptr), fUriSize(0), fTableCount(0), fNextTable(0), fTicket(0)
{
    // Zeroed slots have generation 0, which fGen never keeps: it starts at 1 and goes back to 1 on
    // wrapping.
    clearSlots(fRecent, XMLSize_t(1) << kRecentBits);
    clearSlots(fKids, XMLSize_t(1) << kKidBits);
}

DOMParserNameCache::~DOMParserNameCache()
{
    fManager->deallocate(fElems);
    fManager->deallocate(fAttrs);
    fManager->deallocate(fUris);
    // Only the first fTableCount pointers were ever set.
    for (XMLSize_t i = 0; i < fTableCount; ++i)
        fManager->deallocate(fTables[i]);
}

// Doubles a table, keeping the entries of the current generation.
template <class Slot>
void DOMParserNameCache::grow(Slot*& slots, XMLSize_t& mask, XMLSize_t& count,
                              std::uintptr_t (*hashOf)(const Slot&))
{
    const XMLSize_t oldSize = slots ? mask + 1 : 0;
    const XMLSize_t size = oldSize ? oldSize * 2 : 64;
    Slot* grown = static_cast<Slot*>(fManager->allocate(size * sizeof(Slot)));
    std::memset(static_cast<void*>(grown), 0, size * sizeof(Slot));
    const XMLSize_t newMask = size - 1;
    XMLSize_t kept = 0;
    for (XMLSize_t i = 0; i < oldSize; ++i) {
        if (slots[i].gen != fGen)
            continue;
        // Placed afresh, since the wider mask can change an entry's slot.
        XMLSize_t j = hashOf(slots[i]) & newMask;
        while (grown[j].gen == fGen)
            j = (j + 1) & newMask;
        grown[j] = slots[i];
        ++kept;
    }
    // References to slots taken before this point dangle.
    fManager->deallocate(slots);
    slots = grown;
    mask = newMask;
    count = kept;
}

// The body of grow is visible only here, so the header's inline attrSlot needs this plain method.
void DOMParserNameCache::growAttrs()
{
    grow(fAttrs, fAttrMask, fAttrCount, &DOMParserNameCache::attrHash);
}

DOMParserNameCache::ElemSlot& DOMParserNameCache::otherElemSlot(const XMLElementDecl* decl)
{
    // Also true with no table yet (2 > 1). With 64 slots, a count of 32 gives 66 > 64 and doubles
    // them; the free half ends the probe below.
    if (2 * (fElemCount + 1) > fElemMask + 1) {
        if (fElems && fElemMask + 1 >= kMaxSlots) {
            clearSlots(fElems, fElemMask + 1);
            fElemCount = 0;
        } else {
            grow(fElems, fElemMask, fElemCount, &DOMParserNameCache::elemHash);
        }
    }
    const std::uintptr_t h = elemHash(decl);
    for (XMLSize_t i = h & fElemMask;; i = (i + 1) & fElemMask) {
        ElemSlot& s = fElems[i];
        if (s.gen != fGen || s.decl == decl)
            return s;
    }
}

// Adds a name find does not know; nothing when the table is full.
    const DOMParserNameCache::AttrTable::Entry* DOMParserNameCache::AttrTable::add(unsigned int uriId, const DOMPooledNames* names, bool namespaces)
    {
        if (count >= kNames)
            return nullptr;
        const XMLSize_t mask = (XMLSize_t(1) << kBits) - 1;
        XMLSize_t at = slotOf(names->sortKey, uriId);
        while (entries[at].names)
            at = (at + 1) & mask;
        bool twin = false;
        XMLSize_t rank = 0;
        // With a, c held, adding b gives rank 1 and moves c to 2, so a rank read before a later
        // add may be stale.
        for (XMLSize_t r = 0; r < count; ++r) {
            Entry& other = entries[byRank[r]];
            const int cmp = XMLString::compareString(other.names->qname, names->qname);
            if (cmp < 0)
                rank = r + 1;
            // Pooled strings, so equal text means equal pointers.
            if (cmp == 0 || (namespaces && other.names->local == names->local &&
                             other.names->uri == names->uri)) {
                other.twin = true;
                twin = true;
            }
        }
        // From the top down, so that no place is overwritten before it is moved.
        for (XMLSize_t r = count; r > rank; --r) {
            byRank[r] = byRank[r - 1];
            entries[byRank[r]].rank = static_cast<unsigned char>(r);
        }
        byRank[rank] = static_cast<unsigned char>(at);
        entries[at] = Entry{names, uriId, static_cast<unsigned char>(rank), twin};
        ++count;
        return &entries[at];
    }

} // namespace tarkelc_3_1
