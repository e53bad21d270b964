// The on/off settings of both parsers reach the scanner: each is set through
// the SAX 2 feature and through the DOM parser's setter, and read back from
// the scanner itself.
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"

#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/SAXException.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <functional>
#include <vector>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

// Checks that on/off settings given to a SAX2XMLReaderImpl by feature name, and to a
// TarkelDOMParser by setter, end up in the scanner behind each of them. A table ties a feature
// name to the DOM setter and the scanner getter of the same setting, and one test walks it for
// both parsers. The other tests hold what a table row cannot say: the tie between caching grammars
// and using them, settings carried over to a new scanner, and how feature names are matched. Every
// test makes its own parsers, so no setting passes from one to the next.
struct SettingRow {
    // The independence check compares this pointer, not its text, so a row must hold the XMLUni
    // constant itself.
    const XMLCh* feature;
    // The feature is on when the scanner's setting is off.
    bool inverted;
    // Holds a pointer to a member function: std::function calls it on the parser passed as first
    // argument.
    std::function<void(TarkelDOMParser&, bool)> setOnDOM;
    std::function<bool(const XMLScanner&)> scannerValue;
};

// Just the row for going on after a fatal error is inverted: its feature says continue, while the
// scanner's setting says exit. The DOM setter of that row speaks in the scanner's sense.
const SettingRow kRows[] = {
    {XMLUni::fgSAX2CoreNameSpaces, false, &TarkelDOMParser::setDoNamespaces,
     &XMLScanner::getDoNamespaces},
    {XMLUni::fgTarkelSchema, false, &TarkelDOMParser::setDoSchema, &XMLScanner::getDoSchema},
    {XMLUni::fgTarkelSchemaFullChecking, false, &TarkelDOMParser::setValidationSchemaFullChecking,
     &XMLScanner::getValidationSchemaFullChecking},
    {XMLUni::fgTarkelIdentityConstraintChecking, false,
     &TarkelDOMParser::setIdentityConstraintChecking, &XMLScanner::getIdentityConstraintChecking},
    {XMLUni::fgTarkelLoadExternalDTD, false, &TarkelDOMParser::setLoadExternalDTD,
     &XMLScanner::getLoadExternalDTD},
    {XMLUni::fgTarkelLoadSchema, false, &TarkelDOMParser::setLoadSchema,
     &XMLScanner::getLoadSchema},
    {XMLUni::fgTarkelContinueAfterFatalError, true, &TarkelDOMParser::setExitOnFirstFatalError,
     &XMLScanner::getExitOnFirstFatal},
    {XMLUni::fgTarkelValidationErrorAsFatal, false,
     &TarkelDOMParser::setValidationConstraintFatal, &XMLScanner::getValidationConstraintFatal},
    {XMLUni::fgTarkelCalculateSrcOfs, false, &TarkelDOMParser::setCalculateSrcOfs,
     &XMLScanner::getCalculateSrcOfs},
    {XMLUni::fgTarkelStandardUriConformant, false, &TarkelDOMParser::setStandardUriConformant,
     &XMLScanner::getStandardUriConformant},
    {XMLUni::fgTarkelGenerateSyntheticAnnotations, false,
     &TarkelDOMParser::setGenerateSyntheticAnnotations,
     &XMLScanner::getGenerateSyntheticAnnotations},
    {XMLUni::fgTarkelValidateAnnotations, false, &TarkelDOMParser::setValidateAnnotations,
     &XMLScanner::getValidateAnnotations},
    {XMLUni::fgTarkelIgnoreCachedDTD, false, &TarkelDOMParser::setIgnoreCachedDTD,
     &XMLScanner::getIgnoreCachedDTD},
    {XMLUni::fgTarkelIgnoreAnnotations, false, &TarkelDOMParser::setIgnoreAnnotations,
     &XMLScanner::getIgnoreAnnotations},
    {XMLUni::fgTarkelDisableDefaultEntityResolution, false,
     &TarkelDOMParser::setDisableDefaultEntityResolution,
     &XMLScanner::getDisableDefaultEntityResolution},
    {XMLUni::fgTarkelSkipDTDValidation, false, &TarkelDOMParser::setSkipDTDValidation,
     &XMLScanner::getSkipDTDValidation},
    {XMLUni::fgTarkelHandleMultipleImports, false, &TarkelDOMParser::setHandleMultipleImports,
     &XMLScanner::getHandleMultipleImports},
    {XMLUni::fgTarkelCacheGrammarFromParse, false, &TarkelDOMParser::cacheGrammarFromParse,
     &XMLScanner::isCachingGrammarFromParse},
    {XMLUni::fgTarkelUseCachedGrammarInParse, false, &TarkelDOMParser::useCachedGrammarInParse,
     &XMLScanner::isUsingCachedGrammarInParse},
    {XMLUni::fgTarkelUntrustedInput, false, &TarkelDOMParser::setUntrustedInput,
     &XMLScanner::getUntrustedInput},
    {XMLUni::fgTarkelEntityAmplificationLimit, false, &TarkelDOMParser::setEntityAmplificationLimit,
     &XMLScanner::getEntityAmplificationLimit},
};

class ParserSettingsTest : public PlatformTest {};

TEST_F(ParserSettingsTest, EachSettingReachesTheScannerFromBothParsers)
{
    for (const SettingRow& row : kRows) {
        SCOPED_TRACE(ascii(row.feature));
        // Both values are tried on fresh parsers, so one of them differs from the default whatever
        // that is, and a setter that does nothing fails there.
        for (bool on : {true, false, true}) {
            SAX2XMLReaderImpl reader;
            reader.setFeature(row.feature, on);
            // For an inverted row, on = true gives true != true, so the scanner must answer false;
            // for the others the value passes unchanged.
            EXPECT_EQ(row.scannerValue(*reader.getScanner()), on != row.inverted);
            EXPECT_EQ(reader.getFeature(row.feature), on);

            TarkelDOMParser parser;
            row.setOnDOM(parser, on);
            // No inversion here, because the setter and the getter of a row share one sense.
            EXPECT_EQ(row.scannerValue(*parser.getScanner()), on);
        }
        // Each setting is its own: turning one on leaves the others as
        // they were.
        SAX2XMLReaderImpl reader;
        // Holds the defaults in table order, so before[i] belongs to kRows[i] in the loop below.
        std::vector<bool> before;
        for (const SettingRow& other : kRows)
            before.push_back(other.scannerValue(*reader.getScanner()));
        // Flipping the current value, instead of writing a fixed one, makes sure that something
        // changes.
        reader.setFeature(row.feature, !reader.getFeature(row.feature));
        for (std::size_t i = 0; i < sizeof(kRows) / sizeof(kRows[0]); ++i) {
            // Works because the outer loop takes its rows by reference: row is the table's
            // element, not a copy.
            if (&kRows[i] == &row)
                continue;
            // Caching grammars turns using them on as well.
            if (row.feature == XMLUni::fgTarkelCacheGrammarFromParse
                && kRows[i].feature == XMLUni::fgTarkelUseCachedGrammarInParse)
                continue;
            EXPECT_EQ(kRows[i].scannerValue(*reader.getScanner()), before[i])
                << ascii(kRows[i].feature) << " moved";
        }
    }
}

TEST_F(ParserSettingsTest, GrammarCachingRules)
{
    SAX2XMLReaderImpl reader;
    TarkelDOMParser parser;
    reader.setFeature(XMLUni::fgTarkelCacheGrammarFromParse, true);
    parser.cacheGrammarFromParse(true);
    EXPECT_TRUE(reader.getScanner()->isUsingCachedGrammarInParse());
    EXPECT_TRUE(parser.getScanner()->isUsingCachedGrammarInParse());
    // Using cached grammars stays on while caching is.
    reader.setFeature(XMLUni::fgTarkelUseCachedGrammarInParse, false);
    parser.useCachedGrammarInParse(false);
    EXPECT_TRUE(reader.getScanner()->isUsingCachedGrammarInParse());
    EXPECT_TRUE(parser.getScanner()->isUsingCachedGrammarInParse());
}

TEST_F(ParserSettingsTest, SettingsSurviveScannerReplacement)
{
    SAX2XMLReaderImpl reader;
    reader.setFeature(XMLUni::fgTarkelSkipDTDValidation, true);
    reader.setFeature(XMLUni::fgTarkelContinueAfterFatalError, true);
    // Kept for its address alone; the scanner it points to is not used after the replacement.
    XMLScanner* before = reader.getScanner();
    reader.setProperty(XMLUni::fgTarkelScannerName, const_cast<XMLCh*>(XMLUni::fgWFXMLScanner));
    // Ends the test when the scanner is still the same object, since the checks below would then
    // pass without any setting having been carried over.
    ASSERT_NE(reader.getScanner(), before);
    EXPECT_TRUE(reader.getScanner()->getSkipDTDValidation());
    EXPECT_FALSE(reader.getScanner()->getExitOnFirstFatal());
    // Not set in this test, so this is the reader's own default arriving in the new scanner.
    EXPECT_TRUE(reader.getScanner()->getDoNamespaces());
}

TEST_F(ParserSettingsTest, FeatureNamesIgnoreASCIICaseAndUnknownOnesAreRefused)
{
    SAX2XMLReaderImpl reader;
    // Switches off a feature that is on by default, so the check would notice a name that was
    // accepted but matched nothing.
    reader.setFeature(u"HTTP://XML.ORG/SAX/FEATURES/NAMESPACES", false);
    EXPECT_FALSE(reader.getScanner()->getDoNamespaces());
    EXPECT_THROW(reader.setFeature(u"http://example.org/no-such-feature", true),
                 SAXNotRecognizedException);
    // A null name is refused like an unknown one.
    EXPECT_THROW(reader.getFeature(nullptr), SAXNotRecognizedException);
}

} // namespace
