// The DOM parser's memory of the names of the document it builds: the
// pooled names of each element declaration and of each attribute by
// qualified name and namespace id, the attributes and their sorted order of
// the last tag of each element, and the last children of recent parents.
// Entries carry the generation of the document they were made for; a new
// document starts a new generation, which empties every table at once.
// Keys that come from the document are hashed with the process's seed.
#ifndef TARKELC_DOMPARSERNAMECACHE_HPP
#define TARKELC_DOMPARSERNAMECACHE_HPP

#include <tarkelc/dom/impl/DOMNodeImpl.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMemory.hpp>

#include <cstdint>
#include <cstring>

namespace tarkelc_3_1 {

class DOMChildNode;
class DOMNode;
class DOMParentNode;
class XMLElementDecl;

class TARKELC_EXPORT DOMParserNameCache : public XMemory {
public:
    // Attributes remembered per element (see ElemSlot::lastAttrs).
    static const XMLSize_t kAttrMemo = 8;

    // The attribute names the tags of one element have had, found by their
    // qualified name and namespace id, each with its rank among them in
    // qualified-name order: tags with many attributes, in varying subsets,
    // find their names and their sorted order without a full look-up.
    struct AttrTable {
        static const XMLSize_t kNames = 64;
        static const XMLSize_t kBits = 7;
        struct Entry {
            // Null: free.
            const DOMPooledNames* names;
            unsigned int uriId;
            unsigned char rank;
            // Another name of the table has the same qualified name, or (with
            // namespaces) the same local name and URI: such tags are sorted the
            // general way.
            bool twin;
        };
        XMLUInt32 gen;
        XMLUInt32 ticket;
        XMLUInt32 count;
        // The entry of each rank.
        unsigned char byRank[kNames];
        Entry entries[XMLSize_t(1) << kBits];

        void clear()
        {
            count = 0;
            std::memset(static_cast<void*>(entries), 0, sizeof(entries));
        }
        // The first four units of a name as DOMPooledNames::sortKey has them.
        static XMLUInt64 keyOf(const XMLCh* qname)
        {
            XMLUInt64 key = XMLUInt64(qname[0]) << 48;
            if (qname[0]) {
                key |= XMLUInt64(qname[1]) << 32;
                if (qname[1]) {
                    key |= XMLUInt64(qname[2]) << 16;
                    if (qname[2])
                        key |= qname[3];
                }
            }
            return key;
        }
        static XMLSize_t slotOf(XMLUInt64 key, unsigned int uriId)
        {
            return static_cast<XMLSize_t>(((key ^ uriId) * 0x9e3779b97f4a7c15ull) >> (64 - kBits));
        }
        const Entry* find(const XMLCh* qname, unsigned int uriId) const
        {
            const XMLSize_t mask = (XMLSize_t(1) << kBits) - 1;
            const XMLUInt64 key = keyOf(qname);
            for (XMLSize_t i = slotOf(key, uriId);; i = (i + 1) & mask) {
                const Entry& e = entries[i];
                if (!e.names)
                    return nullptr;
                if (e.names->sortKey != key || e.uriId != uriId)
                    continue;
                // Equal keys of a name shorter than four units are equal names.
                if (!(key & 0xffff))
                    return &e;
                const XMLCh* a = e.names->qname + 4;
                const XMLCh* b = qname + 4;
                while (*a && *a == *b) {
                    ++a;
                    ++b;
                }
                if (*a == *b)
                    return &e;
            }
        }
        // Adds a name find does not know; nothing when the table is full.
        const Entry* add(unsigned int uriId, const DOMPooledNames* names, bool namespaces);
    };

    struct ElemSlot {
        XMLUInt32 gen;
        unsigned int uriId;
        const XMLElementDecl* decl;
        bool namespaces;
        // What the names were made from: the declaration's (local or full)
        // name and the tag's prefix (null when empty), pooled.
        const XMLCh* keyName;
        const XMLCh* keyPrefix;
        // The declaration's name string keyName was made from: the same string
        // of the same declaration needs no comparing.
        const XMLCh* declName;
        const DOMPooledNames* names;
        // The attributes of the last start tag of this element, by position,
        // with the namespace id each had: tags of one element mostly repeat
        // them, and a match needs no hashing.
        const DOMPooledNames* lastAttrs[kAttrMemo];
        unsigned int lastAttrURIs[kAttrMemo];
        // The sorted order of the attributes of a tag that had orderCount of
        // them, all of them those of lastAttrs (0: none known). A tag with the
        // same names in the same places puts its attributes in the same order.
        XMLUInt32 orderCount;
        unsigned char order[kAttrMemo];
        // The names of tags with more attributes than the memo holds, when
        // table->ticket is tableTicket (see NameCache::attrTable).
        AttrTable* table;
        XMLUInt32 tableTicket;
        // The declaration has attribute definitions (they are all read
        // before the first element: a slot's answer holds for its document).
        bool hasDefs;
    };

    struct AttrSlot {
        XMLUInt32 gen;
        unsigned int uriId;
        XMLUInt32 hash;
        XMLUInt32 length;
        const DOMPooledNames* names;
    };
    struct UriSlot {
        XMLUInt32 gen;
        // The generation in which an attribute name was kept under this
        // namespace id: before that, a look-up under it cannot find one.
        XMLUInt32 attrGen;
        const XMLCh* uri;
    };
    // A recently found attribute name, by a hash of a few of its
    // characters and its length (see recentSlot).
    struct RecentSlot {
        XMLUInt32 gen;
        unsigned int uriId;
        XMLUInt32 length;
        const DOMPooledNames* names;
    };
    static const XMLSize_t kRecentBits = 8;
    // A parent the parser appended to, with its first and last children
    // then and their child parts (see appendParsedChild).
    struct KidSlot {
        XMLUInt32 gen;
        DOMNode* parent;
        DOMParentNode* parentPart;
        DOMNode* first;
        DOMChildNode* firstPart;
        DOMNode* last;
        DOMChildNode* lastPart;
        // To 64 bytes: a slot's place is its index shifted.
        void* unused;
    };
    static const XMLSize_t kKidBits = 6;

    explicit DOMParserNameCache(MemoryManager* manager);
    ~DOMParserNameCache();

    // Forgets every entry (the names belong to a document no longer built).
    void newGeneration()
    {
        fElemCount = 0;
        fAttrCount = 0;
        if (++fGen != 0)
            return;
        // After wrapping, stale entries could look current: clear them.
        clearSlots(fElems, fElemMask ? fElemMask + 1 : 0);
        clearSlots(fAttrs, fAttrMask ? fAttrMask + 1 : 0);
        clearSlots(fUris, fUriSize);
        clearSlots(fRecent, XMLSize_t(1) << kRecentBits);
        clearSlots(fKids, XMLSize_t(1) << kKidBits);
        fGen = 1;
    }

    // The slot of decl: the one holding it, or the free one it goes into.
    // The usual case, decl in its first slot, without the call.
    ElemSlot& elemSlot(const XMLElementDecl* decl)
    {
        if (fElems) {
            ElemSlot& s = fElems[elemHash(decl) & fElemMask];
            if (s.gen == fGen && s.decl == decl)
                return s;
        }
        return otherElemSlot(decl);
    }
    ElemSlot& otherElemSlot(const XMLElementDecl* decl);
    void claim(ElemSlot& s, const XMLElementDecl* decl)
    {
        if (s.gen != fGen) {
            s.gen = fGen;
            ++fElemCount;
        }
        s.decl = decl;
    }

    // The slot of (qualified name, uriId).
    AttrSlot& attrSlot(const XMLCh* qname, XMLUInt32 length, XMLUInt32 hash, unsigned int uriId)
    {
        if (2 * (fAttrCount + 1) > fAttrMask + 1) {
            // Names seen once each (one namespace per record, say) must not
            // make the table huge: past its largest size it starts over.
            if (fAttrs && fAttrMask + 1 >= kMaxSlots) {
                clearSlots(fAttrs, fAttrMask + 1);
                fAttrCount = 0;
            } else {
                growAttrs();
            }
        }
        for (XMLSize_t i = (hash ^ (uriId * 0x9e3779b9u)) & fAttrMask;; i = (i + 1) & fAttrMask) {
            AttrSlot& s = fAttrs[i];
            if (s.gen != fGen)
                return s;
            if (s.hash == hash && s.uriId == uriId && s.length == length &&
                std::memcmp(s.names->qname, qname, length * sizeof(XMLCh)) == 0)
                return s;
        }
    }
    bool isCurrent(const AttrSlot& s) const { return s.gen == fGen; }
    bool isCurrent(const ElemSlot& s) const { return s.gen == fGen; }
    void claim(AttrSlot& s)
    {
        s.gen = fGen;
        ++fAttrCount;
    }

    // The slot of a namespace id; null for ids too large to keep.
    UriSlot* uriSlot(unsigned int uriId)
    {
        if (uriId >= fUriSize) {
            if (uriId >= kMaxUriIds)
                return nullptr;
            XMLSize_t size = fUriSize ? fUriSize : 16;
            while (size <= uriId)
                size *= 2;
            UriSlot* grown = static_cast<UriSlot*>(fManager->allocate(size * sizeof(UriSlot)));
            std::memset(static_cast<void*>(grown), 0, size * sizeof(UriSlot));
            if (fUriSize)
                std::memcpy(static_cast<void*>(grown), fUris, fUriSize * sizeof(UriSlot));
            fManager->deallocate(fUris);
            fUris = grown;
            fUriSize = size;
        }
        return &fUris[uriId];
    }
    XMLUInt32 generation() const { return fGen; }

    // The attribute table of slot, empty when new. A fixed number of tables
    // serve every element: past it, the oldest-given is taken over.
    AttrTable& attrTable(ElemSlot& slot)
    {
        AttrTable* table = slot.table;
        if (table && table->ticket == slot.tableTicket && table->gen == fGen)
            return *table;
        if (fTableCount < kMaxTables) {
            table = static_cast<AttrTable*>(fManager->allocate(sizeof(AttrTable)));
            fTables[fTableCount++] = table;
        } else {
            table = fTables[fNextTable];
            fNextTable = (fNextTable + 1) % kMaxTables;
        }
        if (++fTicket == 0)
            ++fTicket;
        table->gen = fGen;
        table->ticket = fTicket;
        table->clear();
        slot.table = table;
        slot.tableTicket = fTicket;
        return *table;
    }
    // Empties the table of slot, if it has one.
    void clearTable(ElemSlot& slot)
    {
        AttrTable* table = slot.table;
        if (table && table->ticket == slot.tableTicket && table->gen == fGen)
            table->clear();
    }

    KidSlot& kidSlot(const DOMNode* parent)
    {
        const std::uint64_t v = reinterpret_cast<std::uintptr_t>(parent);
        return fKids[(v * 0x9e3779b97f4a7c15ull) >> (64 - kKidBits)];
    }

    // The first of the two slots qname (of length units, at least one) may
    // be in; the newer name is kept in the first.
    RecentSlot* recentSlots(const XMLCh* qname, XMLUInt32 length)
    {
        const XMLUInt32 mix = (XMLUInt32(qname[0]) << 16 ^ XMLUInt32(qname[length - 1]) << 8 ^
                               XMLUInt32(qname[length >> 1]) << 4 ^ length) *
                              0x9e3779b1u;
        return &fRecent[(mix >> (32 - kRecentBits + 1)) << 1];
    }
    bool holds(const RecentSlot& slot, const XMLCh* qname, XMLUInt32 length,
               unsigned int uriId) const
    {
        if (slot.gen != fGen || slot.uriId != uriId || slot.length != length)
            return false;
        const XMLCh* known = slot.names->qname;
        XMLUInt32 i = 0;
        while (i < length && known[i] == qname[i])
            ++i;
        return i == length;
    }

    // Seeded per process: the names come from documents.
    XMLUInt32 hashName(const XMLCh* s, const XMLUInt32 length) const
    {
        return static_cast<XMLUInt32>(SeededStringHasher::hashUnits(s, length, fSeed));
    }

private:
    static const XMLSize_t kMaxUriIds = 1 << 20;
    // The largest size of the element and attribute tables.
    static const XMLSize_t kMaxSlots = 1024;

    static std::uintptr_t elemHash(const ElemSlot& s) { return elemHash(s.decl); }
    static std::uintptr_t elemHash(const XMLElementDecl* decl)
    {
        // Fibonacci hashing: the high half of the product mixes every bit.
        const std::uint64_t v = reinterpret_cast<std::uintptr_t>(decl);
        return static_cast<std::uintptr_t>((v * 0x9e3779b97f4a7c15ull) >> 32);
    }
    static std::uintptr_t attrHash(const AttrSlot& s) { return s.hash ^ (s.uriId * 0x9e3779b9u); }

    template <class Slot>
    void clearSlots(Slot* slots, XMLSize_t count)
    {
        if (slots)
            std::memset(static_cast<void*>(slots), 0, count * sizeof(Slot));
    }

    // Doubles a table, keeping the entries of the current generation.
    template <class Slot>
    void grow(Slot*& slots, XMLSize_t& mask, XMLSize_t& count, std::uintptr_t (*hashOf)(const Slot&));
    void growAttrs();

    MemoryManager* fManager;
    const std::uint64_t fSeed;
    XMLUInt32 fGen;
    ElemSlot* fElems;
    XMLSize_t fElemMask;
    XMLSize_t fElemCount;
    AttrSlot* fAttrs;
    XMLSize_t fAttrMask;
    XMLSize_t fAttrCount;
    UriSlot* fUris;
    XMLSize_t fUriSize;
    RecentSlot fRecent[XMLSize_t(1) << kRecentBits];
    KidSlot fKids[XMLSize_t(1) << kKidBits];
    static const XMLSize_t kMaxTables = 64;
    AttrTable* fTables[kMaxTables];
    XMLSize_t fTableCount;
    XMLSize_t fNextTable;
    XMLUInt32 fTicket;
};

} // namespace tarkelc_3_1

#endif
