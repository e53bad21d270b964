// Text, CDATA sections, comments and processing instructions: editing,
// splitting, whole text and its replacement.
#include "DOMTestSupport.hpp"

#include <tarkelc/dom/impl/DOMCommentImpl.hpp>
#include <tarkelc/dom/impl/DOMProcessingInstructionImpl.hpp>
#include <tarkelc/dom/impl/DOMTextImpl.hpp>

namespace domtest {

// Adds nothing to DOMTest; it only gives these tests a suite name of their own. The test framework
// builds a new fixture object for each test.
class DOMCharacterDataTest : public DOMTest {};

// One node is edited step by step, so each expected string depends on all the edits before it.
TEST_F(DOMCharacterDataTest, EditingAndOffsets)
{
    DOMText* t = doc->createTextNode(u"abcdef");
    EXPECT_EQ(t->getLength(), 6u);
    // A count that runs past the end is clipped: offset 4 of 6 leaves two characters, whatever the
    // 10 asks for.
    EXPECT_EQ(str(t->substringData(4, 10)), u"ef");
    // An offset equal to the length is still valid and yields an empty string; only a larger one
    // is an error.
    EXPECT_EQ(str(t->substringData(6, 1)), u"");
    t->insertData(6, u"!");
    EXPECT_EQ(str(t->getData()), u"abcdef!");
    // The text now has 7 units, so 7 would append and 8 is the first offset out of range.
    EXPECT_EQ(domCode([&] { t->insertData(8, u"x"); }), DOMException::INDEX_SIZE_ERR);
    t->insertData(0, u">");
    // The text is ">abcdef!" here; offset 3 is "c", so two units take out "cd".
    t->deleteData(3, 2);
    EXPECT_EQ(str(t->getData()), u">abef!");
    t->deleteData(2, 1000);
    EXPECT_EQ(str(t->getData()), u">a");
    // The replacement may be longer than the part it replaces: one unit goes, two come in, and "a"
    // moves up by one.
    t->replaceData(0, 1, u"<<");
    EXPECT_EQ(str(t->getData()), u"<<a");
    t->appendData(u"z");
    t->setNodeValue(u"value");
    EXPECT_EQ(str(t->getNodeValue()), u"value");
    // Null acts as empty text. The length of 0 it leaves is what puts offset 1 out of range in the
    // table below.
    t->setData(nullptr);
    EXPECT_EQ(str(t->getData()), u"");

    struct Case {
        const char* what;
        std::function<void()> op;
    } beyond[] = {
        {"deleteData", [&] { t->deleteData(1, 1); }},
        {"replaceData", [&] { t->replaceData(1, 1, u"x"); }},
        {"substringData", [&] { t->substringData(1, 1); }},
        {"splitText", [&] { t->splitText(1); }},
    };
    for (const Case& c : beyond)
        EXPECT_EQ(domCode(c.op), DOMException::INDEX_SIZE_ERR) << c.what;
    // The refused calls must leave the data as it was.
    EXPECT_EQ(str(t->getData()), u"");

    // Long text grows the buffer and stays intact.
    std::u16string big(5000, u'x');
    t->setData(big.c_str());
    t->insertData(2500, u"middle");
    EXPECT_EQ(t->getLength(), 5006u);
    // The insert begins at 2500, so ten units from 2498 cover two "x", the six of "middle" and two
    // "x" again, which checks both seams.
    EXPECT_EQ(str(t->substringData(2498, 10)), u"xxmiddlexx");
}

TEST_F(DOMCharacterDataTest, ReadOnlyNodesRefuseEdits)
{
    // The entity is declared before the reference is created, because the reference takes its
    // content from the declaration.
    declareEntity(u"e", [&](DOMNode* holder) { holder->appendChild(doc->createTextNode(u"inside")); });
    DOMEntityReference* ref = doc->createEntityReference(u"e");
    DOMText* t = static_cast<DOMText*>(ref->getFirstChild());
    // Ends the test here on a null pointer, since the lines below use t.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(str(t->getData()), u"inside");
    // The offsets and counts all fit the six units of "inside", so the read-only state is the only
    // reason left for a refusal.
    struct Case {
        const char* what;
        std::function<void()> op;
    } cases[] = {
        {"appendData", [&] { t->appendData(u"x"); }},
        {"insertData", [&] { t->insertData(0, u"x"); }},
        {"deleteData", [&] { t->deleteData(0, 1); }},
        {"replaceData", [&] { t->replaceData(0, 1, u"x"); }},
        {"setData", [&] { t->setData(u"x"); }},
        {"setNodeValue", [&] { t->setNodeValue(u"x"); }},
        {"splitText", [&] { t->splitText(1); }},
        {"setTextContent", [&] { t->setTextContent(u"x"); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(domCode(c.op), DOMException::NO_MODIFICATION_ALLOWED_ERR) << c.what;
    EXPECT_EQ(str(t->getData()), u"inside");
}

TEST_F(DOMCharacterDataTest, SplitText)
{
    DOMElement* p = doc->createElement(u"p");
    DOMText* t = doc->createTextNode(u"hello world");
    DOMElement* after = doc->createElement(u"after");
    p->appendChild(t);
    p->appendChild(after);
    // The new node is linked in directly behind t, ahead of the sibling that used to follow it.
    DOMText* tail = t->splitText(5);
    EXPECT_EQ(str(t->getData()), u"hello");
    EXPECT_EQ(str(tail->getData()), u" world");
    EXPECT_EQ(t->getNextSibling(), tail);
    EXPECT_EQ(tail->getNextSibling(), after);

    // Splitting at 0 is allowed and keeps the original node, now empty; p then holds "", "hello",
    // " world" and the element.
    DOMText* all = t->splitText(0);
    EXPECT_EQ(str(t->getData()), u"");
    EXPECT_EQ(str(all->getData()), u"hello");
    EXPECT_EQ(t->getNextSibling(), all);

    DOMCDATASection* cd = doc->createCDATASection(u"ab");
    DOMText* cdTail = cd->splitText(1);
    // The second part is of the same kind as the node that was split, so CDATA does not turn into
    // plain text.
    EXPECT_EQ(cdTail->getNodeType(), DOMNode::CDATA_SECTION_NODE);
    EXPECT_EQ(cdTail->getParentNode(), nullptr) << "a detached node's part stays detached";

    // The split of comments and processing instructions is called through the implementation
    // classes, hence the casts.
    DOMCommentImpl* c = static_cast<DOMCommentImpl*>(doc->createComment(u"12"));
    EXPECT_EQ(str(c->splitText(1)->getData()), u"2");
    DOMProcessingInstructionImpl* pi =
        static_cast<DOMProcessingInstructionImpl*>(doc->createProcessingInstruction(u"t", u"xy"));
    DOMProcessingInstruction* piTail = pi->splitText(1);
    // Only the data is cut; the target is repeated on the new node.
    EXPECT_EQ(str(piTail->getTarget()), u"t");
    EXPECT_EQ(str(piTail->getData()), u"y");
}

TEST_F(DOMCharacterDataTest, WholeTextRunsThroughReferencesAndStopsAtOtherNodes)
{
    declareEntity(u"e", [&](DOMNode* holder) { holder->appendChild(doc->createTextNode(u"[e]")); });
    DOMElement* p = doc->createElement(u"p");
    doc->appendChild(p);
    DOMElement* b = doc->createElement(u"b");
    b->appendChild(doc->createTextNode(u"inner"));
    DOMText* t1 = doc->createTextNode(u"one");
    DOMCDATASection* cd = doc->createCDATASection(u"two");
    DOMText* t2 = doc->createTextNode(u"three");
    // The children of p end up as b, "one", CDATA "two", the reference e, "three", a comment and
    // "four". The element and the comment bound the run in the middle.
    p->appendChild(b);
    p->appendChild(t1);
    p->appendChild(cd);
    p->appendChild(doc->createEntityReference(u"e"));
    p->appendChild(t2);
    p->appendChild(doc->createComment(u"stop"));
    DOMText* t3 = doc->createTextNode(u"four");
    p->appendChild(t3);
    // Any member of the run gives the same answer, so the search has to go backwards as well as
    // forwards.
    EXPECT_EQ(str(t1->getWholeText()), u"onetwo[e]three");
    EXPECT_EQ(str(t2->getWholeText()), u"onetwo[e]three");
    EXPECT_EQ(str(cd->getWholeText()), u"onetwo[e]three");
    EXPECT_EQ(str(t3->getWholeText()), u"four");
    // Steps from t1 over the CDATA section to the reference and into it. From inside, the run must
    // climb out of the reference to reach its neighbours.
    DOMText* inside = static_cast<DOMText*>(t1->getNextSibling()->getNextSibling()->getFirstChild());
    EXPECT_EQ(str(inside->getWholeText()), u"onetwo[e]three");
    // An element ends the run, so the text inside b does not join the text that follows b in p.
    EXPECT_EQ(str(static_cast<DOMText*>(b->getFirstChild())->getWholeText()), u"inner");
}

TEST_F(DOMCharacterDataTest, ReplaceWholeText)
{
    DOMElement* p = doc->createElement(u"p");
    DOMElement* before = doc->createElement(u"before");
    DOMText* t1 = doc->createTextNode(u"a");
    DOMText* t2 = doc->createTextNode(u"b");
    DOMText* t3 = doc->createTextNode(u"c");
    DOMElement* after = doc->createElement(u"after");
    p->appendChild(before);
    p->appendChild(t1);
    p->appendChild(t2);
    p->appendChild(t3);
    p->appendChild(after);
    // Called on the middle node on purpose: the text goes to the first node of the run, and the
    // called node is itself removed. Five children become three.
    DOMText* result = t2->replaceWholeText(u"new");
    EXPECT_EQ(result, t1) << "the first node of the run takes the text";
    EXPECT_EQ(str(t1->getData()), u"new");
    ASSERT_EQ(p->getChildNodes()->getLength(), 3u);
    EXPECT_EQ(before->getNextSibling(), t1);
    EXPECT_EQ(t1->getNextSibling(), after);
    EXPECT_EQ(t2->getParentNode(), nullptr);

    // A run starting with a read-only reference gets a new node in front.
    declareEntity(u"e", [&](DOMNode* holder) { holder->appendChild(doc->createTextNode(u"x")); });
    DOMEntityReference* ref = doc->createEntityReference(u"e");
    // The children are now before, the reference, t1 and after, so the run starts at a node whose
    // content cannot be changed.
    p->insertBefore(ref, t1);
    DOMText* made = t1->replaceWholeText(u"fresh");
    EXPECT_NE(made, t1);
    EXPECT_EQ(made->getPreviousSibling(), before);
    // Both the reference and t1 are gone; the new node stands alone between the two elements.
    EXPECT_EQ(made->getNextSibling(), after);
    EXPECT_EQ(str(made->getData()), u"fresh");

    // A reference holding markup cannot be cut.
    declareEntity(u"m", [&](DOMNode* holder) { holder->appendChild(doc->createElement(u"x")); });
    DOMEntityReference* markup = doc->createEntityReference(u"m");
    // Placed right after made, so the reference joins its run. The call is refused as a whole and
    // made keeps its text.
    p->insertBefore(markup, after);
    EXPECT_EQ(domCode([&] { made->replaceWholeText(u"no"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(str(made->getData()), u"fresh");

    // Empty text removes the whole run.
    p->removeChild(markup);
    DOMText* other = doc->createTextNode(u"y");
    p->insertBefore(other, made);
    // No node remains to return, hence null. The neighbour "y" goes too, which leaves the two
    // elements adjacent.
    EXPECT_EQ(made->replaceWholeText(u""), nullptr);
    EXPECT_EQ(before->getNextSibling(), after);
    EXPECT_EQ(made->getParentNode(), nullptr);
}

TEST_F(DOMCharacterDataTest, NamesAndKinds)
{
    // The first three kinds have fixed names, while a processing instruction reports its target as
    // its node name.
    struct Case {
        DOMNode* node;
        const XMLCh* name;
        DOMNode::NodeType type;
    } cases[] = {
        {doc->createTextNode(u"v"), u"#text", DOMNode::TEXT_NODE},
        {doc->createCDATASection(u"v"), u"#cdata-section", DOMNode::CDATA_SECTION_NODE},
        {doc->createComment(u"v"), u"#comment", DOMNode::COMMENT_NODE},
        {doc->createProcessingInstruction(u"target", u"v"), u"target", DOMNode::PROCESSING_INSTRUCTION_NODE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(c.node->getNodeName()), str(c.name));
        EXPECT_EQ(c.node->getNodeType(), c.type);
        EXPECT_EQ(str(c.node->getNodeValue()), u"v");
        EXPECT_EQ(c.node->getOwnerDocument(), doc);
        // Nodes that cannot have children still return an empty list rather than null, so callers
        // can ask for its length.
        EXPECT_EQ(c.node->getChildNodes()->getLength(), 0u);
        EXPECT_EQ(c.node->getAttributes(), nullptr);
        EXPECT_FALSE(c.node->hasChildNodes());
    }
    // A digit may not start an XML name, so the target is refused.
    EXPECT_EQ(domCode([&] { doc->createProcessingInstruction(u"1x", u"d"); }),
              DOMException::INVALID_CHARACTER_ERR);
    DOMProcessingInstruction* pi = doc->createProcessingInstruction(u"t", u"d");
    pi->setData(u"changed");
    EXPECT_EQ(str(pi->getData()), u"changed");
    static_cast<DOMProcessingInstructionImpl*>(pi)->setBaseURI(u"file:///pi");
    EXPECT_EQ(str(pi->getBaseURI()), u"file:///pi");
    DOMText* ws = doc->createTextNode(u" ");
    // A blank alone is not enough: the state is a flag set from outside, not worked out from the
    // characters.
    EXPECT_FALSE(ws->getIsElementContentWhitespace());
    static_cast<DOMTextImpl*>(ws)->setIgnorableWhitespace(true);
    EXPECT_TRUE(ws->isIgnorableWhitespace());
}

} // namespace domtest
