// libxml2: SAX 2 callbacks, the tree built by xmlReadMemory, and xmlDocDumpMemory.
#include "harness.hpp"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>

namespace bench {
namespace {

// Deep documents need XML_PARSE_HUGE (the default depth limit is 256).
constexpr int kTreeOptions = XML_PARSE_HUGE;
// The SAX mode also substitutes entities, so that attribute values reach the
// callbacks decoded (otherwise "&amp;" arrives as "&#38;" for a later pass).
constexpr int kSaxOptions = XML_PARSE_HUGE | XML_PARSE_NOENT;

// The libxml2 calls below take the length as an int. A size of exactly INT_MAX passes; one byte
// more throws here, before the cast could turn it into a negative or truncated length.
int intSize(const Input& in)
{
    if (in.size > static_cast<std::size_t>(INT_MAX))
        throw ModeError("libxml2 takes at most INT_MAX bytes from memory");
    return static_cast<int>(in.size);
}

// What an application does with the events: the UTF-8 bytes of every
// attribute value and character run.
struct SaxCounter {
    Counts c;

    // Static, because libxml2 calls it through a plain C function pointer; the counter comes back
    // through the user pointer. Namespace declarations arrive apart from the attributes, and the
    // unnamed int is the number of defaulted attributes, already included in nbAttributes. Values
    // are not zero-terminated, so a length is end minus start: for the second attribute (i = 1)
    // that is slot 9 minus slot 8.
    static void start(void* user, const xmlChar*, const xmlChar*, const xmlChar*, int nbNamespaces,
                      const xmlChar**, int nbAttributes, int, const xmlChar** attributes)
    {
        Counts& c = static_cast<SaxCounter*>(user)->c;
        ++c.elements;
        c.nsDecls += static_cast<std::uint64_t>(nbNamespaces);
        c.attributes += static_cast<std::uint64_t>(nbAttributes);
        // Five pointers per attribute: local name, prefix, URI, value, value end.
        for (int i = 0; i < nbAttributes; ++i)
            c.attrChars += static_cast<std::uint64_t>(attributes[i * 5 + 4] - attributes[i * 5 + 3]);
    }
    // One run of text may arrive in several calls; summing the lengths makes the total independent
    // of how it was split.
    static void text(void* user, const xmlChar*, int len)
    {
        static_cast<SaxCounter*>(user)->c.chars += static_cast<std::uint64_t>(len);
    }
};

// Only the calls: elements, attributes and declarations, and text callbacks.
struct SaxCallCounter {
    Counts c;

    static void start(void* user, const xmlChar*, const xmlChar*, const xmlChar*, int nbNamespaces,
                      const xmlChar**, int nbAttributes, int, const xmlChar**)
    {
        Counts& c = static_cast<SaxCallCounter*>(user)->c;
        ++c.elements;
        c.nsDecls += static_cast<std::uint64_t>(nbNamespaces);
        c.attributes += static_cast<std::uint64_t>(nbAttributes);
    }
    // Here chars counts callbacks, not bytes, so it depends on how the parser splits the text and
    // is not comparable with SaxCounter's figure.
    static void text(void* user, const xmlChar*, int) { ++static_cast<SaxCallCounter*>(user)->c.chars; }
};

// Counter must offer static start and text functions with libxml2's callback signatures and a
// Counts member c.
template <class Counter>
class LibxmlSaxMode : public Mode {
public:
    LibxmlSaxMode()
    {
        xmlInitParser();
        // Callbacks left null are skipped by the parser, so comments, processing instructions and
        // the like are not reported.
        std::memset(&sax_, 0, sizeof sax_);
        // Without this mark libxml2 takes the table for a SAX 1 one and does not call
        // startElementNs.
        sax_.initialized = XML_SAX2_MAGIC;
        sax_.startElementNs = &Counter::start;
        sax_.characters = &Counter::text;
        // Whitespace judged ignorable has a callback of its own; sending it to the same function
        // keeps it in the text count.
        sax_.ignorableWhitespace = &Counter::text;
        sax_.cdataBlock = &Counter::text;
    }

    // The counter lives for one parse, and last_ is set only on success: after a throw, counts()
    // still gives the result of the last good run.
    void run(const Input& in) override
    {
        Counter counter;
        xmlParserCtxtPtr ctxt =
            xmlCreateMemoryParserCtxt(reinterpret_cast<const char*>(in.data), intSize(in));
        if (!ctxt)
            throw ModeError("xmlCreateMemoryParserCtxt failed");
        xmlCtxtUseOptions(ctxt, kSaxOptions);
        // The context owns its handler structure and frees it, so the contents are copied in
        // rather than the pointer replaced. This follows xmlCtxtUseOptions, which can edit that
        // structure for some options.
        std::memcpy(ctxt->sax, &sax_, sizeof sax_);
        ctxt->userData = &counter;
        xmlParseDocument(ctxt);
        // Read before the context is freed. Freeing comes before the check so that a malformed
        // document does not leak the context.
        bool ok = ctxt->wellFormed;
        xmlFreeParserCtxt(ctxt);
        if (!ok)
            throw ModeError("libxml2: the document is not well-formed");
        last_ = counter.c;
    }
    Counts counts() override { return last_; }

private:
    xmlSAXHandler sax_;
    Counts last_;
};

// The caller owns the returned tree and must release it with xmlFreeDoc. The name serves as the
// document's URL; no such file is read.
xmlDocPtr readTree(const Input& in)
{
    xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(in.data), intSize(in), "bench.xml",
                                  nullptr, kTreeOptions);
    if (!doc)
        throw ModeError("libxml2: xmlReadMemory failed");
    return doc;
}

const char* str(const xmlChar* s)
{
    return reinterpret_cast<const char*>(s);
}

// Walks in document order through the parent and sibling links instead of recursing, so deep
// documents do not use up the call stack. Without a root the counts stay as constructed.
Counts walk(xmlDocPtr doc)
{
    Counts c;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    xmlNodePtr n = root;
    while (n) {
        if (n->type == XML_ELEMENT_NODE) {
            ++c.elements;
            // The tree keeps namespace declarations in nsDef, outside properties, so neither loop
            // counts the other's items.
            for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
                ++c.nsDecls;
            for (xmlAttrPtr a = n->properties; a; a = a->next) {
                ++c.attributes;
                // An attribute value is a list of child nodes, not one string, so its length is
                // the sum over them.
                for (xmlNodePtr t = a->children; t; t = t->next)
                    if (t->content)
                        c.attrChars += std::strlen(str(t->content));
            }
        } else if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content) {
            c.chars += std::strlen(str(n->content));
        }
        // Only elements are entered. The children of an entity reference node belong to the
        // entity's declaration, and from there the parent links would not lead back to this
        // element.
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        // Climbs to the nearest node with a next sibling, but never above root. In
        // <a><b>x</b><c/></a> the text x leads up to b and on to c; from c it reaches a, which
        // ends the walk before anything that follows the root element.
        while (n && n != root && !n->next)
            n = n->parent;
        n = (n && n != root) ? n->next : nullptr;
    }
    return c;
}

// run() leaves the tree in doc_ for counts(), and finish() frees it. Call finish() before the next
// run(), which overwrites the pointer.
class LibxmlDomMode : public Mode {
public:
    LibxmlDomMode() { xmlInitParser(); }
    ~LibxmlDomMode() override { finish(); }
    void run(const Input& in) override { doc_ = readTree(in); }
    void finish() override
    {
        if (doc_)
            xmlFreeDoc(doc_);
        // Lets the destructor call finish() again after an explicit call without freeing twice.
        doc_ = nullptr;
    }
    Counts counts() override { return walk(doc_); }

protected:
    xmlDocPtr doc_ = nullptr;
};

// Keeps one tree for its whole life, while the output buffer lasts from run() to finish().
class LibxmlDumpMode : public Mode {
public:
    LibxmlDumpMode() { xmlInitParser(); }
    ~LibxmlDumpMode() override
    {
        finish();
        if (doc_)
            xmlFreeDoc(doc_);
    }
    // Its output keeps the document's encoding, which the recount (expat) must know.
    bool accepts(const Input& in) const override { return expatEncoding(in); }
    // Parsing happens here, so run() does nothing but serialize. Later calls keep the first tree
    // whatever input they get, so one object stays with one input.
    void prepare(const Input& in) override
    {
        if (!doc_)
            doc_ = readTree(in);
    }
    void run(const Input&) override
    {
        xmlDocDumpMemory(doc_, &out_, &size_);
        if (!out_)
            throw ModeError("libxml2: xmlDocDumpMemory failed");
    }
    void finish() override
    {
        // The buffer was allocated by libxml2 and must go back through its own xmlFree.
        if (out_)
            xmlFree(out_);
        out_ = nullptr;
    }
    // Needs the buffer of the last run, so it must come before finish().
    Counts counts() override { return recount(out_, static_cast<std::size_t>(size_)); }

private:
    xmlDocPtr doc_ = nullptr;
    xmlChar* out_ = nullptr;
    int size_ = 0;
};

// A DTD-validating parse from memory: the external subset loaded from
// beside the document (the file's path is the base URL), every element
// validated, defaults added, entities substituted, as the library's DTD
// mode reports them. libxml2 validates while it builds its tree.
class LibxmlDtdMode : public LibxmlDomMode {
public:
    bool accepts(const Input& in) const override { return in.isUTF8; }
    // Inherits counts() and finish(). The tree goes into doc_ before the checks, so when an
    // invalid document throws, finish() or the destructor still frees it.
    void run(const Input& in) override
    {
        xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
        if (!ctxt)
            throw ModeError("xmlNewParserCtxt failed");
        doc_ = xmlCtxtReadMemory(ctxt, reinterpret_cast<const char*>(in.data), intSize(in), in.path.c_str(),
                                 nullptr, kDtdOptions);
        // An invalid but well-formed document still yields a tree, so validity must be taken from
        // the context, before that is freed.
        const bool valid = ctxt->valid && ctxt->wellFormed;
        xmlFreeParserCtxt(ctxt);
        if (!doc_)
            throw ModeError("libxml2: xmlCtxtReadMemory failed");
        if (!valid)
            throw ModeError("libxml2: the document is not valid");
    }

private:
    static constexpr int kDtdOptions =
        XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID | XML_PARSE_DTDATTR | XML_PARSE_NOENT | XML_PARSE_HUGE;
};

// Both SAX entries run the same parse and differ only in the counter plugged in.
Register<LibxmlSaxMode<SaxCounter>> regSax("libxml2-sax", Group::Parse, false);
Register<LibxmlSaxMode<SaxCallCounter>> regSaxCalls("libxml2-sax-calls", Group::Parse, false);
Register<LibxmlDomMode> regDom("libxml2-dom", Group::Parse, true);
Register<LibxmlDumpMode> regDump("libxml2-serialize", Group::Serialize, false);
Register<LibxmlDtdMode> regDtd("libxml2-dtd", Group::Parse, false);

} // namespace
} // namespace bench
