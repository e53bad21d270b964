// The well-formedness scanner: checks well-formedness and namespaces only.
// It never validates or loads grammars, skips the DOCTYPE without reading it
// and knows no entities but the five predefined ones and character
// references. Its content loop, tags, text and references are the scanner
// core's (XMLScanner); what it adds is the DOCTYPE skip.
#ifndef TARKELC_WFXMLSCANNER_HPP
#define TARKELC_WFXMLSCANNER_HPP

#include <tarkelc/internal/XMLScanner.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT WFXMLScanner : public XMLScanner {
public:
    WFXMLScanner(XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    WFXMLScanner(XMLDocumentHandler* docHandler, DocTypeHandler* docTypeHandler,
                 XMLEntityHandler* entityHandler, XMLErrorReporter* errReporter,
                 XMLValidator* valToAdopt, GrammarResolver* grammarResolver,
                 MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~WFXMLScanner() override;

    using XMLScanner::loadGrammar;
    using XMLScanner::scanReset;

    Grammar::GrammarType getCurrentGrammarType() const override { return Grammar::UnKnown; }
    const XMLCh* getName() const override;
    NameIdPool<DTDEntityDecl>* getEntityDeclPool() override { return nullptr; }
    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const override { return nullptr; }
    Grammar* loadGrammar(const InputSource& src, short grammarType, bool toCache = false) override;

protected:
    void scanReset(const InputSource& src) override;
    void scanDocTypeDecl() override;

private:
    WFXMLScanner(const WFXMLScanner&) = delete;
    WFXMLScanner& operator=(const WFXMLScanner&) = delete;

    // The warning that validation is not available came in this parse.
    bool fValidationWarned = false;
};

} // namespace tarkelc_3_1

#endif
