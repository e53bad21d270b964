// The interface through which a scanner asks a grammar-specific validator
// for its judgements: element content, attribute values, defaulted
// attributes and the checks before and after the root element.
#ifndef TARKELC_XMLVALIDATOR_HPP
#define TARKELC_XMLVALIDATOR_HPP

#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/util/XMLExceptMsgs.hpp>
#include <tarkelc/util/XMLValidityCodes.hpp>

namespace tarkelc_3_1 {

class Grammar;
class QName;
class ReaderMgr;
class XMLAttDef;
class XMLAttr;
class XMLBufferMgr;
class XMLElementDecl;
class XMLErrorReporter;
class XMLScanner;

class TARKELC_EXPORT XMLValidator : public XMemory {
public:
    virtual ~XMLValidator() {}

    // Judges an element's children at its end tag; on failure sets the index
    // of the offending child.
    virtual bool checkContent(XMLElementDecl* elemDecl, QName** children, XMLSize_t childCount,
                              XMLSize_t* indexFailingChild) = 0;
    // Fills an attribute record from a defaulted definition.
    virtual void faultInAttr(XMLAttr& toFill, const XMLAttDef& attDef) const = 0;
    // Checks on the grammar before the root element.
    virtual void preContentValidation(bool reuseGrammar, bool validateDefAttr = false) = 0;
    // Checks after the root element ends.
    virtual void postParseValidation() = 0;
    // Forgets per-document state.
    virtual void reset() = 0;
    virtual bool requiresNamespaces() const = 0;
    virtual void validateAttrValue(const XMLAttDef* attDef, const XMLCh* attrValue,
                                   bool preValidation = false,
                                   const XMLElementDecl* elemDecl = nullptr) = 0;
    // Checks at an element's start.
    virtual void validateElement(const XMLElementDecl* elemDef) = 0;
    virtual Grammar* getGrammar() const = 0;
    virtual void setGrammar(Grammar* newGrammar) = 0;
    virtual bool handlesDTD() const = 0;
    virtual bool handlesSchema() const = 0;

    // Supplied by the owning scanner before use.
    void setScannerInfo(XMLScanner* owningScanner, ReaderMgr* readerMgr, XMLBufferMgr* bufMgr)
    {
        fScanner = owningScanner;
        fReaderMgr = readerMgr;
        fBufMgr = bufMgr;
    }
    void setErrorReporter(XMLErrorReporter* errorReporter) { fErrorReporter = errorReporter; }

    // Validity errors: counted on the scanner, reported with the catalog text
    // and the innermost external entity's location, and thrown as the code
    // when the scanner's settings make them end the parse.
    void emitError(XMLValid::Codes toEmit);
    void emitError(XMLValid::Codes toEmit, const XMLCh* text1, const XMLCh* text2 = nullptr,
                   const XMLCh* text3 = nullptr, const XMLCh* text4 = nullptr);
    void emitError(XMLValid::Codes toEmit, const char* text1, const char* text2 = nullptr,
                   const char* text3 = nullptr, const char* text4 = nullptr);
    void emitError(XMLValid::Codes toEmit, XMLExcepts::Codes originalErrorCode,
                   const XMLCh* text1 = nullptr, const XMLCh* text2 = nullptr,
                   const XMLCh* text3 = nullptr, const XMLCh* text4 = nullptr);

protected:
    explicit XMLValidator(XMLErrorReporter* errReporter = nullptr)
        : fBufMgr(nullptr)
        , fErrorReporter(errReporter)
        , fReaderMgr(nullptr)
        , fScanner(nullptr)
    {
    }

    const XMLBufferMgr* getBufMgr() const { return fBufMgr; }
    XMLBufferMgr* getBufMgr() { return fBufMgr; }
    const ReaderMgr* getReaderMgr() const { return fReaderMgr; }
    ReaderMgr* getReaderMgr() { return fReaderMgr; }
    const XMLScanner* getScanner() const { return fScanner; }
    XMLScanner* getScanner() { return fScanner; }

private:
    void report(XMLValid::Codes toEmit, unsigned int reportedCode, const XMLCh* domain,
                bool withTexts, const XMLCh* text1 = nullptr, const XMLCh* text2 = nullptr,
                const XMLCh* text3 = nullptr, const XMLCh* text4 = nullptr);

    XMLValidator(const XMLValidator&) = delete;
    XMLValidator& operator=(const XMLValidator&) = delete;

    XMLBufferMgr* fBufMgr;
    XMLErrorReporter* fErrorReporter;
    ReaderMgr* fReaderMgr;
    XMLScanner* fScanner;
};

} // namespace tarkelc_3_1

#endif
