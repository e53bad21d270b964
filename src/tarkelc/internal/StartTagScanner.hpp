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
//  - by the general code of the scanner, through the reader manager, which
//    reports every error where it finds it.
// The in-place reading is the general reading's fast path: it never takes a
// tag whose events or errors would differ (tests/internal compare them on
// the same documents, and the fuzz target fuzz_starttag does so on any).
//
// The hook (StartTagHook) is how a validating scanner adds attribute
// defaulting, normalisation by declared type and validation around the one
// scan without copying it; see its comments for when each call comes.
#ifndef TARKELC_STARTTAGSCANNER_HPP
#define TARKELC_STARTTAGSCANNER_HPP

#include <tarkelc/internal/XMLReader.hpp>
#include <tarkelc/util/HotPath.hpp>
#include <tarkelc/util/RefVectorOf.hpp>
#include <tarkelc/util/UnitCompare.hpp>
#include <tarkelc/util/XMLErrorCodes.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

class XMLAttr;
class XMLElementDecl;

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
//     resolved: the hook may append defaulted attributes to the list
//     (records past attCount are its own to fill, and the list grows with
//     addElement), check required ones, and returns the new count. The
//     scanner binds xmlns declarations among the appended ones as written
//     ones, then resolves prefixes and checks expanded names over all.
class TARKELC_EXPORT StartTagHook {
public:
    virtual ~StartTagHook() = default;
    virtual bool acceptsPlainTag(const XMLElementDecl& elemDecl) = 0;
    virtual void attribute(const XMLElementDecl& elemDecl, XMLAttr& attr, XMLSize_t index) = 0;
    virtual XMLSize_t tagEnd(const XMLElementDecl& elemDecl, RefVectorOf<XMLAttr>& attrs,
                             XMLSize_t attCount, bool isEmpty) = 0;
};

class TARKELC_EXPORT StartTagScanner {
public:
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
    static unsigned int declarationErrors(const bool prefixed, const XMLCh* local,
                                          const XMLSize_t localLen, const XMLCh* value,
                                          const XMLSize_t valueLen, const bool xml11,
                                          XMLErrs::Codes errors[2]);

    // The name hash of the element and attribute names of tags: FNV-1a over
    // the code units. The tables it feeds are small per-tag or per-element
    // caches that compare names in full; the element table keys it with its
    // own seed (see WFXMLScanner).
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
