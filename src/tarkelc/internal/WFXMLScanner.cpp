#include <tarkelc/internal/WFXMLScanner.hpp>

#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

WFXMLScanner::WFXMLScanner(XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                           MemoryManager* manager)
    : XMLScanner(valToAdopt, grammarResolver, manager)
{
}

WFXMLScanner::WFXMLScanner(XMLDocumentHandler* docHandler, DocTypeHandler* docTypeHandler,
                           XMLEntityHandler* entityHandler, XMLErrorReporter* errReporter,
                           XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                           MemoryManager* manager)
    : XMLScanner(docHandler, docTypeHandler, entityHandler, errReporter, valToAdopt,
                 grammarResolver, manager)
{
}

WFXMLScanner::~WFXMLScanner() {}

const XMLCh* WFXMLScanner::getName() const
{
    return XMLUni::fgWFXMLScanner;
}

Grammar* WFXMLScanner::loadGrammar(const InputSource&, short, bool)
{
    return nullptr;
}

void WFXMLScanner::scanReset(const InputSource& src)
{
    fValidationWarned = false;
    XMLScanner::scanReset(src);
}

void WFXMLScanner::scanDocTypeDecl()
{
    // Validation asked for a document with a DOCTYPE: said once per parse,
    // as this scanner checks well-formedness only.
    if (fValScheme != ValNever && !fValidationWarned) {
        fValidationWarned = true;
        emitError(XMLErrs::Message,
                  u"validation is not available yet: the document is checked for "
                  u"well-formedness only");
    }
    // Skipped unread: up to '[' or '>', over the internal subset to its ']',
    // then past the closing '>'.
    if (fReaderMgr.skipUntilIn(u"[>") == u'[')
        fReaderMgr.skipPastChar(u']');
    fReaderMgr.skipPastChar(u'>');
}

} // namespace tarkelc_3_1
