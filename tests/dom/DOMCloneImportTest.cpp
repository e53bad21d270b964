// Clone, import, adoption and renaming, with the user-data handlers each of
// them calls.
#include "DOMTestSupport.hpp"
#include "support/CountingMemoryManager.hpp"

#include <tarkelc/dom/DOMUserDataHandler.hpp>
#include <tarkelc/dom/impl/DOMAttrImpl.hpp>

#include <algorithm>
#include <vector>

namespace domtest {

namespace {
// One recorded callback. The key is copied into a string of its own, so it can be read after the
// document that held it is released; the pointers are only compared, not owned.
struct Call {
    DOMUserDataHandler::DOMOperationType op;
    std::u16string key;
    void* data;
    const DOMNode* src;
    const DOMNode* dst;
};

// Keeps the calls in the order they arrive, which lets the tests check by index which operation
// came first.
class RecordingHandler : public DOMUserDataHandler {
public:
    void handle(DOMOperationType operation, const XMLCh* key, void* data, const DOMNode* src,
                DOMNode* dst) override
    {
        calls.push_back({operation, key, data, src, dst});
    }
    std::vector<Call> calls;
};

// Only the addresses matter. Two distinct ones make it visible which data a call or a lookup
// returned.
int tag1 = 1;
int tag2 = 2;
} // namespace

class DOMCloneImportTest : public DOMTest {
protected:
    // Part of the fixture, so each test starts with an empty list of calls.
    RecordingHandler handler;
};

TEST_F(DOMCloneImportTest, DeepAndShallowElementClone)
{
    DOMElement* e = doc->createElementNS(u"urn:x", u"p:e");
    e->setAttribute(u"a", u"1");
    e->appendChild(doc->createTextNode(u"t"));
    DOMElement* inner = doc->createElement(u"inner");
    e->appendChild(inner);
    e->setUserData(u"k", &tag1, &handler);

    // Shallow leaves out the children but not the attributes; those are copied as new nodes.
    DOMElement* shallow = static_cast<DOMElement*>(e->cloneNode(false));
    EXPECT_FALSE(shallow->hasChildNodes());
    EXPECT_EQ(str(shallow->getAttribute(u"a")), u"1");
    EXPECT_NE(shallow->getAttributeNode(u"a"), e->getAttributeNode(u"a"));
    EXPECT_EQ(str(shallow->getNamespaceURI()), u"urn:x");
    EXPECT_EQ(shallow->getParentNode(), nullptr);
    // The handler is told of the clone instead, and gets both nodes, so an application can carry
    // its data over itself.
    EXPECT_EQ(shallow->getUserData(u"k"), nullptr) << "user data is not copied";

    DOMElement* deep = static_cast<DOMElement*>(e->cloneNode(true));
    // Compares content, not identity; the check on the last child then shows that the subtree was
    // really copied.
    EXPECT_TRUE(deep->isEqualNode(e));
    ASSERT_EQ(deep->getChildNodes()->getLength(), 2u);
    EXPECT_NE(deep->getLastChild(), inner);
    // Changing the copy must not reach the source, which would happen if the two shared attribute
    // nodes.
    deep->setAttribute(u"a", u"changed");
    EXPECT_EQ(str(e->getAttribute(u"a")), u"1");

    // One call per clone, in the order the clones were made. The children have no user data, so
    // the deep clone adds no calls for them.
    ASSERT_EQ(handler.calls.size(), 2u);
    for (const Call& c : handler.calls) {
        EXPECT_EQ(c.op, DOMUserDataHandler::NODE_CLONED);
        EXPECT_EQ(c.key, u"k");
        EXPECT_EQ(c.data, &tag1);
        EXPECT_EQ(c.src, e);
    }
    EXPECT_EQ(handler.calls[0].dst, shallow);
    EXPECT_EQ(handler.calls[1].dst, deep);
}

TEST_F(DOMCloneImportTest, AttributeCloneKeepsValueAndId)
{
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    root->setAttribute(u"id", u"x1");
    root->setIdAttribute(u"id", true);
    // Passes false, yet the value must come along, because an attribute's text is held in its
    // children.
    DOMAttr* copy = static_cast<DOMAttr*>(root->getAttributeNode(u"id")->cloneNode(false));
    EXPECT_EQ(str(copy->getValue()), u"x1") << "an attribute always takes its children";
    EXPECT_TRUE(copy->isId());
    EXPECT_EQ(copy->getOwnerElement(), nullptr);
    // The copy is also marked as an id with the same value but has no owner element, so the lookup
    // must still find root.
    EXPECT_EQ(doc->getElementById(u"x1"), root);
}

TEST_F(DOMCloneImportTest, ImportNode)
{
    DOMDocument* src = impl->createDocument();
    // The document type is here only for the refusal checked near the end of the test.
    DOMDocumentType* dt = src->createDocumentType(u"r");
    src->appendChild(dt);
    DOMElement* e = src->createElementNS(u"urn:x", u"p:e");
    src->appendChild(e);
    e->setAttribute(u"given", u"1");
    e->setAttributeNS(u"urn:y", u"q:ns", u"2");
    DOMAttr* unspecified = src->createAttribute(u"defaulted");
    // Marks the attribute as one not given in the document, the state in which a default from a
    // DTD would be.
    static_cast<DOMAttrImpl*>(unspecified)->setSpecified(false);
    e->setAttributeNode(unspecified);
    e->appendChild(src->createTextNode(u"text"));
    e->appendChild(src->createComment(u"c"));
    e->appendChild(src->createProcessingInstruction(u"pi", u"d"));
    e->appendChild(src->createCDATASection(u"cd"));
    e->setUserData(u"k", &tag1, &handler);

    DOMElement* shallow = static_cast<DOMElement*>(doc->importNode(e, false));
    EXPECT_EQ(shallow->getOwnerDocument(), doc);
    EXPECT_FALSE(shallow->hasChildNodes());
    EXPECT_EQ(str(shallow->getAttribute(u"given")), u"1");
    // Looked up by namespace and local name, so the import has to keep the namespace as well as
    // the value.
    EXPECT_EQ(str(shallow->getAttributeNS(u"urn:y", u"ns")), u"2");
    EXPECT_FALSE(shallow->hasAttribute(u"defaulted")) << "only specified attributes come";

    DOMElement* deep = static_cast<DOMElement*>(doc->importNode(e, true));
    // The four children are text, comment, processing instruction and CDATA section.
    ASSERT_EQ(deep->getChildNodes()->getLength(), 4u);
    // Comments and processing instructions add nothing to an element's text content, so only
    // "text" and "cd" are joined.
    EXPECT_EQ(str(deep->getTextContent()), u"textcd");
    EXPECT_EQ(deep->getFirstChild()->getOwnerDocument(), doc);
    EXPECT_EQ(str(deep->getChildNodes()->item(2)->getNodeName()), u"pi");

    // The shallow import made the first call and the deep one the second.
    ASSERT_EQ(handler.calls.size(), 2u);
    EXPECT_EQ(handler.calls[1].op, DOMUserDataHandler::NODE_IMPORTED);
    EXPECT_EQ(handler.calls[1].src, e);
    EXPECT_EQ(handler.calls[1].dst, deep);

    // Documents and document types cannot be imported at all, even with deep set.
    EXPECT_EQ(domCode([&] { doc->importNode(dt, true); }), DOMException::NOT_SUPPORTED_ERR);
    EXPECT_EQ(domCode([&] { doc->importNode(src, true); }), DOMException::NOT_SUPPORTED_ERR);

    // An attribute brings its value even when not deep.
    DOMAttr* a = static_cast<DOMAttr*>(doc->importNode(e->getAttributeNode(u"given"), false));
    EXPECT_EQ(str(a->getValue()), u"1");
    EXPECT_TRUE(a->getSpecified());
    // Released last, since the checks above still read e and its attributes.
    src->release();
}

TEST_F(DOMCloneImportTest, ImportedReferenceTakesThisDocumentsEntity)
{
    DOMDocument* src = impl->createDocument();
    // The source document has no declaration of e, so the text expected below can only come from
    // the importing document.
    DOMEntityReference* foreignRef = src->createEntityReference(u"e");
    // Only this document declares e.
    declareEntity(u"e", [&](DOMNode* holder) { holder->appendChild(doc->createTextNode(u"mine")); });
    DOMNode* imported = doc->importNode(foreignRef, true);
    EXPECT_EQ(str(imported->getTextContent()), u"mine");
    // The source here is a node of the same document; import still makes a copy.
    DOMNode* entityCopy = doc->importNode(doc->getDoctype()->getEntities()->getNamedItem(u"e"), true);
    EXPECT_EQ(entityCopy->getNodeType(), DOMNode::ENTITY_NODE);
    // The entity's content has to be writable while it is being copied, so this checks that the
    // lock is put back afterwards.
    EXPECT_EQ(domCode([&] { entityCopy->appendChild(doc->createTextNode(u"x")); }),
              DOMException::NO_MODIFICATION_ALLOWED_ERR) << "read-only again after import";
    src->release();
}

TEST_F(DOMCloneImportTest, DocumentClone)
{
    doc->setXmlVersion(u"1.1");
    doc->setXmlStandalone(true);
    DOMDocumentType* dt = doc->createDocumentType(u"r", u"p", u"s");
    doc->appendChild(dt);
    dt->getNotations()->setNamedItem(doc->createNotation(u"n"));
    DOMElement* root = doc->createElement(u"r");
    doc->appendChild(root);
    root->setAttribute(u"id", u"i1");
    root->setIdAttribute(u"id", true);
    // Importing an element drops such an attribute, but a document clone must keep it.
    DOMAttr* unspecified = doc->createAttribute(u"d");
    static_cast<DOMAttrImpl*>(unspecified)->setSpecified(false);
    root->setAttributeNode(unspecified);
    root->setUserData(u"k", &tag1, &handler);
    doc->setUserData(u"doc", &tag2, &handler);

    DOMDocument* copy = static_cast<DOMDocument*>(doc->cloneNode(true));
    EXPECT_EQ(str(copy->getXmlVersion()), u"1.1");
    EXPECT_TRUE(copy->getXmlStandalone());
    ASSERT_NE(copy->getDoctype(), nullptr);
    EXPECT_NE(copy->getDoctype(), dt);
    EXPECT_EQ(str(copy->getDoctype()->getSystemId()), u"s");
    EXPECT_NE(copy->getDoctype()->getNotations()->getNamedItem(u"n"), nullptr);
    ASSERT_NE(copy->getDocumentElement(), nullptr);
    EXPECT_TRUE(copy->getDocumentElement()->hasAttribute(u"d")) << "cloning a document copies all";
    // The copy needs an id lookup of its own; finding the original root here would leak nodes
    // between documents.
    EXPECT_EQ(copy->getElementById(u"i1"), copy->getDocumentElement());

    // The root is reported before the document, so the document's handler runs when its content
    // has already been copied.
    ASSERT_EQ(handler.calls.size(), 2u);
    EXPECT_EQ(handler.calls[0].op, DOMUserDataHandler::NODE_CLONED);
    EXPECT_EQ(handler.calls[0].src, root);
    EXPECT_EQ(handler.calls[1].src, doc);
    EXPECT_EQ(handler.calls[1].dst, copy);
    copy->release();

    DOMDocument* shallow = static_cast<DOMDocument*>(doc->cloneNode(false));
    // Nothing below the document is taken, neither the document type nor the root element.
    EXPECT_FALSE(shallow->hasChildNodes());
    shallow->release();
}

TEST_F(DOMCloneImportTest, AdoptNode)
{
    DOMDocument* other = impl->createDocument();
    DOMElement* foreign = other->createElement(u"f");
    other->appendChild(foreign);
    // A node of another document is refused with null, not an exception, and stays where it was in
    // its own tree.
    EXPECT_EQ(doc->adoptNode(foreign), nullptr);
    EXPECT_EQ(foreign->getParentNode(), other);
    EXPECT_EQ(foreign->getOwnerDocument(), other);
    other->release();

    DOMElement* p = doc->createElement(u"p");
    DOMElement* c = doc->createElement(u"c");
    p->appendChild(c);
    c->setUserData(u"k", &tag1, &handler);
    // Within one document adoption only detaches the node, and the same pointer comes back.
    EXPECT_EQ(doc->adoptNode(c), c);
    EXPECT_EQ(c->getParentNode(), nullptr);
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].op, DOMUserDataHandler::NODE_ADOPTED);
    // Source and destination are the same because no copy is made.
    EXPECT_EQ(handler.calls[0].src, c);
    EXPECT_EQ(handler.calls[0].dst, c);

    p->setAttribute(u"a", u"1");
    DOMAttr* a = p->getAttributeNode(u"a");
    // An attribute is taken off its element in the same way as a child is taken off its parent.
    EXPECT_EQ(doc->adoptNode(a), a);
    EXPECT_EQ(a->getOwnerElement(), nullptr);
    EXPECT_FALSE(p->hasAttribute(u"a"));

    EXPECT_EQ(domCode([&] { doc->adoptNode(doc); }), DOMException::NOT_SUPPORTED_ERR);
    EXPECT_EQ(domCode([&] { doc->adoptNode(doc->createDocumentType(u"d")); }),
              DOMException::NOT_SUPPORTED_ERR);
}

TEST_F(DOMCloneImportTest, RenameNode)
{
    DOMElement* p = doc->createElement(u"p");
    DOMElement* e = doc->createElement(u"old");
    DOMElement* next = doc->createElement(u"next");
    p->appendChild(e);
    p->appendChild(next);
    e->appendChild(doc->createTextNode(u"kid"));
    e->setAttribute(u"a", u"1");
    e->setUserData(u"k", &tag1, &handler);

    // A node made by createElement cannot take a namespace, so a new one replaces it and takes
    // over its place, children, attributes and user data. Callers have to go on with the returned
    // pointer.
    DOMElement* renamed = static_cast<DOMElement*>(doc->renameNode(e, u"urn:x", u"x:new"));
    EXPECT_NE(renamed, e) << "a plain element becomes a namespace-aware one";
    EXPECT_EQ(str(renamed->getNamespaceURI()), u"urn:x");
    EXPECT_EQ(renamed->getParentNode(), p);
    EXPECT_EQ(renamed->getNextSibling(), next);
    EXPECT_EQ(str(renamed->getTextContent()), u"kid");
    EXPECT_EQ(str(renamed->getAttribute(u"a")), u"1");
    EXPECT_EQ(renamed->getUserData(u"k"), &tag1) << "user data moves along";
    // Moving the user data must not cause calls of its own: the rename is the single event
    // reported.
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].op, DOMUserDataHandler::NODE_RENAMED);
    EXPECT_EQ(handler.calls[0].src, e);
    EXPECT_EQ(handler.calls[0].dst, renamed);

    // This node already carries a namespace, so changing its name keeps the pointer valid.
    EXPECT_EQ(doc->renameNode(renamed, u"urn:y", u"y:again"), renamed) << "NS elements rename in place";
    EXPECT_EQ(str(renamed->getNamespaceURI()), u"urn:y");
    EXPECT_EQ(str(renamed->getLocalName()), u"again");

    DOMAttr* attr = renamed->getAttributeNode(u"a");
    // The value "1" moves to the new name and the old one disappears, while the attribute stays on
    // its element throughout.
    DOMAttr* nsAttr = static_cast<DOMAttr*>(doc->renameNode(attr, u"urn:z", u"z:b"));
    EXPECT_EQ(nsAttr->getOwnerElement(), renamed);
    EXPECT_EQ(str(renamed->getAttributeNS(u"urn:z", u"b")), u"1");
    EXPECT_FALSE(renamed->hasAttribute(u"a"));

    DOMDocument* other = impl->createDocument();
    // The element belongs to the other document, which therefore has to stay alive until this
    // check is done.
    EXPECT_EQ(domCode([&] { doc->renameNode(other->createElement(u"x"), nullptr, u"y"); }),
              DOMException::WRONG_DOCUMENT_ERR);
    other->release();
    // Only elements and attributes have a name that can be changed; a text node's name is fixed.
    EXPECT_EQ(domCode([&] { doc->renameNode(doc->createTextNode(u"t"), nullptr, u"y"); }),
              DOMException::NOT_SUPPORTED_ERR);
    EXPECT_EQ(domCode([&] { doc->renameNode(doc->createElement(u"x"), nullptr, u"1bad"); }),
              DOMException::INVALID_CHARACTER_ERR);
}

TEST_F(DOMCloneImportTest, UserDataStorage)
{
    // Declared before the document that allocates from it, and still there after the release to
    // count what is left.
    tarkelc_tests::CountingMemoryManager mm;
    DOMDocument* d = impl->createDocument(&mm);
    DOMElement* e = d->createElement(u"e");
    // Taken after the element exists, so the comparison covers nothing but the call that clears
    // data.
    const std::size_t before = mm.totalAllocations();
    EXPECT_EQ(e->setUserData(u"k", nullptr, nullptr), nullptr);
    EXPECT_EQ(mm.totalAllocations(), before) << "clearing absent data allocates nothing";
    EXPECT_EQ(e->getUserData(u"k"), nullptr);

    // Each call returns the data it displaces: null the first time, then tag1, and tag2 when null
    // clears the entry.
    EXPECT_EQ(e->setUserData(u"k", &tag1, nullptr), nullptr);
    EXPECT_EQ(e->setUserData(u"k", &tag2, nullptr), &tag1);
    EXPECT_EQ(e->getUserData(u"k"), &tag2);
    EXPECT_EQ(e->getUserData(u"other"), nullptr);
    EXPECT_EQ(e->setUserData(u"k", nullptr, nullptr), &tag2);
    EXPECT_EQ(e->getUserData(u"k"), nullptr);
    // Many nodes: the table grows and keeps every record.
    std::vector<DOMElement*> many(2000);
    // Sized once and not changed again, so the addresses handed out as user data stay valid.
    std::vector<int> values(2000);
    for (int i = 0; i < 2000; ++i) {
        many[i] = d->createElement(u"m");
        // The key is the same for every node, so a lookup has to tell the records apart by node.
        many[i]->setUserData(u"k", &values[i], nullptr);
    }
    // Runs after all 2000 inserts, so a record lost while the table grew would be noticed.
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(many[i]->getUserData(u"k"), &values[i]);
    d->release();
    // Releasing the document must give back everything taken from this manager, the user data
    // records included.
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

TEST_F(DOMCloneImportTest, DeletionNotifiesEachRecordOnce)
{
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* kid = doc->createElement(u"kid");
    root->appendChild(kid);
    root->setAttribute(u"a", u"1");
    root->getAttributeNode(u"a")->setUserData(u"attr", &tag1, &handler);
    kid->setUserData(u"k1", &tag1, &handler);
    kid->setUserData(u"k2", &tag2, &handler);
    // Never put into the tree, but still owned by the document, so its record must be reported
    // when the document goes.
    DOMElement* detached = doc->createElement(u"detached");
    detached->setUserData(u"d", &tag1, &handler);
    doc->setUserData(u"doc", &tag2, &handler);

    // Releasing one node tells its own handlers (and its subtree's).
    DOMElement* gone = doc->createElement(u"gone");
    DOMElement* goneKid = doc->createElement(u"goneKid");
    gone->appendChild(goneKid);
    goneKid->setUserData(u"g", &tag1, &handler);
    gone->release();
    // The released parent has no data of its own; the single call comes from its child.
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].op, DOMUserDataHandler::NODE_DELETED);
    EXPECT_EQ(handler.calls[0].key, u"g");
    // The node is on its way out, so the handler gets its key and data but no pointer to it.
    EXPECT_EQ(handler.calls[0].src, nullptr);
    // Emptied so that the next checks see only the calls made by releasing the document.
    handler.calls.clear();

    doc->release();
    // The pointer would otherwise dangle, as the document no longer exists.
    doc = nullptr;
    std::vector<std::u16string> keys;
    for (const Call& c : handler.calls) {
        EXPECT_EQ(c.op, DOMUserDataHandler::NODE_DELETED);
        keys.push_back(c.key);
    }
    // Sorted because only the set of keys is fixed here, not the order among the nodes. Comparing
    // whole lists also catches a record reported twice, or "g" coming back.
    std::sort(keys.begin(), keys.end());
    const std::vector<std::u16string> expected = {u"attr", u"d", u"doc", u"k1", u"k2"};
    EXPECT_EQ(keys, expected);
    // Reads the unsorted calls, since the document's place at the front is the one position that
    // is required.
    EXPECT_EQ(handler.calls.front().key, u"doc") << "the document's own first";
}

} // namespace domtest
