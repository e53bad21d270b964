/*
 * Checks how DTD declarations are scanned, by feeding short subsets to a DTDScannerHarness and
 * comparing what it recorded. The two large tables go through expectCase(), which wants the exact
 * events and error codes in order and a scan that ended without an exception. The other tests look
 * at what the tables leave out: how a subset ends, error positions, external entities, the
 * contents of the grammar and very deep nesting. Most blocks build their own harness, since
 * grammar, events and errors accumulate in it for as long as it lives.
 */
#include "DTDScannerHarness.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/framework/XMLAttDefList.hpp>
#include <tarkelc/framework/XMLGrammarDescription.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

class DTDScannerTest : public PlatformTest {};

using Lines = std::vector<std::string>;

// One row for either subset. Text for the internal subset carries the closing ']' itself, because
// the harness starts after the '['; text for the external subset simply ends.
struct SubsetCase {
    const char* what;
    const char* text;
    Lines events;  // declarations between the subset's start and end
    Lines errors;  // codes, in order
};

// Shared by both tables. The flag internal selects which pair of boundary events has to surround
// the row's own events.
void expectCase(const SubsetCase& c, DTDScannerHarness& h, const DTDRun& run, bool internal)
{
    // A copy, because the boundary events are removed below and the handler's own list should stay
    // complete.
    Lines events = h.fHandler.events;
    // The subset's own start and end are checked once, below.
    ASSERT_GE(events.size(), 1u) << c.what;
    EXPECT_EQ(events.front(), internal ? "int" : "ext") << c.what;
    events.erase(events.begin());
    // The last event is taken off only if it is the right end. Otherwise it stays in the list, so
    // the comparison below also shows what the scan stopped on.
    if (!events.empty() && events.back() == (internal ? "endint" : "endext"))
        events.pop_back();
    else
        ADD_FAILURE() << c.what << ": no end of subset";
    EXPECT_EQ(events, c.events) << c.what;
    // Compares codes without positions, so a row does not change when its text is shifted.
    // Positions have a test of their own.
    EXPECT_EQ(h.fReporter.codes(), c.errors) << c.what;
    EXPECT_EQ(run.thrown, "") << c.what;
}

} // namespace

TEST_F(DTDScannerTest, InternalSubsetDeclarationsAndErrors)
{
    // Many rows pair an error with the declaration that still results: (#PCDATA|b) without its
    // star reports E209, yet the model is stored as the starred one. Where the events are empty,
    // the declaration was given up, as with (b|c,d). Character references in an entity value are
    // resolved at once and general entity references are kept, so 'v&amp;x&#65;' becomes
    // "v&amp;xA". A repeated entity is reported with its new value, a repeated notation with the
    // data of the first.
    const SubsetCase cases[] = {
        { "empty and any", "<!ELEMENT a EMPTY><!ELEMENT b ANY>]",
          { "element a EMPTY", "element b ANY" }, {} },
        { "lone pcdata has no star", "<!ELEMENT a (#PCDATA)>]", { "element a MIXED #PCDATA" }, {} },
        { "starred pcdata", "<!ELEMENT a (#PCDATA)*>]", { "element a MIXED #PCDATA*" }, {} },
        { "mixed names lean right", "<!ELEMENT a (#PCDATA|b|c)*>]",
          { "element a MIXED C(#PCDATA,C(b,c))*" }, {} },
        { "mixed names without star", "<!ELEMENT a (#PCDATA|b)>]",
          { "element a MIXED C(#PCDATA,b)*" }, { "E209" } },
        { "duplicate mixed name", "<!ELEMENT a (#PCDATA|b|b)*>]",
          { "element a MIXED C(#PCDATA,C(b,b))*" }, { "V27" } },
        { "mixed list badly ended", "<!ELEMENT a (#PCDATA|b>]", {}, { "E210" } },
        { "leading nested group", "<!ELEMENT a ((b,c),d)>]", { "element a CHILDREN S(S(b,c),d)" }, {} },
        { "spaces around separators", "<!ELEMENT a ( b , c )>]", { "element a CHILDREN S(b,c)" }, {} },
        { "sequence chain leans right", "<!ELEMENT a (b,c,d)>]",
          { "element a CHILDREN S(b,S(c,d))" }, {} },
        { "suffixes on leaves and groups", "<!ELEMENT a (b?,(c|d)*,e+)+>]",
          { "element a CHILDREN S(b?,S(C(c,d)*,e+))+" }, {} },
        { "lone leaf", "<!ELEMENT a (b)>]", { "element a CHILDREN b" }, {} },
        { "mixed separators", "<!ELEMENT a (b|c,d)>]", {}, { "E215" } },
        { "mixed separators after a sequence", "<!ELEMENT a (b,c|d)>]", {}, { "E214" } },
        { "no separator", "<!ELEMENT a (b c)>]", {}, { "E213" } },
        { "space before a suffix", "<!ELEMENT a (b *)>]", { "element a CHILDREN b*" }, { "E192" } },
        { "no content spec", "<!ELEMENT a>]", {}, { "E185" } },
        { "bad content spec", "<!ELEMENT a FOO>]", {}, { "E208" } },
        { "second element declaration", "<!ELEMENT a EMPTY><!ELEMENT a ANY>]",
          { "element a EMPTY", "element a ANY (ignored)" }, { "V10" } },
        { "attribute types and defaults",
          "<!ATTLIST e a CDATA #IMPLIED b ID #REQUIRED c (x|y) 'x' d NOTATION (n|m) #IMPLIED"
          " f IDREFS #FIXED 'r' g ENTITY #IMPLIED h ENTITIES #IMPLIED i NMTOKEN #IMPLIED>]",
          { "atts e", "att e a CDATA #IMPLIED", "att e b ID #REQUIRED",
            "att e c ENUMERATION #DEFAULT (x y) [x]", "att e d NOTATION #IMPLIED (n m)",
            "att e f IDREFS #FIXED [r]", "att e g ENTITY #IMPLIED", "att e h ENTITIES #IMPLIED",
            "att e i NMTOKEN #IMPLIED", "endatts e" },
          {} },
        { "tokenised default collapses, CDATA keeps its spaces",
          "<!ATTLIST e f NMTOKENS ' a  b ' g CDATA ' a\t b '>]",
          { "atts e", "att e f NMTOKENS #DEFAULT [a b]", "att e g CDATA #DEFAULT [ a  b ]",
            "endatts e" },
          {} },
        { "references in a default", "<!ENTITY x 'X'><!ATTLIST e a CDATA '&lt;&#65;&x;'>]",
          { "entity x [X]", "atts e", "att e a CDATA #DEFAULT [<AX]", "endatts e" }, {} },
        { "raw '<' in a default", "<!ATTLIST e a CDATA 'a<b'>]",
          { "atts e", "att e a CDATA #DEFAULT [a<b]", "endatts e" }, { "E222" } },
        { "reference to a non-character", "<!ATTLIST e a CDATA '&#xFFFE;'>]",
          { "atts e", "att e a CDATA #DEFAULT []", "endatts e" }, { "E199" } },
        { "second definition of an attribute",
          "<!ATTLIST e a CDATA #IMPLIED><!ATTLIST e a ID #IMPLIED>]",
          { "atts e", "att e a CDATA #IMPLIED", "endatts e", "atts e",
            "att e a ID #IMPLIED (ignored)", "endatts e" },
          { "E3" } },
        { "two ID attributes", "<!ATTLIST e a ID #IMPLIED b ID #IMPLIED>]",
          { "atts e", "att e a ID #IMPLIED", "att e b ID #IMPLIED", "endatts e" }, { "V11" } },
        { "ID with a default", "<!ATTLIST e a ID 'x'>]",
          { "atts e", "att e a ID #DEFAULT [x]", "endatts e" }, { "V8" } },
        { "xml:space values", "<!ATTLIST e xml:space (default|other) 'default'>]",
          { "atts e", "att e xml:space ENUMERATION #DEFAULT (default other) [default]",
            "endatts e" },
          { "V34" } },
        { "xml:space done right", "<!ATTLIST e xml:space (preserve|default) 'default'>]",
          { "atts e", "att e xml:space ENUMERATION #DEFAULT (preserve default) [default]",
            "endatts e" },
          {} },
        { "bad attribute type", "<!ATTLIST e a FOO #IMPLIED>]", { "atts e", "endatts e" },
          { "E179" } },
        { "entity kinds",
          "<!ENTITY e 'v&amp;x&#65;'><!ENTITY % p 'pv'><!ENTITY u SYSTEM 'u.bin' NDATA n>"
          "<!ENTITY x PUBLIC '-//p' 's.xml'>]",
          { "entity e [v&amp;xA]", "pentity p [pv]", "entity u system=u.bin ndata=n",
            "entity x public=-//p system=s.xml" },
          {} },
        { "first entity declaration wins", "<!ENTITY e '1'><!ENTITY e '2'>]",
          { "entity e [1]", "entity e [2] (ignored)" }, {} },
        { "predefined entity redeclared", "<!ENTITY lt '&#38;#60;'>]",
          { "entity lt [&#60;] (ignored)" }, {} },
        { "NDATA on a parameter entity", "<!ENTITY % p SYSTEM 'x' NDATA n>]",
          { "pentity p system=x" }, { "E238" } },
        { "NDATA without its space", "<!ENTITY u SYSTEM 'x'NDATA n>]", {}, { "E185", "E244" } },
        { "hex reference with capital X", "<!ENTITY e '&#X41;'>]", { "entity e [A]" },
          { "E239" } },
        { "entity value not closed", "<!ENTITY e 'abc>]", {}, {} },
        { "notations", "<!NOTATION n PUBLIC 'p'><!NOTATION m SYSTEM 's'><!NOTATION n SYSTEM 'x'>]",
          { "notation n public=p", "notation m system=s", "notation n public=p (ignored)" },
          { "E2" } },
        { "parameter entity between declarations",
          "<!ENTITY % p '<!ELEMENT a EMPTY>'>%p;<!ELEMENT b ANY>]",
          { "pentity p [<!ELEMENT a EMPTY>]", "element a EMPTY", "element b ANY" }, {} },
        { "parameter entity inside markup", "<!ENTITY % p 'EMPTY'><!ELEMENT a %p;>]",
          { "pentity p [EMPTY]", "element a EMPTY" }, { "E230" } },
        { "undeclared parameter entity", "%q;<!ELEMENT a ANY>]", { "element a ANY" }, { "V51" } },
        { "references in the internal subset's literals", "<!ENTITY % a 'x'><!ENTITY e '%a;'>]",
          { "pentity a [x]", "entity e [x]" }, { "E230" } },
        { "recursive parameter entities",
          "<!ENTITY % a '&#37;b;'><!ENTITY % b '&#37;a;'>%a;<!ELEMENT z ANY>]",
          { "pentity a [%b;]", "pentity b [%a;]", "element z ANY" }, { "E205" } },
        { "conditional section", "<![INCLUDE[<!ELEMENT a ANY>]]>]", {}, { "E196" } },
        { "stray character", "x<!ELEMENT a ANY>]", { "element a ANY" }, { "E191" } },
        { "comments and PIs", "<!-- c --><?t d?><?u?>]", { "comment  c ", "pi t d", "pi u " }, {} },
        { "PI named xml", "<?xMl d?>]", { "pi xMl d" }, { "E253" } },
        { "text declaration in the internal subset", "<?xml version='1.0'?>]", {}, { "E195" } },
        { "double dash in a comment", "<!-- a -- b -->]", {}, { "E235" } },
        { "unknown declaration", "<!FOO a>]", {}, { "E194" } },
    };
    for (const SubsetCase& c : cases) {
        // A new harness per row keeps a declaration of a or e in one row from making the same name
        // a duplicate in the next.
        DTDScannerHarness h;
        const DTDRun run = h.internalSubset(c.text);
        // The row is found by its description, so changing that text in the table means changing
        // it here too.
        const bool unterminated = std::string(c.what) == "entity value not closed";
        if (unterminated) {
            // The literal swallows the rest: the input ends inside it.
            EXPECT_EQ(run.thrown, "eof");
            // The missing quote is reported as E218 and the scan then leaves by an exception, with
            // no end of the subset. expectCase() would fail on both counts, so the row is finished
            // here and its own two empty lists are not used.
            EXPECT_EQ(h.fReporter.codes(), Lines{ "E218" });
            continue;
        }
        // True says that the scan got to the closing ']', not that the subset was free of errors:
        // rows that expect error codes have to pass this as well.
        EXPECT_TRUE(run.result) << c.what;
        expectCase(c, h, run, true);
    }
}

TEST_F(DTDScannerTest, InternalSubsetEnds)
{
    {
        // A '>' where markup was expected ends the subset with false.
        DTDScannerHarness h;
        // The first '>' closes the declaration of a, and the second stands where a new declaration
        // could begin. The end of the subset is still reported in this case, unlike in the next
        // one.
        const DTDRun run = h.internalSubset("<!ELEMENT a ANY>>");
        EXPECT_FALSE(run.result);
        EXPECT_EQ(h.fReporter.codes(), Lines{ "E191" });
        EXPECT_EQ(h.fHandler.events, (Lines{ "int", "element a ANY", "endint" }));
    }
    {
        // The input ends inside the subset: false, and no end is reported.
        DTDScannerHarness h;
        const DTDRun run = h.internalSubset("<!ELEMENT a ANY>");
        // Running out of input between declarations is told by the return value alone, with
        // nothing thrown. Inside a literal, as in the table above, it is an exception.
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.thrown, "");
        EXPECT_EQ(h.fHandler.events, (Lines{ "int", "element a ANY" }));
    }
    {
        // White space reaches the handler.
        DTDScannerHarness h;
        h.internalSubset("  <!ELEMENT a ANY>\n\t]");
        // Two spaces before the declaration plus the line feed and the tab after it make 4. The
        // spaces inside the declaration are not part of the count.
        EXPECT_EQ(h.fHandler.spaces, 4u);
    }
}

TEST_F(DTDScannerTest, StandaloneAndUnvalidatedReferences)
{
    {
        // An undeclared parameter entity in a standalone document is a
        // well-formedness error, validating or not.
        DTDScannerHarness h(DTDScannerHarness::Standalone);
        // The same undeclared reference gives V51 in the table above, where validation is on and
        // the document is not standalone.
        h.internalSubset("%q;]");
        EXPECT_EQ(h.fReporter.codes(), Lines{ "E202" });
    }
    {
        // Without validation the validity constraints stay silent.
        DTDScannerHarness h(DTDScannerHarness::None);
        // Breaks four constraints that the validating table reports one by one: an undeclared
        // parameter entity (V51), a second declaration of an element (V10), an ID with a default
        // (V8) and two ID attributes on one element (V11).
        h.internalSubset("%q;<!ELEMENT a ANY><!ELEMENT a ANY><!ATTLIST a i ID 'x' j ID #IMPLIED>]");
        EXPECT_EQ(h.fReporter.codes(), Lines{});
    }
    {
        // A colon in an entity or notation name under namespaces.
        DTDScannerHarness h(DTDScannerHarness::Namespaces);
        // One error for the entity name and one for the notation name, both with the same code.
        h.internalSubset("<!ENTITY a:b 'x'><!NOTATION n:m SYSTEM 's'>]");
        EXPECT_EQ(h.fReporter.codes(), (Lines{ "E258", "E258" }));
    }
}

TEST_F(DTDScannerTest, ErrorsCarryTheirPositions)
{
    DTDScannerHarness h;
    // Columns count from 1. In the second line '(' is column 13, so c, '|', d and ',' follow at 14
    // to 17, which gives 2:17. In the third line the F of FOO is column 15, which gives 3:15.
    h.internalSubset("<!ELEMENT a ANY>\n<!ELEMENT b (c|d,e)>\n<!ATTLIST b x FOO #IMPLIED>]");
    // At the offending ',' and after the bad type keyword's start.
    EXPECT_EQ(h.fReporter.errors, (Lines{ "E215@2:17", "E179@3:15" }));
    // The name of the element is put into the message, which a comparison of codes alone would not
    // show.
    EXPECT_EQ(h.fReporter.texts[0], "expected ',', '|', or ')' in content model of element 'b'");
}

TEST_F(DTDScannerTest, ExternalSubsetDeclarationsAndErrors)
{
    // Parameter entities may stand inside declarations here, so 'a%p;b' gives "axb" without the
    // E230 it would bring in the internal subset. Writing &#37; for '%' delays a reference: p's
    // text keeps "%q;" until p itself is used. An INCLUDE inside an IGNORE is still counted, so
    // the first ']]>' closes the inner section and the declaration of x stays ignored. A '>' from
    // another entity than the start of its declaration gives V52 or, if the declaration began in
    // an entity, E263.
    const SubsetCase cases[] = {
        { "text declaration", "<?xml version='1.0' encoding='UTF-8'?><!ELEMENT a EMPTY>",
          { "textdecl 1.0 UTF-8", "element a EMPTY" }, {} },
        { "text declaration without encoding", "<?xml version='1.0'?><!ELEMENT a EMPTY>",
          { "element a EMPTY" }, { "E257" } },
        { "late text declaration", "<!ELEMENT a EMPTY><?xml version='1.0' encoding='UTF-8'?>",
          { "element a EMPTY" }, { "E195" } },
        { "include and ignore",
          "<![INCLUDE[<!ELEMENT a EMPTY>]]><![IGNORE[<!ELEMENT b EMPTY> <![INCLUDE[ ]]> ]]>"
          "<!ELEMENT c ANY>",
          { "element a EMPTY", "element c ANY" }, {} },
        { "nested include sections",
          "<![INCLUDE[<![ INCLUDE [<!ELEMENT a EMPTY>]]><!ELEMENT b EMPTY>]]><!ELEMENT c ANY>",
          { "element a EMPTY", "element b EMPTY", "element c ANY" }, {} },
        { "keyword from a parameter entity",
          "<!ENTITY % yes 'INCLUDE'><!ENTITY % no 'IGNORE'>"
          "<![%yes;[<!ELEMENT a EMPTY>]]><![%no;[<!ELEMENT b EMPTY>]]>",
          { "pentity yes [INCLUDE]", "pentity no [IGNORE]", "element a EMPTY" }, {} },
        { "unknown conditional keyword", "<![FOO[<!ELEMENT a EMPTY>]]><!ELEMENT b ANY>",
          { "element b ANY" }, { "E225", "E165", "E165" } },
        { "include without '['", "<![INCLUDE <!ELEMENT a EMPTY>]]>", {}, { "E226", "E165", "E165" } },
        { "ignored section ends at the outer ']]>'",
          "<![IGNORE[ <![INCLUDE[ ]]> <!ELEMENT x ANY> ]]><!ELEMENT a ANY>", { "element a ANY" },
          {} },
        { "parameter entity in an entity value", "<!ENTITY % p 'x'><!ENTITY e 'a%p;b'>",
          { "pentity p [x]", "entity e [axb]" }, {} },
        { "declaration ending in another entity", "<!ENTITY % q 'EMPTY>'><!ELEMENT a %q;",
          { "pentity q [EMPTY>]", "element a EMPTY" }, { "V52" } },
        { "declaration begun in an entity ends in another",
          "<!ENTITY % q 'EMPTY>'><!ENTITY % p '<!ELEMENT a &#37;q;'>%p;",
          { "pentity q [EMPTY>]", "pentity p [<!ELEMENT a %q;]", "element a EMPTY" },
          { "E263" } },
        { "entity ends inside a declaration", "<!ENTITY % p '<!ELEMENT a'>%p; EMPTY>",
          { "pentity p [<!ELEMENT a]" }, { "E206", "E165" } },
        { "stray text", "abc<!ELEMENT a ANY>", { "element a ANY" }, { "E165" } },
        { "include section left open", "<![INCLUDE[<!ELEMENT a ANY>", { "element a ANY" },
          { "E224" } },
    };
    for (const SubsetCase& c : cases) {
        DTDScannerHarness h;
        const DTDRun run = h.externalSubset(c.text);
        // The result is not looked at, because the harness sets it to true for an external subset
        // that returns; thrown is checked inside. Even the row with its section left open expects
        // the end of the subset to be reported.
        expectCase(c, h, run, false);
    }
}

TEST_F(DTDScannerTest, ExternalParameterEntities)
{
    DTDScannerHarness h;
    // The table has to be filled before the scan, which asks for p.ent as soon as it meets %p;.
    // That entity refers to q.ent in turn, so a second external entity is opened while the first
    // is still being read.
    h.fEntities.files["p.ent"] =
        "<?xml encoding='UTF-8'?><!ELEMENT a EMPTY><!ENTITY % q SYSTEM 'q.ent'>%q;";
    h.fEntities.files["q.ent"] = "<!ATTLIST a x CDATA 'v'>";
    h.externalSubset("<!ENTITY % p SYSTEM 'p.ent'>%p;<!ELEMENT b ANY>");
    // The events follow the nesting: all of p.ent, with q.ent read at its place inside, comes
    // before the declaration of b. The double space in the text declaration is the version that
    // p.ent leaves out.
    EXPECT_EQ(h.fHandler.events,
              (Lines{ "ext", "pentity p system=p.ent", "textdecl  UTF-8", "element a EMPTY",
                      "pentity q system=q.ent", "atts a", "att a x CDATA #DEFAULT [v]",
                      "endatts a", "element b ANY", "endext" }));
    // The inner source is closed before the outer one, so the readers are taken off in the reverse
    // of the order they were put on.
    EXPECT_EQ(h.fEntities.log, (Lines{ "start p.ent", "start q.ent", "end q.ent", "end p.ent" }));
    EXPECT_EQ(h.fReporter.codes(), Lines{});
    // Declarations read from the entities are marked external.
    const DTDElementDecl* a =
        static_cast<const DTDElementDecl*>(h.fGrammar.getElemDecl(0, nullptr, u"a", 0));
    // Stops the test here, since the lines below would otherwise follow a null pointer.
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(a->isExternal());
    // The attribute is marked on its own account: it was declared in q.ent, the element in p.ent.
    EXPECT_TRUE(a->getAttDef(u"x")->isExternal());
    const DTDElementDecl* b =
        static_cast<const DTDElementDecl*>(h.fGrammar.getElemDecl(0, nullptr, u"b", 0));
    // b stands directly in the text handed to the harness. Being part of the external subset does
    // not mark it external here; coming from an external entity does.
    EXPECT_FALSE(b->isExternal());

    // An entity nobody can open ends the scan with the library exception.
    DTDScannerHarness missing;
    // This harness has an empty table, so its handler returns null for the id. The failure arrives
    // as an exception and not as a code in the reporter.
    const DTDRun run = missing.externalSubset("<!ENTITY % p SYSTEM 'nowhere.ent'>%p;");
    EXPECT_EQ(run.thrown, "exception");
}

TEST_F(DTDScannerTest, GrammarContents)
{
    DTDScannerHarness h;
    h.internalSubset("<!ELEMENT a (b,c)><!ATTLIST d x CDATA #IMPLIED><!ENTITY e 'v'>"
                     "<!ENTITY % p 'w'><!NOTATION n SYSTEM 's'>]");
    // Elements named by a content model or an attribute list exist, with
    // the reason they were made.
    const struct {
        // Four ways to get into the grammar are covered: a is declared, b and c are merely named
        // in a's model, and d is known from its attribute list alone.
        const XMLCh* name;
        XMLElementDecl::CreateReasons reason;
    } elems[] = { { u"a", XMLElementDecl::Declared },
                  { u"b", XMLElementDecl::InContentModel },
                  { u"c", XMLElementDecl::InContentModel },
                  { u"d", XMLElementDecl::AttList } };
    for (const auto& e : elems) {
        const XMLElementDecl* decl = h.fGrammar.getElemDecl(0, nullptr, e.name, 0);
        ASSERT_NE(nullptr, decl) << ascii(e.name);
        EXPECT_EQ(e.reason, decl->getCreateReason()) << ascii(e.name);
        // Looks the element up again by its id and expects the very same object, so both ways in
        // have to lead to one record.
        EXPECT_EQ(decl, h.fGrammar.getElemDecl(decl->getId()));
    }
    // Asking for the id of an unknown name gives the invalid id and does not create an element.
    EXPECT_EQ(XMLElementDecl::fgInvalidElemId, h.fGrammar.getElemId(0, nullptr, u"zz", 0));
    // General entities in the grammar, parameter entities in the scanner,
    // predefined ones in front.
    ASSERT_NE(nullptr, h.fGrammar.getEntityDecl(u"e"));
    // The flag is set because the entity was read by the internal subset's scan, even though the
    // harness uses the same kind of reader for both subsets.
    EXPECT_TRUE(h.fGrammar.getEntityDecl(u"e")->getDeclaredInIntSubset());
    // A parameter entity must not be found among the general ones, since the two kinds have
    // separate name spaces: p is missing here and present in the scanner's pool on the next line.
    EXPECT_EQ(nullptr, h.fGrammar.getEntityDecl(u"p"));
    EXPECT_NE(nullptr, h.fDTD->getPEntityDeclPool()->getByKey(u"p"));
    EXPECT_TRUE(h.fGrammar.getEntityDecl(u"amp")->getIsSpecialChar());
    EXPECT_NE(nullptr, h.fGrammar.getNotationDecl(u"n"));

    // Undeclared elements go to their own pool, found by name but not by id.
    bool added = false;
    XMLElementDecl* made = h.fGrammar.findOrAddElemDecl(0, u"z", nullptr, u"z", 0, added);
    EXPECT_TRUE(added);
    EXPECT_EQ(made, h.fGrammar.getElemDecl(0, nullptr, u"z", 0));
    // The element is found by name on the line above, yet the lookup of its id still reports it as
    // invalid. Code that needs an id cannot use the name lookup as proof that there is one.
    EXPECT_EQ(XMLElementDecl::fgInvalidElemId, h.fGrammar.getElemId(0, nullptr, u"z", 0));
    h.fGrammar.findOrAddElemDecl(0, u"z", nullptr, u"z", 0, added);
    // The flag is still true from the first call, so false here shows that the second call found
    // the element and also wrote the flag.
    EXPECT_FALSE(added);

    // Clears declared and undeclared elements and the declared entities alike. The predefined
    // entities have to be there afterwards, because a reused grammar still needs amp and its like.
    h.fGrammar.reset();
    EXPECT_EQ(nullptr, h.fGrammar.getElemDecl(0, nullptr, u"a", 0));
    EXPECT_EQ(nullptr, h.fGrammar.getElemDecl(0, nullptr, u"z", 0));
    EXPECT_EQ(nullptr, h.fGrammar.getEntityDecl(u"e"));
    EXPECT_NE(nullptr, h.fGrammar.getEntityDecl(u"amp"));
    EXPECT_EQ(std::u16string(u"[dtd]"), h.fGrammar.getGrammarDescription()->getGrammarKey());
}

TEST_F(DTDScannerTest, DeepNestingNeedsNoStackPerLevel)
{
    // Far more levels than recursion with one stack frame per level could be expected to survive,
    // so a scanner that recursed would crash here instead of failing a comparison.
    const int depth = 100000;
    {
        std::string groups = "<!ELEMENT a ";
        // Parentheses around a single name add no node to the model, so 100000 of them leave the
        // plain leaf b. That is why the event can be compared in full.
        groups += std::string(depth, '(') + "b" + std::string(depth, ')') + ">]";
        DTDScannerHarness h;
        h.internalSubset(groups);
        EXPECT_EQ(h.fReporter.codes(), Lines{});
        EXPECT_EQ(h.fHandler.events, (Lines{ "int", "element a CHILDREN b", "endint" }));
    }
    {
        std::string nested;
        // Here each level does add a node, since a group holds b and the next group: with a depth
        // of 2 the text is "(b,(b,b))". The recorded event is cut short by specTree()'s limit, so
        // the test checks the errors and the model type instead.
        for (int i = 0; i < depth; ++i)
            nested += "(b,";
        nested += "b" + std::string(depth, ')');
        DTDScannerHarness h;
        h.internalSubset("<!ELEMENT a " + nested + ">]");
        EXPECT_EQ(h.fReporter.codes(), Lines{});
        const DTDElementDecl* a =
            static_cast<const DTDElementDecl*>(h.fGrammar.getElemDecl(0, nullptr, u"a", 0));
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(DTDElementDecl::Children, a->getModelType());
    }
    {
        std::string sections;
        // Opens all the sections first and closes them after the one declaration, so the scanner
        // has to keep count of 100000 open sections at once.
        for (int i = 0; i < depth; ++i)
            sections += "<![INCLUDE[";
        sections += "<!ELEMENT a EMPTY>";
        for (int i = 0; i < depth; ++i)
            sections += "]]>";
        DTDScannerHarness h;
        h.externalSubset(sections);
        EXPECT_EQ(h.fReporter.codes(), Lines{});
        EXPECT_EQ(h.fHandler.events, (Lines{ "ext", "element a EMPTY", "endext" }));
    }
    {
        // A chain of parameter entities, each naming the next.
        std::string chain;
        const int links = 20000;
        // Runs from the last link to the first, giving p20000 the text "%p20001;" and finally p1
        // the text "%p2;". The '%' is written as &#37; because a plain reference would be expanded
        // while the value is read, and the chain would collapse before it is used.
        for (int i = links; i > 0; --i)
            chain += "<!ENTITY % p" + std::to_string(i) + " '&#37;p" + std::to_string(i + 1) + ";'>";
        // The last name holds the real declaration, and %p1; starts the chain. To reach the
        // element, the scanner goes through 20001 entities, each met inside the one before.
        chain += "<!ENTITY % p" + std::to_string(links + 1) + " '<!ELEMENT a EMPTY>'>%p1;";
        DTDScannerHarness h;
        h.externalSubset(chain);
        EXPECT_EQ(h.fReporter.codes(), Lines{});
        EXPECT_EQ(h.fHandler.events.back(), "endext");
        // The 20001 entity declarations fill the list ahead of this point, so the test looks at
        // the last two events rather than spelling them all out.
        EXPECT_EQ(h.fHandler.events[h.fHandler.events.size() - 2], "element a EMPTY");
    }
}
