// What a scanner reports about a document's content: the document's start
// and end, its XML declaration, elements, character data, comments,
// processing instructions and the bounds of general entities. The parsers
// implement it and turn the calls into SAX events or DOM nodes.
#ifndef TARKELC_XMLDOCUMENTHANDLER_HPP
#define TARKELC_XMLDOCUMENTHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class XMLAttr;
class XMLElementDecl;
class XMLEntityDecl;
template <class TElem> class RefVectorOf;

class TARKELC_EXPORT XMLDocumentHandler {
public:
    virtual ~XMLDocumentHandler() {}

    // cdataSection is set when the text came from a CDATA section.
    virtual void docCharacters(const XMLCh* chars, XMLSize_t length, bool cdataSection) = 0;
    virtual void docComment(const XMLCh* comment) = 0;
    virtual void docPI(const XMLCh* target, const XMLCh* data) = 0;
    virtual void endDocument() = 0;
    // prefix is the element's prefix, null without namespaces.
    virtual void endElement(const XMLElementDecl& elemDecl, unsigned int uriId, bool isRoot,
                            const XMLCh* prefixName = nullptr) = 0;
    // The replacement text of a general entity ended.
    virtual void endEntityReference(const XMLEntityDecl& entDecl) = 0;
    // White space in element-only content or outside the root element.
    virtual void ignorableWhitespace(const XMLCh* chars, XMLSize_t length, bool cdataSection) = 0;
    // Called before every parse.
    virtual void resetDocument() = 0;
    virtual void startDocument() = 0;
    // Only the first attrCount entries of attrList belong to this element;
    // the list is the scanner's and is valid during the call only.
    virtual void startElement(const XMLElementDecl& elemDecl, unsigned int uriId,
                              const XMLCh* prefixName, const RefVectorOf<XMLAttr>& attrList,
                              XMLSize_t attrCount, bool isEmpty, bool isRoot) = 0;
    // The replacement text of a general entity begins.
    virtual void startEntityReference(const XMLEntityDecl& entDecl) = 0;
    // actualEncodingStr is the encoding actually in use.
    virtual void XMLDecl(const XMLCh* versionStr, const XMLCh* encodingStr,
                         const XMLCh* standaloneStr, const XMLCh* actualEncodingStr) = 0;

protected:
    XMLDocumentHandler() {}

private:
    XMLDocumentHandler(const XMLDocumentHandler&) = delete;
    XMLDocumentHandler& operator=(const XMLDocumentHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
