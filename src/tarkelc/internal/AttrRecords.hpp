// The one per-element attribute cache of the scanners: the attribute
// records the start tags of one element fill, kept from tag to tag.
#ifndef TARKELC_ATTRRECORDS_HPP
#define TARKELC_ATTRRECORDS_HPP

#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/RefVectorOf.hpp>

#include <cstring>

namespace tarkelc_3_1 {

// The attribute records of one element's tags, kept by name: a record keeps
// its name from tag to tag, so that mostly only its value changes. The
// records are found by the hash of their name (StartTagScanner::hashName) in a
// table that owns them; this list, which owns nothing, shows them in the
// order of the tag. A hash that misleads costs only a renaming, as the
// record's set() compares the name itself. Names beyond what the table
// keeps take records by their place in the tag.
class AttrRecords : public RefVectorOf<XMLAttr> {
public:
    explicit AttrRecords(MemoryManager* manager)
        : RefVectorOf<XMLAttr>(4, false, manager)
        , fEntries(nullptr)
        , fCapacity(0)
        , fCount(0)
        , fTag(0)
        , fSpill(nullptr)
        , fLastCount(kNoShape)
    {
        clearHints();
    }
    ~AttrRecords() override
    {
        for (XMLSize_t index = 0; index < fCapacity; ++index)
            delete fEntries[index].record;
        fMemoryManager->deallocate(fEntries);
        delete fSpill;
    }

    // The record for a name at index of the tag; the names of a tag are
    // taken in order from index 0, each once.
    TARKELC_ALWAYS_INLINE XMLAttr* take(const XMLSize_t index, const unsigned int hash)
    {
        if (!index) {
            ++fTag;
            fLastCount = kNoShape;
        }
        XMLAttr* const record = takeRecord(index, hash);
        if (index < kHints)
            fPlaceHash[index] = hash;
        return record;
    }
    // The tag whose count names take() has just handed records out for
    // may serve as the shape of the next one.
    void noteShape(const XMLSize_t count)
    {
        if (count <= kHints)
            fLastCount = count;
    }

    // True when a tag of count names whose hash is hashOf(index) has the
    // shape of the last tag that took records: as many names, with the same
    // hash at each place. The last tag's records, distinct and in place in
    // the list, then serve again without the table.
    template <typename HashOf>
    TARKELC_ALWAYS_INLINE bool sameShape(const XMLSize_t count, HashOf hashOf) const
    {
        if (count != fLastCount)
            return false;
        for (XMLSize_t index = 0; index < count; ++index) {
            if (fPlaceHash[index] != hashOf(index))
                return false;
        }
        return true;
    }
    XMLAttr* lastAt(const XMLSize_t index) const { return fElemList[index]; }

private:
    AttrRecords(const AttrRecords&) = delete;
    AttrRecords& operator=(const AttrRecords&) = delete;

    TARKELC_ALWAYS_INLINE XMLAttr* takeRecord(const XMLSize_t index,
                                                       const unsigned int hash)
    {
        // Mostly the name the place had in the tag before.
        if (index < kHints && fHints[index] != kNoHint) {
            Entry& entry = fEntries[fHints[index]];
            if (entry.hash == hash && entry.tag != fTag) {
                entry.tag = fTag;
                fElemList[index] = entry.record;
                return entry.record;
            }
        }
        XMLAttr* record = nullptr;
        if (fCapacity) {
            const XMLSize_t mask = fCapacity - 1;
            for (XMLSize_t at = home(hash, mask);; at = (at + 1) & mask) {
                Entry& entry = fEntries[at];
                if (!entry.record)
                    break;
                if (entry.hash == hash && entry.tag != fTag) {
                    entry.tag = fTag;
                    record = entry.record;
                    if (index < kHints)
                        fHints[index] = static_cast<unsigned short>(at);
                    break;
                }
            }
        }
        if (!record || index >= fCurCount)
            return place(index, hash, record);
        fElemList[index] = record;
        return record;
    }

    struct Entry {
        unsigned int hash;
        // The tag that took the record last.
        unsigned int tag;
        XMLAttr* record;
    };
    // The table keeps at most this many records.
    static constexpr XMLSize_t kMaxRecords = 64;
    static constexpr XMLSize_t kFirstCapacity = 16;
    // The first places of a tag remember the entry they took last.
    static constexpr XMLSize_t kHints = 32;
    static constexpr unsigned short kNoHint = 0xFFFF;
    // No tag to compare with.
    static constexpr XMLSize_t kNoShape = ~XMLSize_t(0);

    void clearHints()
    {
        for (XMLSize_t index = 0; index < kHints; ++index)
            fHints[index] = kNoHint;
    }

    static XMLSize_t home(const unsigned int hash, const XMLSize_t mask)
    {
        return (hash ^ (hash >> 15)) & mask;
    }

    // The rest of take: a record for a name the table lacks, or a list
    // that grows.
    XMLAttr* place(const XMLSize_t index, const unsigned int hash, XMLAttr* record)
    {
        if (!record)
            record = addRecord(index, hash);
        if (index >= fMaxCount)
            ensureExtraCapacity(index + 1 - fCurCount);
        fElemList[index] = record;
        if (index >= fCurCount)
            fCurCount = index + 1;
        return record;
    }
    XMLAttr* addRecord(const XMLSize_t index, const unsigned int hash)
    {
        if (fCount == kMaxRecords) {
            if (!fSpill)
                fSpill = new (fMemoryManager) RefVectorOf<XMLAttr>(8, true, fMemoryManager);
            while (fSpill->size() <= index)
                fSpill->addElement(new (fMemoryManager) XMLAttr(fMemoryManager));
            return fSpill->elementAt(index);
        }
        if ((fCount + 1) * 2 > fCapacity)
            grow();
        XMLAttr* record = new (fMemoryManager) XMLAttr(fMemoryManager);
        const XMLSize_t mask = fCapacity - 1;
        XMLSize_t at = home(hash, mask);
        while (fEntries[at].record)
            at = (at + 1) & mask;
        fEntries[at] = Entry{hash, fTag, record};
        ++fCount;
        if (index < kHints)
            fHints[index] = static_cast<unsigned short>(at);
        return record;
    }
    void grow()
    {
        const XMLSize_t capacity = fCapacity ? fCapacity * 2 : kFirstCapacity;
        Entry* fresh = static_cast<Entry*>(fMemoryManager->allocate(capacity * sizeof(Entry)));
        std::memset(static_cast<void*>(fresh), 0, capacity * sizeof(Entry));
        for (XMLSize_t index = 0; index < fCapacity; ++index) {
            const Entry& entry = fEntries[index];
            if (!entry.record)
                continue;
            XMLSize_t at = home(entry.hash, capacity - 1);
            while (fresh[at].record)
                at = (at + 1) & (capacity - 1);
            fresh[at] = entry;
        }
        fMemoryManager->deallocate(fEntries);
        fEntries = fresh;
        fCapacity = capacity;
        // The entries moved.
        clearHints();
    }

    Entry* fEntries;
    XMLSize_t fCapacity;
    XMLSize_t fCount;
    unsigned int fTag;
    // Records by place in the tag, for names the table has no room for.
    RefVectorOf<XMLAttr>* fSpill;
    unsigned short fHints[kHints];
    // The names of the last tag: how many (kNoShape when not known) and
    // their hashes.
    XMLSize_t fLastCount;
    unsigned int fPlaceHash[kHints];
};

} // namespace tarkelc_3_1

#endif
