// The start-tag scanner: the one place where the names, '=', quotes and
// values of a start tag are read from the reader's buffer, where the
// duplicate-name and xmlns checks are written, and the hook through which a
// validating scanner works on the attributes of each tag.
//
// A tag is read in one of two ways, and both end in the same records:
//  - in place (scanPlain): when the reader's window (XMLReader::Window)
//    holds the whole tag and every part of it is plain, the tag is read
//    there in one pass and described by a PlainStartTag that points into
//    the buffer; plainTagAccepted then says whether the general reading
//    would report anything, in which case the tag goes that way instead;
//  - by the general reading (scanGeneralStartTag), through the reader
//    manager, which reports every error where it finds it.
// scanStartTag is the one entry: it tries the in-place reading first and
// falls back on the general one.
// The in-place reading is the general reading's fast path: it never takes a
// tag whose events or errors would differ (tests/internal compare them on
// the same documents, and the fuzz target fuzz_starttag does so on any).
//
// The hook (StartTagHook) is how a validating scanner adds attribute
// defaulting, normalisation by declared type and validation around the one
// scan without copying it; see its comments for when each call comes.
#ifndef TARKELC_STARTTAGSCANNER_HPP
#define TARKELC_STARTTAGSCANNER_HPP

#include <tarkelc/internal/AttrRecords.hpp>
#include <tarkelc/internal/XMLReader.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/RefVectorOf.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/util/ValueVectorOf.hpp>
#include <tarkelc/util/UnitCompare.hpp>
#include <tarkelc/util/XMLErrorCodes.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

class XMLAttr;
class XMLBuffer;
class XMLElementDecl;
class XMLScanner;

// What a validating scanner plugs in around the start-tag scan. The
// scanner calls the hook, when one is set, at these points of every start
// tag, in this order, on both ways of reading it:
//  1. acceptsPlainTag, for a tag read in place that passed the checks: false
//     sends it to the general reading (for example when the element has
//     declared attributes whose values the hook wants as written);
//  2. attribute, for each attribute in the order of the tag, once its
//     record holds its name and its value (references replaced, tabs and
//     line ends made spaces, as for CDATA) and, with namespaces, once an
//     xmlns declaration is bound: the hook may normalise the value by its
//     declared type (XMLAttr::setValue), set the type and validate it;
//  3. tagEnd, once the '>' is read and before the prefixes of the tag are
//     resolved: the hook may add defaulted attributes through `more` (each
//     addAttribute gives the record of the next place, from the scanner's
//     attribute cache, for the hook to fill with XMLAttr::set) and check
//     required ones. The scanner binds xmlns declarations among the added
//     ones as written ones, then resolves prefixes and checks expanded
//     names over all. The list itself belongs to the scanner: the hook
//     never adds to it or removes from it.
class TARKELC_EXPORT StartTagAttrs {
public:
    // The record for an attribute named qName at the next place of the tag.
    virtual XMLAttr& addAttribute(const XMLCh* qName) = 0;

protected:
    ~StartTagAttrs() = default;
};

class TARKELC_EXPORT StartTagHook {
public:
    virtual ~StartTagHook() = default;
    virtual bool acceptsPlainTag(const XMLElementDecl& elemDecl) = 0;
    virtual void attribute(const XMLElementDecl& elemDecl, XMLAttr& attr, XMLSize_t index) = 0;
    virtual void tagEnd(const XMLElementDecl& elemDecl, const RefVectorOf<XMLAttr>& attrs,
                        XMLSize_t attCount, bool isEmpty, StartTagAttrs& more) = 0;
};

// The start-tag scanner of a scanner (XMLScanner holds one): the tables it
// keeps from tag to tag (element declarations by name, attribute records,
// the names of the open elements) and the scan itself. Its steps take the
// scanner they read for, whose reader manager, element stack, buffers and
// error reports they use.
class TARKELC_EXPORT StartTagScanner {
public:
    StartTagScanner() = default;
    ~StartTagScanner();
    // Makes the tables; on failure the destructor frees what was made.
    void init(MemoryManager* manager);
    // Before each parse: no declaration handed out, no element known.
    void reset();

    // The hook a validating scanner works through on every tag; null for
    // none (not adopted).
    void setHook(StartTagHook* const hook) { fStartTagHook = hook; }
    StartTagHook* getHook() const { return fStartTagHook; }

    // A start tag, after the '<': in place when it can be, else by the
    // general reading. False when the tag was given up (its level stays
    // pushed, nothing went to the handler). gotData turns false when an
    // empty root element ended the document.
    template <bool Namespaces, bool Hooked>
    bool scanStartTag(XMLScanner& s, bool& gotData);
    // The same for the scanner's settings (inline in the content loop).
    bool scanStartTag(XMLScanner& s, const bool namespaces, bool& gotData)
    {
        if (TARKELC_UNLIKELY(fStartTagHook != nullptr))
            return namespaces ? scanStartTag<true, true>(s, gotData)
                              : scanStartTag<false, true>(s, gotData);
        return namespaces ? scanStartTag<true, false>(s, gotData)
                          : scanStartTag<false, false>(s, gotData);
    }

    // An attribute value after white space: the quoted value with
    // references replaced and white space made spaces, into toFill; false
    // when no quote came or the entity of the value ended inside it.
    bool scanAttValue(XMLScanner& s, const XMLCh* attrName, XMLBuffer& toFill);

    // The name of the open element at a depth, as its start tag noted it,
    // so that the end tag compares it in place.
    struct OpenName {
        const XMLElementDecl* decl;
        const XMLCh* name;
        XMLSize_t len;
    };
    // Null when no tag at that depth was noted.
    const OpenName* openNameAt(const XMLSize_t depth) const
    {
        return depth < fOpenNameCapacity ? &fOpenNames[depth] : nullptr;
    }

    // An attribute of a tag read in place; its texts point into the
    // reader's buffer and stay valid until the reader next reads.
    struct PlainTagAttr {
        const XMLCh* name;
        const XMLCh* value;
        XMLSize_t nameLen;
        XMLSize_t valueLen;
        int colonPos;
        unsigned int hash;
        // The value holds tabs or line feeds (each stands for a space) or
        // references: decodePlainValue gives its text.
        bool coded;
    };
    struct PlainStartTag {
        enum { kMaxAttrs = 32 };
        const XMLCh* name;
        XMLSize_t nameLen;
        int colonPos;
        unsigned int hash;
        XMLSize_t attCount;
        bool isEmpty;
        // Where the tag ends, and its line feeds: the last one just before
        // lineStart (null without any); see XMLReader::takeWindow.
        const XMLCh* end;
        const XMLCh* lineStart;
        XMLFileLoc lineFeeds;
        PlainTagAttr attrs[kMaxAttrs];
    };

    // A start tag read in place from the window (after the '<'), when every
    // part of it is plain: names of the table in force, white space of
    // spaces, tabs and line feeds, quoted values of plain content and (with
    // entityRefs) references to characters and the five predefined
    // entities. False for a tag that ends beyond the window, has more
    // attributes than fit, or anything the general reading must see
    // (other references, other line ends, errors...). With namespaces names
    // are qualified names (colonPos at the colon, else -1).
    template <bool Namespaces>
    static bool scanPlain(const XMLReader::Window window, const XMLByte* const table,
                          PlainStartTag& tag, const bool entityRefs);

    // Debug builds: true when a simple reading of the tag's characters, one
    // at a time, finds what scanPlain recorded (names, hashes, values,
    // coded flags, end and line feeds). The scanners assert it on every tag
    // they take in place.
    static bool plainTagReadsTheSame(const XMLReader::Window window, const XMLByte* table,
                                     const PlainStartTag& tag, bool namespaces);

    // True when the general reading would report nothing on a tag scanPlain
    // read: no repeated name, with namespaces no xmlns prefix on the element
    // and no declaration that raises an error (declarationErrors). prefixed
    // tells whether an attribute has a prefix.
    template <bool Namespaces>
    static bool plainTagAccepted(const PlainStartTag& tag, const bool xml11, bool& prefixed);

    // A text given by its start and length equals a terminated constant.
    static bool spanIs(const XMLCh* text, const XMLSize_t len, const XMLCh* constant)
    {
        for (XMLSize_t index = 0; index < len; ++index) {
            if (constant[index] != text[index])
                return false;
        }
        return !constant[len];
    }

    // The text of a coded value of a tag read in place, into out (room for
    // valueLen characters); returns its length.
    static XMLSize_t decodePlainValue(const PlainTagAttr& att, XMLCh* out);

    // The errors a namespace declaration raises, in the order they are
    // reported, stored at errors; returns their count (0 to 2). The
    // declaration is the xmlns attribute (prefixed false) or xmlns:local,
    // with its value; the second error (an empty value) takes the
    // attribute's name as its parameter, the first one none.
    // The lengths of XMLUni::fgXMLURIName and fgXMLNSURIName, the names
    // only the reserved prefixes may bind (debug builds check them).
    static constexpr XMLSize_t kXMLURILength = 36;
    static constexpr XMLSize_t kXMLNSURILength = 29;
    static unsigned int declarationErrors(const bool prefixed, const XMLCh* local,
                                          const XMLSize_t localLen, const XMLCh* value,
                                          const XMLSize_t valueLen, const bool xml11,
                                          XMLErrs::Codes errors[2])
    {
        // Most declarations raise nothing, as one test shows: a value that
        // is not empty and has neither reserved name's length, for no prefix
        // or one that does not start as the reserved ones do.
        if (valueLen && valueLen != kXMLURILength && valueLen != kXMLNSURILength
            && (!localLen || local[0] != u'x'))
            return 0;
        return checkedDeclarationErrors(prefixed, local, localLen, value, valueLen, xml11,
                                        errors);
    }
    static unsigned int checkedDeclarationErrors(const bool prefixed, const XMLCh* local,
                                                 const XMLSize_t localLen, const XMLCh* value,
                                                 const XMLSize_t valueLen, const bool xml11,
                                                 XMLErrs::Codes errors[2]);

    // The name hash of the element and attribute names of tags: FNV-1a over
    // the code units. The tables it feeds are small per-tag or per-element
    // caches that compare names in full; the element table keys it with its
    // own seed (see elementFor).
    static unsigned int hashNameChar(const unsigned int hash, const XMLCh ch)
    {
        return (hash ^ ch) * 16777619u;
    }
    static unsigned int hashName(const XMLCh* const name, const XMLSize_t len)
    {
        unsigned int hash = 0;
        for (XMLSize_t index = 0; index < len; ++index)
            hash = hashNameChar(hash, name[index]);
        return hash;
    }

    // The repeated-name check of the attributes of one tag, on both ways of
    // reading it: a bit for each name hash seen (eight bits of it, mixed),
    // so that the earlier names are compared only when the bit is set.
    class RepeatFilter {
    public:
        RepeatFilter() : fSeen{ 0, 0, 0, 0 } {}
        // True when a name of this hash may have come before (then compare).
        TARKELC_ALWAYS_INLINE bool mayRepeat(const unsigned int hash)
        {
            const unsigned int mixed = hash * 0x9E3779B9u;
            const XMLUInt64 bit = XMLUInt64(1) << ((mixed >> 24) & 63);
            XMLUInt64& seen = fSeen[mixed >> 30];
            const bool was = (seen & bit) != 0;
            seen |= bit;
            return was;
        }

    private:
        XMLUInt64 fSeen[4];
    };

private:
    StartTagScanner(const StartTagScanner&) = delete;
    StartTagScanner& operator=(const StartTagScanner&) = delete;

    struct ElementSlot;
    void clearElementSlots();
    void growElementSlots();

    // The start tag in one piece from the reader's buffer, when it is plain
    // and the general reading would report nothing while reading it; false,
    // with nothing consumed, otherwise.
    template <bool Namespaces, bool Hooked>
    bool scanPlainStartTag(XMLScanner& s, bool& gotData);
    // The start tag read through the reader manager, after the '<'.
    template <bool Namespaces, bool Hooked>
    bool scanGeneralStartTag(XMLScanner& s, bool& gotData);
    // One attribute of a plain start tag into its record.
    template <bool Namespaces>
    void setPlainAttr(XMLScanner& s, const PlainTagAttr& att, XMLAttr* curAtt);
    // What both readings do once the '>' is read: resolves the prefixes,
    // checks expanded names and hands the tag on.
    template <bool Namespaces, bool Hooked>
    bool finishStartTag(XMLScanner& s, ElementSlot& element, XMLSize_t attCount,
                        bool expandedCheckNeeded, bool isEmpty, bool isRoot, bool& gotData);
    unsigned int elementPrefixURI(XMLScanner& s, const XMLCh* prefix, unsigned int& prefixId);
    // The attribute record at index of the element's list for a name,
    // reused from earlier tags when there is one; the general reading keeps
    // the name's hash (attHash) with it.
    XMLAttr* attrAt(ElementSlot& element, XMLSize_t index, unsigned int attHash);
    // Namespace work on an attribute just set: binds declarations (with
    // their checks) and sets the URI ids of the reserved prefixes.
    void bindAttribute(XMLScanner& s, XMLAttr* curAtt);
    // The errors of a namespace declaration (declarationErrors).
    void reportDeclarationErrors(XMLScanner& s, bool prefixed, const XMLCh* local,
                                 const XMLCh* value, const XMLCh* qName);
    // Attributes the hook appended at the end of the current tag, bound
    // as written ones (namespaces only).
    void bindAppended(XMLScanner& s, RefVectorOf<XMLAttr>& attrList, XMLSize_t from,
                      XMLSize_t to);

    // The declaration that carries an element name in this parse, with
    // what the tags of that element keep; hash is hashName of the name.
    // Valid until the next call.
    ElementSlot& elementFor(XMLScanner& s, const XMLCh* qName, XMLSize_t len, unsigned int hash,
                            bool namespaces);
    // elementFor by the seeded hash, which keys the table from the first
    // call on (seedElementSlots rekeys the slots then).
    ElementSlot& seededElementFor(XMLScanner& s, const XMLCh* qName, XMLSize_t len,
                                  bool namespaces);
    void seedElementSlots();
    unsigned int seededNameHash(const XMLCh* name, XMLSize_t len) const;
    // A name elementFor did not find, whose free slot is at index.
    ElementSlot& addElement(XMLScanner& s, const XMLCh* qName, XMLSize_t len, unsigned int hash,
                            bool namespaces, XMLSize_t index);
    // Reports a repeated qualified name among the first attCount attributes;
    // true when it did.
    bool checkRepeatedQName(XMLScanner& s, RefVectorOf<XMLAttr>& attrList, const XMLCh* attName,
                            unsigned int attHash, XMLSize_t attCount, const XMLCh* elemName,
                            RepeatFilter& repeats);
    // Reports attributes whose URI id and local name repeat.
    void checkExpandedNames(XMLScanner& s, RefVectorOf<XMLAttr>& attrList, XMLSize_t attCount,
                            const XMLElementDecl& elemDecl);
    // Attribute prefixes: the URI of a prefixed attribute's name, found by
    // the prefix's id in the element stack where a short prefix has been
    // met before (cleared with the element slots), else by its text.
    unsigned int attributePrefixURI(XMLScanner& s, const XMLCh* prefix);

    MemoryManager* fMemoryManager = nullptr;
    StartTagHook* fStartTagHook = nullptr;
    // The table is keyed by seededNameHash (see elementFor).
    bool fElementSlotsSeeded = false;
    std::uint64_t fElementSeed = 0;
    XMLSize_t fElementIndex = 0;
    RefVectorOf<XMLElementDecl>* fElements = nullptr;
    ValueVectorOf<unsigned int>* fAttrNameHashList = nullptr;
    ValueVectorOf<XMLAttr*>* fAttrNSList = nullptr;
    // Qualified names of the current tag once it has many attributes.
    RefHashTableOf<XMLAttr, SeededStringHasher>* fAttrQNameRegistry = nullptr;
    // The declarations of this parse by name: open addressing, a power of
    // two of slots, at most half of them used.
    struct ElementSlot {
        const XMLCh* name;
        XMLSize_t len;
        unsigned int hash;
        // The id of the name's prefix in the element stack, 0 until known.
        unsigned int prefixId;
        XMLElementDecl* decl;
        // The attribute records the tags of this element use.
        RefVectorOf<XMLAttr>* attrs;
        // The same list when it is the element's own (kept by name), else
        // null: the shared list is kept by position.
        AttrRecords* records;
    };
    ElementSlot* fElementSlots = nullptr;
    XMLSize_t fElementSlotCapacity = 0;
    XMLSize_t fElementSlotCount = 0;
    PlainStartTag* fPlainTag = nullptr;
    // Attribute records of the first declarations, one list each: tags of
    // one element mostly repeat their attribute names, which then stay in
    // place from tag to tag. Later declarations share the general list.
    RefVectorOf<RefVectorOf<XMLAttr>>* fElementAttrLists = nullptr;

    struct PrefixCacheEntry {
        // Up to four characters, one a 16-bit lane; 0 for none.
        XMLUInt64 key;
        unsigned int prefixId;
    };
    enum { kPrefixCacheBits = 6 };
    PrefixCacheEntry fPrefixCache[1 << kPrefixCacheBits] = {};

    void noteOpen(XMLSize_t depth, const ElementSlot& element)
    {
        if (depth >= fOpenNameCapacity)
            growOpenNames(depth);
        fOpenNames[depth] = OpenName{ element.decl, element.name, element.len };
    }
    void growOpenNames(XMLSize_t depth);
    OpenName* fOpenNames = nullptr;
    XMLSize_t fOpenNameCapacity = 0;
};

// Inline in the scanners' start-tag code, where it runs on every tag.
template <bool Namespaces>
TARKELC_ALWAYS_INLINE bool StartTagScanner::plainTagAccepted(const PlainStartTag& tag, const bool xml11, bool& prefixed)
{
    prefixed = false;
    if (Namespaces && tag.colonPos == 5 && spanIs(tag.name, 5, XMLUni::fgXMLNSString))
        return false;
    const XMLSize_t attCount = tag.attCount;
    RepeatFilter repeats;
    for (XMLSize_t index = 0; index < attCount; ++index) {
        const PlainTagAttr& att = tag.attrs[index];
        // A single attribute repeats nothing.
        if (attCount > 1 && repeats.mayRepeat(att.hash)) {
            for (XMLSize_t prior = 0; prior < index; ++prior) {
                const PlainTagAttr& other = tag.attrs[prior];
                if (other.hash == att.hash && other.nameLen == att.nameLen
                    && UnitCompare::equal(other.name, att.name, att.nameLen))
                    return false;
            }
        }
        if (!Namespaces)
            continue;
        bool declares;
        if (att.colonPos >= 0) {
            prefixed = true;
            declares = att.colonPos == 5 && spanIs(att.name, 5, XMLUni::fgXMLNSString);
        } else {
            declares = att.nameLen == 5 && spanIs(att.name, 5, XMLUni::fgXMLNSString);
        }
        if (!declares)
            continue;
        // A coded value is seen only once decoded: the general reading
        // checks it.
        if (att.coded)
            return false;
        const bool hasPrefix = att.colonPos >= 0;
        XMLErrs::Codes errors[2];
        if (declarationErrors(hasPrefix, hasPrefix ? att.name + 6 : nullptr,
                              hasPrefix ? att.nameLen - 6 : 0, att.value, att.valueLen, xml11,
                              errors))
            return false;
    }
    return true;
}


} // namespace tarkelc_3_1

#endif
