/*
 * Checks how emitError on a validator turns a validity code into a reporter call, a count on the
 * scanner and, under some settings, an exception. The fixture joins a do-nothing validator to a
 * real scanner and to a reporter that stores what it is given. A test sets the scanner's flags
 * where they matter, emits a code, then reads the stored reports or the scanner's error count.
 */
#include "support/PlatformTest.hpp"

#include <tarkelc/framework/XMLErrorReporter.hpp>
#include <tarkelc/framework/XMLValidator.hpp>
#include <tarkelc/internal/WFXMLScanner.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarkelc;

namespace {

// The smallest concrete validator: only emitError is exercised.
class NullValidator : public XMLValidator {
public:
    bool checkContent(XMLElementDecl*, QName**, XMLSize_t, XMLSize_t*) override { return true; }
    void faultInAttr(XMLAttr&, const XMLAttDef&) const override {}
    void preContentValidation(bool, bool) override {}
    void postParseValidation() override {}
    void reset() override {}
    bool requiresNamespaces() const override { return false; }
    void validateAttrValue(const XMLAttDef*, const XMLCh*, bool, const XMLElementDecl*) override {}
    void validateElement(const XMLElementDecl*) override {}
    Grammar* getGrammar() const override { return nullptr; }
    void setGrammar(Grammar*) override {}
    bool handlesDTD() const override { return true; }
    bool handlesSchema() const override { return false; }
};

struct Report {
    unsigned int code;
    std::u16string domain;
    XMLErrorReporter::ErrTypes type;
    std::u16string text;
};

class RecordingReporter : public XMLErrorReporter {
public:
    void error(unsigned int code, const XMLCh* domain, ErrTypes type, const XMLCh* text,
               const XMLCh*, const XMLCh*, XMLFileLoc, XMLFileLoc) override
    {
        // Both strings are copied, so a report stays readable after the buffers behind the
        // arguments are gone; neither may be null, since std::u16string cannot be built from a
        // null pointer.
        fReports.push_back({code, domain, type, text});
    }
    void resetErrors() override {}
    std::vector<Report> fReports;
};

class ValidatorErrors : public tarkelc_tests::PlatformTest {
protected:
    void SetUp() override
    {
        // The validator is given the same scanner whose flags the tests set and whose count they
        // read; otherwise neither would reflect what emitError did.
        fScanner = new WFXMLScanner(nullptr, nullptr);
        fValidator.setScannerInfo(fScanner, fScanner->getReaderMgr(), nullptr);
        fValidator.setErrorReporter(&fReporter);
    }
    // The validator and the reporter are members and outlive the scanner, so nothing may be
    // emitted once this has run.
    void TearDown() override { delete fScanner; }

    WFXMLScanner* fScanner = nullptr;
    NullValidator fValidator;
    RecordingReporter fReporter;
};

} // namespace

TEST_F(ValidatorErrors, ErrorIsCountedAndReportedWithItsText)
{
    fValidator.emitError(XMLValid::NoDeclarationFoundForElement, u"a");
    ASSERT_EQ(fReporter.fReports.size(), 1u);
    const Report& r = fReporter.fReports[0];
    EXPECT_EQ(r.code, 2u);
    EXPECT_EQ(r.domain, std::u16string(XMLUni::fgValidityDomain));
    EXPECT_EQ(r.type, XMLErrorReporter::ErrError);
    EXPECT_EQ(r.text, u"no declaration found for element 'a'");
    EXPECT_EQ(fScanner->getErrorCount(), 1);
}

TEST_F(ValidatorErrors, WarningNeitherCountsNorThrows)
{
    fScanner->setExitOnFirstFatal(true);
    fScanner->setValidationConstraintFatal(true);
    // Both flags that can make an emit throw are on, so this is the strictest setting; code 80
    // must still pass as a warning.
    EXPECT_NO_THROW(fValidator.emitError(static_cast<XMLValid::Codes>(80)));
    EXPECT_EQ(fScanner->getErrorCount(), 0);
    ASSERT_EQ(fReporter.fReports.size(), 1u);
    EXPECT_EQ(fReporter.fReports[0].type, XMLErrorReporter::ErrWarning);
}

TEST_F(ValidatorErrors, WhenAnErrorEndsTheParse)
{
    // Code 2 throws just when both flags are set, while code 82 needs exit on first fatal alone:
    // the row {82, false, true} throws although the constraint flag is off.
    struct Case {
        unsigned int code;
        bool constraintFatal;
        bool exitOnFirstFatal;
        bool throws;
    } cases[] = {
        {2, false, true, false}, {2, true, true, true},  {2, true, false, false},
        {82, false, true, true}, {82, false, false, false},
    };
    for (const Case& c : cases) {
        fScanner->setValidationConstraintFatal(c.constraintFatal);
        fScanner->setExitOnFirstFatal(c.exitOnFirstFatal);
        bool threw = false;
        try {
            fValidator.emitError(static_cast<XMLValid::Codes>(c.code));
        } catch (XMLValid::Codes thrown) {
            threw = true;
            EXPECT_EQ(static_cast<unsigned int>(thrown), c.code);
        }
        EXPECT_EQ(threw, c.throws) << c.code << " " << c.constraintFatal << c.exitOnFirstFatal;
    }
}

TEST_F(ValidatorErrors, ExceptionCodeFormReportsTheExceptionDomain)
{
    // The first code picks the message text, the second the reported number and domain: 14 belongs
    // to the exception code, while 'x' still fills the element message.
    fValidator.emitError(XMLValid::NoDeclarationFoundForElement, XMLExcepts::NULLPointer, u"x");
    ASSERT_EQ(fReporter.fReports.size(), 1u);
    EXPECT_EQ(fReporter.fReports[0].code, 14u);
    EXPECT_EQ(fReporter.fReports[0].domain, std::u16string(XMLUni::fgExceptDomain));
    EXPECT_EQ(fReporter.fReports[0].text, u"no declaration found for element 'x'");
}
