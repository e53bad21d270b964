// The general way a DOM parser builds an element and its attributes, which
// its fast paths must match: through the node factories without name
// hints, with the names as the scanner gives them, and attributes placed in
// the map one at a time by its unchecked setters. setGeneralPathOnly makes
// the parser build every element so (tests and fuzzing compare the two
// trees); debug builds check each element the fast paths made against it.
#ifndef TARKELC_DOMPARSERGENERALPATH_HPP
#define TARKELC_DOMPARSERGENERALPATH_HPP

#include <tarkelc/util/RefVectorOf.hpp>

namespace tarkelc_3_1 {

class AbstractDOMParser;
class DOMElement;
class DOMElementImpl;
class XMLAttr;
class XMLElementDecl;

class DOMParserGeneralPath {
public:
    // The element of a start tag, with its attributes, for parser's
    // current document.
    static DOMElementImpl* makeTag(AbstractDOMParser& parser, const XMLElementDecl& elemDecl,
                                   unsigned int urlId, const XMLCh* elemPrefix,
                                   const RefVectorOf<XMLAttr>& attrList, XMLSize_t attrCount,
                                   bool doNamespaces);
#ifndef NDEBUG
    // The element's names and attributes are those the general way would
    // give it.
    static bool agrees(const AbstractDOMParser& parser, const DOMElementImpl* elemImpl,
                       const XMLElementDecl& elemDecl, unsigned int urlId, const XMLCh* elemPrefix,
                       const RefVectorOf<XMLAttr>& attrList, XMLSize_t attrCount,
                       bool doNamespaces);
#endif

private:
    DOMParserGeneralPath() = delete;
    static DOMElement* makeElement(AbstractDOMParser& parser, const XMLElementDecl& elemDecl,
                                   unsigned int urlId, const XMLCh* elemPrefix, bool doNamespaces);
    static void addAttributes(AbstractDOMParser& parser, const RefVectorOf<XMLAttr>& attrList,
                              XMLSize_t attrCount, DOMElementImpl* elemImpl, bool doNamespaces);
};

} // namespace tarkelc_3_1

#endif
