// The first difference between two DOM trees, as a short description with
// the path to the node; empty when they are the same. Strict: node kinds,
// every name part, values, the attributes in map order with their
// specified and ID flags and type names, and the exact split of text into
// nodes. Used to check that two ways of building a tree agree.
#ifndef TARKELC_TESTS_DOMTREEDIFF_HPP
#define TARKELC_TESTS_DOMTREEDIFF_HPP

#include "TextHelpers.hpp"

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/DOMNode.hpp>
#include <tarkelc/dom/DOMTypeInfo.hpp>

#include <string>
#include <utility>
#include <vector>

namespace tarkelc_tests {

namespace domdiff {

// The differences of two nodes apart from their children.
inline std::string ownDifference(const tarkelc::DOMNode* a, const tarkelc::DOMNode* b)
{
    using tarkelc::DOMNode;
    if (a->getNodeType() != b->getNodeType())
        return "node kinds differ";
    const std::pair<const char*, std::pair<const tarkelc::XMLCh*, const tarkelc::XMLCh*>> parts[] = {
        {"name", {a->getNodeName(), b->getNodeName()}},
        {"namespace", {a->getNamespaceURI(), b->getNamespaceURI()}},
        {"prefix", {a->getPrefix(), b->getPrefix()}},
        {"local name", {a->getLocalName(), b->getLocalName()}},
        {"value", {a->getNodeValue(), b->getNodeValue()}},
    };
    for (const auto& part : parts) {
        if (u16(part.second.first) != u16(part.second.second))
            return std::string(part.first) + "s differ: " + ascii(part.second.first) + " / "
                   + ascii(part.second.second);
    }
    const tarkelc::DOMNamedNodeMap* am = a->getAttributes();
    const tarkelc::DOMNamedNodeMap* bm = b->getAttributes();
    if ((am == nullptr) != (bm == nullptr))
        return "one node has an attribute map";
    if (!am)
        return std::string();
    if (am->getLength() != bm->getLength())
        return "attribute counts differ: " + std::to_string(am->getLength()) + " / "
               + std::to_string(bm->getLength());
    for (tarkelc::XMLSize_t i = 0; i < am->getLength(); ++i) {
        const DOMNode* x = am->item(i);
        const DOMNode* y = bm->item(i);
        const std::string own = ownDifference(x, y);
        const std::string where = "attribute " + std::to_string(i) + " (" + ascii(x->getNodeName()) + ")";
        if (!own.empty())
            return where + ": " + own;
        const auto* ax = static_cast<const tarkelc::DOMAttr*>(x);
        const auto* ay = static_cast<const tarkelc::DOMAttr*>(y);
        if (ax->getSpecified() != ay->getSpecified())
            return where + ": specified flags differ";
        if (ax->isId() != ay->isId())
            return where + ": ID flags differ";
        const tarkelc::DOMTypeInfo* tx = ax->getSchemaTypeInfo();
        const tarkelc::DOMTypeInfo* ty = ay->getSchemaTypeInfo();
        if ((tx == nullptr) != (ty == nullptr)
            || (tx && u16(tx->getTypeName()) != u16(ty->getTypeName())))
            return where + ": type names differ";
        if (static_cast<const DOMNode*>(ax->getOwnerElement()) != a
            || static_cast<const DOMNode*>(ay->getOwnerElement()) != b)
            return where + ": owner element wrong";
    }
    return std::string();
}

} // namespace domdiff

inline std::string treeDifference(const tarkelc::DOMNode* a, const tarkelc::DOMNode* b,
                                  const std::string& path = "/")
{
    int index = 0;
    while (a || b) {
        const std::string here = path + std::to_string(index);
        if (!a || !b)
            return here + ": a node is missing on the " + (a ? "right" : "left");
        const std::string own = domdiff::ownDifference(a, b);
        if (!own.empty())
            return here + " (" + ascii(a->getNodeName()) + "): " + own;
        const std::string below = treeDifference(a->getFirstChild(), b->getFirstChild(), here + "/");
        if (!below.empty())
            return below;
        a = a->getNextSibling();
        b = b->getNextSibling();
        ++index;
    }
    return std::string();
}

} // namespace tarkelc_tests

#endif
