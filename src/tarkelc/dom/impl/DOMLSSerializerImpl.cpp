/*
 * Writes a DOM subtree as XML text through an XMLFormatter into a byte target. The public write
 * calls settle target, encoding, line break and XML version, then processNode walks the tree with
 * an explicit stack: startNode writes what precedes a node's children, endNode what follows them.
 * Namespace bindings form a second stack, pushed while a start tag is written and cut back when
 * its element ends. Problems pass through reportError, which counts them and may throw a message
 * code that write catches and turns into a false result. The state of a write lives in members, so
 * a serializer handles one write at a time.
 */
#include <tarkelc/dom/impl/DOMLSSerializerImpl.hpp>

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMCharacterData.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMDocumentType.hpp>
#include <tarkelc/dom/DOMEntity.hpp>
#include <tarkelc/dom/DOMErrorHandler.hpp>
#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/DOMLSSerializerFilter.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/DOMProcessingInstruction.hpp>
#include <tarkelc/dom/impl/DOMAttrImpl.hpp>
#include <tarkelc/dom/impl/DOMErrorImpl.hpp>
#include <tarkelc/dom/impl/DOMImplementationImpl.hpp>
#include <tarkelc/dom/impl/DOMLSOutputImpl.hpp>
#include <tarkelc/dom/impl/DOMLocatorImpl.hpp>
#include <tarkelc/dom/impl/DOMStringListImpl.hpp>
#include <tarkelc/framework/LocalFileFormatTarget.hpp>
#include <tarkelc/framework/MemBufFormatTarget.hpp>
#include <tarkelc/framework/StdOutFormatTarget.hpp>
#include <tarkelc/framework/XMLFormatter.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLMsgLoader.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLURL.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <cstdint>
#include <cstring>
#include <typeinfo>

namespace tarkelc_3_1 {

namespace {

const XMLCh kEmpty[] = u"";
const XMLCh kXmlns[] = u"xmlns";
const XMLCh kLineFeed[] = u"\n";
const XMLCh kUTF16[] = u"UTF-16";
const XMLCh kUTF8[] = u"UTF-8";
const XMLCh kVersion10[] = u"1.0";
// The spelling the DOM recommendation gives the discard-default-content
// parameter; accepted beside the library's own name.
const XMLCh kDiscardDefaultContentStd[] = u"discard-default-content";

// The position in this table is the feature id: it also picks the entry in kFeatureDefaults, the
// row in kCanSet and the bit in fFeatures. The tables and the id constants must therefore keep one
// order, and a new parameter needs an entry in each.
const XMLCh* const kFeatureNames[] = {
    XMLUni::fgDOMWRTCanonicalForm,        XMLUni::fgDOMWRTDiscardDefaultContent,
    XMLUni::fgDOMWRTEntities,             XMLUni::fgDOMWRTFormatPrettyPrint,
    XMLUni::fgDOMWRTNormalizeCharacters,  XMLUni::fgDOMWRTSplitCdataSections,
    XMLUni::fgDOMWRTValidation,           XMLUni::fgDOMWRTWhitespaceInElementContent,
    XMLUni::fgDOMWRTBOM,                  XMLUni::fgDOMXMLDeclaration,
    XMLUni::fgDOMWRTTarkelPrettyPrint,    XMLUni::fgDOMWellFormed};

// Defaults, and which values each boolean parameter accepts: {false, true}.
const bool kFeatureDefaults[] = {false, true, true, false, false, true,
                                 false, true, false, true, true, true};
// The row is the feature id and the column the value asked for, 0 for false and 1 for true. The
// first row, {true, false}, accepts only false; the eighth, {false, true}, accepts only true.
const bool kCanSet[][2] = {{true, false}, {true, true}, {true, true}, {true, true},
                           {true, false}, {true, true}, {true, false}, {false, true},
                           {true, true},  {true, true}, {true, true}, {true, true}};

bool isErrorHandlerName(const XMLCh* name)
{
    return name && XMLString::compareIStringASCII(name, XMLUni::fgDOMErrorHandler) == 0;
}

const XMLCh* orEmpty(const XMLCh* s)
{
    return s ? s : kEmpty;
}

bool isNonEmpty(const XMLCh* s)
{
    return s && *s;
}

// Byte order marks by encoding name (compared without regard to ASCII case).
struct BOMEntry {
    const XMLCh* name;
    // The host kinds are resolved in writeBOM by the byte order of the running machine.
    int kind;  // 0 UTF-8, 1 UTF-16LE, 2 UTF-16BE, 3 UTF-16 host, 4 UCS-4LE, 5 UCS-4BE, 6 UCS-4 host
};
// Several names lead to one kind, since an encoding may be given under different aliases. An
// encoding that is not in the table gets no byte order mark.
const BOMEntry kBOMs[] = {
    {XMLUni::fgUTF8EncodingString, 0},    {XMLUni::fgUTF8EncodingString2, 0},
    {XMLUni::fgUTF16LEncodingString, 1},  {XMLUni::fgUTF16LEncodingString2, 1},
    {XMLUni::fgUTF16BEncodingString, 2},  {XMLUni::fgUTF16BEncodingString2, 2},
    {XMLUni::fgUTF16EncodingString, 3},   {XMLUni::fgUTF16EncodingString2, 3},
    {XMLUni::fgUTF16EncodingString3, 3},  {XMLUni::fgUTF16EncodingString4, 3},
    {XMLUni::fgUTF16EncodingString5, 3},  {XMLUni::fgUTF16EncodingString6, 3},
    {XMLUni::fgUTF16EncodingString7, 3},  {XMLUni::fgUCS4LEncodingString, 4},
    {XMLUni::fgUCS4LEncodingString2, 4},  {XMLUni::fgUCS4BEncodingString, 5},
    {XMLUni::fgUCS4BEncodingString2, 5},  {XMLUni::fgUCS4EncodingString, 6},
    {XMLUni::fgUCS4EncodingString2, 6},   {XMLUni::fgUCS4EncodingString3, 6},
    {XMLUni::fgUCS4EncodingString4, 6},   {XMLUni::fgUCS4EncodingString5, 6}};

// Each pair is the name to look for and the name that write puts in its place before the formatter
// and the XML declaration use it.
const XMLCh* const kDeclarableNames[][2] = {
    {XMLUni::fgUTF16LEncodingString, XMLUni::fgUTF16LEncodingString2},
    {XMLUni::fgUTF16BEncodingString, XMLUni::fgUTF16BEncodingString2},
    {XMLUni::fgUCS4LEncodingString, XMLUni::fgUCS4LEncodingString2},
    {XMLUni::fgUCS4BEncodingString, XMLUni::fgUCS4BEncodingString2}};

// The offset of the first code unit in [text, text + len) that XML text of
// the given version cannot hold (as a character or a reference): a control
// character XML 1.0 forbids (or NUL in XML 1.1), a surrogate without its
// partner, U+FFFE or U+FFFF. len when there is none. One comparison passes
// the units 0x20 to 0xD7FF, which most text never leaves.
XMLSize_t firstBadChar(const XMLCh* text, XMLSize_t len, bool xml11)
{
    for (XMLSize_t i = 0; i < len; ++i) {
        const unsigned c = text[i];
        // The unsigned subtraction folds two tests into one. 0x1F wraps round to a huge value and
        // fails, 0x20 gives 0 and passes, 0xD7FF gives 0xD7DF and passes, and 0xD800 gives 0xD7E0,
        // which equals the limit and fails.
        if (c - 0x20u < 0xD800u - 0x20u)
            continue;
        if (c < 0x20) {
            // Tab, line feed and carriage return (bits 9, 10, 13) in XML 1.0.
            if (xml11 ? c != 0 : ((0x2600u >> c) & 1u) != 0)
                continue;
            return i;
        }
        // From here c is at least 0xD800. A high surrogate must have a low one right after it
        // within len, and the pair is then stepped over together. A low surrogate met on its own
        // is therefore a stray one. Units 0xE000 to 0xFFFD fall through both branches and are
        // accepted.
        if (c <= 0xDBFF) {
            if (i + 1 == len || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return i;
            ++i;  // the pair
        } else if (c <= 0xDFFF || c >= 0xFFFE) {
            return i;
        }
    }
    return len;
}

// A public identifier holds only the characters PubidChar allows.
bool isPubidText(const XMLCh* text)
{
    static const char kPunct[] = "-'()+,./:=?;!*#@$_% \r\n";
    for (const XMLCh* p = text; *p; ++p) {
        const XMLCh c = *p;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            continue;
        // The test against 0x80 must come before the cast to char: 0x0120 would otherwise narrow
        // to 0x20, the space, and be found in the list.
        if (c >= 0x80 || !c || !std::strchr(kPunct, static_cast<char>(c)))
            return false;
    }
    return true;
}

// Finds "]]>" in [from, end); end when there is none.
const XMLCh* findCDATAEnd(const XMLCh* from, const XMLCh* end)
{
    // A range of fewer than three units cannot hold the marker, and the bound also keeps p[2]
    // inside the range. Callers compare the result with end to learn whether a marker was found.
    for (const XMLCh* p = from; p + 2 < end; ++p) {
        if (p[0] == u']' && p[1] == u']' && p[2] == u'>')
            return p;
    }
    return end;
}

bool startsWith(const XMLCh* p, const char16_t* prefix)
{
    // Text shorter than the prefix differs at its terminating NUL, so the comparison stops there
    // and does not read past the end.
    for (; *prefix; ++p, ++prefix) {
        if (*p != *prefix)
            return false;
    }
    return true;
}

bool isSubsetSpace(XMLCh c)
{
    return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
}

// The next entity value or attribute default in an internal subset at or
// after from: sets [start, end) to the characters between its quotes and
// returns true; false when no further one is found. These literals are the
// only places of a subset where a character reference stands for the
// character itself (ids, names, comments and processing instructions take
// none). Text that does not scan as declarations finds nothing further.
bool nextValueLiteral(const XMLCh* from, const XMLCh*& start, const XMLCh*& end)
{
    // The scan keeps track of the kind of declaration it is in, because a quoted string means
    // something different in each. In <!ENTITY p SYSTEM "u"> the word p sets nameSeen, SYSTEM sets
    // idLiterals to 1, and "u" is passed over as an id. In <!ENTITY e "x"> no id is due, so x is
    // returned.
    enum Decl { NoDecl, EntityDecl, AttListDecl, OtherDecl } decl = NoDecl;
    bool nameSeen = false;
    int idLiterals = 0;  // literals still to come that are ids
    const XMLCh* p = from;
    while (*p) {
        if (decl == NoDecl) {
            const char16_t* close = nullptr;
            if (startsWith(p, u"<!--"))
                close = u"-->";
            else if (startsWith(p, u"<?"))
                close = u"?>";
            if (close) {
                // Comments and processing instructions are passed over whole, so a quote or "<!"
                // inside them starts nothing. One that is not closed leaves p at the terminating
                // NUL, which ends the scan.
                for (p += 2; *p && !startsWith(p, close); ++p) {
                }
                // Steps over the closing mark: "-->" has a third character and counts 3, while
                // "?>" has its terminator there and counts 2.
                if (*p)
                    p += close[2] ? 3 : 2;
                continue;
            }
            // The two specific declarations are tested before the plain "<!", which would match
            // them as well and hide their literals.
            if (startsWith(p, u"<!ENTITY")) {
                decl = EntityDecl;
                nameSeen = false;
                idLiterals = 0;
                p += 8;
            } else if (startsWith(p, u"<!ATTLIST")) {
                decl = AttListDecl;
                p += 9;
            } else if (startsWith(p, u"<!")) {
                // Literals of other declarations, such as a notation's ids, are still scanned as
                // units so that a '>' inside the quotes does not end the declaration, but they are
                // not returned.
                decl = OtherDecl;
                p += 2;
            } else {
                ++p;
            }
            continue;
        }
        const XMLCh c = *p;
        if (c == u'>') {
            decl = NoDecl;
            ++p;
        } else if (c == u'"' || c == u'\'') {
            const XMLCh* q = p + 1;
            while (*q && *q != c)
                ++q;
            // A literal with no closing quote means the text does not scan, so the search ends
            // here.
            if (!*q)
                return false;
            // In an attribute list a literal is a default value. In an entity declaration it is
            // the value only after the name and when no id is still due: PUBLIC makes the next two
            // literals ids, SYSTEM the next one.
            const bool isValue =
                decl == AttListDecl || (decl == EntityDecl && nameSeen && !idLiterals);
            if (idLiterals)
                --idLiterals;
            if (isValue) {
                start = p + 1;
                end = q;
                return true;
            }
            p = q + 1;
        } else if (isSubsetSpace(c) || decl != EntityDecl) {
            ++p;
        } else {
            // A word of an entity declaration: '%', the name, or a keyword.
            const XMLCh* w = p;
            // The character at p is no space, quote or '>' here, so at least one unit is consumed
            // and the outer loop moves on.
            while (*p && !isSubsetSpace(*p) && *p != u'"' && *p != u'\'' && *p != u'>')
                ++p;
            const XMLSize_t len = static_cast<XMLSize_t>(p - w);
            if (len == 1 && *w == u'%')
                continue;
            if (!nameSeen)
                nameSeen = true;
            else if (len == 6 && startsWith(w, u"SYSTEM"))
                idLiterals = 1;
            else if (len == 6 && startsWith(w, u"PUBLIC"))
                idLiterals = 2;
        }
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// The explicit stack of the walk
// ---------------------------------------------------------------------------
struct DOMLSSerializerImpl::Frame {
    enum Kind : unsigned char { kDocument, kFragment, kElement, kExpansion };

    const DOMNode* node;
    // The child to start next, null when the children are done. It is moved on before a child is
    // started, so it stands for the remaining work of the frame.
    const DOMNode* nextChild;
    int level;
    // Level given to the children: one more than level for an element, the same level for a
    // document, a fragment or an expanded entity reference.
    int childLevel;
    // The value of fCurrentLine just after the node's own line was begun. endNode compares it with
    // the current count to see whether the content broke the line.
    int lineAtStart;
    Kind kind;
    // Kept because the end tag must match the start tag: a skipped element has neither, though its
    // children are written.
    DOMNodeFilter::FilterAction action;
    // The number of namespace bindings in scope before the element's own.
    XMLSize_t bindingMark;
    // Whether the node has an element child: 0 not known yet, 1 yes, 2 no.
    unsigned char elementChild;
};

// A stack of frames that holds its first 32 in the object itself and takes memory from the manager
// only for deeper trees, doubling each time (64, 128 and so on). Depth of the tree thus costs heap
// and not call stack. Frames are plain data and are moved with memcpy.
class DOMLSSerializerImpl::FrameStack {
public:
    explicit FrameStack(MemoryManager* manager)
        : fFrames(fLocal), fSize(0), fCapacity(kLocal), fMemoryManager(manager)
    {
    }
    ~FrameStack()
    {
        if (fFrames != fLocal)
            fMemoryManager->deallocate(fFrames);
    }
    bool empty() const { return fSize == 0; }
    // Needs a stack that is not empty; processNode tests empty before it asks.
    Frame& top() { return fFrames[fSize - 1]; }
    void pop() { --fSize; }
    // Returns a frame whose fields are not set, so the caller must fill all of them. Growing moves
    // the frames, which makes references obtained earlier from top or push invalid.
    Frame& push()
    {
        if (fSize == fCapacity) {
            Frame* bigger = static_cast<Frame*>(
                fMemoryManager->allocate(fCapacity * 2 * sizeof(Frame)));
            std::memcpy(static_cast<void*>(bigger), fFrames, fSize * sizeof(Frame));
            if (fFrames != fLocal)
                fMemoryManager->deallocate(fFrames);
            fFrames = bigger;
            fCapacity *= 2;
        }
        return fFrames[fSize++];
    }

private:
    FrameStack(const FrameStack&) = delete;
    FrameStack& operator=(const FrameStack&) = delete;

    enum { kLocal = 32 };
    Frame fLocal[kLocal];
    Frame* fFrames;
    XMLSize_t fSize;
    XMLSize_t fCapacity;
    MemoryManager* fMemoryManager;
};

// Names reach the buffer from the cache when they can; the punctuation
// around them is constant at every call, so the loops over it unroll.
inline void DOMLSSerializerImpl::writeName(const char* lead, XMLSize_t leadLen, const XMLCh* name,
                                           const char* tail, XMLSize_t tailLen)
{
    // Cached names are found by the address of the string, which holds only while the string at
    // that address stays the same. A filter is application code that runs between nodes, so with a
    // filter set the cache is left alone and the slow path writes the name.
    if (!fFilter && name) {
        // A target is application code too: the cache lasts from one
        // handing over of the buffer to the next.
        if (!fTargetIsOwn && fFormatter->getFlushCount() != fNameCacheFlushes) {
            clearNameCache();
            fNameCacheFlushes = fFormatter->getFlushCount();
        }
        const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(name);
        // Each address has one slot; a name that falls on a taken slot replaces its entry. A null
        // entry means the name cannot be cached, and the slow path below takes over.
        CachedName& slot = fNameCache[((key >> 4) ^ (key >> 12)) % kNameCacheSize];
        const CachedName* entry = slot.name == name ? &slot : fillCachedName(slot, name);
        // Room is asked for a full entry because the copy below moves kCachedNameMax bytes
        // whatever the name's length. The tail then overwrites the surplus and only the real
        // length is committed: "</", a three-byte name and ">" commit 6 bytes. Null from the
        // formatter also leads to the slow path.
        XMLByte* o = entry ? fFormatter->reserveAscii(leadLen + kCachedNameMax + tailLen) : nullptr;
        if (o) {
            for (XMLSize_t i = 0; i < leadLen; ++i)
                o[i] = static_cast<XMLByte>(lead[i]);
            // The whole entry is copied: a fixed size needs no loop.
            std::memcpy(o + leadLen, entry->bytes, kCachedNameMax);
            XMLByte* t = o + leadLen + entry->len;
            for (XMLSize_t i = 0; i < tailLen; ++i)
                t[i] = static_cast<XMLByte>(tail[i]);
            fFormatter->commitAscii(leadLen + entry->len + tailLen);
            return;
        }
    }
    writeNameSlow(lead, leadLen, name, tail, tailLen);
}

// ---------------------------------------------------------------------------
// Construction and parameters
// ---------------------------------------------------------------------------
DOMLSSerializerImpl::DOMLSSerializerImpl(MemoryManager* manager)
    : fFeatures(0), fNewLine(nullptr), fErrorHandler(nullptr), fFilter(nullptr),
      fDocumentVersion(kVersion10), fXML11(false), fHashSeed(SeededStringHasher::seed()), fSupportedParameters(nullptr), fEncodingUsed(nullptr),
      fNewLineUsed(nullptr), fNewLineUsedLen(0), fFormatter(nullptr), fErrorCount(0),
      fCurrentLine(0), fLineFeedInTextNodePrinted(false), fLastWhiteSpaceInTextNode(0),
      fNameCacheFlushes(0), fTargetIsOwn(false), fBindings(nullptr), fBindingCount(0),
      fBindingCapacity(0), fTagDecls(nullptr), fTagDeclCount(0), fTagDeclCapacity(0),
      fBindingBuckets(fInitialBuckets),
      fBindingBucketCount(kInitialBindingBuckets), fMemoryManager(manager)
{
    for (int i = 0; i < FEATURE_COUNT; ++i)
        setFeature(i, kFeatureDefaults[i]);
    clearBindings();
    clearNameCache();
    // A constructor that throws does not run the destructor, so the half-filled list has to be
    // deleted here. The pointer is still null if the list itself could not be made, and deleting
    // null does nothing.
    try {
        fSupportedParameters = new (manager) DOMStringListImpl(12, manager);
        fSupportedParameters->add(XMLUni::fgDOMErrorHandler);
        for (const XMLCh* name : kFeatureNames)
            fSupportedParameters->add(name);
    } catch (...) {
        delete fSupportedParameters;
        throw;
    }
}

// The error handler and the filter are not deleted: the serializer holds only pointers to them.
// The bucket table is freed only after it has grown out of the array inside the object.
DOMLSSerializerImpl::~DOMLSSerializerImpl()
{
    fMemoryManager->deallocate(fNewLine);
    fMemoryManager->deallocate(fBindings);
    fMemoryManager->deallocate(fTagDecls);
    if (fBindingBuckets != fInitialBuckets)
        fMemoryManager->deallocate(fBindingBuckets);
    delete fSupportedParameters;
}

// Ends the object's life, so the pointer the caller used is invalid afterwards.
void DOMLSSerializerImpl::release()
{
    delete this;
}

void DOMLSSerializerImpl::setNewLine(const XMLCh* const newLine)
{
    // The copy is made before the old string is freed. A failing allocation then leaves the old
    // setting in place, and a caller may pass the string the serializer already holds.
    XMLCh* copy = XMLString::replicate(newLine, fMemoryManager);
    fMemoryManager->deallocate(fNewLine);
    fNewLine = copy;
}

// Turns a parameter name into the index shared by the feature tables, or -1 for a null, empty or
// unknown name. The comparison respects case, unlike the one for the error handler's name.
int DOMLSSerializerImpl::featureIndex(const XMLCh* name)
{
    if (!isNonEmpty(name))
        return -1;
    for (int i = 0; i < FEATURE_COUNT; ++i) {
        if (XMLString::equals(name, kFeatureNames[i]))
            return i;
    }
    if (XMLString::equals(name, kDiscardDefaultContentStd))
        return DISCARD_DEFAULT_CONTENT_ID;
    return -1;
}

// Sets one bit without checking the id or the allowed values; id 3 works on the mask 8. Callers
// that take a name from outside check it first in setParameter.
void DOMLSSerializerImpl::setFeature(int featureId, bool value)
{
    if (value)
        fFeatures |= 1u << featureId;
    else
        fFeatures &= ~(1u << featureId);
}

void DOMLSSerializerImpl::setParameter(const XMLCh* name, bool value)
{
    const int id = featureIndex(name);
    // Both checks come before the first change, so a refused call leaves the features as they
    // were. An unknown name and a known name with a value it does not accept raise different
    // codes.
    if (id < 0)
        throw DOMException(DOMException::NOT_FOUND_ERR, 0, fMemoryManager);
    if (!kCanSet[id][value ? 1 : 0])
        throw DOMException(DOMException::NOT_SUPPORTED_ERR, 0, fMemoryManager);
    setFeature(id, value);
    if (id == CANONICAL_FORM_ID && value) {
        setFeature(FORMAT_PRETTY_PRINT_ID, false);
        setFeature(FORMAT_PRETTY_PRINT_1ST_LEVEL_ID, false);
        setFeature(DISCARD_DEFAULT_CONTENT_ID, false);
        setFeature(XML_DECLARATION, false);
    }
    if (value && (id == FORMAT_PRETTY_PRINT_ID || id == DISCARD_DEFAULT_CONTENT_ID ||
                  id == XML_DECLARATION))
        setFeature(CANONICAL_FORM_ID, false);
}

// The error handler is the one parameter set by pointer. The pointer is kept, not copied, so the
// handler must outlive its use here, and null removes it. The value must have been a
// DOMErrorHandler pointer when it became a void pointer, since the cast back makes no adjustment.
void DOMLSSerializerImpl::setParameter(const XMLCh* name, const void* value)
{
    if (!isErrorHandlerName(name))
        throw DOMException(DOMException::NOT_SUPPORTED_ERR, 0, fMemoryManager);
    fErrorHandler = static_cast<DOMErrorHandler*>(const_cast<void*>(value));
}

const void* DOMLSSerializerImpl::getParameter(const XMLCh* name) const
{
    if (isErrorHandlerName(name))
        return fErrorHandler;
    const int id = featureIndex(name);
    if (id < 0)
        throw DOMException(DOMException::NOT_FOUND_ERR, 0, fMemoryManager);
    // A boolean has to travel through a pointer: non-null means true and null means false. The
    // address is the serializer's own and carries no other meaning.
    return getFeature(id) ? this : nullptr;
}

// An unknown name gives false here, where setParameter with the same name throws.
bool DOMLSSerializerImpl::canSetParameter(const XMLCh* name, bool value) const
{
    const int id = featureIndex(name);
    return id >= 0 && kCanSet[id][value ? 1 : 0];
}

bool DOMLSSerializerImpl::canSetParameter(const XMLCh* name, const void*) const
{
    return isErrorHandlerName(name);
}

const DOMStringList* DOMLSSerializerImpl::getParameterNames() const
{
    return fSupportedParameters;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------
bool DOMLSSerializerImpl::write(const DOMNode* nodeToWrite, DOMLSOutput* const destination)
{
    // Missing arguments give false without a report, as there is no node to name or nowhere to
    // write.
    if (!nodeToWrite || !destination)
        return false;

    // A byte stream given by the caller wins and stays the caller's. Otherwise the system id names
    // a file, whose target is owned here and deleted on return. With neither, nothing is written.
    XMLFormatTarget* target = destination->getByteStream();
    Janitor<XMLFormatTarget> ownedTarget(nullptr);
    if (!target) {
        const XMLCh* systemId = destination->getSystemId();
        if (!isNonEmpty(systemId))
            return false;
        target = new (fMemoryManager) LocalFileFormatTarget(systemId, fMemoryManager);
        ownedTarget.reset(target);
    }

    // A document is its own context; other nodes use their owner document. doc may be null for a
    // node without an owner, so the lines below fall back to defaults.
    const DOMDocument* doc = nodeToWrite->getNodeType() == DOMNode::DOCUMENT_NODE
                                 ? static_cast<const DOMDocument*>(nodeToWrite)
                                 : nodeToWrite->getOwnerDocument();
    // The first non-empty name wins: the output's encoding, the encoding the document was read in,
    // the one its declaration gave, then UTF-8.
    const XMLCh* encoding = destination->getEncoding();
    if (!isNonEmpty(encoding) && doc) {
        encoding = doc->getInputEncoding();
        if (!isNonEmpty(encoding))
            encoding = doc->getXmlEncoding();
    }
    fEncodingUsed = isNonEmpty(encoding) ? encoding : kUTF8;
    // The reader's own names of the byte orders are no encoding names a
    // declaration may carry; their aliases name the same transcoders.
    for (const auto& alias : kDeclarableNames) {
        if (XMLString::equals(fEncodingUsed, alias[0]))
            fEncodingUsed = alias[1];
    }
    fNewLineUsed = isNonEmpty(fNewLine) ? fNewLine : kLineFeed;
    fNewLineUsedLen = XMLString::stringLen(fNewLineUsed);
    fDocumentVersion = doc && isNonEmpty(doc->getXmlVersion()) ? doc->getXmlVersion() : kVersion10;
    // Decides which control characters firstBadChar accepts in comments, CDATA sections,
    // processing instructions and the doctype.
    fXML11 = XMLString::equals(fDocumentVersion, XMLUni::fgVersion1_1);
    // What an earlier write left behind is reset here, before the first output. The bindings and
    // cached names in particular point into the tree of that earlier write.
    fErrorCount = 0;
    fCurrentLine = 0;
    fLineFeedInTextNodePrinted = false;
    fLastWhiteSpaceInTextNode = 0;
    clearBindings();
    clearNameCache();
    // typeid compares the exact class, so an application's class derived from one of these three
    // counts as foreign. For a foreign target writeName drops its cached names whenever the buffer
    // has been handed over.
    const std::type_info& targetType = typeid(*target);
    fTargetIsOwn = targetType == typeid(MemBufFormatTarget) || targetType == typeid(LocalFileFormatTarget) ||
                   targetType == typeid(StdOutFormatTarget);

    try {
        fFormatter = new (fMemoryManager)
            XMLFormatter(fEncodingUsed, fDocumentVersion, target, XMLFormatter::EscapeNone,
                         XMLFormatter::UnRepCharRef, fMemoryManager);
    } catch (const TranscodingException& e) {
        // An encoding without a transcoder shows up here, before anything is written. This
        // overload of reportError takes a text and does not throw a code, so the false below is
        // what ends the write.
        reportError(nodeToWrite, DOMError::DOM_SEVERITY_FATAL_ERROR, e.getMessage());
        return false;
    }
    // Declared after ownedTarget and so destroyed before it: the formatter goes first, while the
    // target it writes to still exists.
    Janitor<XMLFormatter> formatter(fFormatter);
    // Characters content cannot hold are left out and reported per node.
    fFormatter->setRefuseIllegal(getFeature(WELL_FORMED_ID));
    // The many small pieces of markup collect in the formatter's buffer and
    // reach the target in large blocks.
    fFormatter->setBuffering(true);

    bool aborted = false;
    try {
        processNode(nodeToWrite, 0);
        // Buffering is switched off before the target is flushed, here and in the handlers below,
        // since the last markup is still collecting in the formatter until then.
        fFormatter->setBuffering(false);
        target->flush();
    } catch (const TranscodingException&) {
        // processNode has already reported this failure with the node it happened at, so here the
        // output is only brought to an end.
        fFormatter->setBuffering(false);
        target->flush();
        aborted = true;
    } catch (XMLDOMMsg::Codes) {
        // A code thrown by reportError, either for a fatal error or because the handler asked to
        // stop. What was written up to that point still reaches the target.
        fFormatter->setBuffering(false);
        target->flush();
        aborted = true;
    } catch (const OutOfMemoryException&) {
        // Only the pointer to the formatter is cleared here; the output is not flushed when memory
        // has run out, and the janitors free what they own.
        fFormatter = nullptr;
        throw;
    } catch (...) {
        // The member is cleared before the calls that may throw in their turn, so that it cannot
        // be left pointing at a formatter the janitor is about to delete.
        XMLFormatter* f = fFormatter;
        fFormatter = nullptr;
        f->setBuffering(false);
        target->flush();
        throw;
    }
    fFormatter = nullptr;
    clearBindings();
    // Warnings do not count, so a write that only split CDATA sections is still a success. An
    // error counts even where the walk went on to the end.
    return !aborted && fErrorCount == 0;
}

namespace {
// The text starts with a URI scheme: a letter, then letters, digits, '+',
// '-' or '.', then ':'.
bool hasScheme(const XMLCh* text)
{
    auto letter = [](XMLCh c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (!text || !letter(*text))
        return false;
    const XMLCh* p = text + 1;
    while (letter(*p) || (*p >= u'0' && *p <= u'9') || *p == u'+' || *p == u'-' || *p == u'.')
        ++p;
    return *p == u':';
}
} // namespace

// A file URI (no host, or localhost) is written to its path, with its
// escapes decoded to the bytes of the file name; a text that is no URI at
// all is a file name as it stands. Any other scheme is refused with a fatal
// error: the serializer writes only local files.
bool DOMLSSerializerImpl::writeToURI(const DOMNode* nodeToWrite, const XMLCh* uri)
{
    DOMLSOutputImpl output(fMemoryManager);
    XMLURL url(fMemoryManager);
    // A null node goes the same way, because write answers it with false and needs no parsed
    // address for that.
    if (!nodeToWrite || !hasScheme(uri)) {
        output.setSystemId(uri);
        return write(nodeToWrite, &output);
    }
    const bool parsed = XMLURL::parse(uri, url);
    const XMLCh* host = url.getHost();
    if (!parsed || url.getProtocol() != XMLURL::File
        || (isNonEmpty(host) && XMLString::compareIStringASCII(host, XMLUni::fgLocalHostString) != 0)) {
        // The exception is built for its message text and is not thrown; the handler receives the
        // text and the caller gets false.
        const MalformedURLException refused(__FILE__, __LINE__, XMLExcepts::URLProtocolIsUnsupported,
                                            uri, nullptr, nullptr, nullptr, fMemoryManager);
        // write would reset the count, but it is not reached on this path, so the reset is done
        // here before the error is counted.
        fErrorCount = 0;
        reportError(nodeToWrite, DOMError::DOM_SEVERITY_FATAL_ERROR, refused.getMessage());
        return false;
    }
    const XMLCh* path = url.getPath();
    if (!isNonEmpty(path))
        return false;
    // Escapes stand for bytes: decode them after the conversion to the local
    // code page. An incomplete escape, or one of NUL, is refused.
    char* fileName = XMLString::transcode(path, fMemoryManager);
    ArrayJanitor<char> janName(fileName, fMemoryManager);
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    char* out = fileName;
    // Decoding works in place, because an escape turns three characters into one and out cannot
    // overtake in. For "%41b" the digits 4 and 1 give 'A', in moves to the last digit, and the
    // loop's own step brings it to 'b'.
    for (const char* in = fileName; *in; ++in, ++out) {
        if (*in != '%') {
            *out = *in;
            continue;
        }
        const int high = hex(in[1]);
        // The second digit is read only when the first was one, so the scan does not go past the
        // terminator. "%2" at the end finds NUL as its second digit, gets -1 and is refused.
        const int low = high < 0 ? -1 : hex(in[2]);
        if (low < 0 || (high == 0 && low == 0)) {
            const MalformedURLException bad(__FILE__, __LINE__,
                                            XMLExcepts::ContainsInvalidEscapeSequence, uri,
                                            nullptr, nullptr, nullptr, fMemoryManager);
            fErrorCount = 0;
            reportError(nodeToWrite, DOMError::DOM_SEVERITY_FATAL_ERROR, bad.getMessage());
            return false;
        }
        *out = static_cast<char>(high * 16 + low);
        in += 2;
    }
    *out = 0;
    // The target lives on this call's stack, which is enough because write finishes before the
    // return. write prefers a byte stream to a system id, so the id set below does not open a
    // second file.
    LocalFileFormatTarget target(fileName, fMemoryManager);
    output.setByteStream(&target);
    output.setSystemId(uri);
    return write(nodeToWrite, &output);
}

XMLCh* DOMLSSerializerImpl::writeToString(const DOMNode* nodeToWrite, MemoryManager* manager)
{
    // The result is allocated from the caller's manager, or from the serializer's when none is
    // given, and has to be freed through the same one.
    MemoryManager* const resultManager = manager ? manager : fMemoryManager;
    MemBufFormatTarget target(1023, fMemoryManager);
    DOMLSOutputImpl output(fMemoryManager);
    output.setByteStream(&target);
    // The buffer is copied as XMLCh units further down, so the encoding must give two-byte units
    // in the byte order of the machine.
    output.setEncoding(kUTF16);

    // A string has no byte order mark; the setting comes back however the write ends.
    struct RestoreBOM {
        DOMLSSerializerImpl* self;
        bool saved;
        ~RestoreBOM() { self->setFeature(BYTE_ORDER_MARK_ID, saved); }
    } restore{this, getFeature(BYTE_ORDER_MARK_ID)};
    setFeature(BYTE_ORDER_MARK_ID, false);

    // A failed write gives null even if part of the text was produced; the partial text is dropped
    // with the target.
    if (!write(nodeToWrite, &output))
        return nullptr;
    // The length is in bytes: 10 bytes are 5 units, and 12 bytes are allocated to leave room for
    // the terminator added below.
    const XMLSize_t chars = target.getLen() / sizeof(XMLCh);
    XMLCh* result = static_cast<XMLCh*>(resultManager->allocate((chars + 1) * sizeof(XMLCh)));
    std::memcpy(result, target.getRawBuffer(), chars * sizeof(XMLCh));
    result[chars] = 0;
    return result;
}

// ---------------------------------------------------------------------------
// The walk
// ---------------------------------------------------------------------------
void DOMLSSerializerImpl::processNode(const DOMNode* const nodeToWrite, int level)
{
    // For <a><b/></a> the start of a writes its tag and pushes a frame. The loop then takes b from
    // nextChild, which writes <b/> and pushes nothing. With no child left, endNode writes </a> and
    // the frame is popped, which empties the stack and ends the walk.
    FrameStack stack(fMemoryManager);
    const DOMNode* current = nodeToWrite;
    try {
        startNode(stack, nodeToWrite, level);
        while (!stack.empty()) {
            Frame& top = stack.top();
            if (const DOMNode* child = top.nextChild) {
                // The frame is updated before startNode runs, because a push in there may move the
                // frames and leave top pointing at freed memory. The sibling is also read before
                // filter or error handler sees the child.
                top.nextChild = child->getNextSibling();
                current = child;
                startNode(stack, child, top.childLevel);
            } else {
                // endNode leaves the stack alone: the frame is popped after it.
                current = top.node;
                endNode(top);
                stack.pop();
            }
        }
    } catch (const TranscodingException& e) {
        // Reports the character failure with the node being written, which write no longer knows,
        // and then passes it on so that write can finish the output.
        reportError(current, DOMError::DOM_SEVERITY_FATAL_ERROR, e.getMessage());
        throw;
    }
}

void DOMLSSerializerImpl::startNode(FrameStack& stack, const DOMNode* node, int level)
{
    // Used for nodes that write no tags of their own. Elements fill their frame in startElement,
    // because their line and binding mark must be taken before the attributes are written.
    auto pushFrame = [&](Frame::Kind kind, int childLevel) -> Frame& {
        Frame& f = stack.push();
        f.node = node;
        f.nextChild = node->getFirstChild();
        f.level = level;
        f.childLevel = childLevel;
        f.lineAtStart = fCurrentLine;
        f.kind = kind;
        f.action = DOMNodeFilter::FILTER_ACCEPT;
        f.bindingMark = fBindingCount;
        f.elementChild = 0;
        return f;
    };

    switch (node->getNodeType()) {
    case DOMNode::DOCUMENT_NODE:
        // The byte order mark has to be the first bytes of the output, so it precedes even the XML
        // declaration. Both belong to a document; a write that starts at another node has neither.
        writeBOM();
        fFormatter->setUnRepFlags(XMLFormatter::UnRepCharRef);
        if (getFeature(XML_DECLARATION))
            writeXMLDecl(node);
        pushFrame(Frame::kDocument, level);
        break;

    case DOMNode::DOCUMENT_FRAGMENT_NODE:
        fFormatter->setUnRepFlags(XMLFormatter::UnRepCharRef);
        pushFrame(Frame::kFragment, level);
        break;

    case DOMNode::ELEMENT_NODE:
        startElement(stack, node, level);
        break;

    case DOMNode::ATTRIBUTE_NODE: {
        if (checkFilter(node) != DOMNodeFilter::FILTER_ACCEPT)
            break;
        // An attribute written by itself has no start tag to carry a namespace declaration, so the
        // namespace goes into the name: attribute x in namespace u gives {u}x="value". Without a
        // local name the plain node name is written.
        const XMLCh* localName = node->getLocalName();
        if (localName) {
            markup(u"{");
            markup(orEmpty(node->getNamespaceURI()));
            markup(u"}");
            markup(localName);
        } else {
            markup(node->getNodeName());
        }
        markup(u"=\"", 2);
        writeAttrValue(node, attrValueOf(node));
        markup(u"\"", 1);
        break;
    }

    case DOMNode::TEXT_NODE:
        writeText(node, level);
        break;

    case DOMNode::CDATA_SECTION_NODE:
        // The filter is asked first, so a section it turns away is not checked and causes no error
        // report.
        if (checkFilter(node) == DOMNodeFilter::FILTER_ACCEPT &&
            charsAllowed(node, static_cast<const DOMCharacterData*>(node)->getData(),
                         static_cast<const DOMCharacterData*>(node)->getLength()))
            writeCDATA(node);
        break;

    case DOMNode::ENTITY_REFERENCE_NODE: {
        if (checkFilter(node) != DOMNodeFilter::FILTER_ACCEPT)
            break;
        const XMLCh* name = node->getNodeName();
        if (!getFeature(ENTITIES_ID)) {
            // Entities off: a declared entity is written as its expansion.
            const DOMDocument* owner = node->getOwnerDocument();
            const DOMDocumentType* doctype = owner ? owner->getDoctype() : nullptr;
            const DOMNamedNodeMap* entities = doctype ? doctype->getEntities() : nullptr;
            // With entities off, an entity the doctype declares is replaced by its children, at
            // the same level and with no markup around them. One that is not declared there is
            // still written as a reference.
            if (entities && entities->getNamedItem(name)) {
                pushFrame(Frame::kExpansion, level);
                break;
            }
        }
        markup(u"&", 1);
        markup(name);
        markup(u";", 1);
        break;
    }

    case DOMNode::PROCESSING_INSTRUCTION_NODE: {
        // The filter comes before the check, and both come before startLine, so a refused
        // instruction leaves no empty line behind.
        if (checkFilter(node) != DOMNodeFilter::FILTER_ACCEPT || !piAllowed(node))
            break;
        startLine(level);
        const DOMProcessingInstruction* pi = static_cast<const DOMProcessingInstruction*>(node);
        markup(u"<?", 2);
        markup(pi->getTarget());
        const XMLCh* data = pi->getData();
        if (isNonEmpty(data)) {
            markup(u" ", 1);
            markup(data);
        }
        markup(u"?>", 2);
        break;
    }

    case DOMNode::COMMENT_NODE: {
        if (checkFilter(node) != DOMNodeFilter::FILTER_ACCEPT || !commentAllowed(node))
            break;
        // Comments inside text-only content stay on the line of the text.
        bool elementSibling = false;
        // At level 0 the comment gets its own line anyway, so its siblings are not looked at.
        if (level != 0) {
            const DOMNode* parentNode = node->getParentNode();
            Frame* parent =
                !stack.empty() && stack.top().node == parentNode ? &stack.top() : nullptr;
            // The answer is remembered in the parent's frame. Without that, an element with many
            // comments would have its child list scanned again for each of them.
            if (parent && parent->elementChild) {
                elementSibling = parent->elementChild == 1;
            } else {
                for (const DOMNode* s = parentNode ? parentNode->getFirstChild() : nullptr;
                     s && !elementSibling; s = s->getNextSibling())
                    elementSibling = s->getNodeType() == DOMNode::ELEMENT_NODE;
                if (parent)
                    parent->elementChild = elementSibling ? 1 : 2;
            }
        }
        if (level == 0 || elementSibling)
            startLine(level);
        const DOMCharacterData* comment = static_cast<const DOMCharacterData*>(node);
        markup(u"<!--", 4);
        markup(comment->getData(), comment->getLength());
        markup(u"-->", 3);
        break;
    }

    case DOMNode::DOCUMENT_TYPE_NODE:
        writeDocType(node, level);
        break;

    case DOMNode::ENTITY_NODE:
        writeEntity(node, level);
        break;

    default:
        // A fatal error makes reportError throw, so an unknown node type ends the write unless
        // customNodeSerialize has handled it.
        if (!customNodeSerialize(node, level))
            reportError(node, DOMError::DOM_SEVERITY_FATAL_ERROR, XMLDOMMsg::UnrecognizedNodeType);
        break;
    }
}

void DOMLSSerializerImpl::endNode(const Frame& frame)
{
    switch (frame.kind) {
    case Frame::kDocument:
    case Frame::kFragment:
        printNewLine();
        break;
    case Frame::kElement:
        if (frame.action == DOMNodeFilter::FILTER_ACCEPT) {
            // The end tag gets a line of its own only if the content broke the line. In
            // <a>text</a> the count is unchanged and the tag follows the text; after a child
            // element on a new line the count is higher. Where the last text already ended in a
            // line break, that break serves and no second one is printed.
            if (fCurrentLine != frame.lineAtStart) {
                if (fLineFeedInTextNodePrinted)
                    fLineFeedInTextNodePrinted = false;
                else
                    printNewLine();
                if (frame.level == 0 && getFeature(FORMAT_PRETTY_PRINT_1ST_LEVEL_ID))
                    printNewLine();
                printIndent(frame.level);
            }
            writeName("</", 2, frame.node->getNodeName(), ">", 1);
        }
        // Runs for a skipped element too. It wrote no declarations, so nothing is removed, but the
        // stack of bindings is back at its mark in either case.
        popBindings(frame.bindingMark);
        break;
    case Frame::kExpansion:
        break;
    }
}

void DOMLSSerializerImpl::startElement(FrameStack& stack, const DOMNode* node, int level)
{
    // The filter has three outcomes: reject drops the element with all below it, skip leaves out
    // the tags but still walks the children, and accept writes both.
    const DOMNodeFilter::FilterAction action = checkFilter(node);
    if (action == DOMNodeFilter::FILTER_REJECT)
        return;
    startLine(level);
    // Taken after startLine, so the break before the start tag does not count as one inside the
    // element when endNode compares.
    const int lineAtStart = fCurrentLine;
    const bool accept = action == DOMNodeFilter::FILTER_ACCEPT;
    // Taken before the element and its attributes add bindings. The mark separates what this tag
    // declares from what it inherits, both for the duplicate check and for the removal at the end.
    const XMLSize_t bindingMark = fBindingCount;

    if (accept) {
        writeName("<", 1, node->getNodeName(), "", 0);

        // Namespace fixup: declare the element's namespace where the
        // bindings in scope do not already give it.
        const XMLCh* uri = node->getNamespaceURI();
        const XMLCh* prefix = node->getPrefix();
        const bool noPrefix = !isNonEmpty(prefix);
        // The xml prefix is bound by definition and never declared.
        const bool xmlPrefix = !noPrefix && XMLString::equals(prefix, u"xml") &&
                               XMLString::equals(uri, XMLUni::fgXMLURIName);
        // An element in no namespace needs xmlns="" only when a default namespace is in scope.
        // With <a xmlns="u"> as parent, a child without namespace is written with xmlns=""; with
        // no default binding around, nothing is added.
        if (!xmlPrefix && (isNonEmpty(uri) || (noPrefix && fBindingCount && findBinding(kEmpty)))) {
            const XMLCh* p = noPrefix ? kEmpty : prefix;
            if (!isBoundTo(p, uri)) {
                recordBinding(p, orEmpty(uri));
                writeNamespaceDecl(p, orEmpty(uri));
                // The formatter leaves out characters that may not appear and remembers that it
                // did; this turns that into one report for the element.
                if (fFormatter->refusedAny())
                    refuse(node, XMLDOMMsg::InvalidOrIllegalXMLCharacter);
            }
        }
        // Comes after the element's own declaration, so an xmlns attribute in the tree that
        // repeats it is recognised and left out.
        writeAttributes(node, bindingMark);
    }

    const DOMNode* firstChild = node->getFirstChild();
    if (firstChild) {
        // The '>' is written once it is known that there are children; without them the tag closes
        // as "/>" below.
        if (accept)
            markup(u">", 1);
        Frame& f = stack.push();
        f.node = node;
        f.nextChild = firstChild;
        f.level = level;
        f.childLevel = level + 1;
        f.lineAtStart = lineAtStart;
        f.kind = Frame::kElement;
        f.action = action;
        f.bindingMark = bindingMark;
        f.elementChild = 0;
        return;
    }
    if (accept)
        markup(u"/>", 2);
    // An element without children has no frame and no endNode, so its bindings are removed here.
    popBindings(bindingMark);
}

void DOMLSSerializerImpl::writeAttributes(const DOMNode* element, XMLSize_t bindingMark)
{
    const DOMNamedNodeMap* attrs = element->getAttributes();
    const XMLSize_t count = attrs ? attrs->getLength() : 0;
    if (!count)
        return;
    const bool discardDefaults = getFeature(DISCARD_DEFAULT_CONTENT_ID);
    const bool wellFormed = getFeature(WELL_FORMED_ID);
    // The list holds the declarations of one tag, so it starts empty for each element that has
    // attributes.
    fTagDeclCount = 0;
    // The attribute nodes are asked for first, so that fetching them from
    // memory overlaps; the writing below then finds them in the cache. A
    // parsed attribute's value follows it in the document's heap, so the
    // lines after the node are fetched too.
    const DOMNode* local[64];
    // An element with more than 64 attributes goes without the local array; its attributes are
    // then fetched one by one in the writing loop.
    const DOMNode** nodes = count <= 64 ? local : nullptr;
    if (nodes) {
        const char* last = nullptr;
        for (XMLSize_t i = 0; i < count; ++i) {
            const DOMNode* n = attrs->item(i);
            nodes[i] = n;
            const char* at = reinterpret_cast<const char*>(n);
            __builtin_prefetch(at);
            __builtin_prefetch(at + 64);
            __builtin_prefetch(at + 128);
            if (at > last)
                last = at;
        }
        // A parsed document's next nodes usually follow these in memory:
        // after an element with many attributes, fetching the next kilobyte
        // now hides its latency behind the writing of this one.
        if (count >= 8) {
            // The nodes' own first three lines were asked for above, so this starts at 64 * 3 =
            // 192 bytes past the highest node and covers 16 lines of 64 bytes. A prefetch is only
            // a hint and does not fault on an address that is not mapped.
            for (int k = 3; k < 19; ++k)
                __builtin_prefetch(last + 64 * k);
        }
    }
    for (XMLSize_t i = 0; i < count; ++i) {
        const DOMAttr* attr = static_cast<const DOMAttr*>(nodes ? nodes[i] : attrs->item(i));
        // An attribute that was not set in the source but came from a default is left out, as a
        // reader with the same declarations adds it again.
        if (discardDefaults && !attr->getSpecified())
            continue;
        const XMLCh* ns = attr->getNamespaceURI();
        const bool isNSDecl = XMLString::equals(ns, XMLUni::fgXMLNSURIName) && isNonEmpty(ns);
        const XMLCh* name = attr->getNodeName();
        // Looking at the two letters first spares the string comparisons for ordinary attributes
        // without a namespace.
        if (isNSDecl || (!ns && wellFormed && name[0] == u'x' && name[1] == u'm')) {
            // A declaration, or (checked) an attribute without a namespace
            // named like one, which reads back as a declaration.
            const bool isDefault = XMLString::equals(name, kXmlns);
            const bool prefixed = !isDefault && XMLString::startsWith(name, u"xmlns:");
            if (isNSDecl || isDefault || prefixed) {
                // The prefix being declared: empty for "xmlns", and for "xmlns:a" the "a" after
                // the six characters of "xmlns:".
                const XMLCh* p = isDefault ? kEmpty
                                 : isNSDecl ? orEmpty(attr->getLocalName())
                                            : name + 6;
                const XMLCh* value = orEmpty(attr->getNodeValue());
                bool written = false;
                // Two cases leave the attribute out: a conflict, which has been reported, and a
                // declaration this tag already carries, which is no error.
                if (!bindingAllowed(attr, p, value, bindingMark, written) || written)
                    continue;
                // A namespace-less attribute that reads back as a declaration
                // is checked against the others of the tag, but binds nothing
                // for the fixup of this element's children: the tree has no
                // such binding.
                if (isNSDecl)
                    recordBinding(p, value);
                else
                    noteTagDeclaration(p, value);
            }
        } else if (isNonEmpty(ns) && !XMLString::equals(ns, XMLUni::fgXMLURIName)) {
            const XMLCh* p = attr->getPrefix();
            if (isNonEmpty(p)) {
                // A prefixed attribute may use a namespace nothing in scope declares, so the
                // declaration is put in front of it. Attribute p:x in namespace u gives
                // xmlns:p="u" p:x="...". If an xmlns:p attribute with the same value follows in
                // the map, bindingAllowed finds the binding and it is left out.
                if (!isBoundTo(p, ns)) {
                    bool written = false;
                    if (!bindingAllowed(attr, p, ns, bindingMark, written))
                        continue;
                    writeNamespaceDecl(p, ns);
                    recordBinding(p, ns);
                    if (fFormatter->refusedAny())
                        refuse(attr, XMLDOMMsg::InvalidOrIllegalXMLCharacter);
                }
            }
        }
        // Namespace declarations bypass the filter, since dropping one would leave names that rely
        // on it without a binding.
        if (isNSDecl || checkFilter(attr) == DOMNodeFilter::FILTER_ACCEPT) {
            writeName(" ", 1, name, "=\"", 2);
            writeAttrValue(attr, attrValueOf(attr));
            if (fFormatter->refusedAny())
                refuse(attr, XMLDOMMsg::InvalidOrIllegalXMLCharacter);
            markup(u"\"", 1);
        }
    }
}

// Chooses between two ways to write a value: a text to be written in one piece, or a null text
// that sends writeAttrValue to the children. The cast needs the attribute to be the library's own
// class.
DOMLSSerializerImpl::AttrValue DOMLSSerializerImpl::attrValueOf(const DOMNode* attr) const
{
    // A value still held as a string is one text child: no reference to keep.
    const XMLCh* plain = static_cast<const DOMAttrImpl*>(attr)->getStringValue();
    // The children matter only if references are to be kept. With entities off, the node value
    // below is written as plain text.
    if (!plain && getFeature(ENTITIES_ID))
        return {nullptr, 0};
    const XMLCh* value = plain ? plain : attr->getNodeValue();
    return {value, XMLString::stringLen(value)};
}

void DOMLSSerializerImpl::writeAttrValue(const DOMNode* attr, const AttrValue& value)
{
    if (value.text) {
        fFormatter->formatContent(value.text, value.len, XMLFormatter::EscapeAttr);
        return;
    }
    // Entities on: the text children, and the references kept as they are.
    for (const DOMNode* child = attr->getFirstChild(); child; child = child->getNextSibling()) {
        // A reference is copied as markup so that its '&' stays as it is; the text between
        // references goes through the escaping for attributes.
        if (child->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
            markup(u"&", 1);
            markup(child->getNodeName());
            markup(u";", 1);
        } else {
            const XMLCh* text = child->getNodeValue();
            fFormatter->formatContent(text, XMLString::stringLen(text), XMLFormatter::EscapeAttr);
        }
    }
}

void DOMLSSerializerImpl::writeText(const DOMNode* node, int)
{
    if (checkFilter(node) != DOMNodeFilter::FILTER_ACCEPT)
        return;
    const DOMCharacterData* text = static_cast<const DOMCharacterData*>(node);
    const XMLCh* data = text->getData();
    const XMLSize_t len = text->getLength();
    if (getFeature(FORMAT_PRETTY_PRINT_ID)) {
        // The two fields describe the latest text node, so they are reset before the new text is
        // looked at.
        fLineFeedInTextNodePrinted = false;
        fLastWhiteSpaceInTextNode = 0;
        if (len && XMLChar1_0::isAllSpaces(data, len) &&
            !getFeature(WHITESPACE_IN_ELEMENT_CONTENT_ID))
            return;
        // Where the text ends in white space holding a line break, the next
        // line is already begun: remember how far into it the text went.
        XMLSize_t wsStart = len;
        // Finds where the trailing white space begins. Only breaks in that tail matter, because a
        // break followed by more text does not leave the output at the start of a line.
        while (wsStart > 0 && XMLChar1_0::isWhitespace(data[wsStart - 1]))
            --wsStart;
        XMLSize_t breakAt = len;
        for (XMLSize_t i = len; i > wsStart; --i) {
            if (data[i - 1] == 0x0A) {
                breakAt = i - 1;
                break;
            }
        }
        // breakAt equal to len means no line feed was found, as a real position is at most len -
        // 1. Only then is a carriage return looked for.
        if (breakAt == len) {
            for (XMLSize_t i = len; i > wsStart; --i) {
                if (data[i - 1] == 0x0D) {
                    breakAt = i - 1;
                    break;
                }
            }
        }
        if (breakAt != len) {
            fLineFeedInTextNodePrinted = true;
            // For "ab" followed by a line feed and two spaces, len is 5 and breakAt is 2, so 3 is
            // stored. printIndent halves that to 1 and indents one level less, because the text
            // has already supplied two spaces.
            fLastWhiteSpaceInTextNode = static_cast<unsigned int>(len - breakAt);
        }
    }
    fFormatter->formatContent(data, len, XMLFormatter::EscapeChar);
    // Characters the formatter left out give one report for the node, however many there were.
    if (fFormatter->refusedAny())
        refuse(node, XMLDOMMsg::InvalidOrIllegalXMLCharacter);
}

void DOMLSSerializerImpl::writeCDATA(const DOMNode* node)
{
    const DOMCharacterData* cdata = static_cast<const DOMCharacterData*>(node);
    const XMLCh* data = cdata->getData();
    const XMLSize_t len = cdata->getLength();
    const XMLCh* const end = data + len;

    if (!getFeature(SPLIT_CDATA_SECTIONS_ID)) {
        // Without splitting, the section cannot hold the marker. The fatal error throws before the
        // opening mark is written, so no broken section reaches the output.
        if (findCDATAEnd(data, end) != end)
            reportError(node, DOMError::DOM_SEVERITY_FATAL_ERROR, XMLDOMMsg::NestedCDATASections);
        markup(u"<![CDATA[", 9);
        markup(data, len);
        markup(u"]]>", 3);
        return;
    }

    // Each "]]>" ends a section after its two brackets; the '>' opens the next.
    const XMLCh* pieceStart = data;
    for (;;) {
        const XMLCh* marker = findCDATAEnd(pieceStart, end);
        if (marker == end) {
            writeCDATAPiece(node, pieceStart, static_cast<XMLSize_t>(end - pieceStart));
            break;
        }
        reportError(node, DOMError::DOM_SEVERITY_WARNING, XMLDOMMsg::NestedCDATASections);
        // The data a]]>b gives the pieces "a]]" and ">b", written as
        // <![CDATA[a]]]]><![CDATA[>b]]>, which reads back as the same text. The warning does not
        // make the write fail, but a handler that answers it with false stops the write.
        writeCDATAPiece(node, pieceStart, static_cast<XMLSize_t>(marker + 2 - pieceStart));
        pieceStart = marker + 2;
    }
}

void DOMLSSerializerImpl::writeCDATAPiece(const DOMNode* node, const XMLCh* piece, XMLSize_t len)
{
    // An empty piece still gets its marks, since the loop below writes nothing for it and the node
    // would vanish from the output.
    if (!len) {
        markup(u"<![CDATA[]]>", 12);
        return;
    }
    // Runs the encoding can represent stay in CDATA; every other character
    // (a surrogate pair counting as one) is written outside as a reference.
    const XMLCh* p = piece;
    const XMLCh* const end = piece + len;
    auto unitsAt = [&](const XMLCh* q, XMLUInt32& cp) -> unsigned {
        if (q + 1 < end && *q >= 0xD800 && *q <= 0xDBFF && q[1] >= 0xDC00 && q[1] <= 0xDFFF) {
            // Joins a surrogate pair in one step, the constant removing both surrogate bases and
            // adding 0x10000. For D83D DE00 the sum is 0x361D200, and the result is 0x1F600. A
            // surrogate without its partner is returned as a single unit with its own value.
            cp = (static_cast<XMLUInt32>(q[0]) << 10) + q[1] - 0x35FDC00;
            return 2;
        }
        cp = *q;
        return 1;
    };
    while (p < end) {
        const XMLCh* runStart = p;
        XMLUInt32 cp = 0;
        unsigned n = 0;
        // The comma expression decodes first, so cp and n belong to the character at p when it is
        // tested, and n is then the step to the next one.
        while (p < end && (n = unitsAt(p, cp), fFormatter->isRepresentable(cp)))
            p += n;
        if (p > runStart) {
            markup(u"<![CDATA[", 9);
            markup(runStart, static_cast<XMLSize_t>(p - runStart));
            markup(u"]]>", 3);
        }
        if (p == end)
            break;
        // One warning covers the whole run of characters that follow one another, not each of
        // them.
        reportError(node, DOMError::DOM_SEVERITY_WARNING, XMLDOMMsg::UnrepresentableCharacter);
        while (p < end && (n = unitsAt(p, cp), !fFormatter->isRepresentable(cp))) {
            // For an encoding without U+2014, a section holding that character between a and b is
            // written as <![CDATA[a]]>&#x2014;<![CDATA[b]]>. A reference is not recognised inside
            // CDATA, which is why the section has to be closed first.
            XMLCh ref[16] = u"&#x";
            XMLString::binToText(static_cast<unsigned int>(cp), ref + 3, 10, 16, fMemoryManager);
            const XMLSize_t refLen = XMLString::stringLen(ref);
            // The semicolon replaces the terminating NUL, so from here the text must be passed
            // with its length.
            ref[refLen] = u';';
            markup(ref, refLen + 1);
            p += n;
        }
    }
}

void DOMLSSerializerImpl::writeXMLDecl(const DOMNode* node)
{
    const DOMDocument* doc = static_cast<const DOMDocument*>(node);
    // Version and encoding are the values write settled on, the same ones the formatter was built
    // with, so the declaration agrees with the bytes that follow. Only standalone is read from the
    // document.
    markup(u"<?xml version=\"");
    markup(fDocumentVersion);
    markup(u"\" encoding=\"");
    markup(fEncodingUsed);
    markup(u"\" standalone=\"");
    markup(doc->getXmlStandalone() ? u"yes" : u"no");
    markup(u"\" ?>");
}

void DOMLSSerializerImpl::writeDocType(const DOMNode* node, int level)
{
    const DOMDocumentType* doctype = static_cast<const DOMDocumentType*>(node);
    const XMLCh* publicId = doctype->getPublicId();
    const XMLCh* systemId = doctype->getSystemId();
    // A system id is quoted with the quote it does not hold; one holding
    // both cannot be written, nor can a public id outside PubidChar.
    const XMLCh* quote = u"\"";
    // A literal has no escape for its own quote, so an id holding a double quote is put between
    // single quotes.
    if (isNonEmpty(systemId) && XMLString::indexOf(systemId, u'"') >= 0) {
        quote = u"'";
        if (getFeature(WELL_FORMED_ID) && XMLString::indexOf(systemId, u'\'') >= 0) {
            refuse(node, XMLDOMMsg::InvalidOrIllegalString);
            return;
        }
    }
    // All checks are made before the first output, because a doctype refused halfway would leave
    // an open declaration behind.
    if (getFeature(WELL_FORMED_ID)) {
        const XMLCh* subset = orEmpty(doctype->getInternalSubset());
        if ((isNonEmpty(publicId) && !isPubidText(publicId)) ||
            !charsAllowed(node, orEmpty(systemId), XMLString::stringLen(systemId)) ||
            !charsAllowed(node, subset, XMLString::stringLen(subset))) {
            // charsAllowed has reported its own refusals, so only a bad public id still needs a
            // report here. A bad public id also stops the condition above early, which keeps it at
            // one report.
            if (isNonEmpty(publicId) && !isPubidText(publicId))
                refuse(node, XMLDOMMsg::InvalidOrIllegalString);
            return;
        }
    }
    printNewLine();
    printIndent(level);
    markup(u"<!DOCTYPE ");
    markup(doctype->getName());
    if (isNonEmpty(publicId)) {
        markup(u" PUBLIC \"");
        markup(publicId);
        markup(u"\"", 1);
        if (isNonEmpty(systemId)) {
            markup(u" ", 1);
            markup(quote, 1);
            markup(systemId);
            markup(quote, 1);
        } else {
            reportError(node, DOMError::DOM_SEVERITY_FATAL_ERROR, XMLDOMMsg::UnrecognizedNodeType);
        }
    } else if (isNonEmpty(systemId)) {
        markup(u" SYSTEM ");
        markup(quote, 1);
        markup(systemId);
        markup(quote, 1);
    }
    const XMLCh* subset = doctype->getInternalSubset();
    if (isNonEmpty(subset)) {
        markup(u" [", 2);
        // Characters the encoding cannot hold become references where the
        // subset allows them; elsewhere they fail the write.
        const XMLCh* from = subset;
        const XMLCh* valueStart = nullptr;
        const XMLCh* valueEnd = nullptr;
        // The subset is written in alternating parts: declaration text as markup, and the value
        // between the quotes as content that may use character references. For <!ENTITY e "x"> the
        // parts are the text up to and including the opening quote, then x, then the closing quote
        // and '>', as from resumes at the closing quote.
        while (nextValueLiteral(from, valueStart, valueEnd)) {
            markup(from, static_cast<XMLSize_t>(valueStart - from));
            fFormatter->formatContent(valueStart, static_cast<XMLSize_t>(valueEnd - valueStart),
                                      XMLFormatter::EscapeNone);
            from = valueEnd;
        }
        markup(from);
        markup(u"]", 1);
    }
    markup(u">", 1);
}

// Serves an entity node that is itself given to write. writeDocType pushes no frame, so the walk
// does not come here through the doctype's entities.
void DOMLSSerializerImpl::writeEntity(const DOMNode* node, int level)
{
    const DOMEntity* entity = static_cast<const DOMEntity*>(node);
    printNewLine();
    printIndent(level);
    markup(u"<!ENTITY ");
    markup(node->getNodeName());
    const XMLCh* publicId = entity->getPublicId();
    const XMLCh* systemId = entity->getSystemId();
    const XMLCh* notation = entity->getNotationName();
    if (isNonEmpty(publicId)) {
        markup(u" PUBLIC \"");
        markup(publicId);
        markup(u"\"", 1);
        if (isNonEmpty(systemId)) {
            markup(u" \"", 2);
            markup(systemId);
            markup(u"\"", 1);
        }
    } else if (isNonEmpty(systemId)) {
        markup(u" SYSTEM \"");
        markup(systemId);
        markup(u"\"", 1);
    }
    // The notation name follows the ids and marks the entity as unparsed.
    if (isNonEmpty(notation)) {
        markup(u" NDATA ");
        markup(notation);
    }
    if (!isNonEmpty(publicId) && !isNonEmpty(systemId)) {
        // An internal entity: its replacement text as the literal.
        markup(u" \"", 2);
        markup(orEmpty(node->getTextContent()));
        markup(u"\"", 1);
    }
    markup(u">", 1);
}

void DOMLSSerializerImpl::writeBOM()
{
    if (!getFeature(BYTE_ORDER_MARK_ID))
        return;
    static const XMLByte kUTF8BOM[] = {0xEF, 0xBB, 0xBF};
    static const XMLByte kUTF16LE[] = {0xFF, 0xFE};
    static const XMLByte kUTF16BE[] = {0xFE, 0xFF};
    static const XMLByte kUCS4LE[] = {0xFF, 0xFE, 0x00, 0x00};
    static const XMLByte kUCS4BE[] = {0x00, 0x00, 0xFE, 0xFF};
    // The first entry that matches the encoding decides and ends the search. A name found nowhere
    // in the table falls out of the loop with nothing written.
    for (const BOMEntry& e : kBOMs) {
        if (XMLString::compareIStringASCII(fEncodingUsed, e.name) != 0)
            continue;
        // The kinds that name no byte order follow the machine: for "UTF-16" a little-endian host
        // writes FF FE and a big-endian one FE FF.
        const bool big = XMLPlatformUtils::fgXMLChBigEndian;
        switch (e.kind) {
        case 0: fFormatter->writeBOM(kUTF8BOM, 3); break;
        case 1: fFormatter->writeBOM(kUTF16LE, 2); break;
        case 2: fFormatter->writeBOM(kUTF16BE, 2); break;
        case 3: fFormatter->writeBOM(big ? kUTF16BE : kUTF16LE, 2); break;
        case 4: fFormatter->writeBOM(kUCS4LE, 4); break;
        case 5: fFormatter->writeBOM(kUCS4BE, 4); break;
        default: fFormatter->writeBOM(big ? kUCS4BE : kUCS4LE, 4); break;
        }
        return;
    }
}

// ---------------------------------------------------------------------------
// Output helpers
// ---------------------------------------------------------------------------
void DOMLSSerializerImpl::clearNameCache()
{
    // A null name marks a free slot. writeName looks up only non-null names, so a free slot cannot
    // be taken for a hit.
    for (CachedName& entry : fNameCache)
        entry.name = nullptr;
    fNameCacheFlushes = 0;
}

const DOMLSSerializerImpl::CachedName* DOMLSSerializerImpl::fillCachedName(CachedName& entry,
                                                                          const XMLCh* name)
{
    // Only a short name is kept: characters below 0x80 in any encoding the
    // cache is used with, other characters of the BMP in UTF-8.
    entry.name = nullptr;
    // Names beyond ASCII are encoded here by hand only for UTF-8 output; for other encodings the
    // formatter has to transcode them.
    const bool utf8 = fFormatter->writesUTF8();
    XMLSize_t len = 0;
    const XMLCh* p = name;
    for (; *p; ++p) {
        const XMLCh c = *p;
        const XMLSize_t need = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        // Gives up on a name that is too long, that needs more than ASCII in another encoding, or
        // that holds a surrogate, which the three-byte form may not encode.
        if (len + need > kCachedNameMax || (need > 1 && (!utf8 || (c >= 0xD800 && c <= 0xDFFF))))
            return nullptr;
        XMLByte* o = entry.bytes + len;
        if (need == 1) {
            o[0] = static_cast<XMLByte>(c);
        } else if (need == 2) {
            // U+00E9 shows the two-byte form: 0xE9 >> 6 is 3, giving C3, and the low six bits are
            // 0x29, giving A9.
            o[0] = static_cast<XMLByte>(0xC0 | (c >> 6));
            o[1] = static_cast<XMLByte>(0x80 | (c & 0x3F));
        } else {
            o[0] = static_cast<XMLByte>(0xE0 | (c >> 12));
            o[1] = static_cast<XMLByte>(0x80 | ((c >> 6) & 0x3F));
            o[2] = static_cast<XMLByte>(0x80 | (c & 0x3F));
        }
        len += need;
    }
    // The name is stored last. A fill that gave up above leaves the slot marked free, so
    // half-encoded bytes are not found by a later lookup.
    entry.name = name;
    entry.len = len;
    return &entry;
}

void DOMLSSerializerImpl::writeNameSlow(const char* lead, XMLSize_t leadLen, const XMLCh* name,
                                        const char* tail, XMLSize_t tailLen)
{
    // Bounds the punctuation: lead and tail may have at most four characters each. The longest
    // passed by the callers here have two, "</" and the '=' with its quote.
    XMLCh wide[4];
    for (XMLSize_t i = 0; i < leadLen; ++i)
        wide[i] = static_cast<XMLCh>(lead[i]);
    markup(wide, leadLen);
    markup(name);
    for (XMLSize_t i = 0; i < tailLen; ++i)
        wide[i] = static_cast<XMLCh>(tail[i]);
    markup(wide, tailLen);
}

void DOMLSSerializerImpl::markup(const XMLCh* text)
{
    fFormatter->formatMarkup(text);
}

void DOMLSSerializerImpl::markup(const XMLCh* text, XMLSize_t len)
{
    fFormatter->formatMarkup(text, len);
}

void DOMLSSerializerImpl::printNewLine()
{
    if (!getFeature(FORMAT_PRETTY_PRINT_ID))
        return;
    markup(fNewLineUsed, fNewLineUsedLen);
    // Counts the breaks printed here and not those inside text, which is what lets endNode tell
    // whether markup began a new line. Without pretty printing the count stays put, and end tags
    // follow directly.
    ++fCurrentLine;
}

void DOMLSSerializerImpl::printIndent(int level)
{
    if (!getFeature(FORMAT_PRETTY_PRINT_ID))
        return;
    // The last text already went some way into this line, so that part is taken off the indent,
    // two characters to a level. The value is used up at once, as it applies to a single line, and
    // the level is kept from going below zero for text that went further than the indent.
    if (fLastWhiteSpaceInTextNode) {
        level -= static_cast<int>(fLastWhiteSpaceInTextNode / 2);
        fLastWhiteSpaceInTextNode = 0;
        if (level < 0)
            level = 0;
    }
    static const XMLCh kSpaces[] = u"                                                                ";
    const XMLSize_t kSpacesLen = sizeof(kSpaces) / sizeof(XMLCh) - 1;
    // Two spaces a level, so level 3 gives 6. An indent longer than the constant is written in
    // several pieces.
    XMLSize_t left = static_cast<XMLSize_t>(level) * 2;
    while (left) {
        const XMLSize_t n = left < kSpacesLen ? left : kSpacesLen;
        markup(kSpaces, n);
        left -= n;
    }
}

void DOMLSSerializerImpl::startLine(int level)
{
    // A line break at the end of the preceding text stands in for the one that would be printed
    // here, so no empty line appears. The flag is cleared because it is good for one line only.
    if (fLineFeedInTextNodePrinted) {
        fLineFeedInTextNodePrinted = false;
    } else {
        // With the first-level option, nodes directly below the root element get an extra break
        // and so an empty line before them.
        if (level == 1 && getFeature(FORMAT_PRETTY_PRINT_1ST_LEVEL_ID))
            printNewLine();
        printNewLine();
    }
    printIndent(level);
}

// ---------------------------------------------------------------------------
// Namespace bindings
// ---------------------------------------------------------------------------
XMLSize_t DOMLSSerializerImpl::findBinding(const XMLCh* prefix) const
{
    // Positions are counted from one so that 0 can mean no binding, both in the buckets and in the
    // result. Each chain starts with the newest binding, so an inner declaration of a prefix is
    // found before the outer one it hides. Masking the hash needs a bucket count that is a power
    // of two.
    const unsigned int h = prefixHash(prefix);
    for (XMLSize_t at = fBindingBuckets[h & (fBindingBucketCount - 1)]; at;
         at = fBindings[at - 1].nextInBucket) {
        const Binding& b = fBindings[at - 1];
        // Equal addresses settle the match at once; otherwise the hashes are compared first, so
        // most unequal prefixes cost no string comparison.
        if (b.prefix == prefix || (b.hash == h && XMLString::equals(b.prefix, prefix)))
            return at;
    }
    return 0;
}

bool DOMLSSerializerImpl::isBoundTo(const XMLCh* prefix, const XMLCh* uri)
{
    const XMLSize_t at = findBinding(prefix);
    if (!at)
        return false;
    Binding& b = fBindings[at - 1];
    if (uri && (b.uri == uri || b.alias == uri))
        return true;
    if (!XMLString::equals(b.uri, uri))
        return false;
    // The same namespace often comes under a second address, and remembering it lets the next
    // check succeed by pointer alone. This holds only while the tree is unchanged, so it is not
    // done with a filter, and reportError clears the aliases after calling the handler.
    if (!fFilter)
        b.alias = uri;
    return true;
}

// Adds a binding on top of the stack. The strings are not copied, so they must stay valid until
// popBindings or clearBindings removes the entry.
void DOMLSSerializerImpl::recordBinding(const XMLCh* prefix, const XMLCh* uri)
{
    if (fBindingCount == fBindingCapacity) {
        const XMLSize_t newCap = fBindingCapacity ? fBindingCapacity * 2 : 16;
        Binding* bigger = static_cast<Binding*>(fMemoryManager->allocate(newCap * sizeof(Binding)));
        if (fBindingCount)
            std::memcpy(bigger, fBindings, fBindingCount * sizeof(Binding));
        fMemoryManager->deallocate(fBindings);
        fBindings = bigger;
        fBindingCapacity = newCap;
    }
    // Keeps the chains at two bindings a bucket on average. It must come before the bucket is
    // picked below, because growing replaces the table.
    if (fBindingCount >= 2 * fBindingBucketCount)
        growBindingBuckets();
    Binding& b = fBindings[fBindingCount];
    b.prefix = prefix;
    b.uri = uri;
    b.alias = nullptr;
    b.hash = prefixHash(prefix);
    XMLSize_t& head = fBindingBuckets[b.hash & (fBindingBucketCount - 1)];
    b.nextInBucket = head;
    // The raised count is also the new entry's position counted from one, so one step stores the
    // entry and links it as the head of its chain.
    head = ++fBindingCount;
}

void DOMLSSerializerImpl::growBindingBuckets()
{
    // Multiplying by four keeps a power of two a power of two, which the masking relies on.
    const XMLSize_t count = fBindingBucketCount * 4;
    XMLSize_t* buckets = static_cast<XMLSize_t*>(fMemoryManager->allocate(count * sizeof(XMLSize_t)));
    std::memset(buckets, 0, count * sizeof(XMLSize_t));
    // Oldest first, so that each chain again starts with its newest binding.
    for (XMLSize_t i = 0; i < fBindingCount; ++i) {
        XMLSize_t& head = buckets[fBindings[i].hash & (count - 1)];
        fBindings[i].nextInBucket = head;
        head = i + 1;
    }
    if (fBindingBuckets != fInitialBuckets)
        fMemoryManager->deallocate(fBindingBuckets);
    fBindingBuckets = buckets;
    fBindingBucketCount = count;
}

void DOMLSSerializerImpl::popBindings(XMLSize_t mark)
{
    // The newest binding heads its bucket's chain.
    while (fBindingCount > mark) {
        // Because the last entry recorded goes first, it is the head of its chain, and putting its
        // successor in its place is all that removal takes. Entries taken off in another order
        // would break the chains.
        const Binding& b = fBindings[--fBindingCount];
        fBindingBuckets[b.hash & (fBindingBucketCount - 1)] = b.nextInBucket;
    }
}

void DOMLSSerializerImpl::clearBindings()
{
    // Arrays that have grown are kept for the next write; only the count and the bucket heads are
    // reset.
    fBindingCount = 0;
    for (XMLSize_t i = 0; i < fBindingBucketCount; ++i)
        fBindingBuckets[i] = 0;
}

void DOMLSSerializerImpl::writeNamespaceDecl(const XMLCh* prefix, const XMLCh* uri)
{
    markup(u" xmlns", 6);
    // An empty prefix writes the default declaration, xmlns="uri", and an empty uri with it gives
    // xmlns="", which takes the default namespace away again. The caller records the binding and
    // checks for refused characters.
    if (isNonEmpty(prefix)) {
        markup(u":", 1);
        markup(prefix);
    }
    markup(u"=\"", 2);
    fFormatter->formatContent(uri, XMLString::stringLen(uri), XMLFormatter::EscapeAttr);
    markup(u"\"", 1);
}

// ---------------------------------------------------------------------------
// Well-formedness of what is written
// ---------------------------------------------------------------------------
bool DOMLSSerializerImpl::refuse(const DOMNode* node, XMLDOMMsg::Codes why)
{
    // An error: the node (or what of it cannot be written) is left out, the
    // write goes on unless the handler says stop, and its result is false.
    reportError(node, DOMError::DOM_SEVERITY_ERROR, why);
    // False lets a check pass the refusal straight on to its caller. If the handler asked to stop,
    // reportError has thrown and this line is not reached.
    return false;
}

bool DOMLSSerializerImpl::charsAllowed(const DOMNode* node, const XMLCh* data, XMLSize_t len)
{
    // With the well-formed parameter off, the data passes unread. Null data has nothing to object
    // to.
    if (!getFeature(WELL_FORMED_ID) || !data || firstBadChar(data, len, fXML11) == len)
        return true;
    return refuse(node, XMLDOMMsg::InvalidOrIllegalXMLCharacter);
}

bool DOMLSSerializerImpl::commentAllowed(const DOMNode* node)
{
    const DOMCharacterData* comment = static_cast<const DOMCharacterData*>(node);
    const XMLCh* data = comment->getData();
    const XMLSize_t len = comment->getLength();
    // The empty comment is let through here, which also keeps data[len - 1] below from reading
    // before the start.
    if (!getFeature(WELL_FORMED_ID) || !len)
        return true;
    // "--" may not occur in a comment, nor may it end in '-' (which would
    // make "--->").
    for (XMLSize_t i = 0; i + 1 < len; ++i) {
        if (data[i] == u'-' && data[i + 1] == u'-')
            return refuse(node, XMLDOMMsg::InvalidOrIllegalString);
    }
    if (data[len - 1] == u'-')
        return refuse(node, XMLDOMMsg::InvalidOrIllegalString);
    return charsAllowed(node, data, len);
}

bool DOMLSSerializerImpl::piAllowed(const DOMNode* node)
{
    if (!getFeature(WELL_FORMED_ID))
        return true;
    const DOMProcessingInstruction* pi = static_cast<const DOMProcessingInstruction*>(node);
    const XMLCh* target = pi->getTarget();
    // The target "xml" in any case is reserved for the declaration.
    if (!isNonEmpty(target) || XMLString::compareIStringASCII(target, u"xml") == 0)
        return refuse(node, XMLDOMMsg::InvalidOrIllegalString);
    const XMLCh* data = orEmpty(pi->getData());
    const XMLSize_t len = XMLString::stringLen(data);
    for (XMLSize_t i = 0; i + 1 < len; ++i) {
        // The mark would end the instruction early and the rest of the data would be read as
        // content. There is no escape for it, so the node is refused.
        if (data[i] == u'?' && data[i + 1] == u'>')
            return refuse(node, XMLDOMMsg::InvalidOrIllegalString);
    }
    return charsAllowed(node, data, len);
}

// Judges a declaration about to be put on the current tag. True with alreadyWritten false means
// write it, true with alreadyWritten true means leave it out silently, and false means it
// conflicts and has been reported.
bool DOMLSSerializerImpl::bindingAllowed(const DOMNode* node, const XMLCh* prefix, const XMLCh* uri,
                                         XMLSize_t bindingMark, bool& alreadyWritten)
{
    // A prefix declared once already on this start tag: the same binding
    // again is a repeat to leave out; another one would put a second
    // declaration of the prefix on the tag, or lose this one.
    alreadyWritten = false;
    if (getFeature(WELL_FORMED_ID)) {
        // Covers attributes without a namespace that look like declarations. They are not among
        // the bindings, so the search further down would miss them.
        for (XMLSize_t i = 0; i < fTagDeclCount; ++i) {
            if (!XMLString::equals(fTagDecls[i].prefix, prefix))
                continue;
            if (XMLString::equals(fTagDecls[i].uri, uri)) {
                alreadyWritten = true;
                return true;
            }
            return refuse(node, XMLDOMMsg::AttemptIsMadeToCreateOr);
        }
    }
    const XMLSize_t at = findBinding(prefix);
    // Positions count from one, so with a mark of 3 the inherited bindings are 1 to 3 and this
    // tag's own start at 4. An inherited binding, or none (0), does not stand in the way, since an
    // inner tag may declare the prefix anew.
    if (at <= bindingMark)
        return true;
    // With the check off, a second declaration of the prefix is left out even if its uri differs,
    // and the first one on the tag stays.
    if (!getFeature(WELL_FORMED_ID) || XMLString::equals(fBindings[at - 1].uri, uri)) {
        alreadyWritten = true;
        return true;
    }
    return refuse(node, XMLDOMMsg::AttemptIsMadeToCreateOr);
}

// Adds to the list that bindingAllowed searches and writeAttributes empties for each tag. Only
// prefix and uri are filled in; the hash and chain fields stay unset, so these entries must not be
// used as bindings.
void DOMLSSerializerImpl::noteTagDeclaration(const XMLCh* prefix, const XMLCh* uri)
{
    if (fTagDeclCount == fTagDeclCapacity) {
        const XMLSize_t newCap = fTagDeclCapacity ? fTagDeclCapacity * 2 : 4;
        Binding* bigger = static_cast<Binding*>(fMemoryManager->allocate(newCap * sizeof(Binding)));
        if (fTagDeclCount)
            std::memcpy(bigger, fTagDecls, fTagDeclCount * sizeof(Binding));
        fMemoryManager->deallocate(fTagDecls);
        fTagDecls = bigger;
        fTagDeclCapacity = newCap;
    }
    fTagDecls[fTagDeclCount].prefix = prefix;
    fTagDecls[fTagDeclCount].uri = uri;
    ++fTagDeclCount;
}

// ---------------------------------------------------------------------------
// Filter and errors
// ---------------------------------------------------------------------------
DOMNodeFilter::FilterAction DOMLSSerializerImpl::askFilter(const DOMNode* const node) const
{
    // The mask has one bit for each node type, counted from type 1: an element (1) is bit 0x1 and
    // a comment (8) is 0x80. A type the filter did not ask to see is accepted without a call.
    // fFilter must not be null here.
    const unsigned long bit = 1ul << (node->getNodeType() - 1);
    if (!(fFilter->getWhatToShow() & bit))
        return DOMNodeFilter::FILTER_ACCEPT;
    return fFilter->acceptNode(node);
}

// False means the node was not handled, which startNode answers with a fatal error.
bool DOMLSSerializerImpl::customNodeSerialize(const DOMNode* const, int)
{
    return false;
}

bool DOMLSSerializerImpl::reportError(const DOMNode* const errorNode,
                                      DOMError::ErrorSeverity errorType,
                                      const XMLCh* const errorMsg)
{
    // Without a handler the write goes on as if one had agreed, but the error still counts below.
    bool toContinue = true;
    if (fErrorHandler) {
        // The position in a file is unknown for a node in memory, which the all-ones values stand
        // for; the node itself is given instead. Locator and error live on this call's stack and
        // the error does not copy its message, so a handler may not keep pointers to them.
        DOMLocatorImpl locator(~static_cast<XMLFileLoc>(0), ~static_cast<XMLFileLoc>(0),
                               const_cast<DOMNode*>(errorNode), nullptr);
        DOMErrorImpl domError(errorType, errorMsg, &locator);
        try {
            toContinue = fErrorHandler->handleError(domError);
        } catch (const OutOfMemoryException&) {
            clearNameCache();
            throw;
        } catch (...) {
            // The handler's own failures do not change the write.
        }
        // The handler may have changed the tree.
        clearNameCache();
        // The recorded prefix and uri stay, as the end tags still need them, but an alias is only
        // a shortcut by address, and that address may no longer hold the same string.
        for (XMLSize_t i = 0; i < fBindingCount; ++i)
            fBindings[i].alias = nullptr;
    }
    // This count decides the result of write, so errors and fatal errors make it false while
    // warnings leave it as it is.
    if (errorType != DOMError::DOM_SEVERITY_WARNING)
        ++fErrorCount;
    return toContinue;
}

bool DOMLSSerializerImpl::reportError(const DOMNode* const errorNode,
                                      DOMError::ErrorSeverity errorType, XMLDOMMsg::Codes toEmit)
{
    XMLCh text[1024];
    // Leaves an empty message for the handler when no loader is available.
    text[0] = 0;
    if (XMLMsgLoader* loader = DOMImplementationImpl::getMsgLoader4DOM())
        loader->loadMsg(static_cast<XMLMsgLoader::XMLMsgId>(toEmit), text, 1023);
    const bool toContinue = reportError(errorNode, errorType, text);
    // This is where the overloads differ: the one taking a text only returns the handler's answer,
    // while this one throws the code itself to unwind the walk. write catches it. Code after a
    // fatal report through this overload therefore does not run.
    if (errorType == DOMError::DOM_SEVERITY_FATAL_ERROR || !toContinue)
        throw toEmit;
    return toContinue;
}

} // namespace tarkelc_3_1
