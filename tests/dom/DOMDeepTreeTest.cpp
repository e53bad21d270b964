// Operations over whole subtrees on trees far deeper than the stack could
// follow by recursion, and the order in which they call user-data handlers.
#include "DOMTestSupport.hpp"
#include "support/CountingMemoryManager.hpp"

#include <tarkelc/dom/DOMUserDataHandler.hpp>

#include <string>
#include <vector>

namespace domtest {

namespace {

// Deep enough that one stack frame per level would overflow a default stack.
constexpr int kDepth = 300000;

// A chain of kDepth elements below (and including) the returned one, built
// from the bottom so that no insertion walks a long chain of ancestors. The
// innermost element holds the text "bottom".
DOMElement* buildChain(DOMDocument* d, const XMLCh* name)
{
    DOMElement* e = d->createElement(name);
    e->appendChild(d->createTextNode(u"bottom"));
    for (int i = 1; i < kDepth; ++i) {
        DOMElement* parent = d->createElement(name);
        parent->appendChild(e);
        e = parent;
    }
    return e;
}

// The innermost element of a chain, and the chain's length.
DOMNode* innermost(DOMNode* top, int& depth)
{
    depth = 1;
    DOMNode* n = top;
    while (n->getFirstChild() && n->getFirstChild()->getNodeType() == DOMNode::ELEMENT_NODE) {
        n = n->getFirstChild();
        ++depth;
    }
    return n;
}

class OrderRecorder : public DOMUserDataHandler {
public:
    void handle(DOMOperationType, const XMLCh* key, void*, const DOMNode*, DOMNode*) override
    {
        keys += std::u16string(key) + u" ";
    }
    std::u16string keys;
};

int tag = 1;

} // namespace

TEST_F(DOMTest, DeepTreeCloneImportCompareAndRelease)
{
    tarkelc_tests::CountingMemoryManager mm;
    DOMDocument* d = impl->createDocument(&mm);
    DOMElement* top = buildChain(d, u"e");
    d->appendChild(top);

    DOMNode* copy = top->cloneNode(true);
    int depth = 0;
    DOMNode* bottom = innermost(copy, depth);
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(str(bottom->getTextContent()), u"bottom");
    EXPECT_TRUE(copy->isEqualNode(top));
    EXPECT_TRUE(top->isEqualNode(copy));

    // A difference at the very bottom, and one in an attribute halfway down.
    bottom->getFirstChild()->setNodeValue(u"changed");
    EXPECT_FALSE(copy->isEqualNode(top));
    bottom->getFirstChild()->setNodeValue(u"bottom");
    DOMNode* halfway = copy;
    for (int i = 0; i < kDepth / 2; ++i)
        halfway = halfway->getFirstChild();
    static_cast<DOMElement*>(halfway)->setAttribute(u"a", u"1");
    EXPECT_FALSE(top->isEqualNode(copy));
    static_cast<DOMElement*>(halfway)->removeAttribute(u"a");
    EXPECT_TRUE(top->isEqualNode(copy));
    // An extra child at the bottom.
    bottom->appendChild(d->createComment(u"more"));
    EXPECT_FALSE(copy->isEqualNode(top));
    copy->release();

    DOMDocument* other = impl->createDocument(&mm);
    DOMNode* imported = other->importNode(top, true);
    EXPECT_EQ(imported->getOwnerDocument(), other);
    EXPECT_TRUE(imported->isEqualNode(top));
    other->appendChild(imported);
    DOMNode* otherCopy = other->cloneNode(true);
    EXPECT_TRUE(otherCopy->isEqualNode(other));
    otherCopy->release();
    other->release();

    // A removed subtree released on its own, then the rest.
    DOMNode* removed = d->removeChild(top);
    removed->release();
    EXPECT_EQ(d->getFirstChild(), nullptr);
    d->release();
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

TEST_F(DOMTest, DeepTreeBaseURIAndReadOnlyEntityContent)
{
    DOMElement* top = buildChain(doc, u"e");
    doc->appendChild(top);
    top->setAttribute(u"xml:base", u"http://example.org/a/");
    int depth = 0;
    DOMNode* bottom = innermost(top, depth);
    static_cast<DOMElement*>(bottom->getParentNode())->setAttribute(u"xml:base", u"b/");
    static_cast<DOMElement*>(bottom)->setAttribute(u"xml:base", u"c.xml");
    EXPECT_EQ(str(bottom->getFirstChild()->getBaseURI()), u"http://example.org/a/b/c.xml");
    EXPECT_EQ(str(bottom->getParentNode()->getParentNode()->getBaseURI()), u"http://example.org/a/");

    // An entity whose content is a deep chain: a reference to it holds a
    // read-only copy, made read-only all the way down.
    declareEntity(u"deep", [&](DOMNode* entity) { entity->appendChild(buildChain(doc, u"x")); });
    DOMEntityReference* ref = doc->createEntityReference(u"deep");
    ASSERT_NE(ref->getFirstChild(), nullptr);
    DOMNode* refBottom = innermost(ref->getFirstChild(), depth);
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(domCode([&] { refBottom->getFirstChild()->setNodeValue(u"no"); }),
              DOMException::NO_MODIFICATION_ALLOWED_ERR);
    DOMNode* refCopy = ref->cloneNode(true);
    EXPECT_TRUE(refCopy->isEqualNode(ref));
    EXPECT_EQ(domCode([&] { innermost(refCopy->getFirstChild(), depth)->getFirstChild()->setNodeValue(u"no"); }),
              DOMException::NO_MODIFICATION_ALLOWED_ERR);
    refCopy->release();
    ref->release();
}

// Clones and imports tell a node's handlers after those of its subtree (an
// element's attributes first, with the element's copy); a release tells a
// node's handlers before its subtree's, an element's attributes last.
TEST_F(DOMTest, SubtreeOperationsCallHandlersInTreeOrder)
{
    OrderRecorder rec;
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    root->setAttribute(u"a", u"1");
    DOMElement* k1 = doc->createElement(u"k1");
    k1->setAttribute(u"b", u"2");
    DOMElement* k11 = doc->createElement(u"k11");
    DOMNode* k12 = doc->createTextNode(u"k12");
    DOMElement* k2 = doc->createElement(u"k2");
    root->appendChild(k1);
    k1->appendChild(k11);
    k1->appendChild(k12);
    root->appendChild(k2);
    root->setUserData(u"root", &tag, &rec);
    root->getAttributeNode(u"a")->setUserData(u"a", &tag, &rec);
    k1->setUserData(u"k1", &tag, &rec);
    k1->getAttributeNode(u"b")->setUserData(u"b", &tag, &rec);
    k11->setUserData(u"k11", &tag, &rec);
    k12->setUserData(u"k12", &tag, &rec);
    k2->setUserData(u"k2", &tag, &rec);

    root->cloneNode(true);
    EXPECT_EQ(rec.keys, u"a b k11 k12 k1 k2 root ");
    rec.keys.clear();
    DOMDocument* other = impl->createDocument();
    other->importNode(root, true);
    EXPECT_EQ(rec.keys, u"a b k11 k12 k1 k2 root ");
    other->release();
    rec.keys.clear();
    doc->removeChild(root)->release();
    EXPECT_EQ(rec.keys, u"root k1 k11 k12 b k2 a ");
}

} // namespace domtest
