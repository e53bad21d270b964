/*
 * Turns validity codes into errors that are counted, reported and, where the scanner's settings
 * ask for it, thrown. The emitError overloads only prepare their arguments and all go through
 * report, which does the work in that order. The message texts come from one loader shared by the
 * validators, created by initializeXMLValidator and destroyed by terminateXMLValidator.
 */
#include <tarkelc/framework/XMLValidator.hpp>
#include <tarkelc/framework/XMLErrorReporter.hpp>
#include <tarkelc/internal/ReaderMgr.hpp>
#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLMsgLoader.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

namespace {
// Null before initialization and after termination; report then sends an empty message instead of
// using it.
XMLMsgLoader* sValidityLoader = nullptr;

// A code that fits none of the three classes yields ErrUnknown, which report still counts as an
// error because it is not a warning.
XMLErrorReporter::ErrTypes validityType(unsigned int code)
{
    if (XMLValid::isWarning(code))
        return XMLErrorReporter::ErrWarning;
    if (XMLValid::isFatal(code))
        return XMLErrorReporter::ErrFatal;
    if (XMLValid::isError(code))
        return XMLErrorReporter::ErrError;
    return XMLErrorReporter::ErrUnknown;
}
} // namespace

void XMLInitializer::initializeXMLValidator()
{
    sValidityLoader = XMLPlatformUtils::loadMsgSet(XMLUni::fgValidityDomain);
    if (!sValidityLoader)
        XMLPlatformUtils::panic(PanicHandler::Panic_CannotLoadMessageDomain);
}

void XMLInitializer::terminateXMLValidator()
{
    delete sValidityLoader;
    sValidityLoader = nullptr;
}

// toEmit selects the severity and the message text, while reportedCode and domain are what the
// error reporter is told.
void XMLValidator::report(XMLValid::Codes toEmit, unsigned int reportedCode, const XMLCh* domain,
                          bool withTexts, const XMLCh* text1, const XMLCh* text2,
                          const XMLCh* text3, const XMLCh* text4)
{
    const XMLErrorReporter::ErrTypes type = validityType(toEmit);
    // Counted even when no reporter is set, so the scanner's total does not depend on anyone
    // listening.
    if (type != XMLErrorReporter::ErrWarning && fScanner)
        fScanner->incrementErrorCount();

    if (fErrorReporter) {
        constexpr XMLSize_t kPlainChars = 1023;
        constexpr XMLSize_t kFilledChars = 2047;
        // The extra unit leaves room for the terminator beyond the limit passed to loadMsg.
        XMLCh errText[kFilledChars + 1];
        MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
        const bool loaded =
            sValidityLoader
            && (withTexts ? sValidityLoader->loadMsg(toEmit, errText, kFilledChars, text1, text2,
                                                     text3, text4, mm)
                          : sValidityLoader->loadMsg(toEmit, errText, kPlainChars));
        // A message that cannot be loaded is still reported, with empty text rather than an
        // uninitialised buffer.
        if (!loaded)
            errText[0] = 0;
        ReaderMgr::LastExtEntityInfo lastInfo;
        // These values stand when there is no reader manager to supply a location.
        lastInfo.systemId = u"";
        lastInfo.publicId = u"";
        lastInfo.lineNumber = 0;
        lastInfo.colNumber = 0;
        if (fReaderMgr)
            fReaderMgr->getLastExtEntityInfo(lastInfo);
        fErrorReporter->error(reportedCode, domain, type, errText, lastInfo.systemId,
                              lastInfo.publicId, lastInfo.lineNumber, lastInfo.colNumber);
    }

    if (!fScanner)
        return;
    // A plain error ends the parse only if the scanner treats validation constraints as fatal;
    // warnings and unknown types do not end it.
    const bool endsParse = type == XMLErrorReporter::ErrFatal
                           || (type == XMLErrorReporter::ErrError
                               && fScanner->getValidationConstraintFatal());
    // Thrown last, so the error has already been counted and reported. The getInException test
    // avoids throwing again while the scanner is already dealing with an exception.
    if (endsParse && fScanner->getExitOnFirstFatal() && !fScanner->getInException())
        throw toEmit;
}

void XMLValidator::emitError(XMLValid::Codes toEmit)
{
    report(toEmit, toEmit, XMLUni::fgValidityDomain, false);
}

void XMLValidator::emitError(XMLValid::Codes toEmit, const XMLCh* text1, const XMLCh* text2,
                             const XMLCh* text3, const XMLCh* text4)
{
    report(toEmit, toEmit, XMLUni::fgValidityDomain, true, text1, text2, text3, text4);
}

void XMLValidator::emitError(XMLValid::Codes toEmit, const char* text1, const char* text2,
                             const char* text3, const char* text4)
{
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    // Each janitor takes its string before the next is transcoded, so the copies are freed if a
    // later transcode fails or report throws.
    XMLCh* t1 = text1 ? XMLString::transcode(text1, mm) : nullptr;
    ArrayJanitor<XMLCh> jan1(t1, mm);
    XMLCh* t2 = text2 ? XMLString::transcode(text2, mm) : nullptr;
    ArrayJanitor<XMLCh> jan2(t2, mm);
    XMLCh* t3 = text3 ? XMLString::transcode(text3, mm) : nullptr;
    ArrayJanitor<XMLCh> jan3(t3, mm);
    XMLCh* t4 = text4 ? XMLString::transcode(text4, mm) : nullptr;
    ArrayJanitor<XMLCh> jan4(t4, mm);
    report(toEmit, toEmit, XMLUni::fgValidityDomain, true, t1, t2, t3, t4);
}

void XMLValidator::emitError(XMLValid::Codes toEmit, XMLExcepts::Codes originalErrorCode,
                             const XMLCh* text1, const XMLCh* text2, const XMLCh* text3,
                             const XMLCh* text4)
{
    // The text is loaded from the validity catalog under toEmit, but the reporter receives the
    // original exception code and the exception domain.
    report(toEmit, originalErrorCode, XMLUni::fgExceptDomain, true, text1, text2, text3, text4);
}

} // namespace tarkelc_3_1
