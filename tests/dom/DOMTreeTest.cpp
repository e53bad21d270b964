// Insertion, removal and replacement of children, the rules on what may be a
// child of what, the child list, normalize and text content.
#include "DOMTestSupport.hpp"

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>

namespace domtest {

// Adds a short way to make elements and a view of the document's change counter, which lets a test
// tell a real move from a call that did nothing.
class DOMTreeTest : public DOMTest {
protected:
    DOMElement* elem(const XMLCh* name) { return doc->createElement(name); }
    // The cast is needed because the counter is reached through the implementation class. Tests
    // compare its value before and after a call and rely on no absolute number.
    int changes() const { return static_cast<DOMDocumentImpl*>(doc)->changes(); }
};

// Children are added at the end, in the middle and at the front, then taken away from both ends
// until none is left, with the sibling and parent links checked on the way.
TEST_F(DOMTreeTest, SiblingChainWithBackLink)
{
    DOMElement* p = elem(u"p");
    DOMElement* a = elem(u"a");
    p->appendChild(a);
    EXPECT_EQ(p->getLastChild(), a);
    EXPECT_EQ(a->getPreviousSibling(), nullptr) << "the back link is not a sibling";
    EXPECT_EQ(a->getNextSibling(), nullptr);
    EXPECT_EQ(a->getParentNode(), p);

    DOMElement* b = elem(u"b");
    DOMElement* c = elem(u"c");
    p->appendChild(c);
    p->insertBefore(b, c);
    DOMElement* z = elem(u"z");
    // Insertion at the front changes which child is first, so z must take over the link to the
    // last child and a must now report z as its previous sibling.
    p->insertBefore(z, a);
    // z a b c
    DOMNodeList* kids = p->getChildNodes();
    ASSERT_EQ(kids->getLength(), 4u);
    EXPECT_EQ(kids->item(0), z);
    EXPECT_EQ(kids->item(3), c);
    // An index equal to the length gives null, not an error.
    EXPECT_EQ(kids->item(4), nullptr);
    EXPECT_EQ(p->getFirstChild(), z);
    EXPECT_EQ(p->getLastChild(), c);
    EXPECT_EQ(a->getPreviousSibling(), z);
    EXPECT_EQ(c->getPreviousSibling(), b);

    // Removing the last child repairs the back link.
    p->removeChild(c);
    EXPECT_EQ(p->getLastChild(), b);
    EXPECT_EQ(b->getNextSibling(), nullptr);
    EXPECT_EQ(c->getParentNode(), nullptr);
    EXPECT_EQ(c->getPreviousSibling(), nullptr);
    // Removing the first child hands the back link on.
    p->removeChild(z);
    EXPECT_EQ(p->getFirstChild(), a);
    EXPECT_EQ(p->getLastChild(), b);
    EXPECT_EQ(a->getPreviousSibling(), nullptr);
    // b is the last child here and a is then the sole one, so these two calls cover the step down
    // to an empty parent.
    p->removeChild(b);
    p->removeChild(a);
    EXPECT_FALSE(p->hasChildNodes());
    EXPECT_EQ(p->getLastChild(), nullptr);
    // kids was fetched when there were four children. The same list object must now report none,
    // so it follows the tree and is no snapshot.
    EXPECT_EQ(kids->getLength(), 0u);
}

// A node has one parent at a time: appending it elsewhere takes it out of the old child list
// first, and b becomes both first and last child of p1.
TEST_F(DOMTreeTest, AppendingAttachedNodeMovesIt)
{
    DOMElement* p1 = elem(u"p1");
    DOMElement* p2 = elem(u"p2");
    DOMElement* a = elem(u"a");
    DOMElement* b = elem(u"b");
    p1->appendChild(a);
    p1->appendChild(b);
    const int before = changes();
    p2->appendChild(a);
    EXPECT_GT(changes(), before);
    EXPECT_EQ(a->getParentNode(), p2);
    EXPECT_EQ(p1->getFirstChild(), b);
    EXPECT_EQ(p1->getLastChild(), b);
    EXPECT_EQ(p1->getChildNodes()->getLength(), 1u);
}

// Insertion before itself must leave even the change counter alone. For replaceChild the check is
// that the child is still attached, since removing the old node after inserting the new one would
// lose it.
TEST_F(DOMTreeTest, InsertingBeforeItselfChangesNothing)
{
    DOMElement* p = elem(u"p");
    DOMElement* a = elem(u"a");
    DOMElement* b = elem(u"b");
    p->appendChild(a);
    p->appendChild(b);
    const int before = changes();
    EXPECT_EQ(p->insertBefore(a, a), a);
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(p->getFirstChild(), a);
    EXPECT_EQ(p->replaceChild(b, b), b);
    EXPECT_EQ(b->getParentNode(), p) << "replacing a child by itself keeps it";
}

// One table holds the refused operations with the code each must throw, and the tree is checked
// afterwards for damage.
TEST_F(DOMTreeTest, InsertionErrors)
{
    DOMElement* p = elem(u"p");
    DOMElement* child = elem(u"c");
    DOMElement* grandchild = elem(u"g");
    p->appendChild(child);
    child->appendChild(grandchild);
    // A second document supplies nodes with a different owner, for the rows that expect
    // WRONG_DOCUMENT_ERR.
    DOMDocument* other = impl->createDocument();
    DOMElement* foreign = other->createElement(u"f");
    DOMText* text = doc->createTextNode(u"t");
    // The reference comes back read-only from this call, which is what the row with
    // NO_MODIFICATION_ALLOWED_ERR depends on.
    DOMEntityReference* ref = doc->createEntityReference(u"ent");

    // The operation is stored as a function so that it runs inside domCode in the loop and not
    // while the table is built. The lambdas capture the locals by reference, so the table must not
    // outlive this test body.
    struct Case {
        const char* what;
        std::function<void()> op;
        short code;
    } cases[] = {
        {"null child", [&] { p->appendChild(nullptr); }, DOMException::HIERARCHY_REQUEST_ERR},
        {"into itself", [&] { p->appendChild(p); }, DOMException::HIERARCHY_REQUEST_ERR},
        {"into a descendant", [&] { grandchild->appendChild(p); }, DOMException::HIERARCHY_REQUEST_ERR},
        {"other document", [&] { p->appendChild(foreign); }, DOMException::WRONG_DOCUMENT_ERR},
        {"reference not a child", [&] { p->insertBefore(elem(u"x"), grandchild); },
         DOMException::NOT_FOUND_ERR},
        {"into a leaf", [&] { text->appendChild(elem(u"x")); }, DOMException::HIERARCHY_REQUEST_ERR},
        {"leaf insertBefore", [&] { text->insertBefore(elem(u"x"), nullptr); },
         DOMException::HIERARCHY_REQUEST_ERR},
        {"leaf replaceChild", [&] { text->replaceChild(elem(u"x"), child); },
         DOMException::HIERARCHY_REQUEST_ERR},
        {"leaf removeChild", [&] { text->removeChild(child); }, DOMException::NOT_FOUND_ERR},
        {"attribute as child", [&] { p->appendChild(doc->createAttribute(u"a")); },
         DOMException::HIERARCHY_REQUEST_ERR},
        {"element into attribute", [&] { doc->createAttribute(u"a")->appendChild(elem(u"x")); },
         DOMException::HIERARCHY_REQUEST_ERR},
        {"document into element", [&] { p->appendChild(other); }, DOMException::WRONG_DOCUMENT_ERR},
        {"into read-only reference", [&] { ref->appendChild(elem(u"x")); },
         DOMException::NO_MODIFICATION_ALLOWED_ERR},
        {"remove a non-child", [&] { p->removeChild(grandchild); }, DOMException::NOT_FOUND_ERR},
        {"remove null", [&] { p->removeChild(nullptr); }, DOMException::NOT_FOUND_ERR},
        {"replace a non-child", [&] { p->replaceChild(elem(u"x"), grandchild); },
         DOMException::NOT_FOUND_ERR},
        {"prefix of a text", [&] { text->setPrefix(u"p"); }, DOMException::NAMESPACE_ERR},
    };
    // domCode gives 0 when nothing is thrown, and no row expects 0, so an operation that wrongly
    // succeeds fails its row too.
    for (const Case& c : cases)
        EXPECT_EQ(domCode(c.op), c.code) << c.what;
    // The refused calls must have left p, child and grandchild linked as before.
    EXPECT_EQ(p->getFirstChild(), child);
    EXPECT_EQ(child->getFirstChild(), grandchild);
    // TearDown releases doc alone, so this second document has to be released here.
    other->release();
}

// A fragment stands for its children. If one of them is not allowed in the target, none may move;
// if all are allowed, they move together and leave the fragment empty.
TEST_F(DOMTreeTest, FragmentIsCheckedWholeBeforeAnythingMoves)
{
    DOMElement* target = elem(u"t");
    DOMAttr* attr = doc->createAttribute(u"a");
    DOMDocumentFragment* frag = doc->createDocumentFragment();
    DOMElement* first = elem(u"first");
    frag->appendChild(first);
    frag->appendChild(doc->createTextNode(u"second"));
    // An attribute accepts text but not elements.
    EXPECT_EQ(domCode([&] { attr->appendChild(frag); }), DOMException::HIERARCHY_REQUEST_ERR);
    // Both children are still in the fragment, even though the text alone would have been accepted
    // by the attribute.
    EXPECT_EQ(frag->getChildNodes()->getLength(), 2u);
    EXPECT_FALSE(attr->hasChildNodes());

    target->appendChild(elem(u"end"));
    // The fragment's two children land before "end" in their own order, giving first, "second",
    // "end", which is three children without the fragment itself.
    target->insertBefore(frag, target->getFirstChild());
    EXPECT_FALSE(frag->hasChildNodes());
    ASSERT_EQ(target->getChildNodes()->getLength(), 3u);
    EXPECT_EQ(target->getFirstChild(), first);
    EXPECT_EQ(str(target->getChildNodes()->item(1)->getNodeValue()), u"second");
}

// A document takes at most one element and one doctype, and text only if it is white space. The
// document also keeps a record of its element and doctype, which must follow each change of the
// child list.
TEST_F(DOMTreeTest, DocumentChildren)
{
    DOMElement* root = elem(u"root");
    doc->appendChild(doc->createComment(u"c"));
    doc->appendChild(root);
    EXPECT_EQ(doc->getDocumentElement(), root);
    EXPECT_EQ(domCode([&] { doc->appendChild(elem(u"second")); }), DOMException::HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(domCode([&] { doc->appendChild(doc->createTextNode(u"x ")); }),
              DOMException::HIERARCHY_REQUEST_ERR);
    // Empty text is refused as well: it holds no white space, so it does not count as white space
    // only.
    EXPECT_EQ(domCode([&] { doc->appendChild(doc->createTextNode(u"")); }),
              DOMException::HIERARCHY_REQUEST_ERR);
    // The return value 0 means that the text was accepted. The CDATA section below is refused
    // although it too holds just a space, so the node type matters as well as the content.
    EXPECT_EQ(domCode([&] { doc->appendChild(doc->createTextNode(u" \t\r\n")); }), 0);
    EXPECT_EQ(domCode([&] { doc->appendChild(doc->createCDATASection(u" ")); }),
              DOMException::HIERARCHY_REQUEST_ERR);

    DOMDocumentType* dt = doc->createDocumentType(u"root");
    doc->insertBefore(dt, doc->getFirstChild());
    EXPECT_EQ(doc->getDoctype(), dt);
    EXPECT_EQ(domCode([&] { doc->appendChild(doc->createDocumentType(u"again")); }),
              DOMException::HIERARCHY_REQUEST_ERR);

    DOMElement* replacement = elem(u"other");
    // The old element is on its way out and must not count against the limit of one, or no
    // document element could ever be replaced directly.
    EXPECT_EQ(doc->replaceChild(replacement, root), root);
    EXPECT_EQ(doc->getDocumentElement(), replacement);
    EXPECT_EQ(root->getParentNode(), nullptr);
    // A failed replacement keeps the records.
    EXPECT_EQ(domCode([&] { doc->replaceChild(elem(u"x"), doc->getFirstChild()->getNextSibling()); }),
              DOMException::HIERARCHY_REQUEST_ERR);
    // The children were doctype, comment, element, white space, so the node to be replaced was the
    // comment. An element in its place would have been a second one, and the record must still
    // name the first.
    EXPECT_EQ(doc->getDocumentElement(), replacement);
    EXPECT_EQ(doc->getDoctype(), dt);

    doc->removeChild(replacement);
    EXPECT_EQ(doc->getDocumentElement(), nullptr);
    doc->removeChild(dt);
    EXPECT_EQ(doc->getDoctype(), nullptr);
    // This append succeeds only if the removal above cleared the record of the document element; a
    // stale record would make it look like a second one.
    doc->appendChild(elem(u"new"));
    EXPECT_EQ(str(doc->getDocumentElement()->getNodeName()), u"new");
}

// The same character is refused under XML 1.0 and accepted once the version is 1.1, so the white
// space test must ask for the document's version at the time of insertion.
TEST_F(DOMTreeTest, XML11WhiteSpaceAroundDocumentElement)
{
    const XMLCh nel[] = {0x85, 0};
    EXPECT_EQ(domCode([&] { doc->appendChild(doc->createTextNode(nel)); }),
              DOMException::HIERARCHY_REQUEST_ERR);
    doc->setXmlVersion(u"1.1");
    EXPECT_EQ(domCode([&] { doc->appendChild(doc->createTextNode(nel)); }), 0);
}

// Seven children become four: a, b and c merge into "abc", the CDATA section stays and separates
// them from "e", the empty text disappears, and inner keeps its place. The call also reaches into
// inner, where x and y become "xy".
TEST_F(DOMTreeTest, NormalizeMergesAdjacentTextOnly)
{
    DOMElement* p = elem(u"p");
    DOMElement* inner = elem(u"inner");
    p->appendChild(doc->createTextNode(u"a"));
    p->appendChild(doc->createTextNode(u"b"));
    p->appendChild(doc->createTextNode(u"c"));
    p->appendChild(doc->createCDATASection(u"d"));
    p->appendChild(doc->createTextNode(u"e"));
    p->appendChild(doc->createTextNode(u""));
    p->appendChild(inner);
    inner->appendChild(doc->createTextNode(u"x"));
    inner->appendChild(doc->createTextNode(u"y"));
    p->normalize();
    DOMNodeList* kids = p->getChildNodes();
    // ASSERT stops the test here on a wrong count, as the lines below use the items without a null
    // check.
    ASSERT_EQ(kids->getLength(), 4u);
    EXPECT_EQ(str(kids->item(0)->getNodeValue()), u"abc");
    EXPECT_EQ(kids->item(1)->getNodeType(), DOMNode::CDATA_SECTION_NODE);
    EXPECT_EQ(str(kids->item(2)->getNodeValue()), u"e");
    ASSERT_EQ(inner->getChildNodes()->getLength(), 1u);
    EXPECT_EQ(str(inner->getFirstChild()->getNodeValue()), u"xy");
}

// Comments and processing instructions add nothing to the text of an element above them, while a
// CDATA section deeper down does.
TEST_F(DOMTreeTest, TextContent)
{
    DOMElement* p = elem(u"p");
    DOMElement* b = elem(u"b");
    p->appendChild(doc->createTextNode(u"one "));
    p->appendChild(doc->createComment(u"hidden"));
    p->appendChild(doc->createProcessingInstruction(u"pi", u"hidden"));
    p->appendChild(b);
    b->appendChild(doc->createCDATASection(u"two"));
    p->appendChild(doc->createTextNode(u" three"));
    doc->appendChild(p);
    EXPECT_EQ(str(p->getTextContent()), u"one two three");
    // str turns null into "<null>", so this demands an empty string from the document and not a
    // null pointer.
    EXPECT_EQ(str(doc->getTextContent()), u"");
    // Asked directly, the comment does give its own data.
    EXPECT_EQ(str(p->getFirstChild()->getNextSibling()->getTextContent()), u"hidden");

    // Setting the text drops the old children and puts a single text node in their place. b is
    // detached by this, which the parent check below confirms.
    p->setTextContent(u"replaced");
    ASSERT_EQ(p->getChildNodes()->getLength(), 1u);
    EXPECT_EQ(str(p->getFirstChild()->getNodeValue()), u"replaced");
    EXPECT_EQ(b->getParentNode(), nullptr);
    // Null removes the children and adds no empty text node.
    p->setTextContent(nullptr);
    EXPECT_FALSE(p->hasChildNodes());

    // On a document the call has no effect and throws nothing, so p must still be its first child.
    doc->setTextContent(u"ignored");
    EXPECT_EQ(doc->getFirstChild(), p);
    DOMAttr* a = doc->createAttribute(u"a");
    a->setTextContent(u"v");
    EXPECT_EQ(str(a->getValue()), u"v");

    DOMEntityReference* ref = doc->createEntityReference(u"e");
    EXPECT_EQ(domCode([&] { ref->setTextContent(u"x"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
}

// What counts is the node's own parent: c is refused while it sits in p and accepted once removed,
// even though it still has a text child. After a successful release c must not be used again.
TEST_F(DOMTreeTest, ReleaseRequiresDetachedNode)
{
    DOMElement* p = elem(u"p");
    DOMElement* c = elem(u"c");
    p->appendChild(c);
    c->appendChild(doc->createTextNode(u"t"));
    EXPECT_EQ(domCode([&] { c->release(); }), DOMException::INVALID_ACCESS_ERR);
    p->removeChild(c);
    EXPECT_EQ(domCode([&] { c->release(); }), 0);
    EXPECT_FALSE(p->hasChildNodes());
}

// build makes a new tree on each call, so a true result comes from comparing content and not from
// the same pointer. Its parameter names the last child, which lets one tree differ from another at
// a single point.
TEST_F(DOMTreeTest, EqualityComparesNamesValuesAndChildren)
{
    auto build = [&](const XMLCh* last) {
        DOMElement* e = doc->createElementNS(u"urn:x", u"p:e");
        e->setAttribute(u"b", u"2");
        e->setAttribute(u"a", u"1");
        e->appendChild(doc->createTextNode(u"t"));
        e->appendChild(doc->createElement(last));
        return e;
    };
    DOMElement* x = build(u"k");
    EXPECT_TRUE(x->isEqualNode(build(u"k")));
    // The two roots match in name and attributes and differ in a child's name, so the comparison
    // has to go down into the children.
    EXPECT_FALSE(x->isEqualNode(build(u"j")));
    EXPECT_FALSE(x->isEqualNode(nullptr));
    EXPECT_TRUE(x->isSameNode(x));
    DOMElement* y = build(u"k");
    y->setAttribute(u"a", u"other");
    EXPECT_FALSE(x->isEqualNode(y));
    DOMElement* z = build(u"k");
    // All of x's children have a match in z; the additional one at the end must still make the
    // trees unequal.
    z->appendChild(doc->createComment(u"extra"));
    EXPECT_FALSE(x->isEqualNode(z));
    // Text created from null counts as equal to empty text.
    EXPECT_TRUE(doc->createTextNode(u"")->isEqualNode(doc->createTextNode(nullptr)));
}

} // namespace domtest
