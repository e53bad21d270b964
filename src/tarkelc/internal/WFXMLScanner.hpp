// The well-formedness scanner: checks well-formedness and namespaces only.
// It never validates or loads grammars, skips the DOCTYPE without reading it
// and knows no entities but the five predefined ones and character
// references. It is the fastest scanner, and its content loop is the hot
// path of every parse that uses it.
#ifndef TARKELC_WFXMLSCANNER_HPP
#define TARKELC_WFXMLSCANNER_HPP

#include <tarkelc/internal/AttrRecords.hpp>
#include <tarkelc/internal/StartTagScanner.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/util/ValueHashTableOf.hpp>
#include <tarkelc/util/ValueVectorOf.hpp>

namespace tarkelc_3_1 {

class XMLElementDecl;

class TARKELC_EXPORT WFXMLScanner : public XMLScanner {
public:
    WFXMLScanner(XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    WFXMLScanner(XMLDocumentHandler* docHandler, DocTypeHandler* docTypeHandler,
                 XMLEntityHandler* entityHandler, XMLErrorReporter* errReporter,
                 XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~WFXMLScanner() override;

    using XMLScanner::loadGrammar;
    using XMLScanner::scanDocument;
    using XMLScanner::scanReset;

    Grammar::GrammarType getCurrentGrammarType() const override { return Grammar::UnKnown; }
    const XMLCh* getName() const override;
    NameIdPool<DTDEntityDecl>* getEntityDeclPool() override { return nullptr; }
    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const override { return nullptr; }
    void scanDocument(const InputSource& src) override;
    bool scanNext(XMLPScanToken& toFill) override;
    Grammar* loadGrammar(const InputSource& src, short grammarType, bool toCache = false) override;

protected:
    // The hook a validating scanner works through on every start tag (see
    // StartTagHook); null, the default, for none. Not adopted.
    void setStartTagHook(StartTagHook* const hook) { fStartTagHook = hook; }
    StartTagHook* getStartTagHook() const { return fStartTagHook; }

    void scanReset(const InputSource& src) override;
    void scanCDSection() override;
    void scanCharData(XMLBuffer& toToUse) override;
    EntityExpRes scanEntityRef(bool inAttVal, XMLCh& firstCh, XMLCh& secondCh,
                               bool& escaped) override;
    void scanDocTypeDecl() override;
    void sendCharData(XMLBuffer& toSend) override;
    InputSource* resolveSystemId(const XMLCh* sysId, const XMLCh* pubId) override;

private:
    WFXMLScanner(const WFXMLScanner&) = delete;
    WFXMLScanner& operator=(const WFXMLScanner&) = delete;

    void commonInit();
    void cleanUp();
    void clearElementSlots();
    void growElementSlots();

    bool scanContent();
    // One markup construct after senseNextToken; gotData turns false when
    // the root element closed.
    void scanMarkup(XMLTokens curToken, bool& gotData);
    bool scanStartTag(bool& gotData);
    bool scanStartTagNS(bool& gotData);
    // Hooked: a start-tag hook is set (the code without one pays nothing
    // for it).
    template <bool Namespaces, bool Hooked>
    bool scanStartTagImpl(bool& gotData);
    // The start tag in one piece from the reader's buffer, when it is plain
    // and the general code would report nothing while reading it; false,
    // with nothing consumed, otherwise.
    template <bool Namespaces, bool Hooked>
    bool scanPlainStartTag(bool& gotData);
    // The start tag read by the general code, after the '<'.
    template <bool Namespaces, bool Hooked>
    bool scanGeneralStartTag(bool& gotData);
    // One attribute of a plain start tag into its record.
    template <bool Namespaces>
    void setPlainAttr(const StartTagScanner::PlainTagAttr& att, XMLAttr* curAtt);
    // What both start-tag forms do once the '>' is read: resolves the
    // prefixes, checks expanded names and hands the tag on.
    struct ElementSlot;
    template <bool Namespaces, bool Hooked>
    bool finishStartTag(ElementSlot& element, XMLSize_t attCount, bool expandedCheckNeeded,
                        bool isEmpty, bool isRoot, bool& gotData);
    unsigned int elementPrefixURI(const XMLCh* prefix, unsigned int& prefixId);
    // The attribute record at index of the element's list for a name,
    // reused from earlier tags when there is one; the general code keeps
    // the name's hash (attHash) with it.
    XMLAttr* attrAt(ElementSlot& element, XMLSize_t index, unsigned int attHash);
    // Namespace work on an attribute just set: binds declarations (with
    // their checks) and sets the URI ids of the reserved prefixes.
    void bindAttribute(XMLAttr* curAtt);
    // The errors of a namespace declaration (StartTagScanner::declarationErrors).
    void reportDeclarationErrors(bool prefixed, const XMLCh* local, const XMLCh* value,
                                 const XMLCh* qName);
    void scanEndTag(bool& gotData);
    // The end tag of the open element that binds no prefix when its name
    // and '>' follow in the buffer of its start tag's entity; false, with
    // nothing done, otherwise.
    bool scanPlainEndTag(bool& gotData);
    // The rest of scanCharData, after the run that toUse holds.
    void scanCharDataOn(XMLBuffer& toUse);
    bool scanAttValue(const XMLCh* attrName, XMLBuffer& toFill);

    // Text content for a handler that merges character chunks: a run of
    // text and references from one reader buffer is gathered here (room
    // for a whole buffer, made on first use) and handed on in one call.
    bool scanMergedCharData(XMLBuffer& toUse, XMLReader& reader);
    XMLCh* fTextRun = nullptr;
    // plainEntityRefs() for the document being read (text runs and plain
    // start tags).
    bool fTextRunRefs = false;

    // The declaration that carries an element name in this parse, with
    // what the tags of that element keep; hash is StartTagScanner::hashName of
    // the name. Valid until the next call.
    ElementSlot& elementFor(const XMLCh* qName, XMLSize_t len, unsigned int hash,
                            bool namespaces);
    // elementFor by the seeded hash, which keys the table from the first
    // call on (seedElementSlots rekeys the slots then).
    ElementSlot& seededElementFor(const XMLCh* qName, XMLSize_t len, bool namespaces);
    void seedElementSlots();
    unsigned int seededNameHash(const XMLCh* name, XMLSize_t len) const;
    // The table is keyed by seededNameHash (see elementFor).
    bool fElementSlotsSeeded = false;
    std::uint64_t fElementSeed = 0;
    // A name elementFor did not find, whose free slot is at index.
    ElementSlot& addElement(const XMLCh* qName, XMLSize_t len, unsigned int hash,
                            bool namespaces, XMLSize_t index);
    // Reports a repeated qualified name among the first attCount attributes;
    // true when it did.
    bool checkRepeatedQName(RefVectorOf<XMLAttr>& attrList, const XMLCh* attName,
                            unsigned int attHash, XMLSize_t attCount, const XMLCh* elemName,
                            StartTagScanner::RepeatFilter& repeats);
    // Reports attributes whose URI id and local name repeat.
    void checkExpandedNames(RefVectorOf<XMLAttr>& attrList, XMLSize_t attCount,
                            const XMLElementDecl& elemDecl);

    StartTagHook* fStartTagHook = nullptr;
    // Attributes the hook appended at the end of the current tag, bound
    // as written ones (namespaces only).
    void bindAppended(RefVectorOf<XMLAttr>& attrList, XMLSize_t from, XMLSize_t to);

    XMLSize_t fElementIndex;
    RefVectorOf<XMLElementDecl>* fElements;
    ValueHashTableOf<XMLCh>* fEntityTable;
    ValueVectorOf<unsigned int>* fAttrNameHashList;
    ValueVectorOf<XMLAttr*>* fAttrNSList;
    // Qualified names of the current tag once it has many attributes.
    RefHashTableOf<XMLAttr, SeededStringHasher>* fAttrQNameRegistry;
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
    ElementSlot* fElementSlots;
    XMLSize_t fElementSlotCapacity;
    XMLSize_t fElementSlotCount;
    StartTagScanner::PlainStartTag* fPlainTag;
    // Attribute records of the first declarations, one list each: tags of
    // one element mostly repeat their attribute names, which then stay in
    // place from tag to tag. Later declarations share the general list.
    RefVectorOf<RefVectorOf<XMLAttr>>* fElementAttrLists;
    // The warning that validation is not available came in this parse.
    bool fValidationWarned = false;
    // The table holds the five predefined entities.
    bool fPredefinedEntities;
    // References to the predefined entities may be taken in place: they
    // are known, and no security manager counts them.
    bool plainEntityRefs() const { return fPredefinedEntities && !fSecurityManager; }

    // Attribute prefixes: the URI of a prefixed attribute's name, found by
    // the prefix's id in the element stack where a short prefix has been
    // met before (cleared with the element slots), else by its text.
    unsigned int attributePrefixURI(const XMLCh* prefix);
    struct PrefixCacheEntry {
        // Up to four characters, one a 16-bit lane; 0 for none.
        XMLUInt64 key;
        unsigned int prefixId;
    };
    enum { kPrefixCacheBits = 6 };
    PrefixCacheEntry fPrefixCache[1 << kPrefixCacheBits];

    // End tags: the name of the open element at each depth, as its start
    // tag noted it, so that the end tag compares it in place.
    struct OpenName {
        const XMLElementDecl* decl;
        const XMLCh* name;
        XMLSize_t len;
    };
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

} // namespace tarkelc_3_1

#endif
