// Fuzzes DOM building and serialization: a document is parsed into a DOM
// tree, written out as text, and the text parsed again. Besides memory
// safety, leaks and hangs, a well-formed document must come back as the same
// tree (node kinds, names, namespaces, values, attributes), and what the
// serializer writes must always be well formed.
#include "FuzzSupport.hpp"

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMConfiguration.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/dom/DOMLSSerializer.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/DOMNode.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <memory>
#include <string>

using namespace tarkelc;
using tarkelc_fuzz::Input;

namespace {

// Parses the input into a tree, serializes it, parses that text again and compares the two trees.
// The first input byte chooses the options: bit 1 turns namespaces off, bit 2 asks for pretty
// printing and bit 4 leaves out the XML declaration where allowed. Both parses share the same
// parser setup and each has its own error counter. Input that does not parse cleanly ends the run
// quietly, but once a tree has been accepted, a failure to serialize it or to read it back aborts
// the process.
class CountingErrors : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override { ++fErrors; }
    void fatalError(const SAXParseException&) override { ++fErrors; }
    void resetErrors() override { fErrors = 0; }
    int fErrors = 0;
};

// Null becomes an empty string, so same treats a missing name, URI or value as equal to an empty
// one.
std::u16string str(const XMLCh* s)
{
    return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string();
}

bool same(const XMLCh* a, const XMLCh* b)
{
    return str(a) == str(b);
}

// The first difference between two trees, or an empty text.
std::string difference(const DOMNode* a, const DOMNode* b)
{
    // Siblings are handled by the loop and children by recursion, so stack use grows with the
    // depth of the tree, not its width. The loop ends when both lists run out together; if one is
    // longer, a node is missing.
    while (a || b) {
        if (!a || !b)
            return "a node is missing";
        if (a->getNodeType() != b->getNodeType())
            return "node kinds differ";
        if (!same(a->getNodeName(), b->getNodeName()))
            return "node names differ";
        if (!same(a->getNamespaceURI(), b->getNamespaceURI()))
            return "namespace URIs differ";
        if (!same(a->getLocalName(), b->getLocalName()))
            return "local names differ";
        if (a->getNodeType() != DOMNode::ELEMENT_NODE && !same(a->getNodeValue(), b->getNodeValue()))
            return "node values differ";
        const DOMNamedNodeMap* am = a->getAttributes();
        const DOMNamedNodeMap* bm = b->getAttributes();
        // Catches a map on one side only; after this check am and bm are either both null or both
        // set.
        if ((am == nullptr) != (bm == nullptr))
            return "one node has attributes";
        if (am) {
            if (am->getLength() != bm->getLength())
                return "attribute counts differ";
            // Attributes are looked up by name, so their order may differ: a="1" b="2" equals
            // b="2" a="1". As the counts are equal, finding each name of one map in the other is
            // enough.
            for (XMLSize_t i = 0; i < am->getLength(); ++i) {
                const DOMNode* attr = am->item(i);
                const DOMNode* other = bm->getNamedItem(attr->getNodeName());
                if (!other)
                    return "an attribute is missing";
                if (!same(attr->getNodeValue(), other->getNodeValue()))
                    return "attribute values differ";
                if (!same(attr->getNamespaceURI(), other->getNamespaceURI()))
                    return "attribute namespaces differ";
            }
        }
        const std::string below = difference(a->getFirstChild(), b->getFirstChild());
        if (!below.empty())
            return below;
        a = a->getNextSibling();
        b = b->getNextSibling();
    }
    return std::string();
}

// The parser is given the address of errors, so the counter must outlive it. The callers declare
// the counter first, which makes it the last to be destroyed.
std::unique_ptr<TarkelDOMParser> makeParser(bool namespaces, CountingErrors& errors)
{
    std::unique_ptr<TarkelDOMParser> parser(new TarkelDOMParser());
    parser->useScanner(XMLUni::fgWFXMLScanner);
    parser->setDoNamespaces(namespaces);
    parser->setErrorHandler(&errors);
    // Parsing stops at the first fatal error, as one error is enough to give up on the document.
    parser->setExitOnFirstFatalError(true);
    return parser;
}

// length is in bytes, whatever the encoding. A null encoding leaves it to the parser to work out.
// The callers never release the returned document and keep its parser alive for as long as they
// use it.
DOMDocument* parse(TarkelDOMParser& parser, const XMLByte* bytes, XMLSize_t length,
                   const XMLCh* encoding)
{
    MemBufInputSource src(bytes, length, "fuzz-input");
    if (encoding)
        src.setEncoding(encoding);
    try {
        parser.parse(src);
    } catch (const OutOfMemoryException&) {
        // Running out of memory is no broken invariant, so it is passed on to the caller, unlike
        // an XMLException, which aborts.
        throw;
    } catch (const XMLException&) {
        tarkelc_fuzz::fail("an XMLException escaped parse()", __FILE__, __LINE__);
    }
    return parser.getDocument();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tarkelc_fuzz::initOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarkelc_fuzz::initOnce();
    Input in(data, size);
    // An empty input reads as option byte 0 with an empty document. A value of 6 means namespaces
    // on, pretty printing, and no declaration unless the document is XML 1.1.
    const std::uint8_t opts = in.byte();
    const std::string doc = in.all();
    const bool namespaces = !(opts & 1);

    CountingErrors errors;
    auto parser = makeParser(namespaces, errors);
    DOMDocument* tree = parse(*parser, reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), nullptr);
    // Only a document that parsed without errors and has a root element can be expected to survive
    // the round trip.
    if (errors.fErrors != 0 || !tree || !tree->getDocumentElement())
        return 0;

    DOMLSSerializer* writer = DOMImplementation::getImplementation()->createLSSerializer();
    if (opts & 2)
        writer->getDomConfig()->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
    // Without the declaration the text is read as XML 1.0, so only a 1.0
    // document may leave it out.
    const XMLCh v11[] = {u'1', u'.', u'1', 0};
    if ((opts & 4) && !XMLString::equals(tree->getXmlVersion(), v11))
        writer->getDomConfig()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
    XMLCh* text = nullptr;
    try {
        text = writer->writeToString(tree);
    } catch (const OutOfMemoryException&) {
        // The serializer is not held by a smart pointer, so it is released by hand before the
        // exception goes on; the parser cleans up after itself.
        writer->release();
        throw;
    }
    // The text does not depend on the serializer any more and is released separately below.
    writer->release();
    FUZZ_CHECK(text != nullptr);

    // The text is UTF-16 in host order, without a byte order mark.
    CountingErrors againErrors;
    auto again = makeParser(namespaces, againErrors);
    // The encoding is named because the text has no byte order mark to reveal it. stringLen counts
    // units, so 10 units are passed as 20 bytes.
    DOMDocument* copy = parse(*again, reinterpret_cast<const XMLByte*>(text),
                              XMLString::stringLen(text) * sizeof(XMLCh), XMLUni::fgUTF16LEncodingString);
    if (againErrors.fErrors != 0 || !copy) {
        XMLString::release(&text);
        tarkelc_fuzz::fail("the serializer wrote a document that does not parse", __FILE__, __LINE__);
    }
    // The source reads straight from this buffer, so it is released only after the second parse
    // has returned.
    XMLString::release(&text);
    // Pretty printing adds white space text, so only a plain write must give
    // the same tree back.
    if (!(opts & 2)) {
        // Starting at the document's first child also covers comments and processing instructions
        // outside the root element. The document nodes themselves are not compared.
        const std::string diff = difference(tree->getFirstChild(), copy->getFirstChild());
        if (!diff.empty())
            tarkelc_fuzz::fail(("round trip changed the tree: " + diff).c_str(), __FILE__, __LINE__);
    }
    return 0;
}
