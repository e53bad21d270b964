// Shared by the library's DOM modes: building a tree from memory and counting it.
// Include after the generated header that brings in the DOM and parser headers.
#ifndef TARKELC_BENCH_DOM_SUPPORT_HPP
#define TARKELC_BENCH_DOM_SUPPORT_HPP

#include "harness.hpp"

namespace bench {

// The DOM parser with namespaces on (its default is off) and no validation.
inline tarkelc::TarkelDOMParser* parseTree(const Input& in)
{
    using namespace tarkelc;
    // The caller owns the returned parser and must keep it while using the tree, since the
    // document goes with it. On the failures handled below it is deleted before ModeError leaves.
    TarkelDOMParser* parser = new TarkelDOMParser(nullptr, XMLPlatformUtils::fgMemoryManager, nullptr);
    parser->setDoNamespaces(true);
    MemBufInputSource src(in.data, in.size, "bench.xml", false, XMLPlatformUtils::fgMemoryManager);
    // The parser reads in.data itself rather than a copy, so the buffer must outlive the parse.
    src.setCopyBufToStream(false);
    try {
        parser->parse(src);
    } catch (const SAXParseException& e) {
        delete parser;
        throw ModeError("tarkelc: " + narrow(e.getMessage()) + " at line " +
                        std::to_string(e.getLineNumber()));
    } catch (const XMLException& e) {
        delete parser;
        throw ModeError("tarkelc: " + narrow(e.getMessage()));
    }
    // walkTree starts from the root without testing the document pointer, so a parse that returns
    // normally without a root is turned into an error here.
    if (!parser->getDocument() || !parser->getDocument()->getDocumentElement()) {
        delete parser;
        throw ModeError("tarkelc: the parse gave no document element");
    }
    return parser;
}

inline bool isXmlnsNamespace(const char16_t* uri)
{
    static const char16_t xmlns[] = u"http://www.w3.org/2000/xmlns/";
    if (!uri)
        return false;
    const char16_t* p = xmlns;
    // Stops at the first difference or at either terminator. A URI that ends early mismatches on
    // its own zero, so nothing is read past it, and a longer one fails the final test.
    while (*p && *p == *uri)
        ++p, ++uri;
    return *p == 0 && *uri == 0;
}

// Walks in document order using only the tree's links, so depth costs neither recursion nor a
// stack. Comments and processing instructions are passed over without being counted.
inline Counts walkTree(const tarkelc::DOMDocument* doc)
{
    using namespace tarkelc;
    Counts c;
    const DOMNode* root = doc->getDocumentElement();
    const DOMNode* n = root;
    while (n) {
        switch (n->getNodeType()) {
        case DOMNode::ELEMENT_NODE: {
            ++c.elements;
            const DOMNamedNodeMap* attrs = n->getAttributes();
            const XMLSize_t count = attrs ? attrs->getLength() : 0;
            for (XMLSize_t i = 0; i < count; ++i) {
                const DOMNode* a = attrs->item(i);
                // Declarations are told by namespace, not by prefix, which relies on parseTree
                // turning namespaces on.
                if (isXmlnsNamespace(a->getNamespaceURI())) {
                    ++c.nsDecls;
                } else {
                    ++c.attributes;
                    c.attrChars += utf8Bytes(a->getNodeValue());
                }
            }
            break;
        }
        case DOMNode::TEXT_NODE:
        case DOMNode::CDATA_SECTION_NODE:
            c.chars += utf8Bytes(n->getNodeValue());
            break;
        default:
            break;
        }
        if (n->getFirstChild()) {
            n = n->getFirstChild();
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling. In <a><b>x</b><c/></a>, the text x
        // leads up to b and on to c; from c the climb reaches the root and the walk ends, so the
        // root's own siblings are never visited.
        while (n && n != root && !n->getNextSibling())
            n = n->getParentNode();
        n = (n && n != root) ? n->getNextSibling() : nullptr;
    }
    return c;
}

} // namespace bench

#endif
