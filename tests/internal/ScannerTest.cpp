/*
 * Checks what a scanner reports and how it is set up: XML and text declarations, the type, count
 * and throwing of errors, opening documents by system id, and the settings and pools of scanner
 * objects. The tests drive the fixture's scanner and compare what the recorder rec holds, events
 * as strings and errors as structures with code, type and place. A parse starts a new record, so
 * expectations concern the latest document, while settings such as exit on the first fatal error
 * stay on the scanner until changed. Text declarations are reached through a scanner subclass that
 * runs that path directly.
 */
#include "internal/ScannerTestSupport.hpp"
#include "support/TestFiles.hpp"
#include "support/TextHelpers.hpp"

#include <tarkelc/framework/DocTypeHandler.hpp>
#include <tarkelc/framework/LocalFileInputSource.hpp>
#include <tarkelc/internal/XMLScannerResolver.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/SecurityManager.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <set>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

using Codes = std::vector<unsigned int>;

// Adds nothing to the shared fixture; its own name groups these tests apart from others built on
// the same fixture.
class XMLScannerTest : public ScannerTest {};

// ---------------------------------------------------------------------------
//  XML declarations
// ---------------------------------------------------------------------------
struct DeclCase {
    const char* doc;
    const char* decl; // the XMLDecl event, or null for none
    Codes codes;      // every error, with exit on the first fatal one off
    XMLReader::XMLVersion version;
    // Expected getStandalone() after the parse. It follows how the value was understood, not
    // whether it was legal: 'YES' is an error and still gives true, 'maybe' is the same error and
    // gives false.
    bool standalone;
};

// The event has four fields between bars: declared version, declared encoding, declared standalone
// text, and the encoding in use. With no declared encoding the second field is empty while the
// last still says UTF-8. Both quote styles and white space around the equals sign are accepted.
const DeclCase kDecls[] = {
    { "<?xml version='1.0'?><a/>", "xmldecl:1.0|||UTF-8", {}, XMLReader::V1_0, false },
    { "<?xml version='1.1'?><a/>", "xmldecl:1.1|||UTF-8", {}, XMLReader::V1_1, false },
    { "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", "xmldecl:1.0|utf-8||utf-8", {},
      XMLReader::V1_0, false },
    { "<?xml version='1.0' standalone='yes'?><a/>", "xmldecl:1.0||yes|UTF-8", {},
      XMLReader::V1_0, true },
    { "<?xml version='1.0' standalone='no'?><a/>", "xmldecl:1.0||no|UTF-8", {}, XMLReader::V1_0,
      false },
    { "<?xml\tversion = '1.0'\n?><a/>", "xmldecl:1.0|||UTF-8", {}, XMLReader::V1_0, false },
    { "<?xml version='1.0' encoding='ISO-8859-1'?><a/>", "xmldecl:1.0|ISO-8859-1||ISO-8859-1",
      {}, XMLReader::V1_0, false },
    // Out of order: reported once, both values still used.
    { "<?xml encoding='UTF-8' version='1.1'?><a/>", "xmldecl:1.1|UTF-8||UTF-8",
      { XMLErrs::XMLDeclarationsMustBeInThis }, XMLReader::V1_1, false },
    { "<?xml version='1.0' standalone='yes' encoding='UTF-8'?><a/>",
      "xmldecl:1.0|UTF-8|yes|UTF-8", { XMLErrs::XMLDeclarationsMustBeInThis }, XMLReader::V1_0,
      true },
    // A wrongly cased value is an error but still counts.
    { "<?xml version='1.0' standalone='YES'?><a/>", "xmldecl:1.0||YES|UTF-8",
      { XMLErrs::InvalidStandaloneDeclaration }, XMLReader::V1_0, true },
    { "<?xml version='1.0' standalone='maybe'?><a/>", "xmldecl:1.0||maybe|UTF-8",
      { XMLErrs::InvalidStandaloneDeclaration }, XMLReader::V1_0, false },
    { "<?xml standalone='yes'?><a/>", "xmldecl:||yes|UTF-8",
      { XMLErrs::VersionDeclarationIsRequiredInXML }, XMLReader::V1_0, true },
    { "<?xml version='2.0'?><a/>", "xmldecl:2.0|||UTF-8", { XMLErrs::UnsupportedXMLVersion },
      XMLReader::V1_0, false },
    { "<?xml version='1.0' version='1.1'?><a/>", "xmldecl:1.1|||UTF-8",
      { XMLErrs::DeclarationAlreadySeen }, XMLReader::V1_1, false },
    { "<?xml version='1.0' bogus='x'?><a/>", "xmldecl:1.0|||UTF-8",
      { XMLErrs::ExpectedVersionEncodingOrStandaloneDeclaration }, XMLReader::V1_0, false },
    { "<?xml version='1.0'standalone='no'?><a/>", "xmldecl:1.0||no|UTF-8",
      { XMLErrs::WhitespaceExpected }, XMLReader::V1_0, false },
    { "<?xml version '1.0'?><a/>", "xmldecl:1.0|||UTF-8", { XMLErrs::EqualSignExpected },
      XMLReader::V1_0, false },
    { "<?xml version='1.0'? ><a/>", "xmldecl:1.0|||UTF-8",
      { XMLErrs::UnterminatedXMLDeclaration }, XMLReader::V1_0, false },
    // No quoted value: the declaration is skipped unreported.
    { "<?xml version=1.0?><a/>", nullptr, { XMLErrs::QuotedStringExpected }, XMLReader::V1_0,
      false },
    { "<?XML version='1.0'?><a/>", "xmldecl:1.0|||UTF-8",
      { XMLErrs::XMLOrTEXTDeclarationMustStart }, XMLReader::V1_0, false },
    // A blank line before: reported, and the declaration still processed.
    { "\n<?xml version='1.1'?><a/>", "xmldecl:1.1|||UTF-8",
      { XMLErrs::XMLOrTEXTDeclarationMustStart_254 }, XMLReader::V1_1, false },
    // Not declarations: processing instructions.
    { "<?xml-model x?><a/>", nullptr, {}, XMLReader::V1_0, false },
    { "<?xml?><a/>", nullptr, { XMLErrs::ProcessingInstructionCannotStartWithXml },
      XMLReader::V1_0, false },
    { "<?XmL x?><a/>", nullptr, { XMLErrs::ProcessingInstructionCannotStartWithXml },
      XMLReader::V1_0, false },
};

TEST_F(XMLScannerTest, XMLDeclarations)
{
    // With exit on, a row with a fatal error would stop early, and the checks of the event, the
    // version and the final enddoc would have nothing to look at.
    scanner->setExitOnFirstFatal(false);
    for (const DeclCase& c : kDecls) {
        SCOPED_TRACE(c.doc);
        parse(c.doc);
        // The whole list is compared, so an additional error fails a row just as an absent one
        // does.
        EXPECT_EQ(c.codes, rec.codes());
        std::string decl;
        // Keeps the last declaration event. If none came, decl stays empty, which is what a null
        // decl in the table is turned into for the comparison.
        for (const std::string& e : rec.events)
            if (e.rfind("xmldecl:", 0) == 0)
                decl = e;
        EXPECT_EQ(c.decl ? c.decl : "", decl);
        // One scanner serves all rows, so this also shows that a version does not carry over: the
        // xml-model row expects V1_0 right after a row that ended in V1_1.
        EXPECT_EQ(c.version, scanner->getXMLVersion());
        // The same holds for standalone: the 'maybe' row expects false directly after the 'YES'
        // row gave true.
        EXPECT_EQ(c.standalone, scanner->getStandalone());
        // Even the rows with errors run to the end of the document.
        EXPECT_EQ("enddoc", rec.events.back());
    }
}

TEST_F(XMLScannerTest, DeclaredEncodingsSwitchOrWarn)
{
    // The byte E9 followed by '<' is not valid UTF-8 but is U+00E9 in ISO-8859-1, so the text
    // event can come out right only if decoding switched after the declaration was read.
    parse("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>");
    EXPECT_TRUE(rec.errors.empty());
    // Index 3 because startdoc, the declaration and the start tag of a come first.
    EXPECT_EQ("text:\\u00E9", rec.events[3]);

    // Here the declared name agrees with the family found from the first bytes, so there is no
    // warning and the declared name is also the one shown as in use.
    parseBytes(utf16le(u"<?xml version='1.0' encoding='UTF-16'?><a>\x20AC</a>"));
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ("xmldecl:1.0|UTF-16||UTF-16", rec.events[1]);
    EXPECT_EQ("text:\\u20AC", rec.events[3]);

    // A name that contradicts the detected family is a warning: the parse
    // goes on and the error count stays 0.
    parseBytes(utf16le(u"<?xml version='1.0' encoding='UCS-4'?><a/>"));
    ASSERT_EQ(1u, rec.errors.size());
    EXPECT_EQ(XMLErrs::EncodingFromXMLDeclarationOrManually, rec.errors[0].code);
    EXPECT_EQ(XMLErrorReporter::ErrWarning, rec.errors[0].type);
    EXPECT_EQ(0, scanner->getErrorCount());
    // The second field keeps what the document claimed, the last one shows the detected encoding
    // that the parse went on with.
    EXPECT_EQ("xmldecl:1.0|UCS-4||UTF-16 (LE)", rec.events[1]);
    EXPECT_EQ("enddoc", rec.events.back());

    // An encoding no transcoder exists for ends the parse, also after a
    // malformed name was reported.
    parse("<?xml version='1.0' encoding='X-NO-SUCH-CODEPAGE'?><a/>");
    EXPECT_EQ((Codes{ XMLExcepts::UnableToCreateConverterForEncoding }), rec.codes());
    // Needed to see two codes: with exit on, the malformed name would end the parse before a
    // converter is asked for.
    scanner->setExitOnFirstFatal(false);
    parse("<?xml version='1.0' encoding='#x'?><a/>");
    EXPECT_EQ((Codes{ XMLErrs::InvalidXMLEncodingDeclaration,
                      XMLExcepts::UnableToCreateConverterForEncoding }),
              rec.codes());
    // Turning exit off does not help here: the converter failure is an exception code, and it ends
    // the parse without an enddoc.
    EXPECT_NE("enddoc", rec.events.back());
}

// NEL is written as its UTF-8 bytes C2 85. A hex escape takes in all hex digits that follow it, so
// the character after one must not be a digit or a letter from a to f; the 'y' used here is fine.
TEST_F(XMLScannerTest, XML11LineEndsAndNamesFollowTheDeclaredVersion)
{
    // NEL ends a line in XML 1.1 content, and is plain text in XML 1.0.
    parse("<?xml version='1.1'?><a>x\xC2\x85y</a>");
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ("text:x\\ny", rec.events[3]);
    parse("<?xml version='1.0'?><a>x\xC2\x85y</a>");
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ("text:x\\u0085y", rec.events[3]);

    // U+20AC may start a name in XML 1.1 only.
    parse("<?xml version='1.1'?><\xE2\x82\xAC/>");
    EXPECT_TRUE(rec.errors.empty());
    parse("<?xml version='1.0'?><\xE2\x82\xAC/>");
    // The version is the sole difference from the document above, so the same name character is
    // refused because of the declaration alone.
    EXPECT_EQ(XMLErrs::ElementNameExpected, firstCode());
}

// Reaches the text-declaration path the DTD scanner uses.
class TextDeclScanner : public WFXMLScanner {
public:
    TextDeclScanner() : WFXMLScanner(nullptr, nullptr) {}
    // Resets the scanner onto src and then scans a declaration with the text rules. The scan goes
    // through runGuarded, the reset is outside it.
    void scanTextDecl(const InputSource& src)
    {
        // Has to come first: the calls below take no source and read whatever this one set up.
        scanReset(src);
        // A start that checkXMLDecl does not accept scans nothing, and then no TextDecl call is
        // made.
        runGuarded([this] {
            if (checkXMLDecl(true))
                scanXMLDecl(TextDeclType);
        });
    }
};

// Keeps a trace of TextDecl alone. The other callbacks are overridden with empty bodies, so
// whatever arrives there has no effect on the result.
class RecordingDocTypeHandler : public DocTypeHandler {
public:
    std::vector<std::string> textDecls;

    // A part that was not declared leaves its side of the bar empty: "|UTF-8" without a version,
    // "1.0|" without an encoding.
    void TextDecl(const XMLCh* versionStr, const XMLCh* encodingStr) override
    {
        textDecls.push_back(show(versionStr) + "|" + show(encodingStr));
    }
    void attDef(const DTDElementDecl&, const DTDAttDef&, bool) override {}
    void doctypeComment(const XMLCh*) override {}
    void doctypeDecl(const DTDElementDecl&, const XMLCh*, const XMLCh*, bool, bool) override {}
    void doctypePI(const XMLCh*, const XMLCh*) override {}
    void doctypeWhitespace(const XMLCh*, XMLSize_t) override {}
    void elementDecl(const DTDElementDecl&, bool) override {}
    void endAttList(const DTDElementDecl&) override {}
    void endIntSubset() override {}
    void endExtSubset() override {}
    void entityDecl(const DTDEntityDecl&, bool, bool) override {}
    // Does not empty textDecls; the test does that itself before each scan.
    void resetDocType() override {}
    void notationDecl(const XMLNotationDecl&, bool) override {}
    void startAttList(const DTDElementDecl&) override {}
    void startIntSubset() override {}
    void startExtSubset() override {}
};

TEST_F(XMLScannerTest, TextDeclarations)
{
    struct TextCase {
        const char* text;
        // What TextDecl is expected to receive. It is set for the faulty texts too, because the
        // declaration is reported despite the error.
        const char* reported;
        Codes codes;
    };
    const TextCase cases[] = {
        { "<?xml encoding='UTF-8'?>", "|UTF-8", {} },
        { "<?xml version='1.0' encoding='UTF-8'?>", "1.0|UTF-8", {} },
        { "<?xml version='1.0'?>", "1.0|", { XMLErrs::EncodingDeclarationIsRequiredInTEXT } },
        { "<?xml encoding='UTF-8' standalone='yes'?>", "|UTF-8",
          { XMLErrs::StandaloneDeclarationIsOnlyLegalIn } },
        // A 1.1 text declaration needs a 1.1 document.
        { "<?xml version='1.1' encoding='UTF-8'?>", "1.1|UTF-8",
          { XMLErrs::UnsupportedXMLVersion } },
    };
    TextDeclScanner textScanner;
    RecordingHandler errors;
    RecordingDocTypeHandler docType;
    XMLStringPool pool(109);
    textScanner.setURIStringPool(&pool);
    textScanner.setErrorReporter(&errors);
    textScanner.setDocTypeHandler(&docType);
    // The faulty texts must go on past their error so that the TextDecl call still happens.
    textScanner.setExitOnFirstFatal(false);
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The declarations are cleared by hand; the error comparison below relies on a scan
        // starting a new error record.
        docType.textDecls.clear();
        // src gets a pointer into this string, so the string is made first and outlives it.
        const std::string text = c.text;
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "t");
        textScanner.scanTextDecl(src);
        EXPECT_EQ(c.codes, errors.codes());
        // Comparing the whole vector also fixes the number of calls: exactly one for each text.
        EXPECT_EQ(std::vector<std::string>{ c.reported }, docType.textDecls);
    }
}

// ---------------------------------------------------------------------------
//  Error emission
// ---------------------------------------------------------------------------
TEST_F(XMLScannerTest, EmittedErrorsAreTypedCountedAndThrownByBand)
{
    // Before any reader the location is empty.
    scanner->emitError(XMLErrs::EncodingFromXMLDeclarationOrManually, u"x");
    ASSERT_EQ(1u, rec.errors.size());
    EXPECT_EQ(XMLErrorReporter::ErrWarning, rec.errors[0].type);
    EXPECT_EQ("", rec.errors[0].systemId);
    EXPECT_EQ(0u, rec.errors[0].line);
    // A warning reaches the reporter but leaves the count alone.
    EXPECT_EQ(0, scanner->getErrorCount());

    // The middle band: counted, but it does not throw although exit on the first fatal error is
    // still on.
    scanner->emitError(XMLErrs::IsNotAllowedForTheContent);
    EXPECT_EQ(XMLErrorReporter::ErrError, rec.errors[1].type);
    EXPECT_EQ(1, scanner->getErrorCount());

    // Asking emits nothing: the count is still 1 afterwards and reaches 2 only through the
    // emitError in the try block.
    EXPECT_TRUE(scanner->emitErrorWillThrowException(XMLErrs::InvalidDocumentStructure));
    EXPECT_FALSE(scanner->emitErrorWillThrowException(XMLErrs::IsNotAllowedForTheContent));
    try {
        scanner->emitError(XMLErrs::InvalidDocumentStructure);
        // Reached only when emitError returns normally, which would mean the fatal error was
        // swallowed.
        ADD_FAILURE() << "a fatal error did not throw";
    } catch (XMLErrs::Codes code) {
        // The code itself is thrown, not an exception object wrapping it.
        EXPECT_EQ(XMLErrs::InvalidDocumentStructure, code);
    }
    // The error was recorded and counted before the throw, so both can be checked after the catch.
    EXPECT_EQ(XMLErrorReporter::ErrFatal, rec.errors[2].type);
    EXPECT_EQ(2, scanner->getErrorCount());

    scanner->setExitOnFirstFatal(false);
    EXPECT_FALSE(scanner->emitErrorWillThrowException(XMLErrs::InvalidDocumentStructure));
    // The same code as above: the setting decides whether it throws, not its type, and it is
    // counted either way.
    EXPECT_NO_THROW(scanner->emitError(XMLErrs::InvalidDocumentStructure));
    EXPECT_EQ(3, scanner->getErrorCount());

    // Narrow replacement texts; an exception code under the exception domain.
    scanner->emitError(XMLErrs::EntityNotFound, "nar");
    EXPECT_EQ("entity 'nar' not found", rec.errors.back().text);
    scanner->emitError(XMLErrs::Message_259, XMLExcepts::MalformedURL, u"the text");
    // The exception's own code is recorded in place of Message_259, which was passed only as the
    // carrier.
    EXPECT_EQ(static_cast<unsigned int>(XMLExcepts::MalformedURL), rec.errors.back().code);
    EXPECT_EQ(std::u16string(XMLUni::fgExceptDomain), rec.errors.back().domain);
    EXPECT_EQ("the text", rec.errors.back().text);
    EXPECT_EQ(XMLErrorReporter::ErrFatal, rec.errors.back().type);

    // Without a reporter errors are still counted.
    scanner->setErrorReporter(nullptr);
    scanner->emitError(XMLErrs::IsNotAllowedForTheContent);
    // Three so far, then the entity error, the exception and this one: 4, 5, 6.
    EXPECT_EQ(6, scanner->getErrorCount());
}

TEST_F(XMLScannerTest, ErrorCountRestartsWithEveryParse)
{
    // With exit on, the scan would end at &x; and the count would be 1.
    scanner->setExitOnFirstFatal(false);
    parse("<a>&x;&y;</a>");
    EXPECT_EQ(2, scanner->getErrorCount());
    parse("<a/>");
    EXPECT_EQ(0, scanner->getErrorCount());
}

// ---------------------------------------------------------------------------
//  Parsing from system ids
// ---------------------------------------------------------------------------
TEST_F(XMLScannerTest, ParsesFromAFilePathOrFileURL)
{
    TempDir dir;
    // The end tag </c> meets the open a in the second line, which gives the error a line number
    // other than 1.
    const std::string path = dir.write("doc.xml", "<a>\n<b/></c></a>");
    const std::u16string wpath = wide(path);

    scanner->scanDocument(wpath.c_str());
    ASSERT_EQ(1u, rec.errors.size());
    EXPECT_EQ(XMLErrs::ExpectedEndOfTag, rec.errors[0].code);
    // The location names the file.
    EXPECT_NE(std::string::npos, rec.errors[0].systemId.find("doc.xml"));
    EXPECT_EQ(2u, rec.errors[0].line);

    dir.write("ok.xml", "<a/>");
    // Uses the narrow string form of the call. "doc.xml" has 7 characters, so cutting them off
    // leaves the directory with its separator, ready for the other name.
    scanner->scanDocument((path.substr(0, path.size() - 7) + "ok.xml").c_str());
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ("<a/>", rec.events[1]);

    // A path that begins with a slash turns this into the three slashes of a file URL with an
    // empty host.
    const std::u16string url = u"file://" + wide(dir.file("ok.xml"));
    scanner->scanDocument(url.c_str());
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ("<a/>", rec.events[1]);

    XMLPScanToken token;
    ASSERT_TRUE(scanner->scanFirst(url.c_str(), token));
    // The root closes within its own tag, so this first call is enough to finish the document; the
    // next one finds nothing left and returns false.
    EXPECT_TRUE(scanner->scanNext(token));
    EXPECT_FALSE(scanner->scanNext(token));
    EXPECT_EQ((std::vector<std::string>{ "startdoc", "<a/>", "enddoc" }), rec.events);
}

TEST_F(XMLScannerTest, AMissingPrimaryDocumentIsFatalUnlessTheSourceSaysOtherwise)
{
    TempDir dir;
    const std::u16string missing = wide(dir.file("none.xml"));
    scanner->scanDocument(missing.c_str());
    ASSERT_EQ(1u, rec.errors.size());
    // The fatal and the warning form of this failure have different codes, this one and the one
    // expected further down.
    EXPECT_EQ(static_cast<unsigned int>(XMLExcepts::UnableToOpenPrimaryDocumentEntity_66),
              rec.errors[0].code);
    EXPECT_EQ(XMLErrorReporter::ErrFatal, rec.errors[0].type);
    EXPECT_EQ(1, scanner->getErrorCount());
    // No document was started.
    EXPECT_TRUE(rec.events.empty());

    LocalFileInputSource src(missing.c_str());
    // Changes the report for this source from a fatal error to a warning.
    src.setIssueFatalErrorIfNotFound(false);
    scanner->scanDocument(src);
    ASSERT_EQ(1u, rec.errors.size());
    EXPECT_EQ(static_cast<unsigned int>(XMLExcepts::UnableToOpenPrimaryDocumentEntity),
              rec.errors[0].code);
    EXPECT_EQ(XMLErrorReporter::ErrWarning, rec.errors[0].type);
    // Also shows that the count of 1 from the scan before did not stay.
    EXPECT_EQ(0, scanner->getErrorCount());

    // The progressive form propagates the failure to open.
    XMLPScanToken token;
    // The same source gave just a warning in scanDocument, so a caller of scanFirst has to be
    // ready for an exception.
    EXPECT_THROW(scanner->scanFirst(src, token), RuntimeException);
}

TEST_F(XMLScannerTest, StandardUriConformanceRefusesPathsAndBadURLs)
{
    scanner->setStandardUriConformant(true);
    EXPECT_TRUE(scanner->getStandardUriConformant());
    // Without a scheme this could only be a file path, and the conformant mode refuses it instead
    // of trying to open it.
    scanner->scanDocument(u"relative/doc.xml");
    ASSERT_EQ(1u, rec.errors.size());
    EXPECT_EQ(static_cast<unsigned int>(XMLExcepts::MissingProtocolPrefix), rec.errors[0].code);

    XMLPScanToken token;
    // Cleared by hand so that the single error expected next is known to come from scanFirst and
    // not from the scan above.
    rec.errors.clear();
    // The bare space makes the URL malformed. Unlike a failure to open, this is reported and
    // answered with false, not thrown.
    EXPECT_FALSE(scanner->scanFirst(u"file:///a b.xml", token));
    ASSERT_EQ(1u, rec.errors.size());
    EXPECT_EQ(static_cast<unsigned int>(XMLExcepts::MalformedURL), rec.errors[0].code);
}

// ---------------------------------------------------------------------------
//  Scanner objects
// ---------------------------------------------------------------------------
TEST_F(XMLScannerTest, ResolverMakesScannersByName)
{
    // The caller owns what the resolver returns, hence the delete after each successful call.
    XMLScanner* wf = XMLScannerResolver::resolveScanner(XMLUni::fgWFXMLScanner, nullptr, nullptr);
    ASSERT_NE(nullptr, wf);
    EXPECT_EQ(std::u16string(u"WFXMLScanner"), wf->getName());
    EXPECT_EQ(Grammar::UnKnown, wf->getCurrentGrammarType());
    // This scanner has no entity declarations to offer, and callers must expect null.
    EXPECT_EQ(nullptr, wf->getEntityDeclPool());
    delete wf;

    // The DTD-reading scanners.
    for (const XMLCh* name : { u"IGXMLScanner", u"DGXMLScanner" }) {
        // Hides the fixture's scanner of the same name inside the loop, so the delete below
        // concerns only this object.
        XMLScanner* scanner = XMLScannerResolver::resolveScanner(name, nullptr, nullptr);
        ASSERT_NE(nullptr, scanner);
        EXPECT_EQ(std::u16string(name), scanner->getName());
        EXPECT_EQ(Grammar::DTDGrammarType, scanner->getCurrentGrammarType());
        delete scanner;
    }

    // An unknown name gives null, not a default or an exception. The match is exact: the
    // lower-case "wfxmlscanner" is refused, and so is the empty name.
    for (const XMLCh* name : { u"SGXMLScanner", u"XSAXMLScanner", u"", u"wfxmlscanner" })
        EXPECT_EQ(nullptr, XMLScannerResolver::resolveScanner(name, nullptr, nullptr));

    // The same object goes in as document handler and as error reporter; the getters below show
    // that the two did not change places.
    XMLScanner* withHandlers = XMLScannerResolver::resolveScanner(
        XMLUni::fgWFXMLScanner, &rec, nullptr, nullptr, &rec, nullptr, nullptr);
    ASSERT_NE(nullptr, withHandlers);
    EXPECT_EQ(&rec, withHandlers->getDocHandler());
    EXPECT_EQ(&rec, withHandlers->getErrorReporter());
    delete withHandlers;

    XMLScanner* def = XMLScannerResolver::getDefaultScanner(nullptr, nullptr);
    ASSERT_NE(nullptr, def);
    EXPECT_EQ(std::u16string(u"IGXMLScanner"), def->getName());
    delete def;
}

TEST_F(XMLScannerTest, NewScannersHaveTheDefaultSettingsAndDistinctIds)
{
    // A new object instead of the fixture's scanner, which may already have been configured.
    WFXMLScanner fresh(nullptr, nullptr);
    EXPECT_EQ(100u, fresh.getLowWaterMark());
    EXPECT_FALSE(fresh.getStandardUriConformant());
    EXPECT_FALSE(fresh.getCalculateSrcOfs());
    EXPECT_FALSE(fresh.getDoNamespaces());
    EXPECT_TRUE(fresh.getExitOnFirstFatal());
    EXPECT_FALSE(fresh.getValidationConstraintFatal());
    EXPECT_EQ(XMLScanner::ValNever, fresh.getValidationScheme());
    EXPECT_FALSE(fresh.getDoSchema());
    EXPECT_FALSE(fresh.getValidationSchemaFullChecking());
    EXPECT_TRUE(fresh.getIdentityConstraintChecking());
    EXPECT_FALSE(fresh.isCachingGrammarFromParse());
    EXPECT_FALSE(fresh.isUsingCachedGrammarInParse());
    EXPECT_TRUE(fresh.getLoadExternalDTD());
    EXPECT_TRUE(fresh.getLoadSchema());
    EXPECT_TRUE(fresh.getNormalizeData());
    EXPECT_FALSE(fresh.getGenerateSyntheticAnnotations());
    EXPECT_FALSE(fresh.getValidateAnnotations());
    EXPECT_FALSE(fresh.getIgnoreCachedDTD());
    EXPECT_FALSE(fresh.getIgnoreAnnotations());
    EXPECT_FALSE(fresh.getDisableDefaultEntityResolution());
    EXPECT_FALSE(fresh.getSkipDTDValidation());
    EXPECT_FALSE(fresh.getHandleMultipleImports());
    EXPECT_EQ(nullptr, fresh.getExternalSchemaLocation());
    EXPECT_EQ(nullptr, fresh.getExternalNoNamespaceSchemaLocation());
    EXPECT_EQ(nullptr, fresh.getSecurityManager());
    EXPECT_FALSE(fresh.getDoValidation());
    EXPECT_FALSE(fresh.getStandalone());
    EXPECT_TRUE(fresh.getHasNoDTD());
    EXPECT_EQ(0, fresh.getErrorCount());

    WFXMLScanner another(nullptr, nullptr);
    // Both scanners are alive here, so the ids are compared between existing objects; zero is not
    // handed out as an id.
    EXPECT_NE(fresh.getScannerId(), another.getScannerId());
    EXPECT_NE(0u, fresh.getScannerId());
}

TEST_F(XMLScannerTest, ValidationSchemeSetsTheValidateFlag)
{
    scanner->setValidationScheme(XMLScanner::ValAlways);
    EXPECT_TRUE(scanner->getDoValidation());
    scanner->setValidationScheme(XMLScanner::ValAuto);
    // ValAuto switches off the flag that ValAlways had set, while the scheme itself remains
    // readable as ValAuto.
    EXPECT_FALSE(scanner->getDoValidation());
    EXPECT_EQ(XMLScanner::ValAuto, scanner->getValidationScheme());
}

TEST_F(XMLScannerTest, ParseSettingsAreCopiedFromAnotherScanner)
{
    SecurityManager security;
    security.setEntityExpansionLimit(7);
    scanner->setDoNamespaces(true);
    scanner->setExitOnFirstFatal(false);
    scanner->setValidationScheme(XMLScanner::ValAlways);
    scanner->setStandardUriConformant(true);
    scanner->setLoadExternalDTD(false);
    // The two schema locations are set through the narrow and the wide form, yet both are read
    // back as wide strings.
    scanner->setExternalSchemaLocation("urn:a a.xsd");
    scanner->setExternalNoNamespaceSchemaLocation(u"b.xsd");
    scanner->setSecurityManager(&security);
    scanner->cacheGrammarFromParse(true);

    WFXMLScanner copy(nullptr, nullptr);
    copy.setParseSettings(scanner);
    // Handlers are taken over along with the settings, as the same pointers.
    EXPECT_EQ(&rec, copy.getDocHandler());
    EXPECT_EQ(&rec, copy.getErrorReporter());
    EXPECT_TRUE(copy.getDoNamespaces());
    EXPECT_FALSE(copy.getExitOnFirstFatal());
    EXPECT_TRUE(copy.getDoValidation());
    EXPECT_TRUE(copy.getStandardUriConformant());
    EXPECT_FALSE(copy.getLoadExternalDTD());
    EXPECT_TRUE(copy.isCachingGrammarFromParse());
    EXPECT_EQ(std::u16string(u"urn:a a.xsd"), copy.getExternalSchemaLocation());
    EXPECT_EQ(std::u16string(u"b.xsd"), copy.getExternalNoNamespaceSchemaLocation());
    // The manager is shared, not duplicated: the copy points to the same object and takes the
    // limit of 7 from it.
    EXPECT_EQ(&security, copy.getSecurityManager());
    EXPECT_EQ(7u, copy.getEntityExpansionLimit());
    // The copies are the scanner's own.
    EXPECT_NE(scanner->getExternalSchemaLocation(), copy.getExternalSchemaLocation());
}

TEST_F(XMLScannerTest, URIIdsOfTheFixedNamespaces)
{
    EXPECT_EQ(std::u16string(u""), scanner->getURIText(scanner->getEmptyNamespaceId()));
    // The spelling is part of the value the scanner returns and has to be matched letter by
    // letter.
    EXPECT_EQ(std::u16string(u"http://vantor.org/xml/UknownNS"),
              scanner->getURIText(scanner->getUnknownNamespaceId()));
    EXPECT_EQ(std::u16string(u"http://www.w3.org/XML/1998/namespace"),
              scanner->getURIText(scanner->getXMLNamespaceId()));
    EXPECT_EQ(std::u16string(u"http://www.w3.org/2000/xmlns/"),
              scanner->getURIText(scanner->getXMLNSNamespaceId()));
    // The same text as for the empty namespace, so the string alone cannot tell an unknown id; the
    // form that fills a buffer returns false for it.
    EXPECT_EQ(std::u16string(u""), scanner->getURIText(12345));
    XMLBuffer buf;
    EXPECT_FALSE(scanner->getURIText(12345, buf));
    EXPECT_TRUE(scanner->getURIText(scanner->getXMLNSNamespaceId(), buf));
    EXPECT_EQ(std::u16string(u"http://www.w3.org/2000/xmlns/"), buf.getRawBuffer());

    // A scanner given no pool keeps one of its own.
    WFXMLScanner own(nullptr, nullptr);
    RecordingHandler ownRec;
    own.setDocHandler(&ownRec);
    own.setDoNamespaces(true);
    const std::string doc = "<a xmlns='urn:x'/>";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "o");
    // Set before the scan, because the names are written into the events with their URIs while the
    // scan runs.
    ownRec.showURIs(&own);
    own.scanDocument(src);
    EXPECT_NE(nullptr, own.getURIStringPool());
    EXPECT_EQ("<{urn:x}a {}xmlns=urn:x/>", ownRec.events[1]);
}

TEST_F(XMLScannerTest, UIntPoolHandsOutZeroedDistinctCells)
{
    // A set of addresses: a cell handed out twice would leave it with fewer than 300 entries.
    std::set<unsigned int*> cells;
    for (int i = 0; i < 300; ++i) {
        unsigned int* cell = scanner->getNewUIntPtr();
        EXPECT_EQ(0u, *cell);
        *cell = 7;
        cells.insert(cell);
    }
    EXPECT_EQ(300u, cells.size());
    // Sets the cells back in place. Each one was given the value 7 above, so the zeros read below
    // come from this call, and the old pointers stay valid.
    scanner->resetUIntPool();
    for (unsigned int* cell : cells)
        EXPECT_EQ(0u, *cell);
    scanner->recreateUIntPool();
    // After the pool is rebuilt only a newly requested cell is read, not the pointers from before.
    EXPECT_EQ(0u, *scanner->getNewUIntPtr());
}

} // namespace
