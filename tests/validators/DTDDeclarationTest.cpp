/*
 * Checks the declarations a DTD grammar is built from: the predefined entities, the element
 * declaration and its attribute definitions. An element's character data rule and formatted
 * content model are derived from its current model type, so changing the type changes both.
 * Attribute definitions are added to the element and read back through the element by name and
 * through its list by name or index, and both ways must lead to the same objects.
 */
#include <tarkelc/framework/XMLAttDefList.hpp>
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/DTD/DTDGrammar.hpp>

#include "support/PlatformTest.hpp"

#include <string>

using namespace tarkelc;

namespace {

class DTDDeclarationTest : public tarkelc_tests::PlatformTest {};

TEST_F(DTDDeclarationTest, PredefinedEntitiesArePooledAtInitialisation)
{
    const NameIdPool<DTDEntityDecl>* pool = DTDGrammar::getDefaultEntities();
    // Fatal, because the pool is dereferenced right after.
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(5u, pool->getIdCount());
    // The count of five together with five successful look-ups by name shows that the pool holds
    // these entities and no others.
    const struct {
        const XMLCh* name;
        XMLCh value;
    } expected[] = { { u"amp", u'&' }, { u"lt", u'<' }, { u"gt", u'>' }, { u"quot", u'"' },
                     { u"apos", u'\'' } };
    for (const auto& e : expected) {
        const DTDEntityDecl* decl = pool->getByKey(e.name);
        ASSERT_NE(nullptr, decl);
        EXPECT_EQ(std::u16string(1, e.value), decl->getValue());
        EXPECT_EQ(1u, decl->getValueLen());
        EXPECT_TRUE(decl->getDeclaredInIntSubset());
        EXPECT_TRUE(decl->getIsSpecialChar());
        EXPECT_FALSE(decl->getIsParameter());
    }
}

TEST_F(DTDDeclarationTest, ElementCharacterDataFollowsTheModelType)
{
    // The prefix ends at the colon, so "p:e" gives the base name "e" while the full name keeps
    // both parts.
    DTDElementDecl decl(u"p:e", 3, DTDElementDecl::Empty);
    EXPECT_EQ(std::u16string(u"e"), decl.getBaseName());
    EXPECT_EQ(std::u16string(u"p:e"), decl.getFullName());
    EXPECT_EQ(XMLElementDecl::NoCharData, decl.getCharDataOpts());
    EXPECT_EQ(std::u16string(u"EMPTY"), decl.getFormattedContentModel());
    // The same object changes its model from here on, so an answer fixed at construction would
    // show up as wrong.
    decl.setModelType(DTDElementDecl::Children);
    EXPECT_EQ(XMLElementDecl::SpaceIgnorable, decl.getCharDataOpts());
    decl.setModelType(DTDElementDecl::Mixed_Simple);
    EXPECT_EQ(XMLElementDecl::AllCharData, decl.getCharDataOpts());
    decl.setModelType(DTDElementDecl::Any);
    EXPECT_EQ(std::u16string(u"ANY"), decl.getFormattedContentModel());
    EXPECT_EQ(XMLElementDecl::DTD, decl.getObjectType());
}

TEST_F(DTDDeclarationTest, AttributeDefinitionsByNameAndIndex)
{
    DTDElementDecl decl(u"e", 0, DTDElementDecl::Any);
    decl.setId(9);
    EXPECT_FALSE(decl.hasAttDefs());
    EXPECT_TRUE(decl.getAttDefList().isEmpty());
    EXPECT_EQ(0u, decl.getAttDefList().getAttDefCount());

    decl.addAttDef(new DTDAttDef(u"a", XMLAttDef::ID, XMLAttDef::Required));
    decl.addAttDef(new DTDAttDef(u"b", u"x", XMLAttDef::CData, XMLAttDef::Default));
    decl.addAttDef(new DTDAttDef(u"c", XMLAttDef::NmToken, XMLAttDef::Implied));
    EXPECT_TRUE(decl.hasAttDefs());
    // This reference is kept across the later replacement of "a", so the list must show changes
    // made through the element afterwards.
    XMLAttDefList& list = decl.getAttDefList();
    ASSERT_EQ(3u, list.getAttDefCount());
    EXPECT_EQ(std::u16string(u"a"), list.getAttDef(0).getFullName());
    EXPECT_EQ(std::u16string(u"c"), list.getAttDef(2).getFullName());
    // Valid indexes run from 0 to 2; the count itself is already out of range and must throw.
    EXPECT_THROW(list.getAttDef(3), ArrayIndexOutOfBoundsException);
    EXPECT_EQ(std::u16string(u"x"), list.findAttDef(0u, u"b")->getValue());
    EXPECT_EQ(nullptr, list.findAttDef(u"urn:any", u"z"));
    // The definition carries the id given to its element before it was added.
    EXPECT_EQ(9u, decl.getAttDef(u"a")->getElemId());

    // A second definition of a name takes the first one's place.
    decl.addAttDef(new DTDAttDef(u"a", XMLAttDef::CData, XMLAttDef::Implied));
    ASSERT_EQ(3u, list.getAttDefCount());
    EXPECT_EQ(XMLAttDef::CData, list.getAttDef(0).getType());
    // Both ways of access must reach the new object itself, not merely one with equal content.
    EXPECT_EQ(&list.getAttDef(0), decl.getAttDef(u"a"));
}

} // namespace
