// Writes a DOM node as XML text through an XMLFormatter: namespace
// declarations fixed up on the way, optional pretty printing, an application
// filter, CDATA sections split where they cannot be written as they are, and
// problems reported to the "error-handler" parameter.
#ifndef TARKELC_DOMLSSERIALIZERIMPL_HPP
#define TARKELC_DOMLSSERIALIZERIMPL_HPP

#include <tarkelc/dom/DOMConfiguration.hpp>
#include <tarkelc/dom/DOMError.hpp>
#include <tarkelc/dom/DOMLSSerializer.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/dom/DOMNodeFilter.hpp>
#include <tarkelc/util/XMLDOMMsg.hpp>

namespace tarkelc_3_1 {

class DOMErrorHandler;
class DOMNode;
class DOMStringListImpl;
class XMLFormatter;

class TARKELC_EXPORT DOMLSSerializerImpl : public XMemory,
                                           public DOMLSSerializer,
                                           public DOMConfiguration {
public:
    explicit DOMLSSerializerImpl(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~DOMLSSerializerImpl() override;

    // DOMLSSerializer
    DOMConfiguration* getDomConfig() override { return this; }
    void setNewLine(const XMLCh* const newLine) override;
    const XMLCh* getNewLine() const override { return fNewLine; }
    void setFilter(DOMLSSerializerFilter* filter) override { fFilter = filter; }
    DOMLSSerializerFilter* getFilter() const override { return fFilter; }
    bool write(const DOMNode* nodeToWrite, DOMLSOutput* const destination) override;
    bool writeToURI(const DOMNode* nodeToWrite, const XMLCh* uri) override;
    XMLCh* writeToString(const DOMNode* nodeToWrite, MemoryManager* manager = nullptr) override;
    void release() override;

    // DOMConfiguration
    void setParameter(const XMLCh* name, const void* value) override;
    void setParameter(const XMLCh* name, bool value) override;
    const void* getParameter(const XMLCh* name) const override;
    bool canSetParameter(const XMLCh* name, const void* value) const override;
    bool canSetParameter(const XMLCh* name, bool value) const override;
    const DOMStringList* getParameterNames() const override;

protected:
    // Writes a node kind the serializer does not know; false reports
    // "unrecognized node type".
    virtual bool customNodeSerialize(const DOMNode* const nodeToWrite, int level);
    // Writes one node with everything below it. The walk below the node is
    // iterative, so that the depth of a tree is not limited by the stack.
    virtual void processNode(const DOMNode* const nodeToWrite, int level = 0);

    DOMNodeFilter::FilterAction checkFilter(const DOMNode* const node) const
    {
        return fFilter ? askFilter(node) : DOMNodeFilter::FILTER_ACCEPT;
    }
    // Reports to the error handler; the result is the handler's answer (true without one).
    bool reportError(const DOMNode* const errorNode, DOMError::ErrorSeverity errorType,
                     const XMLCh* const errorMsg);
    // As above with a DOM message; a fatal error, or an answer of false,
    // ends the write.
    bool reportError(const DOMNode* const errorNode, DOMError::ErrorSeverity errorType,
                     XMLDOMMsg::Codes toEmit);

    XMLFormatter* getFormatter() const { return fFormatter; }

private:
    DOMLSSerializerImpl(const DOMLSSerializerImpl&) = delete;
    DOMLSSerializerImpl& operator=(const DOMLSSerializerImpl&) = delete;

    // Boolean parameters, numbered as bits of fFeatures.
    enum Feature {
        CANONICAL_FORM_ID = 0,
        DISCARD_DEFAULT_CONTENT_ID,
        ENTITIES_ID,
        FORMAT_PRETTY_PRINT_ID,
        NORMALIZE_CHARACTERS_ID,
        SPLIT_CDATA_SECTIONS_ID,
        VALIDATION_ID,
        WHITESPACE_IN_ELEMENT_CONTENT_ID,
        BYTE_ORDER_MARK_ID,
        XML_DECLARATION,
        FORMAT_PRETTY_PRINT_1ST_LEVEL_ID,
        WELL_FORMED_ID,
        FEATURE_COUNT
    };

    struct Frame;
    class FrameStack;

    static int featureIndex(const XMLCh* name);
    bool getFeature(int featureId) const { return (fFeatures & (1u << featureId)) != 0; }
    void setFeature(int featureId, bool value);

    // The walk: startNode writes what comes before a node's children and
    // pushes a frame when there are children to write; endNode writes what
    // comes after them.
    void startNode(FrameStack& stack, const DOMNode* node, int level);
    void endNode(const Frame& frame);
    void startElement(FrameStack& stack, const DOMNode* node, int level);
    void writeAttributes(const DOMNode* element, XMLSize_t bindingMark);
    // An attribute's value as one text, or (text null) as its children
    // when entity references among them are written as they are.
    struct AttrValue {
        const XMLCh* text;
        XMLSize_t len;
    };
    AttrValue attrValueOf(const DOMNode* attr) const;
    void writeAttrValue(const DOMNode* attr, const AttrValue& value);
    void writeText(const DOMNode* node, int level);
    void writeCDATA(const DOMNode* node);
    void writeCDATAPiece(const DOMNode* node, const XMLCh* piece, XMLSize_t len);
    void writeDocType(const DOMNode* node, int level);
    void writeEntity(const DOMNode* node, int level);
    void writeXMLDecl(const DOMNode* doc);
    void writeBOM();

    // With "well-formed" on, each of these reports a node whose markup
    // (CDATA, comment, PI, DOCTYPE) or binding cannot be written so that it
    // reads back to the node (an error), and answers whether it may be
    // written. Characters of text and attribute values that cannot be
    // written are left out by the formatter, which counts them for the same
    // report.
    bool charsAllowed(const DOMNode* node, const XMLCh* data, XMLSize_t len);
    bool commentAllowed(const DOMNode* node);
    bool piAllowed(const DOMNode* node);
    bool bindingAllowed(const DOMNode* node, const XMLCh* prefix, const XMLCh* uri,
                        XMLSize_t bindingMark, bool& alreadyWritten);
    bool refuse(const DOMNode* node, XMLDOMMsg::Codes why);

    // Names written straight into the formatter's buffer when the encoding
    // allows: "<" name (or "</" name, or " " name "=\"") followed by tail.
    inline void writeName(const char* lead, XMLSize_t leadLen, const XMLCh* name, const char* tail,
                          XMLSize_t tailLen);
    void writeNameSlow(const char* lead, XMLSize_t leadLen, const XMLCh* name, const char* tail,
                       XMLSize_t tailLen);
    void markup(const XMLCh* text);
    void markup(const XMLCh* text, XMLSize_t len);
    void printNewLine();
    void printIndent(int level);
    void startLine(int level);

    DOMNodeFilter::FilterAction askFilter(const DOMNode* const node) const;

    // Namespace bindings of the elements being written, innermost last: an
    // element's own are those above the count its frame saved. Bindings whose
    // prefixes hash to the same bucket are chained from it, newest first, so
    // that the innermost binding of a prefix is the first one found. The
    // buckets (a power of two) grow with the bindings, so that elements with
    // very many declarations do not make every look-up a long walk.
    struct Binding {
        const XMLCh* prefix;
        const XMLCh* uri;
        // Another text found equal to uri, so that the next comparison with
        // it is one of addresses (emptied when application code has run).
        const XMLCh* alias;
        XMLSize_t nextInBucket;  // index + 1 of the next older binding; 0 ends the chain
        unsigned int hash;
    };
    enum { kInitialBindingBuckets = 64 };
    unsigned int prefixHash(const XMLCh* prefix) const
    {
        XMLSize_t len;
        return static_cast<unsigned int>(SeededStringHasher::hashText(prefix, len, fHashSeed));
    }
    // The index + 1 of the innermost binding of the prefix, 0 when there is none.
    XMLSize_t findBinding(const XMLCh* prefix) const;
    // Whether the innermost binding of the prefix is to uri.
    bool isBoundTo(const XMLCh* prefix, const XMLCh* uri);
    void recordBinding(const XMLCh* prefix, const XMLCh* uri);
    void writeNamespaceDecl(const XMLCh* prefix, const XMLCh* uri);
    void popBindings(XMLSize_t mark);
    void growBindingBuckets();
    void clearBindings();

    unsigned int fFeatures;
    XMLCh* fNewLine;
    DOMErrorHandler* fErrorHandler;
    DOMLSSerializerFilter* fFilter;
    const XMLCh* fDocumentVersion;
    bool fXML11;
    // The process's hash seed, fetched once: prefixes come from documents,
    // which could otherwise be built to put every binding into one chain.
    std::uint64_t fHashSeed;
    DOMStringListImpl* fSupportedParameters;
    const XMLCh* fEncodingUsed;
    const XMLCh* fNewLineUsed;
    XMLSize_t fNewLineUsedLen;
    XMLFormatter* fFormatter;
    int fErrorCount;
    int fCurrentLine;
    bool fLineFeedInTextNodePrinted;
    unsigned int fLastWhiteSpaceInTextNode;
    // Names already turned into output bytes during this write, by address:
    // a name's text does not change while the tree is written, unless a
    // filter, an error handler or a target runs application code, which
    // empties the cache (or, for a filter, keeps it off).
    struct CachedName {
        const XMLCh* name;
        XMLSize_t len;
        XMLByte bytes[32];
    };
    enum { kNameCacheSize = 1024, kCachedNameMax = 32 };
    const CachedName* fillCachedName(CachedName& entry, const XMLCh* name);
    void clearNameCache();
    CachedName fNameCache[kNameCacheSize];
    XMLSize_t fNameCacheFlushes;
    // Whether the target is one of the library's own, which run no
    // application code: the cache then outlives the handing over of bytes.
    bool fTargetIsOwn;
    Binding* fBindings;
    XMLSize_t fBindingCount;
    XMLSize_t fBindingCapacity;
    XMLSize_t* fBindingBuckets;
    XMLSize_t fBindingBucketCount;
    XMLSize_t fInitialBuckets[kInitialBindingBuckets];
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
