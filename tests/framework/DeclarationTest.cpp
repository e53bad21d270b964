// Attribute definitions, entity and notation declarations, ID records and
// grammar descriptions: type texts, owned copies and clean failure.
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/framework/XMLAttDef.hpp>
#include <tarkelc/framework/XMLEntityDecl.hpp>
#include <tarkelc/framework/XMLNotationDecl.hpp>
#include <tarkelc/framework/XMLRefInfo.hpp>
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/validators/DTD/XMLDTDDescriptionImpl.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;

namespace {

// Null becomes a visible marker, so a missing text is told apart from an empty one and no string
// is built from a null pointer.
std::u16string str(const XMLCh* s)
{
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// The smallest concrete definition: the name is all a grammar adds.
class TestAttDef : public XMLAttDef {
public:
    TestAttDef(AttTypes type, DefAttTypes defType, MemoryManager* manager)
        : XMLAttDef(type, defType, manager)
    {
    }
    // Passes on a value and a list of choices as well; the constructor above leaves both unset.
    TestAttDef(const XMLCh* value, AttTypes type, DefAttTypes defType, const XMLCh* choices,
               MemoryManager* manager)
        : XMLAttDef(value, type, defType, choices, manager)
    {
    }
    // Returns a literal, so this class adds no allocation of its own to the counts checked below.
    const XMLCh* getFullName() const override { return u"att"; }
    void reset() override {}
};

// Runs `make` with every allocation in turn made to fail: each attempt must
// throw OutOfMemoryException and leave nothing allocated. Returns the number
// of allocations a successful run needs.
int failEachAllocation(const std::function<void(MemoryManager*)>& make)
{
    // failing is the number of allocations allowed before one is refused. With three allocations
    // needed, rounds 0, 1 and 2 throw, round 3 completes, and 3 is returned.
    for (int failing = 0;; ++failing) {
        // A new manager for each round keeps the counts of one attempt out of the next.
        CountingMemoryManager manager;
        manager.failAfter(failing);
        try {
            make(&manager);
        } catch (const OutOfMemoryException&) {
            // EXPECT is used because the ASSERT macros return without a value and so cannot stand
            // in a function that returns int.
            EXPECT_EQ(manager.liveBlocks(), 0u) << "leak when allocation " << failing << " fails";
            continue;
        }
        // The successful run must also end with nothing allocated, so make has to destroy what it
        // creates.
        EXPECT_EQ(manager.liveBlocks(), 0u);
        return failing;
    }
}

class DeclarationTest : public tarkelc_tests::PlatformTest {};

} // namespace

// Types without a keyword of their own, Simple and the three Any kinds, read as CDATA.
TEST_F(DeclarationTest, AttTypeTextsCoverEveryTypeAndRejectOthers)
{
    const struct {
        int type;
        const char16_t* text;
    } cases[] = {
        { XMLAttDef::CData, u"CDATA" },         { XMLAttDef::ID, u"ID" },
        { XMLAttDef::IDRef, u"IDREF" },         { XMLAttDef::IDRefs, u"IDREFS" },
        { XMLAttDef::Entity, u"ENTITY" },       { XMLAttDef::Entities, u"ENTITIES" },
        { XMLAttDef::NmToken, u"NMTOKEN" },     { XMLAttDef::NmTokens, u"NMTOKENS" },
        { XMLAttDef::Notation, u"NOTATION" },   { XMLAttDef::Enumeration, u"ENUMERATION" },
        { XMLAttDef::Simple, u"CDATA" },        { XMLAttDef::Any_Any, u"CDATA" },
        { XMLAttDef::Any_Other, u"CDATA" },     { XMLAttDef::Any_List, u"CDATA" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(XMLAttDef::getAttTypeString(static_cast<XMLAttDef::AttTypes>(c.type))),
                  c.text)
            << c.type;

    for (int bad : { 14, -1, 1000 }) {
        try {
            XMLAttDef::getAttTypeString(static_cast<XMLAttDef::AttTypes>(bad));
            // If the call returns normally, no catch block runs, so the missing exception has to
            // be reported here.
            ADD_FAILURE() << bad << " accepted";
        } catch (const ArrayIndexOutOfBoundsException& e) {
            EXPECT_EQ(e.getCode(), XMLExcepts::IndexIsBeyondArrayBounds);
            EXPECT_EQ(str(e.getMessage()), u"index is beyond array bounds");
        }
    }
}

TEST_F(DeclarationTest, DefaultTypeTextsCoverEveryKindAndRejectOthers)
{
    // The array is indexed by the enumeration's numeric value, so its order matters. Three kinds
    // have a text of their own and the other six share #IMPLIED.
    const char16_t* expected[] = { u"#DEFAULT", u"#FIXED",   u"#REQUIRED", u"#IMPLIED", u"#IMPLIED",
                                   u"#IMPLIED", u"#IMPLIED", u"#IMPLIED",  u"#IMPLIED" };
    for (int kind = 0; kind < 9; ++kind)
        EXPECT_EQ(str(XMLAttDef::getDefAttTypeString(static_cast<XMLAttDef::DefAttTypes>(kind))),
                  expected[kind])
            << kind;
    EXPECT_EQ(str(XMLAttDef::getDefAttTypeString(XMLAttDef::Required_And_Fixed)), u"#IMPLIED");
    // Nine texts occupy the indexes 0 to 8, which makes 9 the first value past the end; -1 tests
    // the other side.
    EXPECT_THROW(XMLAttDef::getDefAttTypeString(static_cast<XMLAttDef::DefAttTypes>(9)),
                 ArrayIndexOutOfBoundsException);
    EXPECT_THROW(XMLAttDef::getDefAttTypeString(static_cast<XMLAttDef::DefAttTypes>(-1)),
                 ArrayIndexOutOfBoundsException);
}

// The definition owns its texts. The arrays passed in are overwritten after construction, and the
// stored value and choices must not change with them.
TEST_F(DeclarationTest, AttDefKeepsOwnCopiesAndReplacesThem)
{
    CountingMemoryManager manager;
    {
        XMLCh value[] = u"red";
        XMLCh choices[] = u"red green";
        TestAttDef def(value, XMLAttDef::Enumeration, XMLAttDef::Default, choices, &manager);
        value[0] = u'X';
        choices[0] = u'X';
        EXPECT_EQ(str(def.getValue()), u"red");
        EXPECT_EQ(str(def.getEnumeration()), u"red green");
        EXPECT_EQ(def.getId(), XMLAttDef::fgInvalidAttrId);
        EXPECT_EQ(def.getCreateReason(), XMLAttDef::NoReason);
        EXPECT_FALSE(def.isExternal());
        // One block for the value and one for the choices. The definition itself is on the stack
        // and does not count.
        EXPECT_EQ(manager.liveBlocks(), 2u);

        def.setValue(u"green");
        def.setEnumeration(nullptr);
        EXPECT_EQ(str(def.getValue()), u"green");
        EXPECT_EQ(def.getEnumeration(), nullptr);
        // The old value was freed when "green" replaced it, and the choices were freed by the
        // null, which leaves the block for "green".
        EXPECT_EQ(manager.liveBlocks(), 1u);
    }
    EXPECT_EQ(manager.liveBlocks(), 0u);

    // Declared after the manager and so destroyed before it, which any object that gives memory
    // back to its manager requires.
    TestAttDef plain(XMLAttDef::CData, XMLAttDef::Implied, &manager);
    EXPECT_EQ(plain.getValue(), nullptr);
    EXPECT_EQ(plain.getEnumeration(), nullptr);
}

TEST_F(DeclarationTest, EntityValuesAndLengths)
{
    CountingMemoryManager manager;
    {
        XMLEntityDecl internal(u"copy", u"(c) 2024", &manager);
        EXPECT_EQ(str(internal.getKey()), u"copy");
        // "(c) 2024" is eight units long. Setting a new value must update the length with it, down
        // to 1 for the single unit set below.
        EXPECT_EQ(internal.getValueLen(), 8u);
        internal.setValue(u"\u00A9");
        EXPECT_EQ(str(internal.getValue()), u"\u00A9");
        EXPECT_EQ(internal.getValueLen(), 1u);

        // This constructor takes one character in place of a text and must still give a terminated
        // string of length 1.
        XMLEntityDecl special(u"lt", u'<', &manager);
        EXPECT_EQ(str(special.getValue()), u"<");
        EXPECT_EQ(special.getValueLen(), 1u);

        // Without a value the pointer is null and the length zero, so callers have to expect null
        // here.
        XMLEntityDecl external(u"pic", &manager);
        EXPECT_EQ(external.getValue(), nullptr);
        EXPECT_EQ(external.getValueLen(), 0u);
        EXPECT_FALSE(external.isUnparsed());
        external.setNotationName(u"gif");
        // Whether an entity is unparsed follows from its having a notation name: setting one makes
        // it so, and setting null undoes it.
        EXPECT_TRUE(external.isUnparsed());
        external.setNotationName(nullptr);
        EXPECT_FALSE(external.isUnparsed());
    }
    EXPECT_EQ(manager.liveBlocks(), 0u);
}

TEST_F(DeclarationTest, NotationAndRefInfoCopyTheirTexts)
{
    XMLCh name[] = u"gif";
    XMLNotationDecl notation(name, u"-//GIF//", u"viewer", u"file:///base/");
    // Changing the caller's array must not reach the stored name; the same is done with id further
    // down.
    name[0] = u'X';
    EXPECT_EQ(str(notation.getKey()), u"gif");
    EXPECT_EQ(str(notation.getPublicId()), u"-//GIF//");
    EXPECT_EQ(str(notation.getSystemId()), u"viewer");
    EXPECT_EQ(str(notation.getBaseURI()), u"file:///base/");
    notation.setSystemId(nullptr);
    EXPECT_EQ(notation.getSystemId(), nullptr);

    XMLCh id[] = u"n1";
    XMLRefInfo ref(id, false, true);
    id[0] = u'X';
    EXPECT_EQ(str(ref.getRefName()), u"n1");
    // The two flags passed to the constructor come in the order declared, used; different values
    // show that they are not swapped.
    EXPECT_FALSE(ref.getDeclared());
    EXPECT_TRUE(ref.getUsed());
}

// A constructor that copies several texts releases the earlier copies when a
// later one cannot be made.
TEST_F(DeclarationTest, MultiCopyConstructorsReleaseEverythingOnFailure)
{
    // Five allocations: the object itself, taken from the manager by the placement form of new,
    // and a copy of each of the four texts. If the constructor throws, delete is not reached, and
    // the language calls the matching operator delete for the object's block.
    EXPECT_EQ(failEachAllocation([](MemoryManager* mm) {
                  delete new (mm) XMLNotationDecl(u"n", u"p", u"s", u"b", mm);
              }),
              5);
    // Three here: the object, its name and its value.
    EXPECT_EQ(failEachAllocation([](MemoryManager* mm) {
                  delete new (mm) XMLEntityDecl(u"e", u"value", mm);
              }),
              3);
    // Also three: the object, its value and its choices.
    EXPECT_EQ(failEachAllocation([](MemoryManager* mm) {
                  delete new (mm) TestAttDef(u"v", XMLAttDef::Notation, XMLAttDef::Fixed, u"v w", mm);
              }),
              3);
}

// The grammar key is the system id at the time of asking. It changes with setSystemId and is not
// affected by the root name.
TEST_F(DeclarationTest, DTDDescriptionIsKeyedBySystemId)
{
    CountingMemoryManager manager;
    {
        XMLDTDDescriptionImpl description(u"a.dtd", &manager);
        EXPECT_EQ(description.getGrammarType(), Grammar::DTDGrammarType);
        EXPECT_EQ(str(description.getGrammarKey()), u"a.dtd");
        description.setSystemId(u"b.dtd");
        description.setRootName(u"doc");
        EXPECT_EQ(str(description.getGrammarKey()), u"b.dtd");
        EXPECT_EQ(str(description.getRootName()), u"doc");
    }
    // Covers the replaced "a.dtd" too: a copy not freed by setSystemId would still be counted.
    EXPECT_EQ(manager.liveBlocks(), 0u);
}
