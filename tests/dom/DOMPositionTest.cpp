// compareDocumentPosition over a small tree, its attributes, a doctype and a
// detached node.
#include "DOMTestSupport.hpp"

#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>

namespace domtest {

// The expected bits say where the argument stands as seen from the node the method is called on: B
// compared with C gives FOLLOWING because C comes after B.
TEST_F(DOMTest, CompareDocumentPositionTable)
{
    // doc( doctype(entity, notation), A( B[@b1 @b2], C( D ), T ) ), E detached
    DOMDocumentType* dt = doc->createDocumentType(u"A");
    doc->appendChild(dt);
    // Entities and notations hang in the doctype's two maps, not in its child list, so the table
    // can check how such nodes are ordered against the doctype, against one another and against A.
    DOMNode* entity = doc->createEntity(u"ent");
    DOMNode* notation = doc->createNotation(u"not");
    dt->getEntities()->setNamedItem(entity);
    dt->getNotations()->setNamedItem(notation);
    DOMElement* A = doc->createElement(u"A");
    DOMElement* B = doc->createElement(u"B");
    DOMElement* C = doc->createElement(u"C");
    DOMElement* D = doc->createElement(u"D");
    DOMText* T = doc->createTextNode(u"t");
    DOMElement* E = doc->createElement(u"E");
    doc->appendChild(A);
    A->appendChild(B);
    A->appendChild(C);
    C->appendChild(D);
    A->appendChild(T);
    B->setAttribute(u"b1", u"1");
    B->setAttribute(u"b2", u"2");
    DOMNode* b1 = B->getAttributeNode(u"b1");
    DOMNode* b2 = B->getAttributeNode(u"b2");

    const short P = DOMNode::DOCUMENT_POSITION_PRECEDING;
    const short F = DOMNode::DOCUMENT_POSITION_FOLLOWING;
    const short CONTAINS = DOMNode::DOCUMENT_POSITION_CONTAINS;
    const short BY = DOMNode::DOCUMENT_POSITION_CONTAINED_BY;
    const short IMPL = DOMNode::DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC;
    const short DISC = DOMNode::DOCUMENT_POSITION_DISCONNECTED;

    struct Case {
        const char* what;
        const DOMNode* self;
        const DOMNode* other;
        short expected;
    } cases[] = {
        {"same node", A, A, 0},
        {"next sibling", B, C, F},
        {"previous sibling", C, B, P},
        {"descendant", A, D, BY | F},
        {"ancestor", D, A, CONTAINS | P},
        {"document and element", doc, D, BY | F},
        {"attribute to its element", b1, B, CONTAINS | P},
        {"element to its attribute", B, b1, BY | F},
        {"attribute to a later element", b1, C, F},
        {"element before an attribute's element", D, b1, P},
        {"cousin in a later subtree", D, T, F},
        {"doctype before the element", dt, A, F},
        {"entity to its doctype", entity, dt, CONTAINS | P},
        {"entity to notation (by type)", entity, notation, F},
        {"notation to entity (by type)", notation, entity, P},
        {"element to entity", A, entity, P},
    };
    // Whole values are compared, so an extra or missing bit fails the row. The descendant row, for
    // example, needs CONTAINED_BY together with FOLLOWING.
    for (const Case& c : cases)
        EXPECT_EQ(c.self->compareDocumentPosition(c.other), c.expected) << c.what;

    // Two attributes of one element, and disconnected nodes: an order fixed
    // by the implementation, and consistent both ways.
    const short ab = b1->compareDocumentPosition(b2);
    const short ba = b2->compareDocumentPosition(b1);
    // Either order is accepted, but the two answers must be opposite and carry no other bit.
    // CONTAINS, say, would be wrong between two attributes of one element.
    EXPECT_TRUE((ab == (IMPL | F) && ba == (IMPL | P)) || (ab == (IMPL | P) && ba == (IMPL | F)));
    const short ea = E->compareDocumentPosition(A);
    const short ae = A->compareDocumentPosition(E);
    // The mask leaves the direction bits out, as those depend on the implementation and are tested
    // in the next two checks.
    EXPECT_EQ(ea & (DISC | IMPL), DISC | IMPL);
    EXPECT_TRUE((ea & (P | F)) == P || (ea & (P | F)) == F);
    // Swapping the nodes must swap the direction: when A's answer has PRECEDING, E's must have
    // FOLLOWING.
    EXPECT_EQ(ea & (P | F), (ae & (P | F)) == P ? F : P);
}

} // namespace domtest
