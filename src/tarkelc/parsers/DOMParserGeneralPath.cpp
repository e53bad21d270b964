#include <tarkelc/parsers/DOMParserGeneralPath.hpp>

#include <tarkelc/dom/impl/DOMAttrMapImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMElementImpl.hpp>
#include <tarkelc/dom/impl/DOMNodeIDMap.hpp>
#include <tarkelc/dom/impl/DOMParsedNodes.hpp>
#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/parsers/AbstractDOMParser.hpp>
#include <tarkelc/parsers/DOMParserNodeNames.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {
const XMLCh kXmlns[] = u"xmlns";
} // namespace

DOMElementImpl* DOMParserGeneralPath::makeTag(AbstractDOMParser& parser,
                                              const XMLElementDecl& elemDecl,
                                              const unsigned int urlId,
                                              const XMLCh* const elemPrefix,
                                              const RefVectorOf<XMLAttr>& attrList,
                                              const XMLSize_t attrCount, const bool doNamespaces)
{
    DOMElementImpl* elemImpl =
        static_cast<DOMElementImpl*>(makeElement(parser, elemDecl, urlId, elemPrefix, doNamespaces));
    if (attrCount)
        addAttributes(parser, attrList, attrCount, elemImpl, doNamespaces);
    return elemImpl;
}


// The element as the scanner names it, through the factories.
DOMElement* DOMParserGeneralPath::makeElement(AbstractDOMParser& parser,
                                              const XMLElementDecl& elemDecl,
                                              const unsigned int urlId,
                                              const XMLCh* const elemPrefix,
                                              const bool doNamespaces)
{
    if (!doNamespaces)
        return parser.createElement(elemDecl.getFullName());
    const XMLCh* local = elemDecl.getBaseName();
    if (urlId == parser.fCore.scanner()->getEmptyNamespaceId())
        return parser.createElementNS(nullptr, nullptr, local, local);
    const XMLCh* text = parser.fCore.scanner()->getURIText(urlId);
    const XMLCh* uri = text && *text ? text : nullptr;
    if (!elemPrefix || !*elemPrefix || DOMParserNodeNames::unboundPrefix(elemPrefix, uri))
        return parser.createElementNS(uri, nullptr, local, local);
    XMLBufBid qname(&parser.fBufMgr);
    qname.set(elemPrefix);
    qname.append(u':');
    qname.append(local);
    return parser.createElementNS(uri, elemPrefix, local, qname.getRawBuffer());
}

// Each attribute through the factories and into the map on its own, as the
// map's unchecked setters place it.
void DOMParserGeneralPath::addAttributes(AbstractDOMParser& parser,
                                         const RefVectorOf<XMLAttr>& attrList,
                                         const XMLSize_t attrCount, DOMElementImpl* elemImpl,
                                         const bool doNamespaces)
{
    DOMAttrMapImpl* map = elemImpl->parsedAttributeMap(parser.fDocument, attrCount);
    XMLScanner* scanner = parser.fCore.scanner();
    for (XMLSize_t index = 0; index < attrCount; ++index) {
        const XMLAttr& source = *attrList.elementAt(index);
        DOMAttrImpl* attr;
        if (doNamespaces) {
            const XMLCh* prefix = source.getPrefix();
            unsigned int uriId = source.getURIId();
            if ((!prefix || !*prefix) && XMLString::equals(source.getName(), kXmlns))
                uriId = scanner->getXMLNSNamespaceId();
            const XMLCh* text =
                uriId == scanner->getEmptyNamespaceId() ? nullptr : scanner->getURIText(uriId);
            const XMLCh* uri = text && *text ? text : nullptr;
            if (DOMParserNodeNames::unboundPrefix(prefix, uri))
                attr = parser.createAttrNS(nullptr, nullptr, source.getName(), source.getName());
            else
                attr = parser.createAttrNS(uri, prefix && *prefix ? prefix : nullptr, source.getName(),
                                    source.getQName());
        } else {
            attr = parser.createAttr(source.getQName());
        }
        attr->setValueFast(source.getValue());
        attr->setSpecified(source.getSpecified());
        const XMLAttDef::AttTypes type = source.getType();
        if (type == XMLAttDef::ID) {
            parser.fDocument->getOrCreateNodeIDMap()->add(attr);
            attr->fNode.isIdAttr(true);
        }
        if (parser.fCreateSchemaInfo)
            attr->setSchemaTypeInfo(DOMParsedNodes::dtdTypeInfo(type));
        if (doNamespaces)
            map->setNamedItemNSFast(attr);
        else
            map->setNamedItemFast(attr);
    }
}


#ifndef NDEBUG
bool DOMParserGeneralPath::agrees(const AbstractDOMParser& parser, const DOMElementImpl* elemImpl,
                                  const XMLElementDecl& elemDecl, const unsigned int urlId,
                                  const XMLCh* const elemPrefix,
                                  const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount,
                                  const bool doNamespaces)
{
    // The repeat check below compares each name with every other: a tag of
    // more attributes than this is left to the tests of the many-attribute
    // placement against one-by-one insertion, so that a debug build stays
    // linear on tags of tens of thousands of attributes.
    constexpr XMLSize_t kCheckedAttrs = 256;
    if (attrCount > kCheckedAttrs)
        return true;
    const XMLScanner* scanner = parser.fCore.scanner();
    auto uriOf = [scanner](unsigned int id) -> const XMLCh* {
        if (id == scanner->getEmptyNamespaceId())
            return nullptr;
        const XMLCh* text = scanner->getURIText(id);
        return text && *text ? text : nullptr;
    };
    auto same = [](const XMLCh* a, const XMLCh* b) {
        return XMLString::equals(a && *a ? a : nullptr, b && *b ? b : nullptr);
    };
    const DOMElement* elem = elemImpl;
    if (!doNamespaces) {
        if (!same(elem->getTagName(), elemDecl.getFullName()))
            return false;
    } else {
        const XMLCh* uri = uriOf(urlId);
        const XMLCh* prefix = uri && elemPrefix && *elemPrefix && !DOMParserNodeNames::unboundPrefix(elemPrefix, uri)
                                  ? elemPrefix
                                  : nullptr;
        if (!same(elem->getLocalName(), elemDecl.getBaseName()) || !same(elem->getPrefix(), prefix)
            || !same(elem->getNamespaceURI(), DOMNodeImpl::mapPrefix(prefix, uri, DOMNode::ELEMENT_NODE)))
            return false;
    }
    auto uriIdOf = [scanner](const XMLAttr& source) {
        const XMLCh* prefix = source.getPrefix();
        if ((!prefix || !*prefix) && XMLString::equals(source.getName(), kXmlns))
            return scanner->getXMLNSNamespaceId();
        return source.getURIId();
    };
    // After an error the scanner may report a name twice (or, with
    // namespaces, one expanded name under two prefixes): one of them then
    // takes the other's place, and only the names that stand alone are
    // checked one by one.
    // The namespace a name has in the tree (none for a prefix left unbound).
    auto treeURI = [&](const XMLAttr& source) {
        const XMLCh* uri = uriOf(uriIdOf(source));
        return DOMParserNodeNames::unboundPrefix(source.getPrefix(), uri) ? nullptr : uri;
    };
    auto repeated = [&](XMLSize_t index) {
        const XMLAttr& one = *attrList.elementAt(index);
        for (XMLSize_t other = 0; other < attrCount; ++other) {
            const XMLAttr& two = *attrList.elementAt(other);
            if (other != index
                && (XMLString::equals(one.getQName(), two.getQName())
                    || (doNamespaces && same(treeURI(one), treeURI(two))
                        && XMLString::equals(one.getName(), two.getName()))))
                return true;
        }
        return false;
    };
    XMLSize_t alone = 0;
    for (XMLSize_t index = 0; index < attrCount; ++index)
        alone += !repeated(index);
    const DOMAttrMapImpl* map = DOMParsedNodes::attributes(elemImpl);
    const XMLSize_t held = map ? map->length() : 0;
    // Each owned by the element.
    for (XMLSize_t i = 0; i < held; ++i) {
        if (static_cast<const DOMAttr*>(map->item(i))->getOwnerElement() != elem)
            return false;
    }
    // A repeated name takes the place of the first, under its own name, so
    // the map need not be sorted then: the trees of both paths are compared
    // whole by the fuzz target.
    if (alone != attrCount)
        return true;
    // So too when copies of the document type's defaults stay that no
    // attribute of the tag replaced (one of a prefixed name, which the
    // document type puts in another namespace, stays beside the tag's
    // attribute of that name).
    if (held > attrCount && elemImpl->getDefaultAttributes())
        return true;
    // Sorted by qualified name.
    if (held < attrCount || (held > attrCount && !elemDecl.hasAttDefs()))
        return false;
    for (XMLSize_t i = 1; i < held; ++i) {
        if (XMLString::compareString(map->item(i - 1)->getNodeName(), map->item(i)->getNodeName()) >= 0)
            return false;
    }
    for (XMLSize_t index = 0; index < attrCount; ++index) {
        if (repeated(index))
            continue;
        const XMLAttr& source = *attrList.elementAt(index);
        const XMLCh* written = source.getPrefix();
        const bool unbound = doNamespaces && DOMParserNodeNames::unboundPrefix(written, uriOf(uriIdOf(source)));
        const DOMNode* attr = map->getNamedItem(unbound ? source.getName() : source.getQName());
        if (!attr || !same(attr->getNodeValue(), source.getValue())
            || static_cast<const DOMAttr*>(attr)->getSpecified() != source.getSpecified())
            return false;
        if (doNamespaces) {
            const XMLCh* prefix = unbound ? nullptr : source.getPrefix();
            if (!same(attr->getLocalName(), source.getName())
                || !same(attr->getNamespaceURI(),
                         DOMNodeImpl::mapPrefix(prefix && *prefix ? prefix : nullptr,
                                                uriOf(uriIdOf(source)), DOMNode::ATTRIBUTE_NODE)))
                return false;
        }
    }
    return true;
}
#endif

} // namespace tarkelc_3_1
