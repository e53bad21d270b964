// The shared part of element declarations: the name, kept in one QName that
// later calls update in place, and the declaration state.
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/util/QName.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;

namespace {

// Building a string from a null pointer is undefined, so a null name becomes the visible text
// "<null>" and a failed comparison prints it instead of crashing.
std::u16string str(const XMLCh* s)
{
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// Only the name handling is under test; the content side is a grammar's.
class TestElemDecl : public XMLElementDecl {
public:
    explicit TestElemDecl(MemoryManager* manager) : XMLElementDecl(manager) {}
    // A reference cannot be null and this class has no list to return, so a call ends in an
    // exception. hasAttDefs() answers false to match.
    XMLAttDefList& getAttDefList() const override { throw 0; }
    CharDataOpts getCharDataOpts() const override { return AllCharData; }
    bool hasAttDefs() const override { return false; }
    ContentSpecNode* getContentSpec() override { return nullptr; }
    const ContentSpecNode* getContentSpec() const override { return nullptr; }
    void setContentSpec(ContentSpecNode*) override {}
    XMLContentModel* getContentModel() override { return nullptr; }
    void setContentModel(XMLContentModel*) override {}
    const XMLCh* getFormattedContentModel() const override { return nullptr; }
    objectType getObjectType() const override { return UnKnown; }
};

class ElementDeclTest : public tarkelc_tests::PlatformTest {};

} // namespace

TEST_F(ElementDeclTest, NewDeclarationHasNoNameAndNoId)
{
    CountingMemoryManager manager;
    TestElemDecl decl(&manager);
    EXPECT_EQ(decl.getElementName(), nullptr);
    EXPECT_EQ(decl.getBaseName(), nullptr);
    EXPECT_EQ(decl.getFullName(), nullptr);
    EXPECT_EQ(decl.getURI(), 0u);
    EXPECT_EQ(decl.getId(), XMLElementDecl::fgInvalidElemId);
    EXPECT_EQ(decl.getCreateReason(), XMLElementDecl::NoReason);
    EXPECT_FALSE(decl.isDeclared());
    EXPECT_FALSE(decl.isExternal());
    EXPECT_EQ(str(XMLElementDecl::fgPCDataElemName), u"#PCDATA");
}

TEST_F(ElementDeclTest, EveryFormOfSetElementNameUpdatesTheSameQName)
{
    // The manager is declared outside the inner block so that it outlives the declaration and can
    // be asked for its live blocks after the destructor has run.
    CountingMemoryManager manager;
    {
        TestElemDecl decl(&manager);
        decl.setElementName(u"p", u"item", 7);
        // This address is compared again after each later call: an equal pointer means the QName
        // was updated in place and not replaced.
        const QName* name = decl.getElementName();
        EXPECT_EQ(str(decl.getBaseName()), u"item");
        EXPECT_EQ(str(decl.getFullName()), u"p:item");
        EXPECT_EQ(decl.getURI(), 7u);

        // This form takes one qualified name and splits it at the colon, so "q:other" gives the
        // base name "other".
        decl.setElementName(u"q:other", 8);
        EXPECT_EQ(decl.getElementName(), name);
        EXPECT_EQ(str(decl.getBaseName()), u"other");
        EXPECT_EQ(str(decl.getFullName()), u"q:other");
        EXPECT_EQ(decl.getURI(), 8u);

        // With an empty prefix the full name has no colon: it is just "plain".
        QName source(u"", u"plain", 9, &manager);
        decl.setElementName(&source);
        // Changing the source afterwards shows that the declaration took over the values and does
        // not share the caller's QName.
        source.setLocalPart(u"changed");
        EXPECT_EQ(decl.getElementName(), name);
        EXPECT_EQ(str(decl.getFullName()), u"plain");
        EXPECT_EQ(decl.getURI(), 9u);
    }
    EXPECT_EQ(manager.liveBlocks(), 0u);
}

TEST_F(ElementDeclTest, OnlyDeclaredCountsAsDeclared)
{
    TestElemDecl decl(XMLPlatformUtils::fgMemoryManager);
    for (auto reason : { XMLElementDecl::NoReason, XMLElementDecl::AttList,
                         XMLElementDecl::InContentModel, XMLElementDecl::AsRootElem,
                         XMLElementDecl::JustFaultIn }) {
        decl.setCreateReason(reason);
        EXPECT_FALSE(decl.isDeclared()) << reason;
    }
    // The same object last held JustFaultIn, so the answer follows the latest reason set.
    decl.setCreateReason(XMLElementDecl::Declared);
    EXPECT_TRUE(decl.isDeclared());
}
