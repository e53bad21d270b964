// Features, properties and handlers of the SAX 2 reader, and what each one
// hands to the scanner.
#include <tarkelc/framework/XMLDocumentHandler.hpp>
#include <tarkelc/framework/XMLEntityResolver.hpp>
#include <tarkelc/framework/XMLResourceIdentifier.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/sax/SAXException.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/IOException.hpp>
#include <tarkelc/util/SecurityManager.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include "SAXRecorder.hpp"
#include "support/PlatformTest.hpp"

#include <functional>
#include <memory>

using namespace tarkelc;
using tarkelc_tests::parseText;
using tarkelc_tests::SAXRecorder;
using tarkelc_tests::u16;
using tarkelc_tests::utf8;

namespace {

// Checks that what a caller sets on the SAX 2 reader reads back from the reader and also arrives
// in the scanner behind it. Tests build their own SAX2XMLReaderImpl, change features, properties
// or handlers, then compare the reader's answers with those of getScanner(). The handler and
// resolver classes below are passed to the reader by plain pointer and write what they receive
// into strings or vectors, which the tests compare whole. Where settings depend on one another,
// the order of the calls is part of the test.
class SAX2XMLReaderSettingsTest : public tarkelc_tests::PlatformTest {};

// The same name with its letters' case swapped.
std::u16string swapCase(const XMLCh* name)
{
    // Works on a copy, because the names passed in are constants shared by the whole library.
    std::u16string out(name);
    // Only ASCII letters change; digits, colons, slashes, dots and hyphens pass through, so the
    // result differs from the name in case alone. For instance u'b' (98) becomes 98 - 97 + 65 =
    // 66, which is u'B', and "a/B-1" becomes "A/b-1".
    for (char16_t& c : out) {
        if (c >= u'a' && c <= u'z')
            c = c - u'a' + u'A';
        else if (c >= u'A' && c <= u'Z')
            c = c - u'A' + u'a';
    }
    // The string is returned by value. Callers that write swapCase(x).c_str() inside a call rely
    // on the temporary living until that full expression ends; the pointer must not be stored.
    return out;
}

// One row of the feature table: how the feature is named, what a fresh reader says about it and
// where the scanner shows it.
struct FeatureCase {
    const XMLCh* name;
    // The test also sets the opposite value, so one column is enough to cover both states.
    bool byDefault;
    // What the scanner holds for the feature; null when the reader keeps it.
    std::function<bool(const XMLScanner&)> inScanner;
};

// The lambdas translate where the scanner holds the setting in another form. Continuing after a
// fatal error is the negation of getExitOnFirstFatal(), and validation is compared with ValAlways,
// which holds only while the dynamic feature is off, as it is in a fresh reader. A new boolean
// feature needs just one more row here.
const FeatureCase kFeatures[] = {
    {XMLUni::fgSAX2CoreNameSpaces, true, [](const XMLScanner& s) { return s.getDoNamespaces(); }},
    {XMLUni::fgSAX2CoreNameSpacePrefixes, false, nullptr},
    {XMLUni::fgSAX2CoreValidation, false,
     [](const XMLScanner& s) { return s.getValidationScheme() == XMLScanner::ValAlways; }},
    {XMLUni::fgTarkelDynamic, false, nullptr},
    {XMLUni::fgTarkelSchema, true, [](const XMLScanner& s) { return s.getDoSchema(); }},
    {XMLUni::fgTarkelSchemaFullChecking, false,
     [](const XMLScanner& s) { return s.getValidationSchemaFullChecking(); }},
    {XMLUni::fgTarkelIdentityConstraintChecking, true,
     [](const XMLScanner& s) { return s.getIdentityConstraintChecking(); }},
    {XMLUni::fgTarkelLoadExternalDTD, true, [](const XMLScanner& s) { return s.getLoadExternalDTD(); }},
    {XMLUni::fgTarkelLoadSchema, true, [](const XMLScanner& s) { return s.getLoadSchema(); }},
    {XMLUni::fgTarkelContinueAfterFatalError, false,
     [](const XMLScanner& s) { return !s.getExitOnFirstFatal(); }},
    {XMLUni::fgTarkelValidationErrorAsFatal, false,
     [](const XMLScanner& s) { return s.getValidationConstraintFatal(); }},
    {XMLUni::fgTarkelCacheGrammarFromParse, false,
     [](const XMLScanner& s) { return s.isCachingGrammarFromParse(); }},
    {XMLUni::fgTarkelUseCachedGrammarInParse, false,
     [](const XMLScanner& s) { return s.isUsingCachedGrammarInParse(); }},
    {XMLUni::fgTarkelCalculateSrcOfs, false, [](const XMLScanner& s) { return s.getCalculateSrcOfs(); }},
    {XMLUni::fgTarkelStandardUriConformant, false,
     [](const XMLScanner& s) { return s.getStandardUriConformant(); }},
    {XMLUni::fgTarkelGenerateSyntheticAnnotations, false,
     [](const XMLScanner& s) { return s.getGenerateSyntheticAnnotations(); }},
    {XMLUni::fgTarkelValidateAnnotations, false,
     [](const XMLScanner& s) { return s.getValidateAnnotations(); }},
    {XMLUni::fgTarkelIgnoreCachedDTD, false, [](const XMLScanner& s) { return s.getIgnoreCachedDTD(); }},
    {XMLUni::fgTarkelIgnoreAnnotations, false,
     [](const XMLScanner& s) { return s.getIgnoreAnnotations(); }},
    {XMLUni::fgTarkelDisableDefaultEntityResolution, false,
     [](const XMLScanner& s) { return s.getDisableDefaultEntityResolution(); }},
    {XMLUni::fgTarkelSkipDTDValidation, false,
     [](const XMLScanner& s) { return s.getSkipDTDValidation(); }},
    {XMLUni::fgTarkelHandleMultipleImports, false,
     [](const XMLScanner& s) { return s.getHandleMultipleImports(); }},
};

TEST_F(SAX2XMLReaderSettingsTest, EveryFeatureReadsBackAndReachesTheScanner)
{
    // The body runs once per row, so the expectations print the feature name; without it a failure
    // would not tell which row it belongs to.
    for (const FeatureCase& f : kFeatures) {
        // A new reader per row keeps the rows independent. With a shared one, switching on
        // fgTarkelCacheGrammarFromParse would also switch on fgTarkelUseCachedGrammarInParse, and
        // the default of false expected for the next row would no longer hold.
        SAX2XMLReaderImpl reader;
        const std::string name = utf8(f.name);
        EXPECT_EQ(f.byDefault, reader.getFeature(f.name)) << name;
        // An empty std::function tests as false. Calling it would throw std::bad_function_call, so
        // rows without a lambda are checked through the reader only.
        if (f.inScanner) {
            EXPECT_EQ(f.byDefault, f.inScanner(*reader.getScanner())) << name;
        }

        // Set through the name in other letter case, read through the real one.
        reader.setFeature(swapCase(f.name).c_str(), !f.byDefault);
        EXPECT_EQ(!f.byDefault, reader.getFeature(f.name)) << name;
        // Reading through the swapped name covers the lookup in getFeature; the call above covered
        // only the one in setFeature.
        EXPECT_EQ(!f.byDefault, reader.getFeature(swapCase(f.name).c_str())) << name;
        if (f.inScanner) {
            EXPECT_EQ(!f.byDefault, f.inScanner(*reader.getScanner())) << name;
        }
    }
}

// Names the reader does not know must raise SAXNotRecognizedException from both setters and both
// getters.
TEST_F(SAX2XMLReaderSettingsTest, UnknownNamesAreRefusedWithTheirTexts)
{
    SAX2XMLReaderImpl reader;
    const XMLCh unknown[] = u"http://vantor.org/xml/features/no-such-thing";
    // A try block is used instead of EXPECT_THROW because the message is compared too. FAIL() is
    // reached only if nothing was thrown, and it ends the test there.
    try {
        reader.setFeature(unknown, true);
        FAIL();
    } catch (const SAXNotRecognizedException& e) {
        EXPECT_EQ(u"Unknown Feature", u16(e.getMessage()));
    }
    EXPECT_THROW(reader.getFeature(unknown), SAXNotRecognizedException);
    // A null name is refused in the same way as an unknown one, so the lookup has to cope with
    // null before it compares any text.
    EXPECT_THROW(reader.getFeature(nullptr), SAXNotRecognizedException);
    try {
        reader.setProperty(unknown, nullptr);
        FAIL();
    } catch (const SAXNotRecognizedException& e) {
        EXPECT_EQ(u"Unknown Property", u16(e.getMessage()));
    }
    EXPECT_THROW(reader.getProperty(unknown), SAXNotRecognizedException);
    // The scanner-name property is the one name compared exactly.
    const std::u16string otherCase = swapCase(XMLUni::fgTarkelScannerName);
    // With its case swapped, the scanner name matches nothing and is refused as an unknown
    // property, in the getter and in the setter alike.
    EXPECT_THROW(reader.getProperty(otherCase.c_str()), SAXNotRecognizedException);
    EXPECT_THROW(reader.setProperty(otherCase.c_str(), const_cast<XMLCh*>(u"WFXMLScanner")),
                 SAXNotRecognizedException);
}

// Two boolean features together select one of three schemes: validation off gives ValNever
// whatever dynamic says, validation on gives ValAlways, and both on give ValAuto.
TEST_F(SAX2XMLReaderSettingsTest, ValidationAndDynamicFeaturesGiveTheScheme)
{
    struct Step {
        const XMLCh* feature;
        bool value;
        XMLScanner::ValSchemes scheme;
    };
    // The steps run on one reader, so each expected scheme depends on the steps before it. After
    // the first step dynamic is on, hence turning validation on in the second gives ValAuto rather
    // than ValAlways. Reordering the rows means working the schemes out again.
    const Step steps[] = {
        {XMLUni::fgTarkelDynamic, true, XMLScanner::ValNever},  // dynamic alone does nothing
        {XMLUni::fgSAX2CoreValidation, true, XMLScanner::ValAuto},
        {XMLUni::fgTarkelDynamic, false, XMLScanner::ValAlways},
        {XMLUni::fgTarkelDynamic, true, XMLScanner::ValAuto},
        {XMLUni::fgSAX2CoreValidation, false, XMLScanner::ValNever},
        {XMLUni::fgTarkelDynamic, true, XMLScanner::ValNever},
        {XMLUni::fgSAX2CoreValidation, true, XMLScanner::ValAuto},
    };
    SAX2XMLReaderImpl reader;
    int n = 0;
    for (const Step& s : steps) {
        reader.setFeature(s.feature, s.value);
        EXPECT_EQ(s.scheme, reader.getScanner()->getValidationScheme()) << "step " << n++;
    }
    // The last step left validation and dynamic both on. Setting the scheme directly must
    // therefore clear dynamic as well, or the reader would go on reporting a combination that
    // means ValAuto.
    reader.setValidationScheme(SAX2XMLReader::ValAlways);
    EXPECT_TRUE(reader.getFeature(XMLUni::fgSAX2CoreValidation));
    EXPECT_FALSE(reader.getFeature(XMLUni::fgTarkelDynamic));
    EXPECT_EQ(XMLScanner::ValAlways, reader.getScanner()->getValidationScheme());
}

// Caching grammars from the parse implies using cached ones. The four phases below show the rule
// holding while caching is on and the use flag outliving it.
TEST_F(SAX2XMLReaderSettingsTest, CachingGrammarsFromTheParseKeepsUsingThem)
{
    SAX2XMLReaderImpl reader;
    reader.setFeature(XMLUni::fgTarkelCacheGrammarFromParse, true);
    EXPECT_TRUE(reader.getFeature(XMLUni::fgTarkelUseCachedGrammarInParse));
    // Accepted without an exception but without effect, because caching is still on.
    reader.setFeature(XMLUni::fgTarkelUseCachedGrammarInParse, false);
    EXPECT_TRUE(reader.getFeature(XMLUni::fgTarkelUseCachedGrammarInParse));
    // Turning caching off does not restore the earlier value of the use flag; it stays on until it
    // is turned off itself, which works from here on.
    reader.setFeature(XMLUni::fgTarkelCacheGrammarFromParse, false);
    EXPECT_TRUE(reader.getFeature(XMLUni::fgTarkelUseCachedGrammarInParse));
    reader.setFeature(XMLUni::fgTarkelUseCachedGrammarInParse, false);
    EXPECT_FALSE(reader.getFeature(XMLUni::fgTarkelUseCachedGrammarInParse));
}

TEST_F(SAX2XMLReaderSettingsTest, PropertiesAreCopiedIntoTheScanner)
{
    SAX2XMLReaderImpl reader;
    // A writable array rather than a literal, since the test changes it after handing it over.
    XMLCh location[] = u"urn:a a.xsd";
    reader.setProperty(XMLUni::fgTarkelSchemaExternalSchemaLocation, location);
    // If the reader or the scanner kept the caller's pointer, the value read back would now start
    // with u'X'.
    location[0] = u'X';
    EXPECT_EQ(u"urn:a a.xsd", u16(static_cast<XMLCh*>(
                                  reader.getProperty(XMLUni::fgTarkelSchemaExternalSchemaLocation))));
    // Other names are compared in any letter case.
    reader.setProperty(swapCase(XMLUni::fgTarkelSchemaExternalNoNameSpaceSchemaLocation).c_str(),
                       const_cast<XMLCh*>(u"plain.xsd"));
    EXPECT_EQ(u"plain.xsd", u16(reader.getScanner()->getExternalNoNamespaceSchemaLocation()));

    // Unlike the schema locations, the security manager is held by address: the getter returns the
    // very object passed in. The caller therefore keeps ownership and must keep it alive while it
    // is set.
    SecurityManager limits;
    limits.setEntityExpansionLimit(7);
    reader.setProperty(XMLUni::fgTarkelSecurityManager, &limits);
    EXPECT_EQ(&limits, reader.getProperty(XMLUni::fgTarkelSecurityManager));
    EXPECT_EQ(7u, reader.getScanner()->getEntityExpansionLimit());

    // The low water mark travels through the untyped property as a pointer to XMLSize_t, in both
    // directions. The caller must pass exactly that type, as nothing in the void pointer can tell
    // the reader otherwise.
    XMLSize_t mark = 4096;
    reader.setProperty(XMLUni::fgTarkelLowWaterMark, &mark);
    EXPECT_EQ(4096u, reader.getScanner()->getLowWaterMark());
    EXPECT_EQ(4096u, *static_cast<XMLSize_t*>(reader.getProperty(XMLUni::fgTarkelLowWaterMark)));
    // A null pointer carries no number, so it leaves the earlier mark of 4096 in place rather than
    // resetting it to zero.
    reader.setProperty(XMLUni::fgTarkelLowWaterMark, nullptr);
    EXPECT_EQ(4096u, reader.getScanner()->getLowWaterMark());
}

TEST_F(SAX2XMLReaderSettingsTest, ANewScannerByNameKeepsTheSettings)
{
    SAX2XMLReaderImpl reader;
    SAXRecorder rec;
    reader.setContentHandler(&rec);
    reader.setErrorHandler(&rec);
    // Both features are moved away from their defaults (namespaces on, continuing off), so a new
    // scanner that merely started with defaults would be noticed.
    reader.setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
    reader.setFeature(XMLUni::fgTarkelContinueAfterFatalError, true);
    reader.setProperty(XMLUni::fgTarkelSchemaExternalSchemaLocation, const_cast<XMLCh*>(u"urn:a a.xsd"));
    const XMLScanner* before = reader.getScanner();

    // Setting this property replaces the scanner object, so a pointer taken from getScanner()
    // before the call no longer stands for the reader's scanner.
    reader.setProperty(XMLUni::fgTarkelScannerName, const_cast<XMLCh*>(XMLUni::fgWFXMLScanner));
    const XMLScanner* scanner = reader.getScanner();
    EXPECT_NE(before, scanner);
    EXPECT_EQ(u"WFXMLScanner", u16(static_cast<XMLCh*>(reader.getProperty(XMLUni::fgTarkelScannerName))));
    EXPECT_FALSE(scanner->getDoNamespaces());
    EXPECT_FALSE(scanner->getExitOnFirstFatal());
    EXPECT_EQ(u"urn:a a.xsd", u16(scanner->getExternalSchemaLocation()));
    // The scanner calls the reader, not the content handler. The cast selects the
    // XMLDocumentHandler base, so that two pointers to the same base part are compared.
    EXPECT_EQ(&reader, static_cast<XMLDocumentHandler*>(scanner->getDocHandler()));

    // An unknown name leaves the scanner in place.
    reader.setProperty(XMLUni::fgTarkelScannerName, const_cast<XMLCh*>(u"NoSuchScanner"));
    // An unknown scanner name is ignored without an exception, in contrast to an unknown property
    // name, which throws.
    EXPECT_EQ(scanner, reader.getScanner());

    // The new scanner parses with the reader's handlers.
    parseText(reader, "<p:a/>");
    // With namespaces off the URI and the local name arrive empty and only the qualified name is
    // filled, hence "{}|p:a".
    EXPECT_EQ(std::vector<std::string>({"doc", "<{}|p:a>", "</{}|p:a>", "/doc"}), rec.events);
}

// Records the calls the settings make during a parse.
class Meddler : public SAXRecorder {
public:
    // Keeps a reference to the reader it will be installed in, so the reader has to outlive it.
    explicit Meddler(SAX2XMLReader& reader) : fReader(reader) {}
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const Attributes&) override
    {
        // Five attempts are made from inside the running parse: two changes of settings, then
        // three ways to start another parse. The test compares the refusals in this order.
        attempt([&] { fReader.setFeature(XMLUni::fgSAX2CoreValidation, true); });
        attempt([&] { fReader.setProperty(XMLUni::fgTarkelLowWaterMark, nullptr); });
        attempt([&] { parseText(fReader, "<x/>"); });
        attempt([&] { fReader.loadGrammar(u"g.dtd", Grammar::DTDGrammarType); });
        XMLPScanToken token;
        attempt([&] { fReader.parseFirst(u"g.xml", token); });
    }
    // Gets exactly one entry per attempt, "accepted" included, so a call that wrongly succeeds
    // shows up in the comparison instead of shortening the list.
    std::vector<std::string> refusals;

private:
    // Runs one call and turns its outcome into text. Catching here keeps the exception from
    // travelling up through the scanner and ending the outer parse before the remaining attempts
    // are made. Other exception types are not caught.
    template <class F>
    void attempt(F f)
    {
        try {
            f();
            refusals.push_back("accepted");
        } catch (const SAXNotSupportedException& e) {
            refusals.push_back("not supported: " + utf8(e.getMessage()));
        } catch (const IOException& e) {
            refusals.push_back("io: " + utf8(e.getMessage()));
        }
    }
    SAX2XMLReader& fReader;
};

TEST_F(SAX2XMLReaderSettingsTest, NothingIsChangedOrStartedDuringAParse)
{
    SAX2XMLReaderImpl reader;
    Meddler meddler(reader);
    reader.setContentHandler(&meddler);
    reader.setErrorHandler(&meddler);
    // One element means one startElement call, and so five refusals.
    parseText(reader, "<a/>");
    EXPECT_EQ(std::vector<std::string>({"not supported: Feature modification is not supported during parse.",
                                        "not supported: Property modification is not supported during parse.",
                                        "io: parsing in progress", "io: parsing in progress",
                                        "io: parsing in progress"}),
              meddler.refusals);
    // The refused setFeature left the value as it was, rather than changing it and then throwing.
    EXPECT_FALSE(reader.getFeature(XMLUni::fgSAX2CoreValidation));
    // After the parse settings are taken again.
    reader.setFeature(XMLUni::fgSAX2CoreValidation, true);
    EXPECT_TRUE(reader.getFeature(XMLUni::fgSAX2CoreValidation));
}

// An advanced handler that notes its name for each callback it receives.
class AdvRecorder : public XMLDocumentHandler {
public:
    // The name is copied, so a temporary may be passed, but the log is held by reference. Several
    // recorders share one log, which is what makes the order between them visible.
    AdvRecorder(const char* name, std::vector<std::string>& log) : fName(name), fLog(log) {}
    void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override { note("chars"); }
    void docComment(const XMLCh* const) override { note("comment"); }
    void docPI(const XMLCh* const, const XMLCh* const) override { note("pi"); }
    void endDocument() override { note("/doc"); }
    void endElement(const XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override
    {
        note("/elem");
    }
    void endEntityReference(const XMLEntityDecl&) override { note("/ent"); }
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override { note("ws"); }
    void resetDocument() override { note("reset"); }
    void startDocument() override { note("doc"); }
    void startElement(const XMLElementDecl&, const unsigned int, const XMLCh* const,
                      const RefVectorOf<XMLAttr>&, const XMLSize_t count, const bool isEmpty,
                      const bool) override
    {
        // The text carries the attribute count and a slash for an empty element: <a x='1'> gives
        // "elem1" and <a/> gives "elem0/".
        note("elem" + std::to_string(count) + (isEmpty ? "/" : ""));
    }
    void startEntityReference(const XMLEntityDecl&) override { note("ent"); }
    void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const) override
    {
        note("xmldecl");
    }

private:
    void note(const std::string& what) { fLog.push_back(fName + ":" + what); }
    std::string fName;
    std::vector<std::string>& fLog;
};

TEST_F(SAX2XMLReaderSettingsTest, AdvancedHandlersFollowInInstallOrder)
{
    SAX2XMLReaderImpl reader;
    std::vector<std::string> log;
    AdvRecorder one("1", log), two("2", log), three("3", log);
    reader.installAdvDocHandler(&one);
    reader.installAdvDocHandler(&two);
    reader.installAdvDocHandler(&three);
    // The first removal finds the handler and says true; the second finds nothing and says false.
    // Taking out the head of the list must leave the other two in their order.
    EXPECT_TRUE(reader.removeAdvDocHandler(&one));
    EXPECT_FALSE(reader.removeAdvDocHandler(&one));

    // No content handler: the advanced handlers alone get the scanner's calls,
    // the XML declaration included.
    parseText(reader, "<?xml version='1.0'?><a x='1'>t</a>");
    // An event reaches handler 2 and then handler 3 before the next event begins. Nothing starts
    // with "1:", so the removed handler is no longer called.
    EXPECT_EQ(std::vector<std::string>({"2:reset", "3:reset", "2:doc", "3:doc", "2:xmldecl", "3:xmldecl",
                                        "2:elem1", "3:elem1", "2:chars", "3:chars", "2:/elem", "3:/elem",
                                        "2:/doc", "3:/doc"}),
              log);

    EXPECT_TRUE(reader.removeAdvDocHandler(&two));
    EXPECT_TRUE(reader.removeAdvDocHandler(&three));
    // With no advanced handler and no content handler left, the reader withdraws itself from the
    // scanner.
    EXPECT_EQ(nullptr, reader.getScanner()->getDocHandler());
}

TEST_F(SAX2XMLReaderSettingsTest, ManyAdvancedHandlersGrowTheList)
{
    SAX2XMLReaderImpl reader;
    std::vector<std::string> log;
    // The reader stores plain pointers. Holding the recorders through unique_ptr keeps their
    // addresses fixed when this vector reallocates; a vector of recorder objects would move them.
    std::vector<std::unique_ptr<AdvRecorder>> handlers;
    for (int i = 0; i < 40; ++i) {
        handlers.push_back(std::make_unique<AdvRecorder>(std::to_string(i).c_str(), log));
        reader.installAdvDocHandler(handlers.back().get());
    }
    parseText(reader, "<a/>");
    // An empty element brings no endElement call, so four events per handler make 160 entries. The
    // assertion stops the test before front() and back() could touch an empty vector.
    ASSERT_EQ(40u * 4, log.size());  // reset, doc, elem, /doc each
    EXPECT_EQ("0:reset", log.front());
    EXPECT_EQ("39:/doc", log.back());
}

TEST_F(SAX2XMLReaderSettingsTest, HandlersDecideWhatTheScannerCalls)
{
    SAX2XMLReaderImpl reader;
    // This pointer may be kept for the whole test because the scanner name is never set here.
    const XMLScanner* scanner = reader.getScanner();
    SAXRecorder rec;

    EXPECT_EQ(nullptr, scanner->getDocTypeHandler());
    reader.setDTDHandler(&rec);
    reader.setLexicalHandler(&rec);
    // The scanner's document type handler is the reader itself, which passes the calls on to
    // whichever SAX handlers are set.
    EXPECT_EQ(&reader, static_cast<DocTypeHandler*>(scanner->getDocTypeHandler()));
    // One of the three gone leaves the others served.
    reader.setLexicalHandler(nullptr);
    EXPECT_EQ(&reader, static_cast<DocTypeHandler*>(scanner->getDocTypeHandler()));
    reader.setDTDHandler(nullptr);
    // Only when the last of these handlers is gone is the scanner's own pointer cleared.
    EXPECT_EQ(nullptr, scanner->getDocTypeHandler());

    reader.setContentHandler(&rec);
    EXPECT_EQ(&reader, static_cast<XMLDocumentHandler*>(scanner->getDocHandler()));
    reader.setContentHandler(nullptr);
    EXPECT_EQ(nullptr, scanner->getDocHandler());

    reader.setErrorHandler(&rec);
    // The error handler, unlike the content handler, is given to the scanner directly and not
    // wrapped by the reader.
    EXPECT_EQ(&rec, static_cast<ErrorHandler*>(scanner->getErrorHandler()));
    reader.setErrorHandler(nullptr);
    EXPECT_EQ(nullptr, scanner->getErrorHandler());
    // The reader keeps receiving document errors, to throw fatal ones.
    EXPECT_EQ(&reader, static_cast<XMLErrorReporter*>(scanner->getErrorReporter()));
}

// Notes the identifiers as "public|system" and supplies no source. The text in seen tells a test
// that this resolver, and not the other, was asked.
class SaxResolver : public EntityResolver {
public:
    InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) override
    {
        seen = utf8(publicId) + "|" + utf8(systemId);
        return nullptr;
    }
    std::string seen;
};

// Notes "system|base". The base URI is available only in this form of the call, as the SAX form
// passes just the two identifiers.
class FullResolver : public XMLEntityResolver {
public:
    InputSource* resolveEntity(XMLResourceIdentifier* id) override
    {
        seen = utf8(id->getSystemId()) + "|" + utf8(id->getBaseURI());
        return nullptr;
    }
    std::string seen;
};

TEST_F(SAX2XMLReaderSettingsTest, OneEntityResolverAtATime)
{
    SAX2XMLReaderImpl reader;
    SaxResolver sax;
    FullResolver full;
    XMLResourceIdentifier id(XMLResourceIdentifier::ExternalEntityResource, u"e.ent", nullptr, u"-//P",
                             u"file:///base/");

    // With no resolver set the answer is null, the same as from the resolvers here, so the tests
    // below rely on the seen strings and not on the result.
    EXPECT_EQ(nullptr, reader.resolveEntity(&id));
    reader.setEntityResolver(&sax);
    // Setting one kind of resolver clears the other, and the same holds in the opposite direction
    // further down. The last one set is the only one asked.
    reader.setXMLEntityResolver(&full);
    EXPECT_EQ(nullptr, reader.getEntityResolver());
    EXPECT_EQ(nullptr, reader.resolveEntity(&id));
    EXPECT_EQ("e.ent|file:///base/", full.seen);
    EXPECT_EQ(&reader, static_cast<XMLEntityHandler*>(reader.getScanner()->getEntityHandler()));

    reader.setEntityResolver(&sax);
    EXPECT_EQ(nullptr, reader.getXMLEntityResolver());
    reader.resolveEntity(&id);
    EXPECT_EQ("-//P|e.ent", sax.seen);

    reader.setEntityResolver(nullptr);
    // Clearing the last resolver also takes the reader out of the scanner as entity handler.
    EXPECT_EQ(nullptr, reader.getScanner()->getEntityHandler());
}

TEST_F(SAX2XMLReaderSettingsTest, ErrorsGoToTheHandlerBySeverity)
{
    SAX2XMLReaderImpl reader;
    SAXRecorder rec;
    // Without a handler only a fatal error is thrown.
    EXPECT_NO_THROW(reader.error(1, XMLUni::fgXMLErrDomain, XMLErrorReporter::ErrWarning, u"w", u"s",
                                 u"p", 1, 2));
    EXPECT_NO_THROW(reader.error(1, XMLUni::fgXMLErrDomain, XMLErrorReporter::ErrError, u"e", u"s",
                                 u"p", 1, 2));
    try {
        reader.error(1, XMLUni::fgXMLErrDomain, XMLErrorReporter::ErrFatal, u"f", u"sys", u"pub", 7, 8);
        FAIL();
    } catch (const SAXParseException& e) {
        EXPECT_EQ(u"f", u16(e.getMessage()));
        EXPECT_EQ(u"sys", u16(e.getSystemId()));
        EXPECT_EQ(u"pub", u16(e.getPublicId()));
        EXPECT_EQ(7u, e.getLineNumber());
        EXPECT_EQ(8u, e.getColumnNumber());
    }
    reader.setErrorHandler(&rec);
    reader.error(1, nullptr, XMLErrorReporter::ErrWarning, u"w", u"s", u"p", 1, 2);
    reader.error(1, nullptr, XMLErrorReporter::ErrError, u"e", u"s", u"p", 3, 4);
    reader.error(1, nullptr, XMLErrorReporter::ErrFatal, u"f", u"s", u"p", 5, 6);
    // A severity that is neither warning nor fatal goes to error(), which is why this report
    // appears as "error: 7:8 u". The handler returns from the fatal report, so nothing is thrown
    // in this half of the test.
    reader.error(1, nullptr, XMLErrorReporter::ErrUnknown, u"u", u"s", u"p", 7, 8);
    EXPECT_EQ(std::vector<std::string>({"warning: 1:2 w", "error: 3:4 e", "fatal: 5:6 f", "error: 7:8 u"}),
              rec.errors);
}

TEST_F(SAX2XMLReaderSettingsTest, FactoryMakesReadersOfThisLibraryOnly)
{
    // The factory hands over ownership, hence the unique_ptr.
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    EXPECT_NE(nullptr, dynamic_cast<SAX2XMLReaderImpl*>(reader.get()));
    try {
        // Asking for a reader class by another name throws instead of quietly falling back to the
        // default reader.
        XMLReaderFactory::createXMLReader(u"org.example.Reader");
        FAIL();
    } catch (const SAXNotSupportedException& e) {
        EXPECT_EQ(u"", u16(e.getMessage()));
    }
}

} // namespace
