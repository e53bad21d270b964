// A collection of nodes reachable by name (attributes, entities, notations).
#ifndef TARKELC_DOMNAMEDNODEMAP_HPP
#define TARKELC_DOMNAMEDNODEMAP_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Gives access to a set of nodes by name, by namespace URI and local name, or by position.
// Positions serve for enumeration only, since the DOM standard gives such a map no particular
// order.
class DOMNode;

class TARKELC_EXPORT DOMNamedNodeMap {
public:
    virtual ~DOMNamedNodeMap() {}

    // By the DOM standard, a node already stored under the same name is replaced and returned;
    // otherwise the result is null.
    virtual DOMNode* setNamedItem(DOMNode* arg) = 0;
    virtual DOMNode* item(XMLSize_t index) const = 0;
    virtual DOMNode* getNamedItem(const XMLCh* name) const = 0;
    virtual XMLSize_t getLength() const = 0;
    virtual DOMNode* removeNamedItem(const XMLCh* name) = 0;
    virtual DOMNode* getNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) const = 0;
    virtual DOMNode* setNamedItemNS(DOMNode* arg) = 0;
    virtual DOMNode* removeNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) = 0;

protected:
    DOMNamedNodeMap() {}

private:
    DOMNamedNodeMap(const DOMNamedNodeMap&) = delete;
    DOMNamedNodeMap& operator=(const DOMNamedNodeMap&) = delete;
};

} // namespace tarkelc_3_1

#endif
