// Elements and attributes: attribute operations and their errors, names and
// prefixes, default attributes, the ID map, element lists, element
// traversal, base URIs, namespace lookup and type information.
#include "DOMTestSupport.hpp"

#include <tarkelc/dom/DOMTypeInfo.hpp>
#include <tarkelc/dom/impl/DOMAttrImpl.hpp>
#include <tarkelc/dom/impl/DOMAttrMapImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tarkelc/dom/impl/DOMElementNSImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityImpl.hpp>
#include <tarkelc/dom/impl/DOMNamedNodeMapImpl.hpp>
#include <tarkelc/dom/impl/DOMNodeIDMap.hpp>
#include <tarkelc/dom/impl/DOMTypeInfoImpl.hpp>
#include <tarkelc/util/RuntimeException.hpp>

#include <string>
#include <vector>

namespace domtest {

namespace {
// The qualified-name table below expects `xml:a` to succeed with this URI and to fail with
// `urn:x`, so the text must stay exact.
const XMLCh kXmlNS[] = u"http://www.w3.org/XML/1998/namespace";
// The counterpart for declarations: an attribute named `xmlns` or `xmlns:a` is accepted with this
// URI and refused with another one or with null.
const XMLCh kXmlnsNS[] = u"http://www.w3.org/2000/xmlns/";
} // namespace

// Adds no state to DOMTest. It gives these tests a suite name of their own, while `doc`, `impl`
// and the helpers come from the base fixture.
class DOMElementAttrTest : public DOMTest {};

TEST_F(DOMElementAttrTest, AttributeOperations)
{
    DOMElement* e = doc->createElement(u"e");
    EXPECT_FALSE(e->hasAttributes());
    // A missing attribute reads as an empty string here but as a null node on the next line, so
    // the string alone cannot tell absent from empty.
    EXPECT_EQ(str(e->getAttribute(u"missing")), u"");
    EXPECT_EQ(e->getAttributeNode(u"missing"), nullptr);
    e->setAttribute(u"b", u"2");
    e->setAttribute(u"a", u"1");
    e->setAttribute(u"a", u"one");
    EXPECT_TRUE(e->hasAttribute(u"a"));
    EXPECT_EQ(str(e->getAttribute(u"a")), u"one");
    // The map is fetched once and used again after the removals below, so it has to stay usable
    // when the element has no attributes left.
    DOMNamedNodeMap* attrs = e->getAttributes();
    ASSERT_EQ(attrs->getLength(), 2u);
    // `b` was set before `a`, so index 0 shows that positions follow the names and not the order
    // of insertion.
    EXPECT_EQ(str(attrs->item(0)->getNodeName()), u"a") << "kept sorted by name";
    // An index equal to the length gives null and does not throw.
    EXPECT_EQ(attrs->item(2), nullptr);
    DOMAttr* a = e->getAttributeNode(u"a");
    EXPECT_EQ(a->getOwnerElement(), e);
    EXPECT_TRUE(a->getSpecified());
    // An attribute is tied to its element through the owner link and is not a child of it, so its
    // parent is null even while it is attached.
    EXPECT_EQ(a->getParentNode(), nullptr);

    // Removal hands back the very node that was attached. Its owner link is cleared, which is why
    // removing it a second time is reported as not found.
    EXPECT_EQ(e->removeAttributeNode(a), a);
    EXPECT_EQ(a->getOwnerElement(), nullptr);
    EXPECT_EQ(domCode([&] { e->removeAttributeNode(a); }), DOMException::NOT_FOUND_ERR);
    e->removeAttribute(u"b");
    // Removing by name ignores a name that is not there, unlike removeAttributeNode above and the
    // map's removeNamedItem below, which both report NOT_FOUND_ERR.
    e->removeAttribute(u"never-there");
    EXPECT_FALSE(e->hasAttributes());

    EXPECT_EQ(domCode([&] { e->setAttribute(u"1bad", u"v"); }), DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(domCode([&] { attrs->removeNamedItem(u"none"); }), DOMException::NOT_FOUND_ERR);
    // The parameter type admits any node, so the map has to check at run time that it is given an
    // attribute.
    EXPECT_EQ(domCode([&] { attrs->setNamedItem(doc->createElement(u"x")); }),
              DOMException::HIERARCHY_REQUEST_ERR);
}

TEST_F(DOMElementAttrTest, SetAttributeNodeRulesForAttachedAttributes)
{
    DOMElement* e = doc->createElement(u"e");
    DOMElement* f = doc->createElement(u"f");
    e->setAttributeNS(u"urn:x", u"p:a", u"1");
    DOMAttr* a = e->getAttributeNodeNS(u"urn:x", u"a");
    ASSERT_NE(a, nullptr);
    // The URI and local name match the existing attribute, so its value is changed in place and
    // pointers such as `a` stay good.
    e->setAttributeNS(u"urn:x", u"p:a", u"2");
    EXPECT_EQ(e->getAttributeNodeNS(u"urn:x", u"a"), a) << "the same node gets the new value";
    EXPECT_EQ(str(a->getValue()), u"2");

    // Setting an attribute on the element that already owns it returns the same node and changes
    // nothing. The NS variant on the next lines is stricter and refuses even its own element's
    // attribute.
    EXPECT_EQ(e->setAttributeNode(a), a);
    EXPECT_EQ(a->getOwnerElement(), e);
    EXPECT_EQ(domCode([&] { e->setAttributeNodeNS(a); }), DOMException::INUSE_ATTRIBUTE_ERR);
    EXPECT_EQ(domCode([&] { f->setAttributeNode(a); }), DOMException::INUSE_ATTRIBUTE_ERR);
    EXPECT_EQ(domCode([&] { f->setAttributeNodeNS(a); }), DOMException::INUSE_ATTRIBUTE_ERR);

    DOMDocument* other = impl->createDocument();
    // Left unattached on purpose of the checks below: with no owner element, the differing
    // document is what must cause the error.
    DOMAttr* foreign = other->createAttribute(u"x");
    EXPECT_EQ(domCode([&] { e->setAttributeNode(foreign); }), DOMException::WRONG_DOCUMENT_ERR);
    EXPECT_EQ(domCode([&] { e->setAttributeNodeNS(foreign); }), DOMException::WRONG_DOCUMENT_ERR);
    other->release();

    // Setting a same-named attribute detaches the previous one.
    DOMAttr* replacement = doc->createAttributeNS(u"urn:x", u"q:a");
    // The match is on URI and local name, so `q:a` displaces `p:a` although the prefixes differ,
    // and the displaced node is returned.
    EXPECT_EQ(e->setAttributeNodeNS(replacement), a);
    EXPECT_EQ(a->getOwnerElement(), nullptr);
    EXPECT_EQ(e->getAttributeNodeNS(u"urn:x", u"a"), replacement);
    e->removeAttributeNS(u"urn:x", u"a");
    EXPECT_FALSE(e->hasAttributeNS(u"urn:x", u"a"));
}

TEST_F(DOMElementAttrTest, QualifiedNamesAndNamespaceErrors)
{
    // One row per name to create. A `code` of 0 means that the call must succeed, and `attribute`
    // picks the creating method, because the rules for xmlns differ between elements and
    // attributes.
    struct Case {
        const char* what;
        bool attribute;
        const XMLCh* uri;
        const XMLCh* qname;
        short code;
    } cases[] = {
        {"plain", false, u"urn:x", u"p:a", 0},
        {"no namespace", false, nullptr, u"a", 0},
        {"prefix without namespace", false, nullptr, u"p:a", DOMException::NAMESPACE_ERR},
        {"prefix with empty namespace", false, u"", u"p:a", DOMException::NAMESPACE_ERR},
        {"xml prefix elsewhere", false, u"urn:x", u"xml:a", DOMException::NAMESPACE_ERR},
        {"xml prefix", false, kXmlNS, u"xml:a", 0},
        {"leading colon", false, u"urn:x", u":a", DOMException::NAMESPACE_ERR},
        {"trailing colon", false, u"urn:x", u"a:", DOMException::NAMESPACE_ERR},
        {"two colons", false, u"urn:x", u"a:b:c", DOMException::NAMESPACE_ERR},
        {"bad local part", false, u"urn:x", u"p:1a", DOMException::NAMESPACE_ERR},
        {"bad name", false, u"urn:x", u"1a", DOMException::INVALID_CHARACTER_ERR},
        {"null name", false, u"urn:x", nullptr, DOMException::INVALID_CHARACTER_ERR},
        {"xmlns attribute", true, kXmlnsNS, u"xmlns", 0},
        {"xmlns attribute elsewhere", true, u"urn:x", u"xmlns", DOMException::NAMESPACE_ERR},
        {"xmlns attribute without namespace", true, nullptr, u"xmlns", DOMException::NAMESPACE_ERR},
        {"xmlns prefix elsewhere", true, u"urn:x", u"xmlns:a", DOMException::NAMESPACE_ERR},
        {"xmlns prefix", true, kXmlnsNS, u"xmlns:a", 0},
        {"element may be named xmlns:a only in its namespace", false, u"urn:x", u"xmlns:a", 0},
    };
    for (const Case& c : cases) {
        const short code = domCode([&] {
            // The branch matters for `xmlns:a` in `urn:x`: as an attribute it must fail with
            // NAMESPACE_ERR, as an element it must be accepted.
            if (c.attribute)
                doc->createAttributeNS(c.uri, c.qname);
            else
                doc->createElementNS(c.uri, c.qname);
        });
        EXPECT_EQ(code, c.code) << c.what;
    }
    // The qualified name is split at its colon: `p:local` gives prefix `p` and local name `local`,
    // while the tag name keeps both parts.
    DOMElement* e = doc->createElementNS(u"urn:x", u"p:local");
    EXPECT_EQ(str(e->getPrefix()), u"p");
    EXPECT_EQ(str(e->getLocalName()), u"local");
    EXPECT_EQ(str(e->getNamespaceURI()), u"urn:x");
    EXPECT_EQ(str(e->getTagName()), u"p:local");
    DOMElement* plain = doc->createElement(u"plain");
    // Elements made without the NS method have a null local name, not a copy of the tag name.
    // Searches by local name depend on this, as the element list test shows.
    EXPECT_EQ(plain->getLocalName(), nullptr);
    EXPECT_EQ(plain->getNamespaceURI(), nullptr);
    DOMAttr* x = doc->createAttributeNS(kXmlnsNS, u"xmlns");
    EXPECT_EQ(str(x->getNamespaceURI()), kXmlnsNS);
}

TEST_F(DOMElementAttrTest, SetPrefix)
{
    DOMElement* e = doc->createElementNS(u"urn:x", u"p:e");
    // Changing the prefix rebuilds the qualified name, so `p:e` becomes `q:e`.
    e->setPrefix(u"q");
    EXPECT_EQ(str(e->getTagName()), u"q:e");
    // Null removes the prefix together with its colon, leaving `e`. The namespace is kept, so the
    // rows below that use `e` fail because of the prefix given and not for want of a namespace.
    e->setPrefix(nullptr);
    EXPECT_EQ(str(e->getTagName()), u"e");
    EXPECT_EQ(e->getPrefix(), nullptr);

    DOMElement* none = doc->createElementNS(nullptr, u"e");
    DOMAttr* xmlnsAttr = doc->createAttributeNS(kXmlnsNS, u"xmlns");
    DOMAttr* attr = doc->createAttributeNS(u"urn:x", u"p:a");
    struct Case {
        const char* what;
        DOMNode* node;
        const XMLCh* prefix;
        short code;
    } cases[] = {
        {"xml prefix in another namespace", e, u"xml", DOMException::NAMESPACE_ERR},
        {"element without namespace", none, u"p", DOMException::NAMESPACE_ERR},
        {"invalid prefix", e, u"1p", DOMException::INVALID_CHARACTER_ERR},
        {"prefix with colon", e, u"a:b", DOMException::NAMESPACE_ERR},
        {"xmlns attribute", xmlnsAttr, u"p", DOMException::NAMESPACE_ERR},
        {"xmlns prefix elsewhere", attr, u"xmlns", DOMException::NAMESPACE_ERR},
        {"plain element", doc->createElement(u"x"), u"p", DOMException::NAMESPACE_ERR},
        {"attribute", attr, u"r", 0},
    };
    // Rows share `e` and `attr`, so a row that succeeds changes the node for those after it. The
    // single success is therefore last, and the check after the loop sees its result, `r:a`.
    for (const Case& c : cases)
        EXPECT_EQ(domCode([&] { c.node->setPrefix(c.prefix); }), c.code) << c.what;
    EXPECT_EQ(str(attr->getNodeName()), u"r:a");
}

TEST_F(DOMElementAttrTest, AttributeValueFromChildren)
{
    DOMAttr* a = doc->createAttribute(u"a");
    // With no children the value is an empty string, not null.
    EXPECT_EQ(str(a->getValue()), u"");
    a->appendChild(doc->createTextNode(u"x"));
    // Created before `ent` is declared, so the reference has no content, and the value is `x` plus
    // nothing plus `z`.
    DOMEntityReference* ref = doc->createEntityReference(u"ent");
    a->appendChild(ref);
    a->appendChild(doc->createTextNode(u"z"));
    EXPECT_EQ(str(a->getValue()), u"xz") << "an empty reference adds nothing";

    // With a declared entity the reference holds its text.
    declareEntity(u"ent", [&](DOMNode* holder) { holder->appendChild(doc->createTextNode(u"y")); });
    // A second attribute is needed because a reference gets its content when it is created. The
    // one made below comes after the declaration, so the value is `x` + `y` + `z`.
    DOMAttr* b = doc->createAttribute(u"b");
    b->appendChild(doc->createTextNode(u"x"));
    b->appendChild(doc->createEntityReference(u"ent"));
    b->appendChild(doc->createTextNode(u"z"));
    EXPECT_EQ(str(b->getValue()), u"xyz");
    // Setting the value discards the text, reference and text children and leaves a single text
    // node in their place.
    b->setValue(u"new");
    ASSERT_EQ(b->getChildNodes()->getLength(), 1u);
    EXPECT_EQ(b->getFirstChild()->getNodeType(), DOMNode::TEXT_NODE);
    EXPECT_EQ(str(b->getValue()), u"new");
}

// The parser's one-go insertion ends as inserting one by one would, for
// short tags and for tags of more attributes than the short path takes,
// into an empty map or one that holds attributes already.
TEST_F(DOMElementAttrTest, ParsedAttributesInOneGoMatchOneByOne)
{
    using Attrs = std::vector<std::pair<std::u16string, std::u16string>>; // URI ("" none), qualified name
    // n attributes in a scrambled order; every third in a namespace.
    const auto many = [](int n, int from = 0) {
        Attrs attrs;
        for (int i = 0; i < n; ++i) {
            // 7919 is prime, so for an `n` that is not a multiple of it the products modulo `n`
            // visit each number from 0 to n - 1 once, out of order. With n = 300 the sequence
            // starts 0, 119, 238, 57.
            const int k = from + (i * 7919) % n;
            // Spells `k` as three letters, lowest base-26 digit first, so different numbers give
            // different names. For k = 400 the digits are 10, 15 and 0, which gives `nkpa`; k = 0
            // gives `naaa`, the name that one row below repeats under the prefix `q`.
            const std::u16string local = u"n" + std::u16string(1, u'a' + k % 26) +
                                         std::u16string(1, u'a' + (k / 26) % 26) +
                                         std::u16string(1, u'a' + k / 676);
            // Multiples of three get the URI and a `p:` prefix. When a case runs without
            // namespaces the URI is ignored and the whole `p:` name serves as a plain name.
            attrs.push_back(k % 3 ? std::make_pair(std::u16string(), local)
                                  : std::make_pair(std::u16string(u"urn:x"), u"p:" + local));
        }
        return attrs;
    };
    // `a` is taken by value, so the caller's list is untouched. The items of `b` go last, which
    // makes them the later ones wherever a name occurs twice.
    const auto plus = [](Attrs a, const Attrs& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        // Selects both how the attributes are created and which map insertion is used, so the two
        // always agree within a case.
        bool namespaces;
        Attrs before; // in the map already
        Attrs attrs;
    };
    // The rows state no expected result. What inserting one by one produces is the reference, and
    // the bulk call has to match it.
    const Case cases[] = {
        {true, {}, {{u"", u"m"}, {u"", u"b"}, {u"urn:x", u"p:z"}, {u"", u"a"}}},
        // The same URI and local name twice: the later takes the earlier's slot.
        {true, {}, {{u"urn:x", u"p:k"}, {u"", u"c"}, {u"urn:x", u"q:k"}, {u"", u"a"}}},
        {false, {}, {{u"", u"y"}, {u"", u"x"}, {u"", u"y"}, {u"", u"w"}}},
        {true, {}, many(300)},
        {false, {}, many(300)},
        // Repeats under the same name, and one under another prefix.
        {true, {}, plus(many(200), many(20, 5))},
        {false, {}, plus(many(200), many(20, 5))},
        {true, {}, plus(many(100), {{u"urn:x", u"q:naaa"}})},
        // Into a map that holds some, one of them named again.
        {true, many(10, 400), plus(many(150), many(1, 400))},
        {false, many(10, 400), plus(many(150), many(1, 400))},
    };
    for (const Case& c : cases) {
        // `one` receives its attributes singly and `all` receives them in a single call. Both
        // start as empty elements of the same document.
        DOMElementImpl* one = static_cast<DOMElementImpl*>(doc->createElement(u"e"));
        DOMElementImpl* all = static_cast<DOMElementImpl*>(doc->createElement(u"e"));
        // Builds a new node on each call, because an attribute can belong to one element at a
        // time. An empty URI in the pair is passed on as null, meaning no namespace.
        const auto make = [&](const std::pair<std::u16string, std::u16string>& a, int value) {
            DOMAttr* x = c.namespaces ? doc->createAttributeNS(a.first.empty() ? nullptr : a.first.c_str(),
                                                               a.second.c_str())
                                      : doc->createAttribute(a.second.c_str());
            // The value records which insertion a node came from, as one character from `0` to
            // `o`. In the row y, x, y, w the values are 1 to 4, so the surviving `y` must read
            // `3`. Numbers repeat after 64 insertions.
            x->setValue(std::u16string(1, XMLCh(u'0' + value % 64)).c_str());
            return x;
        };
        // Both maps get the same starting content through single insertion, so a difference found
        // later comes from the attributes added after it.
        for (const auto& a : c.before) {
            for (DOMElementImpl* e : {one, all}) {
                if (c.namespaces)
                    e->attributeMap()->setNamedItemNSFast(make(a, 0));
                else
                    e->attributeMap()->setNamedItemFast(make(a, 0));
            }
        }
        std::vector<DOMNode*> made;
        int value = 0;
        for (const auto& a : c.attrs) {
            // Counting starts at 1, which keeps the first added attributes apart from those
            // already in the map, whose value is `0`.
            ++value;
            if (c.namespaces)
                one->attributeMap()->setNamedItemNSFast(make(a, value));
            else
                one->attributeMap()->setNamedItemFast(make(a, value));
            // A twin of the node just inserted, with the same name and value, kept back for the
            // bulk call.
            made.push_back(make(a, value));
        }
        // Made after the loop, when the vector is complete: the call receives a raw pointer and a
        // count, and further growth could move the storage.
        all->attributeMap()->adoptParsed(
            {made.data(), made.size(), c.namespaces, false, nullptr, nullptr, nullptr, false});
        const DOMNamedNodeMap* a = one->getAttributes();
        const DOMNamedNodeMap* b = all->getAttributes();
        // Must stop the test on a mismatch, since the loop below uses the length of one map to
        // index the other.
        ASSERT_EQ(a->getLength(), b->getLength());
        // Comparing by index checks the resulting order as well as the names and values.
        for (XMLSize_t i = 0; i < a->getLength(); ++i) {
            EXPECT_EQ(str(a->item(i)->getNodeName()), str(b->item(i)->getNodeName())) << i;
            EXPECT_EQ(str(a->item(i)->getNodeValue()), str(b->item(i)->getNodeValue())) << i;
            // The bulk path must also set the owner link on each node that it keeps.
            EXPECT_EQ(static_cast<DOMAttr*>(b->item(i))->getOwnerElement(), all);
        }
    }
}

TEST_F(DOMElementAttrTest, DefaultAttributesComeBack)
{
    DOMDocumentType* dt = doc->createDocumentType(u"r");
    doc->appendChild(dt);
    // Serves as a template: once it is stored in the document type under its name, its attributes
    // are the defaults for elements named `e`.
    DOMElement* def = doc->createElement(u"e");
    DOMAttr* d = doc->createAttribute(u"a");
    d->setValue(u"default");
    static_cast<DOMAttrImpl*>(d)->setSpecified(false);
    def->setAttributeNode(d);
    // Has to come before any `e` is created below, because the new element already carries the
    // default when createElement returns.
    static_cast<DOMDocumentTypeImpl*>(dt)->getElements()->setNamedItem(def);

    DOMElement* e = doc->createElement(u"e");
    DOMAttr* a = e->getAttributeNode(u"a");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, d) << "a copy of the default";
    EXPECT_FALSE(a->getSpecified());
    EXPECT_EQ(str(a->getValue()), u"default");

    // An explicit value hides the default and marks the attribute as specified.
    e->setAttribute(u"a", u"mine");
    EXPECT_TRUE(e->getAttributeNode(u"a")->getSpecified());
    e->removeAttribute(u"a");
    // The node has to be fetched again: removing the explicit attribute brings the default back as
    // an unspecified one.
    DOMAttr* back = e->getAttributeNode(u"a");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->getSpecified());
    EXPECT_EQ(str(back->getValue()), u"default");
    // Here the attribute being removed is the default itself. The call succeeds, yet the attribute
    // is present again afterwards.
    EXPECT_EQ(domCode([&] { e->getAttributes()->removeNamedItem(u"a"); }), 0);
    EXPECT_TRUE(e->hasAttribute(u"a"));

    // Other names have no defaults.
    DOMElement* other = doc->createElement(u"o");
    other->setAttribute(u"a", u"x");
    other->removeAttribute(u"a");
    EXPECT_FALSE(other->hasAttribute(u"a"));

    // Renaming to a name without defaults drops the unspecified ones.
    e->setAttribute(u"kept", u"1");
    DOMNode* renamed = doc->renameNode(e, nullptr, u"o");
    // The rename works on the element in place, so `e` may still be used after it.
    EXPECT_EQ(renamed, e);
    EXPECT_FALSE(e->hasAttribute(u"a"));
    EXPECT_TRUE(e->hasAttribute(u"kept"));
    // Going back to the old name applies that name's defaults again.
    doc->renameNode(e, nullptr, u"e");
    EXPECT_EQ(str(e->getAttribute(u"a")), u"default");
}

TEST_F(DOMElementAttrTest, IdAttributes)
{
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* e = doc->createElement(u"e");
    root->appendChild(e);
    e->setAttribute(u"id", u"first");
    // Being called `id` is not enough. The element is found after the attribute has been marked as
    // an ID.
    EXPECT_EQ(doc->getElementById(u"first"), nullptr);
    EXPECT_EQ(domCode([&] { e->setIdAttribute(u"missing", true); }), DOMException::NOT_FOUND_ERR);
    e->setIdAttribute(u"id", true);
    EXPECT_TRUE(e->getAttributeNode(u"id")->isId());
    EXPECT_EQ(doc->getElementById(u"first"), e);
    // Changing the value of an ID attribute must move its entry: the old value no longer finds the
    // element and the new one does.
    e->setAttribute(u"id", u"second");
    EXPECT_EQ(doc->getElementById(u"first"), nullptr);
    EXPECT_EQ(doc->getElementById(u"second"), e);
    // Takes the entry out of the map while the attribute and its value remain, so the next call
    // can mark it again.
    e->setIdAttribute(u"id", false);
    EXPECT_EQ(doc->getElementById(u"second"), nullptr);
    e->setIdAttributeNode(e->getAttributeNode(u"id"), true);
    EXPECT_EQ(doc->getElementById(u"second"), e);
    // Removing the attribute must drop its entry too, or the lookup would still return an element
    // without that ID.
    e->removeAttribute(u"id");
    EXPECT_EQ(doc->getElementById(u"second"), nullptr);
}

TEST_F(DOMElementAttrTest, IdMapGrowsPastEightyPercent)
{
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    std::vector<DOMElement*> elems;
    // Eighty percent of 997 is 797.6, so 797 IDs still fit and the 798th is the first to force
    // growth.
    for (int i = 0; i < 798; ++i) {
        DOMElement* e = doc->createElement(u"e");
        const std::string n = std::to_string(i);
        // The decimal digits are plain ASCII, so widening them one char at a time gives valid
        // UTF-16.
        const std::u16string id = u"id" + std::u16string(n.begin(), n.end());
        e->setAttribute(u"id", id.c_str());
        e->setIdAttribute(u"id", true);
        root->appendChild(e);
        elems.push_back(e);
        // At i = 796 the map holds 797 IDs, the last count at which the size must still be 997.
        if (i == 796) {
            EXPECT_EQ(docImpl()->getNodeIDMap()->getSize(), 997u);
        }
    }
    EXPECT_EQ(static_cast<DOMDocumentImpl*>(doc)->getNodeIDMap()->getSize(), 9973u);
    // Looks up each ID after the growth, because an entry's place depends on the table size and a
    // faulty move would lose some of them.
    for (int i = 0; i < 798; ++i) {
        const std::string n = std::to_string(i);
        const std::u16string id = u"id" + std::u16string(n.begin(), n.end());
        ASSERT_EQ(doc->getElementById(id.c_str()), elems[i]) << i;
    }
}

TEST_F(DOMElementAttrTest, IdMapSizesRunOut)
{
    DOMDocumentImpl* d = static_cast<DOMDocumentImpl*>(doc);
    // The map has to throw when no table size reaches the one requested. The next line shows that
    // 999983 is still granted exactly.
    EXPECT_THROW(new (d) DOMNodeIDMap(1000000, d), RuntimeException);
    EXPECT_EQ((new (d) DOMNodeIDMap(999983, d))->getSize(), 999983u);
}

TEST_F(DOMElementAttrTest, ElementListsAreLiveSharedAndCached)
{
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    // Twelve items with one child each, plus the root, make the 25 elements that the `*` search
    // counts below.
    for (int i = 0; i < 12; ++i) {
        DOMElement* item = doc->createElement(u"item");
        // The items are lettered by position from `a`, so index 10 must show `k` and index 5 must
        // show `f`.
        item->setAttribute(u"n", std::u16string(1, static_cast<char16_t>(u'a' + i)).c_str());
        root->appendChild(item);
        item->appendChild(doc->createElement(u"other"));
    }
    DOMNodeList* items = doc->getElementsByTagName(u"item");
    EXPECT_EQ(doc->getElementsByTagName(u"item"), items) << "shared per name";
    EXPECT_NE(root->getElementsByTagName(u"item"), items) << "one per root";
    EXPECT_EQ(items->getLength(), 12u);
    EXPECT_EQ(str(static_cast<DOMElement*>(items->item(10))->getAttribute(u"n")), u"k");
    // Asks for an earlier index than the call before it, so a position remembered from item 10
    // must not be used as a starting point for going forward.
    EXPECT_EQ(str(static_cast<DOMElement*>(items->item(5))->getAttribute(u"n")), u"f");
    EXPECT_EQ(items->item(12), nullptr);
    EXPECT_EQ(doc->getElementsByTagName(u"*")->getLength(), 25u);
    // The search covers the descendants of the node it is called on, and no element below the root
    // bears its name.
    EXPECT_EQ(root->getElementsByTagName(u"root")->getLength(), 0u) << "the root never matches";

    // Inserted in front after the list has been counted and indexed, so a remembered length or
    // position would now be wrong. The list obtained earlier must show 13 items with this one
    // first.
    DOMElement* late = doc->createElement(u"item");
    root->insertBefore(late, root->getFirstChild());
    EXPECT_EQ(items->getLength(), 13u);
    EXPECT_EQ(items->item(0), late);

    DOMElement* ns1 = doc->createElementNS(u"urn:a", u"p:item");
    DOMElement* ns2 = doc->createElementNS(u"urn:b", u"item");
    root->appendChild(ns1);
    root->appendChild(ns2);
    EXPECT_EQ(doc->getElementsByTagNameNS(u"urn:a", u"item")->getLength(), 1u);
    // The two namespaced elements match, while the 13 plain `item` elements do not, even with a
    // wildcard for the URI.
    EXPECT_EQ(doc->getElementsByTagNameNS(u"*", u"item")->getLength(), 2u);
    EXPECT_EQ(doc->getElementsByTagNameNS(u"urn:b", u"*")->item(0), ns2);
    EXPECT_EQ(doc->getElementsByTagNameNS(nullptr, u"item")->getLength(), 0u)
        << "elements made without namespaces have no local name";
}

TEST_F(DOMElementAttrTest, ElementTraversalLooksIntoEntityReferences)
{
    // The entity must be declared before the reference is created, or the reference would be empty
    // and `inside` would not be found.
    declareEntity(u"ent", [&](DOMNode* holder) {
        holder->appendChild(doc->createTextNode(u"t"));
        holder->appendChild(doc->createElement(u"inside"));
    });

    DOMElement* p = doc->createElement(u"p");
    DOMEntityReference* ref = doc->createEntityReference(u"ent");
    p->appendChild(doc->createTextNode(u"x"));
    p->appendChild(ref);
    DOMElement* last = doc->createElement(u"last");
    p->appendChild(last);
    // Skips the text `x` and then descends into the reference. The element found is therefore not
    // a direct child of `p`, and its parent is the reference.
    DOMElement* inside = p->getFirstElementChild();
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(str(inside->getTagName()), u"inside");
    EXPECT_EQ(inside->getParentNode(), ref);
    // At the end of the reference's content the search climbs out and continues among the siblings
    // of the reference. The next line does the same in reverse.
    EXPECT_EQ(inside->getNextElementSibling(), last);
    EXPECT_EQ(last->getPreviousElementSibling(), inside);
    EXPECT_EQ(p->getLastElementChild(), last);
    // Counts `inside` and `last`; the reference itself is not an element and adds nothing.
    EXPECT_EQ(p->getChildElementCount(), 2u);
    EXPECT_EQ(last->getNextElementSibling(), nullptr);
}

TEST_F(DOMElementAttrTest, BaseURI)
{
    // A plain absolute path is stored as a file URI, which gives the relative bases below
    // something to resolve against.
    doc->setDocumentURI(u"/tmp/dir/doc.xml");
    EXPECT_EQ(str(doc->getDocumentURI()), u"file:///tmp/dir/doc.xml");
    EXPECT_EQ(str(doc->getBaseURI()), u"file:///tmp/dir/doc.xml");
    DOMElement* root = doc->createElement(u"root");
    EXPECT_EQ(str(root->getBaseURI()), u"file:///tmp/dir/doc.xml") << "detached: the document's";
    doc->appendChild(root);
    DOMElement* child = doc->createElement(u"child");
    root->appendChild(child);
    // Resolving drops `doc.xml` from the document's URI, and `sub/..` cancels out, which leaves
    // `/tmp/dir/other/x.xml`.
    child->setAttributeNS(kXmlNS, u"xml:base", u"sub/../other/x.xml");
    EXPECT_EQ(str(child->getBaseURI()), u"file:///tmp/dir/other/x.xml");
    DOMElement* grand = doc->createElement(u"g");
    child->appendChild(grand);
    // Set without a namespace, yet it counts as a base all the same. It resolves against the
    // parent's base and not the document's, hence `other/y.xml`.
    grand->setAttribute(u"xml:base", u"y.xml");
    EXPECT_EQ(str(grand->getBaseURI()), u"file:///tmp/dir/other/y.xml");
    DOMProcessingInstruction* pi = doc->createProcessingInstruction(u"t", u"d");
    grand->appendChild(pi);
    // A processing instruction has no attributes, so its base comes from the element that holds
    // it.
    EXPECT_EQ(str(pi->getBaseURI()), u"file:///tmp/dir/other/y.xml");
    EXPECT_EQ(str(grand->getFirstChild()->getBaseURI()), str(pi->getBaseURI()));

    doc->setDocumentURI(nullptr);
    EXPECT_EQ(root->getBaseURI(), nullptr);
    // Without an absolute base the attribute's text comes back as written, with `sub/..` still in
    // it.
    EXPECT_EQ(str(child->getBaseURI()), u"sub/../other/x.xml") << "nothing to resolve against";
    // A drive path is converted too: the backslashes become slashes and the drive follows a third
    // slash.
    doc->setDocumentURI(u"C:\\docs\\a.xml");
    EXPECT_EQ(str(doc->getDocumentURI()), u"file:///C:/docs/a.xml");
}

TEST_F(DOMElementAttrTest, NamespaceLookup)
{
    // The document answers through its document element, so before there is one both lookups give
    // null.
    EXPECT_EQ(doc->lookupNamespaceURI(u"p"), nullptr) << "no document element";
    EXPECT_EQ(doc->lookupPrefix(u"urn:a"), nullptr);
    // No `xmlns:a` attribute is set. The prefix `a` is bound by the element's own name, whereas
    // `b` and the default come from the declarations below.
    DOMElement* root = doc->createElementNS(u"urn:a", u"a:root");
    root->setAttributeNS(kXmlnsNS, u"xmlns:b", u"urn:b");
    root->setAttributeNS(kXmlnsNS, u"xmlns", u"urn:default");
    doc->appendChild(root);
    DOMElement* child = doc->createElementNS(u"urn:default", u"child");
    root->appendChild(child);
    DOMText* text = doc->createTextNode(u"t");
    child->appendChild(text);
    DOMAttr* attr = doc->createAttribute(u"plain");
    child->setAttributeNode(attr);

    // The text node has no bindings of its own, so the search goes up through `child` to `root`.
    EXPECT_EQ(str(text->lookupNamespaceURI(u"a")), u"urn:a");
    EXPECT_EQ(str(text->lookupNamespaceURI(u"b")), u"urn:b");
    EXPECT_EQ(str(child->lookupNamespaceURI(nullptr)), u"urn:default");
    EXPECT_EQ(str(root->lookupNamespaceURI(nullptr)), u"urn:default");
    EXPECT_EQ(child->lookupNamespaceURI(u"zz"), nullptr);
    // An attribute has no parent, so its lookup goes through the owner element. The unattached one
    // two lines below has no owner and gets null.
    EXPECT_EQ(str(attr->lookupNamespaceURI(u"b")), u"urn:b");
    EXPECT_EQ(str(doc->lookupNamespaceURI(u"a")), u"urn:a");
    EXPECT_EQ(doc->createAttribute(u"x")->lookupNamespaceURI(u"a"), nullptr) << "detached";

    EXPECT_EQ(str(child->lookupPrefix(u"urn:b")), u"b");
    EXPECT_EQ(str(text->lookupPrefix(u"urn:a")), u"a");
    EXPECT_EQ(child->lookupPrefix(u"urn:none"), nullptr);
    EXPECT_EQ(child->lookupPrefix(nullptr), nullptr);

    EXPECT_TRUE(child->isDefaultNamespace(u"urn:default"));
    // `urn:a` is in scope, but through the prefix `a`, which does not make it the default.
    EXPECT_FALSE(child->isDefaultNamespace(u"urn:a"));
    EXPECT_TRUE(root->isDefaultNamespace(u"urn:default")) << "prefixed: its xmlns declaration";
    EXPECT_TRUE(text->isDefaultNamespace(u"urn:default"));
    EXPECT_FALSE(doc->createDocumentFragment()->isDefaultNamespace(u"urn:default"));
}

TEST_F(DOMElementAttrTest, TypeInfo)
{
    DOMElement* e = doc->createElementNS(u"urn:x", u"e");
    const DOMTypeInfo* none = e->getSchemaTypeInfo();
    // Compared by address: an element without type information of its own returns a shared static
    // object.
    EXPECT_EQ(none, &DOMTypeInfoImpl::g_DtdValidatedElement);
    EXPECT_EQ(doc->createAttribute(u"a")->getSchemaTypeInfo(),
              &DOMTypeInfoImpl::g_DtdNotValidatedAttribute);
    EXPECT_EQ(str(DOMTypeInfoImpl::g_DtdValidatedIDAttribute.getTypeName()), u"ID");

    DOMDocumentImpl* d = static_cast<DOMDocumentImpl*>(doc);
    DOMTypeInfoImpl* info = new (d) DOMTypeInfoImpl(u"urn:t", u"listType");
    // The member type is stored now but stays hidden until the schema-specified property is set.
    // From then on the name and namespace getters report it in place of `listType`.
    info->setStringProperty(DOMPSVITypeInfo::PSVI_Member_Type_Definition_Name, u"member");
    info->setStringProperty(DOMPSVITypeInfo::PSVI_Member_Type_Definition_Namespace, u"urn:m");
    EXPECT_EQ(str(info->getTypeName()), u"listType") << "not schema-specified yet";
    // The names asked for are the type's own, and the answer is still false because nothing has
    // marked the information as coming from a schema.
    EXPECT_FALSE(info->isDerivedFrom(u"urn:t", u"listType", DOMTypeInfo::DERIVATION_RESTRICTION));
    info->setNumericProperty(DOMPSVITypeInfo::PSVI_Schema_Specified, 1);
    info->setNumericProperty(DOMPSVITypeInfo::PSVI_Validity, 2);
    info->setNumericProperty(DOMPSVITypeInfo::PSVI_Validation_Attempted, 2);
    info->setNumericProperty(DOMPSVITypeInfo::PSVI_Type_Definition_Type, 15);
    info->setNumericProperty(DOMPSVITypeInfo::PSVI_Nil, 1);
    EXPECT_EQ(str(info->getTypeName()), u"member");
    EXPECT_EQ(str(info->getTypeNamespace()), u"urn:m");
    EXPECT_TRUE(info->isDerivedFrom(u"urn:m", u"member", DOMTypeInfo::DERIVATION_LIST));
    EXPECT_EQ(info->getNumericProperty(DOMPSVITypeInfo::PSVI_Validity), 2);
    EXPECT_EQ(info->getNumericProperty(DOMPSVITypeInfo::PSVI_Validation_Attempted), 2);
    EXPECT_EQ(info->getNumericProperty(DOMPSVITypeInfo::PSVI_Type_Definition_Type), 15);
    EXPECT_EQ(info->getNumericProperty(DOMPSVITypeInfo::PSVI_Nil), 1);
    // This property was never set, so it reads as 0.
    EXPECT_EQ(info->getNumericProperty(DOMPSVITypeInfo::PSVI_Type_Definition_Anonymous), 0);
    // Writing 0 over 2 leaves 2, so a caller cannot lower a property by setting it again and needs
    // a new object for that.
    info->setNumericProperty(DOMPSVITypeInfo::PSVI_Validity, 0);
    EXPECT_EQ(info->getNumericProperty(DOMPSVITypeInfo::PSVI_Validity), 2) << "bits are never cleared";

    // The cast is valid because `e` was made by createElementNS; an element from createElement
    // must not be cast this way.
    static_cast<DOMElementNSImpl*>(e)->setSchemaTypeInfo(info);
    EXPECT_EQ(e->getSchemaTypeInfo(), info);
    // The cast selects the DOMPSVITypeInfo base of `info`. The object is also a DOMTypeInfo, and
    // its bases may lie at different addresses.
    EXPECT_EQ(e->getFeature(u"DOMPSVITypeInfo", nullptr), static_cast<DOMPSVITypeInfo*>(info));
}

} // namespace domtest
