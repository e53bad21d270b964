// Document types (free-standing and owned), entities, entity references and
// notations.
#include "DOMTestSupport.hpp"
#include "support/CountingMemoryManager.hpp"

#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityReferenceImpl.hpp>
#include <tarkelc/dom/impl/DOMNotationImpl.hpp>

#include <set>

namespace domtest {

// The cases follow declaration nodes (doctypes, entities, entity references and notations) from
// creation through ownership to release. The fixture adds nothing to DOMTest; the cases share its
// doc and impl. Expected failures run as lambdas through domCode, which gives the DOMException
// code, or 0 when nothing is thrown. Because doc is shared state, a case that releases it has to
// put a new one in its place before it ends.
class DOMDocumentTypeTest : public DOMTest {};

TEST_F(DOMDocumentTypeTest, ImplementationMadeDoctypeJoinsDocument)
{
    // The three names fail for different reasons: "1bad" starts with a digit, so it is no name at
    // all, while "p:1x" and "a:b:c" have only legal characters but do not split into one prefix
    // and one valid local part.
    EXPECT_EQ(domCode([&] { impl->createDocumentType(u"1bad", nullptr, nullptr); }),
              DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(domCode([&] { impl->createDocumentType(u"p:1x", nullptr, nullptr); }),
              DOMException::NAMESPACE_ERR);
    EXPECT_EQ(domCode([&] { impl->createDocumentType(u"a:b:c", nullptr, nullptr); }),
              DOMException::NAMESPACE_ERR);

    DOMDocumentType* dt = impl->createDocumentType(u"html", u"-//pub", u"sys.dtd");
    EXPECT_EQ(dt->getOwnerDocument(), nullptr);
    EXPECT_EQ(str(dt->getName()), u"html");
    EXPECT_EQ(str(dt->getPublicId()), u"-//pub");
    // Set while the doctype still has no document, so that the check after createDocument shows
    // the text surviving the move.
    static_cast<DOMDocumentTypeImpl*>(dt)->setInternalSubset(u"<!ENTITY a 'b'>");

    // The document takes dt itself, not a copy: the pointer stays the same, its owner changes from
    // null to d, and it becomes the first child, ahead of the document element.
    DOMDocument* d = impl->createDocument(u"urn:x", u"x:html", dt);
    EXPECT_EQ(d->getDoctype(), dt);
    EXPECT_EQ(dt->getOwnerDocument(), d);
    EXPECT_EQ(d->getFirstChild(), dt);
    EXPECT_EQ(d->getDocumentElement(), dt->getNextSibling());
    EXPECT_EQ(str(d->getDocumentElement()->getNamespaceURI()), u"urn:x");
    EXPECT_EQ(str(dt->getInternalSubset()), u"<!ENTITY a 'b'>");

    // Both nodes are made by d, which by now owns dt; the maps refuse nodes of another document.
    DOMEntity* ent = d->createEntity(u"ent");
    DOMNotation* notation = d->createNotation(u"gif");
    dt->getEntities()->setNamedItem(ent);
    dt->getNotations()->setNamedItem(notation);
    // Other free-standing doctypes use the shared holding storage meanwhile.
    for (int i = 0; i < 50; ++i)
        impl->createDocumentType(u"other", u"p", u"s")->release();
    // Fifty doctypes came and went in between; dt's map entries and strings must no longer depend
    // on storage those could have reused.
    EXPECT_EQ(dt->getEntities()->getNamedItem(u"ent"), ent);
    EXPECT_EQ(dt->getNotations()->getNamedItem(u"gif"), notation);
    EXPECT_EQ(str(dt->getPublicId()), u"-//pub");
    EXPECT_EQ(notation->getOwnerDocument(), d);

    // Attached to a document it cannot be released on its own.
    EXPECT_EQ(domCode([&] { dt->release(); }), DOMException::INVALID_ACCESS_ERR);
    d->release();
}

namespace {
// Remembers the blocks handed back.
class FreeRecordingMemoryManager : public tarkelc_tests::CountingMemoryManager {
public:
    // The address is noted before the block goes back. It serves only as a key afterwards and is
    // never dereferenced.
    void deallocate(void* p) override
    {
        freed.insert(p);
        CountingMemoryManager::deallocate(p);
    }
    // Addresses are never taken out again, so count gives 0 until a block is first handed back and
    // 1 from then on.
    std::set<void*> freed;
};

// The free-standing doctype object sits right behind a small header in a
// block of its own from the process memory manager (taken while it lives).
void* blockOf(DOMDocumentType* dt)
{
    // The downcast comes first so that the offset is taken from the implementation object, and the
    // char pointer makes the subtraction count bytes: with 8-byte pointers the block starts 16
    // bytes before the object. This holds only for doctypes made by the implementation, not for
    // those a document creates.
    return reinterpret_cast<char*>(static_cast<DOMDocumentTypeImpl*>(dt)) - 2 * sizeof(void*);
}
} // namespace

// Runs the library on a recording memory manager, which takes a full restart: release doc,
// terminate, initialize with mm, and the same way back at the end.
TEST_F(DOMDocumentTypeTest, FreeStandingDoctypeFreesItselfAndFailedCreateLeavesItIntact)
{
    // Declared first because it has to outlive everything allocated between the two Terminate
    // calls.
    FreeRecordingMemoryManager mm;
    doc->release();
    XMLPlatformUtils::Terminate();
    XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &mm);
    // Asked for again after the restart instead of using impl, which dates from before Terminate.
    DOMImplementation* i = DOMImplementation::getImplementation();
    DOMDocumentType* alone = i->createDocumentType(u"a", nullptr, nullptr);
    void* aloneBlock = blockOf(alone);
    // A count of 0 here makes the 1 after release attributable to that release.
    EXPECT_EQ(mm.freed.count(aloneBlock), 0u);
    alone->release();
    EXPECT_EQ(mm.freed.count(aloneBlock), 1u);

    DOMDocumentType* dt = i->createDocumentType(u"a", u"p", u"s");
    void* dtBlock = blockOf(dt);
    // The bad qualified name makes createDocument throw. The doctype must come out unowned, since
    // the same pointer is passed to a second createDocument below.
    EXPECT_EQ(domCode([&] { i->createDocument(u"urn:x", u"1bad", dt); }),
              DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(dt->getOwnerDocument(), nullptr) << "the failed document did not take it";
    // A namespace without a qualified name is an error, while leaving out both, as in the next
    // call, is accepted.
    EXPECT_EQ(domCode([&] { i->createDocument(u"urn:x", nullptr, nullptr); }),
              DOMException::NAMESPACE_ERR);
    DOMDocument* d = i->createDocument(nullptr, nullptr, dt);
    EXPECT_EQ(d->getDoctype(), dt);
    d->release();
    EXPECT_EQ(mm.freed.count(dtBlock), 1u) << "releasing the document freed its doctype";
    // Blocks held by the library itself go back only on Terminate, so the count of live blocks is
    // taken after it and before the default manager returns.
    XMLPlatformUtils::Terminate();
    EXPECT_EQ(mm.liveBlocks(), 0u);
    XMLPlatformUtils::Initialize();
    // The fixture's document was released at the start; this replaces the dangling pointer for
    // whatever runs after the test body.
    doc = DOMImplementation::getImplementation()->createDocument();
}

TEST_F(DOMDocumentTypeTest, DoctypeOfAnotherDocumentIsRefused)
{
    DOMDocument* other = impl->createDocument();
    DOMDocumentType* dt = other->createDocumentType(u"r");
    EXPECT_EQ(domCode([&] { doc->appendChild(dt); }), DOMException::WRONG_DOCUMENT_ERR);
    // The release runs only if createDocument returns, so that an unexpected success would not
    // leave a document behind.
    EXPECT_EQ(domCode([&] { impl->createDocument(nullptr, u"r", dt)->release(); }),
              DOMException::WRONG_DOCUMENT_ERR);
    DOMDocumentType* own = doc->createDocumentType(u"r", u"p", nullptr);
    EXPECT_EQ(own->getSystemId(), nullptr);
    // Starts from a null system id and a public id "p": the setter fills the first, and a null
    // passed for the second leaves "p" in place.
    static_cast<DOMDocumentTypeImpl*>(own)->setSystemId(u"s");
    static_cast<DOMDocumentTypeImpl*>(own)->setPublicId(nullptr);
    EXPECT_EQ(str(own->getPublicId()), u"p") << "null ignored";
    EXPECT_EQ(str(own->getSystemId()), u"s");
    other->release();
}

// Equality of doctypes covers their ids and their maps; each is varied on its own to show it
// counts.
TEST_F(DOMDocumentTypeTest, DoctypeCloneAndEquality)
{
    DOMDocumentType* dt = doc->createDocumentType(u"r", u"p", u"s");
    doc->appendChild(dt);
    dt->getEntities()->setNamedItem(doc->createEntity(u"e1"));
    dt->getNotations()->setNamedItem(doc->createNotation(u"n1"));
    // The deep clone gets its own maps holding its own entity and notation nodes, so the pointers
    // differ while the trees compare equal.
    DOMDocumentType* copy = static_cast<DOMDocumentType*>(dt->cloneNode(true));
    EXPECT_NE(copy->getEntities(), dt->getEntities());
    ASSERT_NE(copy->getEntities()->getNamedItem(u"e1"), nullptr);
    EXPECT_NE(copy->getEntities()->getNamedItem(u"e1"), dt->getEntities()->getNamedItem(u"e1"));
    EXPECT_TRUE(dt->isEqualNode(copy));
    DOMDocumentType* other = doc->createDocumentType(u"r", u"p", u"other");
    EXPECT_FALSE(dt->isEqualNode(other));
    // The copy now has n1 and n2 against n1 alone in dt, which is enough to make them unequal. It
    // also relies on the copy's maps being writable.
    copy->getNotations()->setNamedItem(doc->createNotation(u"n2"));
    EXPECT_FALSE(dt->isEqualNode(copy));
    // The expected side is cast to the implementation type because the feature hands back the
    // object under that type's address.
    EXPECT_EQ(dt->getFeature(u"DOMDocumentTypeImpl", nullptr), static_cast<DOMDocumentTypeImpl*>(dt));
}

TEST_F(DOMDocumentTypeTest, EntitiesAndReferencesAreReadOnlyCopies)
{
    // The content is an element without text followed by "tail", so the entity's text content is
    // just "tail", and a reference has two children.
    DOMEntity* ent = declareEntity(u"e", [&](DOMNode* holder) {
        DOMElement* x = doc->createElement(u"x");
        x->setAttribute(u"a", u"1");
        holder->appendChild(x);
        holder->appendChild(doc->createTextNode(u"tail"));
    });
    // The entity takes its content from the parsed reference when asked.
    ASSERT_TRUE(ent->hasChildNodes());
    EXPECT_EQ(str(ent->getTextContent()), u"tail");
    EXPECT_EQ(domCode([&] { ent->appendChild(doc->createTextNode(u"no")); }),
              DOMException::NO_MODIFICATION_ALLOWED_ERR);
    // Read-only reaches below the direct children: even an attribute of an element inside the
    // entity cannot be changed.
    EXPECT_EQ(domCode([&] { static_cast<DOMElement*>(ent->getFirstChild())->setAttribute(u"a", u"2"); }),
              DOMException::NO_MODIFICATION_ALLOWED_ERR);

    DOMEntityReference* ref = doc->createEntityReference(u"e");
    ASSERT_EQ(ref->getChildNodes()->getLength(), 2u);
    DOMElement* x = static_cast<DOMElement*>(ref->getFirstChild());
    EXPECT_EQ(str(x->getAttribute(u"a")), u"1");
    EXPECT_EQ(domCode([&] { x->setAttribute(u"a", u"2"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(domCode([&] { x->appendChild(doc->createTextNode(u"t")); }),
              DOMException::NO_MODIFICATION_ALLOWED_ERR);
    DOMEntityReferenceImpl* refImpl = static_cast<DOMEntityReferenceImpl*>(ref);
    // Lifting the read-only state is itself refused while error checking is on. With checking off
    // it goes through, and checking has to be back on before the remaining cases, which expect
    // exceptions.
    EXPECT_EQ(domCode([&] { refImpl->setReadOnly(false, true); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    docImpl()->setErrorChecking(false);
    refImpl->setReadOnly(false, true);
    EXPECT_EQ(domCode([&] { ref->appendChild(doc->createTextNode(u"t")); }), 0);
    docImpl()->setErrorChecking(true);

    // The parser's form leaves the content to the parser.
    EXPECT_FALSE(docImpl()->createEntityReferenceByParser(u"e")->hasChildNodes());
    // An undeclared name still gives a reference, only an empty one; a name that is not valid
    // gives an exception.
    EXPECT_FALSE(doc->createEntityReference(u"undeclared")->hasChildNodes());
    EXPECT_EQ(domCode([&] { doc->createEntityReference(u"1"); }), DOMException::INVALID_CHARACTER_ERR);

    // An entity in the doctype is owned by it.
    EXPECT_EQ(domCode([&] { ent->release(); }), DOMException::INVALID_ACCESS_ERR);
    // The refused release leaves the entity usable. The map holds it without being a parent, hence
    // the null parent node.
    EXPECT_EQ(str(ent->getNodeName()), u"e");
    EXPECT_EQ(ent->getParentNode(), nullptr);
}

TEST_F(DOMDocumentTypeTest, DeclarationMaps)
{
    DOMDocumentType* dt = doc->createDocumentType(u"r");
    doc->appendChild(dt);
    DOMNamedNodeMap* notations = dt->getNotations();
    DOMNotation* n1 = doc->createNotation(u"n1");
    // Two nodes of one name, to tell the results of setNamedItem apart: null for a new name, the
    // displaced node for a name already there.
    DOMNotation* n1again = doc->createNotation(u"n1");
    EXPECT_EQ(notations->setNamedItem(n1), nullptr);
    EXPECT_EQ(notations->setNamedItem(n1again), n1) << "same name replaces";
    for (int i = 0; i < 300; ++i) {
        // The letter runs through a to z and the tail grows by one z every 26 steps, so the 300
        // names are distinct: i = 0 gives "xaz", i = 27 gives "xbzz", i = 299 gives "xn" and
        // twelve z.
        const std::u16string name = u"x" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                    std::u16string(static_cast<std::size_t>(i / 26 + 1), u'z');
        notations->setNamedItem(doc->createNotation(name.c_str()));
    }
    // The 300 new names plus the one entry for "n1", where the second node replaced the first.
    EXPECT_EQ(notations->getLength(), 301u);
    std::set<const DOMNode*> seen;
    for (XMLSize_t i = 0; i < notations->getLength(); ++i)
        seen.insert(notations->item(i));
    // The set drops repeated pointers, so 301 members mean that no index returned a node twice.
    // Index 301 is one past the end and gives null.
    EXPECT_EQ(seen.size(), 301u) << "item walks every bucket once";
    EXPECT_EQ(notations->item(301), nullptr);
    EXPECT_EQ(notations->removeNamedItem(u"n1"), n1again);
    EXPECT_EQ(notations->getNamedItem(u"n1"), nullptr);
    // A notation made without a namespace is also found by the namespace lookup when the URI is
    // null.
    EXPECT_EQ(notations->getNamedItemNS(nullptr, u"xaz"), notations->getNamedItem(u"xaz"));

    DOMDocument* other = impl->createDocument();
    struct Case {
        // Printed when a row fails, since all rows share one EXPECT line.
        const char* what;
        std::function<void()> op;
        short code;
    } cases[] = {
        {"missing name", [&] { notations->removeNamedItem(u"none"); }, DOMException::NOT_FOUND_ERR},
        {"missing NS name", [&] { notations->removeNamedItemNS(u"urn:x", u"none"); },
         DOMException::NOT_FOUND_ERR},
        {"other document", [&] { notations->setNamedItem(other->createNotation(u"o")); },
         DOMException::WRONG_DOCUMENT_ERR},
        {"attached attribute",
         [&] {
             // The attribute still belongs to e, and that is what the entities map reports.
             DOMElement* e = doc->createElement(u"e");
             e->setAttribute(u"a", u"1");
             dt->getEntities()->setNamedItem(e->getAttributeNode(u"a"));
         },
         DOMException::INUSE_ATTRIBUTE_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(domCode(c.op), c.code) << c.what;
    // Comes after the table, whose rows expect other codes. The state also reaches the notations
    // map fetched before the call.
    static_cast<DOMDocumentTypeImpl*>(dt)->setReadOnly(true, true);
    EXPECT_EQ(domCode([&] { notations->setNamedItem(doc->createNotation(u"late")); }),
              DOMException::NO_MODIFICATION_ALLOWED_ERR);
    // "xaz" is in the map, so the error comes from the read-only state and not from a missing
    // name.
    EXPECT_EQ(domCode([&] { notations->removeNamedItem(u"xaz"); }),
              DOMException::NO_MODIFICATION_ALLOWED_ERR);
    other->release();
}

TEST_F(DOMDocumentTypeTest, Notations)
{
    DOMNotationImpl* n = static_cast<DOMNotationImpl*>(doc->createNotation(u"gif"));
    n->setPublicId(u"pub");
    n->setSystemId(u"viewer");
    n->setBaseURI(u"file:///base");
    EXPECT_EQ(str(n->getPublicId()), u"pub");
    EXPECT_EQ(str(n->getSystemId()), u"viewer");
    EXPECT_EQ(str(n->getBaseURI()), u"file:///base");
    // A notation has no node value: reading gives null, and setting one is dropped without an
    // exception.
    EXPECT_EQ(n->getNodeValue(), nullptr);
    n->setNodeValue(u"ignored");
    EXPECT_EQ(n->getNodeValue(), nullptr);
    DOMNotationImpl* copy = static_cast<DOMNotationImpl*>(n->cloneNode(false));
    EXPECT_TRUE(copy->isEqualNode(n));
    // Called with an argument, isReadOnly sets the state; both id setters refuse from here on. The
    // clone is made and compared before that.
    castToNodeImpl(n)->isReadOnly(true);
    EXPECT_EQ(domCode([&] { n->setPublicId(u"x"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(domCode([&] { n->setSystemId(u"x"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    // A blank inside a name and a null name are both reported as invalid characters.
    EXPECT_EQ(domCode([&] { doc->createNotation(u"a b"); }), DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(domCode([&] { doc->createEntity(nullptr); }), DOMException::INVALID_CHARACTER_ERR);
}

} // namespace domtest
