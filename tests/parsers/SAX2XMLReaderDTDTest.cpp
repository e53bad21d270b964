// What the reader makes of the DocType callbacks: lexical and declaration
// events and the DTD handler's declarations. The callbacks are fed to the
// reader directly, in the order a DTD scanner makes them.
#include <tarkelc/framework/XMLNotationDecl.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/validators/DTD/DTDAttDef.hpp>
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/DTD/DTDEntityDecl.hpp>

#include "SAXRecorder.hpp"
#include "support/PlatformTest.hpp"

using namespace tarkelc;
using Events = std::vector<std::string>;

namespace {

// One recorder plays all three handler roles, so rec.events shows the order of calls across the
// handlers, not just within one.
class SAX2XMLReaderDTDTest : public tarkelc_tests::PlatformTest {
protected:
    void SetUp() override
    {
        reader.setLexicalHandler(&rec);
        reader.setDeclarationHandler(&rec);
        reader.setDTDHandler(&rec);
    }
    SAX2XMLReaderImpl reader;
    tarkelc_tests::SAXRecorder rec;
};

TEST_F(SAX2XMLReaderDTDTest, TheDTDIsBracketedOnceWhateverSubsetsItHas)
{
    // The name has a colon to show that the root is reported by its full name, p:doc.
    const DTDElementDecl root(u"p:doc", 0, DTDElementDecl::Any);
    // Both subsets: the external one is an entity named [dtd] and ends the DTD.
    reader.doctypeDecl(root, u"-//P", u"doc.dtd", true, true);
    // The start and end of the internal subset add no events of their own here: the comment
    // follows the DTD start directly, and the DTD stays open because an external subset is still
    // to come.
    reader.startIntSubset();
    reader.doctypeComment(u" c ");
    reader.endIntSubset();
    reader.startExtSubset();
    reader.endExtSubset();
    // Internal subset only: its end ends the DTD.
    reader.resetDocType();
    reader.doctypeDecl(root, nullptr, nullptr, true, false);
    reader.endIntSubset();
    // No subset at all: nothing is reported.
    reader.resetDocType();
    // A system id is given, yet with both subset flags false not even a DTD start is expected.
    reader.doctypeDecl(root, nullptr, u"x", false, false);
    // The recorder is not cleared between the three rounds, so this one list covers them all: five
    // events from the first, two from the second and none from the third. The null ids of the
    // second round show up as empty fields.
    EXPECT_EQ(Events({"dtd[p:doc|-//P|doc.dtd", "comment: c ", "entity[[dtd]", "]entity [dtd]", "]dtd",
                      "dtd[p:doc||", "]dtd"}),
              rec.events);
}

TEST_F(SAX2XMLReaderDTDTest, AttributeDeclarationsSpellTheirTypeAndMode)
{
    const DTDElementDecl elem(u"e", 0, DTDElementDecl::Empty);
    // The allowed values are given as one string parted by spaces and reported in brackets with
    // bars, so "a b" becomes (a|b). A notation type also gets the word NOTATION in front; the
    // enumeration below does not.
    const DTDAttDef notation(u"n", nullptr, XMLAttDef::Notation, XMLAttDef::Implied, u"a b");
    // A plain default has no keyword, so its mode is reported as null and only the value x tells
    // of it. The fixed attribute below reports both #FIXED and its value.
    const DTDAttDef enumeration(u"k", u"x", XMLAttDef::Enumeration, XMLAttDef::Default, u"x y z");
    const DTDAttDef fixed(u"f", u"v", XMLAttDef::CData, XMLAttDef::Fixed);
    const DTDAttDef required(u"r", XMLAttDef::IDRefs, XMLAttDef::Required);
    reader.elementDecl(elem, false);
    reader.attDef(elem, notation, false);
    reader.attDef(elem, enumeration, false);
    reader.attDef(elem, fixed, false);
    reader.attDef(elem, required, false);
    // True as the last argument keeps a declaration from being reported. This call and the next
    // repeat earlier ones with only that flag changed, so seven calls yield five events.
    reader.attDef(elem, fixed, true);
    reader.elementDecl(elem, true);
    EXPECT_EQ(Events({"decl:element|e|EMPTY", "decl:attribute|e|n|NOTATION (a|b)|#IMPLIED|<null>",
                      "decl:attribute|e|k|(x|y|z)|null|x", "decl:attribute|e|f|CDATA|#FIXED|v",
                      "decl:attribute|e|r|IDREFS|#REQUIRED|<null>"}),
              rec.events);
}

TEST_F(SAX2XMLReaderDTDTest, EntitiesAndNotationsGoWhereTheyBelong)
{
    DTDEntityDecl internal(u"i", u"text");
    DTDEntityDecl parameter(u"pe", u"(a|b)");
    DTDEntityDecl external(u"x");
    external.setIsExternal(true);
    external.setPublicId(u"-//X");
    external.setSystemId(u"x.ent");
    DTDEntityDecl unparsed(u"pic");
    unparsed.setIsExternal(true);
    unparsed.setSystemId(u"pic.gif");
    // The notation name is what sets this entity apart from the external one above: it is reported
    // as unparsed, with gif as the last field.
    unparsed.setNotationName(u"gif");
    const XMLNotationDecl gif(u"gif", nullptr, u"viewer");

    reader.entityDecl(internal, false, false);
    // The second argument marks a parameter entity. It is reported with a percent sign before its
    // name, so pe and a general entity of that name stay distinct.
    reader.entityDecl(parameter, true, false);
    reader.entityDecl(external, false, false);
    reader.entityDecl(unparsed, false, false);
    // The same entity with the last flag set must leave no second event, and likewise the second
    // gif notation below.
    reader.entityDecl(internal, false, true);
    reader.notationDecl(gif, false);
    reader.notationDecl(gif, true);
    EXPECT_EQ(Events({"decl:internal|i|text", "decl:internal|%pe|(a|b)", "decl:external|x|-//X|x.ent",
                      "decl:unparsed|pic|<null>|pic.gif|gif", "decl:notation|gif|<null>|viewer"}),
              rec.events);
}

} // namespace
