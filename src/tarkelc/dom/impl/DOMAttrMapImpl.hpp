// The attributes of an element, sorted by qualified name, with the defaults
// that come back when a defaulted attribute is removed.
#ifndef TARKELC_DOMATTRMAPIMPL_HPP
#define TARKELC_DOMATTRMAPIMPL_HPP

#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/impl/DOMAttrImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/TarkelDefs.hpp>

#include <cstddef>

namespace tarkelc_3_1 {

class DOMDocumentImpl;
struct DOMPooledNames;

class TARKELC_EXPORT DOMAttrMapImpl : public DOMNamedNodeMap {
public:
    explicit DOMAttrMapImpl(DOMNode* ownerNode)
        : fOwnerNode(ownerNode), fData(nullptr), fSize(0), fCapacity(0), fHasDefaults(false)
    {
    }
    // A map for ownerNode holding deep copies of defaults' attributes.
    DOMAttrMapImpl(DOMNode* ownerNode, const DOMAttrMapImpl* defaults);
    ~DOMAttrMapImpl() override {}

    void* operator new(std::size_t size, DOMDocumentImpl* doc);
    void operator delete(void*, DOMDocumentImpl*) {}
    void operator delete(void*) {}

    DOMNode* setNamedItem(DOMNode* arg) override;
    DOMNode* item(XMLSize_t index) const override;
    DOMNode* getNamedItem(const XMLCh* name) const override;
    XMLSize_t getLength() const override;
    DOMNode* removeNamedItem(const XMLCh* name) override;
    DOMNode* getNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    DOMNode* setNamedItemNS(DOMNode* arg) override;
    DOMNode* removeNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) override;

    virtual void cloneContent(const DOMAttrMapImpl* srcmap);
    virtual DOMAttrMapImpl* cloneAttrMap(DOMNode* ownerNode) const;
    virtual void hasDefaults(bool value) { fHasDefaults = value; }
    virtual bool hasDefaults() const { return fHasDefaults; }
    // Index of the attribute, or -1.
    virtual int findNamePoint(const XMLCh* namespaceURI, const XMLCh* localName) const;
    // Index of the attribute, or -(insertion point) - 1.
    virtual int findNamePoint(const XMLCh* name) const;
    virtual DOMNode* removeNamedItemAt(XMLSize_t index);
    virtual void setReadOnly(bool readOnly, bool deep);

    bool readOnly() const;
    // getLength without the virtual call.
    XMLSize_t length() const { return fSize; }
    // Parser use: attach and insert or replace, no checks.
    void setNamedItemFast(DOMNode* arg);
    void setNamedItemNSFast(DOMNode* arg);
    // The attributes of one start tag, as the DOM parser hands them over.
    struct ParsedTag {
        DOMNode* const* attrs;
        XMLSize_t count;
        bool namespaces;
        // The nodes are owned by the map's owner already.
        bool attached;
        // The pooled names of each node (equal names are then equal
        // pointers), or null.
        const DOMPooledNames* const* names;
        // With names: rank[i] (below 64) is the place of attrs[i] in an
        // order of ranks that sorts the tag's distinct qualified names; or
        // null.
        const unsigned char* ranks;
        // With names: order[i] is the index in attrs of the attribute in
        // place i. Read when orderKnown (the order of a tag of the same
        // names); otherwise written when the names prove distinct.
        unsigned char* order;
        bool orderKnown;
    };
    enum class Placed { ByKnownOrder, OrderLearnt, Sorted };
    // The parser's one way into a map: the attributes of a start tag, with
    // the result of setNamedItemNSFast (setNamedItemFast without namespaces)
    // on each in turn. The fast placements need a map that holds none yet
    // (made by makeParsed or makeParsedIn); one that holds some takes them
    // one by one. Tells how they were placed: by the known order, by a
    // sort that wrote their order, or by a sort that could not (names that
    // repeat, no order asked for).
    // The tag of one attribute, owned by the map's owner already, into a
    // map that holds none and has room for it (its order is known).
    void adoptParsed(DOMNode* attached)
    {
        fData[0] = attached;
        fSize = 1;
    }
    TARKELC_ALWAYS_INLINE Placed adoptParsed(const ParsedTag& tag)
    {
        if (tag.count == 1 && tag.attached && fSize == 0 && fCapacity) {
            fData[0] = tag.attrs[0];
            fSize = 1;
            if (!tag.order)
                return Placed::Sorted;
            tag.order[0] = 0;
            return Placed::OrderLearnt;
        }
        if (tag.orderKnown && fSize == 0 && fCapacity >= tag.count) {
            for (XMLSize_t i = 0; i < tag.count; ++i) {
                DOMNode* arg = tag.attrs[tag.order[i]];
                if (!tag.attached)
                    attachParsed(arg);
                fData[i] = arg;
            }
            fSize = static_cast<XMLUInt32>(tag.count);
            return Placed::ByKnownOrder;
        }
        return adoptSorted(tag);
    }
    void reserve(XMLSize_t n);
    // Parser use: a new map of doc's for ownerNode with exactly n slots,
    // taken from the heap together with the map.
    static DOMAttrMapImpl* makeParsed(DOMDocumentImpl* doc, DOMNode* ownerNode, XMLSize_t n,
                                      bool withDefaults = false)
    {
        if (n > 0xffffffffu)
            throw OutOfMemoryException();
        return makeParsedIn(doc->heapAllocate(parsedBytes(n)), ownerNode, n, withDefaults);
    }
    // makeParsed's map in mem, parsedBytes(n) (n below 2^32) bytes of the
    // document's heap.
    static XMLSize_t parsedBytes(XMLSize_t n)
    {
        return ((sizeof(DOMAttrMapImpl) + 7) & ~XMLSize_t(7)) + n * sizeof(DOMNode*);
    }
    static DOMAttrMapImpl* makeParsedIn(void* mem, DOMNode* ownerNode, XMLSize_t n,
                                        bool withDefaults = false)
    {
        const XMLSize_t mapBytes = (sizeof(DOMAttrMapImpl) + 7) & ~XMLSize_t(7);
        DOMAttrMapImpl* map = ::new (mem) DOMAttrMapImpl(ownerNode);
        map->fData = reinterpret_cast<DOMNode**>(static_cast<char*>(mem) + mapBytes);
        map->fCapacity = static_cast<XMLUInt32>(n);
        map->fHasDefaults = withDefaults;
        return map;
    }
    // After a rename: drop the unspecified attributes and bring in defaults.
    void reconcileDefaultAttributes(const DOMAttrMapImpl* defaults);
    void moveSpecifiedAttributes(DOMAttrMapImpl* srcmap);
    // Takes out every attribute without checks (the element is going away).
    void removeAllForRelease();

private:
    DOMAttrMapImpl(const DOMAttrMapImpl&) = delete;
    // adoptParsed's ways. addParsedAttributes: any attributes, one
    // insertion each or one sort. addPooledAttributes: with pooled names;
    // with order given, true when no name repeats (order[i] is then the
    // index in attrs of the attribute in place i). addPooledRanked: placed
    // by rank; false (nothing done) when the map is not empty or two ranks
    // are equal.
    Placed adoptSorted(const ParsedTag& tag);
    void addParsedAttributes(DOMNode* const* attrs, XMLSize_t count, bool namespaces);
    bool addPooledAttributes(DOMNode* const* attrs, const DOMPooledNames* const* names,
                             XMLSize_t count, bool namespaces, unsigned char* order,
                             bool attached);
    bool addPooledRanked(DOMNode* const* attrs, const unsigned char* rank, XMLSize_t count,
                         bool attached);

    // Attaches an attribute of this library to the owner.
    void attachParsed(DOMNode* attr)
    {
        static_cast<DOMAttrImpl*>(static_cast<DOMAttr*>(attr))->fNode.attachTo(fOwnerNode);
    }
    DOMAttrMapImpl& operator=(const DOMAttrMapImpl&) = delete;
    DOMDocumentImpl* document() const;
    void ensureNodes();
    void checkSettable(DOMNode* arg) const;
    void insertSorted(DOMNode* arg);
    // addParsedAttributes for many attributes, by sorting instead of one
    // linear search and insertion each; false (nothing done) when the map
    // or the names are in a state where the result could differ from the
    // one-by-one insertion (a repeat under another qualified name, equal
    // qualified names of different attributes, an unsorted map).
    bool addManyAttributes(DOMNode* const* attrs, XMLSize_t count, bool namespaces);
    void bringBackDefault(DOMNode* removed, bool byNamespace);
    // The sorted array of attributes on the document heap; growth leaves
    // the old array there.
    void resizeSlots(XMLSize_t newSize);
    void reserveSlots(XMLSize_t n);
    void insertAt(DOMNode* arg, XMLSize_t index);
    void removeAt(XMLSize_t index);

    DOMNode* fOwnerNode;
    DOMNode** fData;
    XMLUInt32 fSize;
    XMLUInt32 fCapacity;
    bool fHasDefaults;
};

} // namespace tarkelc_3_1

#endif
