/*
 * Builds and searches an open-addressing hash table with linear probing. build fills the slots
 * with entry numbers, and find walks the same probe path, so both must use the same hashOf and
 * sameName. The table keeps a pointer to the caller's name array, and names changed after build
 * would no longer match their slots.
 */
#include <tarkelc/validators/common/CMNameIndex.hpp>
#include <tarkelc/util/ArrayGrowth.hpp>
#include <tarkelc/util/QName.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>

#include <cstring>

namespace tarkelc_3_1 {

CMNameIndex::CMNameIndex(bool dtd, MemoryManager* manager)
    : fDTD(dtd)
    , fMemoryManager(manager)
    , fNames(nullptr)
    , fSlots(nullptr)
    , fMask(0)
    , fSeed(SeededStringHasher::seed())
{
}

CMNameIndex::~CMNameIndex()
{
    fMemoryManager->deallocate(fSlots);
}

std::uint64_t CMNameIndex::hashOf(const QName* name) const
{
    XMLSize_t len;
    if (fDTD)
        return SeededStringHasher::hashText(name->getRawName(), len, fSeed);
    return SeededStringHasher::hashText(name->getLocalPart(), len, fSeed ^ name->getURI())
        * 0x9E3779B97F4A7C15ull;
}

bool CMNameIndex::sameName(const QName* a, const QName* b) const
{
    if (fDTD)
        return XMLString::equals(a->getRawName(), b->getRawName());
    return a->getURI() == b->getURI() && XMLString::equals(a->getLocalPart(), b->getLocalPart());
}

void CMNameIndex::build(QName* const* names, const ContentSpecNode::NodeTypes* types, XMLSize_t count)
{
    // The size is a power of two, so fMask can replace a modulo, and at least twice the count: 5
    // entries give 16 slots. Free slots therefore remain, which is what ends the probe loops.
    XMLSize_t size = 8;
    while (size < count * 2)
        size *= 2;
    // Allocated before the old table is released, so a failed allocation leaves the previous index
    // usable.
    XMLSize_t* slots = static_cast<XMLSize_t*>(ArrayGrowth::allocate(size, sizeof(XMLSize_t), fMemoryManager));
    std::memset(slots, 0, size * sizeof(XMLSize_t));
    fMemoryManager->deallocate(fSlots);
    fSlots = slots;
    fMask = size - 1;
    fNames = names;
    for (XMLSize_t i = 0; i < count; ++i) {
        if (types[i] != ContentSpecNode::Leaf || !names[i])
            continue;
        XMLSize_t slot = static_cast<XMLSize_t>(hashOf(names[i])) & fMask;
        bool present = false;
        while (fSlots[slot]) {
            if (sameName(fNames[fSlots[slot] - 1], names[i])) {
                // An equal name met earlier keeps its slot, so find returns the lowest index.
                present = true;
                break;
            }
            slot = (slot + 1) & fMask;
        }
        if (!present)
            fSlots[slot] = i + 1;
    }
}

XMLSize_t CMNameIndex::find(const QName* child) const
{
    if (!fSlots)
        return kNotFound;
    XMLSize_t slot = static_cast<XMLSize_t>(hashOf(child)) & fMask;
    while (fSlots[slot]) {
        if (sameName(fNames[fSlots[slot] - 1], child))
            return fSlots[slot] - 1;
        slot = (slot + 1) & fMask;
    }
    return kNotFound;
}

} // namespace tarkelc_3_1
